#include "framework/core/CompoundFile.h"

namespace
{
constexpr std::string_view kSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::string_view kEarlySignature = "\x0E\x11\xFC\x0D\xD0\xCF\x11\xE0";
constexpr size_t kHeaderSize = 512;
constexpr uint16_t kLittleEndian = 0xFFFE;
constexpr uint16_t kSmallSectorShift = 9;
constexpr uint16_t kLargeSectorShift = 12;
constexpr uint16_t kMiniSectorShift = 6;
constexpr size_t kEntrySize = 128;
constexpr uint32_t kNoEntry = 0xFFFFFFFF;
constexpr uint8_t kStorageEntry = 1;
constexpr uint8_t kStreamEntry = 2;
// Sector numbers from here on mark the end of a chain, a free sector and the sectors of the table itself.
constexpr uint32_t kFirstSpecialSector = 0xFFFFFFFA;

namespace HeaderOffset
{
constexpr size_t kByteOrder = 28;
constexpr size_t kTableSectorCount = 44;
constexpr size_t kFirstDirectorySector = 48;
constexpr size_t kMiniStreamCutoff = 56;
constexpr size_t kMiniTableSectorCount = 64;
constexpr size_t kFirstIndexSector = 68;
constexpr size_t kIndexSectorCount = 72;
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

bool CCompoundFile::HasSignature(ByteSpan bytes)
{
    return AsChars(bytes).starts_with(kSignature) || AsChars(bytes).starts_with(kEarlySignature);
}

CCompoundFile::CCompoundFile(ByteSpan bytes)
{
    if (!HasSignature(bytes))
        throw CArchiveException();
    CByteReader header = CByteReader(bytes).ReadSection(kHeaderSize);
    header.Seek(HeaderOffset::kByteOrder);
    const uint16_t order = header.ReadU16();
    const uint16_t sectorShift = header.ReadU16();
    const uint16_t miniShift = header.ReadU16();
    // The container's later version uses 4096-byte sectors, and files saved that way are read the same way, so
    // they open rather than being refused.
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
    const uint32_t firstIndexSector = header.ReadU32();
    header.Seek(HeaderOffset::kTableSectors);
    ReadAllocationTable(header, firstIndexSector);
    header.Seek(HeaderOffset::kFirstDirectorySector);
    m_firstDirectorySector = header.ReadU32();
    for (const size_t offset :
         {HeaderOffset::kTableSectorCount, HeaderOffset::kMiniTableSectorCount, HeaderOffset::kIndexSectorCount})
    {
        header.Seek(offset);
        m_largestSectorCount = std::max(m_largestSectorCount, header.ReadU32());
    }
    m_directory = m_sectors.ReadChain(m_firstDirectorySector);
    if (m_directory.size() < kEntrySize)
        throw CArchiveException();
}

// The header lists the table's first sectors; a chain of index sectors lists the others.
void CCompoundFile::ReadAllocationTable(CByteReader list, uint32_t nextIndexSector)
{
    const size_t sectorSize = m_sectors.sectorSize;
    const size_t neededSize = (m_sectors.bytes.size() / sectorSize + 1) * sizeof(uint32_t);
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
        if (data.empty())
            break;
        chain.insert(chain.end(), data.begin(), data.end());
        if (data.size() < sectorSize || sector >= links.size() / sizeof sector)
            break;
        sector = CByteReader(links.subspan(size_t{sector} * sizeof sector)).ReadU32();
    }
    chain.resize(static_cast<size_t>(std::min<uint64_t>(chain.size(), size)));
    return chain;
}

// Whether the chain from `sector` comes to its end mark without meeting a sector twice or leaving the space.
bool CCompoundFile::SectorSpace::IsChainOpen(uint32_t sector) const
{
    const size_t linkCount = std::min(links.size() / sizeof sector, (bytes.size() + sectorSize - 1) / sectorSize);
    std::vector<bool> met(linkCount);
    for (; sector < kFirstSpecialSector; sector = CByteReader(links.subspan(size_t{sector} * sizeof sector)).ReadU32())
    {
        if (sector >= linkCount || met[sector])
            return false;
        met[sector] = true;
    }
    return true;
}

uint32_t CCompoundFile::GetEntryCount() const
{
    return static_cast<uint32_t>(m_directory.size() / kEntrySize);
}

CCompoundFile::Entry CCompoundFile::GetEntry(uint32_t index) const
{
    CByteReader stored = CByteReader(m_directory).GetSection(uint64_t{index} * kEntrySize, kEntrySize);
    // The name ends at its terminating zero, or where its stored length says, whichever comes first.
    const CString units = stored.ReadUtf16(EntryOffset::kNameLength / sizeof(wchar_t));
    const std::wstring_view name = units.c_str();
    stored.Seek(EntryOffset::kNameLength);
    const size_t length = stored.ReadU16() / sizeof(wchar_t);
    Entry entry;
    entry.name = length > 0 ? name.substr(0, length - 1) : name;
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
std::vector<uint32_t> CCompoundFile::GetChildren(uint32_t storage) const
{
    const uint32_t count = GetEntryCount();
    std::vector<uint32_t> children;
    if (storage >= count)
        return children;
    std::set<uint32_t> seen{storage, kNoEntry};
    for (std::vector<uint32_t> waiting{GetEntry(storage).child}; !waiting.empty();)
    {
        const uint32_t index = waiting.back();
        waiting.pop_back();
        if (index >= count || !seen.insert(index).second)
            continue;
        const Entry entry = GetEntry(index);
        children.push_back(index);
        waiting.insert(waiting.end(), {entry.left, entry.right});
    }
    return children;
}

std::optional<uint32_t> CCompoundFile::Find(uint32_t storage, std::wstring_view name) const
{
    for (const uint32_t index : GetChildren(storage))
        if (SameName(GetEntry(index).name, name))
            return index;
    return std::nullopt;
}

std::vector<CString> CCompoundFile::ListStreams(uint32_t storage) const
{
    std::vector<CString> names;
    for (const uint32_t index : GetChildren(storage))
        if (const Entry entry = GetEntry(index); entry.type == kStreamEntry)
            names.push_back(entry.name);
    return names;
}

ByteVector CCompoundFile::ReadStream(uint32_t index) const
{
    const Entry entry = GetEntry(index);
    if (entry.type != kStreamEntry)
        throw CArchiveException();
    return ReadData(entry);
}

ByteVector CCompoundFile::ReadData(const Entry& entry) const
{
    if (!IsMini(entry))
        return m_sectors.ReadChain(entry.start, entry.size);
    const Entry root = GetEntry(kRoot);
    const ByteVector miniStream = m_sectors.ReadChain(root.start, root.size);
    const ByteVector miniTable = m_sectors.ReadChain(m_firstMiniTableSector);
    return SectorSpace{miniStream, size_t{1} << kMiniSectorShift, miniTable}.ReadChain(entry.start, entry.size);
}

std::optional<ByteVector> CCompoundFile::FindStream(std::wstring_view name) const
{
    const std::optional<uint32_t> index = Find(kRoot, name);
    if (!index)
        return std::nullopt;
    // Some writers leave the type of an entry unset; only a storage is surely no stream.
    const Entry entry = GetEntry(*index);
    if (entry.type == kStorageEntry)
        return std::nullopt;
    return ReadData(entry);
}

// The directory is a tree below the root: each entry is reached once, by one branch, and every branch names an entry.
bool CCompoundFile::IsWellFormed() const
{
    // No table can have more sectors than the file.
    if (m_largestSectorCount > m_sectors.bytes.size() / m_sectors.sectorSize + 1)
        return false;
    if (!m_sectors.IsChainOpen(m_firstDirectorySector) || !m_sectors.IsChainOpen(m_firstMiniTableSector))
        return false;
    const uint32_t count = GetEntryCount();
    const Entry root = GetEntry(kRoot);
    if (!m_sectors.IsChainOpen(root.start))
        return false;
    const ByteVector miniTable = m_sectors.ReadChain(m_firstMiniTableSector);
    const ByteVector miniStream = m_sectors.ReadChain(root.start, root.size);
    const SectorSpace miniSpace{miniStream, size_t{1} << kMiniSectorShift, miniTable};
    std::vector<bool> reached(count);
    reached[kRoot] = true;
    for (std::vector<uint32_t> waiting{root.child}; !waiting.empty();)
    {
        const uint32_t index = waiting.back();
        waiting.pop_back();
        if (index == kNoEntry)
            continue;
        // A link past the entries sends the platform's reader searching without end, as a circle does.
        if (index >= count || reached[index])
            return false;
        reached[index] = true;
        const Entry entry = GetEntry(index);
        if (entry.type == kStreamEntry && entry.size > 0 &&
            !(IsMini(entry) ? miniSpace : m_sectors).IsChainOpen(entry.start))
            return false;
        waiting.insert(waiting.end(), {entry.left, entry.right, entry.child});
    }
    return true;
}

bool IsWellFormedCompoundFile(ByteSpan bytes)
{
    try
    {
        return CCompoundFile(bytes).IsWellFormed();
    }
    catch (const CArchiveException&)
    {
        return false;
    }
}
