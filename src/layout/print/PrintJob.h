#pragma once

#include "framework/core/Handle.h"
#include "layout/print/SheetPlan.h"
#include "layout/render/DrawContext.h"

class CDC;
class CPage;
class CProgressDlg;
class CTavoView;
struct CPrintInfo;

// The sheets of a document that has been started on a printer, as g_printSettings asks for them.
// Positions are in the printer's units, from the corner of its printable area.
class CPrintJob
{
public:
    CPrintJob(CTavoView& view, CPrintInfo& info, CProgressDlg& progress);

    // False when the printer failed or the user cancelled.
    bool Run();

private:
    // Draws the page with a printed number in a place of the sheet, counted from 0.
    using PagePrinter = std::function<void(CPage& page, int number, int place)>;

    bool PrintSinglePages();
    bool PrintPagesPerSheet();
    bool PrintHandouts();

    std::vector<SheetPages> Plan(int perSheet);
    bool PrintSheet(const SheetPages& numbers, const PagePrinter& print);
    void TurnPaper();
    void SetSheetOrientation(bool portrait);
    CDrawContext MakeContext(int zoom, CPoint origin) const;
    // Inside its outline, which is returned.
    CRect DrawSmallPage(CPage& page, const CDrawContext& context) const;

    CTavoView& m_view;
    CTavoWordDoc& m_doc;
    CPrintInfo& m_info;
    CDC& m_dc;
    CProgressDlg& m_progress;
    CGlobalLock m_modeLock;
    DEVMODEW m_plainMode{}; // for a printer without one
    DEVMODEW& m_mode;
    int m_lastNumber = 0;
};

// Draws the page with a printed number on a sheet of its own, with the texts that go with it.
void PrintPage(CDC& dc, CTavoWordDoc& doc, int number);
// Keeps the progress dialog alive while the spooler works; FALSE once the user has cancelled.
BOOL CALLBACK PrintAbortProc(HDC printer, int error);
