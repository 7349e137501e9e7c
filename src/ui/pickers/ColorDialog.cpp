#include "ui/pickers/ColorDialog.h"

#include "framework/window/WinApp.h"
#include "model/Units.h"

CXTColorDialog::CXTColorDialog(COLORREF color, CString caption, CWindow parent)
    : m_color(color <= kWhite ? color : kBlack), m_caption(std::move(caption)), m_parent(parent)
{
}

int CXTColorDialog::DoModal()
{
    constexpr size_t kCustomColorCount = 16;
    static std::vector<COLORREF> customColors(kCustomColorCount, kWhite);

    const CModalScope modal(m_parent);
    CHOOSECOLORW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = modal.GetOwner();
    request.rgbResult = m_color;
    request.lpCustColors = customColors.data();
    request.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR | CC_ENABLEHOOK;
    request.lCustData = reinterpret_cast<LPARAM>(this);
    request.lpfnHook = HookProc;
    if (!ChooseColorW(&request))
        return IDCANCEL;
    m_color = request.rgbResult;
    return IDOK;
}

UINT_PTR CALLBACK CXTColorDialog::HookProc(HWND window, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    const auto& request = *reinterpret_cast<const CHOOSECOLORW*>(lParam);
    CWindow(window).SetWindowText(reinterpret_cast<const CXTColorDialog*>(request.lCustData)->m_caption);
    CWindow(window).CenterWindow();
    return TRUE;
}
