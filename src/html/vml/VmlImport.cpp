#include "document/TavoWordDoc.h"
#include "drawing/DrawDefaults.h"
#include "drawing/figure/DrawArc.h"
#include "drawing/figure/DrawFigure.h"
#include "drawing/shape/Shape.h"
#include "engine/CmdEngine.h"
#include "engine/EngineTypes.h"
#include "engine/caret/Caret.h"
#include "framework/core/Numeric.h"
#include "html/css/CssValues.h"
#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlTextRun.h"
#include "html/vml/VmlElement.h"
#include "html/vml/VmlGroup.h"
#include "html/vml/VmlPath.h"
#include "html/vml/VmlPictures.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"

namespace
{
constexpr int kArcShapeType = 19;
constexpr int kStraightConnector = 32;
constexpr int kElbowConnector = 34;
constexpr int kPictureShapeType = 75;
constexpr int kHostControlRectangle = 202; // a rectangle by another number
constexpr int kOvalShapeType = 3;
constexpr int kRectShapeType = 1;
constexpr int kRoundRectShapeType = 2;
// A relative shape pushes the text down by at most this many line feeds.
constexpr int kMaxLineFeeds = 1000;
constexpr int kLineFeedsKeptAbove = 2;

// The width from which percentages are resolved: the page's, or that of the frame that takes the content.
int ReferenceWidth(CCmdEngine& engine, const CFrame& frame)
{
    if (frame.IsBody())
    {
        if (CPage* page = engine.GetCurrentPage())
            return page->GetPaperSize().cx;
    }
    return frame.GetWidth();
}

int ResolveWidth(int width, int reference)
{
    if (width == -1)
        return reference;
    if (width < 0)
        return MulDiv(width, reference, -100);
    return width;
}

int LineTop(const CLine& line)
{
    return line.GetY() - line.GetAscent();
}

int LineHeight(const CLine& line)
{
    return line.GetAscent() + line.GetDescent();
}

// The line's lower edge: its base line plus the part below it.
int LineBottom(const CLine& line)
{
    return line.GetY() + line.GetDescent();
}

// Inserts the line feeds by which a relative object with a top margin pushes the text below it.
void InsertLineFeedsForMargin(CCmdEngine& engine, CLine& caretLine, int height, int marginTop)
{
    const CLine* previous = CLineList::GetPrevLine(&caretLine);
    const int reference = LineHeight(previous ? *previous : caretLine);
    // A line without height cannot be counted in.
    if (reference <= 0)
        return;
    const int64_t lines = (int64_t{height} + marginTop) / reference - kLineFeedsKeptAbove;
    for (int64_t i = 0; i < std::min<int64_t>(lines, kMaxLineFeeds); ++i)
        engine.InsertTextA("\n");
}

// What a shape or a group gives for its place: lengths in twips, -1 where not given.
struct PlacementRequest
{
    VmlPosition position = VmlPosition::None;
    int left = -1;
    int top = -1;
    int marginLeft = -1;
    int marginTop = -1;
    int height = 0;
    // Without a left, an absolute group stands where the caret is in its line; a shape at the line's frame.
    bool leftFromCaret = false;
    // A member of a group is placed in the group's coordinates, whatever its position, and a missing left or top is
    // the group's corner.
    bool inGroup = false;
};

struct Placement
{
    CPoint topLeft;
    bool isInline = false;
    bool leftGiven = false;
    bool clearsWrap = false;
};

// The place at the caret, with the line feeds that a relative top margin asks for. The layout is brought up to date
// first, so that the caret line's position holds.
Placement PlaceAtCaret(CTavoWordDoc& document, CCaret& caret, const PlacementRequest& request)
{
    CLine& caretLine = *caret.GetLine();
    const CFrame* anchor = caretLine.GetFrame();
    RelayoutFromLine(document, &caretLine);
    const CRect anchorRect = anchor ? anchor->GetRect() : CRect();
    const auto given = [](int value) { return value != -1 ? value : 0; };
    Placement place;
    if (request.inGroup)
    {
        place.leftGiven = request.left != -1;
        place.topLeft =
            CPoint(given(request.left) + given(request.marginLeft), given(request.top) + given(request.marginTop));
        return place;
    }
    switch (request.position)
    {
    case VmlPosition::Absolute:
        place.leftGiven = request.left != -1;
        place.topLeft.x = place.leftGiven         ? request.left
                          : request.leftFromCaret ? anchorRect.left + caretLine.GetCellPosition(caret.GetOffset())
                                                  : anchorRect.left;
        place.topLeft.y = request.top != -1 ? request.top : anchorRect.top + LineTop(caretLine);
        place.topLeft.Offset(given(request.marginLeft), given(request.marginTop));
        break;
    case VmlPosition::Relative:
        place.topLeft.x = anchorRect.left + given(request.left) + given(request.marginLeft);
        place.topLeft.y = given(request.top) + given(request.marginTop) + LineTop(caretLine);
        place.clearsWrap = true;
        if (request.marginTop != -1)
            InsertLineFeedsForMargin(caret.GetEngine(), caretLine, request.height, request.marginTop);
        break;
    default:
        place.topLeft.x = anchorRect.left + given(request.marginLeft);
        place.topLeft.y = LineBottom(caretLine) + given(request.marginTop);
        place.isInline = request.marginLeft == -1 && request.marginTop == -1;
        break;
    }
    return place;
}

// Places a shape or a group at the caret by its style: resolves its width and keeps what it needs of the place. Null
// without an active caret in a line, or without a frame to take the element.
template <class Element>
std::optional<CPoint> PlaceElement(CTavoWordDoc& document, CFrame* frame, Element& element, PlacementRequest request)
{
    CCmdEngine& engine = document.GetEngine();
    CCaret& caret = engine.GetCaret();
    if (!caret.IsActive() || !caret.GetLine() || !frame)
        return std::nullopt;
    element.width = ResolveWidth(element.width, ReferenceWidth(engine, *frame));
    request.position = element.position;
    request.marginLeft = element.marginLeft;
    request.marginTop = element.marginTop;
    request.height = element.height;
    request.inGroup = g_vmlGroupTop != nullptr;
    const Placement place = PlaceAtCaret(document, caret, request);
    element.isInline = place.isInline;
    element.leftGiven = place.leftGiven;
    if (place.clearsWrap)
        element.wrapMode = 0;
    return place.topLeft;
}

// Two corner points, mirrored as the flip says.
std::pair<CPoint, CPoint> FlipPoints(const CRect& box, const CString& flip)
{
    if (flip == L"x")
        return {CPoint(box.right, box.top), CPoint(box.left, box.bottom)};
    if (flip == L"y")
        return {CPoint(box.left, box.bottom), CPoint(box.right, box.top)};
    if (flip == L"x y")
        return {box.BottomRight(), box.TopLeft()};
    return {box.TopLeft(), box.BottomRight()};
}

std::vector<CPoint> ElbowPoints(const CRect& box, const CString& rotation, const CString& flip)
{
    CPoint start = box.TopLeft();
    CPoint end = box.BottomRight();
    const int cx = static_cast<int>((int64_t{box.left} + box.right) / 2);
    const int cy = static_cast<int>((int64_t{box.top} + box.bottom) / 2);
    const bool upright = rotation == L"90" || rotation == L"270";
    for (CPoint* point : {&start, &end})
    {
        if (rotation == L"90")
            *point = CPoint(cx + cy - point->y, cy - cx + point->x);
        else if (rotation == L"270")
            *point = CPoint(cx - cy + point->y, cy + cx - point->x);
    }
    if (rotation == L"180")
        std::swap(start, end);
    if (flip == L"x" || flip == L"x y")
        std::swap(start.x, end.x);
    if (flip == L"y" || flip == L"x y")
        std::swap(start.y, end.y);
    if (upright)
    {
        const int middle = (start.y + end.y) / 2;
        return {start, CPoint(start.x, middle), CPoint(end.x, middle), end};
    }
    const int middle = (start.x + end.x) / 2;
    return {start, CPoint(middle, start.y), CPoint(middle, end.y), end};
}

CVmlImageDataElement* FindImageData(const CHtmlElement& element)
{
    for (int index = 0; index < element.GetChildCount(); ++index)
    {
        if (auto* imageData = dynamic_cast<CVmlImageDataElement*>(element.GetChild(index)))
            return imageData;
    }
    return nullptr;
}

CVmlGroupElement* AsGroup(CHtmlElement* element)
{
    return element && element->IsKind(HtmlElementKind::VmlGroup) ? static_cast<CVmlGroupElement*>(element) : nullptr;
}

// The drawing attributes of the frame's autoshape, or of its figure; null for a frame that has neither.
CDrawItem* FindDrawItem(CFrame& frame)
{
    if (CShape* shape = frame.GetShape(); shape && static_cast<int>(shape->GetType()) > 0)
        return shape;
    return frame.GetFigure();
}

int ClampLineType(int type)
{
    return std::clamp(type, static_cast<int>(LineType::Solid), static_cast<int>(LineType::Invisible));
}

// A point of a path or a point list, held as far as the coordinates of the page reach, so that the sides of the
// shape made through it stay within an int.
CPoint WithinReach(CPoint point)
{
    return {std::clamp<LONG>(point.x, -kFarthestCoordTwips, kFarthestCoordTwips),
            std::clamp<LONG>(point.y, -kFarthestCoordTwips, kFarthestCoordTwips)};
}

// An arc from its start to its end; a start right of the end turns it over, and "qy" in the shapetype's path
// makes it a lower one.
std::unique_ptr<CFrame> CreateArcFromPath(CCmdEngine& engine, CPage& page, const CVmlElement::PathPoints& path,
                                          const CVmlShapeTypeElement* shapeType, const CDrawDefaults& defaults)
{
    auto frame = engine.CreateArcFrame(page, path.points[0], path.points[1], defaults);
    if (auto* arc = frame ? dynamic_cast<CDrawArc*>(frame->GetFigure()) : nullptr)
    {
        const int quadrant =
            (path.points[0].x > path.points[1].x ? 1 : 0) + (shapeType && shapeType->path.Contains(L"qy") ? 2 : 0);
        arc->SetQuadrant(static_cast<Quadrant>(quadrant));
    }
    return frame;
}
} // namespace

