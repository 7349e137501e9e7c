#include "net/dialogs/AttachmentDialogs.h"

#include "framework/window/WinApp.h"
#include "net/Paths.h"
#include "resources/ids/NetIds.h"
#include "ui/dialogs/FolderDlg.h"

#include <shellapi.h>

namespace
{
constexpr std::wstring_view kAddressPrefix = L"http://";
constexpr const wchar_t* kFolderSection = L"Recent Open";
constexpr const wchar_t* kFolderEntry = L"Embed Path";
constexpr const wchar_t* kDefaultFolder = L"c:\\";
constexpr size_t kExecutableCapacity = 2048;
// ShellExecute and FindExecutable give a value above this when they succeed.
constexpr INT_PTR kLastShellError = 32;

bool HasProgram(const CString& path)
{
    std::vector<wchar_t> program(kExecutableCapacity);
    return reinterpret_cast<INT_PTR>(FindExecutableW(path.c_str(), nullptr, program.data())) > kLastShellError;
}

// An address is shown whole, a local file by its name, both in their true order of characters.
CString DisplayNameOf(const CString& entry)
{
    const int lastBackslash = entry.ReverseFind(L'\\');
    if (StartsWithNoCase(entry, kAddressPrefix) || lastBackslash < 0)
        return WithoutDirectionMarks(entry.View());
    return WithoutDirectionMarks(entry.View().substr(static_cast<size_t>(lastBackslash) + 1));
}
} // namespace

// ---- Open Attachment Warning

BEGIN_MESSAGE_MAP(CAttachWarningDlg, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_ATTACH_OPEN_IT, IDC_ATTACH_SAVE_IT, OnChoice)
END_MESSAGE_MAP()

CAttachWarningDlg::CAttachWarningDlg(const CString& pathOrAddress, CWindow parent)
    : CDialog(IDD_ATTACH_WARNING, parent), m_path(pathOrAddress)
{
}

bool CAttachWarningDlg::IsOpenChosen() const
{
    return m_openChosen;
}

bool CAttachWarningDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    GetDlgItem(IDC_ATTACH_ICON).SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_QUESTION)));
    SetDlgItemText(IDC_ATTACH_PATH, WithoutDirectionMarks(m_path.View()));
    // What the system can open is offered for opening, unless opening runs it; the rest for saving.
    m_openChosen = HasProgram(m_path) && !IsRunnableFile(m_path.View());
    CheckRadioButton(IDC_ATTACH_OPEN_IT, IDC_ATTACH_SAVE_IT, m_openChosen ? IDC_ATTACH_OPEN_IT : IDC_ATTACH_SAVE_IT);
    return true;
}

void CAttachWarningDlg::OnChoice(UINT id)
{
    m_openChosen = id == IDC_ATTACH_OPEN_IT;
}

// ---- Save Attachment As

BEGIN_MESSAGE_MAP(CSaveAttachmentsDlg, CDialog)
    ON_BN_CLICKED(IDC_SAVE_ATTACH_ALL, OnSelectAll)
    ON_BN_CLICKED(IDC_SAVE_ATTACH_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CSaveAttachmentsDlg::CSaveAttachmentsDlg(std::vector<CString> pathsOrAddresses, CWindow parent)
    : CDialog(IDD_SAVE_ATTACHMENTS, parent), m_entries(std::move(pathsOrAddresses))
{
}

std::vector<CString> CSaveAttachmentsDlg::GetChosenEntries() const
{
    return m_chosen;
}

CString CSaveAttachmentsDlg::GetFolder() const
{
    return m_folder;
}

bool CSaveAttachmentsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_SAVE_ATTACH_LIST, *this);
    // The list sorts its lines by name: each keeps the index of its entry.
    for (size_t index = 0; index < m_entries.size(); ++index)
    {
        const int line = m_list.AddString(DisplayNameOf(m_entries[index]));
        if (line >= 0)
            m_list.SetItemData(line, static_cast<LPARAM>(index));
    }
    OnSelectAll();
    SetDlgItemText(IDC_SAVE_ATTACH_FOLDER, AfxGetApp().GetProfileString(kFolderSection, kFolderEntry, kDefaultFolder));
    return true;
}

void CSaveAttachmentsDlg::OnSelectAll()
{
    for (int line = 0; line < m_list.GetCount(); ++line)
        m_list.SetSel(line, true);
}

void CSaveAttachmentsDlg::OnBrowse()
{
    CFolderDlg dialog(GetDlgItemText(IDC_SAVE_ATTACH_FOLDER), *this);
    if (dialog.DoModal() != IDOK || dialog.GetFolder().IsEmpty())
        return;
    AfxGetApp().WriteProfileString(kFolderSection, kFolderEntry, dialog.GetFolder());
    SetDlgItemText(IDC_SAVE_ATTACH_FOLDER, dialog.GetFolder());
}

void CSaveAttachmentsDlg::OnOK()
{
    m_chosen.clear();
    for (int line = 0; line < m_list.GetCount(); ++line)
    {
        const auto index = static_cast<size_t>(m_list.GetItemData(line));
        if (m_list.GetSel(line) && index < m_entries.size())
            m_chosen.push_back(m_entries[index]);
    }
    m_folder = GetDlgItemText(IDC_SAVE_ATTACH_FOLDER);
    EndDialog(IDOK);
}
