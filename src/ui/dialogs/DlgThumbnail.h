#pragma once

#include "ui/dialogs/BaseDialog.h"

// Asks how many pages the many-pages view shows side by side.
class CDlgThumbnail : public CBaseDialog
{
public:
    CDlgThumbnail(CWindow parent, int pagesAcross);

    int GetPagesAcross() const { return m_pagesAcross; }

    static constexpr int kFewestPages = 2;
    // The view keeps the count in four bits of its options, so it can show no more than 15 across: the dialog refuses
    // a larger count rather than accept one that the view would quietly lower.
    static constexpr int kMostPages = 15;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;

private:
    int m_pagesAcross;
};
