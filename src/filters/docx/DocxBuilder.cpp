#include "filters/docx/DocxBuilder.h"

#include "drawing/figure/DrawLine.h"
#include "drawing/figure/DrawPoly.h"
#include "drawing/figure/DrawRoundRect.h"
#include "drawing/shape/Shape.h"
#include "filters/docx/DocxPicture.h"
#include "filters/docx/DocxXml.h"
#include "filters/word/import/WordConverter.h"
#include "framework/core/Handle.h"
#include "html/tree/HtmlUnits.h"
#include "imaging/codecs/Picture.h"
#include "imaging/store/PictureStore.h"
#include "model/DocBody.h"
#include "model/frame/FrameList.h"
#include "model/frame/PictureFrame.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "shapegeom/extrusion/EffectBlocks.h"

namespace
{
constexpr int kTextBoxShapeType = 202;
constexpr int kRectangleShapeType = 1;
constexpr int kRoundRectangleShapeType = 2;
constexpr int kEllipseShapeType = 3;
constexpr int kLineShapeType = 20;
constexpr int kThousandthsOfPicture = 1000;
constexpr int kStraightConnectorShapeType = 32;
constexpr int kMaxTwips = 31680 * 4; // beyond any paper
constexpr int kPercent = 100;
constexpr std::wstring_view kShapeTypePrefix = L"_t";
constexpr COLORREF kDefaultFill = RGB(255, 255, 255);
constexpr COLORREF kDefaultLine = RGB(0, 0, 0);
constexpr int kMaxPolygonVertices = 1 << 16;
constexpr int kDefaultShapeCoordSize = 21600; // of a shape without coordsize
constexpr int kDecimal = 10;

int ClampTwips(int value)
{
    return std::clamp(value, -kMaxTwips, kMaxTwips);
}

CRect ClampedRect(int left, int top, int width, int height)
{
    left = ClampTwips(left);
    top = ClampTwips(top);
    return CRect(left, top, left + std::clamp(width, 0, kMaxTwips), top + std::clamp(height, 0, kMaxTwips));
}

// A VML colour: "#4f81bd [3204]" is the colour before the blank; kNoColor for none.
COLORREF VmlColor(const CString& text)
{
    CString color = text;
    if (const int blank = color.Find(L' ', 1); blank > 0)
        color.Truncate(blank);
    return color.IsEmpty() ? kNoColor : ParseHtmlColor(color.c_str());
}

// The number after the last "_t" of a shape type reference ("#_x0000_t202"); none when there is none.
std::optional<int> ShapeTypeNumber(std::wstring_view reference)
{
    const size_t at = reference.rfind(kShapeTypePrefix);
    if (at == std::wstring_view::npos)
        return std::nullopt;
    const std::optional<VmlLength> number = ParseVmlLength(reference.substr(at + kShapeTypePrefix.size()));
    if (!number || number->value < 0 || number->value > 0xFFFF)
        return std::nullopt;
    return static_cast<int>(number->value);
}

DocxPlaceBase BaseOf(VmlRelativeTo relativeTo)
{
    switch (relativeTo)
    {
    case VmlRelativeTo::Page:
    case VmlRelativeTo::LeftMarginArea: // which begins at the paper's edge
    case VmlRelativeTo::TopMarginArea: return DocxPlaceBase::Page;
    case VmlRelativeTo::Margin: return DocxPlaceBase::Margin;
    default: return DocxPlaceBase::Paragraph;
    }
}

DocxPlaceAlign AlignOf(VmlAlign align)
{
    switch (align)
    {
    case VmlAlign::Left:
    case VmlAlign::Top:
    case VmlAlign::Inside: return DocxPlaceAlign::Start;
    case VmlAlign::Center: return DocxPlaceAlign::Center;
    case VmlAlign::Right:
    case VmlAlign::Bottom:
    case VmlAlign::Outside: return DocxPlaceAlign::End;
    case VmlAlign::Absolute: break;
    }
    return DocxPlaceAlign::ByOffset;
}

WrapMode WrapModeOf(VmlWrap wrap)
{
    switch (wrap)
    {
    case VmlWrap::Around: return WrapMode::Around;
    case VmlWrap::TopAndBottom: return WrapMode::TopAndBottom;
    default: return WrapMode::None;
    }
}

bool HasText(const CDocxVmlElement& element)
{
    return element.style && element.style->textLines && !element.style->textLines->IsEmpty();
}

void AddEmptyParagraph(CLineList& lines)
{
    CLine& line = *lines.AddTail(std::make_unique<CLine>());
    line.GetCells().AppendCell({0, kParagraphEndCode});
    line.SetFlags(LineFlag::NeedsLayout | LineFlag::ParagraphStart | LineFlag::ParagraphEnd);
}

} // namespace

