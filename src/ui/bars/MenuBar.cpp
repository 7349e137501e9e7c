#include "ui/bars/MenuBar.h"

#include "framework/core/Module.h"
#include "framework/core/ScopeGuard.h"
#include "resources/ids/CommandIds.h"
#include "ui/bars/BarTheme.h"
#include "ui/frame/MainFrame.h"

namespace
{

constexpr UINT kEditorMenus[] = {ID_MENU_FILE,   ID_MENU_EDIT,  ID_MENU_VIEW, ID_MENU_INSERT,
                                 ID_MENU_FORMAT, ID_MENU_TABLE, ID_MENU_HELP};
constexpr UINT kViewerMenus[] = {ID_MENU_FILE, ID_MENU_EDIT, ID_MENU_VIEW, ID_MENU_HELP};

// In the main menu's pop-up, after the Quick Menu and a separator.
constexpr int kFirstMenuPosition = 2;

constexpr int kMaxWidth = 0x7F00;
constexpr int kHeight = 21;
constexpr CRect kBorders(3, 2, 3, 1);
constexpr int kButtonHeight = kHeight - kBorders.top - kBorders.bottom;
constexpr int kTextMargin = 7;

// The bar whose menu is open.
thread_local CMenuBar* g_trackingBar = nullptr;

} // namespace

// No drop target is asked for (the register-drop style): nothing takes a drop on a menu title.
bool CMenuBar::Create()
{
    if (!CreateEx(m_frame, TBSTYLE_FLAT | TBSTYLE_LIST,
                  WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_SIZE_FIXED | CBRS_FLYBY, kBorders))
        return false;
    // The titles start enabled: the idle update would enable them at once, and a host that runs no idle loop before
    // the first click would otherwise show a menu bar that does not open.
    if (!SetButtons(m_frame.IsViewerMode() ? std::span<const UINT>(kViewerMenus) : kEditorMenus))
        return false;

    CClientDC dc(*this);
    const CScopedSelect font(dc, GetFont());
    for (int index = 0; index < GetCount(); ++index)
    {
        CString text = LoadText(GetItemID(index));
        TBBUTTONINFOW button{};
        button.cbSize = sizeof button;
        button.dwMask = TBIF_BYINDEX | TBIF_IMAGE | TBIF_STYLE | TBIF_SIZE;
        button.iImage = I_IMAGENONE;
        button.fsStyle = TBSTYLE_DROPDOWN;
        button.cx = static_cast<WORD>(dc.CalcTextRect(text, CRect(), DT_SINGLELINE).Width() + 2 * kTextMargin);
        SendMessage(TB_SETBUTTONINFOW, index, &button);
        SetButtonText(index, text);
    }
    // Each button is as wide as its own title and the bar has no images: one size for all, taken from the first
    // button, would cut the longer titles, and the Korean ones differ in length from the English.
    SendMessage(TB_SETPADDING, 0, MAKELPARAM(0, 0));
    // The buttons fill the bar's fixed height inside its borders; a height taken from the control's first button
    // would follow the control's own default size, not the bar's.
    SetSizes(CSize(2 * kTextMargin, kButtonHeight), CSize(1, 1));
    return true;
}

CSize CMenuBar::CalcFixedLayout(bool stretch, bool horizontal)
{
    return CSize(std::min<int>(CImageToolBar::CalcFixedLayout(stretch, horizontal).cx, kMaxWidth), kHeight);
}

// Also called for the borders, whose context starts at the window's corner.
void CMenuBar::PaintBackground(CDC& dc, const CRect&) const
{
    dc.FillSolidRect(dc.GetClipBox(), GetBarBaseColor());
}

