#pragma once

#include "filters/word/records/WordUnits.h"
#include "framework/core/Bytes.h"
#include "framework/core/Geometry.h"

// Builds drawing records: a flat list of records in document order, whose containers grow as records are added
// inside them, serialised at the end.
class CEscherWriter
{
public:
    virtual ~CEscherWriter() = default;

    // A property of the shape's table; complex data follows the table.
    struct Property
    {
        uint16_t pid = 0;
        bool blip = false;
        uint32_t value = 0;
    };

    void BeginContainer(uint16_t type);
    void EndContainer();
    void AddRecord(int version, int instance, uint16_t type, ByteVector payload);
    void AddShape(int shapeType, uint32_t spid, uint32_t flags);
    void AddProperties(const std::vector<Property>& properties);
    // A store entry followed by its picture record; gives false for a picture that has no record kind.
    bool AddBlipEntryWithBlip(const CPreparedBlip& blip, CSize sizeTwips);
    // A store entry whose picture record lies elsewhere (foDelay); gives the entry's record index.
    size_t AddBlipEntry(const CPreparedBlip& blip, size_t recordSize);
    // The picture record; empty for a picture that has no record kind.
    static ByteVector BuildBlipRecord(const CPreparedBlip& blip, CSize sizeTwips);
    void AddSplitMenuColors();
    // `offsets` receives the start of each record.
    ByteVector Serialize(std::vector<size_t>* offsets = nullptr) const;
    size_t GetRecordCount() const { return m_records.size(); }

private:
    struct Record
    {
        int version = 0;
        int instance = 0;
        uint16_t type = 0;
        uint32_t length = 0;
        ByteVector payload;
        bool container = false;
    };
    void Grow(size_t bytes);

    std::vector<Record> m_records;
    std::vector<size_t> m_open;
};

// FSP flags.
constexpr uint32_t kShapeHaveAnchor = 0x200;
constexpr uint32_t kShapeHaveSpt = 0x800;
constexpr int kPictureFrameShape = 75;
constexpr uint32_t kShapeGroup = 0x1;
constexpr uint32_t kShapePatriarch = 0x4;
constexpr uint32_t kShapeBackground = 0x400;
constexpr size_t kDelayFieldOffset = 8 + 28; // of foDelay in a store entry, from the record's start
