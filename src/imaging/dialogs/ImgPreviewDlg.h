#pragma once

#include "framework/window/CommonDialogs.h"

struct CPictureRequest;

// The Open dialog for pictures, with a preview of the selected file.
class CImgPreviewDlg : public CFileDialog
{
public:
    CImgPreviewDlg(CString filter, CWindow parent);

    // Stops the decoding of a preview. Call it after DoModal, whatever that gave.
    void WaitForPreview();
};

// Runs that dialog and puts the chosen file into the request; false when the user cancels.
bool PromptForPictureFile(CPictureRequest& request, CWindow parent);
