// New drawing objects: the frames that the drawing tools and the readers make, with the document's drawing style.

#include "document/TavoWordDoc.h"
#include "drawing/DrawDefaults.h"
#include "drawing/DrawGeometry.h"
#include "drawing/figure/DrawArc.h"
#include "drawing/figure/DrawEllipse.h"
#include "drawing/figure/DrawLine.h"
#include "drawing/figure/DrawPie.h"
#include "drawing/figure/DrawPoly.h"
#include "drawing/figure/DrawRoundRect.h"
#include "drawing/shape/Shape.h"
#include "engine/CmdEngine.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "layout/frames/TextBox.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "ui/tracker/ObjectTracker.h"

namespace
{
// The smallest side of a new rectangle, rounded rectangle or ellipse.
constexpr int kMinimumFigureSide = 50;
// The edition that puts every drawn object into the text.
constexpr CustomerCode kInlineObjectsEdition = CustomerCode::Edition13;
constexpr size_t kPiePointCount = 3;

CRect WithMinimumSize(CRect box)
{
    box.right = std::max<LONG>(box.right, box.left + kMinimumFigureSide);
    box.bottom = std::max<LONG>(box.bottom, box.top + kMinimumFigureSide);
    return box;
}

void RemoveArrowHeads(CDrawItem& item)
{
    item.GetLine().SetArrows(ArrowType::None, ArrowType::None);
}

// A frame of the type on the page, with the next id and the rectangle; its content is the caller's.
std::unique_ptr<CFrame> MakeFrame(CTavoWordDoc& doc, CPage& page, CFrameType type, const CRect& rect)
{
    auto frame = std::make_unique<CFrame>(type, doc.NewFrameId());
    frame->SetOwner(&page, Propagate::None);
    frame->SetRect(rect);
    return frame;
}

std::unique_ptr<CFrame> HandOver(CTavoWordDoc& doc, std::unique_ptr<CFrame> frame, std::unique_ptr<CDrawFigure> figure,
                                 const CDrawDefaults& style)
{
    figure->CopyStyle(style);
    frame->SetFigure(std::move(figure));
    doc.MarkModified();
    return frame;
}

// A cubic Bezier chain through the points: each inner point with a control point on either side.
std::vector<CPoint> SmoothThrough(std::span<const CPoint> points)
{
    const size_t last = points.size() - 1;
    std::vector<CPoint> chain;
    chain.reserve(3 * points.size() - 2);
    chain.push_back(points[0]);
    const CDrawPoly::Controls first = CDrawPoly::CurveControls(points[0], points[1], points[2]);
    chain.push_back(first.lead);
    for (size_t index = 1; index < last; ++index)
    {
        const CDrawPoly::Controls controls =
            CDrawPoly::CurveControls(points[index - 1], points[index], points[index + 1]);
        chain.push_back(controls.before);
        chain.push_back(points[index]);
        chain.push_back(controls.after);
    }
    // The last segment mirrors the first: its control point is the lead seen from the far end.
    chain.push_back(CDrawPoly::CurveControls(points[last], points[last - 1], points[last - 2]).lead);
    chain.push_back(points[last]);
    return chain;
}

void RoundTripThroughPixels(const CCmdEngine& engine, const CPage& page, CPoint& point)
{
    point.x = engine.ClientToPageX(page, engine.PageToClientX(page, point.x));
    point.y = engine.ClientToPageY(page, engine.PageToClientY(page, point.y));
}
} // namespace

std::unique_ptr<CFrame> CCmdEngine::CreateLineFrame(CPage& page, CPoint start, CPoint end, const CDrawDefaults& style)
{
    const CRect box = CRect(start, end).Normalized();
    auto frame = MakeFrame(*pDoc, page, CFrameType::Line, box);
    auto line = std::make_unique<CDrawLine>();
    line->SetPoints(CPoint(start - box.TopLeft()), CPoint(end - box.TopLeft()));
    return HandOver(*pDoc, std::move(frame), std::move(line), style);
}

