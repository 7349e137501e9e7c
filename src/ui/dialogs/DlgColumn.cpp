#include "ui/dialogs/DlgColumn.h"

#include "drawing/style/LineType.h"
#include "framework/core/Module.h"
#include "framework/core/ScopeGuard.h"
#include "framework/window/DataExchange.h"
#include "resources/ids/DialogIds.h"
#include "resources/ids/PickerIds.h"
#include "ui/pickers/BitmapMenu.h"
#include "ui/pickers/ColorPopup.h"

namespace
{
constexpr int kWidestColumn = 2000; // millimetres
constexpr int kNarrowestColumn = 5;
constexpr int kDefaultGap = 6;
constexpr int kSkippedBelow = 6; // entries narrower than this give nothing when a column is widened

enum Preset
{
    One,
    Two,
    Three,
    Left,
    Right,
};
constexpr int kPresetCount = 5;
} // namespace

BEGIN_MESSAGE_MAP(CDlgColumn, CPageSetupDialog)
    ON_EN_CHANGE(IDC_COLUMN_COUNT, OnCount)
    ON_NOTIFY_RANGE(NM_RETURN, IDC_COLUMN_WIDTH_FIRST, IDC_COLUMN_GAP_FIRST + 2, OnValueChanged)
    ON_BN_CLICKED(IDC_COLUMN_EQUAL, OnEqual)
    ON_BN_CLICKED(IDC_COLUMN_LINE_TYPE, OnLineType)
    ON_BN_CLICKED(IDC_COLUMN_LINE_WIDTH, OnLineWidth)
    ON_BN_CLICKED(IDC_COLUMN_LINE_COLOR, OnLineColor)
END_MESSAGE_MAP()

CDlgColumn::CDlgColumn(CTavoWordDoc& doc, CWindow parent) : CPageSetupDialog(IDD_COLUMN, doc, parent) {}

bool CDlgColumn::OnInitDialog()
{
    CPageSetupDialog::OnInitDialog();
    CDataExchange exchange(*this, false);
    DDX_Control(exchange, IDC_COLUMN_APPLY_TO, m_applyTo);
    DDX_Control(exchange, IDC_COLUMN_LINE_TYPE, m_lineType);
    DDX_Control(exchange, IDC_COLUMN_LINE_WIDTH, m_lineWidth);
    DDX_Control(exchange, IDC_COLUMN_LINE_COLOR, m_lineColor);
    for (int index = 0; index < kVisibleColumns; ++index)
    {
        m_widths[index].SubclassDlgItem(IDC_COLUMN_WIDTH_FIRST + index, this);
        m_widths[index].SetUnit(IDS_UNIT_MM);
        m_widths[index].SetRange(1, kWidestColumn);
        m_gaps[index].SubclassDlgItem(IDC_COLUMN_GAP_FIRST + index, this);
        m_gaps[index].SetUnit(IDS_UNIT_MM);
        m_gaps[index].SetRange(0, kWidestColumn);
    }
    // The columns are laid between the page's own margins, gutter included, and OK stores the margins as they came.
    LoadInMillimetres(GutterShown::InMargin);

    for (int preset = 0; preset < kPresetCount; ++preset)
    {
        m_presetPictures[preset].LoadBitmap(IDB_COLUMN_PRESET_FIRST + preset);
        GetDlgItem(IDC_COLUMN_PRESET_FIRST + preset)
            .SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_presetPictures[preset].GetSafeHandle()));
    }
    m_applyTo.AddString(LoadText(IDS_APPLY_WHOLE_DOCUMENT));
    m_applyTo.AddString(LoadText(IDS_APPLY_THIS_PAGE_FORWARD));
    m_applyTo.SetCurSel(0);
    GetDlgItem(IDC_COLUMN_COUNT_SPIN).SendMessage(UDM_SETRANGE32, 1, kMostColumns);
    PaintLineButtons();

    CColumnSet& a = GetSetA();
    CheckDlgButton(IDC_COLUMN_FROM_LEFT + static_cast<int>(a.columnDirection), BST_CHECKED);
    m_count = a.GetColumnCount(0);
    // The preset that made the columns, unless they have been changed to another count since.
    const int preset = a.preset;
    const int presetCount = preset <= Three ? preset + 1 : 2;
    if (preset < kPresetCount && presetCount == m_count)
        CheckPreset(preset);
    else
        CheckMatchingPreset(m_count);
    m_initialized = true;
    Refresh();
    return true;
}