DocxPlaceAlign AlignOf(const CString& text)
{
    if (text == L"left" || text == L"top" || text == L"inside")
        return DocxPlaceAlign::Start;
    if (text == L"center")
        return DocxPlaceAlign::Center;
    if (text == L"right" || text == L"bottom" || text == L"outside")
        return DocxPlaceAlign::End;
    return DocxPlaceAlign::ByOffset;
}

WrapSide WrapSideOf(const CString& text)
{
    return text == L"left"      ? WrapSide::Left
           : text == L"right"   ? WrapSide::Right
           : text == L"largest" ? WrapSide::Larger
                                : WrapSide::Both;
}

CRect CDocxBuilder::TopLevelBox(const CDocxVmlStyle& style)
{
    return ClampedRect(style.left + style.marginLeft, style.top + style.marginTop, style.width, style.height);
}

void CDocxBuilder::ParseParagraph(const CXmlNode& p, CLineList& lines)
{
    if (m_textDepth >= kMaxTextBoxNesting)
        return;
    ++m_textDepth;
    try
    {
        m_source.ParseParagraph(p, lines);
    }
    catch (...)
    {
        --m_textDepth;
        throw;
    }
    --m_textDepth;
}

DocxPlacedFrame CDocxBuilder::Place(std::unique_ptr<CFrame> frame, const CDocxVmlElement& element) const
{
    DocxPlacedFrame placed;
    placed.frame = std::move(frame);
    if (!placed.frame)
        return placed;
    const CDocxVmlStyle* style = element.style.get();
    placed.floating = style && style->position == VmlPosition::Absolute;
    if (!placed.floating)
        return placed;
    placed.horizontal = BaseOf(style->hRelativeTo);
    placed.vertical = BaseOf(style->vRelativeTo);
    placed.offset = placed.frame->GetRect().TopLeft();
    placed.horizontalAlign = AlignOf(style->hAlign);
    placed.verticalAlign = AlignOf(style->vAlign);
    CFrame& target = *placed.frame;
    target.SetFlag(FrameFlag::BehindText, style->zIndex < 0);
    target.SetWrapMode(WrapModeOf(element.wrap));
    target.SetWrapSide(element.wrapSide);
    if (style->textBox)
    {
        const CDocxTextBoxLayout& layout = *style->textBox;
        target.SetMargins(CRect(layout.wrapDistLeft, layout.wrapDistTop, layout.wrapDistRight, layout.wrapDistBottom));
    }
    return placed;
}

void CDocxBuilder::ApplyLook(CFrame& frame, const CDocxVmlElement& element, bool fillable)
{
    if (CDrawItem* item = frame.GetShape() ? static_cast<CDrawItem*>(frame.GetShape()) : frame.GetFigure())
        ApplyItemLook(*item, element, fillable);
}