void CVmlElement::ComputeShapeBox(CTavoWordDoc* document, CFrame* currentFrame)
{
    const std::optional<CPoint> topLeft =
        PlaceElement(*document, currentFrame, *this, {.left = givenLeft, .top = givenTop});
    if (!topLeft)
        return;
    if (shapeKind == VmlShapeKind::Line)
        box = CRect(topLeft->x + from.x, topLeft->y + from.y, topLeft->x + to.x, topLeft->y + to.y);
    else
        box = CRect(*topLeft, CSize(width, std::max(height, 0)));
}

CVmlElement::PathPoints CVmlElement::PathToPoints(std::wstring_view path, const CVmlShapeTypeElement* shapeType) const
{
    CVmlPathParser parser;
    parser.Parse(path);
    parser.MapToBox(box.Width(), box.Height(), box.left, box.top, shapeType ? shapeType->coordWidth : coordWidth,
                    shapeType ? shapeType->coordHeight : coordHeight);
    PathPoints result{parser.GetPoints(), parser.IsCurved(), parser.IsClosed(), parser.IsEllipticArc(),
                      parser.IsArArc()};
    std::ranges::transform(result.points, result.points.begin(), WithinReach);
    if (result.ellipticArc && result.points.size() > 2)
    {
        const size_t count = result.points.size();
        result.points[0] = result.points[count - 2];
        result.points[1] = result.points[count - 1];
    }
    return result;
}

