#include "imaging/dialogs/BackgroundPictureDlg.h"

#include "drawing/ObjectProps.h"
#include "imaging/dialogs/ImgPreviewDlg.h"
#include "imaging/store/PictureLoading.h"
#include "resources/ids/DrawingIds.h"

BEGIN_MESSAGE_MAP(CBackgroundPictureDlg, CDlgPageBase)
    ON_BN_CLICKED(IDC_FILL_PICTURE_SELECT, OnSelectPicture)
    ON_BN_CLICKED(IDC_FILL_PICTURE_TILE, OnTile)
    ON_BN_CLICKED(IDC_FILL_PICTURE_STRETCH, OnStretch)
END_MESSAGE_MAP()

CBackgroundPictureDlg::CBackgroundPictureDlg() : CDlgPageBase(IDD_FILL_PICTURE_PAGE) {}

bool CBackgroundPictureDlg::OnInitDialog()
{
    m_preview.SubclassDlgItem(IDC_FILL_PICTURE_PREVIEW, this);
    UpdateControls();
    return CDlgPageBase::OnInitDialog();
}

void CBackgroundPictureDlg::LoadFromProps()
{
    m_fillType = GetProps().fillType;
    m_path = GetProps().pictureSource;
    m_tile = GetProps().tilePicture;
    if (m_fillType == FillType::Picture)
        UpdatePreview(m_path);
    UpdateControls();
}

void CBackgroundPictureDlg::SaveToProps()
{
    GetProps().fillType = m_fillType;
    GetProps().pictureSource = m_path;
    GetProps().tilePicture = m_tile;
}

bool CBackgroundPictureDlg::UpdatePreview(const CString& path)
{
    CPictureRequest request;
    request.sourceKind = GetPictureSourceKind(path);
    request.path = path;
    request.requestedSize = m_preview.GetClientRect().Size();
    m_preview.SetPicture(LoadPicture(request));
    return m_preview.HasPicture();
}

void CBackgroundPictureDlg::UpdateControls()
{
    const bool isPicture = m_fillType == FillType::Picture;
    if (isPicture)
    {
        CheckRadioButton(IDC_FILL_PICTURE_TILE, IDC_FILL_PICTURE_STRETCH,
                         m_tile ? IDC_FILL_PICTURE_TILE : IDC_FILL_PICTURE_STRETCH);
    }
    EnableDlgItem(IDC_FILL_PICTURE_TILE, isPicture);
    EnableDlgItem(IDC_FILL_PICTURE_STRETCH, isPicture);
    SetDlgItemText(IDC_FILL_PICTURE_PATH, m_path);
}

void CBackgroundPictureDlg::OnSelectPicture()
{
    CPictureRequest request;
    if (!PromptForPictureFile(request, GetParent()) || !UpdatePreview(request.path))
        return;
    m_path = request.path;
    m_fillType = FillType::Picture;
    UpdateControls();
}
