// A frame on a device context and as a picture, and the autoshape around a text frame.

#include "control/view/TavoView.h"
#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "drawing/DrawDefaults.h"
#include "drawing/figure/DrawLine.h"
#include "drawing/shape/Shape.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "framework/gdi/DC.h"
#include "html/forms/HtmlExtendTag.h"
#include "imaging/store/PictureDrawing.h"
#include "imaging/store/PictureLoading.h"
#include "imaging/tools/DibTools.h"
#include "layout/LayoutState.h"
#include "layout/flow/Relayout.h"
#include "layout/render/DrawContext.h"
#include "layout/render/FrameDrawing.h"
#include "layout/render/HatchedBorder.h"
#include "model/frame/FrameList.h"
#include "model/util/DrawUtilities.h"
#include "tables/paint/TablePainter.h"

namespace
{
constexpr int kHandleRadius = 3;           // pixels
constexpr CSize kShapeTextMargin{144, 72}; // twips between a shape's text area and the text
constexpr int kTrueColorBits = 24;
constexpr int kGifBits = 8;

// The one page of web layout holds all objects, of which the window shows few.
// A print or an export wants every object, wherever the window stands.
bool IsOutOfSight(const CFrame& frame, const CTavoWordDoc& document)
{
    const CTavoView* view = document.GetView();
    if (!document.IsWebLayout() || !frame.GetPage() || !view || view->IsPrinting() || view->IsExportRender())
        return false;
    const CRect bounds =
        frame.GetOuterRect(OuterRectMode::Redraw).Inflated(CFrame::kBoundsMargin, CFrame::kBoundsMargin);
    return document.GetEngine().GetRectVisibility(*frame.GetPage(), bounds) != RectVisibility::Visible;
}

void DrawContent(CDC& dc, const CDrawContext& context, CFrame& frame)
{
    if (frame.GetMembers())
        frame.GetMembers()->Draw(dc, context);
    else if (frame.GetLines())
        DrawFrameLines(dc, context, frame);
    else if (frame.GetFigure())
        frame.GetFigure()->Draw(dc, frame.GetRect(), context, frame.IsPicture());
    else if (frame.GetTable())
        DrawTableBorders(dc, context, frame);
    else if (frame.GetHtmlTag())
        frame.GetHtmlTag()->Draw(dc, frame.GetRect(), context);

    if (frame.IsNoteArea() || frame.IsHeaderOrFooter())
        DrawNoteSeparator(dc, context, frame);
}

// The colour of the dotted line that shows where a frame is while the document is edited; none for no line.
std::optional<COLORREF> GetEditingOutlineColor(const CFrame& frame)
{
    const CTavoWordDoc* document = frame.GetDocument();
    const CTavoView* view = document ? document->GetView() : nullptr;
    if (!view || view->IsPrinting() || view->IsPreview() || view->IsExportRender())
        return std::nullopt;
    if (frame.IsTextBox() && (frame.GetShape() || GetEditorOptions().view.showTransparentLines))
        return kGray;
    if (frame.IsNoteArea() || (frame.IsHeaderOrFooter() && document->GetCaret().GetFrame() == &frame))
        return kLightGray;
    return std::nullopt;
}

// In the view's logical pixels.
std::vector<CPoint> GetHandlePoints(const CFrame& frame, const CCmdEngine& engine)
{
    const CPage& page = *frame.GetPage();
    if (const auto* line = dynamic_cast<const CDrawLine*>(frame.GetFigure()))
    {
        const CPoint start = engine.PageToClientPoint(page, frame.GetRect().TopLeft() + line->GetStart());
        const CPoint end = engine.PageToClientPoint(page, frame.GetRect().TopLeft() + line->GetEnd());
        return start == end ? std::vector{start} : std::vector{start, end};
    }
    const CRect rect = engine.PageToClientRect(page, frame.GetRect());
    const CPoint middle = rect.CenterPoint();
    return {CPoint(rect.left, rect.top),    CPoint(middle.x, rect.top),      CPoint(rect.right, rect.top),
            CPoint(rect.right, middle.y),   CPoint(rect.right, rect.bottom), CPoint(middle.x, rect.bottom),
            CPoint(rect.left, rect.bottom), CPoint(rect.left, middle.y)};
}

// Draws the frame over white into a PackedDib of the given part of the page, which is in pixels.
CDecodedPicture RenderArea(CFrame& frame, CDrawContext context, HDC referenceDC, const CRect& area, int bitsPerPixel)
{
    CBitmapDC dc(referenceDC, CSize(std::max(area.Width(), 1), std::max(area.Height(), 1)));
    if (!dc.IsValid())
        return {};
    context.originX = -area.left;
    context.originY = -area.top;

    CTavoView* view = context.document->GetView();
    const bool wasExporting = view && view->IsExportRender();
    const auto setExporting = [view](bool exporting) {
        if (view)
            view->SetExportRender(exporting);
    };
    const CScopeGuard endExport([&] { setExporting(wasExporting); });
    setExporting(true);

    dc.FillSolidRect(CRect(CPoint(), area.Size()).Inflated(1, 1), kWhite);
    frame.Draw(dc, context);
    return BitmapToDib(dc.TakeBitmap(), bitsPerPixel);
}

void RelayoutText(CFrame& frame)
{
    if (frame.GetDocument() && frame.GetFirstLine())
        RelayoutRange(*frame.GetDocument(), frame.GetFirstLine());
}

// False when there is no such shape.
bool ReplaceByAutoshape(CFrame& frame, int shapeType)
{
    const std::unique_ptr<CShape> old = frame.ReleaseShape();
    frame.SetShape(CreateShape(shapeType, frame.GetRect(), old ? old->GetMirrors() : ShapeMirrors()));
    if (!frame.GetShape())
        return false;

    CTavoWordDoc* document = frame.GetDocument();
    if (old && !old->IsPlaceholder())
        frame.GetShape()->CopyStyle(*old);
    else if (document)
        frame.GetShape()->CopyStyle(document->GetDrawDefaults());

    frame.SetVerticalAlign(VerticalAlign::Center);
    if (document && document->GetEngine().GetParagraphAlign() != ParaAlign::Center)
        document->GetEngine().SetParagraphAlign(ParaAlign::Center);
    frame.UpdateShapeTextRect(true);
    return true;
}
} // namespace

