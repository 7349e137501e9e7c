#include "document/files/OpenDocumentDlg.h"

#include "document/TavoWordDoc.h"
#include "framework/core/Numeric.h"
#include "framework/window/WinApp.h"
#include "net/dialogs/FavoritesMenu.h"
#include "resources/ids/DocumentIds.h"

namespace
{
constexpr const wchar_t* kHistorySection = L"Recent Open Html";
constexpr int kHistoryLength = 10;
constexpr const wchar_t* kBlankAddress = L"http://";
constexpr int kMaxAddressLength = 2048;
constexpr int kWebPagesFilterIndex = 3; // counted from 1

int g_lastFilterIndex = 0;

CString GetHistoryKey(int index)
{
    return CString::Formatted(L"Html%i", index);
}
} // namespace

std::vector<CString> LoadAddressHistory()
{
    std::vector<CString> history;
    while (CountOf(history) < kHistoryLength)
    {
        const CString address = AfxGetApp().GetProfileString(kHistorySection, GetHistoryKey(CountOf(history)));
        if (address.IsEmpty())
            break;
        history.push_back(address);
    }
    return history;
}

void AddToAddressHistory(const CString& address)
{
    std::vector<CString> history = LoadAddressHistory();
    std::erase_if(history, [&](const CString& entry) { return EqualsNoCase(entry, address); });
    history.insert(history.begin(), address);
    for (int index = 0; index < std::min(CountOf(history), kHistoryLength); ++index)
        AfxGetApp().WriteProfileString(kHistorySection, GetHistoryKey(index), history[index]);
}

BEGIN_MESSAGE_MAP(COpenDocumentDlg, CFileDialog)
    ON_BN_CLICKED(IDC_OPEN_URL_GO, OnOpenUrl)
    ON_BN_CLICKED(IDC_OPEN_URL_FAVORITES, OnFavorites)
END_MESSAGE_MAP()

COpenDocumentDlg::COpenDocumentDlg(const FileFilter& filter, CWindow parent)
    : CFileDialog(Mode::Open, L"tvd", {}, OFN_ENABLESIZING | OFN_HIDEREADONLY, filter.text, parent)
{
    SetTemplate(IDD_OPEN_URL);
    SetFilterIndex(filter.preferredIndex ? *filter.preferredIndex + 1 : g_lastFilterIndex);
}

std::optional<CString> COpenDocumentDlg::Ask()
{
    const bool hasChosenFile = DoModal() == IDOK;
    if (!hasChosenFile && m_chosenAddress.IsEmpty())
        return std::nullopt;
    g_lastFilterIndex = GetFilterIndex();
    return hasChosenFile ? GetPathName() : m_chosenAddress;
}

bool COpenDocumentDlg::OnInitDialog()
{
    CFileDialog::OnInitDialog();
    m_addressBox.SubclassDlgItem(IDC_OPEN_URL_ADDRESS, this);
    m_addressBox.LimitText(kMaxAddressLength);
    m_addressBox.SetWindowText(kBlankAddress);
    for (const CString& address : LoadAddressHistory())
        m_addressBox.AddString(address);
    return true;
}

void COpenDocumentDlg::OnInitDone()
{
    OnTypeChange();
    if (IsWebPagesSelected())
        GetDlgItem(IDC_OPEN_URL_GO).SetFocus();
    GetParent().CenterWindow();
}

bool COpenDocumentDlg::IsWebPagesSelected() const
{
    return GetFilterIndex() == kWebPagesFilterIndex;
}

void COpenDocumentDlg::OnTypeChange()
{
    for (const int id : {IDC_OPEN_URL_ADDRESS, IDC_OPEN_URL_FAVORITES, IDC_OPEN_URL_GO})
        EnableDlgItem(id, IsWebPagesSelected());
}

// Enter in the address box presses the dialog's own Open button, which, given no file name, reports a change of folder.
void COpenDocumentDlg::OnFolderChange()
{
    const bool isTypingAddress = m_addressBox.IsWindowEnabled() && m_addressBox.GetEditField().HasFocus();
    if (isTypingAddress && !EqualsNoCase(m_addressBox.GetWindowText(), kBlankAddress))
        OnOpenUrl();
}

void COpenDocumentDlg::OnOpenUrl()
{
    m_chosenAddress = m_addressBox.GetWindowText();
    if (!m_chosenAddress.IsEmpty())
        AddToAddressHistory(m_chosenAddress);
    Dismiss();
}

void COpenDocumentDlg::OnFavorites()
{
    if (!m_favoritesMenu.GetSafeHmenu())
        m_favorites = BuildFavoritesMenu(m_favoritesMenu);
    const CPoint place = GetDlgItem(IDC_OPEN_URL_FAVORITES).GetWindowRect().CenterPoint();
    const UINT command =
        m_favoritesMenu.TrackPopupMenu(TPM_RETURNCMD | TPM_VCENTERALIGN | TPM_RIGHTBUTTON, place, *this);
    if (const int64_t index = int64_t{command} - kFirstFavoriteCommand; IsValidIndex(m_favorites, index))
        m_addressBox.SetWindowText(m_favorites[static_cast<size_t>(index)]);
}
