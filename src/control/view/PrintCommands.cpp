// Printing and print preview.

#include "control/TavoXCtrl.h"
#include "control/dialogs/ProgressDlg.h"
#include "control/view/TavoView.h"
#include "document/LayoutScopes.h"
#include "document/MessageBoxes.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/Module.h"
#include "framework/core/ScopeGuard.h"
#include "framework/docview/PrintInfo.h"
#include "layout/dialogs/DlgPrintSheet.h"
#include "layout/print/PrintJob.h"
#include "model/font/FontCache.h"
#include "model/page/PageArray.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/FrameworkIds.h"
#include "ui/frame/MainFrame.h"

namespace
{
constexpr int kMaxJobNameLength = 31;

int GetUsableZoom(int zoom)
{
    return zoom > 0 ? zoom : kFullZoom;
}

bool IsDirectPrintCommand(const MSG& message)
{
    return message.message == WM_COMMAND && LOWORD(message.wParam) == ID_FILE_PRINT_DIRECT;
}

// Empty for the printer itself; none when the user cancels.
std::optional<CString> AskForOutputFile(const CPrintInfo& info, CWindow owner)
{
    if (!info.dialog.PrintToFile())
        return CString();
    CFileDialog dialog(CFileDialog::Mode::Save, LoadText(AFX_IDS_PRINTDEFAULTEXT), LoadText(AFX_IDS_PRINTDEFAULT),
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LoadText(AFX_IDS_PRINTFILTER), owner);
    dialog.SetTitle(LoadText(AFX_IDS_PRINTCAPTION));
    return dialog.DoModal() == IDOK ? std::optional(dialog.GetPathName()) : std::nullopt;
}

void ReadMetricsOfChosenPrinter()
{
    CDC printer;
    if (EnsurePrinterChosen() && printer.Attach(::CreateDCW(nullptr, PrinterName.c_str(), nullptr, nullptr)))
        g_printerMetrics.Read(printer);
}
} // namespace

// The view draws its own preview, so no page description is set for a framework preview to show.
bool CTavoView::OnPreparePrinting(CPrintInfo& info)
{
    m_pEngine->RelayoutPendingPages(0);
    const int pageCount = m_pWordDoc->GetBodyPages().GetCount();
    info.SetPageLimits(1, pageCount);
    info.SetPageRange(1, pageCount);
    if (!info.direct || (!info.printer && !info.dialog.GetDefaults()))
        return ShowPrintSheet(*this, info);
    g_printSettings.printImage = true;
    g_printSettings.zoom = kFullZoom;
    return info.printer || info.CreatePrinterDC();
}

void CTavoView::OnBeginPrinting(CDC& dc, CPrintInfo&)
{
    GetFontCache().RemoveAll();
    m_bPrinting = true;
    g_printerMetrics.Read(dc);
    m_pEngine->SetZoom(GetUsableZoom(g_printSettings.zoom));
    m_pEngine->SetDpi(g_printerMetrics.dpiX, g_printerMetrics.dpiY);
}

void CTavoView::OnPrint(CDC& dc, CPrintInfo& info)
{
    PrintPage(dc, *m_pWordDoc, info.currentPage);
}

void CTavoView::OnEndPrinting(CDC&, CPrintInfo&)
{
    const CClientDC screen(*this);
    m_pEngine->SetZoom(GetUsableZoom(m_nZoom));
    m_pEngine->SetDpi(screen.GetDeviceCaps(LOGPIXELSX), screen.GetDeviceCaps(LOGPIXELSY));
    m_bPrinting = false;
    GetFontCache().RemoveAll();
    Invalidate();
}

bool CTavoView::PrintDocument(CPrintInfo& info, const CString& outputFile)
{
    CDC& dc = info.printer;
    OnBeginPrinting(dc, info);
    const CScopeGuard endPrinting([&] { OnEndPrinting(dc, info); });
    dc.SetAbortProc(PrintAbortProc);

    const CWindow frame = m_pFrame;
    const CString title = m_pWordDoc->GetTitle().IsEmpty() ? frame.GetWindowText() : m_pWordDoc->GetTitle();
    CProgressDlg progress(this, title);
    frame.EnableWindow(false);
    const CScopeGuard enableFrame([frame] { frame.EnableWindow(); });

    const CString jobName = title.Left(kMaxJobNameLength);
    if (dc.StartDoc({.cbSize = sizeof(DOCINFOW),
                     .lpszDocName = jobName.c_str(),
                     .lpszOutput = outputFile.IsEmpty() ? nullptr : outputFile.c_str(),
                     .lpszDatatype = nullptr,
                     .fwType = 0}) <= 0)
        return false;
    CScopeGuard abort([&dc] { dc.AbortDoc(); });
    if (CPrintJob(*this, info, progress).Run() && dc.EndDoc() > 0)
    {
        abort.Dismiss();
        m_bLastPrintDone = true;
    }
    return true;
}