LRESULT CMenuBar::DrawButton(CDC& dc, const NMCUSTOMDRAW& item) const
{
    constexpr COLORREF kFrameColor = 0x840204;
    constexpr COLORREF kHotLeft = 0xDBEFFA;
    constexpr COLORREF kHotRight = 0x97D4FF;

    const int index = CommandToIndex(static_cast<UINT>(item.dwItemSpec));
    const CRect rect = CRect(item.rc) & GetClientRect();
    const bool hot = (item.uItemState & CDIS_HOT) || index == m_droppedIndex || index == m_keyIndex;
    if (hot)
    {
        FillGradient(dc, rect, kHotLeft, kHotRight, GradientAxis::Horizontal);
        dc.Draw3dRect(rect, kFrameColor, kFrameColor);
    }
    // Every title is drawn here, not only the hot one: the control would write the others in the system's text
    // colour, which a dark theme's bar makes unreadable.
    const CScopedSelect font(dc, GetFont());
    const CScopedBkMode transparent(dc, TRANSPARENT);
    const CScopedTextColor color(dc, hot ? RGB(0, 0, 0) : ThemeColor(BarColor::Text));
    dc.DrawText(GetButtonText(index), rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return CDRF_SKIPDEFAULT;
}

CMenuHandle CMenuBar::GetDropMenu(int index) const
{
    return m_frame.GetMainMenu().GetSubMenu(0).GetSubMenu(kFirstMenuPosition + index);
}

int CMenuBar::HitTestButton(CPoint screenPoint) const
{
    for (int index = 0; index < GetCount() && IsWindowVisible(); ++index)
    {
        if (ClientToScreen(GetItemRect(index)).PtInRect(screenPoint))
            return index;
    }
    return kNoButton;
}

void CMenuBar::DropMenu(UINT commandId)
{
    const int index = CommandToIndex(commandId);
    const CMenuHandle menu = index < 0 ? CMenuHandle() : GetDropMenu(index);
    // The hook lives only as long as the menu's own loop below, so none is ever left behind; a drop asked for while
    // a menu is open (by another control's bar) is refused, since a thread tracks one menu at a time.
    if (!menu || g_trackingBar)
        return;

    m_frame.EnableMenuIcons(true);
    m_leftSwitches = m_rightSwitches = true;
    m_lastMousePoint = GetCursorPosition();
    m_nextIndex = kNoButton;
    UINT chosen = 0;
    {
        const CScopedValue tracking(g_trackingBar, this);
        const CScopedValue dropped(m_droppedIndex, index);
        const HHOOK hook = SetWindowsHookExW(WH_MSGFILTER, MenuBarHookProc, nullptr, GetCurrentThreadId());
        const CScopeGuard unhook([hook] { UnhookWindowsHookEx(hook); });
        SetHotItem(index);
        RedrawWindow();
        const CRect button = ClientToScreen(GetItemRect(index));
        chosen = menu.TrackPopupMenu(TPM_RETURNCMD, CPoint(button.left, button.bottom), m_frame);
    }
    SetHotItem(kNoButton);
    Invalidate();

    if (m_nextIndex != kNoButton)
        chosen = GetItemID(m_nextIndex);
    if (chosen != 0 && m_frame.IsWindow())
        m_frame.PostMessage(WM_COMMAND, chosen);
}

// The message goes to the bar that opened the menu. That is the bar of the control the keystroke belongs to, found
// without asking which control holds the focus: while a menu is open the focus may sit on a window of no control, and
// with two controls on one page only the one whose bar is tracking may take the message.
LRESULT CALLBACK CMenuBar::MenuBarHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == MSGF_MENU && g_trackingBar && g_trackingBar->OnMenuMessage(*reinterpret_cast<const MSG*>(lParam)))
        return TRUE;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool CMenuBar::OnMenuMessage(const MSG& message)
{
    const CPoint point = message.pt;
    if (message.message == WM_KEYDOWN)
    {
        OnMenuKey(message.wParam);
    }
    else if (message.message == WM_MOUSEMOVE && std::exchange(m_lastMousePoint, point) != point)
    {
        if (const int index = HitTestButton(point); index != kNoButton && index != m_droppedIndex)
            SwitchMenu(index);
    }
    else if (message.message == WM_LBUTTONDOWN && HitTestButton(point) == m_droppedIndex)
    {
        // The click would close the menu and at once drop it again.
        EndMenu();
        return true;
    }
    return false;
}

void CMenuBar::OnMenuKey(WPARAM key)
{
    const int count = GetCount();
    if (count == 0)
        return;
    if (key == VK_LEFT && m_leftSwitches)
        SwitchMenu((m_droppedIndex + count - 1) % count);
    else if (key == VK_RIGHT && m_rightSwitches)
        SwitchMenu((m_droppedIndex + 1) % count);
    else if (key != VK_LEFT && key != VK_RIGHT)
        m_leftSwitches = m_rightSwitches = true;
}

// Right opens a submenu and Left closes one, before either goes to the next menu.
void CMenuBar::OnMenuItemSelected(UINT flags, HMENU menu)
{
    if (m_droppedIndex == kNoButton)
        return;
    m_rightSwitches = !(flags & MF_POPUP);
    m_leftSwitches = menu == GetDropMenu(m_droppedIndex);
}

void CMenuBar::SwitchMenu(int index)
{
    m_nextIndex = index;
    EndMenu();
}

void CMenuBar::SelectFirstTitle()
{
    if (GetCount() > 0 && IsWindowVisible())
        SelectTitle(0);
}

void CMenuBar::LeaveSelection()
{
    SelectTitle(kNoButton);
}

void CMenuBar::SelectTitle(int index)
{
    if (std::exchange(m_keyIndex, index) != index)
        Invalidate();
}

int CMenuBar::FindMnemonic(WPARAM key) const
{
    // Only the key codes of letters and digits are characters; upper-cased, those of the keypad and the function keys
    // would pass for letters.
    if (!(key >= 'A' && key <= 'Z') && !(key >= '0' && key <= '9'))
        return kNoButton;
    for (int index = 0; index < GetCount(); ++index)
    {
        const CString text = GetButtonText(index);
        const int amp = text.Find(L'&');
        if (amp >= 0 && amp + 1 < text.GetLength() &&
            static_cast<WPARAM>(towupper(text[amp + 1])) == static_cast<WPARAM>(towupper(static_cast<wint_t>(key))))
            return index;
    }
    return kNoButton;
}

// A key that means nothing here is swallowed, as a menu bar does, so that it neither types nor moves the caret.
bool CMenuBar::OnSelectionKey(WPARAM key)
{
    const int count = GetCount();
    if (m_keyIndex == kNoButton || count == 0)
        return false;
    int open = kNoButton;
    switch (key)
    {
    case VK_LEFT: SelectTitle((m_keyIndex + count - 1) % count); break;
    case VK_RIGHT: SelectTitle((m_keyIndex + 1) % count); break;
    case VK_DOWN:
    case VK_UP:
    case VK_RETURN: open = m_keyIndex; break;
    case VK_ESCAPE:
    case VK_MENU:
    case VK_F10: LeaveSelection(); break;
    default: open = FindMnemonic(key); break;
    }
    if (open != kNoButton)
    {
        LeaveSelection();
        m_frame.PostMessage(WM_COMMAND, GetItemID(open));
    }
    return true;
}
