#include "editsvc/search/DlgFindReplace.h"

#include "control/view/TavoView.h"
#include "document/MessageBoxes.h"
#include "document/TavoWordDoc.h"
#include "framework/core/ScopeGuard.h"
#include "framework/window/WinApp.h"
#include "model/CurrentDocument.h"
#include "model/util/Messages.h"
#include "resources/ids/EditServicesIds.h"

namespace
{

constexpr int kMaxEditLength = 130;

} // namespace

// ---- The Find page

BEGIN_MESSAGE_MAP(CDlgFind, CPropertyPage)
    ON_EN_CHANGE(IDC_FIND_TEXT, UpdateControls)
    ON_BN_CLICKED(IDC_FIND_NEXT, FindNext)
END_MESSAGE_MAP()

CDlgFind::CDlgFind(CTextSearch& search) : CDlgFind(search, IDD_FIND) {}

CDlgFind::CDlgFind(CTextSearch& search, UINT templateId) : CPropertyPage(templateId), m_search(search) {}

bool CDlgFind::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    SendDlgItemMessage(IDC_FIND_TEXT, EM_LIMITTEXT, kMaxEditLength);
    return true;
}

void CDlgFind::OnSetActive()
{
    RefreshPage();
}

bool CDlgFind::OnKillActive()
{
    ReadControls();
    return true;
}

void CDlgFind::RefreshPage()
{
    const SearchOptions& options = m_search.GetOptions();
    CheckDlgButton(IDC_FIND_WHOLE_WORD, options.wholeWord);
    CheckDlgButton(IDC_FIND_MATCH_CASE, options.matchCase);
    CheckRadioButton(IDC_FIND_UP, IDC_FIND_ALL, IDC_FIND_UP + ToNumber(options.direction));
    SetDlgItemText(IDC_FIND_TEXT, m_search.GetFindText());
    SendDlgItemMessage(IDC_FIND_TEXT, EM_SETSEL, 0, -1);
    UpdateControls();
}

void CDlgFind::ReadControls()
{
    const int direction = GetCheckedRadioButton(IDC_FIND_UP, IDC_FIND_ALL);
    m_search.SetFindText(GetDlgItemText(IDC_FIND_TEXT));
    m_search.SetOptions({
        .wholeWord = IsDlgButtonChecked(IDC_FIND_WHOLE_WORD),
        .matchCase = IsDlgButtonChecked(IDC_FIND_MATCH_CASE),
        .direction = direction ? static_cast<FindDirection>(direction - IDC_FIND_UP) : FindDirection::All,
    });
}

void CDlgFind::UpdateControls()
{
    EnableDlgItem(IDC_FIND_NEXT, GetDlgItem(IDC_FIND_TEXT).GetWindowTextLength() > 0);
}

void CDlgFind::FindNext()
{
    const CScopedValue current(g_pCurrentDoc, &m_search.GetDocument());
    ReadControls();
    if (m_search.HasFindText())
        m_search.SelectNextMatch();
}

// ---- The Replace page

BEGIN_MESSAGE_MAP(CDlgReplace, CDlgFind)
    ON_BN_CLICKED(IDC_REPLACE, OnReplace)
    ON_BN_CLICKED(IDC_REPLACE_ALL, OnReplaceAll)
END_MESSAGE_MAP()

CDlgReplace::CDlgReplace(CTextSearch& search) : CDlgFind(search, IDD_REPLACE) {}

bool CDlgReplace::OnInitDialog()
{
    SendDlgItemMessage(IDC_REPLACE_TEXT, EM_LIMITTEXT, kMaxEditLength);
    return CDlgFind::OnInitDialog();
}

void CDlgReplace::RefreshPage()
{
    CDlgFind::RefreshPage();
    SetDlgItemText(IDC_REPLACE_TEXT, GetSearch().GetReplaceText());
}

void CDlgReplace::ReadControls()
{
    CDlgFind::ReadControls();
    GetSearch().SetReplaceText(GetDlgItemText(IDC_REPLACE_TEXT));
}

void CDlgReplace::OnReplace()
{
    CTextSearch& search = GetSearch();
    const CScopedValue current(g_pCurrentDoc, &search.GetDocument());
    ReadControls();
    if (!search.HasFindText())
        return;
    search.InitRange(search.GetDocument().GetCaret());
    search.ReplaceCurrent();
    search.SelectNextMatch();
}

void CDlgReplace::OnReplaceAll()
{
    CTextSearch& search = GetSearch();
    const CScopedValue current(g_pCurrentDoc, &search.GetDocument());
    ReadControls();
    const int count = [&search] {
        const CWaitCursor waiting;
        return search.ReplaceAll();
    }();
    if (count > 0)
        ShowValueMessage(search.GetDocument().GetView(), IDS_ITEMS_CHANGED, count);
    else
        MessageBoxIdIfEnabled(IDS_CANNOT_FIND, MB_ICONINFORMATION);
}

// ---- The sheet

CDlgFindReplace::CDlgFindReplace(CTextSearch& search, CWindow parent)
    : CPropertySheet(IDS_FIND_REPLACE, parent), m_search(search), m_findPage(search), m_replacePage(search)
{
    AddPage(m_findPage);
    if (!search.GetDocument().IsEditLocked())
        AddPage(m_replacePage);
}

CDlgFindReplace::~CDlgFindReplace()
{
    DestroyWindow();
}

void CDlgFindReplace::Open(FindMode mode)
{
    // The page that is left is read, so it must show the search's texts first.
    if (auto* shown = dynamic_cast<CDlgFind*>(GetActivePage()); shown && shown->IsWindow())
        shown->RefreshPage();
    CDlgFind& page = mode == FindMode::Replace && m_replacePage.GetSheet() ? m_replacePage : m_findPage;
    SetActivePage(page);
    ShowWindow(SW_SHOWNORMAL);
    GotoDlgCtrl(page.GetDlgItem(IDC_FIND_TEXT));
}

// Enter finds the next match on the Find page, and never closes the sheet.
void CDlgFindReplace::OnOK()
{
    if (GetActivePage() == &m_findPage)
        m_findPage.RouteCommand(IDC_FIND_NEXT);
}

void CDlgFindReplace::OnCancel()
{
    CPropertySheet::OnCancel();
    if (CTavoView* view = m_search.GetDocument().GetView())
        view->SetFocus();
}
