#pragma once

#include "framework/window/Controls.h"
#include "framework/window/Dialog.h"

class CTavoWordDoc;

// Lists the document's bookmarks, goes to them and deletes them. Add ends it with IDOK; the caller adds the bookmark.
class CDlgBookmark : public CDialog
{
public:
    CDlgBookmark(CTavoWordDoc& document, CWindow parent);

    const CString& GetName() const { return m_name; }

protected:
    void DoDataExchange(CDataExchange& exchange) override;
    bool OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    void FocusName(int defaultButton);
    void OnOrder();
    void OnSelectEntry();
    void OnOpenEntry();
    void OnGoTo();
    void OnDelete();

    CTavoWordDoc& m_document;
    CString m_name;
    CListBox m_list;
};
