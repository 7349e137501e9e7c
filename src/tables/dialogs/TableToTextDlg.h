#pragma once

#include "framework/window/Dialog.h"
#include "tables/editor/TableEditorTypes.h"

// Asks what is to stand between the texts of the cells.
class CTableToTextDlg : public CDialog
{
public:
    explicit CTableToTextDlg(CWindow parent = nullptr);

    TableSeparator GetSeparator() const { return m_separator; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    TableSeparator m_separator = TableSeparator::Tabs;
};

// Fills the list of separators that both conversion dialogs have.
void FillSeparatorList(CWindow dialog);
