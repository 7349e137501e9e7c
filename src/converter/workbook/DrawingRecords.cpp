#include "converter/workbook/DrawingRecords.h"

#include "converter/shapes/PictureObject.h"
#include "converter/workbook/BiffReader.h"
#include "converter/workbook/Workbook.h"

// A large group runs on in records of its own kind as well as in CONTINUE records.
void CDrawingRecords::ReadDrawingGroup()
{
    ByteVector records;
    for (m_reader.ReadRest(records); m_reader.PeekRecord() == BiffRecord::DrawingGroup; m_reader.ReadRest(records))
        m_reader.ReadRecord();
    ReadDrawing(std::move(records));
}

// A sheet starts with no current object and no open group, although the drawing reader goes on across sheets: the
// objects and groups are owned by the sheet that read them, and a text, a point list or a member read on the next
// sheet must not reach into them.
void CDrawingRecords::StartSheet()
{
    m_current = nullptr;
    m_openGroup = nullptr;
    m_openDepth = 0;
}

void CDrawingRecords::ReadSheetRecord(BiffRecord id, CSheet& sheet)
{
    switch (id)
    {
    case BiffRecord::Drawing: return ReadDrawing();
    case BiffRecord::Obj: ReadObj(sheet); return ReadContinuedDrawing();
    case BiffRecord::TextObject: ReadTextObject(); return ReadContinuedDrawing();
    case BiffRecord::CoordList:
        if (auto* freeform = dynamic_cast<CFreeformObject*>(m_current))
            freeform->ReadCoordList(m_reader);
        return;
    default: return;
    }
}

void CDrawingRecords::ReadDrawing(ByteVector records)
{
    if (!m_reader.IsBiff8())
        return;
    if (!m_art)
        m_art.emplace(m_workbook.GetPalette());
    m_reader.ReadRest(records);
    m_art->ReadShape(records);
}

// In a long drawing, CONTINUE records take the place of the later drawing records.
void CDrawingRecords::ReadContinuedDrawing()
{
    if (m_reader.PeekRecord() != BiffRecord::Continue)
        return;
    m_reader.ReadRecord();
    ReadDrawing();
}

void CDrawingRecords::ReadObj(CSheet& sheet)
{
    m_current = nullptr;
    m_reader.Skip(4);
    const auto type = m_reader.Read<ObjType>();
    std::unique_ptr<CDrawingObject> object = m_art && type != ObjType::Chart
                                                 ? CreateShapeGeometry(m_art->GetPlacement().type)
                                                 : CreateDrawingObject(type, m_workbook);
    if (!object || !object->Load(m_reader, m_art ? &*m_art : nullptr) || !ReadPictureData(*object))
        return;

    m_current = object.get();
    if (m_art)
        JoinGroup(*object);
    (object->IsGroup() ? sheet.GetGroups() : sheet.GetDrawingObjects()).push_back(std::move(object));
}

// False for a picture whose bitmap should follow and does not.
bool CDrawingRecords::ReadPictureData(CDrawingObject& object)
{
    auto* picture = dynamic_cast<CPictureObject*>(&object);
    if (!picture || m_art)
        return true;
    if (m_reader.PeekRecord() != BiffRecord::ImageData)
        return false;
    m_reader.ReadRecord();
    return picture->ReadImageData(m_reader);
}

// A shape joins the innermost group that is open at its depth. The drawing reader keeps the end of every group
// container that holds the shape, so the depth says at once which groups have ended; this takes the place of counting
// down what remains of a group and of its outer group, and gives the same groups. The open groups are the innermost
// one and its parents.
void CDrawingRecords::JoinGroup(CDrawingObject& object)
{
    for (const int depth = m_art->GetGroupDepth(); m_openDepth > depth; --m_openDepth)
        m_openGroup = m_openGroup->GetParentGroup();
    if (m_openGroup)
        m_openGroup->AddMember(object);
    if (object.IsGroup())
    {
        m_openGroup = &object;
        ++m_openDepth;
    }
}

// The characters and the formatting runs follow in CONTINUE records. The first run's font serves for all.
void CDrawingRecords::ReadTextObject()
{
    constexpr size_t kRunStartSize = 2 * sizeof(uint16_t);
    ObjectText text;
    text.SetTextAlignment(m_reader.ReadUInt16());
    m_reader.Skip(8);
    const int length = m_reader.ReadUInt16();
    const size_t runsSize = m_reader.ReadUInt16();
    if (length == 0)
        return;

    m_reader.Skip(m_reader.PeekRest().size());
    text.text = m_reader.ReadString(length);
    m_reader.Skip(m_reader.PeekRest().size() + sizeof(uint16_t));
    text.fontIndex = m_reader.ReadUInt16();
    m_reader.Skip(std::max(runsSize, kRunStartSize) - kRunStartSize);
    if (auto* shape = dynamic_cast<CAutoShapeObject*>(m_current))
        shape->SetText(std::move(text));
}
