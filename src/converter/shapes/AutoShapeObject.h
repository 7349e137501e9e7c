#pragma once

#include "converter/shapes/DrawingObject.h"

// An object with an outline, a fill, a line and perhaps a text.
class CAutoShapeObject : public CDrawingObject
{
public:
    using CDrawingObject::CDrawingObject;

    bool Load(CBiffReader& reader, const COfficeArtReader* art) override;
    void Draw(CRenderContext& context, const CRect& rect) const override;
    // For the size in pixels.
    CShapeGeometry BuildGeometry(CSize size) const;
    // An object of the same shape, place, outline, fill and line, without the text.
    std::unique_ptr<CAutoShapeObject> Clone() const;

    const CFillFormat& GetFill() const { return m_fill; }
    const CLineFormat& GetLine() const { return m_line; }
    const std::optional<ObjectText>& GetText() const { return m_text; }
    void SetText(ObjectText text) { m_text = std::move(text); }

protected:
    // What follows the anchor in an OBJ record that has no OfficeArt data.
    virtual void ReadObjLook(CBiffReader& reader);
    void ReadObjLine(CBiffReader& reader);

private:
    void ReadObjFill(CBiffReader& reader);

    CFillFormat m_fill;
    CLineFormat m_line;
    std::optional<ObjectText> m_text;
};

class CLineShapeObject : public CAutoShapeObject
{
public:
    CLineShapeObject() : CAutoShapeObject(ShapeType::StraightConnector) {}

protected:
    void ReadObjLook(CBiffReader& reader) override;
};

// A rectangle whose OBJ record holds its text.
class CTextBoxObject : public CAutoShapeObject
{
public:
    CTextBoxObject() : CAutoShapeObject(ShapeType::Rectangle) {}

protected:
    void ReadObjLook(CBiffReader& reader) override;
};

class CFreeformObject : public CAutoShapeObject
{
public:
    CFreeformObject() : CAutoShapeObject(ShapeType::Freeform) {}

    // The vertices that the OBJ record has announced.
    void ReadCoordList(CBiffReader& reader);

protected:
    void ReadObjLook(CBiffReader& reader) override;

private:
    int m_announcedVertices = 0;
    bool m_isClosed = false;
};
