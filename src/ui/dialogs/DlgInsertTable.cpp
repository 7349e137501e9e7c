#include "ui/dialogs/DlgInsertTable.h"

#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "framework/core/Module.h"
#include "model/frame/Frame.h"
#include "resources/ids/DocumentDialogIds.h"
#include "resources/ids/PickerIds.h"
#include "tables/TableEditor.h"
#include "tables/dialogs/GridPreview.h"

namespace
{
constexpr int kTwipsPerInch = 1440;
constexpr int kTenthMmPerInch = 254;

// What the process accepted last.
struct RememberedCounts
{
    int rows;
    int columns;
};
RememberedCounts g_insertTableCounts{4, 5};

int MmToTwips(int mm)
{
    return MulDiv(mm, kTwipsPerInch * 10, kTenthMmPerInch);
}

int TwipsToMm(int twips)
{
    return MulDiv(twips, kTenthMmPerInch, kTwipsPerInch * 10);
}

void FillKindCombo(CWindow dialog, int id, std::initializer_list<UINT> texts)
{
    for (const UINT text : texts)
        dialog.SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadText(text).c_str()));
}
} // namespace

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

    // The arrows stop where OK stops: counts past these would only be refused. A range taken from the character size
    // would let the columns spin far past the 63 a table can hold.
    SetGridSpinRange(*this, IDC_GRID_ROWS_SPIN, kMaxRows);
    SetGridSpinRange(*this, IDC_GRID_COLUMNS_SPIN, kMaxColumns);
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
    DrawGridPreviewItem(item.hDC, item.rcItem, ReadGridCount(*this, IDC_GRID_ROWS, kMaxRows),
                        ReadGridCount(*this, IDC_GRID_COLUMNS, kMaxColumns));
}
