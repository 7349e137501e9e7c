#pragma once

#include "ui/bars/ImageToolBar.h"

class CAttachFileList;

// The bar that lists the document's attached files.
class CAttachBar : public CImageToolBar
{
public:
    // Places the label and the list; called once, after the bar has been created.
    void LayoutControls();
    // Replaces what the list shows.
    void SetFiles(const CAttachFileList& files);
};
