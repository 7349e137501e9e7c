#pragma once

#include "model/record/RecordPayload.h"
#include "model/record/RecordTag.h"

class CCharFormatTable;
class CPageArray;
class CTavoWordDoc;

// A record of unknown meaning, kept to be written back as it came.
struct RawRecord
{
    RecordTag tag{};
    std::vector<std::uint8_t> payload;
};

// The page arrays that the page numbers in frame records refer to.
struct RecordPageArrays
{
    CPageArray* body = nullptr;
    CPageArray* master = nullptr;
    CPageArray* web = nullptr;
};

// The stream of records that the native format, the clipboard format and section data are made of.
// A record is a tag, a length and that many bytes of payload; texts, elements and further records may follow it.
// One function serves both directions:
//
//     CRecordText name(m_name);
//     if (archive.ExchangeRecord(RecordTag::Bookmark, m_id, name))
//         archive.ExchangeText(name);
//
// A payload shorter than its fields leaves the remaining ones as they are; the tail of a longer one is ignored.
// A damaged stream ends the reading with a CArchiveException.
class CRecordArchive
{
public:
    // Counts one level of nested frames while it lives; fails the load when they nest unreasonably deep.
    class CNesting
    {
    public:
        explicit CNesting(CRecordArchive& archive);
        CNesting(const CNesting&) = delete;
        ~CNesting() { --m_archive.m_depth; }

    private:
        CRecordArchive& m_archive;
    };

    explicit CRecordArchive(CTavoWordDoc* document = nullptr);
    CRecordArchive(const CRecordArchive&) = delete;
    CRecordArchive& operator=(const CRecordArchive&) = delete;
    virtual ~CRecordArchive() = default;

    virtual bool IsStoring() const = 0;
    bool IsLoading() const { return !IsStoring(); }
    virtual void Write(const void* bytes, std::size_t count) = 0;
    // Returns the number of bytes that arrived.
    virtual std::size_t Read(void* bytes, std::size_t count) = 0;
    // The raw forms bypass the compression of the stream, where it has one.
    virtual void WriteRaw(const void* bytes, std::size_t count) = 0;
    virtual std::size_t ReadRaw(void* bytes, std::size_t count) = 0;

    // The document that is stored or loaded; null for a fragment or a staged body.
    CTavoWordDoc* GetDocument() const { return m_document; }
    // The format version of the stream; kCurrentFormatVersion until its reader has found another.
    int GetVersion() const { return m_version; }
    void SetVersion(int version) { m_version = version; }
    // The table that the cells of the stream refer to: the last one that was read from it, or null.
    const CCharFormatTable* GetCharFormats() const { return m_charFormats; }
    void SetCharFormats(const CCharFormatTable& formats) { m_charFormats = &formats; }
    // By default those of the document.
    RecordPageArrays GetPageArrays() const;
    void SetPageArrays(const RecordPageArrays& arrays) { m_pageArrays = arrays; }
    // Called after each page that is written or read.
    void SetPageCallback(std::function<void()> callback) { m_pageCallback = std::move(callback); }
    void NotifyPageDone() const;

    // Writes or reads a header and the payload made of the fields (see CRecordPayload). False when the stored
    // length is not positive: the fields are unchanged then, and nothing more of the object follows.
    template <class... Fields>
    bool ExchangeRecord(RecordTag tag, Fields&&... fields)
    {
        return ExchangeRecordLength(tag, fields...) > 0;
    }

    // The same, for readers that depend on the stored length, which it returns.
    template <class... Fields>
    int ExchangeRecordLength(RecordTag tag, Fields&&... fields)
    {
        CRecordPayload payload;
        payload.Exchange(fields...);
        const int length = TransferRecord(tag, payload);
        if (IsLoading() && length > 0)
            payload.Exchange(fields...);
        return length;
    }

    // A record whose length counts the texts that follow its payload. The texts must be among the fields too.
    template <class... Fields>
    bool ExchangeRecordWithTexts(RecordTag tag, std::initializer_list<CRecordText*> texts, StoredEncoding encoding,
                                 Fields&&... fields)
    {
        CRecordPayload payload;
        payload.Exchange(fields...);
        const std::optional<int> rest = TransferFixedPart(tag, payload, texts);
        if (!rest)
            return false;
        if (IsLoading())
            payload.Exchange(fields...);
        TransferCountedTexts(texts, encoding, *rest);
        return true;
    }

    // Fields that stand in the stream by themselves, outside any payload.
    template <class... Fields>
    void ExchangeValues(Fields&&... fields)
    {
        CRecordPayload payload;
        payload.Exchange(fields...);
        TransferValues(payload);
        if (IsLoading())
            payload.Exchange(fields...);
    }

    // A record that holds just the number of elements that follow it. Empty when its length is not positive;
    // a negative count reads as 0. Append the elements one by one: the count is not to be trusted with an allocation.
    std::optional<int> ExchangeCount(RecordTag tag, std::size_t count);
    // The text whose byte count was a field of the record before. A count below 1 leaves the string as it is.
    void ExchangeText(CRecordText& text, StoredEncoding encoding = StoredEncoding::ByVersion);

    void WriteRecordHeader(RecordTag tag, int length);
    // Returns the stored length. Another tag is reported to the user ("read err") and fails the load.
    int ReadRecordTagAndLength(RecordTag expected);
    // The tag of the next record, for choosing its class. The record is then read as usual, header included.
    RecordTag PeekTag();
    RawRecord ReadWholeRecord();
    void WriteWholeRecord(const RawRecord& record);

    // These fail the load when the stream ends first, and allocate only as the bytes arrive.
    void ReadExactly(void* bytes, std::size_t count);
    std::vector<std::uint8_t> ReadBytes(std::size_t count);
    CString ReadText(std::size_t byteCount, StoredEncoding encoding = StoredEncoding::ByVersion);
    void Skip(std::size_t count);
    // UTF-16, with neither count nor terminator.
    void WriteText(std::wstring_view text);

    // Ends the reading of a stream whose content makes no sense.
    [[noreturn]] static void FailLoad();

private:
    RecordTag ReadTag();
    int TransferRecord(RecordTag tag, CRecordPayload& payload);
    // Returns how much of the stored length lies beyond the payload.
    std::optional<int> TransferFixedPart(RecordTag tag, CRecordPayload& payload,
                                         std::initializer_list<CRecordText*> texts);
    void TransferCountedTexts(std::initializer_list<CRecordText*> texts, StoredEncoding encoding, int rest);
    void TransferValues(CRecordPayload& payload);

    CTavoWordDoc* m_document;
    int m_version = kCurrentFormatVersion;
    const CCharFormatTable* m_charFormats = nullptr;
    std::optional<RecordPageArrays> m_pageArrays;
    std::function<void()> m_pageCallback;
    std::optional<RecordTag> m_peekedTag;
    int m_depth = 0;
};
