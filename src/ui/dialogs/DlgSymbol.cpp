#include "ui/dialogs/DlgSymbol.h"

#include "control/CurrentDocScope.h"
#include "control/view/TavoView.h"
#include "document/MessageBoxes.h"
#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"
#include "resources/ids/DialogIds.h"

namespace
{
constexpr UINT kKoreanCodePage = 949; // the rows are those of KS X 1001 on any system
constexpr int kCategoryCount = 12;
constexpr int kSymbolsPerRow = 94;
constexpr int kColumns = 16;
constexpr int kGridRows = 6;
constexpr int kCell = 20; // pixels
constexpr CPoint kGridCorner{11, 35};
constexpr int kRecentTop = 163;
constexpr CRect kEnlarged{343, 63, 403, 123};
constexpr CSize kNeededClient{413, 193};
constexpr int kGlyphHeight = 16;
constexpr int kEnlargedHeight = 48;
constexpr size_t kMostRecent = 16;
constexpr wchar_t kSymbolFace[] = L"Arial Unicode MS";
// Posted when the dialog has handed the activation to the editor's window, so that it goes back in front of it once
// the activation is done.
constexpr UINT kKeepInFrontMessage = WM_APP + 1;

std::uint16_t GetBaseCode(int category)
{
    // The circular and parenthesised characters begin further on in their rows.
    constexpr int kLateRows[] = {7, 8};
    const bool late = std::ranges::find(kLateRows, category) != std::end(kLateRows);
    return static_cast<std::uint16_t>((late ? 0xA1B0 : 0xA1A0) + 0x100 * category);
}

CRect GridRect()
{
    return {kGridCorner.x, kGridCorner.y, kGridCorner.x + kColumns * kCell, kGridCorner.y + kGridRows * kCell};
}

CRect RecentRect()
{
    return {kGridCorner.x, kRecentTop, kGridCorner.x + kColumns * kCell, kRecentTop + kCell};
}

class CScopedSymbolFont
{
public:
    CScopedSymbolFont(CDC& dc, int height)
        : m_dc(dc),
          m_font(::CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, kSymbolFace)),
          m_old(::SelectObject(dc, m_font))
    {
    }
    CScopedSymbolFont(const CScopedSymbolFont&) = delete;
    CScopedSymbolFont& operator=(const CScopedSymbolFont&) = delete;
    ~CScopedSymbolFont()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_font);
    }

private:
    CDC& m_dc;
    HFONT m_font;
    HGDIOBJ m_old;
};

