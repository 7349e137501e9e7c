#pragma once

#include "framework/core/ByteReader.h"

// The storages and streams of a compound file, read from its bytes. Every chain and every walk of the directory is
// bounded, so that a damaged file ends in CArchiveException and never in a loop.
class CHwpStorage
{
public:
    static constexpr std::uint32_t kRoot = 0;

    static bool HasSignature(ByteSpan bytes);
    // The bytes must outlive the object.
    explicit CHwpStorage(ByteSpan bytes);

    // The entry of that name among the children of a storage, compared without regard to case.
    std::optional<std::uint32_t> Find(std::uint32_t storage, std::wstring_view name) const;
    // The names of a storage's streams.
    std::vector<CString> ListStreams(std::uint32_t storage) const;
    // A stream that is cut off gives the bytes that are there.
    ByteVector ReadStream(std::uint32_t entry) const;

private:
    struct SectorSpace
    {
        ByteSpan GetSector(std::uint32_t sector) const;
        ByteVector ReadChain(std::uint32_t start, std::uint64_t size = UINT64_MAX) const;

        ByteSpan bytes;
        size_t sectorSize = 0;
        ByteSpan links;
    };

    struct Entry
    {
        CString name;
        std::uint8_t type = 0;
        std::uint32_t left = 0;
        std::uint32_t right = 0;
        std::uint32_t child = 0;
        std::uint32_t start = 0;
        std::uint64_t size = 0;
    };

    void ReadAllocationTable(CByteReader list, std::uint32_t nextIndexSector);
    Entry GetEntry(std::uint32_t index) const;
    // The entries below a storage, each once.
    std::vector<std::uint32_t> GetChildren(std::uint32_t storage) const;

    SectorSpace m_sectors;
    ByteVector m_allocationTable;
    ByteVector m_directory;
    std::uint32_t m_miniStreamCutoff = 0;
    std::uint32_t m_firstMiniTableSector = 0;
};