void CVmlElement::ImportShape(CTavoWordDoc* document, CFrame* currentFrame, CHtmlDoc* html, CHtmlElement* parent)
{
    if (!document || !currentFrame)
        return;
    ComputeShapeBox(document, currentFrame);
    switch (shapeKind)
    {
    case VmlShapeKind::TextBox: ImportTextBox(document, currentFrame, html, parent); return;
    case VmlShapeKind::Stroke: ImportStroke(document, currentFrame, html); return;
    case VmlShapeKind::Image: ImportPicture(document, currentFrame, imageSource, false, parent); return;
    default: break;
    }

    bool handled = false;
    std::unique_ptr<CFrame> frame = CreateShapeFrame(document, currentFrame, html, parent, handled);
    if (handled)
        return;
    if (!frame)
    {
        ConvertChildren(document, currentFrame, html);
        return;
    }
    FinishFrame(document, currentFrame, html, parent, std::move(frame));
}

std::unique_ptr<CFrame> CVmlElement::CreateShapeFrame(CTavoWordDoc* document, CFrame* currentFrame, CHtmlDoc* html,
                                                      CHtmlElement* parent, bool& handled)
{
    CCmdEngine& engine = document->GetEngine();
    CPage* page = currentFrame->GetPage();
    if (!page)
        return nullptr;
    const CDrawDefaults& defaults = document->GetDrawDefaults();
    const bool hasChildren = GetChildCount() > 0;
    // A simple figure with text becomes the autoshape of its outline.
    const auto becomeShape = [this](int type) {
        shapeKind = VmlShapeKind::Shape;
        shapeType = type;
    };
    switch (shapeKind)
    {
    case VmlShapeKind::Line:
    {
        const auto [start, end] = FlipPoints(box, flip);
        return engine.CreateLineFrame(*page, start, end, defaults);
    }
    case VmlShapeKind::Oval:
        if (!hasChildren)
            return engine.CreateEllipseFrame(*page, box, defaults);
        becomeShape(kOvalShapeType);
        break;
    case VmlShapeKind::Polyline:
    {
        std::vector<CPoint> points = ParsePointList(pathText);
        for (CPoint& point : points)
            point = WithinReach(CPoint(SaturateTo<int>(std::int64_t{point.x} + box.left),
                                       SaturateTo<int>(std::int64_t{point.y} + box.top)));
        return engine.CreatePolyFrame(*page, points, PolyOptions{}, defaults);
    }
    case VmlShapeKind::Rect:
        if (!hasChildren)
            return engine.CreateRectangleFrame(*page, box, defaults, false);
        becomeShape(kRectShapeType);
        break;
    case VmlShapeKind::RoundRect:
        if (!hasChildren)
            return engine.CreateRoundRectFrame(*page, box, defaults);
        becomeShape(kRoundRectShapeType);
        break;
    case VmlShapeKind::Shape: break;
    default: return nullptr;
    }

    const CVmlShapeTypeElement* shapeTypeElement = html ? html->FindShapeType(typeReference) : nullptr;
    if (shapeTypeElement)
        shapeType = shapeTypeElement->shapeType;

    if (shapeType == -1)
    {
        if (!shapeTypeElement && pathText.IsEmpty())
        {
            if (CVmlImageDataElement* imageData = FindImageData(*this))
            {
                handled = true;
                ImportPicture(document, currentFrame, imageData->GetSource(), true, parent);
                return nullptr;
            }
            return engine.CreateAutoshapeFrame(*page, box, kRectShapeType, defaults);
        }
        const PathPoints path = PathToPoints(shapeTypeElement ? shapeTypeElement->path : pathText, shapeTypeElement);
        if (path.ellipticArc)
        {
            return CreateArcFromPath(engine, *page, path, shapeTypeElement, defaults);
        }
        if (path.arArc)
        {
            const std::vector<CPoint>& p = path.points;
            const auto middle = [](int start, int from, int to) {
                return SaturateTo<int>(start + (std::int64_t{to} - from) / 2);
            };
            const CPoint centre(middle(box.left, p[0].x, p[1].x), middle(box.top, p[0].y, p[1].y));
            const CPoint piePoints[] = {centre, p[2], p[3]};
            return engine.CreatePieFrame(*page, piePoints, defaults);
        }
        if (path.points.size() < 2)
            return nullptr;
        return engine.CreatePolyFrame(*page, path.points, {path.closed, path.curved, true}, defaults);
    }

    switch (shapeType)
    {
    case kArcShapeType:
    {
        if (shapeTypeElement)
        {
            const PathPoints path = PathToPoints(shapeTypeElement->path, shapeTypeElement);
            if (path.ellipticArc)
            {
                return CreateArcFromPath(engine, *page, path, shapeTypeElement, defaults);
            }
        }
        // Without a shapetype the arc spans the box.
        return engine.CreateArcFrame(*page, box.TopLeft(), box.BottomRight(), defaults);
    }
    case kStraightConnector:
    {
        const auto [start, end] = FlipPoints(box, flip);
        return engine.CreateLineFrame(*page, start, end, defaults);
    }
    case kElbowConnector:
        return engine.CreatePolyFrame(*page, ElbowPoints(box, rotation, flip), PolyOptions{}, defaults);
    case kPictureShapeType:
        handled = true;
        if (CVmlImageDataElement* imageData = FindImageData(*this))
            ImportPicture(document, currentFrame, imageData->GetSource(), true, parent);
        return nullptr;
    default: break;
    }

    const int type = shapeType == kHostControlRectangle ? kRectShapeType : shapeType;
    std::unique_ptr<CFrame> frame = engine.CreateAutoshapeFrame(*page, box, type, defaults);
    if (CShape* shape = frame ? frame->GetShape() : nullptr)
    {
        ShapeAdjustValues& adjust = shape->GetGeometry().GetAdjustValues();
        for (size_t i = 0; i < std::min(adjustValues.size(), adjust.size()); ++i)
            adjust[i] = {adjustValues[i], true};
        shape->Update3D(box);
    }
    return frame;
}

