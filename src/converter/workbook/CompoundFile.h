#pragma once

#include "framework/core/ByteReader.h"

// Reads the streams at the root of a compound file with sectors of 512 bytes. Damage throws CArchiveException.
class CCompoundFile
{
public:
    static bool HasSignature(ByteSpan bytes);
    // The bytes must outlive the object.
    explicit CCompoundFile(ByteSpan bytes);

    // The case of the name matters. A stream that is cut off gives the bytes that are there.
    std::optional<ByteVector> FindStream(std::wstring_view name) const;

private:
    // A run of equal sectors, and the table that links them into chains.
    struct SectorSpace
    {
        ByteSpan GetSector(uint32_t sector) const;
        ByteVector ReadChain(uint32_t start, uint64_t size = UINT64_MAX) const;

        ByteSpan bytes;
        size_t sectorSize = 0;
        ByteSpan links;
    };

    struct CDirEntry
    {
        CString name;
        uint32_t left, right, child, start, size;
    };

    void ReadAllocationTable(CByteReader header, uint32_t nextIndexSector);
    CDirEntry GetEntry(uint32_t index) const;
    ByteVector ReadStream(const CDirEntry& entry) const;

    SectorSpace m_sectors;
    ByteVector m_allocationTable;
    ByteVector m_directory;
    uint32_t m_miniStreamCutoff = 0;
    uint32_t m_firstMiniTableSector = 0;
};
