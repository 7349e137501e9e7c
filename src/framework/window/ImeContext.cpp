#include "framework/window/ImeContext.h"

CImeContext::~CImeContext()
{
    if (m_context)
        ImmReleaseContext(m_window, m_context);
}

std::optional<CString> CImeContext::ReadText(DWORD part) const
{
    const std::optional<std::vector<wchar_t>> units = Read<wchar_t>(part);
    if (!units)
        return std::nullopt;
    return CString(std::wstring(units->begin(), std::ranges::find(*units, L'\0')));
}

int CImeContext::GetCursorPosition() const
{
    return std::max<int>(ImmGetCompositionStringW(m_context, GCS_CURSORPOS, nullptr, 0), 0);
}

void CImeContext::CompleteComposition() const
{
    if (m_context)
        ImmNotifyIME(m_context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
}

void CImeContext::SwitchToNative() const
{
    if (!m_context)
        return;
    DWORD conversion = 0;
    DWORD sentence = 0;
    ImmGetConversionStatus(m_context, &conversion, &sentence);
    ImmSetConversionStatus(m_context, (conversion | IME_CMODE_NATIVE) & ~IME_CMODE_KATAKANA, sentence);
    ImmSetOpenStatus(m_context, TRUE);
}

void CImeContext::PlaceCompositionWindow(CPoint point) const
{
    COMPOSITIONFORM form{CFS_FORCE_POSITION, point, {}};
    if (m_context)
        ImmSetCompositionWindow(m_context, &form);
}

void CImeContext::PlaceCandidateWindow(CPoint point) const
{
    CANDIDATEFORM form{0, CFS_FORCE_POSITION, point, {}};
    if (m_context)
        ImmSetCandidateWindow(m_context, &form);
}
