#pragma once

#include "framework/net/Internet.h"
#include "framework/window/CommonControls.h"
#include "net/dialogs/RemoteOpenDlg.h"

class CTavoXCtrl;
struct CPictureRequest;

// Picks a file on an FTP server. OK leaves its address and the login in the request. The sites that were used are
// remembered without their passwords.
class CFtpOpenDlg : public CRemoteOpenDlg
{
public:
    enum class Mode
    {
        Open,
        Save,
    };

    CFtpOpenDlg(CPictureRequest& request, CWindow parent, Mode mode = Mode::Open);
    ~CFtpOpenDlg() override;

    struct Site
    {
        CString host;
        CString user;
        CString password; // of this session only
        int port = 0;
        CString folder;
    };

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnFilterChanged() override;
    void OpenSelectedItem() override;
    void OnTimer(UINT_PTR id) override;

private:
    struct LookInEntry
    {
        CString text;
        CString address;
        int indent;
    };

    void OnConnect();
    void OnSiteChosen();
    void OnHostEdited();
    // What SetFTP gave the control for this server; empty for any other.
    CString GetHostPasswordFor(const CString& host) const;
    bool IsHostPasswordShown() const;
    void OnUp();
    void OnLookInChosen();
    LRESULT OnItemChanged(NMLISTVIEW& change);

    bool Connect();
    void Disconnect();
    void ListFolder(const CString& path);
    // Takes a copy: the address may belong to a listed item, which the new listing deletes.
    bool ChangeFolder(CString address);
    CString CurrentFolder() const;
    void GoToSiteFolder();
    void UpdateLookIn(const CString& address);
    void ShowLookIn(int selected);
    void UpdateUpButton();
    void RememberSite(const Site& site);
    void ShowSite(const Site& site);
    void FillHostBox();
    void SaveSites();
    void Finish(int result);

    Mode m_mode;
    CComboBox m_hostBox;
    const CTavoXCtrl* m_control = nullptr;
    CString m_hostPasswordServer;
    CInternetHandle m_session;
    CInternetHandle m_connection;
    CString m_server;
    Site m_login; // as typed for the last connection
    // The login that the last connection used, anonymous and its password filled in: the transfer logs in the same.
    CString m_loginUser;
    CString m_loginPassword;
    CString m_loginFolder;
    CString m_siteFolder;
    std::vector<Site> m_sites;
    std::vector<LookInEntry> m_lookIn;

    DECLARE_MESSAGE_MAP()
};
