#include "framework/window/StatusBar.h"

#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"

namespace
{
// What a pane needs beside its text: its edges and some air, in pixels.
constexpr int kPanePadding = 10;
constexpr int kBarPadding = 6;
constexpr int kMessagePanesPerScreen = 4;
constexpr UINT kDrawingStyles = SBPS_NOBORDERS | SBPS_POPOUT;

class CStatusPaneUI : public CCmdUI
{
public:
    CStatusPaneUI(CStatusBar& bar, int index, UINT id) : CCmdUI(id), m_bar(bar), m_index(index) {}

    void Enable(bool enable) override
    {
        CCmdUI::Enable(enable);
        SetStyle(SBPS_DISABLED, !enable);
    }

    void SetCheck(int state) override
    {
        CCmdUI::SetCheck(state);
        SetStyle(SBPS_POPOUT, state != BST_UNCHECKED);
    }

    void SetText(const CString& text) override { m_bar.SetPaneText(m_index, text); }

private:
    void SetStyle(UINT style, bool on)
    {
        m_bar.SetPaneStyle(m_index, (m_bar.GetPaneStyle(m_index) & ~style) | (on ? style : 0));
    }

    CStatusBar& m_bar;
    int m_index;
};
} // namespace

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
END_MESSAGE_MAP()

bool CStatusBar::Create(CWindow parent, DWORD style, int id)
{
    return CreateBar(STATUSCLASSNAMEW, style, CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE, parent,
                     id);
}

void CStatusBar::SetIndicators(std::span<const UINT> ids)
{
    CClientDC dc;
    const CScopedSelect font(dc, GetFont());
    m_panes.clear();
    for (const UINT id : ids)
    {
        Pane pane;
        pane.id = id;
        if (id == ID_SEPARATOR)
        {
            pane.width = GetSystemMetrics(SM_CXSCREEN) / kMessagePanesPerScreen;
            pane.style = m_panes.empty() ? SBPS_STRETCH | SBPS_NOBORDERS : SBPS_NORMAL;
        }
        else
        {
            pane.text = LoadText(id);
            pane.width = dc.GetTextExtent(pane.text).cx;
        }
        m_panes.push_back(pane);
    }
    LayOutPanes();
    for (int index = 0; index < CountOf(m_panes); ++index)
        ShowPane(index);
}

int CStatusBar::CommandToIndex(UINT id) const
{
    const auto found = std::ranges::find(m_panes, id, &Pane::id);
    return found == m_panes.end() ? -1 : static_cast<int>(found - m_panes.begin());
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width)
{
    Pane& pane = m_panes.at(index);
    pane.id = id;
    pane.style = style;
    pane.width = width;
    LayOutPanes();
    ShowPane(index);
}

void CStatusBar::SetPaneStyle(int index, UINT style)
{
    if (const Pane& pane = m_panes.at(index); pane.style != style)
        SetPaneInfo(index, pane.id, style, pane.width);
}

void CStatusBar::SetPaneText(int index, const CString& text)
{
    if (std::exchange(m_panes.at(index).text, text) != text)
        ShowPane(index);
}

CRect CStatusBar::GetItemRect(int index) const
{
    CRect rect;
    SendMessage(SB_GETRECT, index, &rect);
    return rect;
}

CSize CStatusBar::CalcFixedLayout(bool, bool)
{
    CClientDC dc;
    const CScopedSelect font(dc, GetFont());
    return CSize(kStretchedLength, AddBorders(CSize(0, dc.GetTextMetrics().tmHeight + kBarPadding)).cy);
}

void CStatusBar::OnUpdateCmdUI(CCmdTarget& target, bool)
{
    for (int index = 0; index < CountOf(m_panes); ++index)
    {
        CStatusPaneUI ui(*this, index, m_panes[index].id);
        if (ui.GetID() != ID_SEPARATOR && !ui.DoUpdate(*this, false))
            ui.DoUpdate(target, false);
    }
}

void CStatusBar::OnSize(UINT type, int width, int height)
{
    CControlBar::OnSize(type, width, height);
    LayOutPanes();
}

void CStatusBar::LayOutPanes() const
{
    if (m_panes.empty())
        return;
    const auto stretching = std::ranges::find_if(m_panes, [](const Pane& pane) { return pane.style & SBPS_STRETCH; });
    int rest = GetClientRect().Width();
    for (auto pane = m_panes.begin(); pane != m_panes.end(); ++pane)
        rest -= kPanePadding + (pane == stretching ? 0 : pane->width);

    std::vector<int> rightEdges;
    int right = 0;
    for (auto pane = m_panes.begin(); pane != m_panes.end(); ++pane)
    {
        right += kPanePadding + (pane == stretching ? std::max(rest, 0) : pane->width);
        rightEdges.push_back(right);
    }
    SendMessage(SB_SETPARTS, rightEdges.size(), rightEdges.data());
}

void CStatusBar::ShowPane(int index) const
{
    const Pane& pane = m_panes[index];
    SendMessage(SB_SETTEXTW, index | (pane.style & kDrawingStyles),
                pane.style & SBPS_DISABLED ? L"" : pane.text.c_str());
}

CString CStatusBar::GetMessageText() const
{
    const int index = CommandToIndex(ID_SEPARATOR);
    return index < 0 ? CString() : GetPaneText(index);
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM text)
{
    const int index = CommandToIndex(ID_SEPARATOR);
    if (index >= 0)
        SetPaneText(index, reinterpret_cast<const wchar_t*>(text));
    return index >= 0;
}

LRESULT CStatusBar::OnGetText(WPARAM capacity, LPARAM buffer)
{
    if (capacity == 0)
        return 0;
    wchar_t* const text = reinterpret_cast<wchar_t*>(buffer);
    const size_t length = GetMessageText().View().copy(text, capacity - 1);
    text[length] = L'\0';
    return length;
}

LRESULT CStatusBar::OnGetTextLength()
{
    return GetMessageText().GetLength();
}