void CDocxBuilder::ApplyItemLook(CDrawItem& item, const CDocxVmlElement& element, bool fillable)
{
    CLineStyle& line = item.GetLine();
    const CDocxVmlStroke stroke;
    const CDocxVmlStroke& given = element.stroke ? *element.stroke : stroke;
    const COLORREF lineColor = VmlColor(given.color);
    line.SetColor(element.stroked ? (lineColor == kNoColor ? kDefaultLine : lineColor) : kNoColor);
    line.SetWidth(std::clamp(given.weight, 0, kMaxTwips));
    if (const int dash = ParseVmlDashStyle(given.dashStyle.View()); dash != kVmlUnset)
        line.SetLineType(static_cast<LineType>(dash));
    else if (const int style = ParseVmlLineStyle(given.lineStyle.View()); style != kVmlUnset)
        line.SetLineType(static_cast<LineType>(style));
    if (given.arrows)
        line.SetArrows(static_cast<ArrowType>(ParseVmlArrowHead(given.arrows->startArrow.View())),
                       static_cast<ArrowType>(ParseVmlArrowHead(given.arrows->endArrow.View())));

    CFillStyle& fill = item.GetFill();
    if (!fillable || !element.filled)
    {
        fill.SetColor(kNoColor);
        fill.SetType(FillType::None); // after the colour, which makes a fill solid
        return;
    }
    const COLORREF fillColor = VmlColor(element.fillColor);
    fill.SetColor(fillColor == kNoColor ? kDefaultFill : fillColor);
    if (!element.fill)
        return;
    const CDocxVmlFill& source = *element.fill;
    if (const COLORREF second = VmlColor(source.color2); second != kNoColor)
        fill.SetBackColor(second);
    if (source.type == L"gradient" || source.type == L"gradientRadial")
    {
        fill.SetType(FillType::Gradient);
        const int angle = source.gradient ? source.gradient->angle : 0;
        const int focus = source.gradient ? source.gradient->focus : 0;
        if (const int id = FindVmlGradientStyle(angle, focus); id != kVmlUnset)
            fill.SetGradientId(id);
    }
}

void CDocxBuilder::ApplyExtrusion(CFrame& frame, const CDocxExtrusion& extrusion)
{
    CShape* shape = frame.GetShape();
    if (!shape || !extrusion.on)
        return;
    VmlExtrusionValues values{};
    for (size_t index = 0; index < values.size(); ++index)
        values[index] = extrusion.texts[index].IsEmpty() ? nullptr : extrusion.texts[index].c_str();
    ReadVmlExtrusion(values, shape->Create3DProps(), shape->Create3DStyle());
    shape->Update3D(CRect(CPoint(), frame.GetRect().Size()));
}

std::unique_ptr<CFrame> CDocxBuilder::TextFrame(CDocxVmlElement& element, const CRect& box, int shapeType)
{
    std::unique_ptr<CShape> shape = CreateShape(shapeType, box);
    if (!shape)
        return nullptr;
    std::unique_ptr<CFrame> frame = m_converter.CreateFrame(CFrameType::TextBox, box, FramePlacement::Floating, false);
    frame->SetShape(std::move(shape));
    if (HasText(element))
        frame->SetLines(std::move(element.style->textLines));
    else
        AddEmptyParagraph(frame->EnsureLines());
    if (element.style && element.style->textBox)
    {
        const CDocxTextBoxLayout& layout = *element.style->textBox;
        frame->SetInsets(CRect(layout.insetLeft, layout.insetTop, layout.insetRight, layout.insetBottom));
        frame->SetVerticalAlign(layout.anchor == VmlTextAnchor::Middle   ? VerticalAlign::Center
                                : layout.anchor == VmlTextAnchor::Bottom ? VerticalAlign::Bottom
                                                                         : VerticalAlign::Top);
    }
    else
    {
        const CDocxTextBoxLayout defaults;
        frame->SetInsets(CRect(defaults.insetLeft, defaults.insetTop, defaults.insetRight, defaults.insetBottom));
    }
    ApplyLook(*frame, element, true);
    if (element.extrusion)
        ApplyExtrusion(*frame, *element.extrusion);
    return frame;
}

