#include "document/TavoWordDoc.h"
#include "drawing/figure/DrawArc.h"
#include "drawing/figure/DrawLine.h"
#include "drawing/figure/DrawPie.h"
#include "drawing/figure/DrawPoly.h"
#include "drawing/figure/DrawRoundRect.h"
#include "drawing/shape/Shape.h"
#include "html/tree/HtmlMemFile.h"
#include "html/tree/HtmlUnits.h"
#include "html/vml/VmlElement.h"
#include "html/vml/VmlPath.h"
#include "html/vml/VmlPictures.h"
#include "model/format/ParaFormat.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"

namespace
{
constexpr int kPictureShapeType = 75;
constexpr int kArcShapeType = 19;
constexpr int kRoundRectShapeType = 2;
constexpr int kMinimumPathExtent = 2;
constexpr double kPointsPerTwip = 0.05;

CString Quoted(const CString& value)
{
    return L"\"" + value + L"\"";
}

CString Points(int twips)
{
    return DecimalToCss(twips * kPointsPerTwip, CssUnitSuffix::Point);
}

bool IsTextFrame(const CFrame& frame)
{
    return frame.HasTextLines() && frame.GetFirstLine();
}
} // namespace

CVmlElement::CVmlElement() : CHtmlElement(HtmlElementKind::VmlShape) {}

CVmlElement::~CVmlElement()
{
    Release3D();
}

bool CVmlElement::IsAutoShapeType() const
{
    return shapeKind == VmlShapeKind::Shape && shapeType != kRoundRectShapeType;
}

CString CVmlElement::GetTagName() const
{
    switch (shapeKind)
    {
    case VmlShapeKind::Line: return L"line";
    case VmlShapeKind::Oval: return L"oval";
    case VmlShapeKind::Polyline: return L"polyline";
    case VmlShapeKind::Rect: return L"rect";
    case VmlShapeKind::RoundRect: return L"roundrect";
    case VmlShapeKind::TextBox: return L"textbox";
    case VmlShapeKind::Polygon: return L"shape";
    default: return shapeType == kRoundRectShapeType ? L"roundrect" : L"shape";
    }
}

void CVmlElement::BuildPathFromShape(const CShape& shape)
{
    AppendShapePath(shape, pathText);
}

void CVmlElement::TakeDrawingAttributes(CTavoWordDoc* document, const CDrawItem& item)
{
    if (const CShadowStyle* shadow = item.FindShadow(); shadow && shadow->GetOffset() != CSize())
    {
        shadowOn = true;
        shadowOffset = CPoint(MulDiv(shadow->GetOffset().cx, 1, kTwipsPerPoint),
                              MulDiv(shadow->GetOffset().cy, 1, kTwipsPerPoint));
        shadowColor = shadow->GetColor();
    }

    const CFillStyle& fill = item.GetFill();
    fillColor = fill.GetColor();
    fillColor2 = fill.GetBackColor();
    switch (fill.GetType())
    {
    case FillType::None: fillColor = fillColor2 = kNoColorValue; break;
    case FillType::Pattern:
        patternIndex = fill.GetPattern();
        WritePatternImage(document);
        break;
    case FillType::Gradient:
    {
        gradientWritten = true;
        int id = fill.GetGradientId();
        if (id == kNoGradientId)
            id = FindGradientId(fill.GetGradient());
        if (id >= 0 && id < static_cast<int>(GetGradientStyles().size()))
        {
            const VmlGradient gradient = GetVmlGradient(id);
            gradientId = id;
            gradientAngle = gradient.angle;
            gradientFocus = gradient.focus;
        }
        break;
    }
    default: break;
    }

    const CLineStyle& line = item.GetLine();
    strokeColor = line.GetColor();
    strokeWeight = line.GetWidth() == 0 ? 15 : line.GetWidth();
    lineStyle = static_cast<int>(line.GetLineType());
    arrowSize = 0;
    if (const CArrowHead* arrows = line.GetArrowHead())
    {
        startArrow = static_cast<int>(arrows->GetStart());
        endArrow = static_cast<int>(arrows->GetEnd());
        arrowSize = arrows->GetSize();
    }
}

