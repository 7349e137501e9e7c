#pragma once

#include "framework/window/Dialog.h"
#include "tables/editor/TableEditorTypes.h"

// Asks whether columns or rows are to be deleted. It opens with the last choice made in the process.
class CDeleteCellsDlg : public CDialog
{
public:
    explicit CDeleteCellsDlg(CWindow parent = nullptr);

    CellDeletion GetChoice() const { return m_choice; }

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    void OnDrawItem(int id, DRAWITEMSTRUCT& item) override;

private:
    void OnChoice(UINT id);

    CellDeletion m_choice;

    DECLARE_MESSAGE_MAP()
};
