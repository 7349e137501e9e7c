#pragma once

#include "framework/window/CommonControls.h"
#include "framework/window/Dialog.h"

class CHtmlExtendTag;

// Edits the name, the attributes and the content of an HTML element that is held as a tag. Only OK changes `tag`.
class CDlgExtTag : public CDialog
{
public:
    CDlgExtTag(CHtmlExtendTag& tag, CWindow parent);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    void AppendRow(const CString& name, const CString& value) const;
    void OnAdd();
    void OnModify();
    void OnDelete();

    CListCtrl m_list;
    CHtmlExtendTag& m_tag;

    DECLARE_MESSAGE_MAP()
};

// Asks for the name and the value of one attribute.
class CDlgAttribute : public CDialog
{
public:
    explicit CDlgAttribute(CWindow parent, CString name = {}, CString value = {});

    const CString& GetName() const { return m_name; }
    const CString& GetValue() const { return m_value; }

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    CString m_name;
    CString m_value;
};
