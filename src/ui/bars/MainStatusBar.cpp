#include "ui/bars/MainStatusBar.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/caret/Caret.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"
#include "framework/window/CommonControls.h"
#include "layout/LayoutState.h"
#include "model/page/PageArray.h"
#include "model/text/LineList.h"
#include "resources/ids/FrameIds.h"
#include "resources/ids/FrameworkIds.h"

namespace
{

enum Pane
{
    kZoomPane,
    kPagePane,
    kCaretPane,
    kMessagePane,
    kCapsLockPane,
    kNumLockPane,
    kInsertPane
};

constexpr UINT kPaneIds[] = {ID_INDICATOR_ZOOM, ID_INDICATOR_PAGE, ID_INDICATOR_CARET, ID_SEPARATOR,
                             ID_INDICATOR_CAPS, ID_INDICATOR_NUM,  ID_INDICATOR_OVR};

// In pixels.
constexpr int kZoomWidth = 30;
constexpr int kPlaceWidth = 80;
constexpr int kMinProgressLabelWidth = 80;
constexpr int kProgressLabelMargin = 10;

constexpr int kPositionsPerUnit = 1000;

// In the order of ProgressKind.
constexpr UINT kProgressLabels[] = {IDS_PROGRESS_OPEN_DOCUMENT, IDS_PROGRESS_SAVE_DOCUMENT, IDS_PROGRESS_OPEN_PICTURE,
                                    IDS_PROGRESS_DOWNLOAD, IDS_PROGRESS_CONVERT_DOCUMENT};

int MeasureText(CWindow window, const CString& text)
{
    CClientDC dc(window);
    const CScopedSelect font(dc, window.GetFont());
    return dc.GetTextExtent(text).cx;
}

CString FormatCaretPlace(const LineAndColumn& place)
{
    const CString line = LoadText(IDS_STATUS_LINE);
    const CString column = LoadText(IDS_STATUS_COLUMN);
    return GetACP() == kCodePageKorean ? CString::Formatted(L"%d%s %d%s", place.line, line, place.column, column)
                                       : CString::Formatted(L"%s %d   %s %d", line, place.line, column, place.column);
}

} // namespace

BEGIN_MESSAGE_MAP(CMainStatusBar, CStatusBar)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_ZOOM, UpdateZoomPane)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_PAGE, UpdatePagePane)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CARET, UpdateCaretPane)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_OVR, UpdateInsertPane)
END_MESSAGE_MAP()

CMainStatusBar::CMainStatusBar(CTavoWordDoc* doc) : m_doc(doc) {}

CMainStatusBar::~CMainStatusBar() = default;

void CMainStatusBar::InitPanes()
{
    SetIndicators(kPaneIds);
    SetPaneInfo(kZoomPane, ID_INDICATOR_ZOOM, SBPS_NORMAL, kZoomWidth);
    SetPaneInfo(kPagePane, ID_INDICATOR_PAGE, SBPS_NORMAL, kPlaceWidth);
    SetPaneInfo(kCaretPane, ID_INDICATOR_CARET, SBPS_NORMAL, kPlaceWidth);
    // The message pane takes the room that the others leave from the start, so that a long message before the first
    // page load is not cut to the pane's first width.
    SetPaneStyle(kMessagePane, SBPS_STRETCH);
    SetInsertMode(!g_bOverwrite);
}

// The panes

void CMainStatusBar::SetInsertMode(bool insert)
{
    SetPaneText(kInsertPane, LoadText(insert ? IDS_STATUS_INSERT : IDS_STATUS_OVERWRITE));
}

bool CMainStatusBar::CanReadDocument() const
{
    return m_doc && !g_bRedrawSuspended;
}

void CMainStatusBar::UpdateZoomPane(CCmdUI& pane)
{
    if (CanReadDocument())
        pane.SetText(CString::FromInt(m_doc->GetEngine().GetZoom()) + L'%');
}

void CMainStatusBar::UpdatePagePane(CCmdUI& pane)
{
    if (!CanReadDocument())
        return;
    if (m_doc->IsWebLayout())
        return pane.SetText({});
    pane.SetText(CString::Formatted(L"%d / %d%s", m_doc->GetEngine().GetCurrentPageIndex(true),
                                    m_doc->GetActivePages().GetCount(), LoadText(IDS_STATUS_PAGE)));
}

void CMainStatusBar::UpdateCaretPane(CCmdUI& pane)
{
    if (!CanReadDocument() || !m_doc->GetEngine().IsTextMode())
        return;
    CCaret& caret = m_doc->GetCaret();
    const CLine* const line = caret.GetLine();
    if (!CLine::IsLive(line) || !line->GetList())
        return;
    const CaretPlace now{line, caret.GetOffset(), line->GetY(), line->GetList()->GetCount()};
    if (now == m_shownCaret)
        return;

    const std::optional<LineAndColumn> place = caret.GetLineAndColumn();
    if (!place || place->line == 0 || place->column == 0)
        return;
    m_shownCaret = now;
    pane.SetText(FormatCaretPlace(*place));
}

void CMainStatusBar::UpdateInsertPane(CCmdUI&)
{
    SetInsertMode(!g_bOverwrite);
}

// Progress

bool CMainStatusBar::BeginProgress(ProgressKind kind, int total)
{
    if (m_progressSuppressed || m_progress || !IsWindow())
        return false;

    const CString label = LoadText(kProgressLabels[ToNumber(kind)]);
    CRect place = GetItemRect(kMessagePane);
    // The bar starts after its label, which may be wider than the usual room in another language.
    place.left += std::max(kMinProgressLabelWidth, MeasureText(this, label) + kProgressLabelMargin);
    auto progress = std::make_unique<CProgressCtrl>();
    if (!progress->Create(WS_VISIBLE | PBS_SMOOTH, place, this, IDC_STATUS_PROGRESS))
        return false;

    m_progress = std::move(progress);
    m_progressRange = total == kProgressRange ? total : SaturateTo<int>(int64_t{total} * kPositionsPerUnit);
    m_progress->SetRange(0, m_progressRange);
    m_progress->SetStep(m_progressRange / kProgressRange);
    SetPaneStyle(kMessagePane, SBPS_STRETCH | SBPS_NOBORDERS);
    SetPaneText(kMessagePane, label);
    return true;
}

// The bar shows the share of the stream read so far. The byte offset itself, against a range of 100, would fill the
// bar after the first hundred bytes of any file.
void CMainStatusBar::StepProgress(const CStream& stream)
{
    const uint64_t length = m_progress ? stream.GetLength() : 0;
    if (length == 0)
        return;
    const int position = static_cast<int>(std::min(stream.GetPosition(), length) * m_progressRange / length);
    if (position == m_progress->GetPos())
        return;
    m_progress->SetPos(position);
    UpdateWindow();
    m_progress->UpdateWindow();
}

void CMainStatusBar::EndProgress()
{
    if (m_progressSuppressed || !m_progress)
        return;
    m_progress.reset();
    SetPaneStyle(kMessagePane, SBPS_STRETCH);
    SetPaneText(kMessagePane, {});
}

CProgressScope::CProgressScope(CMainStatusBar* statusBar, ProgressKind kind, int total)
    : m_statusBar(statusBar && statusBar->BeginProgress(kind, total) ? statusBar : nullptr)
{
}

CProgressScope::~CProgressScope()
{
    if (m_statusBar)
        m_statusBar->EndProgress();
}