std::unique_ptr<CFrame> CCmdEngine::CreateRectangleFrame(CPage& page, const CRect& box, const CDrawDefaults& style,
                                                         bool minimumSize)
{
    const CRect rect = minimumSize ? WithMinimumSize(box.Normalized()) : box.Normalized();
    auto frame = MakeFrame(*pDoc, page, CFrameType::RoundRect, rect);
    auto figure = std::make_unique<CDrawRoundRect>();
    figure->SetRoundRatio(0);
    frame = HandOver(*pDoc, std::move(frame), std::move(figure), style);
    RemoveArrowHeads(*frame->GetFigure());
    return frame;
}

std::unique_ptr<CFrame> CCmdEngine::CreateRoundRectFrame(CPage& page, const CRect& box, const CDrawDefaults& style)
{
    auto frame = MakeFrame(*pDoc, page, CFrameType::RoundRect, WithMinimumSize(box.Normalized()));
    auto figure = std::make_unique<CDrawRoundRect>();
    figure->SetRoundRatio(style.GetRoundRatio());
    frame = HandOver(*pDoc, std::move(frame), std::move(figure), style);
    RemoveArrowHeads(*frame->GetFigure());
    return frame;
}

std::unique_ptr<CFrame> CCmdEngine::CreateEllipseFrame(CPage& page, const CRect& box, const CDrawDefaults& style)
{
    auto frame = MakeFrame(*pDoc, page, CFrameType::Ellipse, WithMinimumSize(box.Normalized()));
    frame = HandOver(*pDoc, std::move(frame), std::make_unique<CDrawEllipse>(), style);
    RemoveArrowHeads(*frame->GetFigure());
    return frame;
}

std::unique_ptr<CFrame> CCmdEngine::CreateArcFrame(CPage& page, CPoint start, CPoint end, const CDrawDefaults& style)
{
    auto frame = MakeFrame(*pDoc, page, CFrameType::Arc, CRect(start, end).Normalized());
    auto arc = std::make_unique<CDrawArc>();
    arc->SetQuadrant(CDrawArc::QuadrantFromDrag(start, end));
    CDrawArc& figure = *arc;
    frame = HandOver(*pDoc, std::move(frame), std::move(arc), style);
    figure.SetNoFill();
    return frame;
}

std::unique_ptr<CFrame> CCmdEngine::CreatePolyFrame(CPage& page, std::span<const CPoint> points, PolyOptions options,
                                                    const CDrawDefaults& style)
{
    if (points.empty())
        return nullptr;
    const bool buildCurve = options.smooth && !options.pointsAreBezier && points.size() > 2;
    std::vector<CPoint> vertices =
        buildCurve ? SmoothThrough(points) : std::vector<CPoint>(points.begin(), points.end());
    // The vertices are scaled from their own extent to the frame's, so the frame is their bounding box.
    const CRect bounds = GetPointsBounds(vertices);
    for (CPoint& vertex : vertices)
        vertex -= bounds.TopLeft();

    auto frame = MakeFrame(*pDoc, page, CFrameType::Polygon, bounds);
    auto poly = std::make_unique<CDrawPoly>();
    poly->SetVertices(std::move(vertices));
    poly->SetClosed(options.closed);
    poly->SetSmoothed(options.smooth);
    CDrawPoly& figure = *poly;
    frame = HandOver(*pDoc, std::move(frame), std::move(poly), style);
    // An open stroke is a line: filled, it would hide what lies inside its bend.
    figure.SetNoFillIfOpen();
    return frame;
}

std::unique_ptr<CFrame> CCmdEngine::CreatePieFrame(CPage& page, std::span<const CPoint> points,
                                                   const CDrawDefaults& style)
{
    if (points.size() != kPiePointCount)
        return nullptr;
    auto pie = std::make_unique<CDrawPie>();
    // The first point is the centre; the last one starts the sector, counter-clockwise to the second.
    const CRect square = pie->SetFromPoints(points[2], points[1], points[0]);
    auto frame = MakeFrame(*pDoc, page, CFrameType::Pie, square.Normalized());
    frame = HandOver(*pDoc, std::move(frame), std::move(pie), style);
    RemoveArrowHeads(*frame->GetFigure());
    return frame;
}

