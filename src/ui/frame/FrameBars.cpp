// Which bars and buttons the frame shows.
#include "ui/frame/MainFrame.h"

#include "control/TavoXCtrl.h"
#include "control/attachments/AttachBar.h"
#include "control/view/TavoView.h"
#include "document/ControlOptions.h"
#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/FrameIds.h"
#include "ui/bars/BarTheme.h"
#include "ui/bars/MainStatusBar.h"
#include "ui/bars/MenuBar.h"
#include "ui/bars/RulerBar.h"
#include "ui/bars/ThemedReBar.h"
#include "ui/bars/ToolBars.h"

namespace
{

constexpr DWORD kRebarStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

// The bars that print preview takes away. The status bar is not among them: it stays through the preview, so ending
// the preview has nothing of it to show again.
constexpr FrameBar kEditingBars[] = {FrameBar::Menu, FrameBar::Standard, FrameBar::Format, FrameBar::Drawing,
                                     FrameBar::Attachments};

// The commands and the bars are in the same order.
FrameBar GetToggledBar(UINT commandId)
{
    return static_cast<FrameBar>(commandId - ID_VIEW_MENU_BAR);
}

// The command ids in a setting that separates them by commas; anything else in it is passed over.
std::vector<UINT> ParseCommandList(std::wstring_view list)
{
    constexpr int kLowestCommand = 10000;
    std::vector<UINT> commands;
    for (const CString& item : Split(list, L','))
    {
        if (const int id = ParseInt(item); id >= kLowestCommand && id <= UINT16_MAX)
            commands.push_back(id);
    }
    return commands;
}

} // namespace

// Creation

bool CMainFrame::CreateTopBars()
{
    if (!m_menuBar->Create() ||
        !m_standardBar->Create(this, m_viewerMode ? IDB_VIEWER_BAR : IDB_STANDARD_BAR, CBRS_ALIGN_TOP) ||
        !m_formatBar->Create(this, IDB_FORMAT_BAR, CBRS_ALIGN_TOP) ||
        !m_previewBar->Create(this, IDB_PREVIEW_BAR, CBRS_ALIGN_TOP))
        return false;
    m_standardBar->ShowSeparatorAfter(ID_QUICK_MENU, false);
    m_standardBar->ShowButton(ID_QUICK_MENU, false);

    return m_topRebar->Create(this, RBS_BANDBORDERS, kRebarStyle | CBRS_TOP) && m_topRebar->AddBar(*m_menuBar) &&
           m_topRebar->AddBar(*m_standardBar) && m_topRebar->AddBar(*m_formatBar) && m_topRebar->AddBar(*m_previewBar);
}

bool CMainFrame::CreateBottomBars()
{
    if (!m_statusBar->Create(this) || !m_drawingBar->Create(this, IDB_DRAWING_BAR, CBRS_ALIGN_BOTTOM) ||
        !m_attachBar->CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_FLYBY) ||
        !m_attachBar->LoadToolBarImages(IDB_ATTACH_BAR))
        return false;
    m_statusBar->InitPanes();
    m_attachBar->LayoutControls();

    return m_bottomRebar->Create(this, RBS_BANDBORDERS, kRebarStyle | CBRS_BOTTOM) &&
           m_bottomRebar->AddBar(*m_drawingBar) && m_bottomRebar->AddBar(*m_attachBar);
}

bool CMainFrame::CreateRulers()
{
    if (!m_view || !m_doc)
        return true;
    m_horizontalRuler = std::make_unique<CRulerBar>(*m_view, RulerAxis::Horizontal);
    m_verticalRuler = std::make_unique<CRulerBar>(*m_view, RulerAxis::Vertical);
    if (!m_horizontalRuler->Create(this) || !m_verticalRuler->Create(this))
        return false;
    m_view->SetRulers(m_horizontalRuler.get(), m_verticalRuler.get());

    CViewOptions& options = m_doc->GetEngine().GetViewOptions();
    options.SetOptionBit(ViewOption::Ruler, GetEditorOptions().view.showRuler);
    options.SetOptionBit(ViewOption::ShowGrid, GetEditorOptions().view.showGrid);
    return true;
}

void CMainFrame::ApplyBarSettings()
{
    for (const UINT id : ParseCommandList(GetEditorOptions().ui.hideSeparators))
        ShowBarSeparator(id, false);
    for (const UINT id : ParseCommandList(GetEditorOptions().ui.hideIcons))
        ShowBarButton(id, false);

    const CControlOptions& options = m_control->GetOptions();
    m_menuBar->SetVisible(options.IsMenuBar);
    m_standardBar->SetVisible(options.IsToolBar);
    m_formatBar->SetVisible(options.IsStyleBar);
    m_drawingBar->SetVisible(options.IsDrawBar);
    m_statusBar->SetVisible(options.IsStatusBar);
    m_attachBar->SetVisible(false);
    m_previewBar->SetVisible(false);
    RecalcLayout();
}

// Whole bars

