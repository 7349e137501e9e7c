#include "layout/print/PrintJob.h"

#include "control/dialogs/ProgressDlg.h"
#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "framework/core/File.h"
#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
#include "framework/docview/PrintInfo.h"
#include "layout/LayoutState.h"
#include "layout/print/PrintedSelection.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/page/PageNumbering.h"
#include "model/util/DrawUtilities.h"
#include "resources/ids/PrintIds.h"

namespace
{
// The sizes of the texts beside the document.
constexpr int kPageLabelSize = 10 * kTwipsPerPoint;
constexpr int kGridLabelSize = 8 * kTwipsPerPoint;
constexpr int kLargeSlideLabelSize = 24 * kTwipsPerPoint; // these two shrink with the slides
constexpr int kSmallSlideLabelSize = 36 * kTwipsPerPoint;
constexpr UINT kPageNumberPlace = DT_SINGLELINE | DT_BOTTOM | DT_CENTER;

constexpr int kLargeSlidesPerSheet = 2;
constexpr int kNotedSlidesPerSheet = 3;
constexpr int kSlideZoomReserve = 5; // percent
constexpr int kNoteLineCount = 7;
constexpr int kSlideNumberDistance = 10; // millimetres

// Printed numbers count from the print's own first number, not from the document's first page-numbering range:
// with numbering that starts at 3, printing from 1 would otherwise leave the first pages out.
CPage* GetPrintedPage(CTavoWordDoc& doc, int number)
{
    return doc.GetBodyPages().GetPage(number - GetFirstPrintedNumber(g_printSettings) + 1);
}

CSize GetPrintableSize()
{
    return {g_printerMetrics.width, g_printerMetrics.height};
}

CSize GetOffsetsOnBothSides()
{
    return {2 * g_printerMetrics.offsetX, 2 * g_printerMetrics.offsetY};
}

CSize ToDeviceSize(const CDrawContext& context, CSize twips)
{
    return {context.LengthToDeviceX(twips.cx), context.LengthToDeviceY(twips.cy)};
}

void DrawLabel(CDC& dc, CRect area, const CString& text, UINT place, int height)
{
    DrawFormattedText(dc, area, text, place | DT_NOPREFIX,
                      {.faceName = LoadText(IDS_PRINT_LABEL_FACE), .height = height});
}

void DrawFileName(CDC& dc, const CTavoWordDoc& doc, const CRect& area, int height)
{
    if (!g_printSettings.include.Has(PrintInclude::FileName))
        return;
    const CString& path = doc.GetPathName().IsEmpty() ? doc.GetTitle() : doc.GetPathName();
    DrawLabel(dc, area, g_printSettings.include.Has(PrintInclude::FilePath) ? path : GetFileNameOf(path),
              g_printSettings.location, height);
}

void DrawPrintedNumber(CDC& dc, int number, const CRect& area, UINT place, int height)
{
    if (g_printSettings.include.Has(PrintInclude::PageNumber))
        DrawLabel(dc, area, CString::FromInt(number), place, height);
}

void DrawPageContent(CDC& dc, CTavoWordDoc& doc, CPage& page, const CDrawContext& context)
{
    g_nLayoutPageNumber = page.GetNumber();
    if (!g_printSettings.printSelection || doc.GetSelectedFrames().IsEmpty())
        return page.Draw(dc, doc, context, {.masterObjects = page.ShowsMasterObjects(), .decorations = false});
    for (CFrame* frame : doc.GetSelectedFrames())
        frame->Draw(dc, context);
}

// Numbers the whole document from the start number of the print, while it lives.
class CStartNumberScope
{
public:
    explicit CStartNumberScope(CPageNumbering& numbering) : m_numbering(numbering), m_original(numbering)
    {
        if (CPageNumberEntry* range = g_printSettings.startNumber ? numbering.GetEntry(0) : nullptr)
        {
            range->startNumber = g_printSettings.startValue;
            range->pageCount = 0;
        }
    }
    CStartNumberScope(const CStartNumberScope&) = delete;
    CStartNumberScope& operator=(const CStartNumberScope&) = delete;
    ~CStartNumberScope() { m_numbering = std::move(m_original); }

private:
    CPageNumbering& m_numbering;
    CPageNumbering m_original;
};

// Where the slides of a handout stand.
struct HandoutLayout
{
    HandoutLayout(int perSheet, CSize largestPage)
        : rows(perSheet == kLargeSlidesPerSheet ? perSheet : kNotedSlidesPerSheet), columns(perSheet / rows)
    {
        const CPrinterMetrics& printer = g_printerMetrics;
        const int slot = PixelsToTwips(printer.height, printer.dpiY) / rows;
        zoom = std::max(::MulDiv(slot, kFullZoom, std::max(largestPage.cx, largestPage.cy)) - kSlideZoomReserve, 1);
        slide = {TwipsToPixels(largestPage.cx, printer.dpiX, zoom), TwipsToPixels(largestPage.cy, printer.dpiY, zoom)};
        // The lines for notes take the room of a second column.
        const int across = perSheet == kLargeSlidesPerSheet ? 1 : 2;
        gap = {std::max<int>((printer.width - across * slide.cx) / (across + 1), 1),
               std::max<int>((printer.height - rows * slide.cy) / (rows + 1), 1)};
        labelHeight = TwipsToPixels(perSheet == kLargeSlidesPerSheet ? kLargeSlideLabelSize : kSmallSlideLabelSize,
                                    printer.dpiY, zoom);
    }

