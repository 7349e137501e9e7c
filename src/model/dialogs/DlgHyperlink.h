#pragma once

#include "framework/window/Controls.h"
#include "framework/window/Dialog.h"
#include "model/field/Field.h"

// What the hyperlink dialog edits.
struct HyperlinkValues
{
    LinkKind kind = LinkKind::WebAddress;
    CString displayText = {};
    CString link = {};
    CString target = {}; // empty: the configured default
};

struct HyperlinkDialogOptions
{
    bool isNew = true;   // an existing link can be removed
    bool hasText = true; // a link on a frame has no display text
};

// Creates, edits or removes a hyperlink. Remove ends it with IDOK too.
class CDlgHyperlink : public CDialog
{
public:
    CDlgHyperlink(CTavoWordDoc& document, HyperlinkValues values, HyperlinkDialogOptions options, CWindow parent);

    const HyperlinkValues& GetValues() const { return m_values; }
    bool IsRemoveChosen() const { return m_removeChosen; }

    // An index into kLinkSchemes; that of "http" for a link with none of them.
    static int SchemeIndex(std::wstring_view link);
    static CString ReplaceScheme(std::wstring_view link, std::wstring_view scheme, bool withSeparator);
    // Without angle brackets, and with every "javascript" broken up.
    static CString DefuseLink(CString link);

protected:
    void DoDataExchange(CDataExchange& exchange) override;
    bool OnInitDialog() override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    LinkKind GetChosenKind() const { return static_cast<LinkKind>(m_kind.GetCurSel()); }
    void FillLists();
    void FillBookmarks();
    void EnableFor(LinkKind kind);
    // These tell the user what is wrong.
    bool ReadDisplayText();
    bool ReadLink();
    void OnKindChanged();
    void OnSchemeChanged();
    void OnRemove();

    CTavoWordDoc& m_document;
    HyperlinkValues m_values;
    HyperlinkDialogOptions m_options;
    bool m_removeChosen = false;
    CComboBox m_kind;
    CComboBox m_link;
    CComboBox m_scheme;
    CComboBox m_target;
};
