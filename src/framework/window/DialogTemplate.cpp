#include "framework/window/DialogTemplate.h"

#include "framework/core/Module.h"

// Where the fields of the header lie, in 16-bit words. The names of the menu and the class and the caption follow the
// rectangle.
struct CDialogTemplate::Layout
{
    size_t style;
    size_t exStyle;
    size_t rect;
};

namespace
{
constexpr WORD kExtendedSignature = 0xFFFF;
constexpr WORD kOrdinalMark = 0xFFFF;
constexpr size_t kRectWords = 4;
} // namespace

CDialogTemplate::CDialogTemplate(UINT id)
{
    const ByteSpan bytes = LoadResourceBytes(RT_DIALOG, id);
    if (bytes.size() < sizeof(DLGTEMPLATE))
        return;
    m_words.resize((bytes.size() + 1) / sizeof(WORD));
    std::memcpy(m_words.data(), bytes.data(), bytes.size());
}

const CDialogTemplate::Layout& CDialogTemplate::GetLayout() const
{
    static constexpr Layout kPlain{.style = 0, .exStyle = 2, .rect = 5};
    static constexpr Layout kExtended{.style = 6, .exStyle = 4, .rect = 9};
    return m_words.at(1) == kExtendedSignature ? kExtended : kPlain;
}

DWORD CDialogTemplate::GetStyle() const
{
    const size_t offset = GetLayout().style;
    return MAKELONG(m_words.at(offset), m_words.at(offset + 1));
}

void CDialogTemplate::ModifyStyle(DWORD remove, DWORD add)
{
    ModifyField(GetLayout().style, remove, add);
}

void CDialogTemplate::ModifyStyleEx(DWORD remove, DWORD add)
{
    ModifyField(GetLayout().exStyle, remove, add);
}

void CDialogTemplate::ModifyField(size_t offset, DWORD remove, DWORD add)
{
    const DWORD value = (MAKELONG(m_words.at(offset), m_words.at(offset + 1)) & ~remove) | add;
    m_words[offset] = LOWORD(value);
    m_words[offset + 1] = HIWORD(value);
}

CRect CDialogTemplate::GetRect() const
{
    const auto field = [this](size_t index) { return static_cast<short>(m_words.at(GetLayout().rect + index)); };
    return CRect(CPoint(field(0), field(1)), CSize(field(2), field(3)));
}

CString CDialogTemplate::GetCaption() const
{
    size_t position = GetLayout().rect + kRectWords;
    const auto readName = [&] {
        CString name;
        if (m_words.at(position) == kOrdinalMark)
            position += 2;
        else
            while (const wchar_t unit = m_words.at(position++))
                name += unit;
        return name;
    };
    readName(); // menu
    readName(); // class
    return readName();
}
