#include "model/dialogs/DlgBookmark.h"

#include "document/TavoWordDoc.h"
#include "framework/window/DataExchange.h"
#include "model/field/Bookmark.h"
#include "resources/ids/ModelIds.h"

namespace
{
bool g_listsByPosition = false;
}

BEGIN_MESSAGE_MAP(CDlgBookmark, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_BOOKMARK_BY_NAME, IDC_BOOKMARK_BY_POSITION, OnOrder)
    ON_LBN_SELCHANGE(IDC_BOOKMARK_LIST, OnSelectEntry)
    ON_LBN_DBLCLK(IDC_BOOKMARK_LIST, OnOpenEntry)
    ON_BN_CLICKED(IDC_BOOKMARK_GO_TO, OnGoTo)
    ON_BN_CLICKED(IDC_BOOKMARK_DELETE, OnDelete)
END_MESSAGE_MAP()

CDlgBookmark::CDlgBookmark(CTavoWordDoc& document, CWindow parent) : CDialog(IDD_BOOKMARK, parent), m_document(document)
{
}

void CDlgBookmark::DoDataExchange(CDataExchange& exchange)
{
    DDX_Text(exchange, IDC_BOOKMARK_NAME, m_name);
    DDX_Control(exchange, IDC_BOOKMARK_LIST, m_list);
}

bool CDlgBookmark::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_document.GetBookmarks().UpdatePositions(m_document);
    CheckDlgButton(g_listsByPosition ? IDC_BOOKMARK_BY_POSITION : IDC_BOOKMARK_BY_NAME, BST_CHECKED);
    FillList();
    FocusName(IDOK);
    return false;
}

void CDlgBookmark::FillList()
{
    const CBookmarkList& bookmarks = m_document.GetBookmarks();
    const auto addAll = [this](const auto& ordered) {
        for (const auto& bookmark : ordered)
            m_list.AddString(bookmark->name);
    };
    m_list.ResetContent();
    if (g_listsByPosition)
        addAll(bookmarks);
    else
        addAll(bookmarks.SortByName());

    if (const CString name = GetDlgItemText(IDC_BOOKMARK_NAME); !name.IsEmpty())
    {
        m_list.SetCurSel(m_list.FindString(-1, name));
    }
    else if (!bookmarks.IsEmpty())
    {
        m_list.SetCurSel(0);
        SetDlgItemText(IDC_BOOKMARK_NAME, m_list.GetText(0));
    }
}

void CDlgBookmark::FocusName(int defaultButton)
{
    GotoDlgCtrl(GetDlgItem(IDC_BOOKMARK_NAME));
    SetDefID(defaultButton);
}

void CDlgBookmark::OnOrder()
{
    const bool byPosition = IsDlgButtonChecked(IDC_BOOKMARK_BY_POSITION);
    if (std::exchange(g_listsByPosition, byPosition) != byPosition)
        FillList();
}

void CDlgBookmark::OnSelectEntry()
{
    if (m_list.GetCurSel() < 0)
        return;
    SetDlgItemText(IDC_BOOKMARK_NAME, m_list.GetText(m_list.GetCurSel()));
    FocusName(IDC_BOOKMARK_GO_TO);
}

void CDlgBookmark::OnOpenEntry()
{
    OnSelectEntry();
    OnGoTo();
}

void CDlgBookmark::OnGoTo()
{
    m_document.GetBookmarks().GoTo(m_document.GetEngine(), GetDlgItemText(IDC_BOOKMARK_NAME),
                                   BookmarkSearch::FromStoredStart);
    FocusName(IDCANCEL);
}

void CDlgBookmark::OnDelete()
{
    CBookmarkList& bookmarks = m_document.GetBookmarks();
    const CString name = GetDlgItemText(IDC_BOOKMARK_NAME);
    const CBookmark* bookmark = bookmarks.FindByName(name);
    if (!bookmark)
        return;
    bookmarks.RemoveMarkers(m_document.GetEngine(), bookmark->id);
    bookmarks.Detach(bookmark->id);
    m_document.MarkModified();

    // The list box's own search ignores case, which names do not.
    for (int index = 0; index < m_list.GetCount(); ++index)
    {
        if (m_list.GetText(index) == name)
        {
            m_list.DeleteString(index);
            break;
        }
    }
    SetDlgItemText(IDC_BOOKMARK_NAME, {});
}
