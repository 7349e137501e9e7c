#pragma once

#include "converter/workbook/ClientAnchor.h"
#include "converter/workbook/ShapeFormats.h"
#include "framework/core/ByteReader.h"
#include "shapegeom/ShapeGeometry.h"

// A picture of the workbook: the instance and the payload of its record.
struct BlipStoreEntry
{
    int instance = 0;
    ByteVector data;
};

// The side of the square in which a free form's vertices lie.
constexpr int kVertexSpace = 16384;

// Where an object lies and how its outline is made, whichever kind of record said so.
struct ShapePlacement
{
    ShapeType type = ShapeType::NotPrimitive;
    CClientAnchor anchor;
    CRect childAnchor; // in its group's own units
    bool flipsHorizontally = false;
    bool flipsVertically = false;
    int rotation = 0; // degrees
    ShapeAdjustValues adjustValues{};
    std::vector<CPoint> vertices;
    std::vector<int> segments;
};

// Reads the OfficeArt records that describe one shape at a time, and keeps the workbook's pictures.
class COfficeArtReader
{
public:
    explicit COfficeArtReader(const CColorPalette& palette) : m_palette(palette) {}

    // The payload of a drawing record. A container may run on into the next one. Damage ends the walk.
    void ReadShape(ByteSpan records);

    // These describe the shape that was read last.
    const ShapePlacement& GetPlacement() const { return m_shape.placement; }
    bool IsGroup() const { return m_shape.isGroup; }
    // 0 outside any group, 1 for a member of a group that is no member itself, and so on.
    int GetGroupDepth() const { return m_shape.groupDepth; }
    // What the shape does not say is taken from `fill`. Sheets and charts order a pattern's colours differently.
    CFillFormat GetFillFormat(CFillFormat fill = {}, bool unswapped = false) const;
    CLineFormat GetLineFormat() const;
    // Null when the shape names no picture of the store.
    std::shared_ptr<const BlipStoreEntry> GetBlip() const;

private:
    enum class Property : uint16_t;
    struct RecordHeader;

    static RecordHeader ReadRecordHeader(CByteReader& data);
    void ReadRecord(const RecordHeader& header, CByteReader& data);
    void ReadBlipEntry(CByteReader entry);
    void ReadShapeRecord(int instance, CByteReader record);
    void ReadProperties(int count, CByteReader table);
    void SetProperty(Property id, int32_t value);
    void ReadVertices(CByteReader& array, uint32_t length);
    void ReadSegments(CByteReader& array);

    int32_t Get(Property id, int32_t fallback = 0) const;
    std::shared_ptr<const BlipStoreEntry> FindBlip(int32_t number) const;
    int ResolveColor(uint32_t value, int defaultIndex, int depth = 0) const;
    uint32_t SelectSystemColor(int selector) const;
    void SetColors(CFillFormat& fill, bool swapped) const;
    void SetGradient(CFillFormat& fill) const;
    ArrowHead GetArrowHead(Property style, Property width, Property length) const;

    struct Shape
    {
        ShapePlacement placement;
        bool isGroup = false;
        int groupDepth = 0;
        std::map<Property, int32_t> properties;
    };

    const CColorPalette& m_palette;
    std::vector<std::shared_ptr<const BlipStoreEntry>> m_blips;
    Shape m_shape;
    uint64_t m_bytesBefore = 0;        // in all earlier drawing records
    std::vector<uint64_t> m_groupEnds; // of the open group containers; the outermost holds the whole drawing
};
