#pragma once

#include "framework/core/Geometry.h"
#include "html/reader/HtmlTagTable.h"
#include "html/tree/HtmlElement.h"
#include "html/vml/VmlVocabulary.h"
#include "shapegeom/extrusion/EffectBlocks.h"

class CHtmlAttributes;
class CShape;
class CShape3DProps;
class CShape3DStyle;
class CVmlShapeTypeElement;

// What a CVmlElement draws.
enum class VmlShapeKind : int
{
    None = -1,
    Line = 1,
    Oval = 2,
    Polyline = 3,
    Rect = 4,
    RoundRect = 5,
    Shape = 6, // an autoshape by its type, or a free form
    TextBox = 7,
    Polygon = 8, // a free-form polygon; written, never read
    Image = 9,
    Stroke = 10,
    PictureShape = 111, // written, never read
};

// The kind that a VML tag makes; None for v:shapetype, v:shadow, v:fill, v:imagedata, v:group and the rest.
VmlShapeKind FindVmlShapeKind(HtmlTagId tag);

// The CSS "position" of a VML shape or group.
enum class VmlPosition : int
{
    None = 0,
    Static = 1,
    Absolute = 2,
    Relative = 3,
    Fixed = 4,
};
VmlPosition ParseVmlPosition(std::wstring_view text);

// The shape attributes of the VML tags, each null when the tag lacks it.
struct VmlShapeAttributes
{
    const wchar_t* id = nullptr;
    const wchar_t* style = nullptr;
    const wchar_t* anchor = nullptr; // t:anchor
    const wchar_t* ra = nullptr;     // t:ra
    const wchar_t* spt = nullptr;    // o:spt
    const wchar_t* fillColor = nullptr;
    const wchar_t* filled = nullptr;
    const wchar_t* strokeColor = nullptr;
    const wchar_t* stroked = nullptr;
    const wchar_t* strokeWeight = nullptr;
    const wchar_t* dashStyle = nullptr;
    const wchar_t* lineStyle = nullptr;
    const wchar_t* src = nullptr;
    const wchar_t* from = nullptr;
    const wchar_t* to = nullptr;
    const wchar_t* startArrow = nullptr;
    const wchar_t* endArrow = nullptr;
    const wchar_t* arrowSize = nullptr; // t:arrowsize
    const wchar_t* type = nullptr;
    const wchar_t* adj = nullptr;
    const wchar_t* coordSize = nullptr;
    const wchar_t* path = nullptr; // also the "points" of v:polyline
    const wchar_t* inset = nullptr;

    // Those attributes of the tag's list that the tag reads.
    static VmlShapeAttributes FromTag(HtmlTagId tag, const CHtmlAttributes& attributes);
};

// One VML drawing object, or the stroke description of its parent: v:line, v:oval, v:polyline, v:rect, v:roundrect,
// v:shape, v:textbox, v:image and v:stroke. Lengths are twips.
class CVmlElement : public CHtmlElement
{
public:
    CVmlElement();
    ~CVmlElement() override;

