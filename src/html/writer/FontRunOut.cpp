#include "document/TavoWordDoc.h"
#include "html/css/CssValues.h"
#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlFontRun.h"
#include "html/tree/HtmlExport.h"
#include "html/tree/HtmlMemFile.h"
#include "html/tree/HtmlUnits.h"

namespace
{
constexpr double kPointsPerLetterSpacingUnit = 0.05;
} // namespace

// The export keeps the size of a run, in 1/20 pt, in the element's size; 0 writes none.
CString CHtmlFontRun::StyleText(CTavoWordDoc* document, CHtmlDoc* html) const
{
    const bool edition4 = document && document->GetCustomerCode() == CustomerCode::Edition4;
    const int runSize = std::max(size, 0);
    std::vector<CString> declarations;
    if (!face.IsEmpty() && !LeavesFontAlone() && !(edition4 && html && face == html->defaultFontFamily))
        declarations.push_back(L"font-family:" + face);
    if (textColor != 0 && textColor != kNoColor)
        declarations.push_back(L"color:" + ColorToHtml(textColor));
    if (backColor != kNoColor)
        declarations.push_back(L"background:" + ColorToHtml(backColor));
    if (runSize != 0 && !(edition4 && html && runSize == html->defaultSize))
        declarations.push_back(L"font-size:" + IntToCss(MulDiv(runSize, 1, kTwipsPerPoint), CssUnitSuffix::Point));
    if (bold)
        declarations.push_back(L"font-weight:bold");
    // One declaration names both lines: a second one would take the place of the first.
    if (underline && strike)
        declarations.push_back(L"text-decoration:underline line-through");
    else if (underline)
        declarations.push_back(L"text-decoration:underline");
    // Apart from the line, so that a reader without line styles still underlines.
    if (const std::wstring_view style = CssUnderlineStyle(underlineShape); underline && !style.empty())
        declarations.push_back(L"text-decoration-style:" + CString(style));
    if (italic)
        declarations.push_back(L"font-style:italic");
    if (strike && !underline)
        declarations.push_back(L"text-decoration:line-through");
    if (letterSpacing != 0)
        declarations.push_back(L"letter-spacing:" +
                               DecimalToCss(letterSpacing * kPointsPerLetterSpacingUnit, CssUnitSuffix::Point));
    if (declarations.empty())
        return {};

    CString joined;
    for (const CString& declaration : declarations)
        joined += (joined.IsEmpty() ? L"" : L";") + declaration;
    constexpr int kStyle = HtmlAttr(HtmlTagId::Font, L"style");
    return AttrName(static_cast<int>(HtmlTagId::Font), kStyle) + QuoteValue(joined);
}

void CHtmlFontRun::WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int reserved)
{
    if (GetChildCount() == 0)
        return;
    const CString style = StyleText(document, html);
    if (!style.IsEmpty())
        WriteStartTag(out, HtmlTagId::Font, style);
    const HtmlTagId script = subscript ? HtmlTagId::Sub : superscript ? HtmlTagId::Sup : HtmlTagId::None;
    if (script != HtmlTagId::None)
        WriteStartTag(out, script);
    for (int index = 0; index < GetChildCount(); ++index)
        GetChild(index)->WriteHtml(out, document, html, reserved);
    if (script != HtmlTagId::None)
        WriteEndTag(out, script);
    if (!style.IsEmpty())
        WriteEndTag(out, HtmlTagId::Font);
}