void CVmlElement::BuildFromFrame(CTavoWordDoc* document, CFrame* frame, const POINT* origin)
{
    // Only an autoshape's text has an alignment to write.
    textAlign = kNoTextAlign;
    underBasic = frame->IsBehindText();
    verticalAlign = static_cast<int>(frame->GetVerticalAlign());
    zIndex = frame->GetZIndex();
    frameId = frame->GetId();

    if (origin)
    {
        absoluteCoordinates = true;
        box.left = frame->GetRect().left - origin->x;
        box.top = frame->GetRect().top - origin->y;
    }
    else
    {
        box.left = frame->GetOffset().x;
        box.top = frame->GetOffset().y;
        pageLeft = frame->GetRect().left;
    }
    box.right = box.left + frame->GetWidth();
    box.bottom = box.top + frame->GetHeight();
    const CSize size = box.Size();
    wrapMode = static_cast<uint8_t>(frame->GetWrapMode());
    isInline = frame->IsInline();

    if (frame->IsPicture())
    {
        pictureSource = MakeVmlPictureReference(document, *frame);
        if (pictureSource.IsEmpty())
            return;
        shapeKind = VmlShapeKind::PictureShape;
        shapeType = kPictureShapeType;
        picture = true;
        coordWidth = size.cx;
        coordHeight = size.cy;
        pathText.Format(L"m0,0l%d,0,%d,%d,0,%dxe", size.cx, size.cx, size.cy, size.cy);
        return;
    }

    if (const CShape* shape = frame->GetShape(); shape && !frame->IsFigure())
    {
        shapeKind = VmlShapeKind::Shape;
        shapeType = static_cast<int>(shape->GetType());
        if (IsAutoShapeType())
        {
            pathText.Empty();
            BuildPathFromShape(*shape);
        }
        const CRect text = shape->GetGeometry().GetWholeTextRect();
        const CRect& extent = shape->GetPathExtent();
        const int extentWidth = std::max(extent.Width(), kMinimumPathExtent);
        const int extentHeight = std::max(extent.Height(), kMinimumPathExtent);
        textBoxRect = CRect(
            MulDiv(text.left, kVmlShapeCoordSize, extentWidth), MulDiv(text.top, kVmlShapeCoordSize, extentHeight),
            MulDiv(text.right, kVmlShapeCoordSize, extentWidth), MulDiv(text.bottom, kVmlShapeCoordSize, extentHeight));
        textAlign = kNoTextAlign;
        if (IsTextFrame(*frame) && document)
        {
            const int format = frame->GetFirstLine()->GetParaFormatIndex();
            textAlign = static_cast<uint8_t>(document->GetParaFormats().GetAt(format).alignment) & 0xF;
        }
        props3D = shape->Get3DProps();
        style3D = shape->Get3DStyle();
        TakeDrawingAttributes(document, *shape);
        return;
    }

    CDrawFigure* figure = frame->GetFigure();
    if (!figure)
        return;
    switch (frame->GetType())
    {
    case CFrameType::Line:
        if (const auto* line = dynamic_cast<const CDrawLine*>(figure))
        {
            shapeKind = VmlShapeKind::Line;
            from = line->GetStart();
            to = line->GetEnd();
        }
        break;
    case CFrameType::RoundRect:
        if (const auto* rect = dynamic_cast<const CDrawRoundRect*>(figure))
        {
            shapeKind = rect->GetRoundRatio() == 0 ? VmlShapeKind::Rect : VmlShapeKind::RoundRect;
            arcSize = rect->GetRoundRatio();
        }
        break;
    case CFrameType::Ellipse: shapeKind = VmlShapeKind::Oval; break;
    case CFrameType::Polygon:
        if (const auto* poly = dynamic_cast<const CDrawPoly*>(figure))
        {
            polygonClosed = poly->IsClosed();
            polygonCurved = poly->IsSmoothed();
            coordWidth = size.cx;
            coordHeight = size.cy;
            if (!polygonClosed && !polygonCurved)
            {
                shapeKind = VmlShapeKind::Polyline;
                pathText = PolylinePointsText(poly->GetVertices(), size);
            }
            else
            {
                shapeKind = VmlShapeKind::Polygon;
                shapeType = -1;
                pathText = PolygonPathText(poly->GetVertices(), size, polygonClosed, polygonCurved);
            }
        }
        break;
    case CFrameType::Arc:
        if (const auto* arc = dynamic_cast<const CDrawArc*>(figure))
        {
            shapeKind = VmlShapeKind::Shape;
            shapeType = kArcShapeType;
            arcQuadrant = static_cast<int>(arc->GetQuadrant());
            pathText = ArcPathText(arcQuadrant);
        }
        break;
    case CFrameType::Pie:
        if (const auto* pie = dynamic_cast<const CDrawPie*>(figure))
        {
            shapeKind = VmlShapeKind::Shape;
            shapeType = -1;
            coordWidth = size.cx;
            coordHeight = size.cy;
            const CRect pieBox(CPoint(), size);
            pathText = PiePathText(size, CDrawPie::PointAtAngle(pieBox, pie->GetStartAngle()),
                                   CDrawPie::PointAtAngle(pieBox, pie->GetEndAngle()));
        }
        break;
    default: return;
    }
    if (frame->GetType() != CFrameType::Table)
        TakeDrawingAttributes(document, *figure);
}