int CDlgColumn::GetTextWidth() const
{
    const CColumnSet& a = const_cast<CDlgColumn*>(this)->GetSetA();
    if (a.IsVertical())
        return m_values.setup.paperHeight - a.topMargin - a.bottomMargin;
    return m_values.setup.paperWidth - a.leftMargin - a.rightMargin;
}

void CDlgColumn::PaintLineButtons()
{
    const ColumnRule& rule = GetSetA().columnRule;
    PaintBitmapCell(m_lineType.GetImage(), std::max(static_cast<int>(rule.type), 1) - 1, kLineTypeGrid);
    PaintBitmapCell(m_lineWidth.GetImage(), std::max(GetLineWidthIndex(rule.width), 0), kLineWidthGrid);
    CColorPopup::PaintColorSample(m_lineColor.GetImage(), rule.color);
    const bool hasLine = rule.color != kNoColor;
    m_lineType.EnableWithImage(hasLine);
    m_lineWidth.EnableWithImage(hasLine);
    for (CColorButton* button : {&m_lineType, &m_lineWidth, &m_lineColor})
        button->Invalidate();
}

void CDlgColumn::Refresh(int editedId)
{
    const CScopedValue refreshing(m_refreshing, true);
    CColumnSet& a = GetSetA();
    const int count = a.GetColumnCount(0);
    if (editedId != IDC_COLUMN_COUNT)
        SetDlgItemInt(IDC_COLUMN_COUNT, count);
    for (int id = IDC_COLUMN_FROM_LEFT; id <= IDC_COLUMN_TWO_PAGES; ++id)
        GetDlgItem(id).EnableWindow(count > 1);
    const int lastScroll = std::max(count - kVisibleColumns, 0);
    if (std::exchange(m_scrolledCount, count) != count)
        m_scroll = 0;
    m_scroll = std::clamp(m_scroll, 0, lastScroll);
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_POS, 0, lastScroll, 0, m_scroll, 0};
    ::SetScrollInfo(GetDlgItem(IDC_COLUMN_SCROLL), SB_CTL, &info, TRUE);
    for (int row = 0; row < kVisibleColumns; ++row)
    {
        const int column = m_scroll + row;
        const bool exists = column < count;
        SetDlgItemText(IDC_COLUMN_LABEL_FIRST + row, exists ? CString::FromInt(column + 1) + L":" : CString());
        m_widths[row].EnableWindow(exists);
        if (exists && editedId != IDC_COLUMN_WIDTH_FIRST + row)
            m_widths[row].SetValue(a.columnWidths[0][column]);
        else if (!exists)
            m_widths[row].ShowEmpty();
        const bool hasGap = column + 1 < count;
        m_gaps[row].EnableWindow(hasGap);
        if (hasGap && editedId != IDC_COLUMN_GAP_FIRST + row)
            m_gaps[row].SetValue(a.columnGaps[0][column]);
        else if (!hasGap)
            m_gaps[row].ShowEmpty();
    }
    InvalidatePreviewCtrl(*this);
}

void CDlgColumn::LayOutEqual(int count)
{
    const CSize paper(m_values.setup.paperWidth, m_values.setup.paperHeight);
    GetSetA().SetColumns(paper, std::nullopt, count, kDefaultGap);
    GetSetA().NumberColumns();
    if (m_values.numbering.GetBookbinding() == Bookbinding::FacingPages)
    {
        GetSetB().SetColumns(paper, std::nullopt, count, kDefaultGap);
        GetSetB().NumberColumns();
    }
}

// "Left" and "Right" are two unequal columns, so only one to three equal columns match a preset.
void CDlgColumn::CheckMatchingPreset(int count)
{
    CheckPreset(count >= 1 && count <= Three + 1 ? count - 1 : kPresetCount);
}