std::unique_ptr<CFrame> CCmdEngine::CreateAutoshapeFrame(CPage& page, const CRect& box, int shapeType,
                                                         const CDrawDefaults& style)
{
    const CRect rect = box.Normalized();
    std::unique_ptr<CShape> shape = CreateShape(shapeType, CRect(CPoint(), rect.Size()));
    if (!shape)
        return nullptr;

    auto frame = MakeFrame(*pDoc, page, CFrameType::TextBox, rect);
    frame->SetFlag(FrameFlag::AutoHeight);
    EnsureFrameText(*pDoc, *frame);
    // The text of a new shape stands in its middle.
    if (CLine* first = frame->GetFirstLine())
    {
        CParaFormat centred = pParaFormats->GetDefault();
        centred.alignment = ParaAlign::Center;
        first->SetParaFormatIndex(pParaFormats->FindOrAdd(centred));
    }
    frame->SetVerticalAlign(VerticalAlign::Center);
    frame->SetDirection(static_cast<TextDirection>(pDoc->GetFlags().GetField(DF_TEXT_DIRECTION)));
    frame->SetWrapMode(static_cast<WrapMode>(pDoc->GetFlags().GetField(DF_OBJECT_WRAP)));
    frame->SetMargins(pDoc->GetTextBoxMargins());

    shape->CopyStyle(style);
    RemoveArrowHeads(*shape);
    shape->ClearFillForOutlineTypes();
    if (shape->HasVerticalText())
        frame->SetDirection(TextDirection::Vertical);
    frame->SetShape(std::move(shape));
    frame->ClearFlag(FrameFlag::AutoHeight);
    frame->UpdateShapeTextRect();
    pDoc->MarkModified();
    return frame;
}

CFrame* CCmdEngine::CreateObjectForTool(CObjectTracker& tracker)
{
    if (bReshape != ObjectSubMode::None || nToolMode == ToolMode::SelectObjects || nToolMode == ToolMode::Text ||
        !tracker.page || tracker.points.size() < 2)
        return nullptr;
    CPage& page = *tracker.page;
    // Objects start on whole pixels.
    for (CPoint& point : tracker.points)
        RoundTripThroughPixels(*this, page, point);

    const std::span<const CPoint> points = tracker.points;
    const CRect rect = CRect(points[0], points[1]).Normalized();
    const CDrawDefaults& style = pDoc->GetDrawDefaults();
    std::unique_ptr<CFrame> created;
    switch (nToolMode)
    {
    case ToolMode::TextBox: return CreateTextBox(page, rect, {.fitHeight = true, .fitWidth = false}, kNoZOrder);
    case ToolMode::Table: return CreateTableByRect(page, rect);
    case ToolMode::Line: created = CreateLineFrame(page, points[0], points[1], style); break;
    case ToolMode::Rectangle: created = CreateRectangleFrame(page, rect, style, true); break;
    case ToolMode::RoundRect: created = CreateRoundRectFrame(page, rect, style); break;
    case ToolMode::Ellipse: created = CreateEllipseFrame(page, rect, style); break;
    case ToolMode::Arc: created = CreateArcFrame(page, points[0], points[1], style); break;
    case ToolMode::Pie: created = CreatePieFrame(page, points, style); break;
    case ToolMode::Polyline:
    case ToolMode::Polygon:
    case ToolMode::Curve:
    case ToolMode::Freehand:
    {
        const PolyOptions options{.closed = nToolMode == ToolMode::Polygon,
                                  .smooth = nToolMode == ToolMode::Curve || nToolMode == ToolMode::Freehand};
        created = CreatePolyFrame(page, points, options, style);
        break;
    }
    default: created = CreateAutoshapeFrame(page, rect, nToolShape, style); break;
    }
    if (!created)
        return nullptr;

    created->SetWrapMode(static_cast<WrapMode>(pDoc->GetFlags().GetField(DF_OBJECT_WRAP)));
    created->SetMargins(pDoc->GetTextBoxMargins());
    const FramePlacement placement =
        pDoc->GetCustomerCode() == kInlineObjectsEdition ? FramePlacement::Inline : FramePlacement::Floating;
    CFrame& frame = PlaceFrame(page, std::move(created), placement, PositionBase::Paragraph, kNoZOrder);
    if (frame.GetWrapMode() != WrapMode::None)
    {
        AddPageWrapFrame(page, frame);
        RelayoutPage(*pDoc, page);
    }
    return &frame;
}
