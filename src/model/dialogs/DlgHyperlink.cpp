#include "model/dialogs/DlgHyperlink.h"

#include "document/EditorOptions.h"
#include "document/MessageBoxes.h"
#include "document/TavoWordDoc.h"
#include "framework/core/CodePage.h"
#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
#include "framework/window/DataExchange.h"
#include "framework/window/WinApp.h"
#include "model/field/Bookmark.h"
#include "resources/ids/ModelIds.h"

namespace
{
constexpr int kHttpSchemeIndex = 4;
constexpr std::wstring_view kSchemeSeparator = L"://";
constexpr wchar_t kOwnFrameTarget[] = L"_self";

bool LeavesDocument(LinkKind kind)
{
    return kind == LinkKind::WebAddress || kind == LinkKind::MailAddress;
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgHyperlink, CDialog)
    ON_CBN_SELCHANGE(IDC_LINK_KIND, OnKindChanged)
    ON_CBN_SELCHANGE(IDC_LINK_SCHEME, OnSchemeChanged)
    ON_BN_CLICKED(IDC_LINK_REMOVE, OnRemove)
END_MESSAGE_MAP()

CDlgHyperlink::CDlgHyperlink(CTavoWordDoc& document, HyperlinkValues values, HyperlinkDialogOptions options,
                             CWindow parent)
    : CDialog(IDD_HYPERLINK, parent), m_document(document), m_values(std::move(values)), m_options(options)
{
}

int CDlgHyperlink::SchemeIndex(std::wstring_view link)
{
    for (int index = 1; index < CountOf(kLinkSchemes); ++index)
    {
        if (StartsWithNoCase(link, CString(kLinkSchemes[index]) + kSchemeSeparator))
            return index;
    }
    return kHttpSchemeIndex;
}

CString CDlgHyperlink::ReplaceScheme(std::wstring_view link, std::wstring_view scheme, bool withSeparator)
{
    if (const std::size_t separator = link.find(kSchemeSeparator); separator != link.npos)
        link.remove_prefix(separator + kSchemeSeparator.size());
    else if (const std::size_t colon = link.find(L':'); colon != link.npos)
        link.remove_prefix(colon + 1);
    return CString(scheme) + (withSeparator ? kSchemeSeparator : L"") + link;
}

CString CDlgHyperlink::DefuseLink(CString link)
{
    constexpr std::wstring_view kScript = L"javascript";
    constexpr int kBreakAt = 4;
    link.Remove(L'<');
    link.Remove(L'>');
    for (int at = link.FindNoCase(kScript); at >= 0; at = link.FindNoCase(kScript, at))
        link.Insert(at + kBreakAt, L"-");
    return link;
}

void CDlgHyperlink::DoDataExchange(CDataExchange& exchange)
{
    DDX_Control(exchange, IDC_LINK_KIND, m_kind);
    DDX_Control(exchange, IDC_LINK_ADDRESS, m_link);
    DDX_Control(exchange, IDC_LINK_SCHEME, m_scheme);
    DDX_Control(exchange, IDC_LINK_TARGET, m_target);
}

bool CDlgHyperlink::OnInitDialog()
{
    CDialog::OnInitDialog();
    FillLists();
    if (m_options.hasText)
        SetDlgItemText(IDC_LINK_TEXT, m_values.displayText);
    EnableDlgItem(IDC_LINK_TEXT, m_options.hasText);
    EnableDlgItem(IDC_LINK_REMOVE, !m_options.isNew);

    const LinkKind kind = m_options.isNew ? LinkKind::WebAddress : m_values.kind;
    // A new link starts at the configured default target frame, as links made by typing do; with none configured
    // the box stays empty and OK stores "_self".
    const CString& target = m_values.target.IsEmpty() ? GetEditorOptions().field.hyperTargetFrame : m_values.target;
    m_kind.SetCurSel(ToNumber(kind));
    m_target.SetWindowText(LeavesDocument(kind) ? target : kOwnFrameTarget);
    if (kind != LinkKind::TopOfDocument)
        m_link.SetWindowText(m_values.link);
    if (kind == LinkKind::Bookmark)
        FillBookmarks();
    if (kind == LinkKind::WebAddress)
        m_scheme.SetCurSel(SchemeIndex(m_values.link));
    if (m_options.isNew)
        OnSchemeChanged();
    EnableFor(kind);

    GotoDlgCtrl(GetDlgItem(m_options.hasText ? IDC_LINK_TEXT : IDC_LINK_KIND));
    return false;
}

void CDlgHyperlink::FillLists()
{
    for (UINT id = IDS_LINK_TOP_OF_DOCUMENT; id <= IDS_LINK_MAIL_ADDRESS; ++id)
        m_kind.AddString(LoadText(id));
    for (const wchar_t* scheme : kLinkSchemes)
        m_scheme.AddString(scheme);
    for (const wchar_t* target : kLinkTargets)
        m_target.AddString(target);
}

void CDlgHyperlink::FillBookmarks()
{
    m_link.ResetContent();
    for (const auto& bookmark : m_document.GetBookmarks())
        m_link.AddString(bookmark->name);
    const int exact = m_link.FindStringExact(-1, m_values.link);
    m_link.SetCurSel(exact >= 0 ? exact : std::max(m_link.FindString(-1, m_values.link), 0));
}

void CDlgHyperlink::EnableFor(LinkKind kind)
{
    m_link.EnableWindow(kind != LinkKind::TopOfDocument);
    m_scheme.EnableWindow(kind == LinkKind::WebAddress);
    m_target.EnableWindow(LeavesDocument(kind));
}

void CDlgHyperlink::OnKindChanged()
{
    const LinkKind kind = GetChosenKind();
    m_link.ResetContent();
    EnableFor(kind);
    if (kind == LinkKind::Bookmark)
    {
        FillBookmarks();
    }
    else if (kind == LinkKind::WebAddress)
    {
        m_scheme.SetCurSel(SchemeIndex(m_values.link));
        OnSchemeChanged();
    }
    else if (kind == LinkKind::MailAddress)
    {
        m_values.link = ReplaceScheme(m_link.GetWindowText(), kMailScheme, false);
        m_link.SetWindowText(m_values.link);
    }
}

void CDlgHyperlink::OnSchemeChanged()
{
    m_values.link = ReplaceScheme(m_link.GetWindowText(), m_scheme.GetLBText(m_scheme.GetCurSel()), true);
    m_link.SetWindowText(m_values.link);
}

bool CDlgHyperlink::ReadDisplayText()
{
    m_values.displayText = m_options.hasText ? GetDlgItemText(IDC_LINK_TEXT) : CString();
    if (!m_options.hasText || !m_values.displayText.IsEmpty())
        return true;
    MessageBoxIdIfEnabled(IDS_LINK_TEXT_MISSING);
    GotoDlgCtrl(GetDlgItem(IDC_LINK_TEXT));
    return false;
}

bool CDlgHyperlink::ReadLink()
{
    const bool needsLink = m_values.kind != LinkKind::TopOfDocument;
    m_values.link = needsLink ? m_link.GetWindowText() : CString();
    if (needsLink && m_values.link.IsEmpty())
    {
        MessageBoxIdIfEnabled(IDS_LINK_ADDRESS_MISSING);
        GotoDlgCtrl(m_link);
        return false;
    }
    if (m_values.kind != LinkKind::WebAddress || m_document.GetCustomerCode() != CustomerCode::Edition11)
        return true;

    m_values.link = DefuseLink(m_values.link);
    // Said in the control's language, as the dialog around it is: the system's code page does not tell which
    // language the host chose for the control.
    if (m_values.link.IsEmpty())
        AfxMessageBox(LoadText(IDS_LINK_ANGLE_BRACKETS));
    return !m_values.link.IsEmpty();
}

void CDlgHyperlink::OnOK()
{
    m_values.kind = m_kind.GetCurSel() >= 0 ? GetChosenKind() : m_values.kind;
    if (!ReadDisplayText() || !ReadLink())
        return;
    m_values.target = m_target.GetWindowText();
    if (m_values.target.IsEmpty())
        m_values.target = kOwnFrameTarget;
    CDialog::OnOK();
}

void CDlgHyperlink::OnRemove()
{
    m_removeChosen = true;
    EndDialog(IDOK);
}
