#include "ui/dialogs/DlgPageBackground.h"

#include "document/TavoWordDoc.h"
#include "framework/core/Module.h"
#include "framework/core/NamedPaths.h"
#include "framework/window/CommonDialogs.h"
#include "model/Units.h"
#include "resources/ids/DocumentDialogIds.h"
#include "resources/ids/ViewIds.h"
#include "ui/pickers/ColorPopup.h"

BEGIN_MESSAGE_MAP(CDlgPageBackground, CBaseDialog)
    ON_BN_CLICKED(IDC_BACKGROUND_COLOR_BUTTON, OnColorButton)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_BACKGROUND_COLOR, IDC_BACKGROUND_NONE, OnChoice)
    ON_BN_CLICKED(IDC_BACKGROUND_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CDlgPageBackground::CDlgPageBackground(CTavoWordDoc& document, CWindow parent)
    : CBaseDialog(IDD_PAGE_BACKGROUND, parent), m_path(document.GetBackgroundPath()), m_document(document),
      m_hasPicture(document.GetBackgroundPictureId() != 0 || !document.GetBackgroundPath().IsEmpty()),
      m_color(document.GetBackgroundColor()), m_watermark(document.HasFlag(DF_BACKGROUND_STRETCH))
{
}

void CDlgPageBackground::DoDataExchange(CDataExchange& dx)
{
    DDX_Control(dx, IDC_BACKGROUND_COLOR_BUTTON, m_colorButton);
    DDX_Text(dx, IDC_BACKGROUND_PATH, m_path);
    DDV_MaxChars(dx, m_path, kMaxPathLength);
    DDX_Check(dx, IDC_BACKGROUND_WATERMARK, m_watermark);
}

bool CDlgPageBackground::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    ShowColor();
    const int choice = m_hasPicture          ? IDC_BACKGROUND_IMAGE
                       : m_color != kNoColor ? IDC_BACKGROUND_COLOR
                                             : IDC_BACKGROUND_NONE;
    CheckRadioButton(IDC_BACKGROUND_COLOR, IDC_BACKGROUND_NONE, choice);
    EnablePictureControls(m_hasPicture);
    return true;
}

void CDlgPageBackground::ShowColor()
{
    CColorPopup::PaintColorSample(m_colorButton.GetImage(), m_color == kNoColor ? CLR_NONE : m_color);
    m_colorButton.Invalidate(false);
}

void CDlgPageBackground::EnablePictureControls(bool enable)
{
    EnableDlgItem(IDC_BACKGROUND_WATERMARK, enable);
    EnableDlgItem(IDC_BACKGROUND_PATH, enable);
}

void CDlgPageBackground::OnColorButton()
{
    CColorPopup popup(CColorPopup::NoColor::Offered);
    const std::optional<COLORREF> color = popup.TrackPopup(*this, m_colorButton.GetPopupPoint());
    if (!color)
        return;
    m_color = *color == CLR_NONE ? kNoColor : *color;
    ShowColor();
    CheckRadioButton(IDC_BACKGROUND_COLOR, IDC_BACKGROUND_NONE, IDC_BACKGROUND_COLOR);
    EnablePictureControls(false);
}

void CDlgPageBackground::OnChoice(UINT id)
{
    EnablePictureControls(id == IDC_BACKGROUND_IMAGE);
}

void CDlgPageBackground::OnBrowse()
{
    CFileDialog dialog(CFileDialog::Mode::Open, {}, {}, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       LoadText(IDS_PICTURE_FILTER), *this);
    if (dialog.DoModal() != IDOK)
        return;
    SetDlgItemText(IDC_BACKGROUND_PATH, dialog.GetPathName());
    CheckRadioButton(IDC_BACKGROUND_COLOR, IDC_BACKGROUND_NONE, IDC_BACKGROUND_IMAGE);
    EnablePictureControls(true);
}

void CDlgPageBackground::OnOK()
{
    ReleaseFocus();
    if (!UpdateData(true))
        return;
    switch (GetCheckedRadioButton(IDC_BACKGROUND_COLOR, IDC_BACKGROUND_NONE))
    {
    case IDC_BACKGROUND_COLOR: m_document.SetBackgroundImage({}, m_color); break;
    case IDC_BACKGROUND_IMAGE:
    {
        // A path typed or picked here is the user's; the one that the document named stays the document's.
        const CChosenPath chosen(EqualsNoCase(m_path, m_document.GetBackgroundPath()) ? CString() : m_path);
        m_document.SetBackgroundImage(m_path, kNoColor);
        m_document.SetFlag(DF_BACKGROUND_STRETCH, m_watermark);
        break;
    }
    default: m_document.SetBackgroundImage({}, kNoColor); break;
    }
    m_document.UpdateAllViews(nullptr);
    CDialog::OnOK();
}
