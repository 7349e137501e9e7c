#pragma once

#include "imaging/codecs/Picture.h"

class CRecordArchive;

// Who holds a picture: a saved part of the document, or a cache. Only pictures of the first kind are saved.
enum class PictureUse
{
    Cache,
    Document
};

// One picture of a store: the bytes of a picture file, or a decoded picture.
class CPictureEntry
{
public:
    CPictureEntry() = default;
    CPictureEntry(CGlobalMemory data, PictureType type) : m_data(std::move(data)), m_type(type) {}
    explicit CPictureEntry(CDecodedPicture picture) : m_decoded(std::move(picture)), m_type(PictureType::Decoded) {}

    int GetId() const { return m_id; }
    PictureType GetType() const { return m_type; }
    // Null for an entry that was loaded without usable bytes.
    HGLOBAL GetData() const { return m_decoded ? m_decoded.Get() : m_data.Get(); }
    int GetUseCount() const { return m_useCount; }
    int GetDocumentCount() const { return m_documentCount; }

    void AddUse(PictureUse use);
    // True when that was the last use.
    bool DropUse(PictureUse use);
    // A copy with the same id and document count, and one use.
    std::unique_ptr<CPictureEntry> Clone() const;
    // A copy without uses, for another store.
    std::unique_ptr<CPictureEntry> CloneUnused() const;
    // Whether the entry can be drawn at this size in pixels without being decoded anew.
    bool HasDecodedSize(int width, int height) const;

    void Serialize(CRecordArchive& archive);

private:
    friend class CPictureStore;

    void Store(CRecordArchive& archive) const;
    void Load(CRecordArchive& archive);

    CGlobalMemory m_data;
    CDecodedPicture m_decoded;
    PictureType m_type = PictureType::Unknown;
    int m_id = 0;
    int m_useCount = 0;
    int m_documentCount = 0;
};

// The pictures of a document or a clipboard fragment, each kept once and named by an id from 1 up; 0 is no picture.
class CPictureStore
{
public:
    using Entries = std::list<std::unique_ptr<CPictureEntry>>;
    // Uses by picture id.
    using UseCounts = std::unordered_map<int, int>;

    // These add one use to the entry that holds an equal picture, or to a new one, and give its id.
    // Null data, an unknown type and damaged bytes of the type Decoded give 0.
    int AddPicture(CGlobalMemory data, PictureType type, PictureUse use);
    int AddPicture(CDecodedPicture picture);
    // Gives the entry a free id and appends it; its counts stay as they are.
    int AddEntry(std::unique_ptr<CPictureEntry> entry);
    // Drops one use, and with the last one the entry.
    void Release(int id, PictureUse use);

    CPictureEntry* FindById(int id) const;
    // The id of the first entry with the same type and bytes, or 0. Metafiles are never shared.
    int FindDuplicate(HGLOBAL data, PictureType type) const;
    int FindSameAs(const CPictureEntry& entry) const { return FindDuplicate(entry.GetData(), entry.GetType()); }
    static bool IsSameData(HGLOBAL a, HGLOBAL b, PictureType type);
    int NextFreeId() const;

    // In the order of their adding, which is the order of saving.
    const Entries& GetEntries() const { return m_entries; }
    bool IsEmpty() const { return m_entries.empty(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    int CountSavedEntries() const;

    // Makes the uses the document counts, so that the other pictures are not saved. Those stay in memory, since Undo
    // may bring their frames back.
    void RemoveUnused(const UseCounts& uses);
    // Replaces all entries by those of `other`, which keep their ids.
    void TakeAll(CPictureStore& other);
    void RemoveAll();

    // Loading adds to the entries that are there.
    void Serialize(CRecordArchive& archive);

private:
    struct Place
    {
        Entries::iterator position;
        size_t contentHash = 0;
    };

    int Share(std::unique_ptr<CPictureEntry> entry, PictureUse use);
    void Append(std::unique_ptr<CPictureEntry> entry);
    void Store(CRecordArchive& archive) const;
    void Load(CRecordArchive& archive);

    Entries m_entries;
    std::map<int, Place> m_byId;
    std::multimap<size_t, const CPictureEntry*> m_byContent;
    mutable int m_denseThrough = 0; // the ids from 1 up to this one are known to be taken
};
