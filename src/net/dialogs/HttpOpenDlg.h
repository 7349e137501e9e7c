#pragma once

#include "framework/window/CommonControls.h"
#include "framework/window/Menu.h"
#include "net/dialogs/RemoteOpenDlg.h"

struct CPictureRequest;

// Picks a picture on a web site. OK leaves its address in the request. The pages that a page names are shown as
// folders, its GIF and JPEG pictures as files.
class CHttpOpenDlg : public CRemoteOpenDlg
{
public:
    CHttpOpenDlg(CPictureRequest& request, CWindow parent);

    // Shows the page at the address; false when it could not be fetched.
    bool Go(CString address, bool addToHistory);
    // Lists what the bytes of the page at the address name, as Go does once it has fetched them.
    void ShowPage(const ByteVector& bytes, const CString& address);

    // The addresses that a page's text names: pages, and pictures.
    struct PageLinks
    {
        std::vector<CString> pages;
        std::vector<CString> pictures;
    };
    // `base` is the page's own address, against which relative references are resolved.
    static PageLinks FindLinks(const CString& text, const CString& base, const CString& patterns);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnFilterChanged() override {}
    void OpenSelectedItem() override { OnOK(); }

private:
    void OnFavorites();
    void OnAddressChosen();
    LRESULT OnAddressReturn(WPARAM, LPARAM);
    void OnBack();
    void OnForward();
    void UpdateButtons();
    void PutAddressFirst(const CString& address);

    CComboBox m_addressBox;
    CReturnEdit m_addressEdit;
    CMenu m_favoritesMenu;
    std::vector<CString> m_favorites;
    CString m_current;
    std::vector<CString> m_back;
    std::vector<CString> m_forward;
    // While the chosen picture comes, messages are dispatched: OK again waits, and Cancel is kept for the end.
    bool m_isFetching = false;
    bool m_isCancelPending = false;

    DECLARE_MESSAGE_MAP()
};