std::unique_ptr<CFrame> CDocxBuilder::FreeFormFrame(CDocxVmlShape& shape, const CRect& box)
{
    std::vector<CPoint> vertices;
    bool curved = false;
    CPoint last;
    for (const CDocxPathNode& node : shape.path.nodes)
    {
        if (vertices.size() >= kMaxPolygonVertices)
            break;
        CPoint point(node.first, node.second);
        if (node.relative && !vertices.empty())
            point.Offset(last.x, last.y);
        curved = curved || node.command == 'a' || node.command == 'c';
        vertices.push_back(point);
        last = point;
    }
    const int coordWidth = shape.coordWidth > 0 ? shape.coordWidth : kDefaultShapeCoordSize;
    const int coordHeight = shape.coordHeight > 0 ? shape.coordHeight : kDefaultShapeCoordSize;
    for (CPoint& point : vertices)
        point = CPoint(MulDiv(point.x, box.Width(), coordWidth), MulDiv(point.y, box.Height(), coordHeight));
    const bool closed = shape.path.closed || (vertices.size() > 2 && vertices.front() == vertices.back());
    if (closed && vertices.size() > 2 && vertices.front() == vertices.back())
        vertices.pop_back();
    std::unique_ptr<CFrame> frame = m_converter.CreateFrame(CFrameType::Polygon, box, FramePlacement::Floating, true);
    auto* poly = dynamic_cast<CDrawPoly*>(frame->GetFigure());
    if (!poly)
        return nullptr;
    poly->SetVertices(std::move(vertices));
    poly->SetClosed(closed);
    poly->SetSmoothed(curved);
    ApplyLook(*frame, shape, closed);
    return frame;
}

std::unique_ptr<CFrame> CDocxBuilder::LineShapeFrame(CDocxVmlShape& shape, const CRect& box)
{
    const CDocxVmlStyle& style = *shape.style;
    std::unique_ptr<CFrame> frame =
        m_converter.CreateLineFrame(box, style.flipX, style.flipY, FramePlacement::Floating);
    if (frame)
        ApplyLook(*frame, shape, false);
    return frame;
}

std::unique_ptr<CFrame> CDocxBuilder::BuildVmlShape(CDocxVmlShape& shape, bool inGroup)
{
    const CDocxVmlStyle& style = shape.EnsureStyle();
    const CRect box = inGroup ? ClampedRect(style.left, style.top, style.width, style.height) : TopLevelBox(style);
    const std::optional<int> type = ShapeTypeNumber(shape.type.View());
    if (!type && !shape.path.nodes.empty())
        return FreeFormFrame(shape, box);
    if (type == kLineShapeType || type == kStraightConnectorShapeType)
        return LineShapeFrame(shape, box);
    if (shape.textPath && !shape.textPath->text.IsEmpty())
        return TextEffectFrame(shape, box);
    int shapeType = type.value_or(kRectangleShapeType);
    if (shapeType == kTextBoxShapeType)
        shapeType = kRectangleShapeType;
    if (std::unique_ptr<CFrame> picture = PictureFill(shape, box, shapeType))
        return picture;
    std::unique_ptr<CFrame> frame = TextFrame(shape, box, shapeType);
    if (!frame && HasText(shape))
        frame = TextFrame(shape, box, kRectangleShapeType);
    if (!frame)
        return nullptr;
    if (CShape* autoShape = frame->GetShape(); autoShape && !shape.adj.empty())
    {
        ShapeAdjustValues& values = autoShape->GetGeometry().GetAdjustValues();
        for (size_t index = 0; index < shape.adj.size() && index < values.size(); ++index)
            values[index] = {shape.adj[index], true};
        autoShape->Update3D(CRect(CPoint(), box.Size()));
    }
    return frame;
}

