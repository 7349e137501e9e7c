// The drawing records of a document: its picture store and the shapes of its drawings.

#include "filters/word/parser/WordParser.h"

#include "filters/word/records/WordUnits.h"

namespace
{
enum EscherRecord : int32_t
{
    kDggContainer = 0xF000,
    kBStoreContainer = 0xF001,
    kDgContainer = 0xF002,
    kSpgrContainer = 0xF003,
    kSpContainer = 0xF004,
    kSolverContainer = 0xF005,
    kFbse = 0xF007,
    kFsp = 0xF00A,
    kFopt = 0xF00B,
    kChildAnchor = 0xF00F,
    kTertiaryFopt = 0xF119,
};

// The label byte that stands before each drawing of the document.
constexpr size_t kDrawingLabelSize = 1;
constexpr int kMaxGroupDepth = 32;

[[noreturn]] void Fail()
{
    throw CArchiveException(CArchiveException::Cause::BadFormat);
}

struct EscherRecordView
{
    CEscherRecordHeader header;
    ByteSpan body;
};

// The record at the position; it must lie inside the bytes.
EscherRecordView ReadRecord(ByteSpan bytes, size_t position)
{
    if (position > bytes.size() || bytes.size() - position < CEscherRecordHeader::kSize)
        Fail();
    EscherRecordView record;
    record.header.Parse(bytes, position);
    const size_t start = position + CEscherRecordHeader::kSize;
    if (record.header.length < 0 || static_cast<size_t>(record.header.length) > bytes.size() - start)
        Fail();
    record.body = bytes.subspan(start, static_cast<size_t>(record.header.length));
    return record;
}

// The records of a container, which must fill it exactly.
template <typename Visit>
void ForEachRecord(ByteSpan container, Visit&& visit)
{
    for (size_t position = 0; position < container.size();)
    {
        const EscherRecordView record = ReadRecord(container, position);
        visit(record);
        position += CEscherRecordHeader::kSize + record.body.size();
    }
}

// The whole records at the start of a container. The picture store and the drawing group hold no shapes, and bytes
// left over after their last whole record are slack that other writers leave, not a damaged drawing.
template <typename Visit>
void ForEachWholeRecord(ByteSpan container, Visit&& visit)
{
    for (size_t position = 0; container.size() - position >= CEscherRecordHeader::kSize;)
    {
        CEscherRecordHeader header;
        header.Parse(container, position);
        const size_t start = position + CEscherRecordHeader::kSize;
        if (header.length < 0 || static_cast<size_t>(header.length) > container.size() - start)
            return;
        visit(ReadRecord(container, position));
        position = start + static_cast<size_t>(header.length);
    }
}

void ReadProperties(CEscherShapeRecord& shape, const EscherRecordView& record)
{
    const size_t count = std::min<size_t>(record.header.instance, record.body.size() / CEscherPropEntry::kSize);
    shape.properties.clear();
    for (size_t i = 0; i < count; ++i)
    {
        auto property = std::make_unique<CEscherPropEntry>();
        property->Parse(record.body, i * CEscherPropEntry::kSize);
        shape.properties.push_back(std::move(property));
    }
    const ByteSpan complex = record.body.subspan(count * CEscherPropEntry::kSize);
    shape.complexData = complex.empty() ? nullptr : std::make_unique<CWordBlob>(complex);
}

void ReadChildAnchor(CEscherShapeRecord* shape, ByteSpan body)
{
    if (!shape || !shape->child)
        return;
    for (size_t i = 0; i < shape->childAnchor.size(); ++i)
        shape->childAnchor[i] = ReadLE32Signed(body, 4 * i);
}
} // namespace

