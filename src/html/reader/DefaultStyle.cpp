#include "html/reader/DefaultStyle.h"

#include "document/EditorState.h"
#include "html/css/DefaultStyleSource.h"

namespace
{
// The host may give bare declarations or whole rules; the style source reads rules.
CString AsRules(std::wstring_view css)
{
    if (css.find(L'{') != std::wstring_view::npos)
        return CString(css);
    return L"{" + CString(css) + L"}";
}
} // namespace

bool ParseDefaultStyleSource(std::wstring_view css, DefaultStyleSource& style)
{
    style = {};
    CEditorState& state = GetEditorState();
    const CString fontName = state.defaultFontName;
    const int fontSize = state.defaultFontSize;
    const CDefaultLineSpacing lineSpacing = DefaultLineSpacing();
    const CDefaultParagraphSpacing spacing = DefaultParagraphSpacing();

    // Values that no declaration can give tell which ones the text gave.
    constexpr int kNotGiven = -1;
    state.defaultFontName = L"\n";
    state.defaultFontSize = kNotGiven;
    DefaultLineSpacing().value = kNotGiven;
    DefaultParagraphSpacing() = {kNotGiven, kNotGiven};
    ParseDefaultStyleSource(nullptr, AsRules(css).c_str());

    if (state.defaultFontName != L"\n")
        style.fontName = state.defaultFontName;
    else
        state.defaultFontName = fontName;
    if (state.defaultFontSize != kNotGiven)
        style.fontSize = state.defaultFontSize;
    else
        state.defaultFontSize = fontSize;
    if (const CDefaultLineSpacing& read = DefaultLineSpacing(); read.value != kNotGiven)
    {
        const bool isPercent = read.kind == CDefaultLineSpacing::Kind::Percent;
        style.lineSpacingKind = isPercent ? LineSpacingKind::Percent : LineSpacingKind::Exact;
        style.lineSpacing = read.value;
    }
    else
    {
        DefaultLineSpacing() = lineSpacing;
    }
    CDefaultParagraphSpacing& margins = DefaultParagraphSpacing();
    if (margins.above != kNotGiven)
        style.topMargin = margins.above;
    if (margins.below != kNotGiven)
        style.bottomMargin = margins.below;
    margins = {margins.above != kNotGiven ? margins.above : spacing.above,
               margins.below != kNotGiven ? margins.below : spacing.below};
    return style.fontName || style.fontSize || style.lineSpacing || style.topMargin || style.bottomMargin;
}