std::unique_ptr<CFrame> CDocxBuilder::TextEffectFrame(const CDocxVmlShape& shape, const CRect& box)
{
    // A share of the box's depth that a stretched text's letters take, and of its size that a letter is wide.
    constexpr int kFitDepthPercent = 75;
    constexpr int kLetterWidthPercent = 60;
    constexpr int kLeastSize = 20, kMostSize = 32000;
    const CDocxTextPath& path = *shape.textPath;
    CWordConverter::TextEffect effect;
    effect.text = std::wstring(path.text.View());
    effect.face = std::wstring(path.face.View());
    if (!path.face.IsEmpty())
        effect.fontIndex = m_converter.FontIndexFromFtc(m_converter.FtcOfFace(path.face));
    effect.bold = path.bold;
    effect.italic = path.italic;
    effect.align = path.align == L"left"    ? ParaAlign::Left
                   : path.align == L"right" ? ParaAlign::Right
                                            : ParaAlign::Center;
    // Text stretched over its shape is as large as the box lets it be.
    int size = path.size;
    if (path.fitShape || size <= 0)
    {
        const int letters = std::max(static_cast<int>(effect.text.size()), 1);
        size = std::min(box.Height() * kFitDepthPercent / 100, box.Width() * 100 / (kLetterWidthPercent * letters));
    }
    effect.size = std::clamp(size, kLeastSize, kMostSize);
    if (const COLORREF fill = VmlColor(shape.fillColor); shape.filled && fill != kNoColor)
        effect.color = fill;
    return m_converter.CreateTextEffectFrame(box, effect);
}

std::unique_ptr<CFrame> CDocxBuilder::PictureFill(CDocxVmlElement& element, const CRect& box, int shapeType)
{
    // A picture that fills the box is the picture itself, stretched or tiled, inside the shape's outline.
    if (!element.fill || element.fill->rId.IsEmpty() || HasText(element) ||
        (element.fill->type != L"frame" && element.fill->type != L"tile"))
        return nullptr;
    std::unique_ptr<CFrame> frame = PictureFrame(element.fill->rId, box, FramePlacement::Floating);
    auto* picture = dynamic_cast<CPictureFrame*>(frame.get());
    if (!picture)
        return nullptr;
    picture->SetTiled(element.fill->type == L"tile");
    if (std::unique_ptr<CShape> outline = CreateShape(shapeType, box))
    {
        ApplyItemLook(*outline, element, false);
        CWordConverter::SetPictureFillOutline(*picture, std::move(outline));
    }
    return frame;
}

std::unique_ptr<CFrame> CDocxBuilder::BuildVmlRect(CDocxVmlRect& rect, bool inGroup)
{
    const CDocxVmlStyle& style = rect.EnsureStyle();
    const CRect box = inGroup ? ClampedRect(style.left, style.top, style.width, style.height) : TopLevelBox(style);
    const bool ellipse = rect.frameType == CFrameType::Ellipse;
    if (std::unique_ptr<CFrame> picture = PictureFill(rect, box,
                                                      ellipse            ? kEllipseShapeType
                                                      : rect.arcSize > 0 ? kRoundRectangleShapeType
                                                                         : kRectangleShapeType))
        return picture;
    // Figures hold no text: a rectangle or oval with text becomes an autoshape with text.
    if (HasText(rect))
        return TextFrame(rect, box,
                         ellipse            ? kEllipseShapeType
                         : rect.arcSize > 0 ? kRoundRectangleShapeType
                                            : kRectangleShapeType);
    std::unique_ptr<CFrame> frame = m_converter.CreateFrame(ellipse ? CFrameType::Ellipse : CFrameType::RoundRect, box,
                                                            FramePlacement::Floating, true);
    if (!frame->GetFigure())
        return nullptr;
    if (auto* round = dynamic_cast<CDrawRoundRect*>(frame->GetFigure()))
        round->SetRoundRatio(static_cast<int>(rect.arcSize * kPercent));
    ApplyLook(*frame, rect, true);
    return frame;
}

