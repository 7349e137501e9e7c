#include "tables/dialogs/DlgCellSplit.h"

#include "document/TavoWordDoc.h"
#include "model/CurrentDocument.h"
#include "resources/ids/DocumentDialogIds.h"
#include "resources/ids/PickerIds.h"
#include "tables/TableEditor.h"
#include "ui/dialogs/BaseDialog.h"

namespace
{
// What the process accepted last.
struct RememberedCounts
{
    int rows;
    int columns;
};
RememberedCounts g_cellSplitCounts{1, 2};
} // namespace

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
    SetGridSpinRange(*this, IDC_GRID_ROWS_SPIN, kMaxCount);
    SetGridSpinRange(*this, IDC_GRID_COLUMNS_SPIN, kMaxCount);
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
    DrawGridPreviewItem(item.hDC, item.rcItem, ReadGridCount(*this, IDC_GRID_ROWS, kMaxCount),
                        ReadGridCount(*this, IDC_GRID_COLUMNS, kMaxCount));
}
