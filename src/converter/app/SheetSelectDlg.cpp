#include "converter/app/SheetSelectDlg.h"

#include "framework/core/File.h"
#include "framework/core/Module.h"
#include "resources/ids/ConverterIds.h"

CSheetSelectDlg::CSheetSelectDlg(const CString& inputPath, std::vector<CString> sheetNames)
    : CDialog(IDD_SHEET_SELECT), m_fileName(GetFileNameOf(inputPath)), m_sheetNames(std::move(sheetNames))
{
}

bool CSheetSelectDlg::OnInitDialog()
{
    m_list.SubclassDlgItem(IDC_SHEET_LIST, *this);
    m_list.AddString(LoadText(IDS_ALL_SHEETS));
    for (const CString& name : m_sheetNames)
        m_list.AddString(name);
    return CDialog::OnInitDialog();
}

void CSheetSelectDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, IDC_SHEET_FILE_NAME, m_fileName);
    DDX_CBIndex(dx, IDC_SHEET_LIST, m_selection);
}
