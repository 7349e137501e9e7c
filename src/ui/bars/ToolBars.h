#pragma once

#include "framework/window/CommonControls.h"
#include "ui/bars/ImageToolBar.h"
#include "ui/bars/ToolBarCombos.h"

// A toolbar that takes a row to itself and has tooltips. A control on it stands on the button that has its id.
class CTipToolBar : public CImageToolBar
{
public:
    // With the buttons that belong to a strip of pictures.
    bool Create(CWindow frame, UINT stripId, DWORD alignment);
    // Hides or shows a command's button, or the control that stands for it.
    bool ShowButton(UINT commandId, bool show);
    // Inserts or removes the separator behind a command's button; false when no button follows it.
    bool ShowSeparatorAfter(UINT commandId, bool show);

    CSize CalcFixedLayout(bool stretch, bool horizontal) override;

private:
    void AddTooltips();
    void PlaceCombos() const;

    CToolTipCtrl m_controlTips; // the buttons' tips are the toolbar's own
};

// The base of the three main toolbars.
class CMainToolBar : public CTipToolBar
{
};

// The formatting toolbar, with the style, font and size boxes.
class CFormatBar : public CMainToolBar
{
public:
    ~CFormatBar() override { DestroyWindow(); }

    CStyleCombo& GetStyleCombo() { return m_styleCombo; }
    CFontNameCombo& GetFontNameCombo() { return m_fontNameCombo; }
    CFontSizeCombo& GetFontSizeCombo() { return m_fontSizeCombo; }

    // Lists the system's fonts.
    void FillFonts() { m_fontNameCombo.Fill(); }

protected:
    int OnCreate(CREATESTRUCTW& create) override;

private:
    CStyleCombo m_styleCombo;
    CFontSizeCombo m_fontSizeCombo;
    CFontNameCombo m_fontNameCombo;
};

// The standard toolbar, with the zoom box.
class CStandardToolBar : public CMainToolBar
{
public:
    CZoomCombo& GetZoomCombo() { return m_zoomCombo; }

protected:
    int OnCreate(CREATESTRUCTW& create) override;

private:
    CZoomCombo m_zoomCombo;
};
