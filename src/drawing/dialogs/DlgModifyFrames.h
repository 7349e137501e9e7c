#pragma once

#include "drawing/dialogs/TabbedDialog.h"

class CDlgLineFillPage;
class CDlgOuterMarginsPage;
class CObjectMarginPage;
class CObjectPosPage;
class CObjectProps;
struct CFramePlacement;

// What the Modify Frames sheet edits and shows.
struct ModifyFramesPages
{
    CObjectProps* props = nullptr; // null leaves out the Line/Fill page
    bool textBoxPage = false;
    bool startOnFirstTab = true;
};

// Edits the placement (in millimetres) and the properties of the selected frames; the caller applies them after OK.
class CDlgModifyFrames : public CTabbedDialog
{
public:
    CDlgModifyFrames(CFramePlacement& placement, const ModifyFramesPages& pages, CWindow parent = nullptr);
    ~CDlgModifyFrames() override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::unique_ptr<CObjectPosPage> m_positionPage;
    std::unique_ptr<CDlgLineFillPage> m_lineFillPage; // may be null
    std::unique_ptr<CDlgOuterMarginsPage> m_marginsPage;
    std::unique_ptr<CObjectMarginPage> m_textBoxPage; // may be null
    bool m_startOnFirstTab;
};
