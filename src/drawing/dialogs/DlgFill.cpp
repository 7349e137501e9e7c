#include "drawing/dialogs/DlgFill.h"

#include "drawing/dialogs/DlgFillPage.h"
#include "drawing/dialogs/DlgGradient.h"
#include "framework/core/Numeric.h"
#include "imaging/dialogs/BackgroundPictureDlg.h"
#include "resources/ids/DrawingIds.h"

CDlgFill::CDlgFill(CObjectProps& props, FillChoices choices, CWindow parent)
    : CTabbedDialog(IDD_FILL, IDC_FILL_TABS, parent), m_props(props), m_choices(choices)
{
}

CDlgFill::~CDlgFill() = default;

bool CDlgFill::OnInitDialog()
{
    CTabbedDialog::OnInitDialog();
    m_edited = m_props;
    std::map<FillType, int> pageOfType;
    AddFillPage(std::make_unique<CDlgFillPage>(m_choices), IDS_TAB_FILL_COLOR);
    if (m_choices == FillChoices::All)
        pageOfType[FillType::Gradient] = AddFillPage(std::make_unique<CDlgGradient>(), IDS_TAB_GRADIENT);
    auto picturePage = std::make_unique<CBackgroundPictureDlg>();
    m_picturePage = picturePage.get();
    pageOfType[FillType::Picture] = AddFillPage(std::move(picturePage), IDS_TAB_PICTURE);
    ShowPage(pageOfType[m_edited.fillType]);
    return false;
}

int CDlgFill::AddFillPage(std::unique_ptr<CDlgPageBase> page, UINT titleId)
{
    page->SetProps(m_edited);
    AddPage(*m_pages.emplace_back(std::move(page)), titleId);
    return CountOf(m_pages) - 1;
}

void CDlgFill::OnPageEntered(int index)
{
    m_pages[index]->LoadFromProps();
}

void CDlgFill::OnPageLeft(int index)
{
    m_pages[index]->SaveToProps();
}

// The page that is shown last decides the kind of fill.
void CDlgFill::OnOK()
{
    OnPageLeft(GetCurrentPage());
    m_props = m_edited;
    FreePreview();
    CTabbedDialog::OnOK();
}

void CDlgFill::OnCancel()
{
    FreePreview();
    CTabbedDialog::OnCancel();
}

void CDlgFill::FreePreview() const
{
    if (m_picturePage)
        m_picturePage->FreePreview();
}