void CVmlElement::FinishFrame(CTavoWordDoc* document, CFrame* currentFrame, CHtmlDoc* html, CHtmlElement* parent,
                              std::unique_ptr<CFrame> created)
{
    CCmdEngine& engine = document->GetEngine();
    CCaret& caret = engine.GetCaret();
    CLine* caretLine = caret.GetLine();
    CPage* page = currentFrame->GetPage();
    if (!caretLine || !page)
        return;

    created->SetWrapMode(static_cast<WrapMode>(wrapMode & 3));
    CFrame* frame = nullptr;
    if (!isInline)
    {
        created->SetFlag(FrameFlag::BehindText, underBasic);
        created->SetVerticalAlign(static_cast<VerticalAlign>(verticalAlign & 3));
        frame = &engine.AnchorFrameAtLineEnd(*caretLine, std::move(created), FramePlacement::Floating,
                                             PositionBase::Paragraph, zIndex);
    }
    else
    {
        frame = &engine.InsertAnchoredFrame(*caretLine, caret.GetOffset(), std::move(created));
        frame->SetPlacement(FramePlacement::Inline);
        caretLine->MarkForLayout();
    }

    if (frame->GetWrapMode() != WrapMode::None)
    {
        AddPageWrapFrame(*page, *frame);
        RelayoutPage(*document, *page);
    }

    const auto fillColorToUse = [this] {
        return !filled ? kNoColorValue : fillColor == kNoColorValue ? kWhite : fillColor;
    };
    if (CShape* shape = frame->GetShape(); shape && !frame->IsFigure())
    {
        CLineStyle& line = shape->GetLine();
        if (!stroked)
            line.SetColor(kNoColor);
        else if (strokeColor != kNoColorValue)
        {
            line.SetColor(strokeColor);
            if (strokeWeight != -1)
                line.SetWidth(strokeWeight);
        }
        shape->SetFillColor(fillColorToUse());
        auto [props, style] = Take3D();
        if (props)
            shape->Create3DProps() = *props;
        if (style)
            shape->Create3DStyle() = *style;
        shape->Update3D(frame->GetRect());
    }
    else if (CDrawFigure* figure = frame->GetFigure())
    {
        if (!stroked)
        {
            strokeWeight = 0;
            strokeColor = kNoColorValue;
        }
        figure->GetLine().SetColor(strokeColor);
        figure->GetLine().SetWidth(strokeWeight);
        const COLORREF color = fillColorToUse();
        figure->GetFill().SetColor(color);
        figure->GetFill().SetBackColor(color);
    }

    ConvertChildren(document, frame, html);
    MoveCaretToFrameEnd(document, currentFrame);
    RemoveTrailingEmptyParagraph(*document, *frame);
    if (CVmlGroupElement* group = AsGroup(parent))
        group->GetFrames().push_back(frame);
}

