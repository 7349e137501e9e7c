#include "ui/dialogs/MemoNoteWnd.h"

#include "framework/gdi/DC.h"
#include "resources/ids/DialogIds.h"

CMemoNoteWnd::CMemoNoteWnd(CWindow parent) : CDialog(IDD_MEMO_NOTE, parent) {}

void CMemoNoteWnd::SetText(CString text)
{
    m_text = std::move(text);
    if (m_hWnd)
        Invalidate();
}

bool CMemoNoteWnd::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetFocus();
    return false;
}

void CMemoNoteWnd::OnPaint()
{
    CPaintDC dc(*this);
    CRect client = GetClientRect();
    dc.FillSolidRect(client, kNoteColour);
    ::FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const CScopedSelect font(dc, GetStockObject(DEFAULT_GUI_FONT));
    const CScopedBkMode transparent(dc, TRANSPARENT);
    client.DeflateRect(kTextInset, kTextInset);
    DrawTextW(dc, m_text.c_str(), m_text.GetLength(), &client, DT_WORDBREAK | DT_NOPREFIX);
}

// The note takes every key for itself, so that none moves a focus or presses a button instead of closing it.
bool CMemoNoteWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message)
    {
    case WM_GETDLGCODE: result = DLGC_WANTALLKEYS; return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: OnCancel(); return true;
    default: return CDialog::OnWndMsg(message, wParam, lParam, result);
    }
}