    CPoint GetCorner(int place) const
    {
        return CPoint(gap.cx + place % columns * (slide.cx + gap.cx), gap.cy + place / columns * (slide.cy + gap.cy));
    }

    void DrawNoteLines(CDC& dc, CPoint corner) const
    {
        for (int line = 1; line <= kNoteLineCount; ++line)
        {
            const int y = line == kNoteLineCount ? slide.cy : line * (slide.cy / kNoteLineCount);
            const CPoint start = corner + CSize(slide.cx + gap.cx, y);
            dc.DrawLine(start, start + CSize(slide.cx, 0));
        }
    }

    int rows;
    int columns;
    int zoom;
    CSize slide;
    CSize gap;
    int labelHeight;
};

// Empty when one of the pages is missing.
CSize GetLargestPage(const CPageArray& pages, int fromPage, int toPage)
{
    CSize largest;
    for (int number = std::min(fromPage, toPage); number <= std::max(fromPage, toPage); ++number)
    {
        const CPage* page = pages.GetPage(number);
        if (!page)
            return {};
        largest = {std::max<int>(largest.cx, page->GetPaperWidth()), std::max<int>(largest.cy, page->GetPaperHeight())};
    }
    return largest;
}
} // namespace

CPrintJob::CPrintJob(CTavoView& view, CPrintInfo& info, CProgressDlg& progress)
    : m_view(view), m_doc(*view.GetWordDoc()), m_info(info), m_dc(info.printer), m_progress(progress),
      m_modeLock(info.dialog.GetPrinter().GetDevMode()),
      m_mode(m_modeLock.As<DEVMODEW>() ? *m_modeLock.As<DEVMODEW>() : m_plainMode)
{
}

bool CPrintJob::Run()
{
    const CStartNumberScope startNumber(m_doc.GetPageNumbering());
    const CScopedValue hasSelection(g_printSettings.printSelection,
                                    g_printSettings.printSelection && CPrintedSelection::Exists(m_doc));
    std::optional<CPrintedSelection> selection;
    if (g_printSettings.printSelection)
    {
        selection.emplace(m_doc);
        m_info.SetPageLimits(selection->GetFirstPage(), selection->GetLastPage());
        m_info.SetPageRange(selection->GetFirstPage(), selection->GetLastPage());
    }
    if (g_printSettings.presentation && g_printSettings.perSheet > 1)
        return PrintHandouts();
    return g_printSettings.pagesPerSheet && g_printSettings.perSheet > 1 ? PrintPagesPerSheet() : PrintSinglePages();
}

