#pragma once

#include "tables/dialogs/GridPreview.h"
#include "tables/editor/TableEditorTypes.h"
#include "ui/controls/UnitSpinEdit.h"
#include "ui/dialogs/BaseDialog.h"

class CTavoWordDoc;

// Asks for the rows, the columns, the size and the placement of a new table. The counts accepted last are proposed the
// next time.
class CDlgInsertTable : public CBaseDialog
{
public:
    static constexpr int kMaxRows = kMaxGridRows;
    static constexpr int kMaxColumns = kMaxGridColumns;
    // The largest paper there is. The edits could hold any int, but millimetres past about 37 km overflow when they
    // are turned into twips and give the table a negative size.
    static constexpr int kMaxSizeMm = 2000;

    CDlgInsertTable(CTavoWordDoc& document, CWindow parent);

    // After OK: the counts, the kinds, the placement and the sizes in twips. The table id is left to the caller.
    NewTableSettings GetSettings() const;
    // Whether the table must float, which the caret decides when the dialog opens.
    bool IsFloating() const { return m_floating; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    void OnDrawItem(int id, DRAWITEMSTRUCT& item) override;

private:
    void UpdateEnabledStates();
    void OnCountChanged();

    CUnitSpinEdit m_widthValue;
    CUnitSpinEdit m_heightValue;
    int m_columns;
    int m_rows;
    int m_heightMm = 0;
    int m_widthMm = 0;
    int m_placement = -1;
    int m_heightKind = -1;
    int m_widthKind = -1;
    CTavoWordDoc& m_document;
    bool m_floating = false;

    DECLARE_MESSAGE_MAP()
};
