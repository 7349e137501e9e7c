#pragma once

#include "ui/dialogs/BaseDialog.h"

// Asks how many pages the many-pages view shows side by side.
class CDlgThumbnail : public CBaseDialog
{
public:
    CDlgThumbnail(CWindow parent, int pagesAcross);

    int GetPagesAcross() const { return m_pagesAcross; }

    static constexpr int kFewestPages = 2;
    static constexpr int kMostPages = 20;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;

private:
    int m_pagesAcross;
};
