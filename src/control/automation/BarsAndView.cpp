#include "control/TavoXCtrl.h"

#include "control/view/TavoView.h"
#include "control/view/ViewState.h"
#include "document/ControlOptions.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "framework/core/ScopeGuard.h"
#include "framework/window/CmdTarget.h"
#include "framework/window/Menu.h"
#include "resources/ids/CommandIds.h"
#include "ui/bars/ImageToolBar.h"
#include "ui/frame/MainFrame.h"

#include <exdisp.h>

namespace
{
constexpr COLORREF kBackColorReading = RGB(255, 255, 255);
constexpr COLORREF kMenuBackgroundWithoutFrame = RGB(255, 255, 255);
constexpr short kLastViewSize = 4; // sizes above the zoom modes do nothing
constexpr int kMinPagesAcross = 2;
constexpr int kMaxPagesAcross = 15; // what a document can store
// RemoveMenu: ids in this range are positions, as menu * 100 + item.
constexpr int kFirstMenuPosition = 101;
constexpr int kLastMenuPosition = 999;
constexpr int kPositionsPerMenu = 100;
// In the one pop-up of the main menu, the File menu follows the Quick Menu and a separator.
constexpr int kFirstMenuIndex = 1;
} // namespace

// ---- Modes and zoom

bool CTavoXCtrl::GetIsEditMode()
{
    const CApiCall call(*this);
    return call && !m_pDoc->IsEditLocked();
}

void CTavoXCtrl::SetIsEditMode(bool value)
{
    const CApiCall call(*this);
    if (!call)
        return;
    m_options->IsEditMode = value;
    m_pDoc->SetFlag(DF_EDIT_LOCKED, !value);
}

int CTavoXCtrl::GetZoomFactor()
{
    const CApiCall call(*this);
    return call && m_pView->GetEngine() ? m_pView->GetEngine()->GetZoom() : CTavoView::kDefaultZoom;
}

void CTavoXCtrl::SetZoomFactor(int value)
{
    if (value < CTavoView::kMinZoom || value > CTavoView::kMaxZoom)
        return;
    const CApiCall call(*this);
    if (call)
        m_pView->SetZoomPercent(value);
}

bool CTavoXCtrl::GetIsViewImage()
{
    const CApiCall call(*this);
    return call && m_pView->GetEngine() && m_pView->GetEngine()->GetViewOptions().IsOn(ViewOption::Pictures);
}

void CTavoXCtrl::SetIsViewImage(bool value)
{
    const CApiCall call(*this);
    if (call && m_pView->GetEngine() && m_pView->GetEngine()->GetViewOptions().IsOn(ViewOption::Pictures) != value)
        m_pView->SendMessage(WM_COMMAND, ID_VIEW_PICTURES, 0);
}

bool CTavoXCtrl::GetIsForceWeb()
{
    return m_options->IsForceWeb;
}

void CTavoXCtrl::SetIsForceWeb(bool value)
{
    const CApiCall call(*this);
    if (call && value && !m_pDoc->IsWebLayout())
    {
        m_pDoc->EnterWebLayout();
        if (m_pDoc)
            m_pDoc->SetModifiedFlag(false);
    }
    m_options->IsForceWeb = value;
}

bool CTavoXCtrl::GetIsWebMode()
{
    const CApiCall call(*this);
    return call && m_pDoc->IsWebLayout();
}

void CTavoXCtrl::SetIsWebMode(bool value)
{
    const CApiCall call(*this);
    if (call && m_pDoc->IsWebLayout() != value)
        m_pView->ToggleWebLayout();
}

void CTavoXCtrl::ReDraw()
{
    const CApiCall call(*this);
    if (call)
        m_pView->InvalidateDocRect();
}

void CTavoXCtrl::SetViewSize(short fitMode)
{
    const CApiCall call(*this);
    if (call && fitMode >= 0 && fitMode < kLastViewSize)
        m_pView->SetZoomMode(static_cast<ZoomMode>(fitMode));
}

void CTavoXCtrl::SetViewMultiPages(short pages)
{
    const CApiCall call(*this);
    CCmdEngine* engine = call ? m_pView->GetEngine() : nullptr;
    if (!engine)
        return;
    const int across = std::clamp<int>(pages, kMinPagesAcross, kMaxPagesAcross);
    const CViewOptions& options = engine->GetViewOptions();
    const int stored = options.GetOptionBit(ViewOption::PagesAcross);
    const int current = stored > 1 ? stored : kMinPagesAcross;
    if (!options.IsOn(ViewOption::ManyPages) || across != current)
        m_pView->ShowManyPages(across);
}

// Any value other than 0 shows the marks, as every other switch of the control reads its argument: a host that
// passes a true value of its own, such as 256, must not find the marks hidden.
void CTavoXCtrl::ShowWhiteMark(bool show)
{
    const CApiCall call(*this);
    if (call)
        m_pView->SetFormattingMarks(show);
}