std::vector<SheetPages> CPrintJob::Plan(int perSheet)
{
    std::vector<SheetPages> sheets =
        PlanSheets(g_printSettings, m_mode, m_info.GetFromPage(), m_info.GetToPage(), perSheet);
    int pageCount = 0;
    for (const SheetPages& sheet : sheets)
        pageCount += CountOf(sheet);
    m_progress.SetPageCount(pageCount);
    m_lastNumber = sheets.empty() ? 0 : sheets.back().back();
    return sheets;
}

bool CPrintJob::PrintSheet(const SheetPages& numbers, const PagePrinter& print)
{
    if (g_bPrintCancelled)
        return false;
    // Each sheet starts from the job's mode, which some drivers take only at a reset between pages. A reset that
    // fails leaves the context as it was, which still prints.
    if (&m_mode != &m_plainMode && ::ResetDCW(m_dc, &m_mode))
        g_printerMetrics.Read(m_dc);
    if (m_dc.StartPage() <= 0)
        return false;
    m_info.drawArea = CRect(CPoint(), GetPrintableSize());
    for (int place = 0; place < CountOf(numbers); ++place)
    {
        m_info.currentPage = numbers[place];
        m_progress.BeginPage(numbers[place], m_lastNumber);
        m_view.OnPrepareDC(m_dc, &m_info);
        if (CPage* page = GetPrintedPage(m_doc, numbers[place]))
            print(*page, numbers[place], place);
        m_progress.EndPage();
    }
    return m_dc.EndPage() > 0 && PrintAbortProc(m_dc, 0);
}

void CPrintJob::TurnPaper()
{
    if (&m_mode == &m_plainMode)
        return;
    m_mode.dmOrientation = m_mode.dmOrientation == DMORIENT_LANDSCAPE ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
    m_mode.dmFields |= DM_ORIENTATION;
    ::ResetDCW(m_dc, &m_mode);
    g_printerMetrics.Read(m_dc);
}

void CPrintJob::SetSheetOrientation(bool portrait)
{
    if ((g_printerMetrics.height > g_printerMetrics.width) != portrait)
        TurnPaper();
}

CDrawContext CPrintJob::MakeContext(int zoom, CPoint origin) const
{
    g_printSettings.zoom = zoom;
    m_doc.GetEngine().SetZoom(zoom);
    CDrawContext context(&m_doc);
    m_doc.GetEngine().GetViewMetrics(context);
    context.originX = origin.x;
    context.originY = origin.y;
    return context;
}

CRect CPrintJob::DrawSmallPage(CPage& page, const CDrawContext& context) const
{
    const CRect outline(CPoint(context.originX, context.originY), ToDeviceSize(context, page.GetPaperSize()));
    m_dc.Rectangle(outline);
    DrawPageContent(m_dc, m_doc, page, context);
    return outline;
}

bool CPrintJob::PrintSinglePages()
{
    return std::ranges::all_of(Plan(1), [this](const SheetPages& sheet) {
        const CPage* page = GetPrintedPage(m_doc, sheet.front());
        if (page && MustTurnPaper(m_mode, GetPrintableSize(), page->GetPaperSize()))
            TurnPaper();
        return PrintSheet(sheet, [this](CPage&, int, int) { m_view.OnPrint(m_dc, m_info); });
    });
}