CEscherShapeRecord* CWordParser::AddShape(const CEscherRecordHeader& header, ByteSpan body, CEscherShapeRecord* parent)
{
    auto shape = std::make_unique<CEscherShapeRecord>();
    shape->ParseFsp(body, 0);
    shape->shapeType = header.instance;
    CEscherShapeRecord* added = shape.get();
    if (shape->child && parent && parent->children)
        parent->children->push_back(std::move(shape));
    else
        shapes.push_back(std::move(shape));
    return added;
}

void CWordParser::ReadShapeContainer(ByteSpan bytes, CEscherShapeRecord*& parent, bool& parentIsGroup)
{
    CEscherShapeRecord* shape = nullptr;
    ForEachRecord(bytes, [&](const EscherRecordView& record) {
        switch (record.header.type)
        {
        case kFsp: shape = AddShape(record.header, record.body, parent); break;
        case kFopt:
            if (shape)
                ReadProperties(*shape, record);
            break;
        case kChildAnchor: ReadChildAnchor(shape, record.body); break;
        default: break;
        }
    });
    // The first shape of a group is the group itself; the shapes after it are its members.
    if (shape && shape->group && !shape->patriarch)
    {
        shape->children = std::make_unique<std::vector<std::unique_ptr<CEscherShapeRecord>>>();
        parent = shape;
        parentIsGroup = true;
    }
}

void CWordParser::ReadShapeGroup(ByteSpan bytes, int depth, CEscherShapeRecord* parent)
{
    if (depth > kMaxGroupDepth)
        Fail();
    bool parentIsGroup = false;
    ForEachRecord(bytes, [&](const EscherRecordView& record) {
        switch (record.header.type)
        {
        case kSpgrContainer: ReadShapeGroup(record.body, depth + 1, parent); break;
        case kSpContainer: ReadShapeContainer(record.body, parent, parentIsGroup); break;
        // A shape record that stands in the group itself is a shape of the drawing, and the properties after it
        // are its own; an anchor there places the group's last member.
        case kFsp: AddShape(record.header, record.body, nullptr); break;
        case kFopt:
            if (!shapes.empty())
                ReadProperties(*shapes.back(), record);
            break;
        case kChildAnchor:
            if (parent && parent->children && !parent->children->empty())
                ReadChildAnchor(parent->children->back().get(), record.body);
            break;
        default: break;
        }
    });
}

void CWordParser::ReadDrawing()
{
    const ByteSpan drawing = GetTable(FibTable::DggInfo);
    size_t position = 0;
    while (position < drawing.size() && drawing.size() - position >= CEscherRecordHeader::kSize)
    {
        const EscherRecordView record = ReadRecord(drawing, position);
        const size_t next = position + CEscherRecordHeader::kSize + record.body.size();
        switch (record.header.type)
        {
        case kDggContainer:
            ForEachWholeRecord(record.body, [&](const EscherRecordView& child) {
                if (child.header.type != kBStoreContainer)
                    return;
                ForEachWholeRecord(child.body, [&](const EscherRecordView& entry) {
                    if (entry.header.type != kFbse)
                        return;
                    auto blip = std::make_unique<CEscherBse>();
                    blip->Parse(entry.body, 0);
                    blips.push_back(std::move(blip));
                });
            });
            position = next + kDrawingLabelSize;
            break;
        case kDgContainer:
            ForEachRecord(record.body, [&](const EscherRecordView& child) {
                if (child.header.type == kSpgrContainer)
                    ReadShapeGroup(child.body, 1, nullptr);
                else if (child.header.type == kSpContainer)
                {
                    CEscherShapeRecord* parent = nullptr;
                    bool parentIsGroup = false;
                    ReadShapeContainer(child.body, parent, parentIsGroup);
                }
                else if (child.header.type == kSolverContainer)
                    ForEachRecord(child.body, [](const EscherRecordView&) {});
            });
            position = next + kDrawingLabelSize;
            break;
        case kTertiaryFopt: position = next; break;
        default:
            // Another container: its records are walked in turn.
            position += CEscherRecordHeader::kSize;
            break;
        }
    }
}
