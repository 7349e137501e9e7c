#include "html/reader/HtmlFontRun.h"

#include "document/EditorState.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/Numeric.h"
#include "html/css/CssRules.h"
#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlTextRun.h"
#include "html/tables/HtmlTable.h"
#include "html/tree/HtmlImportState.h"
#include "html/tree/HtmlUnits.h"
#include "model/format/FontTable.h"
#include "model/format/StyleSheet.h"

namespace
{
constexpr int kSizePoints[] = {8, 10, 12, 14, 18, 24, 36};
constexpr int kHeadingLineSpacing = -120; // percent, as SetLineSpacingAt takes it
// Headings 1 to 6 take the document's styles 2 to 7.
constexpr int kFirstHeadingStyle = 1;
constexpr int kHeadingLevels = 6;

// The colour of a format that draws in the default text colour.
constexpr COLORREF kDefaultTextColor = 0;

int g_sizeStepOutsideTables = 0;
int g_sizeStepInTables = 0;

// The table import keeps the depth: BIG and SMALL around a table leave the text of its cells alone.
int& SizeStep()
{
    return HtmlTableDepth() == 0 ? g_sizeStepOutsideTables : g_sizeStepInTables;
}
} // namespace

CHtmlFontRun::~CHtmlFontRun() = default;

int HtmlFontSizePoints(int size)
{
    return kSizePoints[std::clamp(size, CHtmlFontRun::kMinSize, CHtmlFontRun::kMaxSize) - 1];
}

void AdjustFontSizeStep(int delta)
{
    SizeStep() += delta;
}

int GetFontSizeStep()
{
    return SizeStep();
}

void CHtmlFontRun::SetFont(const wchar_t* colorText, const wchar_t* faceText, const wchar_t* sizeText,
                           bool keepFormatAfter, int)
{
    textColor = ParseHtmlColor(colorText);
    keepFormat = keepFormatAfter;
    if (faceText && *faceText)
        face = faceText;
    else if (!GetEditorState().defaultFontName.IsEmpty())
        face = GetEditorState().defaultFontName;
    else
        face = CString(kDefaultFace);
    SetSize(sizeText);
}

void CHtmlFontRun::SetSize(const wchar_t* sizeText)
{
    if (!sizeText || !*sizeText)
        return;
    std::int64_t value = 0;
    if (sizeText[0] == L'+')
        value = kNormalSize + std::int64_t{ParseHtmlLength(sizeText + 1, 0)};
    else if (sizeText[0] == L'-')
        value = kNormalSize - std::int64_t{ParseHtmlLength(sizeText + 1, 0)};
    else
        value = ParseHtmlLength(sizeText, kNormalSize);
    htmlSize = static_cast<int>(std::clamp<std::int64_t>(value, kMinSize, kMaxSize));
}

// A style without a colour of its own leaves the text in the colour of the text around it, as a heading in a
// coloured block takes the block's colour in a browser.
void CHtmlFontRun::KeepColorAround(CTavoWordDoc& document, COLORREF around)
{
    CCharFormat& format = document.GetCaret().GetCurrentFormat();
    if (format.textColor == kDefaultTextColor && around != kNoColor)
        format.textColor = around;
}

const CStyle* CHtmlFontRun::FindRuleStyle(const CTavoWordDoc& document, const CHtmlDoc* html) const
{
    const int styleId = styleEntry >= 0 && html ? html->GetRuleStyleId(styleEntry) : 0;
    return styleId > 0 ? document.GetStyles().FindById(styleId) : nullptr;
}

void CHtmlFontRun::ApplyFormat(CTavoWordDoc* document, CHtmlDoc* html)
{
    if (!document)
        return;
    CCmdEngine& engine = document->GetEngine();
    CCharFormat& format = document->GetCaret().GetCurrentFormat();
    // A heading's rule gives it only its colour, after its paragraph has begun (below).
    if (styleEntry >= 0 && html && !IsHeading())
    {
        if (const int styleId = html->GetRuleStyleId(styleEntry); styleId > 0)
            engine.ApplyParagraphStyle(styleId);
    }
    if (textColor != kNoColor)
        format.textColor = textColor;
    if (backColor != kNoColor)
    {
        format.UseBackColor(true);
        format.backColor = backColor;
    }
    if (htmlSize != kNormalSize || GetFontSizeStep() != 0)
    {
        if (htmlSize < 0)
        {
            // A heading's top margin is an empty line before it, but not at the very start of the page: there a
            // browser shows no paragraph before it, and the page would gain one.
            // Marks that show nothing, such as a script of the page's head, may stand before it there.
            const CCaret& caret = document->GetCaret();
            const bool pageStart = caret.GetLine() == document->GetFirstLine() && IsCaretAtVisibleLineStart(*document);
            // A heading's end ends its paragraph; a heading just after another stands below the margin that the
            // first left, as a browser lets the two margins fall together.
            if (!firstChild && !pageStart && (EndsHeading() || !afterHeading))
            {
                InsertOptions options;
                // Text just before the heading, such as the last line of a preformatted block, ends its line first,
                // so that the margin is a line of its own.
                if (!EndsHeading() && !IsCaretAtVisibleLineStart(*document))
                    engine.InsertTextA("\n", options);
                engine.InsertTextA("\n", options);
                engine.SetLineSpacingAt(kHeadingLineSpacing, true);
            }
            if (htmlSize >= -kHeadingLevels)
            {
                const COLORREF around = format.textColor;
                engine.ApplyParagraphStyle(-htmlSize + kFirstHeadingStyle);
                KeepColorAround(*document, around);
                if (const CStyle* rule = FindRuleStyle(*document, html);
                    rule && rule->charFormat.mask.Has(CharFormatMask::TextColor))
                    format.textColor = rule->charFormat.textColor;
                document->GetCaret().GetCurrentFormat().SetFont(GetHtmlImportState().defaultFontId);
                if (headingAlignment >= 0 && headingAlignment <= static_cast<int>(HtmlAlign::Justify))
                    engine.SetCaretParagraphAlign(static_cast<ParaAlign>(headingAlignment));
            }
            else
            {
                // The end of a heading: the normal paragraph style again, and the heading's bottom margin, an empty
                // line, before whatever follows it.
                if (GetHtmlImportState().defaultStyleId >= 0)
                {
                    const COLORREF around = format.textColor;
                    engine.ApplyParagraphStyle(GetHtmlImportState().defaultStyleId);
                    KeepColorAround(*document, around);
                }
                if (followed && !firstChild && !pageStart)
                {
                    InsertOptions options;
                    engine.InsertTextA("\n", options);
                }
                return;
            }
        }
        else
        {
            const int size = htmlSize == kNormalSize ? kNormalSize + GetFontSizeStep() : htmlSize;
            format.SetSize(HtmlFontSizePoints(size) * kTwipsPerPoint);
        }
    }
    // A face may be a list, as in a style sheet: its first installed face, or a face of its generic family.
    if (!face.IsEmpty() && !LeavesFontAlone())
    {
        const std::optional<int> listed = ChooseCssFontFamily(*document, face.View());
        format.SetFont(listed ? *listed : document->GetFonts().AddFont(face));
    }
}