bool CPrintJob::PrintPagesPerSheet()
{
    const int perSheet = std::clamp(g_printSettings.perSheet, kMinPagesPerSheet, kMaxPagesPerSheet);
    const std::vector<SheetPages> sheets = Plan(perSheet);
    const CPage* first = sheets.empty() ? nullptr : GetPrintedPage(m_doc, sheets.front().front());
    if (!first)
        return sheets.empty();
    const SheetGrid grid = GetSheetGrid(perSheet, first->GetPaperSize());
    SetSheetOrientation(grid.portrait);

    const CPrinterMetrics printer = g_printerMetrics;
    const CSize cell(printer.width / grid.columns, printer.height / grid.rows);
    const CSize cellTwips(PixelsToTwips(cell.cx, printer.dpiX), PixelsToTwips(cell.cy, printer.dpiY));
    const int labelHeight = TwipsToPixels(kGridLabelSize, printer.dpiX);
    return std::ranges::all_of(sheets, [&](const SheetPages& sheet) {
        return PrintSheet(sheet, [&](CPage& page, int number, int place) {
            const CPoint corner(place % grid.columns * cell.cx, place / grid.columns * cell.cy);
            const CRect outline = DrawSmallPage(page, MakeContext(GetCellZoom(cellTwips, page.GetPaperSize()), corner));
            DrawPrintedNumber(m_dc, number, outline, kPageNumberPlace, labelHeight);
            if (number == sheet.back())
                DrawFileName(m_dc, m_doc, m_info.drawArea, labelHeight);
        });
    });
}

bool CPrintJob::PrintHandouts()
{
    const CSize largest = GetLargestPage(m_doc.GetBodyPages(), m_info.GetFromPage(), m_info.GetToPage());
    if (largest == CSize())
        return false;
    // Handouts stand on a sheet that is not wider than high; a square one is kept as it is.
    if (g_printerMetrics.height < g_printerMetrics.width)
        TurnPaper();
    const int perSheet = g_printSettings.perSheet;
    const HandoutLayout layout(perSheet, largest);
    return std::ranges::all_of(Plan(perSheet), [&](const SheetPages& sheet) {
        return PrintSheet(sheet, [&](CPage& page, int number, int place) {
            const CPoint corner = layout.GetCorner(place);
            const CDrawContext context = MakeContext(layout.zoom, corner);
            const CScopedPen pen(m_dc, PS_SOLID, context.LengthToDeviceX(MillimetresToTwips(1)), kBlack);
            if (perSheet == kNotedSlidesPerSheet)
                layout.DrawNoteLines(m_dc, corner);
            const CRect outline = DrawSmallPage(page, context);
            const int top = outline.bottom + context.LengthToDeviceY(MillimetresToTwips(kSlideNumberDistance));
            DrawPrintedNumber(m_dc, number, CRect(outline.left, top, outline.right, top + layout.gap.cy), DT_CENTER,
                              layout.labelHeight);
            if (number == sheet.back())
                DrawFileName(m_dc, m_doc, CRect(CPoint(), GetPrintableSize() - GetOffsetsOnBothSides()),
                             layout.labelHeight);
        });
    });
}

void PrintPage(CDC& dc, CTavoWordDoc& doc, int number)
{
    CPage* page = GetPrintedPage(doc, number);
    if (!page)
        return;
    CDrawContext context(&doc);
    doc.GetEngine().GetViewMetrics(context);
    context.originX = -g_printerMetrics.offsetX;
    context.originY = -g_printerMetrics.offsetY;

    const CRect labelArea = CRect(CPoint(), ToDeviceSize(context, page->GetPaperSize()) - GetOffsetsOnBothSides()) &
                            CRect(CPoint(), GetPrintableSize());
    const int labelHeight = context.LengthToDeviceY(kPageLabelSize);
    DrawFileName(dc, doc, labelArea, labelHeight);
    DrawPrintedNumber(dc, number, labelArea, kPageNumberPlace, labelHeight);
    DrawPageContent(dc, doc, *page, context);
}

BOOL CALLBACK PrintAbortProc(HDC, int)
{
    MSG message;
    while (!g_bPrintCancelled && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        if (message.message == WM_QUIT)
        {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            g_bPrintCancelled = true;
        }
        else if (!g_printProgressWindow || !::IsDialogMessageW(g_printProgressWindow, &message))
        {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    return !g_bPrintCancelled;
}