int CTavoXCtrl::GetScrollMaxHeight()
{
    const CApiCall call(*this);
    return call ? m_pView->GetScrollMaxHeight() : 0;
}

bool CTavoXCtrl::ShowScrollBar(short bar, bool show)
{
    const CApiCall call(*this);
    if (!call)
        return false;
    // Only these codes name bars of the view. Code 2 names a scroll-bar control, which the view is not: showing or
    // hiding it would show or hide the whole view. Every other code names no bar, and there is nothing to do.
    if (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH)
        return true;
    m_pView->ShowScrollBar(bar, show);
    if (bar == SB_HORZ || bar == SB_BOTH)
        g_scrollBarOverrides.showHorizontal = show;
    if (bar == SB_VERT || bar == SB_BOTH)
        g_scrollBarOverrides.showVertical = show;
    return true;
}

// ---- Commands

bool CTavoXCtrl::IsMenuEnable(int command)
{
    const CApiCall call(*this);
    if (!call)
        return false;
    CCmdUI probe(static_cast<UINT>(command));
    return probe.DoUpdate(GetCommandRoute(), false) && probe.IsEnabled();
}

bool CTavoXCtrl::IsMenuCheck(int command)
{
    const CApiCall call(*this);
    if (!call)
        return false;
    CCmdUI probe(static_cast<UINT>(command));
    return probe.DoUpdate(GetCommandRoute(), false) && probe.GetCheck() != BST_UNCHECKED;
}

// The menus ask the frame, which asks the view first and then updates the commands of its bars itself: a member that
// reports a command's state asks the same, so that it answers what the menu shows.
CCmdTarget& CTavoXCtrl::GetCommandRoute()
{
    return m_pFrame ? static_cast<CCmdTarget&>(*m_pFrame) : *m_pView;
}

bool CTavoXCtrl::ExecuteMenu(int command)
{
    const CApiCall call(*this);
    if (!call)
        return false;
    const CScopedValue userCommand(m_userCommandNesting, m_nApiNesting);
    m_pView->SendMessage(WM_COMMAND, static_cast<WPARAM>(static_cast<UINT>(command)), 0);
    return true;
}

void CTavoXCtrl::CancelMenuSelection()
{
    if (m_pFrame)
        m_pFrame->CancelMenuSelection();
}

bool CTavoXCtrl::RemoveMenu(int commandOrPosition)
{
    const CApiCall call(*this);
    if (!call || !m_pFrame)
        return false;
    const CMenu& menu = m_pFrame->GetMainMenu();
    if (commandOrPosition < kFirstMenuPosition || commandOrPosition > kLastMenuPosition)
        return menu.RemoveMenu(static_cast<UINT>(commandOrPosition), MF_BYCOMMAND);
    const int item = commandOrPosition % kPositionsPerMenu;
    const CMenuHandle popup = menu.GetSubMenu(0).GetSubMenu(commandOrPosition / kPositionsPerMenu + kFirstMenuIndex);
    return item != 0 && popup && popup.RemoveMenu(item - 1, MF_BYPOSITION);
}

// ---- Bars

bool CTavoXCtrl::IsBarShown(FrameBar bar)
{
    const CApiCall call(*this);
    return call && m_pFrame && m_pFrame->IsBarVisible(bar);
}

void CTavoXCtrl::ShowFrameBar(FrameBar bar, bool show)
{
    const CApiCall call(*this);
    if (call && m_pFrame)
        m_pFrame->ShowBar(bar, show);
}

bool CTavoXCtrl::GetIsDrawBar()
{
    return IsBarShown(FrameBar::Drawing);
}

void CTavoXCtrl::SetIsDrawBar(bool value)
{
    ShowFrameBar(FrameBar::Drawing, value);
}

bool CTavoXCtrl::GetIsToolBar()
{
    return IsBarShown(FrameBar::Standard);
}

void CTavoXCtrl::SetIsToolBar(bool value)
{
    ShowFrameBar(FrameBar::Standard, value);
}

bool CTavoXCtrl::GetIsStatusBar()
{
    return IsBarShown(FrameBar::Status);
}

void CTavoXCtrl::SetIsStatusBar(bool value)
{
    ShowFrameBar(FrameBar::Status, value);
}

bool CTavoXCtrl::GetIsStyleBar()
{
    return IsBarShown(FrameBar::Format);
}

void CTavoXCtrl::SetIsStyleBar(bool value)
{
    ShowFrameBar(FrameBar::Format, value);
}

bool CTavoXCtrl::GetIsMenuBar()
{
    return IsBarShown(FrameBar::Menu);
}

void CTavoXCtrl::SetIsMenuBar(bool value)
{
    ShowFrameBar(FrameBar::Menu, value);
}