void DrawGlyph(CDC& dc, const CString& glyph, CRect cell)
{
    ::DrawTextW(dc, glyph.c_str(), glyph.GetLength(), &cell, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgSymbol, CDialog)
    ON_CBN_SELCHANGE(IDC_SYMBOL_CATEGORY, OnCategory)
END_MESSAGE_MAP()

CDlgSymbol::CDlgSymbol(CTavoWordDoc& doc, CWindow parent, Mode mode)
    : CDialog(IDD_SYMBOL, parent), m_doc(doc), m_mode(mode), m_baseCode(GetBaseCode(0))
{
}

LRESULT CDlgSymbol::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const CCurrentDocScope current(&m_doc);
    if (message == kKeepInFrontMessage)
    {
        KeepInFront();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

int CDlgSymbol::StepCell(int cell, Step step, const std::vector<bool>& filled)
{
    const int count = CountOf(filled);
    const auto holds = [&](int index) { return index >= 0 && index < count && filled[index]; };
    int from = cell;
    int by = 1;
    switch (step)
    {
    case Step::Left: by = -1; break;
    case Step::Right: break;
    case Step::Up: by = -kColumns; break;
    case Step::Down: by = kColumns; break;
    case Step::First: from = -1; break;
    case Step::Last:
        from = count;
        by = -1;
        break;
    }
    for (int index = from + by; index >= 0 && index < count; index += by)
    {
        if (holds(index))
            return index;
    }
    return std::clamp(cell, 0, std::max(count - 1, 0));
}

bool CDlgSymbol::CCategoryKeys::IsListOpen() const
{
    return SendMessage(CB_GETDROPPEDSTATE) != 0;
}

bool CDlgSymbol::CCategoryKeys::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const bool gridKey = (message == WM_KEYDOWN || message == WM_CHAR) && !IsListOpen();
    if (message == WM_GETDLGCODE && !IsListOpen())
    {
        // Return types the current symbol rather than pressing a button.
        const MSG* const pending = reinterpret_cast<const MSG*>(lParam);
        result = DefWindowProc(message, wParam, lParam);
        if (pending && pending->message == WM_KEYDOWN && pending->wParam == VK_RETURN)
            result |= DLGC_WANTMESSAGE;
        return true;
    }
    if (gridKey && message == WM_KEYDOWN && m_dialog.OnGridKey(static_cast<UINT>(wParam)))
    {
        result = 0;
        return true;
    }
    // The characters of the keys that the grid took, so that the list does not search for them.
    if (gridKey && message == WM_CHAR && (wParam == L' ' || wParam == L'\r'))
    {
        result = 0;
        return true;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

bool CDlgSymbol::OnGridKey(UINT key)
{
    static constexpr std::pair<UINT, Step> kSteps[] = {
        {VK_LEFT, Step::Left}, {VK_RIGHT, Step::Right}, {VK_UP, Step::Up},
        {VK_DOWN, Step::Down}, {VK_HOME, Step::First},  {VK_END, Step::Last},
    };
    if (key == VK_RETURN || key == VK_SPACE)
    {
        // The same refusal as a click's: a blank cell holds nothing to type or to pick.
        const std::vector<bool> filled = FilledCells();
        if (const std::optional<std::uint16_t> code = CodeOf(CurrentHit());
            code && m_current < CountOf(filled) && filled[m_current])
            Take(*code, true);
        return true;
    }
    const auto* const found = std::ranges::find(kSteps, key, &std::pair<UINT, Step>::first);
    if (found == std::end(kSteps))
        return false;
    const int cell = StepCell(m_current, found->second, FilledCells());
    if (cell != m_current)
    {
        InvalidateRect(GetCellRect(CurrentHit()), true);
        m_current = cell;
        InvalidateRect(GetCellRect(CurrentHit()), true);
    }
    CClientDC dc(GetSafeHwnd());
    DrawEnlarged(dc, CodeOf(CurrentHit()));
    return true;
}

CDlgSymbol::Hit CDlgSymbol::CurrentHit() const
{
    return {true, m_current % kColumns, m_current / kColumns};
}

std::vector<bool> CDlgSymbol::FilledCells() const
{
    std::vector<bool> filled(kSymbolsPerRow);
    for (int index = 0; index < kSymbolsPerRow; ++index)
        filled[index] = GetGlyph(static_cast<std::uint16_t>(m_baseCode + index + 1)) != L" ";
    while (!filled.empty() && !filled.back())
        filled.pop_back();
    return filled;
}

void CDlgSymbol::KeepInFront()
{
    if (!IsWindowVisible())
        return;
    // Asking for the top of the order does nothing where the window already stands first in it, even though a display
    // of its own may have drawn the owner over it. Through the top of the always-in-front band and back it is placed
    // anew, first of the ordinary windows: in front of its owner, which it was meant to be all along.
    constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, kFlags);
    SetWindowPos(HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
}

void CDlgSymbol::OnActivate(UINT state, CWindow other, bool minimized)
{
    CDialog::OnActivate(state, other, minimized);
    if (state == WA_INACTIVE && m_mode == Mode::Insert && other && other == GetWindow(GW_OWNER))
        PostMessage(kKeepInFrontMessage);
}

CString CDlgSymbol::GetGlyph(std::uint16_t code)
{
    const char bytes[] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    wchar_t units[2] = {};
    const int count = ::MultiByteToWideChar(kKoreanCodePage, MB_ERR_INVALID_CHARS, bytes, 2, units, 2);
    return count > 0 ? CString(std::wstring_view(units, count)) : CString(L" ");
}

std::vector<std::uint16_t>& CDlgSymbol::GetRecentCodes()
{
    static std::vector<std::uint16_t> recent;
    return recent;
}

void CDlgSymbol::ShowModeless(CWindow parent)
{
    if (!GetSafeHwnd() && !Create(IDD_SYMBOL, parent))
    {
        MessageBoxIfEnabled(L"Error creating Dialog");
        return;
    }
    ShowWindow(SW_SHOW);
}

bool CDlgSymbol::OnInitDialog()
{
    CDialog::OnInitDialog();
    const CWindow categories = GetDlgItem(IDC_SYMBOL_CATEGORY);
    for (int index = 0; index < kCategoryCount; ++index)
    {
        const CString name = LoadText(IDS_SYMBOL_CATEGORY_FIRST + index);
        categories.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    categories.SendMessage(CB_SETCURSEL, 0);
    m_categoryKeys.SubclassWindow(categories);
    m_baseCode = GetBaseCode(0);
    m_current = 0;

    // The grid is laid out in pixels, whatever the dialog font makes of the template.
    CRect client = GetClientRect();
    if (client.Width() < kNeededClient.cx || client.Height() < kNeededClient.cy)
    {
        CRect window = GetWindowRect();
        window.right += std::max<int>(kNeededClient.cx - client.Width(), 0);
        window.bottom += std::max<int>(kNeededClient.cy - client.Height(), 0);
        SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER);
    }
    CenterWindow();
    return true;
}

void CDlgSymbol::OnCategory()
{
    const int category = static_cast<int>(GetDlgItem(IDC_SYMBOL_CATEGORY).SendMessage(CB_GETCURSEL));
    if (category >= 0 && category < kCategoryCount)
        m_baseCode = GetBaseCode(category);
    // The keys' cell stays where it was if the new set holds a symbol there, else it goes to the nearest one before.
    const std::vector<bool> filled = FilledCells();
    m_current = std::min(m_current, std::max(CountOf(filled) - 1, 0));
    if (m_current < CountOf(filled) && !filled[m_current])
        m_current = StepCell(m_current, Step::Left, filled);
    InvalidateRect(GridRect(), true);
}

void CDlgSymbol::OnCancel()
{
    if (m_mode == Mode::Pick)
    {
        CDialog::OnCancel();
        return;
    }
    ShowWindow(SW_HIDE);
    if (CTavoView* view = m_doc.GetView())
        view->SetFocus();
}

std::optional<CDlgSymbol::Hit> CDlgSymbol::HitTest(CPoint point) const
{
    const CRect grid = GridRect();
    const CRect recent = RecentRect();
    if (point.x < grid.left || point.x >= grid.right)
        return std::nullopt;
    Hit hit;
    hit.column = (point.x - grid.left) / kCell;
    if (point.y >= grid.top && point.y < grid.bottom)
        hit.row = (point.y - grid.top) / kCell;
    else if (point.y >= recent.top && point.y < recent.bottom)
        hit.inGrid = false;
    else
        return std::nullopt;
    // A blank cell holds no symbol. Were it a hit, a click there would push the oldest recent symbol out for nothing
    // and hand a blank back to the bullet picker, so it is none.
    const std::optional<std::uint16_t> code = CodeOf(hit);
    if (!code || GetGlyph(*code) == L" ")
        return std::nullopt;
    return hit;
}

std::optional<std::uint16_t> CDlgSymbol::CodeOf(const Hit& hit) const
{
    if (!hit.inGrid)
    {
        const std::vector<std::uint16_t>& recent = GetRecentCodes();
        return hit.column < CountOf(recent) ? std::optional(recent[hit.column]) : std::nullopt;
    }
    const int index = hit.column + kColumns * hit.row;
    if (index >= kSymbolsPerRow)
        return std::nullopt;
    return static_cast<std::uint16_t>(m_baseCode + index + 1);
}

CRect CDlgSymbol::GetCellRect(const Hit& hit) const
{
    const int top = hit.inGrid ? kGridCorner.y + hit.row * kCell : kRecentTop;
    const int left = kGridCorner.x + hit.column * kCell;
    return {left, top, left + kCell, top + kCell};
}

void CDlgSymbol::OnPaint()
{
    CPaintDC dc(GetSafeHwnd());
    const CScopedSymbolFont font(dc, kGlyphHeight);
    ::SetBkColor(dc, RGB(255, 255, 255));
    ::SetBkMode(dc, TRANSPARENT);
    dc.FillSolidRect(GridRect(), RGB(255, 255, 255));
    dc.FillSolidRect(RecentRect(), RGB(255, 255, 255));
    const HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    for (int column = 0; column <= kColumns; ++column)
    {
        const int x = kGridCorner.x + column * kCell;
        for (const CRect area : {GridRect(), RecentRect()})
        {
            ::MoveToEx(dc, x, area.top, nullptr);
            ::LineTo(dc, x, area.bottom);
        }
    }
    for (int row = 0; row <= kGridRows; ++row)
    {
        ::MoveToEx(dc, kGridCorner.x, kGridCorner.y + row * kCell, nullptr);
        ::LineTo(dc, GridRect().right, kGridCorner.y + row * kCell);
    }
    for (const int y : {RecentRect().top, RecentRect().bottom})
    {
        ::MoveToEx(dc, kGridCorner.x, y, nullptr);
        ::LineTo(dc, RecentRect().right, y);
    }
    ::SelectObject(dc, oldPen);
    DrawEnlarged(dc, std::nullopt);

    for (int index = 0; index < kSymbolsPerRow; ++index)
    {
        const Hit hit{true, index % kColumns, index / kColumns};
        DrawGlyph(dc, GetGlyph(static_cast<std::uint16_t>(m_baseCode + index + 1)), GetCellRect(hit));
    }
    const std::vector<std::uint16_t>& recent = GetRecentCodes();
    for (size_t index = 0; index < recent.size(); ++index)
        DrawGlyph(dc, GetGlyph(recent[index]), GetCellRect({false, static_cast<int>(index), 0}));
    DrawCurrent(dc);
}

void CDlgSymbol::DrawCurrent(CDC& dc) const
{
    CRect cell = GetCellRect(CurrentHit());
    cell.DeflateRect(2, 2);
    ::DrawFocusRect(dc, &cell);
}

void CDlgSymbol::DrawEnlarged(CDC& dc, std::optional<std::uint16_t> code) const
{
    CRect view = kEnlarged;
    dc.FillSolidRect(view, RGB(255, 255, 255));
    ::DrawEdge(dc, &view, EDGE_ETCHED, BF_RECT);
    if (!code)
        return;
    const CScopedSymbolFont font(dc, kEnlargedHeight);
    ::SetBkMode(dc, TRANSPARENT);
    DrawGlyph(dc, GetGlyph(*code), kEnlarged);
}

void CDlgSymbol::OnMouseMove(UINT, CPoint point)
{
    CClientDC dc(GetSafeHwnd());
    const std::optional<Hit> hit = HitTest(point);
    DrawEnlarged(dc, hit ? CodeOf(*hit) : std::nullopt);
}

void CDlgSymbol::ToggleHighlight()
{
    if (!m_highlight)
        return;
    CClientDC dc(GetSafeHwnd());
    const int oldRop = ::SetROP2(dc, R2_XORPEN);
    const HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(WHITE_PEN));
    const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    CRect rect = *m_highlight;
    rect.DeflateRect(1, 1);
    ::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::SetROP2(dc, oldRop);
}

void CDlgSymbol::OnLButtonDown(UINT, CPoint point)
{
    const std::optional<Hit> hit = HitTest(point);
    const std::optional<std::uint16_t> code = hit ? CodeOf(*hit) : std::nullopt;
    if (!code)
        return;
    m_highlight = GetCellRect(*hit);
    ToggleHighlight();
    if (hit->inGrid)
    {
        if (const int cell = hit->column + kColumns * hit->row; cell != m_current)
        {
            InvalidateRect(GetCellRect(CurrentHit()), true);
            m_current = cell;
            // Drawn at once: a repaint of the cell now would take the pressed outline away before the release does.
            CClientDC dc(GetSafeHwnd());
            DrawCurrent(dc);
        }
    }
    Take(*code, hit->inGrid);
    if (m_mode == Mode::Pick)
        return;
    if (CTavoView* view = m_doc.GetView())
        view->SetFocus();
}

void CDlgSymbol::Take(std::uint16_t code, bool fromGrid)
{
    if (fromGrid)
    {
        std::vector<std::uint16_t>& recent = GetRecentCodes();
        if (recent.empty() || recent.front() != code)
        {
            if (recent.size() >= kMostRecent)
                recent.pop_back();
            recent.insert(recent.begin(), code);
        }
        InvalidateRect(RecentRect(), true);
    }
    Insert(code);
}

void CDlgSymbol::Insert(std::uint16_t code)
{
    if (m_mode == Mode::Pick)
    {
        m_pickedCode = code;
        EndDialog(IDOK);
        return;
    }
    m_doc.GetCaret().TypeChar(GetGlyph(code)[0], CellKind::Character, {}, true);
}

void CDlgSymbol::OnLButtonUp(UINT, CPoint)
{
    ToggleHighlight();
    m_highlight.reset();
}
