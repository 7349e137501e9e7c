#include "filters/word/parser/CompoundCheck.h"

#include "filters/word/records/WordUnits.h"
#include "framework/core/Exception.h"

namespace
{
constexpr uint8_t kSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr size_t kHeaderSize = 512;
constexpr size_t kSectorShiftOffset = 0x1E;
constexpr size_t kMiniShiftOffset = 0x20;
constexpr size_t kFirstDirectoryOffset = 0x30;
constexpr size_t kMiniCutoffOffset = 0x38;
constexpr size_t kFirstMiniFatOffset = 0x3C;
constexpr size_t kFirstDifatOffset = 0x44;
constexpr size_t kDifatCountOffset = 0x48;
constexpr size_t kHeaderDifatOffset = 0x4C;
constexpr size_t kHeaderDifatEntries = 109;
constexpr uint32_t kLastRegularSector = 0xFFFFFFFA;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
constexpr size_t kDirectoryEntrySize = 128;
constexpr size_t kEntryTypeOffset = 0x42;
constexpr size_t kLeftOffset = 0x44;
constexpr size_t kRightOffset = 0x48;
constexpr size_t kChildOffset = 0x4C;
constexpr size_t kStartOffset = 0x74;
constexpr size_t kSizeOffset = 0x78;
constexpr uint8_t kStreamEntry = 2;
constexpr uint8_t kRootEntry = 5;

class CCompoundFile
{
public:
    explicit CCompoundFile(ByteSpan file) : m_file(file) {}

    bool Check()
    {
        if (m_file.size() < kHeaderSize || !std::equal(std::begin(kSignature), std::end(kSignature), m_file.begin()))
            return true;
        const uint16_t shift = ReadLE16(m_file, kSectorShiftOffset);
        const uint16_t miniShift = ReadLE16(m_file, kMiniShiftOffset);
        if (shift < 7 || shift > 16 || miniShift > shift)
            return false;
        m_sectorSize = size_t{1} << shift;
        m_sectorCount = (m_file.size() - 1) / m_sectorSize; // the header takes the first sector's place
        if (!ReadFat())
            return false;
        std::vector<uint32_t> directory;
        if (!Walk(m_fat, ReadLE32(m_file, kFirstDirectoryOffset), directory))
            return false;
        m_directory = ReadChain(directory);
        std::vector<uint32_t> miniFatSectors;
        if (!Walk(m_fat, ReadLE32(m_file, kFirstMiniFatOffset), miniFatSectors))
            return false;
        const ByteVector miniFatBytes = ReadChain(miniFatSectors);
        for (size_t at = 0; at + 4 <= miniFatBytes.size(); at += 4)
            m_miniFat.push_back(ReadLE32(miniFatBytes, at));
        return CheckStreams() && CheckTree();
    }

private:
    ByteSpan Sector(uint32_t sector) const
    {
        const size_t start = (size_t{sector} + 1) * m_sectorSize;
        if (sector >= m_sectorCount || start >= m_file.size())
            return {};
        return m_file.subspan(start, std::min(m_sectorSize, m_file.size() - start));
    }

    bool ReadFat()
    {
        std::vector<uint32_t> fatSectors;
        for (size_t i = 0; i < kHeaderDifatEntries; ++i)
        {
            const uint32_t sector = ReadLE32(m_file, kHeaderDifatOffset + 4 * i);
            if (sector <= kLastRegularSector)
                fatSectors.push_back(sector);
        }
        // The further lists of FAT sectors form a chain of their own, each ending in the next one's number.
        std::vector<bool> seen(m_sectorCount, false);
        uint32_t next = ReadLE32(m_file, kFirstDifatOffset);
        for (uint32_t count = ReadLE32(m_file, kDifatCountOffset); count > 0 && next <= kLastRegularSector; --count)
        {
            if (next >= m_sectorCount)
                break;
            if (seen[next])
                return false;
            seen[next] = true;
            const ByteSpan sector = Sector(next);
            const size_t entries = sector.size() / 4;
            if (entries == 0)
                break;
            for (size_t i = 0; i + 1 < entries; ++i)
            {
                const uint32_t fatSector = ReadLE32(sector, 4 * i);
                if (fatSector <= kLastRegularSector)
                    fatSectors.push_back(fatSector);
            }
            next = ReadLE32(sector, 4 * (entries - 1));
        }
        for (const uint32_t sector : fatSectors)
        {
            const ByteSpan bytes = Sector(sector);
            for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
                m_fat.push_back(ReadLE32(bytes, at));
        }
        return true;
    }

    // The sectors of a chain; false when it comes back to a sector that it has passed.
    static bool Walk(const std::vector<uint32_t>& table, uint32_t start, std::vector<uint32_t>& chain)
    {
        std::vector<bool> seen(table.size(), false);
        for (uint32_t sector = start; sector <= kLastRegularSector && sector < table.size(); sector = table[sector])
        {
            if (seen[sector])
                return false;
            seen[sector] = true;
            chain.push_back(sector);
        }
        return true;
    }

    ByteVector ReadChain(const std::vector<uint32_t>& chain) const
    {
        ByteVector bytes;
        for (const uint32_t sector : chain)
        {
            const ByteSpan part = Sector(sector);
            bytes.insert(bytes.end(), part.begin(), part.end());
        }
        return bytes;
    }

    size_t EntryCount() const { return m_directory.size() / kDirectoryEntrySize; }

    bool CheckStreams() const
    {
        const uint32_t cutoff = ReadLE32(m_file, kMiniCutoffOffset);
        for (size_t i = 0; i < EntryCount(); ++i)
        {
            const size_t entry = i * kDirectoryEntrySize;
            const uint8_t type = m_directory[entry + kEntryTypeOffset];
            if (type != kStreamEntry && type != kRootEntry)
                continue;
            const uint32_t start = ReadLE32(m_directory, entry + kStartOffset);
            const uint32_t size = ReadLE32(m_directory, entry + kSizeOffset);
            std::vector<uint32_t> chain;
            const bool small = type == kStreamEntry && size < cutoff;
            if (!Walk(small ? m_miniFat : m_fat, start, chain))
                return false;
        }
        return true;
    }

    // Every entry of the tree is met once from the root.
    bool CheckTree() const
    {
        const size_t count = EntryCount();
        if (count == 0)
            return true;
        std::vector<bool> seen(count, false);
        std::vector<uint32_t> pending = {0};
        while (!pending.empty())
        {
            const uint32_t index = pending.back();
            pending.pop_back();
            if (index == kNoStream)
                continue;
            // A link past the entries sends the system's reader searching for ever, as a circle does.
            if (index >= count || seen[index])
                return false;
            seen[index] = true;
            const size_t entry = index * kDirectoryEntrySize;
            for (const size_t link : {kLeftOffset, kRightOffset, kChildOffset})
                pending.push_back(ReadLE32(m_directory, entry + link));
        }
        return true;
    }

    ByteSpan m_file;
    size_t m_sectorSize = 512;
    size_t m_sectorCount = 0;
    std::vector<uint32_t> m_fat;
    std::vector<uint32_t> m_miniFat;
    ByteVector m_directory;
};
} // namespace

bool HasEndingChains(ByteSpan file)
{
    try
    {
        return CCompoundFile(file).Check();
    }
    catch (const CArchiveException&)
    {
        return false;
    }
}
