#pragma once

#include "framework/window/Dialog.h"
#include "tables/editor/TableEditorTypes.h"

// Asks what is to stand between the texts of the cells.
class CTableToTextDlg : public CDialog
{
public:
    explicit CTableToTextDlg(CWindow parent = nullptr);

    TableSeparator GetSeparator() const { return static_cast<TableSeparator>(m_separator); }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;

private:
    int m_separator = 0;
};
