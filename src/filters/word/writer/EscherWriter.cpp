#include "filters/word/writer/EscherWriter.h"

#include "filters/word/writer/WriterRecords.h"

namespace
{
constexpr uint16_t kBlipStoreEntry = 0xF007;
constexpr uint16_t kShapeRecord = 0xF00A;
constexpr uint16_t kPropertyTable = 0xF00B;
constexpr uint8_t kBlipTag = 0xFF;
constexpr uint8_t kDeflate = 0x00;
constexpr uint8_t kNoFilter = 0xFE;
constexpr uint8_t kNotCompressed = 0xFE;
constexpr int kEmuPerTwip = 635;

struct BlipKind
{
    PictureType type;
    uint8_t storeType; // btWin32
    int instance;
    uint16_t recordType;
};
constexpr BlipKind kBlipKinds[] = {
    {PictureType::Emf, 2, 0x3D4, 0xF01A}, {PictureType::Wmf, 3, 0x216, 0xF01B}, {PictureType::Jpeg, 5, 0x46A, 0xF01D},
    {PictureType::Png, 6, 0x6E0, 0xF01E}, {PictureType::Bmp, 7, 0x7A8, 0xF01F},
};

void Put16(ByteVector& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(ByteVector& bytes, uint32_t value)
{
    Put16(bytes, static_cast<uint16_t>(value));
    Put16(bytes, static_cast<uint16_t>(value >> 16));
}

void PutHeader(ByteVector& bytes, int version, int instance, uint16_t type, uint32_t length)
{
    Put16(bytes, static_cast<uint16_t>((version & 0xF) | (instance & 0xFFF) << 4));
    Put16(bytes, type);
    Put32(bytes, length);
}
} // namespace

void CEscherWriter::Grow(size_t bytes)
{
    for (const size_t index : m_open)
        m_records[index].length += static_cast<uint32_t>(bytes);
}

void CEscherWriter::BeginContainer(uint16_t type)
{
    Grow(8);
    m_records.push_back({15, 0, type, 0, {}, true});
    m_open.push_back(m_records.size() - 1);
}

void CEscherWriter::EndContainer()
{
    if (!m_open.empty())
        m_open.pop_back();
}

void CEscherWriter::AddRecord(int version, int instance, uint16_t type, ByteVector payload)
{
    Grow(8 + payload.size());
    const uint32_t length = static_cast<uint32_t>(payload.size());
    m_records.push_back({version, instance, type, length, std::move(payload), false});
}

void CEscherWriter::AddShape(int shapeType, uint32_t spid, uint32_t flags)
{
    ByteVector payload;
    Put32(payload, spid);
    Put32(payload, flags);
    AddRecord(2, shapeType, kShapeRecord, std::move(payload));
}

void CEscherWriter::AddProperties(const std::vector<Property>& properties)
{
    if (properties.empty())
        return;
    ByteVector payload;
    for (const Property& property : properties)
    {
        Put16(payload, static_cast<uint16_t>(property.pid | (property.blip ? 0x4000 : 0)));
        Put32(payload, property.value);
    }
    AddRecord(3, static_cast<int>(properties.size()), kPropertyTable, std::move(payload));
}

ByteVector CEscherWriter::BuildBlipRecord(const CPreparedBlip& blip, CSize sizeTwips)
{
    const auto kind = std::ranges::find(kBlipKinds, blip.blipType, &BlipKind::type);
    if (kind == std::end(kBlipKinds))
        return {};
    const std::array<uint8_t, 16> uid = ComputePictureUid(blip.bytes);
    ByteVector record;
    const bool metafile = IsMetafileType(blip.blipType);
    const uint32_t length = static_cast<uint32_t>(16 + (metafile ? 34 : 1) + blip.bytes.size());
    PutHeader(record, 0, kind->instance, kind->recordType, length);
    record.insert(record.end(), uid.begin(), uid.end());
    if (metafile)
    {
        Put32(record, static_cast<uint32_t>(blip.uncompressedSize));
        for (const int value : {0, 0, static_cast<int>(sizeTwips.cx), static_cast<int>(sizeTwips.cy)})
            Put32(record, static_cast<uint32_t>(value));
        Put32(record, static_cast<uint32_t>(sizeTwips.cx * kEmuPerTwip));
        Put32(record, static_cast<uint32_t>(sizeTwips.cy * kEmuPerTwip));
        Put32(record, static_cast<uint32_t>(blip.bytes.size()));
        record.push_back(blip.compressed ? kDeflate : kNotCompressed);
        record.push_back(kNoFilter);
    }
    else
        record.push_back(kBlipTag);
    record.insert(record.end(), blip.bytes.begin(), blip.bytes.end());
    return record;
}

namespace
{
ByteVector StoreEntry(const BlipKind& kind, const std::array<uint8_t, 16>& uid, size_t recordSize)
{
    ByteVector entry;
    entry.push_back(kind.storeType);
    entry.push_back(kind.storeType);
    entry.insert(entry.end(), uid.begin(), uid.end());
    Put16(entry, kBlipTag);
    Put32(entry, static_cast<uint32_t>(recordSize));
    Put32(entry, 1); // cRef
    Put32(entry, 0); // foDelay
    entry.insert(entry.end(), 4, 0);
    return entry;
}
} // namespace

bool CEscherWriter::AddBlipEntryWithBlip(const CPreparedBlip& blip, CSize sizeTwips)
{
    const ByteVector record = BuildBlipRecord(blip, sizeTwips);
    if (record.empty())
        return false;
    const BlipKind& kind = *std::ranges::find(kBlipKinds, blip.blipType, &BlipKind::type);
    ByteVector entry = StoreEntry(kind, ComputePictureUid(blip.bytes), record.size());
    entry.insert(entry.end(), record.begin(), record.end());
    AddRecord(2, kind.storeType, kBlipStoreEntry, std::move(entry));
    return true;
}

size_t CEscherWriter::AddBlipEntry(const CPreparedBlip& blip, size_t recordSize)
{
    const auto kind = std::ranges::find(kBlipKinds, blip.blipType, &BlipKind::type);
    const BlipKind& used = kind == std::end(kBlipKinds) ? kBlipKinds[3] : *kind;
    AddRecord(2, used.storeType, kBlipStoreEntry, StoreEntry(used, ComputePictureUid(blip.bytes), recordSize));
    return m_records.size() - 1;
}

void CEscherWriter::AddSplitMenuColors()
{
    ByteVector payload;
    for (const uint32_t color : {0x0000FFFFu, 0x00FF0000u, 0x00808080u, 0x100000F7u})
        Put32(payload, color);
    AddRecord(0, 4, 0xF11E, std::move(payload));
}

ByteVector CEscherWriter::Serialize(std::vector<size_t>* offsets) const
{
    ByteVector bytes;
    for (const Record& record : m_records)
    {
        if (offsets)
            offsets->push_back(bytes.size());
        PutHeader(bytes, record.version, record.instance, record.type, record.length);
        if (!record.container)
            bytes.insert(bytes.end(), record.payload.begin(), record.payload.end());
    }
    return bytes;
}
