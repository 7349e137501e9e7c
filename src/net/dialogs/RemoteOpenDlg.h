#pragma once

#include "framework/window/CommonControls.h"
#include "framework/window/Controls.h"
#include "framework/window/Dialog.h"

class CItemDataListCtrl;

struct CPictureRequest;

// An edit box that tells the dialog around its combo box when Enter is released in it.
class CReturnEdit : public CEdit
{
public:
    // Posted to the parent of the edit's parent.
    static UINT GetReturnMessage();

protected:
    void OnKeyUp(UINT key, UINT repeatCount, UINT flags) override;
};

// What the list shows of one remote entry.
class CRemoteItem : public CObject
{
public:
    enum class Kind
    {
        Folder, // or a page to go to
        File,
    };

    CRemoteItem(Kind kind, int icon, CString address) : kind(kind), icon(icon), address(std::move(address)) {}

    Kind kind;
    int icon; // 0 for a folder, else 1 + the place of the extension in the listing's extensions
    CString address;
};

// What the dialogs that open remote files share with the system's file-open dialog: a list of folders and files with
// the shell's icons, and a filter box.
class CRemoteOpenDlg : public CDialog
{
public:
    CRemoteOpenDlg(UINT templateId, CPictureRequest& request, CWindow parent);
    ~CRemoteOpenDlg() override;

    // "Name|patterns|...||"; empty for the pictures' filter.
    void SetFilter(const CString& filter) { m_filter = filter; }

    // The text shown for an address: its last name, or its last folder's when it ends with "/".
    static CString GetDisplayName(const CString& address);

protected:
    bool OnInitDialog() override;
    virtual void OnFilterChanged() = 0;
    virtual void OpenSelectedItem() = 0;

    // Sorted by name, each address once.
    void FillList(std::vector<CString> folders, std::vector<CString> files);
    // The patterns of the chosen filter, such as "*.jpg;*.gif"; empty when none is chosen.
    CString GetCurrentFilter() const;
    const CRemoteItem* GetItem(int index) const;
    // The list's small icons, the folder first; each listing replaces them.
    HIMAGELIST GetImages() const { return m_images; }
    // Puts the toolbar where the template's placeholder stands, with the system's strip of small images; gives the
    // index of the strip's first image.
    int CreateToolbar(UINT systemImages);

    CPictureRequest& m_request;
    const std::unique_ptr<CItemDataListCtrl> m_list; // the folders and files, each item owning its CRemoteItem
    CComboBox m_filterBox;
    CToolBarCtrl m_toolbar;

private:
    LRESULT OnListOpen();
    LRESULT OnGetDisplayInfo(NMLVDISPINFOW& info);
    void OnFilterSelected();

    CString m_filter;
    std::vector<CString> m_patterns;
    HIMAGELIST m_images = nullptr;

    DECLARE_MESSAGE_MAP()
};
