#pragma once

#include "ui/controls/ColorButton.h"
#include "ui/dialogs/BaseDialog.h"

class CTavoWordDoc;

// Chooses the background of the pages: a colour, a picture that may be drawn as a watermark, or none. OK applies the
// choice to the document.
class CDlgPageBackground : public CBaseDialog
{
public:
    static constexpr int kMaxPathLength = 256;

    CDlgPageBackground(CTavoWordDoc& document, CWindow parent);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    void EnablePictureControls(bool enable);
    void ShowColor();
    void OnColorButton();
    void OnChoice(UINT id);
    void OnBrowse();

    CColorButton m_colorButton;
    CString m_path;
    CTavoWordDoc& m_document;
    bool m_hasPicture;
    COLORREF m_color;
    bool m_watermark;

    DECLARE_MESSAGE_MAP()
};
