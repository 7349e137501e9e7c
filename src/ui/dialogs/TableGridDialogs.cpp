// The two dialogs that ask for a grid of rows and columns and preview it.

#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "framework/core/Module.h"
#include "framework/gdi/DC.h"
#include "framework/gdi/GdiObject.h"
#include "model/CurrentDocument.h"
#include "model/frame/Frame.h"
#include "resources/ids/DocumentDialogIds.h"
#include "resources/ids/PickerIds.h"
#include "tables/TableEditor.h"
#include "ui/dialogs/DlgCellSplit.h"
#include "ui/dialogs/DlgInsertTable.h"

namespace
{
constexpr int kTwipsPerInch = 1440;
constexpr int kTenthMmPerInch = 254;
constexpr int kPreviewMarginTenths = 1; // of the item's width and height, on each side
constexpr int kTenths = 10;

// What the process accepted last.
struct RememberedCounts
{
    int rows;
    int columns;
};
RememberedCounts g_insertTableCounts{4, 5};
RememberedCounts g_cellSplitCounts{1, 2};

int MmToTwips(int mm)
{
    return MulDiv(mm, kTwipsPerInch * 10, kTenthMmPerInch);
}

int TwipsToMm(int twips)
{
    return MulDiv(twips, kTenthMmPerInch, kTwipsPerInch * 10);
}

// A count field that holds no number counts as one row or column.
int ReadCount(CWindow dialog, int id, int maximum)
{
    return std::clamp(dialog.GetDlgItemInt(id), 1, maximum);
}

void SetSpinRange(CWindow dialog, int id, int maximum)
{
    dialog.SendDlgItemMessage(id, UDM_SETRANGE32, 1, maximum);
}

void FillKindCombo(CWindow dialog, int id, std::initializer_list<UINT> texts)
{
    for (const UINT text : texts)
        dialog.SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadText(text).c_str()));
}
} // namespace

void DrawGridPreview(HDC handle, const RECT& rect, int rows, int columns)
{
    rows = std::clamp(rows, 1, CDlgInsertTable::kMaxRows);
    columns = std::clamp(columns, 1, CDlgInsertTable::kMaxColumns);
    CDC dc(handle);
    dc.FillSolidRect(rect, RGB(255, 255, 255));
    const CRect item(rect);
    const CRect grid(item.left + item.Width() * kPreviewMarginTenths / kTenths,
                     item.top + item.Height() * kPreviewMarginTenths / kTenths,
                     item.left + item.Width() * (kTenths - kPreviewMarginTenths) / kTenths,
                     item.top + item.Height() * (kTenths - kPreviewMarginTenths) / kTenths);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    const CScopedSelect selectPen(dc, pen);
    const CScopedSelect noFill(dc, ::GetStockObject(NULL_BRUSH));
    dc.Rectangle(grid);
    // More lines than pixels would only paint the grid black, one pixel at a time.
    const int innerRows = std::min(rows, std::max<int>(grid.Height(), 1));
    const int innerColumns = std::min(columns, std::max<int>(grid.Width(), 1));
    for (int row = 1; row < innerRows; ++row)
    {
        const int y = grid.top + MulDiv(grid.Height(), row, innerRows);
        dc.MoveTo(grid.left, y);
        dc.LineTo(grid.right, y);
    }
    for (int column = 1; column < innerColumns; ++column)
    {
        const int x = grid.left + MulDiv(grid.Width(), column, innerColumns);
        dc.MoveTo(x, grid.top);
        dc.LineTo(x, grid.bottom);
    }
}

// ---- Insert Table

BEGIN_MESSAGE_MAP(CDlgInsertTable, CBaseDialog)
    ON_BN_CLICKED(IDC_TABLE_INLINE, UpdateEnabledStates)
    ON_BN_CLICKED(IDC_TABLE_FLOATING, UpdateEnabledStates)
    ON_CBN_SELCHANGE(IDC_TABLE_WIDTH_KIND, UpdateEnabledStates)
    ON_CBN_SELCHANGE(IDC_TABLE_HEIGHT_KIND, UpdateEnabledStates)
    ON_EN_CHANGE(IDC_GRID_ROWS, OnCountChanged)
    ON_EN_CHANGE(IDC_GRID_COLUMNS, OnCountChanged)