std::unique_ptr<CFrame> CDocxBuilder::BuildVmlLine(CDocxVmlLine& line, bool inGroup)
{
    const CPoint from(ClampTwips(line.fromX), ClampTwips(line.fromY));
    const CPoint to(ClampTwips(line.toX), ClampTwips(line.toY));
    CRect box(std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y));
    if (!inGroup && line.style)
        box.OffsetRect(line.style->left + line.style->marginLeft, line.style->top + line.style->marginTop);
    std::unique_ptr<CFrame> frame = m_converter.CreateFrame(CFrameType::Line, box, FramePlacement::Floating, true);
    auto* figure = dynamic_cast<CDrawLine*>(frame->GetFigure());
    if (!figure)
        return nullptr;
    // The ends, from the frame's top-left corner, mirrored in the box where the style flips the line.
    const CPoint corner(std::min(from.x, to.x), std::min(from.y, to.y));
    const bool flipX = line.style && line.style->flipX, flipY = line.style && line.style->flipY;
    const auto end = [&](CPoint point) {
        point -= corner;
        return CPoint(flipX ? box.Width() - point.x : point.x, flipY ? box.Height() - point.y : point.y);
    };
    figure->SetPoints(end(from), end(to));
    ApplyLook(*frame, line, false);
    return frame;
}

std::unique_ptr<CFrame> CDocxBuilder::BuildVmlPolyline(CDocxVmlPolyline& polyline)
{
    const size_t count = polyline.points.size() / 2;
    if (count < 2)
        return nullptr;
    std::vector<CPoint> vertices;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (size_t index = 0; index < count; ++index)
    {
        const CPoint point(ClampTwips(polyline.points[2 * index]), ClampTwips(polyline.points[2 * index + 1]));
        minX = std::min<int>(minX, point.x), minY = std::min<int>(minY, point.y);
        maxX = std::max<int>(maxX, point.x), maxY = std::max<int>(maxY, point.y);
        vertices.push_back(point);
    }
    // Without a coordinate size the points span their own extent.
    const int coordWidth = polyline.coordWidth > 0 ? polyline.coordWidth : std::max(1, maxX - minX);
    const int coordHeight = polyline.coordHeight > 0 ? polyline.coordHeight : std::max(1, maxY - minY);
    const CDocxVmlStyle& style = polyline.EnsureStyle();
    const int width = style.width > 0 ? style.width : coordWidth;
    const int height = style.height > 0 ? style.height : coordHeight;
    // At top level the box stands at the least point, from the place that the style gives.
    const CRect box = polyline.inGroup ? ClampedRect(style.left, style.top, width, height)
                                       : ClampedRect(style.left + style.marginLeft + minX,
                                                     style.top + style.marginTop + minY, width, height);
    for (CPoint& point : vertices)
        point =
            CPoint(MulDiv(point.x - minX, box.Width(), coordWidth), MulDiv(point.y - minY, box.Height(), coordHeight));
    std::unique_ptr<CFrame> frame = m_converter.CreateFrame(CFrameType::Polygon, box, FramePlacement::Floating, true);
    auto* poly = dynamic_cast<CDrawPoly*>(frame->GetFigure());
    if (!poly)
        return nullptr;
    poly->SetVertices(std::move(vertices));
    poly->SetClosed(polyline.closed);
    poly->SetSmoothed(polyline.curved);
    ApplyLook(*frame, polyline, polyline.fillEnabled);
    return frame;
}

std::unique_ptr<CFrame> CDocxBuilder::BuildVmlGroup(CDocxVmlGroup& group, bool inGroup)
{
    const CDocxVmlStyle& style = group.EnsureStyle();
    const CRect box = inGroup ? ClampedRect(style.left, style.top, style.width, style.height) : TopLevelBox(style);
    std::unique_ptr<CFrame> frame = m_converter.CreateFrame(CFrameType::Group, box, FramePlacement::Floating, true);
    if (!frame->GetMembers())
        return nullptr;
    return frame;
}

std::unique_ptr<CFrame> CDocxBuilder::PictureFrame(const CString& imageId, const CRect& box, FramePlacement placement)
{
    std::optional<ByteVector> bytes = m_source.ReadRelatedPart(imageId);
    if (!bytes)
        return nullptr;
    const PictureType type = DetectPictureType(*bytes);
    if (type == PictureType::Unknown)
        return nullptr;
    const int id = m_body.GetPictures().AddPicture(CopyToGlobalMemory(*bytes), type, PictureUse::Document);
    if (id <= 0)
        return nullptr;
    return m_converter.CreatePictureFrame(id, box, placement);
}

