#pragma once

#include "framework/window/CommonDialogs.h"
#include "framework/window/Controls.h"
#include "framework/window/Menu.h"

struct FileFilter;

// The Open dialog, with a row for the address of a web page.
class COpenDocumentDlg : public CFileDialog
{
public:
    // Without a preferred file type it shows the one that the user chose last.
    COpenDocumentDlg(const FileFilter& filter, CWindow parent);

    // The chosen path or address; nothing when the user cancels.
    std::optional<CString> Ask();

protected:
    bool OnInitDialog() override;
    void OnInitDone() override;
    void OnTypeChange() override;
    void OnFolderChange() override;

    DECLARE_MESSAGE_MAP()

private:
    bool IsWebPagesSelected() const;
    void OnOpenUrl();
    void OnFavorites();

    CComboBox m_addressBox;
    CMenu m_favoritesMenu;
    std::vector<CString> m_favorites;
    CString m_chosenAddress;
};

// The addresses that were opened last, the newest first, as the user's profile keeps them.
std::vector<CString> LoadAddressHistory();
void AddToAddressHistory(const CString& address);