END_MESSAGE_MAP()

CDlgInsertTable::CDlgInsertTable(CTavoWordDoc& document, CWindow parent)
    : CBaseDialog(IDD_INSERT_TABLE, parent), m_columns(g_insertTableCounts.columns), m_rows(g_insertTableCounts.rows),
      m_document(document)
{
}

void CDlgInsertTable::DoDataExchange(CDataExchange& dx)
{
    DDX_Control(dx, IDC_TABLE_WIDTH_VALUE, m_widthValue);
    DDX_Control(dx, IDC_TABLE_HEIGHT_VALUE, m_heightValue);
    DDX_Text(dx, IDC_GRID_COLUMNS, m_columns);
    DDV_MinMaxInt(dx, m_columns, 1, kMaxColumns);
    DDX_Text(dx, IDC_GRID_ROWS, m_rows);
    DDV_MinMaxInt(dx, m_rows, 1, kMaxRows);
    DDX_CBIndex(dx, IDC_TABLE_WIDTH_KIND, m_widthKind);
    DDX_CBIndex(dx, IDC_TABLE_HEIGHT_KIND, m_heightKind);
    DDX_Radio(dx, IDC_TABLE_INLINE, m_placement);
}

bool CDlgInsertTable::OnInitDialog()
{
    FillKindCombo(*this, IDC_TABLE_WIDTH_KIND, {IDS_TABLE_FIT_PARAGRAPH, IDS_TABLE_FIT_COLUMN, IDS_TABLE_CUSTOM_SIZE});
    FillKindCombo(*this, IDC_TABLE_HEIGHT_KIND, {IDS_TABLE_HEIGHT_AUTO, IDS_TABLE_CUSTOM_SIZE});
    CBaseDialog::OnInitDialog();

    const CCaret& caret = m_document.GetCaret();
    const CaretMode mode = caret.GetMode();
    m_floating = mode != CaretMode::Caret && mode != CaretMode::Selection;
    CTableEditor& tables = m_document.GetTableEditor();
    tables.GetNewTableSettings().placement = m_floating ? TablePlacement::Floating : TablePlacement::Inline;
    tables.LeaveTable();

    SetSpinRange(*this, IDC_GRID_ROWS_SPIN, kMaxRows);
    SetSpinRange(*this, IDC_GRID_COLUMNS_SPIN, kMaxColumns);
    for (CUnitSpinEdit* edit : {&m_widthValue, &m_heightValue})
    {
        edit->SetUnit(IDS_UNIT_MM);
        edit->SetRange(0, kMaxSizeMm);
    }
    if (m_floating)
    {
        m_placement = static_cast<int>(TablePlacement::Floating);
        EnableDlgItem(IDC_TABLE_INLINE, false);
    }
    else
    {
        m_placement = static_cast<int>(TablePlacement::Inline);
        if (const CFrame* frame = caret.GetFrame())
            m_widthMm = std::clamp(TwipsToMm(frame->GetWidth()), 0, kMaxSizeMm);
    }
    m_widthKind = 0;
    m_heightKind = 0;
    UpdateData(false);
    m_widthValue.SetValue(m_widthMm);
    m_heightValue.SetValue(m_heightMm);
    UpdateEnabledStates();
    return true;
}

void CDlgInsertTable::UpdateEnabledStates()
{
    const bool inline_ = IsDlgButtonChecked(IDC_TABLE_INLINE);
    EnableDlgItem(IDC_TABLE_WIDTH_KIND, inline_);
    EnableDlgItem(IDC_TABLE_HEIGHT_KIND, inline_);
    const auto kind = [this](int id) { return static_cast<int>(SendDlgItemMessage(id, CB_GETCURSEL)); };
    m_widthValue.EnableWindow(inline_ && kind(IDC_TABLE_WIDTH_KIND) == static_cast<int>(TableWidthMode::Custom));
    m_heightValue.EnableWindow(inline_ && kind(IDC_TABLE_HEIGHT_KIND) == static_cast<int>(TableHeightMode::Custom));
}