std::unique_ptr<CFrame> CDocxBuilder::BuildVmlPicture(const CRect& box, const CString& imageId,
                                                      CDocxVmlElement& element)
{
    std::unique_ptr<CFrame> frame = PictureFrame(imageId, box, FramePlacement::Floating);
    // A picture has no border unless its drawing gives one: then its figure draws it.
    if (frame && element.stroke && element.stroked)
    {
        frame->CreateContent();
        ApplyLook(*frame, element, false);
    }
    return frame;
}

std::unique_ptr<CFrame> CDocxBuilder::BuildDrawingPicture(const CDocxPicture& picture, CSize extent,
                                                          FramePlacement placement)
{
    // The drawing's extent stands in when the picture's own gives no size.
    const int width = picture.extCx > 0 ? picture.extCx : extent.cx;
    const int height = picture.extCy > 0 ? picture.extCy : extent.cy;
    const CRect box = ClampedRect(0, 0, width, height);
    std::unique_ptr<CFrame> frame = PictureFrame(picture.embedId, box, placement);
    if (!frame)
        return nullptr;
    // As the Word importer gives a cut picture: the left and top cut, then the width and height shown, in
    // thousandths of the picture. The frames of PictureFrame are picture frames.
    if (const std::optional<CRect>& cut = picture.crop)
        static_cast<CPictureFrame&>(*frame).SetSourceRect(CRect(cut->left, cut->top,
                                                                kThousandthsOfPicture - cut->left - cut->right,
                                                                kThousandthsOfPicture - cut->top - cut->bottom));
    // A picture of another outline than the rectangle shows inside that outline, which is not stroked.
    if (const int type = PresetGeometryToShapeType(picture.presetName.View()); type != kRectangleShapeType)
        if (std::unique_ptr<CShape> outline = CreateShape(type, box))
        {
            outline->GetLine().SetColor(kNoColor);
            frame->SetShape(std::move(outline));
        }
    if (picture.flipH)
        frame->FlipHorizontal();
    if (picture.flipV)
        frame->FlipVertical();
    return frame;
}

std::vector<DocxPlacedFrame> CDocxBuilder::ParseVmlContainer(const CXmlNode& container)
{
    std::vector<DocxPlacedFrame> frames;
    const auto add = [&frames](DocxPlacedFrame placed) {
        if (placed.frame)
            frames.push_back(std::move(placed));
    };
    for (CXmlNode child = container.FirstChild(); child; child = child.Next())
    {
        const CString name = child.Name();
        if (name == L"v:group")
        {
            CDocxVmlGroup group(this, false);
            group.ParseAttributes(child);
            std::unique_ptr<CFrame> frame = BuildVmlGroup(group, false);
            group.groupFrame = frame.get();
            group.ParseChildren(child);
            if (frame && frame->GetMembers()->IsEmpty())
                frame.reset();
            add(Place(std::move(frame), group));
        }
        else if (name == L"v:shape")
        {
            CDocxVmlShape shape(this, false);
            shape.ParseAttributes(child);
            if (shape.imageData && !shape.imageData->rId.IsEmpty())
                add(Place(BuildVmlPicture(TopLevelBox(shape.EnsureStyle()), shape.imageData->rId, shape), shape));
            else
                add(Place(BuildVmlShape(shape, false), shape));
        }
        else if (name == L"v:line")
        {
            CDocxVmlLine line(false);
            line.ParseAttributes(child);
            add(Place(BuildVmlLine(line, false), line));
        }
        else if (name == L"v:rect" || name == L"v:roundrect" || name == L"v:oval")
        {
            CDocxVmlRect rect(this, false);
            rect.frameType = name == L"v:oval" ? CFrameType::Ellipse : CFrameType::RoundRect;
            rect.ParseAttributes(child);
            add(Place(BuildVmlRect(rect, false), rect));
        }
        else if (name == L"v:polyline")
        {
            CDocxVmlPolyline polyline(this);
            polyline.ParseAttributes(child);
            add(Place(BuildVmlPolyline(polyline), polyline));
        }
        else if (name == L"pic:pic")
        {
            CDocxPicture picture;
            picture.Parse(child);
            DocxPlacedFrame placed;
            placed.frame = BuildDrawingPicture(picture, {}, FramePlacement::Inline);
            add(std::move(placed));
        }
    }
    return frames;
}

