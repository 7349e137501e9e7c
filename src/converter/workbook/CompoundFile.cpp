#include "converter/workbook/CompoundFile.h"

namespace
{
constexpr int kSectorShift = 9;
constexpr int kMiniSectorShift = 6;
constexpr size_t kSectorSize = 1 << kSectorShift;
constexpr size_t kEntrySize = 128;
constexpr uint32_t kRootEntry = 0;
constexpr uint32_t kNoEntry = 0xFFFFFFFF;

namespace HeaderOffset
{
constexpr size_t kByteOrder = 28;
constexpr size_t kFirstDirectorySector = 48;
constexpr size_t kMiniStreamCutoff = 56;
constexpr size_t kFirstIndexSector = 68;
constexpr size_t kTableSectors = 76;
} // namespace HeaderOffset

namespace EntryOffset
{
constexpr size_t kNameEnd = 64;
constexpr size_t kLeftSibling = 68;
constexpr size_t kStartSector = 116;
} // namespace EntryOffset
} // namespace

bool CCompoundFile::HasSignature(ByteSpan bytes)
{
    return AsChars(bytes).starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") ||
           AsChars(bytes).starts_with("\x0E\x11\xFC\x0D\xD0\xCF\x11\xE0");
}

CCompoundFile::CCompoundFile(ByteSpan bytes)
{
    constexpr uint16_t kLittleEndian = 0xFFFE;
    CByteReader header = CByteReader(bytes).ReadSection(kSectorSize);
    header.Seek(HeaderOffset::kByteOrder);
    if (header.ReadU16() != kLittleEndian || header.ReadU16() != kSectorShift || header.ReadU16() != kMiniSectorShift)
        throw CArchiveException();
    m_sectors = {bytes.subspan(kSectorSize), kSectorSize};

    header.Seek(HeaderOffset::kMiniStreamCutoff);
    m_miniStreamCutoff = header.ReadU32();
    m_firstMiniTableSector = header.ReadU32();
    header.Seek(HeaderOffset::kFirstIndexSector);
    const uint32_t firstIndexSector = header.ReadU32();
    header.Seek(HeaderOffset::kTableSectors);
    ReadAllocationTable(header, firstIndexSector);
    header.Seek(HeaderOffset::kFirstDirectorySector);
    m_directory = m_sectors.ReadChain(header.ReadU32());
}

// The header lists the table's first sectors; a chain of index sectors lists the others.
void CCompoundFile::ReadAllocationTable(CByteReader list, uint32_t nextIndexSector)
{
    const size_t neededSize = (m_sectors.bytes.size() / kSectorSize + 1) * sizeof(uint32_t);
    while (m_allocationTable.size() < neededSize)
    {
        if (list.IsAtEnd())
        {
            CByteReader index(m_sectors.GetSector(nextIndexSector));
            if (!index.CanRead(kSectorSize))
                break;
            list = index.ReadSection(kSectorSize - sizeof nextIndexSector);
            nextIndexSector = index.ReadU32();
        }
        const ByteSpan sector = m_sectors.GetSector(list.ReadU32());
        m_allocationTable.insert(m_allocationTable.end(), sector.begin(), sector.end());
        if (sector.size() < kSectorSize)
            break;
    }
    m_sectors.links = m_allocationTable;
}

ByteSpan CCompoundFile::SectorSpace::GetSector(uint32_t sector) const
{
    CByteReader reader(bytes);
    reader.ReadAtMost(uint64_t{sector} * sectorSize);
    return reader.ReadAtMost(sectorSize);
}

// No chain is longer than its space, so one that loops ends too.
ByteVector CCompoundFile::SectorSpace::ReadChain(uint32_t sector, uint64_t size) const
{
    size = std::min<uint64_t>(size, bytes.size());
    ByteVector chain;
    while (chain.size() < size)
    {
        const ByteSpan data = GetSector(sector);
        chain.insert(chain.end(), data.begin(), data.end());
        if (data.size() < sectorSize || sector >= links.size() / sizeof sector)
            break;
        sector = CByteReader(links.subspan(sector * sizeof sector)).ReadU32();
    }
    chain.resize(static_cast<size_t>(std::min<uint64_t>(chain.size(), size)));
    return chain;
}

CCompoundFile::CDirEntry CCompoundFile::GetEntry(uint32_t index) const
{
    CByteReader stored = CByteReader(m_directory).GetSection(uint64_t{index} * kEntrySize, kEntrySize);
    CDirEntry entry{stored.ReadUtf16(EntryOffset::kNameEnd / sizeof(wchar_t)).c_str()};
    stored.Seek(EntryOffset::kLeftSibling);
    entry.left = stored.ReadU32();
    entry.right = stored.ReadU32();
    entry.child = stored.ReadU32();
    stored.Seek(EntryOffset::kStartSector);
    entry.start = stored.ReadU32();
    entry.size = stored.ReadU32();
    return entry;
}

// Not every writer keeps the tree of names in order, so all of it is searched.
std::optional<ByteVector> CCompoundFile::FindStream(std::wstring_view name) const
{
    std::set<uint32_t> seen{kRootEntry, kNoEntry};
    for (std::vector<uint32_t> waiting{GetEntry(kRootEntry).child}; !waiting.empty();)
    {
        const uint32_t index = waiting.back();
        waiting.pop_back();
        if (!seen.insert(index).second || index >= m_directory.size() / kEntrySize)
            continue;
        const CDirEntry entry = GetEntry(index);
        if (entry.name == name)
            return ReadStream(entry);
        waiting.insert(waiting.end(), {entry.left, entry.right});
    }
    return std::nullopt;
}

ByteVector CCompoundFile::ReadStream(const CDirEntry& entry) const
{
    if (entry.size >= m_miniStreamCutoff)
        return m_sectors.ReadChain(entry.start, entry.size);
    const CDirEntry root = GetEntry(kRootEntry);
    const ByteVector miniStream = m_sectors.ReadChain(root.start, root.size);
    const ByteVector miniTable = m_sectors.ReadChain(m_firstMiniTableSector);
    return SectorSpace{miniStream, 1 << kMiniSectorShift, miniTable}.ReadChain(entry.start, entry.size);
}
