#pragma once

#include "editsvc/quickcorrect/QuickCorrect.h"
#include "framework/window/CommonControls.h"
#include "framework/window/Dialog.h"

// Lists, adds, changes and deletes the quick-correct rules. A "~" in front of both phrases marks a word ending.
class CDlgQuickCorrect : public CDialog
{
public:
    CDlgQuickCorrect(CQuickCorrect& rules, CWindow parent);

protected:
    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    struct EnteredRule
    {
        QuickCorrectRule rule;
        RuleType type;
    };

    void FillList();
    void SyncSelection();
    std::optional<EnteredRule> ReadRule(UINT consonantMessage);
    int GetRowOfRule(const EnteredRule& entered) const;

    void OnPhraseChanged();
    void OnInsert();
    void OnDelete();
    void OnReload();
    void OnDefault();

    CQuickCorrect& m_rules;
    CListCtrl m_list;
    CString m_wrong;
    CString m_right;
};