namespace
{
CString ArcSizeText(int ratio)
{
    // The ratio is a percentage of the shorter side, as VML's fraction of its half is.
    if (ratio >= 100)
        return L"1";
    return CString::Formatted(L"0.%02d", std::max(ratio, 0));
}
} // namespace

CString CVmlElement::StrokeAttributes() const
{
    if (strokeColor == 0)
        return strokeWeight > 0 ? L" strokeweight=" + Quoted(Points(strokeWeight)) : CString(L" stroked=\"f\"");
    if (strokeColor == kNoColorValue || strokeWeight <= 0)
        return L" stroked=\"f\"";
    return L" strokecolor=" + Quoted(ColorToHtml(strokeColor)) + L" strokeweight=" + Quoted(Points(strokeWeight));
}

// The ends and the position of a line; the style attribute stays open.
CString CVmlElement::LineAttributes() const
{
    const auto point = [this](CPoint offset) {
        const CPoint at = box.TopLeft() + offset;
        if (absoluteCoordinates)
            return Quoted(CString::Formatted(L"%d %d", at.x, at.y));
        return Quoted(CString::Formatted(L"%d %d", TwipsToPixels(at.x), TwipsToPixels(at.y)));
    };
    CString text = L" from=" + point(from) + L" to=" + point(to) + L" style=\"";
    if (absoluteCoordinates || !isInline)
        text.AppendFormat(L"position:absolute;z-index:%d", zIndex);
    else
        text.AppendFormat(L"position:static;left:0;z-index:%d", zIndex);
    return text;
}

// The place, size, stacking and text alignment of any other shape; the style attribute stays open.
CString CVmlElement::PlaceAttributes() const
{
    CString text = L" style=\"";
    const int shapeWidth = box.Width();
    const int shapeHeight = box.Height();
    // A group member is always written at its place in the group.
    if (absoluteCoordinates)
        text.AppendFormat(L"position:absolute;left:%d;top:%d;width:%d;height:%d", box.left, box.top, shapeWidth,
                          shapeHeight);
    else
    {
        const int x = box.left / kTwipsPerHtmlPixel;
        const int y = box.top / kTwipsPerHtmlPixel;
        // A shape that text flows around stands at its left on the page, and its w:wrap keeps the way of the flow:
        // the relative form would be read back as line feeds in the text.
        if (isInline)
            text += L"position:static";
        else if (wrapMode == static_cast<uint8_t>(WrapMode::None))
            text.AppendFormat(L"position:absolute;margin-left:%d;margin-top:%d", x, y);
        else
            text.AppendFormat(L"position:absolute;left:0;margin-left:%d;margin-top:%d", pageLeft / kTwipsPerHtmlPixel,
                              y);
        text.AppendFormat(L";width:%d;height:%d", shapeWidth / kTwipsPerHtmlPixel, shapeHeight / kTwipsPerHtmlPixel);
    }
    text.AppendFormat(L";z-index:%d", zIndex);
    static constexpr std::wstring_view kAlignTexts[] = {L";text-align:left", L";text-align:right",
                                                        L";text-align:center", L";text-align:justify"};
    if (textAlign < std::size(kAlignTexts))
        text += kAlignTexts[textAlign];
    return text;
}

