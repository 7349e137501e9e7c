#include "framework/core/Module.h"
#include "imaging/dialogs/ImgPreviewDlg.h"
#include "imaging/store/PictureLoading.h"
#include "resources/ids/ViewIds.h"

bool PromptForPictureFile(CPictureRequest& request, CWindow parent)
{
    CImgPreviewDlg dialog(LoadText(IDS_PICTURE_FILTER), parent);
    const bool chosen = dialog.DoModal() == IDOK;
    dialog.WaitForPreview();
    if (chosen)
    {
        request.path = dialog.GetPathName();
        request.sourceKind = PictureSourceKind::LocalFile;
    }
    return chosen;
}
