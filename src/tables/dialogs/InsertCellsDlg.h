#pragma once

#include "framework/window/Dialog.h"
#include "tables/editor/TableEditorTypes.h"

// Asks where rows or columns are to be inserted, and how often. It opens with the last choice made in the process.
class CInsertCellsDlg : public CDialog
{
public:
    explicit CInsertCellsDlg(CWindow parent = nullptr);

    CellInsertion GetChoice() const { return m_choice; }
    int GetRepeatCount() const { return m_repeatCount; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    void OnDrawItem(int id, DRAWITEMSTRUCT& item) override;

private:
    void OnChoice(UINT id);

    CellInsertion m_choice;
    int m_repeatCount = 1;

    DECLARE_MESSAGE_MAP()
};
