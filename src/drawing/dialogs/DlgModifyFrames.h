#pragma once

#include "framework/window/Dialog.h"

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
class CDlgModifyFrames : public CDialog
{
public:
    CDlgModifyFrames(CFramePlacement& placement, const ModifyFramesPages& pages, CWindow parent = nullptr);
    ~CDlgModifyFrames() override;

private:
    CFramePlacement& m_placement;
    ModifyFramesPages m_pages;
};
