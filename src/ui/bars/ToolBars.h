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

protected:
    // Puts each box of the bar on its button, from left to right; a bar without boxes has none to place.
    virtual void PlaceCombos() const {}
    // The box that stands for a command.
    void ShowCombo(UINT id, bool show) const;

private:
    void AddTooltips();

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
    void PlaceCombos() const override;

private:
    // The box with this id; nothing while its button is hidden.
    void PlaceCombo(UINT id) const;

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
    void PlaceCombos() const override { PlaceZoomCombo(); }

private:
    void PlaceZoomCombo() const;

    CZoomCombo m_zoomCombo;
};
