#include "drawing/dialogs/DlgModifyFrames.h"

#include "drawing/dialogs/DlgLineFillPage.h"
#include "drawing/dialogs/MarginPages.h"
#include "drawing/dialogs/ObjectPosPage.h"
#include "resources/ids/DrawingIds.h"

CDlgModifyFrames::CDlgModifyFrames(CFramePlacement& placement, const ModifyFramesPages& pages, CWindow parent)
    : CTabbedDialog(IDD_MODIFY_FRAMES, IDC_MODIFY_FRAMES_TABS, parent),
      m_positionPage(std::make_unique<CObjectPosPage>(placement)),
      m_marginsPage(std::make_unique<CDlgOuterMarginsPage>(placement)), m_startOnFirstTab(pages.startOnFirstTab)
{
    if (pages.props)
    {
        m_lineFillPage = std::make_unique<CDlgLineFillPage>();
        m_lineFillPage->SetProps(*pages.props);
    }
    if (pages.textBoxPage)
        m_textBoxPage = std::make_unique<CObjectMarginPage>(placement);
}

CDlgModifyFrames::~CDlgModifyFrames() = default;

bool CDlgModifyFrames::OnInitDialog()
{
    CTabbedDialog::OnInitDialog();
    AddPage(*m_positionPage, IDS_TAB_BASIC);
    if (m_lineFillPage)
        AddPage(*m_lineFillPage, IDS_TAB_LINE_FILL);
    AddPage(*m_marginsPage, IDS_TAB_MARGINS);
    if (m_textBoxPage)
        AddPage(*m_textBoxPage, IDS_TAB_TEXT_BOX);
    ShowPage(m_startOnFirstTab ? 0 : 1);
    return false;
}

void CDlgModifyFrames::OnOK()
{
    ReleaseFocus();
    m_positionPage->StoreValues();
    m_marginsPage->Apply();
    if (m_lineFillPage)
        m_lineFillPage->SaveToProps();
    if (m_textBoxPage)
        m_textBoxPage->StoreValues();
    CTabbedDialog::OnOK();
}