void CFrame::Draw(CDC& dc, const CDrawContext& context)
{
    const CTavoWordDoc* document = GetDocument();
    if (!document || IsOutOfSight(*this, *document))
        return;

    CRect rect = GetRect();
    if (IsBody())
        ExcludeFloatingFrames(*this, rect);
    DrawOutline(dc, context, context.TwipsToDevice(rect));
    DrawContent(dc, context, *this);
}

void CFrame::DrawOutline(CDC& dc, const CDrawContext& context, const CRect& deviceRect)
{
    if (deviceRect.right == 0 || deviceRect.bottom == 0)
        return;
    // A text box whose outline draws no line is shown while editing as one without an outline is: a box read from a
    // file has a rectangle of no line where the editor's own has none.
    const bool drawsLine = GetShapeType() != kNoShapeType && !(IsTextBox() && m_shape->GetLine().IsNone());
    if (GetShapeType() != kNoShapeType)
        m_shape->Draw(dc, GetRect(), context, IsPicture());
    if (drawsLine)
        return;
    if (const std::optional<COLORREF> color = GetEditingOutlineColor(*this))
        DrawHatchedRectBorder(dc, deviceRect, 1, kOutlineBandPattern, *color);
}

void CFrame::DrawShadow(CDC& dc, const CDrawContext& context)
{
    if (!context.document)
        return;
    if (m_shape)
        m_shape->DrawShadow(dc, GetRect(), context);
    if (GetFigure())
        GetFigure()->DrawShadow(dc, GetRect(), context);
}

void CFrame::DrawSelectionHandles(CDC& dc) const
{
    if (!GetPage() || !GetDocument())
        return;
    for (const CPoint point : GetHandlePoints(*this, GetDocument()->GetEngine()))
        dc.Rectangle(CRect(point, CSize(1, 1)).Inflated(kHandleRadius, kHandleRadius));
}

std::optional<CSize> CFrame::SaveAsImage(CTavoWordDoc& document, const CString& path, Placement placement)
{
    const CDrawContext context = MakeExportContext(document, kFullZoom);
    const CRect area = context.TwipsToDevice(GetOuterRect(OuterRectMode::Drawn));
    const int bitsPerPixel = EndsWithNoCase(path, L".gif") ? kGifBits : kTrueColorBits;

    CPictureRequest request;
    request.path = path;
    request.type = PictureType::Decoded;
    request.data = CGlobalMemory(RenderArea(*this, context, CClientDC(), area, bitsPerPixel).Detach());
    if (!request.data || !SavePictureAs(request, area.Size(), kWhite, placement))
        return std::nullopt;
    return area.Size();
}

CDecodedPicture CFrame::RenderToBitmap(CTavoWordDoc& document, CDC& dc, int zoom)
{
    const CDrawContext context = MakeExportContext(document, zoom);
    return RenderArea(*this, context, dc.GetAttribDC(), context.TwipsToDevice(GetRect()), kTrueColorBits);
}

void CFrame::SetShapeType(int shapeType)
{
    const bool isPlain = shapeType == kNoShapeType;
    if (isPlain ? !m_shape : !ReplaceByAutoshape(*this, shapeType))
        return;
    if (isPlain)
        m_shape = CreateShape(ShapeType::ShapeNone, GetRect());
    ClearFlag(FrameFlag::AutoHeight);

    if (m_shape && m_shape->HasVerticalText())
    {
        SetDirection(TextDirection::Vertical);
        const CScopedValue running(g_bRelayoutRunning, true);
        RelayoutText(*this);
    }
    else if (!isPlain)
    {
        RelayoutText(*this);
    }
}

void CFrame::UpdateShapeTextRect(bool force)
{
    if (!m_shape)
        return;
    const ShapeType type = m_shape->GetType();
    if (!force && (type == ShapeType::Rectangle || type == ShapeType::FlowChartProcess))
        return;
    SetInsets(m_shape->GetTextRect(CRect(CPoint(), GetRect().Size())) + kShapeTextMargin);
    RelayoutText(*this);
}