// A preset outside the buttons unchecks them all.
void CDlgColumn::CheckPreset(int preset)
{
    for (int button = 0; button < kPresetCount; ++button)
        CheckDlgButton(IDC_COLUMN_PRESET_FIRST + button, button == preset ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgColumn::OnCount()
{
    if (!m_initialized)
        return;
    const CString text = GetDlgItemText(IDC_COLUMN_COUNT);
    const int typed = CUnitSpinEdit::ParseText(text);
    const int count = std::clamp(typed, 1, kMostColumns);
    if (count != typed && !text.IsEmpty())
        SetDlgItemInt(IDC_COLUMN_COUNT, count);
    // Also while the fields are refreshed, so that the box follows the count the dialog opens with.
    GetDlgItem(IDC_COLUMN_EQUAL).EnableWindow(count > 1);
    if (m_refreshing || count == m_count)
        return;
    m_count = count;
    LayOutEqual(count);
    Refresh(IDC_COLUMN_COUNT);
    if (!m_applyingPreset)
        CheckMatchingPreset(count);
}

void CDlgColumn::OnPreset(int preset)
{
    const CScopedValue applying(m_applyingPreset, true);
    GetSetA().preset = GetSetB().preset = static_cast<std::uint8_t>(preset);
    m_count = 0; // lay the columns out again
    if (preset <= Three)
    {
        if (preset != One)
            CheckDlgButton(IDC_COLUMN_EQUAL, BST_CHECKED);
        SetDlgItemInt(IDC_COLUMN_COUNT, preset + 1);
        OnCount();
    }
    else
    {
        CheckDlgButton(IDC_COLUMN_EQUAL, BST_UNCHECKED);
        SetDlgItemInt(IDC_COLUMN_COUNT, 2);
        OnCount();
        JoinThirds(GetSetA(), preset == Left);
        // Facing pages share their columns; each page joins the thirds of its own text width, beside its own gutter.
        if (m_values.numbering.GetBookbinding() == Bookbinding::FacingPages)
            JoinThirds(GetSetB(), preset == Left);
    }
    Refresh();
}

// Three equal columns, of which two are joined with the gap between them: the last two for a wide right column, the
// first two for a wide left one.
void CDlgColumn::JoinThirds(CColumnSet& set, bool wideRight) const
{
    CColumnSet thirds = set;
    thirds.SetColumns({m_values.setup.paperWidth, m_values.setup.paperHeight}, std::nullopt, 3, kDefaultGap);
    const auto& widths = thirds.columnWidths[0];
    const auto& gaps = thirds.columnGaps[0];
    for (int band = 0; band < set.GetBandCount(); ++band)
    {
        set.columnWidths[band][0] = wideRight ? widths[0] : widths[0] + gaps[0] + widths[1];
        set.columnGaps[band][0] = wideRight ? gaps[0] : gaps[1];
        set.columnWidths[band][1] = wideRight ? widths[1] + gaps[1] + widths[2] : widths[2];
    }
}

void CDlgColumn::OnValueChanged(NMHDR& notification)
{
    if (!m_initialized || m_refreshing || m_applyingPreset)
        return;
    const int id = static_cast<int>(notification.idFrom);
    const bool isWidth = id < IDC_COLUMN_GAP_FIRST;
    const int row = id - (isWidth ? IDC_COLUMN_WIDTH_FIRST : IDC_COLUMN_GAP_FIRST);
    CUnitSpinEdit& edit = isWidth ? m_widths[row] : m_gaps[row];
    int value = static_cast<int>(edit.GetValue());
    if (isWidth && value < kNarrowestColumn)
    {
        value = kNarrowestColumn;
        edit.SetValue(value);
    }
    CColumnSet& a = GetSetA();
    const int count = a.GetColumnCount(0);
    // The widths and gaps in order: w1, g1, w2, g2 ... wN.
    std::vector<int> entries;
    for (int column = 0; column < count; ++column)
    {
        entries.push_back(a.columnWidths[0][column]);
        if (column + 1 < count)
            entries.push_back(a.columnGaps[0][column]);
    }
    const size_t changed = 2 * static_cast<size_t>(m_scroll + row) + (isWidth ? 0 : 1);
    if (changed >= entries.size())
        return;
    entries[changed] = value;
    int excess = std::accumulate(entries.begin(), entries.end(), 0) - GetTextWidth();
    for (size_t index = entries.size(); index-- > 0 && excess > 0;)
    {
        if (entries[index] < kSkippedBelow)
            continue;
        if (entries[index] <= excess)
        {
            excess -= entries[index] - kNarrowestColumn;
            entries[index] = kNarrowestColumn;
        }
        else
        {
            entries[index] -= excess;
            excess = 0;
        }
    }
    for (int band = 0; band < a.GetBandCount(); ++band)
    {
        for (int column = 0; column < count; ++column)
        {
            a.columnWidths[band][column] = entries[2 * column];
            if (column + 1 < count)
                a.columnGaps[band][column] = entries[2 * column + 1];
        }
    }
    // Facing pages share their columns; each set keeps its own margins, as the gutter stands on opposite sides.
    if (m_values.numbering.GetBookbinding() == Bookbinding::FacingPages)
    {
        CColumnSet& b = GetSetB();
        b.columnCounts = a.columnCounts;
        b.columnWidths = a.columnWidths;
        b.columnGaps = a.columnGaps;
        b.columnOrder = a.columnOrder;
    }
    CheckDlgButton(IDC_COLUMN_EQUAL, BST_UNCHECKED);
    Refresh(id);
}

void CDlgColumn::OnEqual()
{
    if (!m_initialized || !IsDlgButtonChecked(IDC_COLUMN_EQUAL))
        return;
    LayOutEqual(m_count);
    Refresh();
    CheckMatchingPreset(m_count);
}

void CDlgColumn::OnOrder(ColumnDirection order)
{
    GetSetA().columnDirection = GetSetB().columnDirection = order;
    m_count = 0;
    OnCount();
}

bool CDlgColumn::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && m_initialized)
    {
        if (id >= IDC_COLUMN_PRESET_FIRST && id <= IDC_COLUMN_PRESET_LAST)
        {
            OnPreset(id - IDC_COLUMN_PRESET_FIRST);
            return true;
        }
        if (id >= IDC_COLUMN_FROM_LEFT && id <= IDC_COLUMN_TWO_PAGES)
        {
            OnOrder(static_cast<ColumnDirection>(id - IDC_COLUMN_FROM_LEFT));
            return true;
        }
    }
    return CPageSetupDialog::OnCommand(wParam, lParam);
}