CRect GetShapeTextInsets(const CFrame& frame)
{
    // The shape gives its text rectangle for a box at the origin as the distances from the box's sides.
    const CShape* shape = frame.GetShape();
    return shape ? shape->GetTextRect(CRect(CPoint(), frame.GetRect().Size())) : CRect();
}

void CVmlElement::ImportTextBox(CTavoWordDoc* document, CFrame* currentFrame, CHtmlDoc* html, CHtmlElement* parent)
{
    MoveCaretToFrameEnd(document, currentFrame);
    const auto* shapeParent = dynamic_cast<const CVmlElement*>(parent);
    if (shapeParent && shapeParent->shapeKind == VmlShapeKind::Shape)
    {
        if (shapeParent->textAlign != kNoTextAlign)
            document->GetEngine().SetCaretParagraphAlign(static_cast<ParaAlign>(shapeParent->textAlign & 3));
        const CRect shapeInsets = GetShapeTextInsets(*currentFrame);
        currentFrame->SetInsets(CRect(inset.left + shapeInsets.left, inset.top + shapeInsets.top,
                                      inset.right + shapeInsets.right, inset.bottom + shapeInsets.bottom));
    }
    ConvertChildren(document, currentFrame, html);
}

void CVmlElement::ImportStroke(CTavoWordDoc* document, CFrame* currentFrame, CHtmlDoc* html)
{
    const auto applyLineType = [this](CLineStyle& line) {
        if (dashStyle != kVmlUnset)
            line.SetLineType(static_cast<LineType>(ClampLineType(dashStyle)));
        if (lineStyle != kVmlUnset)
            line.SetLineType(static_cast<LineType>(ClampLineType(lineStyle)));
    };
    if (CShape* shape = currentFrame->GetShape(); shape && !currentFrame->IsFigure())
        applyLineType(shape->GetLine());
    else if (CDrawFigure* figure = currentFrame->GetFigure())
    {
        CLineStyle& line = figure->GetLine();
        if (startArrow != kVmlUnset || endArrow != kVmlUnset)
        {
            line.SetArrows(static_cast<ArrowType>(std::max(startArrow, 0)),
                           static_cast<ArrowType>(std::max(endArrow, 0)));
            line.SetArrowSize(std::max(arrowSize, 0));
        }
        applyLineType(line);
    }
    ConvertChildren(document, currentFrame, html);
}

