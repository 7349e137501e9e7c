#include "filters/hwp/HwpStorage.h"

namespace
{
constexpr std::string_view kSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr size_t kHeaderSize = 512;
constexpr std::uint16_t kLittleEndian = 0xFFFE;
constexpr std::uint16_t kSmallSectorShift = 9;
constexpr std::uint16_t kLargeSectorShift = 12;
constexpr std::uint16_t kMiniSectorShift = 6;
constexpr size_t kEntrySize = 128;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
constexpr std::uint8_t kStreamEntry = 2;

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
constexpr size_t kNameLength = 64;
constexpr size_t kType = 66;
constexpr size_t kLeftSibling = 68;
constexpr size_t kStartSector = 116;
} // namespace EntryOffset

bool SameName(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size() && CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                                        static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}
} // namespace

bool CHwpStorage::HasSignature(ByteSpan bytes)
{
    return AsChars(bytes).starts_with(kSignature);
}

CHwpStorage::CHwpStorage(ByteSpan bytes)
{
    if (!HasSignature(bytes))
        throw CArchiveException();
    CByteReader header = CByteReader(bytes).ReadSection(kHeaderSize);
    header.Seek(HeaderOffset::kByteOrder);
    const std::uint16_t order = header.ReadU16();
    const std::uint16_t sectorShift = header.ReadU16();
    const std::uint16_t miniShift = header.ReadU16();
    if (order != kLittleEndian || (sectorShift != kSmallSectorShift && sectorShift != kLargeSectorShift) ||
        miniShift != kMiniSectorShift)
        throw CArchiveException();
    const size_t sectorSize = size_t{1} << sectorShift;
    // The header takes the whole first sector.
    m_sectors = {bytes.subspan(std::min(sectorSize, bytes.size())), sectorSize};

    header.Seek(HeaderOffset::kMiniStreamCutoff);
    m_miniStreamCutoff = header.ReadU32();
    m_firstMiniTableSector = header.ReadU32();
    header.Seek(HeaderOffset::kFirstIndexSector);
    const std::uint32_t firstIndexSector = header.ReadU32();
    header.Seek(HeaderOffset::kTableSectors);
    ReadAllocationTable(header, firstIndexSector);
    header.Seek(HeaderOffset::kFirstDirectorySector);
    m_directory = m_sectors.ReadChain(header.ReadU32());
    if (m_directory.size() < kEntrySize)
        throw CArchiveException();
}

// The header lists the table's first sectors; a chain of index sectors lists the others.
void CHwpStorage::ReadAllocationTable(CByteReader list, std::uint32_t nextIndexSector)
{
    const size_t sectorSize = m_sectors.sectorSize;
    const size_t neededSize = (m_sectors.bytes.size() / sectorSize + 1) * sizeof(std::uint32_t);
    // Each pass takes a sector of the table or of its index, and there are no more of those than sectors.
    for (size_t passes = m_sectors.bytes.size() / sectorSize + 2; m_allocationTable.size() < neededSize && passes > 0;
         --passes)
    {
        if (list.IsAtEnd())
        {
            CByteReader index(m_sectors.GetSector(nextIndexSector));
            if (!index.CanRead(sectorSize))
                break;
            list = index.ReadSection(sectorSize - sizeof nextIndexSector);
            nextIndexSector = index.ReadU32();
        }
        const ByteSpan sector = m_sectors.GetSector(list.ReadU32());
        m_allocationTable.insert(m_allocationTable.end(), sector.begin(), sector.end());
        if (sector.size() < sectorSize)
            break;
    }
    m_sectors.links = m_allocationTable;
}

ByteSpan CHwpStorage::SectorSpace::GetSector(std::uint32_t sector) const
{
    CByteReader reader(bytes);
    reader.ReadAtMost(std::uint64_t{sector} * sectorSize);
    return reader.ReadAtMost(sectorSize);
}

