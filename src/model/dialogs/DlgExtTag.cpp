#include "model/dialogs/DlgExtTag.h"

#include "framework/core/Module.h"
#include "html/forms/HtmlExtendTag.h"
#include "resources/ids/DocumentDialogIds.h"

namespace
{
constexpr int kNameColumn = 0;
constexpr int kValueColumn = 1;

// An empty text is no text at all.
const wchar_t* NullWhenEmpty(const CString& text)
{
    return text.IsEmpty() ? nullptr : text.c_str();
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgExtTag, CDialog)
    ON_BN_CLICKED(IDC_EXT_TAG_ADD, OnAdd)
    ON_BN_CLICKED(IDC_EXT_TAG_MODIFY, OnModify)
    ON_BN_CLICKED(IDC_EXT_TAG_DELETE, OnDelete)
    ON_NOTIFY(NM_DBLCLK, IDC_EXT_TAG_ATTRIBUTES, OnModify)
END_MESSAGE_MAP()

CDlgExtTag::CDlgExtTag(CHtmlExtendTag& tag, CWindow parent) : CDialog(IDD_EXT_TAG, parent), m_tag(tag) {}

void CDlgExtTag::DoDataExchange(CDataExchange& dx)
{
    DDX_Control(dx, IDC_EXT_TAG_ATTRIBUTES, m_list);
}

bool CDlgExtTag::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    const int width = m_list.GetClientRect().Width();
    m_list.InsertColumn(kNameColumn, LoadText(IDS_ATTRIBUTE_NAME), LVCFMT_LEFT, width / 3);
    m_list.InsertColumn(kValueColumn, LoadText(IDS_ATTRIBUTE_VALUE), LVCFMT_LEFT, width * 2 / 3);

    SetDlgItemText(IDC_EXT_TAG_NAME, m_tag.GetTagName().value_or(CString()));
    m_list.DeleteAllItems();
    for (const HtmlTagAttribute& attribute : m_tag.GetAttributes())
        AppendRow(attribute.name, attribute.value);
    SetDlgItemText(IDC_EXT_TAG_CONTENT, m_tag.GetContent().value_or(CString()));
    return true;
}

void CDlgExtTag::AppendRow(const CString& name, const CString& value) const
{
    const bool wasEmpty = m_list.GetItemCount() == 0;
    const int row = m_list.InsertItem(m_list.GetItemCount(), name);
    m_list.SetItemText(row, kValueColumn, value);
    if (wasEmpty)
        m_list.SelectItem(row);
}

void CDlgExtTag::OnAdd()
{
    CDlgAttribute dialog(*this);
    if (dialog.DoModal() == IDOK && !dialog.GetName().IsEmpty())
        AppendRow(dialog.GetName(), dialog.GetValue());
}

void CDlgExtTag::OnModify()
{
    const int row = m_list.GetSelectedItem();
    if (row < 0)
        return;
    CDlgAttribute dialog(*this, m_list.GetItemText(row, kNameColumn), m_list.GetItemText(row, kValueColumn));
    if (dialog.DoModal() != IDOK || dialog.GetName().IsEmpty())
        return;
    m_list.SetItemText(row, kNameColumn, dialog.GetName());
    m_list.SetItemText(row, kValueColumn, dialog.GetValue());
}

void CDlgExtTag::OnDelete()
{
    const int row = m_list.GetSelectedItem();
    if (row >= 0)
        m_list.DeleteItem(row);
}

void CDlgExtTag::OnOK()
{
    m_tag.SetTagName(NullWhenEmpty(GetDlgItemText(IDC_EXT_TAG_NAME)));
    std::vector<HtmlTagAttribute> attributes;
    const int rows = m_list.GetItemCount();
    attributes.reserve(rows);
    for (int row = 0; row < rows; ++row)
        attributes.push_back({m_list.GetItemText(row, kNameColumn), m_list.GetItemText(row, kValueColumn)});
    m_tag.SetAttributes(std::move(attributes));
    m_tag.SetContent(NullWhenEmpty(GetDlgItemText(IDC_EXT_TAG_CONTENT)));
    CDialog::OnOK();
}

CDlgAttribute::CDlgAttribute(CWindow parent, CString name, CString value)
    : CDialog(IDD_ATTRIBUTE, parent), m_name(std::move(name)), m_value(std::move(value))
{
}

void CDlgAttribute::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, IDC_ATTRIBUTE_NAME, m_name);
    DDX_Text(dx, IDC_ATTRIBUTE_VALUE, m_value);
}
