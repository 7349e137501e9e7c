#pragma once

#include "framework/core/ByteReader.h"

// The storages and streams of a compound file, read from its bytes. Every chain and every walk of the directory is
// bounded, so that a damaged file ends in CArchiveException and never in a loop.
class CCompoundFile
{
public:
    static constexpr uint32_t kRoot = 0;

    // Also the signature of the files that early versions wrote.
    static bool HasSignature(ByteSpan bytes);
    // The bytes must outlive the object.
    explicit CCompoundFile(ByteSpan bytes);

    // The entry of that name among the children of a storage. The format compares names without case: other writers
    // name the same stream "Workbook", "WORKBOOK" or "workbook".
    std::optional<uint32_t> Find(uint32_t storage, std::wstring_view name) const;
    // The names of a storage's streams.
    std::vector<CString> ListStreams(uint32_t storage) const;
    // A stream that is cut off gives the bytes that are there.
    ByteVector ReadStream(uint32_t entry) const;
    // An entry at the root that is no storage, its name compared without case; nothing when there is none.
    std::optional<ByteVector> FindStream(std::wstring_view name) const;

    // Whether the header's counts fit the file, no chain of sectors and no branch of the directory runs in a circle,
    // and every branch names an entry that exists. Readers of the platform may loop on a file where that fails, so such
    // a file is refused before it is handed to them.
    bool IsWellFormed() const;

private:
    // A run of equal sectors, and the table that links them into chains.
    struct SectorSpace
    {
        ByteSpan GetSector(uint32_t sector) const;
        ByteVector ReadChain(uint32_t start, uint64_t size = UINT64_MAX) const;
        bool IsChainOpen(uint32_t start) const;

        ByteSpan bytes;
        size_t sectorSize = 0;
        ByteSpan links;
    };

    struct Entry
    {
        CString name;
        uint8_t type = 0;
        uint32_t left = 0;
        uint32_t right = 0;
        uint32_t child = 0;
        uint32_t start = 0;
        uint64_t size = 0;
    };

    void ReadAllocationTable(CByteReader list, uint32_t nextIndexSector);
    uint32_t GetEntryCount() const;
    Entry GetEntry(uint32_t index) const;
    // The entries below a storage, each once.
    std::vector<uint32_t> GetChildren(uint32_t storage) const;
    bool IsMini(const Entry& entry) const { return entry.size < m_miniStreamCutoff; }
    ByteVector ReadData(const Entry& entry) const;

    SectorSpace m_sectors;
    ByteVector m_allocationTable;
    ByteVector m_directory;
    uint32_t m_firstDirectorySector = 0;
    uint32_t m_miniStreamCutoff = 0;
    uint32_t m_firstMiniTableSector = 0;
    uint32_t m_largestSectorCount = 0; // that the header gives for the table, the mini table or the index
};

// A compound file in which CCompoundFile::IsWellFormed holds; false also for one that it cannot read.
bool IsWellFormedCompoundFile(ByteSpan bytes);
