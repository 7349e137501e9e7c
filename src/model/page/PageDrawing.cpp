// A page on the screen, on paper and as a picture.

#include "control/view/TavoView.h"
#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "drawing/style/LineStyle.h"
#include "engine/CmdEngine.h"
#include "framework/core/ScopeGuard.h"
#include "framework/gdi/DC.h"
#include "imaging/tools/DibTools.h"
#include "layout/LayoutState.h"
#include "layout/print/PrintSettings.h"
#include "layout/render/DrawContext.h"
#include "layout/render/HatchedBorder.h"
#include "model/page/Page.h"
#include "model/util/DrawUtilities.h"

namespace
{
constexpr int kCornerMarkSpan = 500; // twips; an arm is half of it
constexpr int kMinGridZoom = 50;
constexpr int kGridEdgeRoom = 2; // pixels
constexpr COLORREF kGridColor = RGB(128, 128, 0);
constexpr COLORREF kPrintAreaColor = RGB(255, 0, 0);

// What the document's view is drawing for. Without a view a page can only be drawn for export.
struct DrawPurpose
{
    bool printing = false;
    bool preview = false;
    bool printArea = false;
    bool exporting = true;
};

DrawPurpose GetPurpose(const CTavoView* view)
{
    if (!view)
        return {};
    return {view->IsPrinting(), view->IsPreview(), view->IsShowPrintArea(), view->IsExportRender()};
}

void DrawBorderAndShadow(CDC& dc, const CRect& paper)
{
    const CScopedSelect pen(dc, ::GetStockObject(BLACK_PEN));
    DrawHollowRect(dc, paper);
    for (int layer = 0; layer < 2; ++layer)
    {
        dc.DrawLine(CPoint(paper.left + 2, paper.bottom + layer),
                    CPoint(paper.right + 1 + layer, paper.bottom + layer));
        dc.DrawLine(CPoint(paper.right + layer, paper.top + 2), CPoint(paper.right + layer, paper.bottom + 1));
    }
}

void DrawCornerMarks(CDC& dc, const CPage& page, const CCmdEngine& engine, const CDrawContext& context)
{
    CRect text(CPoint(), page.GetPaperSize());
    text.DeflateRect(page.GetColumns().GetMargins());
    text = context.TwipsToDevice(text);
    const int arm = TwipsToPixels(kCornerMarkSpan, engine.GetDpiX(), engine.GetZoom()) / 2;

    const CScopedPen pen(dc, PS_SOLID, 1, kLightGray);
    for (const int outwardX : {-arm, arm})
    {
        for (const int outwardY : {-arm, arm})
        {
            const CPoint corner(outwardX < 0 ? text.left : text.right, outwardY < 0 ? text.top : text.bottom);
            dc.DrawLine(corner, corner + CSize(0, outwardY));
            dc.DrawLine(corner, corner + CSize(outwardX, 0));
        }
    }
}

// A fine grid shows only every second or fourth dot.
int GetGridStep(int millimetres, int zoom)
{
    constexpr int kFineZoom = 150;
    constexpr int kFinestZoom = 300;
    int multiple = 1;
    if (zoom > kFineZoom)
        multiple = zoom < kFinestZoom && millimetres == 1 ? 2 : 1;
    else if (millimetres <= 3)
        multiple = millimetres == 1 ? 4 : 2;
    return multiple * MillimetresToTwips(millimetres);
}

// The device coordinates of the grid lines along one axis, up to a limit.
std::vector<int> GetGridLines(int step, int limit, const std::function<int(int)>& toDevice, int firstVisible)
{
    std::vector<int> lines;
    for (int twips = step; twips < INT_MAX - step && toDevice(twips) < limit; twips += step)
    {
        if (toDevice(twips) >= firstVisible)
            lines.push_back(toDevice(twips));
    }
    return lines;
}

void DrawGrid(CDC& dc, const CViewOptions& options, const CDrawContext& context, const CRect& paper)
{
    const int millimetres = options.GetOptionBit(ViewOption::GridSpacing);
    if (!options.IsOn(ViewOption::ShowGrid) || context.zoomPercent < kMinGridZoom || millimetres == 0)
        return;
    const int step = GetGridStep(millimetres, context.zoomPercent);
    const CRect area =
        CRect(paper.left, paper.top, paper.right - kGridEdgeRoom, paper.bottom - kGridEdgeRoom) & dc.GetClipBox();
    const std::vector<int> columns = GetGridLines(
        step, area.right, [&](int twips) { return context.TwipsToDeviceX(twips); }, area.left);
    const std::vector<int> rows = GetGridLines(
        step, area.bottom, [&](int twips) { return context.TwipsToDeviceY(twips); }, area.top);

    const CScopedPen pen(dc, PS_SOLID, 1, kGridColor);
    for (const int y : rows)
    {
        for (const int x : columns)
            dc.DrawLine(CPoint(x, y), CPoint(x + 1, y));
    }
}

// Draws the part of a separator that lies inside the body.
void DrawSeparator(CDC& dc, const CDrawContext& context, const CRect& body, SeparatorSegment segment,
                   const ColumnRule& rule, bool isUpright)
{
    auto& [start, end] = segment;
    if (isUpright ? start.x <= body.left || start.x >= body.right : start.y <= body.top || start.y >= body.bottom)
        return;
    start = CPoint(std::max(start.x, body.left), std::max(start.y, body.top));
    end = CPoint(std::min(end.x, body.right), std::min(end.y, body.bottom));
    const int width = isUpright ? context.LengthToDeviceX(rule.width) : context.LengthToDeviceY(rule.width);
    PaintStyledLine(dc, context.TwipsToDevice(start), context.TwipsToDevice(end), rule.type, std::max(width, 1),
                    rule.color);
}

void DrawSeparators(CDC& dc, const CPage& page, const CDrawContext& context)
{
    const CColumnSet& set = page.GetColumns();
    const CRect body = page.GetBodyRect();
    const CSize paper = page.GetPaperSize();
    for (int band = 0; set.bandRule.color != kNoColor && band < set.GetBandCount() - 1; ++band)
        DrawSeparator(dc, context, body, *set.GetBandSeparator(band, paper), set.bandRule, set.IsVertical());
    for (int band = 0; set.columnRule.color != kNoColor && band < set.GetBandCount(); ++band)
    {
        for (int column = 0; column < set.GetColumnCount(band) - 1; ++column)
            DrawSeparator(dc, context, body, *set.GetColumnSeparator(band, column, paper), set.columnRule,
                          !set.IsVertical());
    }
}

void DrawPrintArea(CDC& dc, CSize paper, const CDrawContext& context)
{
    const CPrinterMetrics& printer = g_printerMetrics;
    if (printer.dpiX <= 0 || printer.dpiY <= 0)
        return;
    CPoint offset(PixelsToTwips(printer.offsetX, printer.dpiX), PixelsToTwips(printer.offsetY, printer.dpiY));
    CSize size(PixelsToTwips(printer.width, printer.dpiX), PixelsToTwips(printer.height, printer.dpiY));
    const bool isAlike = (paper.cy > paper.cx && size.cy > size.cx) || (paper.cx > paper.cy && size.cx > size.cy);
    if (!isAlike)
    {
        std::swap(offset.x, offset.y);
        std::swap(size.cx, size.cy);
    }
    const CRect area(offset, CPoint(std::min(paper.cx, offset.x + size.cx), std::min(paper.cy, offset.y + size.cy)));
    DrawHatchedRectBorder(dc, context.TwipsToDevice(area), 1, kOutlineBandPattern, kPrintAreaColor);
}

CRect GetPaperRect(const CPage& page, const CDrawContext& context)
{
    return context.TwipsToDevice(CRect(CPoint(), page.GetPaperSize()));
}

// A picture of a page is drawn as for export: without the paper's edge, the marks and the grid of the screen.
void DrawWithBackground(CDC& dc, CPage& page, CTavoWordDoc& document, const CDrawContext& context)
{
    CTavoView* view = document.GetView();
    const CScopeGuard endExport([view, wasExporting = view && view->IsExportRender()] {
        if (view)
            view->SetExportRender(wasExporting);
    });
    if (view)
        view->SetExportRender(true);

    const CRect paper = GetPaperRect(page, context);
    const COLORREF color = document.GetBackgroundColor();
    dc.FillSolidRect(paper, color == kNoColor ? CEditorOptions::kDefaultPageColor : color);
    if (document.GetBackgroundPictureId() != 0)
        document.DrawPageBackgroundPicture(dc, context, paper);
    page.Draw(dc, document, context, {});
}
} // namespace