    // The shape type and its text, with its stroke, shadow, fill, children and wrap, inside a conditional comment.
    void WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int reserved) override;
    void WriteVmlShapeType(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html);

    // ---- Reading

    void ReadShapeAttributes(VmlShapeKind kind, const VmlShapeAttributes& values);
    // o:extrusion: new 3-D blocks with the values read into them.
    void ReadExtrusion(const VmlExtrusionValues& values);
    // w:wrap: "square" and "topAndBottom" make the shape float.
    void ReadWrap(const wchar_t* type);
    static int ParseArrowHead(const wchar_t* text);
    // The 3-D blocks that o:extrusion made, for the autoshape; empty when the element has none of its own.
    std::pair<std::unique_ptr<CShape3DProps>, std::unique_ptr<CShape3DStyle>> Take3D();

    // ---- Import

    void ImportShape(CTavoWordDoc* document, CFrame* currentFrame, CHtmlDoc* html, CHtmlElement* parent);
    // Fills the box, the left-given flag and the inline flag from the style and the caret.
    void ComputeShapeBox(CTavoWordDoc* document, CFrame* currentFrame);
    struct PathPoints
    {
        std::vector<CPoint> points;
        bool curved = false;
        bool closed = false;
        bool ellipticArc = false;
        bool arArc = false;
    };
    // The path mapped into the box, in the shapetype's coordinate size when one is given.
    PathPoints PathToPoints(std::wstring_view path, const CVmlShapeTypeElement* shapeType) const;

    // ---- Export

    // `origin` is the top-left corner of the enclosing group for a member, else null.
    void BuildFromFrame(CTavoWordDoc* document, CFrame* frame, const POINT* origin);
    void BuildPathFromShape(const CShape& shape);
    // Saves the fill pattern beside the page and sets its source; nothing when the folder cannot be made.
    void WritePatternImage(CTavoWordDoc* document);
    static bool SaveBitmapAsBmp(HBITMAP bitmap, const wchar_t* path);
    bool IsAutoShapeType() const;
    CString GetTagName() const;
    // The start tag without its angle brackets.
    CString WriteVmlShape() const;

    // ---- Fields

    bool isInline = true;
    bool shadowOn = false;
    bool polygonClosed = false;
    bool polygonCurved = false;
    uint8_t wrapMode = 0;  // WrapMode
    uint8_t textAlign = 0; // HtmlAlign; kNoTextAlign for none
    static constexpr uint8_t kNoTextAlign = 255;
    VmlShapeKind shapeKind = VmlShapeKind::None;
    int shapeType = -1; // o:spt; -1 a free form
    int frameId = -1;
    int zIndex = 0;
    int strokeWeight = 15;
    int lineStyle = kVmlUnset; // on export the line type
    int dashStyle = kVmlUnset;
    int startArrow = kVmlUnset;
    int endArrow = kVmlUnset;
    int arrowSize = kVmlUnset;
    int arcQuadrant = 0;
    int coordWidth = 21600;
    int coordHeight = 21600;
    std::vector<int> adjustValues;
    int marginLeft = -1;
    int marginTop = -1;
    int width = -1; // another negative value than -1 is a percentage
    int height = -1;
    bool leftGiven = false;
    CRect box{-1, -1, -1, -1};
    // Of the frame written, its left on the page: a shape that text flows around is placed from the page's edge.
    int pageLeft = 0;
    // Given in the style; -1 when not.
    int givenLeft = -1;
    int givenTop = -1;
    CRect textBoxRect; // 21600 units
    CString imageSource;
    CString typeReference;
    CString pictureSource;
    CString patternSource;
    CString pathText;
    COLORREF fillColor = kNoColorValue;
    COLORREF fillColor2 = kNoColorValue;
    COLORREF strokeColor = 0;
    COLORREF shadowColor = kNoColorValue;
    CPoint from;
    CPoint to;
    CPoint shadowOffset; // points
    int arcSize = 3;     // tenths
    int gradientFocus = 0;
    int gradientAngle = 0;
    int gradientId = 0;
    int patternIndex = 0;
    // Owned while read; lent by the autoshape while written.
    CShape3DProps* props3D = nullptr;
    CShape3DStyle* style3D = nullptr;
    bool gradientWritten = false;
    bool patternWritten = false;
    bool absoluteCoordinates = false;
    bool picture = false;
    bool underBasic = false;
    int verticalAlign = 0;
    bool stroked = true;
    bool filled = true;
    CRect inset{144, 72, 144, 72};
    VmlPosition position = VmlPosition::None;
    CString flip;
    CString rotation;

    static constexpr COLORREF kNoColorValue = 0xFFFFFFFF;