bool CTavoXCtrl::GetIsBrowserBar()
{
    return m_options->IsBrowserBar;
}

void CTavoXCtrl::SetIsBrowserBar(bool value)
{
    m_options->IsBrowserBar = value;
    if (!m_pWebBrowser)
        return;
    const VARIANT_BOOL shown = value ? VARIANT_TRUE : VARIANT_FALSE;
    m_pWebBrowser->put_MenuBar(shown);
    m_pWebBrowser->put_StatusBar(shown);
    m_pWebBrowser->put_ToolBar(shown);
}

bool CTavoXCtrl::ShowBarIcon(int command, bool show)
{
    const CApiCall call(*this);
    return call && m_pFrame && m_pFrame->ShowBarButton(static_cast<UINT>(command), show);
}

bool CTavoXCtrl::ShowBarSeparator(int command, bool show)
{
    const CApiCall call(*this);
    return call && m_pFrame && m_pFrame->ShowBarSeparator(static_cast<UINT>(command), show);
}

bool CTavoXCtrl::ShowBarIconOfPreview(int command, bool show)
{
    const CApiCall call(*this);
    return call && m_pFrame && m_pFrame->ShowPreviewBarButton(static_cast<UINT>(command), show);
}

void CTavoXCtrl::ShowPrinterIcon(bool show)
{
    ShowBarIcon(ID_FILE_PRINT, show);
    ShowBarIcon(ID_FILE_PRINT_PREVIEW, show);
}

// ---- Colours

COLORREF CTavoXCtrl::GetBackColor()
{
    return kBackColorReading;
}

void CTavoXCtrl::SetBackColor(COLORREF value)
{
    const CApiCall call(*this);
    if (!call)
        return;
    m_pDoc->SetBackgroundImage({}, value, 0);
    m_pView->InvalidateDocRect();
    SetModifiedFlag(true);
}

COLORREF CTavoXCtrl::GetScrollBarColor()
{
    const CApiCall call(*this);
    return call ? m_pView->GetScrollBarColour() : 0;
}

void CTavoXCtrl::SetScrollBarColor(COLORREF value)
{
    const CApiCall call(*this);
    if (call)
        m_pView->SetScrollBarColour(value);
}

COLORREF CTavoXCtrl::GetToolBarColor()
{
    const CApiCall call(*this);
    return call ? g_toolBarColor : 0;
}

void CTavoXCtrl::SetToolBarColor(COLORREF value)
{
    if (m_pFrame)
        m_pFrame->SetToolBarColor(value);
}

COLORREF CTavoXCtrl::GetMenuTextColor()
{
    return m_pFrame ? m_pFrame->GetMenuColors().text : 0;
}

void CTavoXCtrl::SetMenuTextColor(COLORREF value)
{
    if (!m_pFrame)
        return;
    m_pFrame->GetMenuColors().text = value;
    m_pFrame->GetMenuColors().useSystemColors = false;
}

COLORREF CTavoXCtrl::GetMenuBackgroundColor()
{
    return m_pFrame ? m_pFrame->GetMenuColors().background : kMenuBackgroundWithoutFrame;
}

void CTavoXCtrl::SetMenuBackgroundColor(COLORREF value)
{
    if (!m_pFrame)
        return;
    m_pFrame->GetMenuColors().background = value;
    m_pFrame->GetMenuColors().useSystemColors = false;
}

bool CTavoXCtrl::GetIsSystemMenuColor()
{
    return m_pFrame && m_pFrame->GetMenuColors().useSystemColors;
}

void CTavoXCtrl::SetIsSystemMenuColor(bool value)
{
    if (m_pFrame)
        m_pFrame->GetMenuColors().useSystemColors = value;
}

// ---- Stored switches

bool CTavoXCtrl::GetIsShowPopup()
{
    return m_options->IsShowPopup;
}

void CTavoXCtrl::SetIsShowPopup(bool value)
{
    m_options->IsShowPopup = value;
}

bool CTavoXCtrl::GetIsMenuHook()
{
    return m_options->IsMenuHook;
}

void CTavoXCtrl::SetIsMenuHook(bool value)
{
    m_options->IsMenuHook = value;
}

// ---- Size

int CTavoXCtrl::GetControlWidth()
{
    return GetControlSize().cx;
}

// A size below 0 is refused: the container would be asked for an extent that no window can have.
void CTavoXCtrl::SetControlWidth(int value)
{
    if (value >= 0)
        SetControlSize(CSize(value, GetControlSize().cy));
}

int CTavoXCtrl::GetControlHeight()
{
    return GetControlSize().cy;
}

// A size below 0 is refused, as for the width.
void CTavoXCtrl::SetControlHeight(int value)
{
    if (value >= 0)
        SetControlSize(CSize(GetControlSize().cx, value));
}
