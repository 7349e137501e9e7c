#pragma once

#include "filters/word/records/WordUnits.h"
#include "filters/word/writer/WriterRecords.h"
#include "framework/core/Bytes.h"
#include "framework/core/Geometry.h"

class CArchive;
class CDrawItem;
class CFillStyle;
class CFrame;
class CShape;

constexpr uint32_t kFirstDrawingShapeId = 1026; // of the main drawing, after its group and background

// Gives the drawing's picture store its entries as the shapes name them, so that every shape's index is that of its
// own entry.
class CEscherBlipSource
{
public:
    virtual ~CEscherBlipSource() = default;
    // The 1-based index of the frame's picture in the store, or 0 when it has none that can be stored.
    virtual uint32_t AddPictureBlip(const CFrame& frame) = 0;
    // The same for the 8 x 8 bitmap of a pattern fill.
    virtual uint32_t AddPatternBlip(const CFrame& frame, const CFillStyle& fill) = 0;
};

// Builds drawing records: a flat list of records in document order, whose open containers grow as records are added
// inside them, serialised at the end.
class CEscherWriter
{
public:
    CEscherWriter() = default;
    virtual ~CEscherWriter() = default;
    CEscherWriter(const CEscherWriter&) = delete;
    CEscherWriter& operator=(const CEscherWriter&) = delete;

    // A property of the shape's table; complex data follows the table, in the order of the complex entries.
    struct Property
    {
        uint16_t pid = 0;
        bool blip = false;
        uint32_t value = 0;
        bool complex = false;
    };
    struct PropertyTable
    {
        std::vector<Property> entries;
        ByteVector complexData;
    };

    // The shape record's flags (FSP), packed from bit 0 upwards.
    struct ShapeFlags
    {
        bool group = false, child = false, patriarch = false, deleted = false, oleShape = false, haveMaster = false,
             flipH = false, flipV = false, connector = false, haveAnchor = false, background = false, haveSpt = false;
        uint32_t Pack() const;
    };

    // ---- Containers and records
    void BeginDggContainer();
    // FDGG and one cluster.
    void AddDgg(uint32_t spidMax, uint32_t cidcl, uint32_t cspSaved, uint32_t cdgSaved, uint32_t dgid,
                uint32_t cspidCur);
    // A cluster of 1024 shape ids: the drawing that takes them and how many it uses.
    struct IdCluster
    {
        uint32_t dgid = 0, cspidCur = 0;
    };
    // FDGG and its clusters.
    void AddDgg(uint32_t spidMax, uint32_t cspSaved, uint32_t cdgSaved, std::span<const IdCluster> clusters);
    void BeginBStore(int entries);
    void AddSplitMenuColors();
    void BeginDgContainer();
    // The drawing's id is its record's instance: 1 for the main text, 2 for the headers and footers.
    void AddDg(uint32_t csp, uint32_t spidCur, int drawingId = 1);
    void BeginSpgrContainer();
    void BeginSpContainer();
    void AddGroupBounds(const CRect& bounds);
    void AddShape(int shapeType, uint32_t spid, const ShapeFlags& flags);
    // The shape type follows from the frame; a line or arc also gets its flips.
    void AddShapeForFrame(const CFrame& frame, uint32_t spid, ShapeFlags flags);
    // Writes the current property table; nothing when it is empty.
    void AddPropertyTable();
    void AddChildAnchor(const CRect& rect);
    void AddClientAnchor(int32_t value);
    void AddClientData(int32_t value);
    // Gives the shape the next text id, which then advances.
    void AddClientTextbox();
    // Closes the shape container and, when asked, the group container around it.
    void CloseContainers(bool closeGroup);

    // ---- The current property table
    void ResetPropertyTable() { m_table = {}; }
    // Replaces the current table and writes it at once.
    void SetPropertyTable(PropertyTable table);
    const PropertyTable& GetPropertyTable() const { return m_table; }
    void AddProperty(uint16_t pid, uint32_t value, bool blip = false);

