#pragma once

#include "framework/core/Geometry.h"
#include "framework/core/String.h"

// Borrows the input context of a window. Without one, nothing is read and nothing is done.
class CImeContext
{
public:
    explicit CImeContext(HWND window) : m_window(window), m_context(window ? ImmGetContext(window) : nullptr) {}
    CImeContext(const CImeContext&) = delete;
    CImeContext& operator=(const CImeContext&) = delete;
    ~CImeContext();

    explicit operator bool() const { return m_context != nullptr; }

    // `part` is one of the GCS_ values. Nothing when the input method cannot give it. The part is read whole, however
    // long: a long result cut to a fixed buffer would lose what was typed.
    template <class Element>
    std::optional<std::vector<Element>> Read(DWORD part) const
    {
        const LONG size = ImmGetCompositionStringW(m_context, part, nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::vector<Element> elements(size / sizeof(Element));
        const auto bytes = static_cast<DWORD>(elements.size() * sizeof(Element));
        if (bytes > 0 && ImmGetCompositionStringW(m_context, part, elements.data(), bytes) < 0)
            return std::nullopt;
        return elements;
    }
    std::optional<CString> ReadText(DWORD part) const;
    int GetCursorPosition() const;

    // The result of what is being composed has been sent to the window when this returns.
    void CompleteComposition() const;
    // Opens the input method for the script of its language.
    void SwitchToNative() const;
    // In client coordinates.
    void PlaceCompositionWindow(CPoint point) const;
    void PlaceCandidateWindow(CPoint point) const;

private:
    HWND m_window;
    HIMC m_context;
};
