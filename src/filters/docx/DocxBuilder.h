#pragma once

#include "filters/docx/DocxVmlShapes.h"
#include "framework/core/Bytes.h"
#include "framework/core/Geometry.h"

class CDocBody;
class CDrawItem;
class CDocxPicture;
class CLineList;
class CWordConverter;

// What the builder asks of the reader of the part whose drawings it builds.
class IDocxPartSource
{
public:
    virtual ~IDocxPartSource() = default;
    // Appends the lines of one paragraph to the list.
    virtual void ParseParagraph(const CXmlNode& p, CLineList& lines) = 0;
    // The bytes of the part that a relationship of the current part names; none for a missing or external one.
    virtual std::optional<ByteVector> ReadRelatedPart(const CString& id) const = 0;
};

// What a frame is placed from, along one axis.
enum class DocxPlaceBase
{
    Page,
    Margin,
    Paragraph,
};

// Where a frame stands along one axis of its base's area, instead of at its offset.
enum class DocxPlaceAlign
{
    ByOffset,
    Start,
    Center,
    End,
};

// A frame that a drawing made, and where it goes: inline in the text, or floating at an offset from its bases.
struct DocxPlacedFrame
{
    std::unique_ptr<CFrame> frame;
    bool floating = false;
    DocxPlaceBase horizontal = DocxPlaceBase::Paragraph;
    DocxPlaceBase vertical = DocxPlaceBase::Paragraph;
    CPoint offset; // twips from the bases
    DocxPlaceAlign horizontalAlign = DocxPlaceAlign::ByOffset;
    DocxPlaceAlign verticalAlign = DocxPlaceAlign::ByOffset;
};

// The sides of a drawing where text may stand, by the name a wrap element gives ("left", "largest", ...); both for
// another.
WrapSide WrapSideOf(const CString& text);

// Where a named alignment ("left", "center", "bottom", ...) puts a frame along its axis; by its offset for another.
DocxPlaceAlign AlignOf(const CString& text);

// Turns the VML and DrawingML drawings of a part into frames of the staging body, made by the Word importer's frame
// code.
class CDocxBuilder
{
public:
    static constexpr int kMaxTextBoxNesting = 4;

    CDocxBuilder(CDocBody& body, CWordConverter& converter, IDocxPartSource& source)
        : m_body(body), m_converter(converter), m_source(source)
    {
    }

    // The frames of a w:pict or w:object.
    std::vector<DocxPlacedFrame> ParseVmlContainer(const CXmlNode& container);
    // The frames of a w:drawing.
    std::vector<DocxPlacedFrame> ParseDrawing(const CXmlNode& drawing);
    // One paragraph of a text box; nothing beyond the nesting limit.
    void ParseParagraph(const CXmlNode& p, CLineList& lines);

    std::unique_ptr<CFrame> BuildVmlShape(CDocxVmlShape& shape, bool inGroup);
    std::unique_ptr<CFrame> BuildVmlRect(CDocxVmlRect& rect, bool inGroup);
    std::unique_ptr<CFrame> BuildVmlLine(CDocxVmlLine& line, bool inGroup);
    std::unique_ptr<CFrame> BuildVmlPolyline(CDocxVmlPolyline& polyline);
    std::unique_ptr<CFrame> BuildVmlGroup(CDocxVmlGroup& group, bool inGroup);
    std::unique_ptr<CFrame> BuildVmlPicture(const CRect& box, const CString& imageId, CDocxVmlElement& element);
    // Null for a picture whose part is missing or no picture.
    std::unique_ptr<CFrame> BuildDrawingPicture(const CDocxPicture& picture, CSize extent, FramePlacement placement);

    // The page of the section being read, which percentages of a top-level drawing's place and size are taken of.
    DocxPageArea pageArea;
    // The revision id of the paragraph being read in a text box.
    CString paragraphRevision;
    // Copied into every shape record.
    int currentFormat = 0;
    std::uint16_t currentCharFormats[2] = {};

private:
    // The box of a top-level element: its place from its bases, and its size.
    static CRect TopLevelBox(const CDocxVmlStyle& style);
    DocxPlacedFrame Place(std::unique_ptr<CFrame> frame, const CDocxVmlElement& element) const;
    std::unique_ptr<CFrame> PictureFrame(const CString& imageId, const CRect& box, FramePlacement placement);
    // The picture of a fill that shows one: null for other fills.
    std::unique_ptr<CFrame> PictureFill(CDocxVmlElement& element, const CRect& box, int shapeType);
    std::unique_ptr<CFrame> TextFrame(CDocxVmlElement& element, const CRect& box, int shapeType);
    // A text effect: its string in one line across the box.
    std::unique_ptr<CFrame> TextEffectFrame(const CDocxVmlShape& shape, const CRect& box);
    // A shape without a type: one vertex a node of its path, in its coordinate space mapped onto the box.
    std::unique_ptr<CFrame> FreeFormFrame(CDocxVmlShape& shape, const CRect& box);
    // A shape of a line type: a line across its box, as its flips say.
    std::unique_ptr<CFrame> LineShapeFrame(CDocxVmlShape& shape, const CRect& box);
    static void ApplyLook(CFrame& frame, const CDocxVmlElement& element, bool fillable);
    static void ApplyItemLook(CDrawItem& item, const CDocxVmlElement& element, bool fillable);
    static void ApplyExtrusion(CFrame& frame, const CDocxExtrusion& extrusion);

    CDocBody& m_body;
    CWordConverter& m_converter;
    IDocxPartSource& m_source;
    int m_textDepth = 0;
};
