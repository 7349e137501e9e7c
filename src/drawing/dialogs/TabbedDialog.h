#pragma once

#include "framework/window/CommonControls.h"
#include "ui/dialogs/BaseDialog.h"

// A dialog that shows one of its pages over a tab control. The derived class owns the pages.
class CTabbedDialog : public CBaseDialog
{
protected:
    CTabbedDialog(UINT templateId, int tabsId, CWindow parent) : CBaseDialog(templateId, parent), m_tabsId(tabsId) {}

    bool OnInitDialog() override;
    bool OnNotify(NMHDR& header, LRESULT& result) override;

    // Creates the page, hidden.
    void AddPage(CDialog& page, UINT titleId);
    void ShowPage(int index);
    int GetCurrentPage() const { return m_current; }
    virtual void OnPageEntered(int /*index*/) {}
    virtual void OnPageLeft(int /*index*/) {}

private:
    static constexpr int kNoPage = -1;

    int m_tabsId;
    CTabCtrl m_tabs;
    std::vector<CWindow> m_pageWindows;
    int m_current = kNoPage;
};