void CDlgInsertTable::OnCountChanged()
{
    InvalidatePreviewCtrl(*this);
}

void CDlgInsertTable::OnOK()
{
    ReleaseFocus();
    m_widthValue.CommitText();
    m_heightValue.CommitText();
    if (!UpdateData(true))
        return;
    g_insertTableCounts = {m_rows, m_columns};
    m_widthMm = static_cast<int>(m_widthValue.GetValue());
    m_heightMm = static_cast<int>(m_heightValue.GetValue());
    CDialog::OnOK();
}

NewTableSettings CDlgInsertTable::GetSettings() const
{
    NewTableSettings settings;
    settings.size = {m_rows, m_columns};
    // In text the user may still choose a floating table.
    settings.placement = m_floating || m_placement == static_cast<int>(TablePlacement::Floating)
                             ? TablePlacement::Floating
                             : TablePlacement::Inline;
    settings.widthMode = static_cast<TableWidthMode>(std::clamp(m_widthKind, 0, 2));
    settings.heightMode = static_cast<TableHeightMode>(std::clamp(m_heightKind, 0, 1));
    settings.width = MmToTwips(m_widthMm);
    settings.height = MmToTwips(m_heightMm);
    return settings;
}

void CDlgInsertTable::OnDrawItem(int id, DRAWITEMSTRUCT& item)
{
    if (id != IDC_PREVIEW || item.itemAction != ODA_DRAWENTIRE)
        return CBaseDialog::OnDrawItem(id, item);
    DrawGridPreview(item.hDC, item.rcItem, ReadCount(*this, IDC_GRID_ROWS, kMaxRows),
                    ReadCount(*this, IDC_GRID_COLUMNS, kMaxColumns));
}

// ---- Split Cells

BEGIN_MESSAGE_MAP(CDlgCellSplit, CDialog)
    ON_EN_CHANGE(IDC_GRID_ROWS, OnCountChanged)
    ON_EN_CHANGE(IDC_GRID_COLUMNS, OnCountChanged)
END_MESSAGE_MAP()

CDlgCellSplit::CDlgCellSplit(CWindow parent, CTavoWordDoc* document)
    : CDialog(IDD_CELL_SPLIT, parent), m_choice{g_cellSplitCounts.rows, g_cellSplitCounts.columns, false},
      m_document(document ? document : g_pCurrentDoc)
{
}

void CDlgCellSplit::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, IDC_GRID_COLUMNS, m_choice.columns);
    DDV_MinMaxInt(dx, m_choice.columns, 1, kMaxCount);
    DDX_Text(dx, IDC_GRID_ROWS, m_choice.rows);
    DDV_MinMaxInt(dx, m_choice.rows, 1, kMaxCount);
    DDX_Check(dx, IDC_CELL_SPLIT_MERGE, m_choice.mergeFirst);
}

bool CDlgCellSplit::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetSpinRange(*this, IDC_GRID_ROWS_SPIN, kMaxCount);
    SetSpinRange(*this, IDC_GRID_COLUMNS_SPIN, kMaxCount);
    const bool rectangular = m_document && m_document->GetTableEditor().IsSelectionRectangular();
    EnableDlgItem(IDC_CELL_SPLIT_MERGE, rectangular);
    return true;
}

void CDlgCellSplit::OnCountChanged()
{
    InvalidatePreviewCtrl(*this);
}

void CDlgCellSplit::OnOK()
{
    if (!UpdateData(true))
        return;
    g_cellSplitCounts = {m_choice.rows, m_choice.columns};
    CDialog::OnOK();
}

void CDlgCellSplit::OnDrawItem(int id, DRAWITEMSTRUCT& item)
{
    if (id != IDC_PREVIEW || item.itemAction != ODA_DRAWENTIRE)
        return CDialog::OnDrawItem(id, item);
    DrawGridPreview(item.hDC, item.rcItem, ReadCount(*this, IDC_GRID_ROWS, kMaxCount),
                    ReadCount(*this, IDC_GRID_COLUMNS, kMaxCount));
}
