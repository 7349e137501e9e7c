#include "layout/print/SheetPlan.h"

#include "framework/core/Numeric.h"
#include "model/Units.h"

namespace
{
constexpr int kLastStandardPaper = 118;
// Below this zoom a page is shrunk by one more percent, to keep it clear of its neighbours.
constexpr int kSmallZoom = 50;

// For portrait pages, by the most that it is used for. A grid that is not square lies on a turned sheet.
constexpr struct
{
    int pages;
    int columns;
    int rows;
} kGrids[] = {{2, 2, 1},  {4, 2, 2},  {6, 3, 2},  {8, 4, 2},  {9, 3, 3}, {10, 5, 2},
              {12, 4, 3}, {14, 7, 2}, {16, 4, 4}, {20, 5, 4}, {25, 5, 5}};

// A driver that collates but cannot make copies would print a single collated copy, so it counts as unable and the
// copies are made as passes of our own.
bool CanCollate(const DEVMODEW& mode)
{
    return (mode.dmFields & DM_COLLATE) != 0 && (mode.dmFields & DM_COPIES) != 0;
}

std::vector<SheetPages> PlanOneCopy(const CPrintSettings& settings, int fromPage, int toPage, int perSheet)
{
    std::vector<SheetPages> sheets;
    const int step = toPage < fromPage ? -1 : 1;
    for (int page = fromPage; page != toPage + step; page += step)
    {
        const int number = page + GetFirstPrintedNumber(settings) - 1;
        if (settings.printWhich == (number % 2 == 0 ? PrintWhich::Odd : PrintWhich::Even))
            continue;
        if (sheets.empty() || CountOf(sheets.back()) == perSheet)
            sheets.emplace_back();
        sheets.back().push_back(number);
    }
    return sheets;
}
} // namespace

void CPrinterMetrics::Read(HDC printer)
{
    dpiX = ::GetDeviceCaps(printer, LOGPIXELSX);
    dpiY = ::GetDeviceCaps(printer, LOGPIXELSY);
    offsetX = ::GetDeviceCaps(printer, PHYSICALOFFSETX);
    offsetY = ::GetDeviceCaps(printer, PHYSICALOFFSETY);
    width = ::GetDeviceCaps(printer, HORZRES);
    height = ::GetDeviceCaps(printer, VERTRES);
}

int GetFirstPrintedNumber(const CPrintSettings& settings)
{
    return settings.startNumber ? settings.startValue : 1;
}

std::vector<SheetPages> PlanSheets(const CPrintSettings& settings, const DEVMODEW& mode, int fromPage, int toPage,
                                   int perSheet)
{
    if (settings.reverse && !settings.printSelection)
        std::swap(fromPage, toPage);
    const bool collate = mode.dmCollate == DMCOLLATE_TRUE;
    const int passes = collate && !CanCollate(mode) ? settings.copies : 1;
    const int repeats = !collate && (mode.dmFields & DM_COPIES) == 0 ? settings.copies : 1;

    const std::vector<SheetPages> copy = PlanOneCopy(settings, fromPage, toPage, perSheet);
    std::vector<SheetPages> sheets;
    for (int pass = 0; pass < passes; ++pass)
    {
        for (const SheetPages& sheet : copy)
            sheets.insert(sheets.end(), repeats, sheet);
    }
    return sheets;
}

void AskDriverForCopies(DEVMODEW& mode, int copies, bool collate)
{
    mode.dmCollate = collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    mode.dmCopies = SaturateTo<short>(!collate || CanCollate(mode) ? copies : 1);
}

bool MustTurnPaper(const DEVMODEW& mode, CSize printableArea, CSize page)
{
    if (page.cx == page.cy)
        return false;
    const bool landscapePage = page.cy < page.cx;
    if (mode.dmPaperSize < 1 || mode.dmPaperSize > kLastStandardPaper)
        return landscapePage != (printableArea.cy < printableArea.cx);
    const bool widePaper = mode.dmPaperSize == DMPAPER_LEDGER || mode.dmPaperSize == DMPAPER_FANFOLD_US;
    return mode.dmOrientation == (landscapePage == widePaper ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
}

SheetGrid GetSheetGrid(int perSheet, CSize firstPage)
{
    const auto& grid = *std::ranges::find_if(
        kGrids, [&](const auto& candidate) { return candidate.pages >= std::min(perSheet, kMaxPagesPerSheet); });
    const bool square = grid.columns == grid.rows;
    if (firstPage.cy >= firstPage.cx)
        return {grid.columns, grid.rows, square};
    return {grid.rows, grid.columns, !square};
}

int GetCellZoom(CSize cell, CSize page)
{
    if (page.cx <= cell.cx && page.cy <= cell.cy)
        return kFullZoom;
    const int across = cell.cx * kFullZoom / std::max<int>(page.cx, 1);
    const int down = cell.cy * kFullZoom / std::max<int>(page.cy, 1);
    const int zoom = std::min(across, down);
    return std::max(zoom < kSmallZoom || across == down ? zoom - 1 : zoom, 1);
}
