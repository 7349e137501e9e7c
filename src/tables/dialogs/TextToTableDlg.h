#pragma once

#include "framework/window/Dialog.h"
#include "tables/editor/TableEditorTypes.h"

// Asks which text is to become a table, and what separates its cells.
class CTextToTableDlg : public CDialog
{
public:
    explicit CTextToTableDlg(CWindow parent = nullptr);

    TableSeparator GetSeparator() const { return m_separator; }
    TableTextSource GetSource() const { return m_source; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    TableSeparator m_separator = TableSeparator::Tabs;
    TableTextSource m_source = TableTextSource::Selection;
};
