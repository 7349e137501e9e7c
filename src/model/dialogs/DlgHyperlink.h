#pragma once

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

protected:
    bool OnInitDialog() override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    void FillBookmarks();

    CTavoWordDoc& m_document;
    HyperlinkValues m_values;
    HyperlinkDialogOptions m_options;
    bool m_removeChosen = false;
};