    // Property builders: each appends entries to the current table.
    void AddTextId();
    void AddTextInsets(const CFrame& frame);
    // Gives whether the item is filled.
    bool AddFillProperties(const CDrawItem* item, const CFrame& frame);
    void AddFillBooleans(bool filled);
    // Gives whether the item has a line.
    bool AddLineProperties(const CDrawItem* item);
    void AddLineBooleans(bool hasLine);
    void Add3DProperties(const CShape& shape);
    // Twips.
    void AddWrapDistances(int left, int top, int right, int bottom);
    void AddFreeformGeometry(const CFrame& frame);
    void AddPictureProperties(const CFrame& frame);

    // A group frame with all its members; gives the byte size of its group container, header included. The counter
    // numbers the shapes from the first shape id.
    size_t WriteGroup(const CFrame& group, int& shapeSpidCount, bool nested);
    // One frame that is not a group, as a shape of its own.
    void WriteFrameShape(const CFrame& frame, int& shapeSpidCount, bool child, int32_t clientAnchor);

    // ---- Picture store entries
    // A store entry followed by its picture record; gives false for a picture that has no record kind.
    bool AddBlipEntryWithBlip(const CPreparedBlip& blip, CSize sizeTwips);
    // A store entry whose picture record lies elsewhere (foDelay, filled in later); gives the entry's record index.
    size_t AddBlipEntry(const CPreparedBlip& blip, size_t recordSize);
    // The store of the drawing's pictures, when it has any; each entry's record index goes to its picture.
    void AddBStore(CDrawingAnchorList& pictures);
    // The picture record; empty for a picture that has no record kind.
    static ByteVector BuildBlipRecord(const CPreparedBlip& blip, CSize sizeTwips);

    void SetBlipSource(CEscherBlipSource* source) { m_blips = source; }
    // The id of the drawing's first shape after its group: 1026 in the main drawing.
    void SetFirstShapeId(uint32_t spid) { m_firstShapeId = spid; }

    // ---- Output
    // `offsets` receives the start of each record.
    ByteVector Serialize(std::vector<size_t>* offsets = nullptr) const;
    size_t WriteRecords(CArchive& archive) const;
    // As WriteRecords; each picture of the list learns where its entry's foDelay lies, the records starting at
    // `baseOffset`.
    size_t WriteRecordsWithBlipOffsets(CArchive& archive, CDrawingAnchorList& pictures, size_t baseOffset) const;
    size_t GetRecordCount() const { return m_records.size(); }
    // Drops all records and closes every container; the counters go on.
    void ClearRecords();

    // Generic forms of the operations above.
    void BeginContainer(uint16_t type);
    void EndContainer();
    void AddRecord(int version, int instance, uint16_t type, ByteVector payload);
    void AddShape(int shapeType, uint32_t spid, uint32_t flags);
    void AddProperties(const std::vector<Property>& properties);

private:
    struct Record
    {
        int version = 0;
        int instance = 0;
        uint16_t type = 0;
        uint32_t length = 0;
        ByteVector payload;
        bool container = false;
        // Bytes written after the payload that no container counts.
        size_t trailing = 0;
    };
    void Grow(size_t bytes);
    // Closes the innermost container when it is of that type.
    bool CloseIf(uint16_t type);
    void AddFrameProperties(const CFrame& frame, bool child);

    std::vector<Record> m_records;
    std::vector<size_t> m_open;
    PropertyTable m_table;
    uint32_t m_nextTextId = 0x10000;
    CEscherBlipSource* m_blips = nullptr;
    uint32_t m_firstShapeId = kFirstDrawingShapeId;
};

// FSP flags.
constexpr uint32_t kShapeHaveAnchor = 0x200;
constexpr uint32_t kShapeHaveSpt = 0x800;
constexpr int kPictureFrameShape = 75;
constexpr int kTextBoxShape = 202;
constexpr uint32_t kShapeGroup = 0x1;
constexpr uint32_t kShapePatriarch = 0x4;
constexpr uint32_t kShapeBackground = 0x400;
constexpr size_t kDelayFieldOffset = 8 + 28; // of foDelay in a store entry, from the record's start

// Whether the frame's lines go out as the text of a text box: a text frame with its lines.
bool HasTextBoxStory(const CFrame& frame);
// The rectangle that a shape takes in the drawing: a group's covers all of its members, which a reader maps into it.
CRect DrawingBounds(const CFrame& frame);
