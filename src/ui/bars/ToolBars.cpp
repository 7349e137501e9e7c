#include "ui/bars/ToolBars.h"

#include "framework/core/Module.h"
#include "resources/ids/CommandIds.h"

namespace
{

// Wider than any frame, so that no other band fits into the row.
constexpr int kRowWidth = 3000;
constexpr int kDroppedHeight = 300;
constexpr int kNameComboWidth = 100;
constexpr int kSizeComboWidth = 45;
constexpr int kZoomComboWidth = 70;

bool CreateCombo(CComboBox& combo, CWindow bar, int id, int width, DWORD style)
{
    return combo.Create(WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | style, CRect(0, 0, width, kDroppedHeight), bar, id);
}

// The placeholder turns into a gap as wide as the box, which moves the buttons behind it; the box stands in the gap,
// centred from top to bottom.
void PlaceOnButton(const CToolBar& bar, CWindow combo)
{
    if (!combo)
        return;
    const UINT id = combo.GetDlgCtrlID();
    const int index = bar.CommandToIndex(id);
    if (index < 0 || bar.IsButtonHidden(id))
        return;
    const int height = combo.GetWindowRect().Height();
    bar.SetButtonInfo(index, {id, TBSTYLE_SEP, combo.GetWindowRect().Width()});
    const CRect place = bar.GetItemRect(index);
    combo.SetWindowPos(nullptr, place.left, place.top + (place.Height() - height) / 2, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

bool CTipToolBar::Create(CWindow frame, UINT stripId, DWORD alignment)
{
    if (!CreateEx(frame, TBSTYLE_FLAT,
                  WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | CBRS_TOOLTIPS | CBRS_FLYBY | alignment))
        return false;
    SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    if (!LoadToolBarImages(stripId))
        return false;
    for (const UINT id : {ID_FILE_OPEN, ID_INSERT_PICTURE_FILE, ID_TABLE_INSERT, ID_FONT_COLOR, ID_BULLET_TOGGLE,
                          ID_NUMBERING_TOGGLE, ID_LINE_COLOR, ID_FILL_COLOR})
        SetDropDownStyle(id);
    PlaceCombos();
    AddTooltips();
    return true;
}

void CTipToolBar::AddTooltips()
{
    if (!GetWindow(GW_CHILD) || !m_controlTips.Create(this))
        return;
    for (CWindow control = GetWindow(GW_CHILD); control; control = control.GetWindow(GW_HWNDNEXT))
    {
        const CString text = LoadText(control.GetDlgCtrlID());
        const CString tip = text.Mid(text.ReverseFind(L'\n') + 1);
        m_controlTips.AddTool(control, tip);
        if (const CWindow editField = control.GetWindow(GW_CHILD))
            m_controlTips.AddTool(editField, tip);
    }
}

void CTipToolBar::ShowCombo(UINT id, bool show) const
{
    if (const CWindow combo = GetDlgItem(id))
        combo.SetVisible(show);
}

bool CTipToolBar::ShowButton(UINT commandId, bool show)
{
    if (!HideButton(commandId, !show))
        return false;
    ShowCombo(commandId, show);
    PlaceCombos();
    return true;
}

bool CTipToolBar::ShowSeparatorAfter(UINT commandId, bool show)
{
    const int index = CommandToIndex(commandId);
    const std::optional<TBBUTTON> next = index < 0 ? std::nullopt : GetButton(index + 1);
    if (!next)
        return false;
    if (show == (next->idCommand == ID_SEPARATOR))
        return true;

    TBBUTTON separator{};
    separator.fsState = TBSTATE_ENABLED;
    separator.fsStyle = TBSTYLE_SEP;
    const bool changed = show ? InsertButton(index + 1, separator) : DeleteButton(index + 1);
    PlaceCombos();
    return changed;
}

CSize CTipToolBar::CalcFixedLayout(bool stretch, bool horizontal)
{
    return CSize(kRowWidth, CImageToolBar::CalcFixedLayout(stretch, horizontal).cy);
}

int CFormatBar::OnCreate(CREATESTRUCTW& create)
{
    if (CMainToolBar::OnCreate(create) == -1 ||
        !CreateCombo(m_styleCombo, this, ID_STYLE_COMBO, kNameComboWidth, CBS_DROPDOWNLIST) ||
        !CreateCombo(m_fontNameCombo, this, ID_FONT_NAME_COMBO, kNameComboWidth,
                     CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS) ||
        !CreateCombo(m_fontSizeCombo, this, ID_FONT_SIZE_COMBO, kSizeComboWidth, CBS_DROPDOWN))
        return -1;
    // A box that draws itself does not follow its font.
    m_fontNameCombo.SetItemHeight(-1, static_cast<int>(m_styleCombo.SendMessage(CB_GETITEMHEIGHT, -1)));
    FillFonts();
    return 0;
}

// Placing a box moves only what lies behind it.
void CFormatBar::PlaceCombos() const
{
    for (const UINT id : {ID_STYLE_COMBO, ID_FONT_NAME_COMBO, ID_FONT_SIZE_COMBO})
        PlaceCombo(id);
}

void CFormatBar::PlaceCombo(UINT id) const
{
    PlaceOnButton(*this, GetDlgItem(id));
}

void CStandardToolBar::PlaceZoomCombo() const
{
    PlaceOnButton(*this, m_zoomCombo);
}

int CStandardToolBar::OnCreate(CREATESTRUCTW& create)
{
    const bool created = CMainToolBar::OnCreate(create) != -1 &&
                         CreateCombo(m_zoomCombo, this, ID_ZOOM_COMBO, kZoomComboWidth, CBS_DROPDOWN);
    return created ? 0 : -1;
}
