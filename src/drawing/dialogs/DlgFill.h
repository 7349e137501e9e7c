#pragma once

#include "drawing/ObjectProps.h"
#include "drawing/dialogs/TabbedDialog.h"

class CBackgroundPictureDlg;
class CDlgPageBase;

// Which fills the Fill dialog offers.
enum class FillChoices
{
    All,
    SolidAndPicture, // for tables and their cells
};

// Edits the fill of the caller's properties, which the caller applies after OK.
class CDlgFill : public CTabbedDialog
{
public:
    CDlgFill(CObjectProps& props, FillChoices choices, CWindow parent = nullptr);
    ~CDlgFill() override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnPageEntered(int index) override;
    void OnPageLeft(int index) override;

private:
    // Returns the page's index.
    int AddFillPage(std::unique_ptr<CDlgPageBase> page, UINT titleId);
    void FreePreview() const;

    CObjectProps& m_props;
    CObjectProps m_edited;
    FillChoices m_choices;
    std::vector<std::unique_ptr<CDlgPageBase>> m_pages;
    CBackgroundPictureDlg* m_picturePage = nullptr;
};
