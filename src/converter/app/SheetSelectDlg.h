#pragma once

#include "framework/window/Controls.h"
#include "framework/window/Dialog.h"

// Asks for one sheet, or all of them.
class CSheetSelectDlg : public CDialog
{
public:
    CSheetSelectDlg(const CString& inputPath, std::vector<CString> sheetNames);

    // An index into the names; nothing for all sheets.
    std::optional<int> GetChosenSheet() const
    {
        return m_selection > 0 ? std::optional(m_selection - 1) : std::nullopt;
    }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    CString m_fileName;
    std::vector<CString> m_sheetNames;
    CComboBox m_list;
    int m_selection = 0;
};