void CHtmlFontRun::ImportIntoDocument(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html)
{
    if (!document)
        return;
    if (sizeStep != 0)
        AdjustFontSizeStep(sizeStep);
    const CCharFormat before = document->GetCaret().GetCurrentFormat();
    const bool changesSize = htmlSize != kNormalSize || GetFontSizeStep() != 0;
    // The character attributes that the run's CSS rule gives it; a heading takes only the rule's colour.
    const CStyle* rule = IsHeading() ? nullptr : FindRuleStyle(*document, html);
    const CharMask classMask = rule ? rule->charFormat.mask : CharMask{};

    CCharFormat& format = document->GetCaret().GetCurrentFormat();
    if (bold)
        format.attributes.Set(CharAttr::Bold);
    if (underline)
    {
        format.attributes.Set(CharAttr::Underline);
        format.underlineShape = underlineShape;
    }
    if (italic)
        format.attributes.Set(CharAttr::Italic);
    if (strike)
        format.attributes.Set(CharAttr::StrikeThrough);
    if (subscript)
        format.attributes.Set(CharAttr::Subscript);
    else if (superscript)
        format.attributes.Set(CharAttr::Superscript);
    if (letterSpacing != 0)
        format.letterSpacing = SaturateTo<std::int16_t>(letterSpacing);
    const bool boldBeforeChildren = document->GetCaret().GetCurrentFormat().Has(CharAttr::Bold);

    ApplyFormat(document, html);
    ConvertChildren(document, frame, html);
    if (keepFormat)
        return;

    CCharFormat& after = document->GetCaret().GetCurrentFormat();
    if (sizeStep != 0)
        AdjustFontSizeStep(-sizeStep);
    // What the run's CSS rule set goes back as well: a browser gives a rule's formats up at the element's end, as it
    // does the run's own attributes, and without this a class that underlines or colours a FONT would underline or
    // colour all the text after it.
    ApplyCharFormatMask(after, before, classMask);
    // The masked copy passes over a colour of kNoColor; the caret's own colour comes back whatever it was.
    if (classMask.Has(CharFormatMask::TextColor))
        after.textColor = before.textColor;
    // A heading's colour, from its rule, ends with it.
    if (textColor != kNoColor || (IsHeading() && !EndsHeading()))
        after.textColor = before.textColor;
    if (backColor != kNoColor)
    {
        after.backColor = before.backColor;
        after.backgroundFlags = before.backgroundFlags;
    }
    if (changesSize)
    {
        after.wideSize = before.wideSize;
        after.latinSize = before.latinSize;
    }
    // Also a run without a face of its own: a heading or a class style inside it may have set the fonts.
    if (!LeavesFontAlone())
    {
        after.wideFont = before.wideFont;
        after.latinFont = before.latinFont;
    }
    // What the run switched on goes back to what it was before the run, also an outer underline or superscript.
    for (const CharAttr attribute : {CharAttr::Bold, CharAttr::Underline, CharAttr::Italic, CharAttr::StrikeThrough})
    {
        const bool setByRun =
            (attribute == CharAttr::Bold && bold) || (attribute == CharAttr::Underline && underline) ||
            (attribute == CharAttr::Italic && italic) || (attribute == CharAttr::StrikeThrough && strike);
        if (setByRun)
            after.attributes.Set(attribute, before.Has(attribute));
    }
    if (underline)
        after.underlineShape = before.underlineShape;
    if (subscript || superscript)
    {
        after.attributes.Set(CharAttr::Subscript, before.Has(CharAttr::Subscript));
        after.attributes.Set(CharAttr::Superscript, before.Has(CharAttr::Superscript));
    }
    if (letterSpacing != 0)
        after.letterSpacing = before.letterSpacing;
    if (!bold)
        after.attributes.Set(CharAttr::Bold, boldBeforeChildren);
}
