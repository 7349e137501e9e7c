#include "document/TavoWordDoc.h"
#include "html/forms/HtmlExtendElement.h"
#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlParagraph.h"
#include "html/tree/HtmlExport.h"
#include "html/tree/HtmlMemFile.h"
#include "html/tree/HtmlUnits.h"
#include "model/format/ParaFormat.h"

namespace
{
constexpr int kUnwrittenMargin = 8; // pixels: what a browser gives a paragraph anyway
constexpr int kDefaultRawLineSpacing = 150;
constexpr std::uint8_t kAllSides = 0x0F;

// A percentage as a factor with at most two decimals: 150 gives 1.5, 5 gives 0.05.
CString PercentToFactor(int percent)
{
    CString text = CString::Formatted(L"%d.%02d", percent / 100, percent % 100);
    text.TrimRight(L"0");
    text.TrimRight(L".");
    return text;
}

bool IsOutside(const CHtmlElement& child)
{
    const auto* kept = dynamic_cast<const CHtmlExtendElement*>(&child);
    return kept && GetHtmlContentKind(kept->GetTagId()) == HtmlContentKind::RawTagWithEnd;
}

void WriteChildren(CHtmlParagraph& paragraph, int first, int end, CHtmlMemFile& out, CTavoWordDoc* document,
                   CHtmlDoc* html, int reserved, bool breakLines)
{
    for (int index = first; index < end; ++index)
    {
        CHtmlElement& child = *paragraph.GetChild(index);
        child.WriteHtml(out, document, html, reserved);
        if (breakLines && child.IsKind(HtmlElementKind::LineBreak))
            out.WriteString(L"\r\n");
    }
}
} // namespace

// Every paragraph, a heading's too, is one p element: its look goes out in the style attribute and its font runs, and
// pages read back by this reader and by others' keep that look.
void CHtmlParagraph::WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int reserved)
{
    int first = -1;
    int last = -1;
    for (int index = 0; index < GetChildCount(); ++index)
        if (!IsOutside(*GetChild(index)))
        {
            first = first < 0 ? index : first;
            last = index;
        }
    if (first < 0)
    {
        WriteChildren(*this, 0, GetChildCount(), out, document, html, reserved, false);
        return;
    }
    WriteChildren(*this, 0, first, out, document, html, reserved, false);
    WriteStartTag(out, HtmlTagId::P, BuildAttributes(document, html));
    WriteChildren(*this, first, last + 1, out, document, html, reserved, true);
    WriteEndTag(out, HtmlTagId::P);
    WriteChildren(*this, last + 1, GetChildCount(), out, document, html, reserved, false);
}

CString CHtmlParagraph::BuildAttributes(CTavoWordDoc* document, CHtmlDoc* html) const
{
    constexpr int kAlign = HtmlAttr(HtmlTagId::P, L"align");
    constexpr int kStyle = HtmlAttr(HtmlTagId::P, L"style");
    const int tag = static_cast<int>(HtmlTagId::P);
    const bool edition4 = document && html && document->GetCustomerCode() == CustomerCode::Edition4;

    // Left is what a browser assumes; it is written only where the editor's own default differs, so that the page reads
    // back the same.
    const bool leftIsDefault = !document || document->GetParaFormats().GetDefault().alignment == ParaAlign::Left;
    CString text;
    if (alignment != -1 && (alignment != 0 || !leftIsDefault))
        text += AttrName(tag, kAlign) + QuoteValue(AlignName(alignment));

    std::vector<CString> style;
    if (lineHeight != 0 && !noLineHeight && !(edition4 && lineHeight == -html->lineHeight))
        style.push_back(L"line-height:" +
                        (lineHeight < 0 ? PercentToFactor(-lineHeight) : CString::FromInt(lineHeight) + L"pt"));
    // The spacing above and below is in pixels and says so: a browser drops a length without its unit, and the page
    // would lose its paragraph spacing in every one of them.
    if (topMargin != kUnwrittenMargin && !(edition4 && topMargin == html->paragraphTopMargin))
        style.push_back(L"margin-top:" + CString::FromInt(topMargin) + L"px");
    if (bottomMargin != kUnwrittenMargin && !(edition4 && bottomMargin == html->paragraphBottomMargin))
        style.push_back(L"margin-bottom:" + CString::FromInt(bottomMargin) + L"px");
    if (textIndent != 0)
        style.push_back(L"text-indent:" + CString::FromInt(textIndent) + L"pt");
    if (leftMargin != 0)
        style.push_back(L"margin-left:" + CString::FromInt(leftMargin) + L"pt");
    if (rightMargin != 0)
        style.push_back(L"margin-right:" + CString::FromInt(rightMargin) + L"pt");
    if (backgroundColor != kNoColor)
        style.push_back(L"background:" + ColorToHtml(backgroundColor));
    if ((borderSides & kAllSides) == kAllSides)
        style.push_back(L"border:" + FormatBorder());
    else
    {
        constexpr std::pair<std::uint8_t, std::wstring_view> kSides[] = {
            {0x1, L"border-top:"}, {0x4, L"border-left:"}, {0x2, L"border-bottom:"}, {0x8, L"border-right:"}};
        for (const auto& [bit, name] : kSides)
            if (borderSides & bit)
                style.push_back(CString(name) + FormatBorder());
    }
    if (!style.empty())
    {
        CString joined;
        for (const CString& declaration : style)
            joined += (joined.IsEmpty() ? L"" : L";") + declaration;
        text += AttrName(tag, kStyle) + QuoteValue(joined);
    }

    if (document && document->HasFlag(DF_FROM_SPREADSHEET))
        return text;
    const auto own = [&](std::wstring_view name, int value) {
        text += CString(L" t:") + name + L"=" + CString::FromInt(value);
    };
    if (lineSpacingKind == 0)
    {
        if (lineSpacingValue != kDefaultRawLineSpacing)
            own(L"ls", lineSpacingValue);
        own(L"lsu", lineSpacingKind);
        if (spaceAbove != 0)
            own(L"sa", spaceAbove);
        if (spaceBelow != 0)
            own(L"sb", spaceBelow);
    }
    for (const auto& [name, value] :
         {std::pair{L"oo", listNumber}, std::pair{L"bi", listIndex}, std::pair{L"bd", listLevel},
          std::pair{L"bc", numberCells}, std::pair{L"bt", listTemplate}, std::pair{L"filler", int{belowFrames}}})
        if (value != 0)
            own(name, value);
    return text;
}

CString CHtmlParagraph::FormatBorder() const
{
    const wchar_t* keyword = L"dashed ";
    if (borderStyle == 0)
        keyword = L"none ";
    else if (borderStyle == 1 || borderStyle >= 10)
        keyword = L"solid ";
    else if (borderStyle == 3)
        keyword = L"dotted ";
    else if (borderStyle >= 6 && borderStyle <= 9)
        keyword = L"double ";
    return CString::FromInt(TwipsToPixels(borderWidth)) + L" " + keyword + ColorToHtml(borderColor);
}