private:
    void ReadStyle(std::wstring_view style);
    bool Owns3D() const { return m_owns3D; }
    void Release3D();
    // Import steps.
    std::unique_ptr<CFrame> CreateShapeFrame(CTavoWordDoc* document, CFrame* currentFrame, CHtmlDoc* html,
                                             CHtmlElement* parent, bool& handled);
    void FinishFrame(CTavoWordDoc* document, CFrame* currentFrame, CHtmlDoc* html, CHtmlElement* parent,
                     std::unique_ptr<CFrame> frame);
    void ImportPicture(CTavoWordDoc* document, CFrame* currentFrame, const CString& source, bool place,
                       CHtmlElement* parent);
    void ImportTextBox(CTavoWordDoc* document, CFrame* currentFrame, CHtmlDoc* html, CHtmlElement* parent);
    void ImportStroke(CTavoWordDoc* document, CFrame* currentFrame, CHtmlDoc* html);
    // Export steps.
    CString StrokeAttributes() const;
    CString LineAttributes() const;
    CString PlaceAttributes() const;
    CString ShapeTypeText() const;
    CString FillText() const;
    void TakeDrawingAttributes(CTavoWordDoc* document, const class CDrawItem& item);

    bool m_owns3D = false;
};

// One v:shapetype: a shape type that v:shape elements refer to by its id.
class CVmlShapeTypeElement : public CHtmlElement
{
public:
    CVmlShapeTypeElement() : CHtmlElement(HtmlElementKind::VmlShapeType) {}

    void ReadAttributes(const wchar_t* idText, const wchar_t* pathValue, const wchar_t* spt, const wchar_t* adj,
                        const wchar_t* coordSize);

    CString id;
    CString path;
    int shapeType = -1;
    int firstAdjust = 0;
    int coordWidth = 1000;
    int coordHeight = 1000;
};

// One v:shadow: the shadow of the shape that holds it.
class CVmlShadowElement : public CHtmlElement
{
public:
    CVmlShadowElement() : CHtmlElement(HtmlElementKind::VmlShadow) {}

    void ReadAttributes(const wchar_t* colorText, const wchar_t* offset);
    void ApplyToFrame(CTavoWordDoc* document, CFrame* currentFrame);

    COLORREF color = 0;
    int offsetX = 0; // twips
    int offsetY = 0;
};

// One v:fill: a gradient or a pattern of the shape that holds it.
class CVmlFillElement : public CHtmlElement
{
public:
    CVmlFillElement() : CHtmlElement(HtmlElementKind::VmlFill) {}

    void ReadAttributes(const wchar_t* gradId, const wchar_t* title, const wchar_t* color2Text, const wchar_t* type,
                        const wchar_t* focusText, const wchar_t* angleText);
    void ApplyToFrame(CTavoWordDoc* document, CFrame* currentFrame);

    int fillType = 0; // FillType; 0 when the tag has no type
    int gradientId = kVmlUnset;
    int patternIndex = kVmlUnset;
    int focus = kVmlUnset;
    int angle = kVmlUnset;
    COLORREF color2 = CVmlElement::kNoColorValue;
};

// One v:imagedata: the picture of the shape that holds it.
class CVmlImageDataElement : public CHtmlElement
{
public:
    CVmlImageDataElement() : CHtmlElement(HtmlElementKind::VmlImageData) {}

    void SetSource(const wchar_t* source) { m_source = source ? source : L""; }
    CString GetSource() const { return m_source; }

private:
    CString m_source;
};

// How far the text of the frame's autoshape stands from each side of the frame, before any text box inset; none without
// an autoshape. A text box's inset comes on top of it.
CRect GetShapeTextInsets(const CFrame& frame);

// The start tags of VML, for the reader.
// The element that a VML tag makes, with its attributes read; null for the tags that make none (v:group included).
std::unique_ptr<CHtmlElement> CreateVmlElement(HtmlTagId tag, const CHtmlAttributes& attributes);
// The o:extrusion and w:wrap tags change the page's current VML element; other tags are left alone. The reader leaves
// no current element while a shapetype or a group is the latest VML tag, as neither takes 3-D or a wrap.
void ApplyVmlTagToCurrent(CHtmlDoc& html, HtmlTagId tag, const CHtmlAttributes& attributes);
