#pragma once

#include "drawing/dialogs/DlgPageBase.h"
#include "drawing/style/FillType.h"
#include "imaging/dialogs/PicturePreview.h"

// The page of the Fill dialog that fills with a picture, tiled or stretched.
class CBackgroundPictureDlg : public CDlgPageBase
{
public:
    CBackgroundPictureDlg();

    void LoadFromProps() override;
    void SaveToProps() override;
    // The sheet lets go of the shown picture as it closes, whichever way.
    void FreePreview() { m_preview.SetPicture({}); }

protected:
    bool OnInitDialog() override;

private:
    // Returns whether the picture could be decoded.
    bool UpdatePreview(const CString& path);
    void UpdateControls();
    void OnSelectPicture();
    void OnTile() { m_tile = true; }
    void OnStretch() { m_tile = false; }

    CPicturePreview m_preview;
    FillType m_fillType = FillType::None;
    CString m_path;
    bool m_tile = false;

    DECLARE_MESSAGE_MAP()
};
