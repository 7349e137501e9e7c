#pragma once

#include "framework/window/Controls.h"
#include "framework/window/Dialog.h"
#include "model/format/ParaFormat.h"

// Edits the tab stops and the default tab step of a paragraph format whose lengths are points. Positions are shown
// and typed in characters of five points.
class CDlgTab : public CDialog
{
public:
    static constexpr int kPointsPerChar = 5;
    static constexpr int kMaxChars = 216;

    CDlgTab(const CParaFormat& format, CWindow parent);

    const CParaFormat& GetFormat() const { return m_format; }
    // Tabs and DefaultTabStep, for what was changed.
    ParaMask GetChangeMask() const { return m_changed; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    void FillList();
    void ShowKind(TabKind kind) const;
    TabKind GetCheckedKind() const;
    // Within 1 to kMaxChars, or nothing after the range message.
    std::optional<int> ReadChars(int id) const;

    void OnSelectionChange();
    void OnKindClicked();
    void OnAdd();
    void OnClear();
    void OnClearAll();

    CListBox m_list;
    CParaFormat m_format;
    ParaMask m_changed;
    CString m_shownStep;

    DECLARE_MESSAGE_MAP()
};
