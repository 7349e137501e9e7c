#include "editsvc/quickcorrect/DlgQuickCorrect.h"

#include "document/MessageBoxes.h"
#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
#include "resources/ids/EditServicesIds.h"

namespace
{

constexpr wchar_t kEndingMark = L'~';
constexpr int kMinPhraseLength = 2;
constexpr int kWrongColumn = 0;
constexpr int kRightColumn = 1;

CString ToDisplayForm(const CString& phrase, RuleType type)
{
    return type == RuleType::WordStart ? phrase : CString(kEndingMark) + phrase;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgQuickCorrect, CDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_CORRECT_LIST, SyncSelection)
    ON_EN_CHANGE(IDC_CORRECT_WRONG, OnPhraseChanged)
    ON_EN_CHANGE(IDC_CORRECT_RIGHT, OnPhraseChanged)
    ON_BN_CLICKED(IDC_CORRECT_INSERT, OnInsert)
    ON_BN_CLICKED(IDC_CORRECT_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_CORRECT_RELOAD, OnReload)
    ON_BN_CLICKED(IDC_CORRECT_DEFAULT, OnDefault)
END_MESSAGE_MAP()

CDlgQuickCorrect::CDlgQuickCorrect(CQuickCorrect& rules, CWindow parent)
    : CDialog(IDD_QUICK_CORRECT, parent), m_rules(rules)
{
}

void CDlgQuickCorrect::DoDataExchange(CDataExchange& dx)
{
    DDX_Control(dx, IDC_CORRECT_LIST, m_list);
    DDX_Text(dx, IDC_CORRECT_WRONG, m_wrong);
    DDX_Text(dx, IDC_CORRECT_RIGHT, m_right);
}

bool CDlgQuickCorrect::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // The columns leave room for the vertical scroll bar, so that a list that grows long gets no horizontal one.
    const int width = (m_list.GetClientRect().Width() - ::GetSystemMetrics(SM_CXVSCROLL)) / 2;
    m_list.InsertColumn(kWrongColumn, LoadText(IDS_WRONG_WORD), LVCFMT_LEFT, width);
    m_list.InsertColumn(kRightColumn, LoadText(IDS_VALID_WORD), LVCFMT_LEFT, width);
    FillList();
    return true;
}

// Enter in an edit adds the rule; the dialog is closed with its own button.
void CDlgQuickCorrect::OnOK()
{
    if (GetDlgItem(IDC_CORRECT_INSERT).IsWindowEnabled())
        OnInsert();
}

void CDlgQuickCorrect::OnDestroy()
{
    // The rules are written when the dialog closes, not when their manager goes: the manager lives as long as the
    // control, and a host that ends its process without closing the control would lose the rules just entered.
    m_rules.SaveIfChanged();
    CDialog::OnDestroy();
}

void CDlgQuickCorrect::FillList()
{
    m_list.SetRedraw(false);
    m_list.DeleteAllItems();
    int row = 0;
    for (const RuleType type : kRuleTypes)
    {
        for (const QuickCorrectRule& rule : m_rules.GetRules(type))
        {
            m_list.InsertItem(row, ToDisplayForm(rule.wrong, type));
            m_list.SetItemText(row++, kRightColumn, ToDisplayForm(rule.right, type));
        }
    }
    m_list.SetRedraw(true);
    if (row > 0)
        m_list.SelectItem(0);
    SyncSelection();
}

void CDlgQuickCorrect::SyncSelection()
{
    const int row = m_list.GetSelectedItem();
    const bool selected = row >= 0;
    m_wrong = selected ? m_list.GetItemText(row, kWrongColumn) : CString();
    m_right = selected ? m_list.GetItemText(row, kRightColumn) : CString();
    UpdateData(false);
    EnableDlgItem(IDC_CORRECT_INSERT, selected);
    EnableDlgItem(IDC_CORRECT_DELETE, selected);
}

void CDlgQuickCorrect::OnPhraseChanged()
{
    EnableDlgItem(IDC_CORRECT_INSERT,
                  !GetDlgItemText(IDC_CORRECT_WRONG).IsEmpty() && !GetDlgItemText(IDC_CORRECT_RIGHT).IsEmpty());
}

std::optional<CDlgQuickCorrect::EnteredRule> CDlgQuickCorrect::ReadRule(UINT consonantMessage)
{
    const auto refuse = [](UINT message) {
        MessageBoxIfEnabled(LoadText(message));
        return std::nullopt;
    };

    UpdateData(true);
    if (m_wrong.GetLength() < kMinPhraseLength || m_right.GetLength() < kMinPhraseLength)
        return refuse(IDS_PHRASE_TOO_SHORT);
    if (m_right[0] != kEndingMark)
        return EnteredRule{{m_wrong, m_right}, RuleType::WordStart};
    if (m_wrong[0] != kEndingMark)
        return refuse(IDS_PHRASE_FORM_WRONG);

    const bool consonant = IsFinalConsonantJamo(m_right[1]);
    if (consonant && m_wrong[1] != m_right[1])
        return refuse(consonantMessage);
    return EnteredRule{{m_wrong.Mid(1), m_right.Mid(1)}, consonant ? RuleType::FinalConsonant : RuleType::WordEnd};
}

int CDlgQuickCorrect::GetRowOfRule(const EnteredRule& entered) const
{
    int row = m_rules.FindRule(entered.rule.wrong, entered.type).value_or(0);
    for (const RuleType type : kRuleTypes)
        row += type < entered.type ? CountOf(m_rules.GetRules(type)) : 0;
    return row;
}

void CDlgQuickCorrect::OnInsert()
{
    const std::optional<EnteredRule> entered = ReadRule(IDS_FINAL_CONSONANT_CHANGED);
    if (!entered || !m_rules.AddQuickCorrectRule(entered->rule.wrong, entered->rule.right, entered->type))
        return;
    FillList();
    // The new rule is selected, not only shown: the edits then hold the rule just entered, and a Modify or Delete
    // that follows acts on it rather than on the first rule of the list.
    m_list.SelectItem(GetRowOfRule(*entered));
}

void CDlgQuickCorrect::OnDelete()
{
    if (const std::optional<EnteredRule> entered = ReadRule(IDS_PHRASE_FORM_WRONG))
    {
        m_rules.RemoveRule(entered->rule.wrong, entered->type);
        FillList();
    }
}

void CDlgQuickCorrect::OnReload()
{
    m_rules.LoadQuickCorrect();
    FillList();
}

void CDlgQuickCorrect::OnDefault()
{
    if (MessageBoxIdIfEnabled(IDS_ASK_RESET_DICTIONARY, MB_YESNO) != IDYES)
        return;
    m_rules.FillDefaultQuickCorrect();
    FillList();
}