CString CVmlElement::WriteVmlShape() const
{
    CString text = L"v:" + GetTagName();
    if (IsAutoShapeType())
        text.AppendFormat(L" type=#_tavo%d", frameId);
    if (fillColor == kNoColorValue)
        text += L" filled=\"f\"";
    else if (fillColor != kWhite)
        text += L" fillcolor=" + ColorToHtml(fillColor);

    if (shapeKind == VmlShapeKind::TextBox)
        text += L" inset=" + Quoted(Points(inset.left) + L"," + Points(inset.top) + L"," + Points(inset.right) + L"," +
                                    Points(inset.bottom));
    else
    {
        text += StrokeAttributes();
        text += shapeKind == VmlShapeKind::Line ? LineAttributes() : PlaceAttributes();
        if (underBasic)
            text += shapeKind == VmlShapeKind::Line ? L"; underbasic:on" : L";underbasic:on";
        text += L"\"";
    }

    const CString coordSize = Quoted(CString::Formatted(L"%d,%d", coordWidth, coordHeight));
    if (shapeKind == VmlShapeKind::Polyline)
        text += L" points=" + Quoted(pathText) + L" coordsize=" + coordSize;
    else if (shapeKind == VmlShapeKind::Polygon)
        text += L" coordsize=" + coordSize + L" path=" + Quoted(pathText);
    else if (shapeKind == VmlShapeKind::RoundRect)
        text += L" arcsize=" + Quoted(ArcSizeText(arcSize));

    if (props3D && style3D)
        text += WriteVmlExtrusion(*props3D, *style3D);
    return text;
}

CString CVmlElement::ShapeTypeText() const
{
    CString text =
        CString::Formatted(L"<v:shapetype id=\"_tavo%d\" coordsize=\"%d,%d\"", frameId, coordWidth, coordHeight);
    if (shapeType != -1)
        text.AppendFormat(L" o:spt=\"%d\"", shapeType);
    if (!pathText.IsEmpty())
        text += L" path=" + Quoted(pathText);
    if (shapeType == kPictureShapeType)
        text += L" filled=\"f\" stroked=\"f\"";
    text += L">";
    if (shapeType != -1 && shapeType != kPictureShapeType && shapeType != kArcShapeType)
        text.AppendFormat(L"<v:path textboxrect=\"%d,%d,%d,%d\"/>", textBoxRect.left, textBoxRect.top,
                          textBoxRect.right, textBoxRect.bottom);
    return text + L"</v:shapetype>";
}

// The gradient or the pattern; empty for any other fill.
CString CVmlElement::FillText() const
{
    if (!gradientWritten && !patternWritten)
        return {};
    CString text = L"<v:fill";
    const CString color2 =
        fillColor2 != kWhite && fillColor2 != kNoColorValue ? L" color2=" + Quoted(ColorToHtml(fillColor2)) : CString();
    if (gradientWritten)
    {
        text.AppendFormat(L" t:gradid=\"%d\" type=gradient", gradientId);
        text += color2;
        if (gradientAngle != 0)
            text.AppendFormat(L" angle=\"%d\"", gradientAngle);
        if (gradientFocus != 0)
            text.AppendFormat(L" focus=\"%d%%\"", gradientFocus);
        text += L" method=\"none\"";
    }
    else
        text += L" type=pattern src=" + Quoted(patternSource) + color2 + L" o:title=" +
                Quoted(CString(VmlPatternName(patternIndex)));
    return text + L"/>";
}

void CVmlElement::WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int /*reserved*/)
{
    WriteVmlShapeType(out, document, html);
}

void CVmlElement::WriteVmlShapeType(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html)
{
    const bool conditional = shapeKind != VmlShapeKind::TextBox && !absoluteCoordinates;
    CString text = L"\r\n\t";
    if (conditional)
        text += L"<!--[if gte vml 1]>";
    if (IsAutoShapeType())
        text += ShapeTypeText();
    text += L"<" + WriteVmlShape() + L">";
    if (shapeType == kPictureShapeType)
        text += L" <v:imagedata src=" + Quoted(pictureSource) + L"/>";
    text += WriteVmlStroke(lineStyle, startArrow, endArrow, arrowSize);
    if (shadowOn)
        text += L"<v:shadow on=\"t\" color=" + Quoted(ColorToHtml(shadowColor)) + L" offset=" +
                Quoted(CString::Formatted(L"%dpt,%dpt", shadowOffset.x, shadowOffset.y)) + L"/>";
    text += FillText();
    out.WriteString(text);

    for (int index = 0; index < GetChildCount(); ++index)
        GetChild(index)->WriteHtml(out, document, html, 0);

    text = wrapMode == static_cast<uint8_t>(WrapMode::Around)         ? CString(L"<w:wrap type=\"square\"/>")
           : wrapMode == static_cast<uint8_t>(WrapMode::TopAndBottom) ? CString(L"<w:wrap type=\"topAndBottom\"/>")
                                                                      : CString();
    text += L"</v:" + GetTagName() + L">";
    if (conditional)
        text += L"<![endif]-->";
    out.WriteString(text);
}
