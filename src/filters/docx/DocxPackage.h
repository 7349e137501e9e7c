#pragma once

#include "filters/docx/DocxXmlReader.h"
#include "framework/core/Bytes.h"
#include "framework/core/String.h"

// How many parts a package may list.
constexpr int kMaxDocxParts = 20000;

// The parts of a zip package, read whole from memory. Names are matched without regard to case.
class CDocxPackage
{
public:
    CDocxPackage();
    ~CDocxPackage();
    CDocxPackage(const CDocxPackage&) = delete;
    CDocxPackage& operator=(const CDocxPackage&) = delete;

    // False for bytes that are no zip archive, or one that cannot be read through. The bytes must outlive the package.
    bool Open(ByteSpan bytes);

    // The bytes of the part; none when the package lacks it or it cannot be inflated. Throws CInputTooLarge for a part
    // that claims or inflates to more than the input budget allows, or that takes the package's parts beyond it.
    std::optional<ByteVector> ReadPart(std::wstring_view name) const;
    bool HasPart(std::wstring_view name) const;
    // The part's bytes as they inflate, through a reading of the archive of its own, so that other parts can be read
    // meanwhile; none when the package lacks it. The source throws CInputTooLarge as ReadPart does, and CDocxXmlError
    // where the part cannot be inflated.
    std::unique_ptr<CXmlByteSource> OpenPartStream(std::wstring_view name) const;

    // The folder of a part name, with its trailing slash ("word/" of "word/document.xml").
    static CString FolderOf(std::wstring_view part);
    // A relationship target resolved against the folder of its source part: "../" climbs, a leading "/" starts at
    // the root. Empty when it climbs above the root.
    static CString Resolve(std::wstring_view sourcePart, std::wstring_view target);
    // The relationships file of a part ("word/_rels/document.xml.rels").
    static CString RelationshipsOf(std::wstring_view part);

private:
    struct Entry
    {
        uint64_t directoryPosition = 0; // of its entry in the central directory
        uint64_t streamPosition = 0;    // of its local header
        uint64_t size = 0;              // inflated, as the directory claims
        mutable uint64_t inflated = 0;  // the most of it inflated by one reading
    };
    // A cursor over the archive's bytes, for the zip reader's file functions.
    struct Cursor
    {
        ByteSpan bytes;
        uint64_t position = 0;
    };
    struct ZipCloser
    {
        void operator()(void* zip) const;
    };
    class CPartStream;
    void AddEntries();
    // The archive over the cursor's bytes; null when they are no zip archive.
    static void* OpenArchive(Cursor& cursor);
    const Entry* FindEntry(std::wstring_view name) const;
    // Counts that one reading of the entry has inflated `total` bytes of it against the budget of the part and of the
    // package; a part read again counts only what goes beyond its earlier readings.
    void CountInflated(const Entry& entry, uint64_t total) const;

    std::unique_ptr<Cursor> m_cursor;
    std::unique_ptr<void, ZipCloser> m_zip;
    std::unordered_map<std::wstring, Entry> m_entries; // by lower-case name
    mutable uint64_t m_inflated = 0;                   // of all the parts, each counted once
};
