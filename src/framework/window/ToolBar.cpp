#include "framework/window/ToolBar.h"

#include "framework/core/Module.h"
#include "framework/gdi/DC.h"
#include "resources/ids/FrameworkIds.h"

namespace
{
constexpr int kSeparatorWidth = 8;
constexpr INT_PTR kNoString = -1;

// Collects what the update handler says, so that a button is set, and redrawn, at most once.
class CToolButtonUI : public CCmdUI
{
public:
    explicit CToolButtonUI(const TBBUTTON& button) : CCmdUI(button.idCommand), m_state(button.fsState) {}

    BYTE GetState() const { return m_state; }

    void Enable(bool enable) override
    {
        CCmdUI::Enable(enable);
        SetBit(TBSTATE_ENABLED, enable);
        if (!enable)
            SetBit(TBSTATE_PRESSED, false);
    }

    void SetCheck(int state) override
    {
        CCmdUI::SetCheck(state);
        SetBit(TBSTATE_CHECKED, state == BST_CHECKED);
        SetBit(TBSTATE_INDETERMINATE, state == BST_INDETERMINATE);
    }

private:
    void SetBit(BYTE bit, bool on) { m_state = on ? m_state | bit : m_state & ~bit; }

    BYTE m_state;
};

class CBarControlUI : public CCmdUI
{
public:
    explicit CBarControlUI(CWindow control) : CCmdUI(control.GetDlgCtrlID()), m_control(control) {}

    void Enable(bool enable) override
    {
        CCmdUI::Enable(enable);
        if (enable != m_control.IsWindowEnabled())
            m_control.EnableWindow(enable);
    }

    void SetText(const CString& text) override
    {
        if (text != m_control.GetWindowText())
            m_control.SetWindowText(text);
    }

private:
    CWindow m_control;
};
} // namespace

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_NOTIFY_REFLECT(TBN_HOTITEMCHANGE, OnHotItemChange)
    ON_NOTIFY_REFLECT(TBN_GETINFOTIPW, OnGetInfoTip)
END_MESSAGE_MAP()

bool CToolBar::CreateEx(CWindow parent, DWORD controlStyle, DWORD style, const CRect& borders, int id)
{
    SetBorders(borders.left, borders.top, borders.right, borders.bottom);
    controlStyle |= CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
    if (style & CBRS_TOOLTIPS)
        controlStyle |= TBSTYLE_TOOLTIPS;
    return CreateBar(TOOLBARCLASSNAMEW, style, controlStyle, parent, id);
}

int CToolBar::OnCreate(CREATESTRUCTW& create)
{
    if (CControlBar::OnCreate(create) == -1)
        return -1;
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return 0;
}

bool CToolBar::SetButtons(std::span<const UINT> ids)
{
    for (int index = GetCount() - 1; index >= 0; --index)
        DeleteButton(index);

    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (const UINT id : ids)
    {
        TBBUTTON& button = buttons.emplace_back();
        button.iBitmap = id == ID_SEPARATOR ? kSeparatorWidth : image++;
        button.idCommand = id;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = id == ID_SEPARATOR ? TBSTYLE_SEP : TBSTYLE_BUTTON;
        button.iString = kNoString;
    }
    const bool added = AddButtons(buttons);
    ApplySizes();
    return added;
}

void CToolBar::SetSizes(CSize button, CSize image)
{
    m_buttonSize = button;
    m_imageSize = image;
    ApplySizes();
}

void CToolBar::ApplySizes() const
{
    const auto pack = [](CSize size) { return MAKELPARAM(std::max<int>(size.cx, 0), std::max<int>(size.cy, 0)); };
    SendMessage(TB_SETBITMAPSIZE, 0, pack(m_imageSize));
    SendMessage(TB_SETBUTTONSIZE, 0, pack(m_buttonSize));
    Invalidate();
}

HIMAGELIST CToolBar::GetDisabledImageList() const
{
    return reinterpret_cast<HIMAGELIST>(SendMessage(TB_GETDISABLEDIMAGELIST));
}

std::optional<TBBUTTON> CToolBar::GetButton(int index) const
{
    TBBUTTON button{};
    return SendMessage(TB_GETBUTTON, index, &button) ? std::optional(button) : std::nullopt;
}

