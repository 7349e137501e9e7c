#pragma once

#include "ui/bars/ImageToolBar.h"
#include "ui/bars/ToolBarCombos.h"

// A toolbar with tooltips of its own.
class CTipToolBar : public CImageToolBar
{
public:
    void AddTooltips();
    // Inserts or removes the separator behind a command's button; false when no button follows it.
    bool ShowSeparatorAfter(UINT commandId, bool show);
};

// The base of the three main toolbars.
class CMainToolBar : public CTipToolBar
{
};

// The formatting toolbar, with the style, font and size boxes.
class CFormatBar : public CMainToolBar
{
public:
    CStyleCombo& GetStyleCombo() { return m_styleCombo; }
    CFontNameCombo& GetFontNameCombo() { return m_fontNameCombo; }
    CFontSizeCombo& GetFontSizeCombo() { return m_fontSizeCombo; }

    // Lists the system's fonts.
    void FillFonts();
    void PlaceCombo(UINT commandId);
    void ShowCombo(UINT commandId, bool show);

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
    void PlaceZoomCombo();

private:
    CZoomCombo m_zoomCombo;
};