void CTavoView::OnFilePrint()
{
    // The messages that are handled during a print may ask for another.
    if (m_bPrinting || g_printProgressWindow)
        return;
    m_bLastPrintDone = false;
    CPrintInfo info;
    info.direct = IsDirectPrintCommand(GetCurrentMessage());
    const CPageLayoutScope pageLayout(*m_pWordDoc);
    const CScopeGuard forgetJob([] {
        g_printSettings.copies = 1;
        g_printSettings.zoom = kFullZoom;
    });
    const std::optional<CString> outputFile = OnPreparePrinting(info) ? AskForOutputFile(info, this) : std::nullopt;
    if (!outputFile)
        return;
    if (!PrintDocument(info, *outputFile))
        MessageBoxIdIfEnabled(AFX_IDP_FAILED_TO_START_PRINT);
    SetFocus();
}

void CTavoView::OnFilePrintPreview()
{
    m_pFrame->TogglePreviewBars();
    // The preview bar shows exactly while the view is in preview, so the view's own state decides.
    const bool leaving = m_bPreview;
    if (leaving)
        LeavePreview();
    else
        EnterPreview();
    RefreshZoomAndScrollBars();
    if (leaving)
        ShowOriginBeforePreview();
    Invalidate();
}

void CTavoView::EnterPreview()
{
    const bool webLayout = m_pWordDoc->IsWebLayout();
    m_beforePreview = {
        webLayout, m_pEngine->GetZoom(), m_pEngine->GetViewOptions().GetZoomFit(), {}, m_pEngine->GetOrigin()};
    if (const CCaret& caret = GetCaret(); m_pEngine->IsTextMode() && caret.IsInsertionPoint() && caret.GetLine())
    {
        CTextLocation where;
        if (where.Set(*m_pWordDoc, caret.GetPosition()))
            m_beforePreview.caret = where;
    }
    m_pWordDoc->LeaveWebLayout();
    m_pEngine->ClearSelection();
    m_bPreview = m_bMagnifier = true;
    m_pEngine->SetSubMode(ObjectSubMode::Magnifier);
    m_pEngine->GetViewOptions().SetZoomFit(ZoomFitMode::WholePage);
    ReadMetricsOfChosenPrinter();
}

void CTavoView::LeavePreview()
{
    if (m_beforePreview.webLayout)
        m_pWordDoc->EnterWebLayout();
    m_pEngine->ClearSelection();
    m_bPreview = m_bMagnifier = false;
    m_pEngine->SetSubMode(m_pEngine->GetPreviousSubMode());
    const int zoom = GetUsableZoom(m_beforePreview.zoom);
    m_pEngine->SetZoom(zoom);
    StoreZoom(zoom, zoom);
    m_pEngine->GetViewOptions().SetZoomFit(m_beforePreview.zoomFit);
    if (m_pWordDoc->IsWebLayout())
        m_pEngine->FitWebPageWidth(true);
    ComeBackToTheText();
    if (m_pControl->IsPrintRestorePending())
        m_pControl->RestoreAfterPrintPreview();
}

// The view shows the part of the document that it showed before the preview, not the place where the zoom and the
// caret's return would put it.
void CTavoView::ShowOriginBeforePreview()
{
    m_pEngine->SetOrigin(m_beforePreview.origin);
    m_pEngine->ClampOrigin();
    const CPoint origin = m_pEngine->GetOrigin();
    m_pEngine->FireChangeDocPos(origin.x, origin.y);
    m_pEngine->UpdateVisiblePageRange();
    UpdateScrollBars();
}

// The preview took the caret away and its bar had the last click: the keys go on where they stopped.
void CTavoView::ComeBackToTheText()
{
    const std::optional<CTextLocation> where = std::exchange(m_beforePreview.caret, std::nullopt);
    const std::optional<CTextPos> position = where ? where->Resolve(*m_pWordDoc) : std::nullopt;
    if (position)
    {
        EnterTextMode(ShowCaretMode::No);
        GetCaret().MoveTo(*position, CaretMode::Caret, CaretSync::All);
    }
    SetFocus();
}

void CTavoView::OnUpdateFilePrintPreview(CCmdUI& command)
{
    if (m_pWordDoc->GetCustomerCode() != CustomerCode::Edition1)
        command.Enable(!m_pWordDoc->IsWebLayout());
}