void CVmlShadowElement::ApplyToFrame(CTavoWordDoc* /*document*/, CFrame* currentFrame)
{
    CDrawItem* item = currentFrame ? FindDrawItem(*currentFrame) : nullptr;
    if (!item)
        return;
    CShadowStyle& shadow = item->GetShadow();
    shadow.SetColor(color);
    shadow.SetOffset(CSize(offsetX, offsetY));
}

void CVmlFillElement::ApplyToFrame(CTavoWordDoc* /*document*/, CFrame* currentFrame)
{
    if (gradientId == kVmlUnset && patternIndex == kVmlUnset)
        return;
    CDrawItem* item = currentFrame ? FindDrawItem(*currentFrame) : nullptr;
    if (!item)
        return;
    CFillStyle& fill = item->GetFill();
    fill.SetType(static_cast<FillType>(fillType));
    if (fillType == static_cast<int>(FillType::Gradient))
    {
        if (color2 != CVmlElement::kNoColorValue)
            fill.SetBackColor(color2);
        if (gradientId != kVmlUnset)
        {
            fill.SetGradientId(gradientId);
            fill.SetType(FillType::Gradient);
        }
    }
    else if (fillType == static_cast<int>(FillType::Pattern))
    {
        if (color2 != CVmlElement::kNoColorValue)
            fill.SetBackColor(color2);
        if (patternIndex != kVmlUnset)
            fill.SetPattern(patternIndex);
    }
}

