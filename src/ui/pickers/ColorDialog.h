#pragma once

#include "framework/core/String.h"
#include "framework/window/Window.h"

// The system's dialog for choosing any colour. The custom colours are kept for as long as the library is loaded.
class CXTColorDialog
{
public:
    // It starts on black for what is no colour.
    CXTColorDialog(COLORREF color, CString caption, CWindow parent);

    // IDOK or IDCANCEL.
    int DoModal();
    COLORREF GetColor() const { return m_color; }

private:
    static UINT_PTR CALLBACK HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    COLORREF m_color;
    CString m_caption;
    CWindow m_parent;
};
