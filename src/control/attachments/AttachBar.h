#pragma once

#include "framework/window/Controls.h"
#include "ui/bars/ImageToolBar.h"
#include "ui/controls/ItemDataListCtrl.h"

class CAttachFileList;

// Shows attached files by their names and the small icons of their types. Each item keeps the whole path or address.
class CAttachListCtrl : public CItemDataListCtrl
{
public:
    CAttachListCtrl();
    ~CAttachListCtrl() override;

    // The index of the new item; -1 for a name that is empty or blank.
    int AddFile(const CString& pathOrAddress);
    void Clear();
    // The whole path or address of an item.
    CString GetPathAt(int index) const;
    // The first selected attachment, after the user agreed.
    void OpenSelected();

    std::vector<CString> GetSelectedPaths() const;

    // A new, empty image list for the small icons; and none.
    void ResetImages();
    void ReleaseImages();

protected:
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;
    void OnContextMenu(CWindow window, CPoint screenPoint) override;

private:
    // The image of a system icon; -1 when it has none yet.
    int FindIcon(int systemIndex) const;
    int AddIcon(const CString& pathOrAddress);
    void SaveSelected();
    void OnSetFocusNotify(NMHDR& header);
    void OnKillFocusNotify(NMHDR& header);
    void OnClick(NMHDR& header);
    void OnDoubleClick(NMHDR& header);

    // Image index and system icon index of each icon added.
    std::vector<std::pair<int, int>> m_icons;
    HIMAGELIST m_images = nullptr;
    bool m_hasFocus = false;

    DECLARE_MESSAGE_MAP()
};

// The bar that lists the document's attached files.
class CAttachBar : public CImageToolBar
{
public:
    CAttachBar();
    ~CAttachBar() override;

    // Places the label and the list; called once, after the bar has been created.
    void LayoutControls();
    // Replaces what the list shows.
    void SetFiles(const CAttachFileList& files);
    void Clear();
    // Shows one more file; -1 when the name is blank.
    int AddFile(const CString& pathOrAddress) { return m_list.AddFile(pathOrAddress); }
    CAttachListCtrl& GetList() { return m_list; }

    CSize CalcFixedLayout(bool stretch, bool horizontal) override;

protected:
    int OnCreate(CREATESTRUCTW& create) override;
    void OnDestroy() override;

private:
    CStatic m_label;
    CAttachListCtrl m_list;

    DECLARE_MESSAGE_MAP()
};