// ---- Groups

void CVmlGroupElement::ComputePlacement(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* /*html*/,
                                        CVmlGroupElement* /*group*/)
{
    const std::optional<CPoint> topLeft =
        PlaceElement(*document, frame, *this, {.left = rect.left, .top = rect.top, .leftFromCaret = true});
    if (topLeft)
        rect = CRect(*topLeft, CSize(width, std::max(height, 0)));
}

void CVmlGroupElement::Convert(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html, CHtmlElement* parent)
{
    if (!document || !frame)
        return;
    // The members of a group, and of every group inside it, are placed in the coordinates of the outermost group,
    // whose corner is where that group comes to stand.
    const bool outermost = g_vmlGroupTop == nullptr;
    CVmlGroupElement* outer = AsGroup(parent);
    ComputePlacement(document, frame, html, outer);
    {
        const CVmlGroupScope scope(*this);
        ConvertChildren(document, frame, html);
    }

    const std::vector<CFrame*> made = std::exchange(m_frames, {});
    CFramePtrList members;
    for (CFrame* member : made)
        members.AddTail(member);
    // Only the group that was just made is positioned: no frames, no group. What is not grouped here still belongs
    // to the group around this one.
    if (members.GetCount() < 2 || !members.GroupFrames(*document, zIndex))
    {
        // A lone member stands where the group would.
        for (CFrame* member : made)
        {
            if (!outermost || !CFrame::IsLive(member))
                continue;
            CRect place = member->GetRect();
            place.OffsetRect(rect.left, rect.top);
            member->MoveTo(place);
            member->UpdateAnchorOffset();
        }
        if (outer)
            outer->m_frames.insert(outer->m_frames.end(), made.begin(), made.end());
        MoveCaretToFrameEnd(document, frame);
        return;
    }
    RelayoutAroundObjects(*document, members);
    CFrame* groupFrame = members.GetHeadFrame();
    if (groupFrame && groupFrame->IsGroup())
    {
        // The members' box, in the coordinates they were placed in; anchoring may move the group with them.
        const CPoint placedCorner = groupFrame->GetRect().TopLeft();
        CCmdEngine& engine = document->GetEngine();
        if (CLine* first = frame->GetFirstLine(); outermost && first && (isInline || !leftGiven))
            engine.ReanchorFrame(*first, *groupFrame, isInline ? FramePlacement::Inline : FramePlacement::Floating,
                                 PositionBase::Paragraph);
        const CSize moved = groupFrame->GetRect().TopLeft() - placedCorner;
        const CSize shift = (outermost ? CSize(rect.left, rect.top) : CSize()) - moved;
        groupFrame->SetRect(rect);
        groupFrame->SetPlacement(isInline ? FramePlacement::Inline : FramePlacement::Floating);
        groupFrame->SetPositionBase(PositionBase::Paragraph);
        groupFrame->SetWrapMode(static_cast<WrapMode>(wrapMode & 3));
        groupFrame->UpdateAnchorOffset();
        groupFrame->SetFlag(FrameFlag::BehindText, behindText);
        groupFrame->SetVerticalAlign(static_cast<VerticalAlign>(verticalAlign & 3));
        if (CFrameList* list = groupFrame->GetMembers())
        {
            for (CFrame* member = list->GetHead(); member; member = member->GetNext())
            {
                CRect place = member->GetRect();
                place.OffsetRect(shift);
                member->MoveTo(place);
                member->UpdateAnchorOffset();
            }
        }
        if (outer)
            outer->m_frames.push_back(groupFrame);
    }
    MoveCaretToFrameEnd(document, frame);
}