std::vector<DocxPlacedFrame> CDocxBuilder::ParseDrawing(const CXmlNode& drawing)
{
    std::vector<DocxPlacedFrame> frames;
    for (CXmlNode place = drawing.FirstChild(); place; place = place.Next())
    {
        const CString name = place.Name();
        const bool anchored = name == L"wp:anchor";
        if (!anchored && name != L"wp:inline")
            continue;
        // Any other graphic than a picture gives no frame.
        const CXmlNode pic = place.Child(L"a:graphic").Child(L"a:graphicData").Child(L"pic:pic");
        if (!pic)
            continue;
        CDocxPicture picture;
        picture.Parse(pic);
        const CXmlNode extentNode = place.Child(L"wp:extent");
        const auto emu = [&](std::wstring_view attribute) {
            const long long value = std::wcstoll(extentNode.AttributeOr(attribute).c_str(), nullptr, kDecimal);
            return EmuToTwips(static_cast<int>(std::clamp<long long>(value, 0, INT_MAX)));
        };
        DocxPlacedFrame placed;
        placed.frame = BuildDrawingPicture(picture, CSize(emu(L"cx"), emu(L"cy")),
                                           anchored ? FramePlacement::Floating : FramePlacement::Inline);
        if (!placed.frame)
            continue;
        if (anchored)
        {
            placed.floating = true;
            const auto axis = [&](std::wstring_view element, DocxPlaceBase& base, LONG& offset, DocxPlaceAlign& align) {
                const CXmlNode position = place.Child(element);
                align = AlignOf(position.Child(L"wp:align").Text());
                const CString from = position.AttributeOr(L"relativeFrom");
                // The left and top margin areas begin at the paper's edge.
                base = from == L"page" || from == L"leftMargin" || from == L"topMargin" ? DocxPlaceBase::Page
                       : from == L"margin"                                              ? DocxPlaceBase::Margin
                                                                                        : DocxPlaceBase::Paragraph;
                const long long value = std::wcstoll(position.Child(L"wp:posOffset").Text().c_str(), nullptr, kDecimal);
                offset = ClampTwips(EmuToTwips(static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX))));
            };
            axis(L"wp:positionH", placed.horizontal, placed.offset.x, placed.horizontalAlign);
            axis(L"wp:positionV", placed.vertical, placed.offset.y, placed.verticalAlign);
            CFrame& frame = *placed.frame;
            frame.SetFlag(FrameFlag::BehindText,
                          ParseVmlBoolean(place.AttributeOr(L"behindDoc").View()).value_or(false));
            WrapMode wrap = WrapMode::None;
            for (CXmlNode child = place.FirstChild(); child; child = child.Next())
            {
                const CString wrapName = child.Name();
                if (wrapName == L"wp:wrapSquare" || wrapName == L"wp:wrapTight" || wrapName == L"wp:wrapThrough")
                {
                    wrap = WrapMode::Around;
                    frame.SetWrapSide(WrapSideOf(child.AttributeOr(L"wrapText")));
                }
                else if (wrapName == L"wp:wrapTopAndBottom")
                    wrap = WrapMode::TopAndBottom;
            }
            frame.SetWrapMode(wrap);
            const auto distance = [&](std::wstring_view attribute) {
                return EmuToTwips(static_cast<int>(std::clamp<long long>(
                    std::wcstoll(place.AttributeOr(attribute).c_str(), nullptr, kDecimal), 0, INT_MAX)));
            };
            frame.SetMargins(CRect(distance(L"distL"), distance(L"distT"), distance(L"distR"), distance(L"distB")));
            frame.SetRect(CRect(placed.offset, frame.GetRect().Size()));
        }
        frames.push_back(std::move(placed));
    }
    return frames;
}
