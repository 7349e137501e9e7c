#pragma once

#include "converter/shapes/OfficeArtReader.h"

class CBiffReader;
class CRenderContext;
class CWorkbook;

// The kinds of object that an OBJ record names.
enum class ObjType : uint16_t
{
    Line = 1,
    Rectangle = 2,
    Oval = 3,
    Arc = 4,
    Chart = 5,
    TextBox = 6,
    Picture = 8,
    Polygon = 9,
};

struct ObjectText
{
    enum class Alignment
    {
        Left,
        Center,
        Right
    };
    enum class VerticalAlignment
    {
        Top,
        Center,
        Bottom
    };

    // From the option word of an OBJ or a TXO record. The text always breaks at words.
    void SetTextAlignment(uint16_t options);
    // The flags of a DrawText call that places the text so.
    UINT GetDrawTextFlags() const;

    CString text;
    int fontIndex = 0;
    Alignment alignment = Alignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
};

// Something that lies over the cells of a sheet. A plain one has only a place: it is a group.
class CDrawingObject
{
public:
    explicit CDrawingObject(ShapeType type) : m_placement{type} {}
    virtual ~CDrawingObject() = default;

    // From the rest of its OBJ record, after the object's type; or, where the workbook has OfficeArt data, from the
    // shape that was read last. False for an object that is of no use.
    virtual bool Load(CBiffReader& reader, const COfficeArtReader* art);
    // Into a rectangle of pixels.
    virtual void Draw(CRenderContext&, const CRect&) const {}

    ShapeType GetShapeType() const { return m_placement.type; }
    // The element of its own that the shape would have in VML, or nothing for one drawn as a path. It follows the
    // type, which the factory has already mapped (a text box is a rectangle, a line a straight connector).
    std::string_view GetVmlName() const;
    const ShapePlacement& GetPlacement() const { return m_placement; }
    const CClientAnchor& GetAnchor() const { return m_placement.anchor; }
    void SetAnchor(const CClientAnchor& anchor) { m_placement.anchor = anchor; }

    bool IsGroup() const { return GetShapeType() == ShapeType::Group; }
    // Of a group. The sheet owns them.
    const std::vector<CDrawingObject*>& GetMembers() const { return m_members; }
    void AddMember(CDrawingObject& member)
    {
        m_members.push_back(&member);
        member.m_parentGroup = this;
    }
    // The group that holds this one, or null for an object that stands alone on the sheet.
    CDrawingObject* GetParentGroup() const { return m_parentGroup; }
    bool IsChild() const { return m_parentGroup != nullptr; }

protected:
    ShapePlacement& EditPlacement() { return m_placement; }

private:
    ShapePlacement m_placement;
    std::vector<CDrawingObject*> m_members;
    CDrawingObject* m_parentGroup = nullptr;
};

using DrawingObjects = std::vector<std::unique_ptr<CDrawingObject>>;

// Both give null for a type that cannot be shown.
std::unique_ptr<CDrawingObject> CreateDrawingObject(ObjType type, const CWorkbook& workbook);
std::unique_ptr<CDrawingObject> CreateShapeGeometry(ShapeType type);