// No chain is longer than its space, so one that loops ends too.
ByteVector CHwpStorage::SectorSpace::ReadChain(std::uint32_t sector, std::uint64_t size) const
{
    size = std::min<std::uint64_t>(size, bytes.size());
    ByteVector chain;
    while (chain.size() < size)
    {
        const ByteSpan data = GetSector(sector);
        if (data.empty())
            break;
        chain.insert(chain.end(), data.begin(), data.end());
        if (data.size() < sectorSize || sector >= links.size() / sizeof sector)
            break;
        sector = CByteReader(links.subspan(size_t{sector} * sizeof sector)).ReadU32();
    }
    chain.resize(static_cast<size_t>(std::min<std::uint64_t>(chain.size(), size)));
    return chain;
}

CHwpStorage::Entry CHwpStorage::GetEntry(std::uint32_t index) const
{
    CByteReader stored = CByteReader(m_directory).GetSection(std::uint64_t{index} * kEntrySize, kEntrySize);
    CString name = stored.ReadUtf16(EntryOffset::kNameLength / sizeof(wchar_t));
    stored.Seek(EntryOffset::kNameLength);
    const size_t length = std::min<size_t>(stored.ReadU16() / sizeof(wchar_t), EntryOffset::kNameLength / 2);
    Entry entry;
    entry.name = std::wstring_view(name.c_str(), std::min<size_t>(name.GetLength(), length > 0 ? length - 1 : 0));
    stored.Seek(EntryOffset::kType);
    entry.type = stored.ReadU8();
    stored.Seek(EntryOffset::kLeftSibling);
    entry.left = stored.ReadU32();
    entry.right = stored.ReadU32();
    entry.child = stored.ReadU32();
    stored.Seek(EntryOffset::kStartSector);
    entry.start = stored.ReadU32();
    entry.size = stored.ReadU32();
    return entry;
}

// Not every writer keeps the tree of names in order, so all of it is walked.
std::vector<std::uint32_t> CHwpStorage::GetChildren(std::uint32_t storage) const
{
    const std::uint32_t count = static_cast<std::uint32_t>(m_directory.size() / kEntrySize);
    std::vector<std::uint32_t> children;
    if (storage >= count)
        return children;
    std::set<std::uint32_t> seen{storage, kNoEntry};
    for (std::vector<std::uint32_t> waiting{GetEntry(storage).child}; !waiting.empty();)
    {
        const std::uint32_t index = waiting.back();
        waiting.pop_back();
        if (index >= count || !seen.insert(index).second)
            continue;
        const Entry entry = GetEntry(index);
        children.push_back(index);
        waiting.insert(waiting.end(), {entry.left, entry.right});
    }
    return children;
}

std::optional<std::uint32_t> CHwpStorage::Find(std::uint32_t storage, std::wstring_view name) const
{
    for (const std::uint32_t index : GetChildren(storage))
        if (SameName(GetEntry(index).name, name))
            return index;
    return std::nullopt;
}

std::vector<CString> CHwpStorage::ListStreams(std::uint32_t storage) const
{
    std::vector<CString> names;
    for (const std::uint32_t index : GetChildren(storage))
        if (const Entry entry = GetEntry(index); entry.type == kStreamEntry)
            names.push_back(entry.name);
    return names;
}

ByteVector CHwpStorage::ReadStream(std::uint32_t index) const
{
    const Entry entry = GetEntry(index);
    if (entry.type != kStreamEntry)
        throw CArchiveException();
    if (entry.size >= m_miniStreamCutoff)
        return m_sectors.ReadChain(entry.start, entry.size);
    const Entry root = GetEntry(kRoot);
    const ByteVector miniStream = m_sectors.ReadChain(root.start, root.size);
    const ByteVector miniTable = m_sectors.ReadChain(m_firstMiniTableSector);
    return SectorSpace{miniStream, size_t{1} << kMiniSectorShift, miniTable}.ReadChain(entry.start, entry.size);
}