CRect CToolBar::GetItemRect(int index) const
{
    CRect rect;
    return SendMessage(TB_GETITEMRECT, index, &rect) ? rect : CRect();
}

CToolBar::ButtonInfo CToolBar::GetButtonInfo(int index) const
{
    const TBBUTTON button = GetButton(index).value_or(TBBUTTON());
    return {static_cast<UINT>(button.idCommand), button.fsStyle, button.iBitmap};
}

// The control takes the width of a separator only from a new button.
void CToolBar::SetButtonInfo(int index, const ButtonInfo& info) const
{
    std::optional<TBBUTTON> button = GetButton(index);
    if (!button || (button->idCommand == static_cast<int>(info.id) && button->fsStyle == info.style &&
                    button->iBitmap == info.image))
        return;
    const CString text = GetButtonText(index);
    button->idCommand = info.id;
    button->fsStyle = info.style;
    button->iBitmap = info.image;
    button->iString = text.IsEmpty() ? kNoString : reinterpret_cast<INT_PTR>(text.c_str());
    DeleteButton(index);
    InsertButton(index, *button);
}

CString CToolBar::GetButtonText(int index) const
{
    CString text;
    const ButtonInfo button = GetButtonInfo(index);
    const int length = button.style & TBSTYLE_SEP ? 0 : SendForInt(TB_GETBUTTONTEXTW, button.id);
    if (length > 0)
    {
        SendMessage(TB_GETBUTTONTEXTW, button.id, text.GetBuffer(length));
        text.ReleaseBuffer();
    }
    return text;
}

void CToolBar::SetButtonText(int index, const CString& text) const
{
    TBBUTTONINFOW change{};
    change.cbSize = sizeof change;
    change.dwMask = TBIF_TEXT | TBIF_BYINDEX;
    change.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessage(TB_SETBUTTONINFOW, index, &change);
}

bool CToolBar::AddButtons(std::span<const TBBUTTON> buttons) const
{
    return SendMessage(TB_ADDBUTTONSW, buttons.size(), buttons.data());
}

CSize CToolBar::CalcFixedLayout(bool stretch, bool horizontal)
{
    CSize buttons(0, HIWORD(SendMessage(TB_GETBUTTONSIZE)));
    for (int index = 0; index < GetCount(); ++index)
        buttons.cx += GetItemRect(index).Width();
    const CSize own = AddBorders(buttons);
    const CSize stretched = CControlBar::CalcFixedLayout(stretch, horizontal);
    return CSize(std::max(own.cx, stretched.cx), std::max(own.cy, stretched.cy));
}

void CToolBar::OnUpdateCmdUI(CCmdTarget& target, bool disableIfNoHandler)
{
    for (int index = 0; const std::optional<TBBUTTON> button = GetButton(index); ++index)
    {
        if (button->fsStyle & TBSTYLE_SEP)
            continue;
        CToolButtonUI ui(*button);
        if (!ui.DoUpdate(*this, false))
            ui.DoUpdate(target, disableIfNoHandler);
        if (ui.GetState() != button->fsState)
            SendMessage(TB_SETSTATE, button->idCommand, ui.GetState());
    }
    for (CWindow control = GetWindow(GW_CHILD); control; control = control.GetWindow(GW_HWNDNEXT))
    {
        CBarControlUI ui(control);
        if (!ui.DoUpdate(*this, false))
            ui.DoUpdate(target, false);
    }
}

void CToolBar::OnHotItemChange(NMTBHOTITEM& change)
{
    if (GetBarStyle() & CBRS_FLYBY)
        GetOwner().SendMessage(WM_SETMESSAGESTRING, change.dwFlags & HICF_LEAVING ? AFX_IDS_IDLEMESSAGE : change.idNew);
}

void CToolBar::OnGetInfoTip(NMTBGETINFOTIPW& tip)
{
    const CString text = LoadText(tip.iItem);
    lstrcpynW(tip.pszText, text.Mid(text.ReverseFind(L'\n') + 1).c_str(), tip.cchTextMax);
}
