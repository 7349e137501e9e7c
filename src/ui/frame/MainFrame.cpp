#include "ui/frame/MainFrame.h"

#include "control/EditorModule.h"
#include "control/TavoXCtrl.h"
#include "control/attachments/AttachBar.h"
#include "control/view/TavoView.h"
#include "control/view/ViewState.h"
#include "document/ControlOptions.h"
#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "framework/core/ScopeGuard.h"
#include "model/CurrentDocument.h"
#include "resources/ids/CommandIds.h"
#include "ui/bars/BarTheme.h"
#include "ui/bars/MainStatusBar.h"
#include "ui/bars/MenuBar.h"
#include "ui/bars/RulerBar.h"
#include "ui/bars/ThemedReBar.h"
#include "ui/bars/ToolBars.h"

namespace
{

void ImposeViewerMode(CControlOptions& options)
{
    options.IsDrawBar = false;
    options.IsStyleBar = false;
    options.IsEditMode = false;
    options.IsHoldEdit = true;
}

} // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CMenuIconFrame)
    ON_COMMAND_RANGE(ID_FILE_RECENT_FIRST, ID_FILE_RECENT_LAST, OnRecentFile)
    ON_COMMAND_RANGE(ID_MENU_FILE, ID_MENU_HELP, OnDropMenu)
    ON_COMMAND_RANGE(ID_VIEW_MENU_BAR, ID_VIEW_ATTACH_BAR, OnToggleBar)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_MENU_BAR, ID_VIEW_STATUS_BAR, OnUpdateToggleBar)
    ON_NOTIFY(TBN_DROPDOWN, AFX_IDW_TOOLBAR, OnToolbarDropDown)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
    : m_control(GetEditorModule().GetCreatingControl()), m_doc(m_control ? m_control->GetDocument() : nullptr),
      m_menuBar(std::make_unique<CMenuBar>(*this)), m_statusBar(std::make_unique<CMainStatusBar>(m_doc)),
      m_standardBar(std::make_unique<CStandardToolBar>()), m_drawingBar(std::make_unique<CMainToolBar>()),
      m_formatBar(std::make_unique<CFormatBar>()), m_previewBar(std::make_unique<CTipToolBar>()),
      m_attachBar(std::make_unique<CAttachBar>()), m_topRebar(std::make_unique<CThemedReBar>()),
      m_bottomRebar(std::make_unique<CThemedReBar>())
{
    if (!m_control)
        return;
    m_control->SetFrame(this);
    if (m_doc)
        m_doc->SetMainFrame(this);
    m_viewerMode = m_control->GetOptions().IsViewerMode;
    if (m_viewerMode)
        ImposeViewerMode(m_control->GetOptions());
}

CMainFrame::~CMainFrame()
{
    DestroyWindow();
}

bool CMainFrame::PreCreateWindow(CREATESTRUCTW& create)
{
    if (!m_control)
        return false;
    create.style = WS_CHILD;
    create.hwndParent = *m_control;
    return CMenuIconFrame::PreCreateWindow(create);
}

int CMainFrame::OnCreate(CREATESTRUCTW& create)
{
    RefreshThemeColors();
    // The bars take their places in the order of their creation.
    if (CMenuIconFrame::OnCreate(create) == -1 || !CreateTopBars() || !CreateBottomBars() || !CreateRulers())
        return -1;
    ReadRecentFiles();
    ApplyBarSettings();
    AddImageSource(*m_standardBar);
    AddImageSource(*m_drawingBar);
    AddImageSource(*m_formatBar);
    AddImageSource(*m_previewBar);
    return 0;
}

void CMainFrame::OnDestroy()
{
    KillTimer(kIdleTimerId);
    WriteRecentFiles();
    if (m_view)
        m_view->SetRulers(nullptr, nullptr);
    for (CImageToolBar* const bar :
         std::initializer_list<CImageToolBar*>{m_menuBar.get(), m_standardBar.get(), m_drawingBar.get(),
                                               m_formatBar.get(), m_previewBar.get(), m_attachBar.get()})
        bar->DeleteDisabledImages();
    CMenuIconFrame::OnDestroy();
}

void CMainFrame::OnTimer(UINT_PTR id)
{
    if (id != kIdleTimerId || !IsWindowVisible() || g_bInputBusy || g_bMouseCaptured || m_control->IsInApiCall())
        return CMenuIconFrame::OnTimer(id);
    const CScopedValue current(g_pCurrentDoc, m_doc);
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, true);
    // While a progress bar shows, its label stays in the message pane: the idle text would write over it.
    if (!m_inMenuLoop && !m_statusBar->GetProgressCtrl() && !IsPointingAtButton())
        OnSetMessageString(kIdleMessage, nullptr);
}

// The prompt of the button stays until the mouse leaves it.
bool CMainFrame::IsPointingAtButton() const
{
    const CTipToolBar* const bar = FromHandleAs<CTipToolBar>(WindowFromPoint(GetCursorPosition()));
    return bar && IsChild(bar) && bar->SendMessage(TB_GETHOTITEM) >= 0;
}

CString CMainFrame::GetMessageString(UINT id) const
{
    // The strings with these ids are labels, not prompts.
    const bool hasNoPrompt =
        (id >= ID_MENU_FILE && id <= ID_MENU_HELP) || (id >= ID_CHANGE_SHAPE_FIRST && id <= ID_CHANGE_SHAPE_LAST);
    return hasNoPrompt ? CString() : CMenuIconFrame::GetMessageString(id);
}

void CMainFrame::OnSetMessageString(UINT id, const wchar_t* text)
{
    if (id == 0 || !m_doc || !GetMessageString(id).IsEmpty())
        return CMenuIconFrame::OnSetMessageString(id, text);
    SetMessageText(m_doc->IsModified() ? m_doc->GetTitle() + L" *" : m_doc->GetTitle());
}

bool CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // What the boxes on the toolbars have to say is no command.
    const CWindow sender = reinterpret_cast<HWND>(lParam);
    if (sender && !sender.HasClassName(TOOLBARCLASSNAMEW))
        return CMenuIconFrame::OnCommand(wParam, lParam);

    // The host may close the control, in its event handler or in any event that the command fires.
    const COleControl::CCallScope call(*m_control);
    m_control->MakeDocumentCurrent();
    if (wParam != ID_FILE_PRINT || !m_control->IsPrintRestorePending())
    {
        if (GetEditorOptions().event.menu)
            m_control->FireMenuSelect(static_cast<int>(wParam));
        if (TakeCancelRequest() || !IsWindow())
            return true;
    }
    return CMenuIconFrame::OnCommand(wParam, lParam);
}

void CMainFrame::OnMenuSelect(UINT id, UINT flags, HMENU menu)
{
    m_menuBar->OnMenuItemSelected(flags, menu);
    CMenuIconFrame::OnMenuSelect(id, flags, menu);
}

void CMainFrame::OnEnterMenuLoop(bool popup)
{
    m_inMenuLoop = true;
    CMenuIconFrame::OnEnterMenuLoop(popup);
}

void CMainFrame::OnExitMenuLoop(bool popup)
{
    m_inMenuLoop = false;
    EnableMenuIcons(false);
    CMenuIconFrame::OnExitMenuLoop(popup);
}