CControlBar& CMainFrame::GetBar(FrameBar bar) const
{
    switch (bar)
    {
    case FrameBar::Menu: return *m_menuBar;
    case FrameBar::Standard: return *m_standardBar;
    case FrameBar::Format: return *m_formatBar;
    case FrameBar::Drawing: return *m_drawingBar;
    case FrameBar::Status: return *m_statusBar;
    case FrameBar::Attachments: return *m_attachBar;
    case FrameBar::Preview: break;
    }
    return *m_previewBar;
}

bool CMainFrame::IsBarVisible(FrameBar bar) const
{
    return GetBar(bar).IsVisible();
}

void CMainFrame::ShowBar(FrameBar bar, bool show)
{
    ShowControlBar(GetBar(bar), show);
}

void CMainFrame::ShowMenuBar(bool show)
{
    if (show == IsBarVisible(FrameBar::Menu))
        return;
    ShowBar(FrameBar::Menu, show);
    m_standardBar->ShowButton(ID_QUICK_MENU, !show);
    m_standardBar->ShowSeparatorAfter(ID_QUICK_MENU, !show);
}

void CMainFrame::ShowAttachBar(bool show)
{
    if (m_control)
        ShowBar(FrameBar::Attachments, show && m_control->GetOptions().IsShowAttach);
}

HWND CMainFrame::GetFocusedAttachList() const
{
    const CWindow list = m_attachBar->GetDlgItem(ID_ATTACH_LIST);
    return m_attachBar->IsVisible() && list.HasFocus() ? list.GetSafeHwnd() : nullptr;
}

void CMainFrame::OnToggleBar(UINT commandId)
{
    const FrameBar bar = GetToggledBar(commandId);
    if (bar == FrameBar::Menu)
        ShowMenuBar(!IsBarVisible(bar));
    else
        ShowBar(bar, !IsBarVisible(bar));
}

void CMainFrame::OnUpdateToggleBar(CCmdUI& command)
{
    command.SetCheck(IsBarVisible(GetToggledBar(command.GetID())));
}

void CMainFrame::TogglePreviewBars()
{
    const bool beginning = !m_view || !m_view->IsPreview();
    if (beginning)
    {
        m_barsBeforePreview.clear();
        std::ranges::copy_if(kEditingBars, std::back_inserter(m_barsBeforePreview),
                             [this](FrameBar bar) { return IsBarVisible(bar); });
    }
    for (const FrameBar bar : m_barsBeforePreview)
        GetBar(bar).SetVisible(!beginning);
    ShowBar(FrameBar::Preview, beginning);
    UpdateWindow();
}

// Buttons

CMainToolBar* CMainFrame::FindToolBar(UINT commandId) const
{
    CMainToolBar* const bars[] = {m_standardBar.get(), m_formatBar.get(), m_drawingBar.get()};
    for (CMainToolBar* bar : bars)
    {
        if (commandId != ID_SEPARATOR && bar->CommandToIndex(commandId) >= 0)
            return bar;
    }
    return nullptr;
}

bool CMainFrame::ShowBarButton(UINT commandId, bool show)
{
    CMainToolBar* const bar = FindToolBar(commandId);
    return bar && bar->ShowButton(commandId, show);
}

bool CMainFrame::ShowPreviewBarButton(UINT commandId, bool show)
{
    return commandId != ID_SEPARATOR && m_previewBar->CommandToIndex(commandId) >= 0 &&
           m_previewBar->SendMessage(TB_SETSTATE, commandId, show ? TBSTATE_ENABLED : TBSTATE_HIDDEN);
}

bool CMainFrame::ShowBarSeparator(UINT commandId, bool show)
{
    CMainToolBar* const bar = FindToolBar(commandId);
    return bar && bar->ShowSeparatorAfter(commandId, show);
}

CRect CMainFrame::GetCommandButtonRect(UINT commandId) const
{
    const CMainToolBar* const bar = FindToolBar(commandId);
    return bar ? bar->ClientToScreen(bar->GetItemRect(bar->CommandToIndex(commandId))) : CRect();
}

// Colours

COLORREF CMainFrame::GetBarColor(UINT commandId) const
{
    const CMainToolBar* const bar = FindToolBar(commandId);
    return bar ? bar->GetIndicatorColor(commandId) : CLR_NONE;
}

bool CMainFrame::SetBarColor(UINT commandId, COLORREF color)
{
    CMainToolBar* const bar = FindToolBar(commandId);
    return color == GetBarColor(commandId) || (bar && bar->SetIndicatorColor(commandId, color));
}

void CMainFrame::SetToolBarColor(COLORREF color)
{
    g_toolBarColor = color;
    RefreshThemeColors();
    CImageToolBar* const bars[] = {m_standardBar.get(), m_formatBar.get(), m_drawingBar.get(), m_attachBar.get(),
                                   m_previewBar.get()};
    for (CImageToolBar* bar : bars)
        bar->ReloadBitmap();
    if (m_view)
        m_view->SetScrollBarColour(color);
    RedrawWindow(RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}