void CPage::Draw(CDC& dc, CTavoWordDoc& document, const CDrawContext& context, const PageDrawOptions& options)
{
    CCmdEngine& engine = document.GetEngine();
    const CScopeGuard restoreZoom([&engine, zoom = engine.GetZoom()] { engine.SetZoom(zoom); });
    engine.SetZoom(context.zoomPercent < 0 ? kFullZoom : context.zoomPercent);
    const CRect paper = GetPaperRect(*this, context);
    const DrawPurpose purpose = GetPurpose(document.GetView());
    const bool decorate = options.decorations && !purpose.printing;
    g_nLayoutPageNumber = m_number;

    if (const CPage* master = options.masterObjects ? GetHeaderFooterPage() : nullptr)
    {
        const CScopedValue drawingMaster(g_bDrawingMasterObjects, true);
        DrawPageFloatingFrames(document.GetMasterFloatingFrames(), dc, *master, context, FrameLayer::AboveText);
    }
    if (decorate && !document.IsWebLayout() && !purpose.preview)
        DrawGrid(dc, engine.GetViewOptions(), context, paper);
    if (decorate && !document.IsWebLayout() && !purpose.exporting)
    {
        DrawBorderAndShadow(dc, paper);
        DrawCornerMarks(dc, *this, engine, context);
    }
    // A picture of a page shows the number that the page prints with.
    if (!document.IsMasterPageView())
        DrawPageNumber(dc, document, context, paper);

    CFrameList& objects = document.GetActiveFloatingFrames();
    DrawPageFloatingFrames(objects, dc, *this, context, FrameLayer::BehindText);
    m_bodyFrames.Draw(dc, context);
    DrawSeparators(dc, *this, context);
    m_pageFrames.Draw(dc, context);
    DrawPageFloatingFrames(objects, dc, *this, context, FrameLayer::AboveText);
    if (decorate && purpose.preview && purpose.printArea && !purpose.exporting)
        DrawPrintArea(dc, GetPaperSize(), context);
}

CDecodedPicture CPage::RenderToDib(CTavoWordDoc& document, CDC& referenceDC, int zoom)
{
    constexpr int kBitsPerPixel = 24;
    const CDrawContext context = MakeExportContext(document, zoom);
    CBitmapDC dc(referenceDC, GetPaperRect(*this, context).Size());
    if (!dc.IsValid())
        return {};
    DrawWithBackground(dc, *this, document, context);
    return BitmapToDib(dc.TakeBitmap(), kBitsPerPixel);
}

void CPage::RenderToDC(CTavoWordDoc& document, CDC& dc)
{
    DrawWithBackground(dc, *this, document, MakeExportContext(document, kFullZoom));
}