void CDlgColumn::OnVScroll(UINT code, int position, CWindow bar)
{
    if (bar.GetSafeHwnd() != GetDlgItem(IDC_COLUMN_SCROLL).GetSafeHwnd())
    {
        CPageSetupDialog::OnVScroll(code, position, bar);
        return;
    }
    const int last = std::max(GetSetA().GetColumnCount(0) - kVisibleColumns, 0);
    switch (code)
    {
    case SB_LINEDOWN:
    case SB_PAGEDOWN: m_scroll = std::min(m_scroll + 1, last); break;
    case SB_LINEUP:
    case SB_PAGEUP: m_scroll = std::max(m_scroll - 1, 0); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: m_scroll = std::clamp(position, 0, last); break;
    case SB_TOP: m_scroll = 0; break;
    case SB_BOTTOM: m_scroll = last; break;
    default: return;
    }
    Refresh();
}

void CDlgColumn::OnLineType()
{
    if (const std::optional<int> cell = m_lineType.PickFromGrid(kLineTypeGrid))
    {
        GetSetA().columnRule.type = GetSetB().columnRule.type = static_cast<LineType>(*cell + 1);
        PaintLineButtons();
        Refresh();
    }
}

void CDlgColumn::OnLineWidth()
{
    const std::optional<int> cell = m_lineWidth.PickFromGrid(kLineWidthGrid);
    if (cell && *cell >= 0 && *cell < static_cast<int>(kLineWidths.size()))
    {
        GetSetA().columnRule.width = GetSetB().columnRule.width = kLineWidths[*cell];
        PaintLineButtons();
        Refresh();
    }
}

void CDlgColumn::OnLineColor()
{
    CColorPopup popup(CColorPopup::NoColor::Offered);
    if (const std::optional<COLORREF> color = popup.TrackPopup(*this, m_lineColor.GetPopupPoint()))
    {
        const COLORREF chosen = *color == CLR_NONE ? kNoColor : *color;
        GetSetA().columnRule.color = GetSetB().columnRule.color = chosen;
        PaintLineButtons();
        Refresh();
    }
}

void CDlgColumn::OnOK()
{
    ReleaseFocus();
    for (CUnitSpinEdit* edit : {&m_widths[0], &m_widths[1], &m_widths[2], &m_gaps[0], &m_gaps[1], &m_gaps[2]})
        edit->CommitText();
    // "This page forward" changes the caret's page and every page after it.
    m_scope = m_applyTo.GetCurSel() == 0 ? PageSetupScope::AllPages : PageSetupScope::FromCurrentPage;
    StoreInTwips();
    CPageSetupDialog::OnOK();
}

void CDlgColumn::OnDrawItem(int id, DRAWITEMSTRUCT& item)
{
    if (id != IDC_COLUMN_PREVIEW || !(item.itemAction & ODA_DRAWENTIRE))
    {
        CPageSetupDialog::OnDrawItem(id, item);
        return;
    }
    DrawPreview(item);
}
