#include "html/reader/HtmlParagraph.h"

#include "document/TavoWordDoc.h"
#include "editsvc/lists/ListDefArray.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/Numeric.h"
#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlTextRun.h"
#include "html/tree/HtmlImportState.h"
#include "html/tree/HtmlUnits.h"
#include "layout/flow/Relayout.h"
#include "model/CurrentDocument.h"
#include "model/format/ParaFormat.h"
#include "model/format/StyleSheet.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"

namespace
{
// The edition that gives paragraphs margins of their own.
constexpr int kEditionMargin = 8;
constexpr int kFallbackOverrideSize = 240; // 1/20 pt
constexpr int kLineHeightScale = 12;
constexpr int kMinimumFixedSpacing = 120; // twips
constexpr int kPercentLineHeight = -1;    // negative heights are percentages
constexpr wchar_t kNoBreakSpace = 0x00A0;

bool IsFontRelativeUnit(int unit)
{
    // em, ex and percent among the CSS length units.
    constexpr int kEm = 7;
    constexpr int kPercent = 9;
    return unit >= kEm && unit <= kPercent;
}

int InitialMargin()
{
    return g_pCurrentDoc && g_pCurrentDoc->GetCustomerCode() == CustomerCode::Edition1 ? kEditionMargin : 0;
}

// The line before the paragraph of `line`, without leaving its list. The paragraph starts where its flag says, not at
// the first line that waits for layout: a link just put in marks its line so, and the writer, which counts the
// previous paragraph's space after into the top margin, finds that paragraph by the flag alone.
CLine* LineBeforeParagraph(const CLine* line)
{
    if (!line)
        return nullptr;
    const CLine* start = line;
    while (!start->StartsParagraph() && start->GetPrev())
        start = start->GetPrev();
    return CLineList::GetPrevLine(start);
}

// Gives every line of the paragraph that a line ends the format. The paragraph may have been laid out already, in more
// than one line, and a paragraph whose lines disagree would change its spacing when it is next broken anew.
void SetParagraphFormat(CLine& last, int paraFormat)
{
    for (CLine* line = &last; line; line = line->StartsParagraph() ? nullptr : line->GetPrev())
        line->SetParaFormatIndex(paraFormat);
}

// The largest character size that the paragraph's font runs override, for em and ex line heights.
int LargestOverrideSize(const CHtmlElement& element)
{
    int largest = -1;
    for (int index = 0; index < element.GetChildCount(); ++index)
    {
        const CHtmlElement& child = *element.GetChild(index);
        if (child.IsKind(HtmlElementKind::FontRun))
            largest = std::max(largest, child.size);
    }
    return largest;
}
} // namespace

CHtmlParagraph::CHtmlParagraph() : CHtmlElement(HtmlElementKind::Paragraph)
{
    topMargin = InitialMargin();
    bottomMargin = topMargin;
    fontSize = GetHtmlImportState().defaultFontSize;
}

CHtmlParagraph::~CHtmlParagraph() = default;

void CHtmlParagraph::SetAlign(const wchar_t* text)
{
    alignment = ParseAlign(text, -1);
}

void CHtmlParagraph::SetSpacingAttributes(const wchar_t* ls, const wchar_t* lsu, const wchar_t* sa, const wchar_t* sb,
                                          const wchar_t* oo, const wchar_t* bi, const wchar_t* bd, const wchar_t* bc)
{
    if (ls)
    {
        lineSpacingValue = ParseHtmlLength(ls, kDefaultLineSpacing);
        lineSpacingGiven = true;
    }
    if (lsu)
        lineSpacingKind = ParseHtmlLength(lsu, 1);
    writtenSpacing = sa || sb;
    // The writer puts the space before the paragraph in t:sa and the space after it in t:sb. The import uses the
    // space below as the gap before the paragraph and the space above as the gap after it.
    if (sa)
        spaceBelow = ParseHtmlLength(sa, 0);
    if (sb)
        spaceAbove = ParseHtmlLength(sb, 0);
    if (oo)
        listNumber = ParseHtmlLength(oo, 0);
    if (bi)
        listIndex = ParseHtmlLength(bi, 0);
    if (bd)
        listLevel = ParseHtmlLength(bd, 0);
    if (bc)
        numberCells = ParseHtmlLength(bc, 0);
}

bool CHtmlParagraph::EndBlankParagraph(CTavoWordDoc* document, CCaret* caret)
{
    if (!document || !caret || caret->GetMode() != CaretMode::Caret || !caret->GetLine())
        return false;
    CLine& line = *caret->GetLine();
    CCharCell* first = line.GetFirstCell();
    if (!first || !first->IsText() || (first->code != L' ' && first->code != kNoBreakSpace))
        return false;
    if (line.GetCellCount() == 2 && line.EndsParagraph())
    {
        first->code = kParagraphEndCode;
        line.GetCells()[1].formatIndex = first->formatIndex;
        if (line.NeedsLayout())
            RelayoutFromLine(*document, &line);
    }
    return true;
}

int CHtmlParagraph::ResolveListIndex(CTavoWordDoc& document) const
{
    CListDefArray& lists = document.GetListDefs();
    if (listIndex <= 0)
        return 0;
    if (listTemplate > 0)
    {
        if (const CListDef* named = lists.GetDef(listIndex - 1); named && named->GetTemplateNumber() == listTemplate)
            return listIndex;
        CListDef made;
        made.LoadTemplate(listTemplate);
        return made.GetLevelCount() > 0 ? lists.FindOrAdd(made) + 1 : 0;
    }
    return lists.GetDef(listIndex - 1) ? listIndex : 0;
}

void CHtmlParagraph::ImportIntoDocument(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html)
{
    if (!document || !frame)
        return;
    const bool isPageBody = frame->GetType() == CFrameType::Body;
    if (isPageBody)
        frame = GetLastPageFrame(document);
    if (!frame || !frame->HasTextLines() || !frame->GetLines())
        return;
    CLine* last = frame->GetLines()->GetTail();
    if (!last || GetChildCount() == 0)
        return;

    CCmdEngine& engine = document->GetEngine();
    CCaret& caret = document->GetCaret();
    CParaFormatTable& paraFormats = document->GetParaFormats();
    const CParaFormat savedParagraph = paraFormats.GetAt(last->GetParaFormatIndex());
    const CCharFormat savedCharacters = caret.GetCurrentFormat();

    // The class style of the paragraph.
    if (styleEntry >= 0 && html)
    {
        const int styleId = html->GetRuleStyleId(styleEntry);
        if (const CStyle* style = styleId > 0 ? document->GetStyles().FindById(styleId) : nullptr)
        {
            const CMaskedParaFormat& styleFormat = style->paraFormat;
            if (styleFormat.mask.Has(ParaFormatMask::LineSpacing) && !lineHeightGiven && !lineSpacingGiven)
            {
                lineSpacingValue = styleFormat.lineSpacing;
                if (styleFormat.lineSpacingKind == LineSpacingKind::Gap)
                {
                    lineHeight = MulDiv(styleFormat.lineSpacing, 1, kTwipsPerPoint);
                    lineSpacingKind = static_cast<int>(LineSpacingKind::Gap);
                }
                else
                {
                    lineHeight = SaturateTo<int>(-std::int64_t{styleFormat.lineSpacing});
                    lineSpacingKind = static_cast<int>(LineSpacingKind::Percent);
                }
            }
            if (styleFormat.mask.Has(ParaFormatMask::SpaceAfter))
                bottomMargin = TwipsToPixels(styleFormat.spaceAfter);
            if (styleFormat.mask.Has(ParaFormatMask::SpaceBefore))
            {
                const CLine* before = LineBeforeParagraph(last);
                const int previousAfter = before ? paraFormats.GetAt(before->GetParaFormatIndex()).spaceAfter : 0;
                topMargin = TwipsToPixels(styleFormat.spaceBefore + previousAfter);
            }
            engine.ApplyParagraphStyle(styleId);
        }
    }

    if (textIndent < 0)
        leftMargin = SaturateTo<int>(std::int64_t{leftMargin} + textIndent);
    if (alignment == -1)
        alignment = static_cast<int>(savedParagraph.alignment);
    else if (alignment != static_cast<int>(savedParagraph.alignment))
        engine.SetCaretParagraphAlign(static_cast<ParaAlign>(alignment));

    if (!isPageBody)
        MoveCaretToFrameEnd(document, frame);
    ConvertChildren(document, frame, html);

    CLine* target = caret.GetLine();
    if (target && caret.GetOffset() == 0)
    {
        if (CLine* previous = CLineList::GetPrevLine(target))
            target = previous;
    }
    if (!target)
        return;
    CLine* before = LineBeforeParagraph(target);
    const CParaFormat* beforeFormat = before ? &paraFormats.GetAt(before->GetParaFormatIndex()) : nullptr;
    const int beforeSpaceAfter = beforeFormat ? beforeFormat->spaceAfter : 0;

    CMaskedParaFormat format;
    format.mask = {};
    const bool ownMargins = spaceBelow == 0 && lineSpacingValue == kDefaultLineSpacing;
    if (ownMargins)
    {
        format.spaceBefore = std::max(PixelsToFrameTwips(topMargin) - beforeSpaceAfter, 0);
        format.spaceAfter = std::max(PixelsToFrameTwips(bottomMargin), 0);
        format.rightIndent = PixelsToFrameTwips(rightMargin);
        format.mask.Set(ParaMask(ParaFormatMask::SpaceBefore) | ParaFormatMask::SpaceAfter |
                        ParaFormatMask::RightIndent);
    }
    else if (writtenSpacing && frame->GetType() != CFrameType::TableCell)
    {
        // The export's own spacing comes back as it was written: the space above holds the previous paragraph's
        // space after, and the paragraph before keeps its own. Halving the gap between them, as for another page's
        // paragraphs, would move the spacing from one paragraph to the other at every round trip.
        format.spaceBefore = std::max(PixelsToFrameTwips(spaceBelow) - beforeSpaceAfter, 0);
        format.spaceAfter = std::max(PixelsToFrameTwips(spaceAbove), 0);
        format.mask.Set(ParaMask(ParaFormatMask::SpaceBefore) | ParaFormatMask::SpaceAfter);
    }
    else if (frame->GetType() != CFrameType::TableCell)
    {
        // The gap between two paragraphs is shared: half of it after the one before, half before this one.
        const int gap = std::max(PixelsToFrameTwips(spaceBelow), beforeSpaceAfter) / 2;
        if (before && beforeFormat)
        {
            CParaFormat shared = *beforeFormat;
            shared.spaceAfter = gap;
            SetParagraphFormat(*before, paraFormats.FindOrAdd(shared));
        }
        format.spaceBefore = gap;
        format.spaceAfter = std::max(PixelsToFrameTwips(spaceAbove), 0);
        format.mask.Set(ParaMask(ParaFormatMask::SpaceBefore) | ParaFormatMask::SpaceAfter);
    }

    bool spacingSet = false;
    if (lineSpacingGiven && lineSpacingValue != 0)
    {
        format.lineSpacingKind = static_cast<LineSpacingKind>(std::clamp(lineSpacingKind, 0, 3));
        format.lineSpacing = lineSpacingValue;
        spacingSet = true;
    }
    else if (lineHeightGiven && lineHeight != 0)
    {
        if (lineHeight <= kPercentLineHeight)
        {
            format.lineSpacingKind = LineSpacingKind::Percent;
            format.lineSpacing = SaturateTo<int>(-std::int64_t{lineHeight});
        }
        else if (IsFontRelativeUnit(lineHeightUnit))
        {
            int sizeBase = size > 0 ? size : LargestOverrideSize(*this);
            if (sizeBase <= 0)
                sizeBase = kFallbackOverrideSize;
            format.lineSpacingKind = LineSpacingKind::Exact;
            format.lineSpacing = SaturateTo<int>(std::int64_t{lineHeight} * sizeBase / kLineHeightScale);
        }
        else
        {
            format.lineSpacingKind = LineSpacingKind::Exact;
            format.lineSpacing = SaturateTo<int>(
                std::max<std::int64_t>(std::int64_t{lineHeight} * kTwipsPerPoint, kMinimumFixedSpacing));
        }
        spacingSet = true;
    }
    if (spacingSet)
        format.mask.Set(ParaMask(ParaFormatMask::LineSpacingKind) | ParaFormatMask::LineSpacing);

    // A paragraph that names no list of its own but begins with the number of its list item stays in that list;
    // without it the number would be left behind as plain text.
    const bool staysInItem = listIndex <= 0 && target->CountListNumberCells() > 0;
    // The item's hanging indent holds unless the paragraph gives indents of its own.
    if (!staysInItem || textIndent != 0 || leftMargin != 0)
    {
        format.firstIndent = PixelsToFrameTwips(textIndent);
        format.leftIndent = PixelsToFrameTwips(leftMargin);
        format.mask.Set(ParaMask(ParaFormatMask::FirstIndent) | ParaFormatMask::LeftIndent);
    }
    if (backgroundColor != kNoColor)
    {
        format.backColor = backgroundColor;
        format.mask.Set(ParaFormatMask::BackColor);
    }
    if (borderSides != 0)
    {
        format.borderSides = Flags<BorderSide>::FromBits(borderSides);
        format.borderStyle = borderStyle;
        format.borderWidth = borderWidth;
        format.borderColor = borderColor;
        format.mask.Set(ParaMask(ParaFormatMask::BorderSides) | ParaFormatMask::BorderStyle |
                        ParaFormatMask::BorderWidth | ParaFormatMask::BorderColor);
    }
    engine.ApplyParaFormatToParagraph(format, *target);

    // The list of the paragraph, when the document has it or can make it from the built-in list that it names.
    if (!staysInItem)
    {
        const int list = ResolveListIndex(*document);
        const bool knownList = list > 0;
        // Every line of the paragraph belongs to the list, also those after a line break.
        CLine* const end = target->GetParagraphEnd();
        for (CLine* line = target->GetParagraphStart(); line; line = CLineList::GetNextLine(line))
        {
            line->SetListItemNumber(knownList ? listNumber : 0);
            line->SetListDefNumber(knownList ? list : 0);
            line->SetListLevel(knownList ? listLevel : 0);
            if (line == end)
                break;
        }
        if (knownList && numberCells > 0)
            target->MarkListNumberCells(numberCells);
    }

    if (!(caret.GetOffset() == 1 && EndBlankParagraph(document, &caret)))
        engine.InsertTextA("\n");

    if (CLine* caretLine = caret.GetLine())
    {
        CMaskedParaFormat restored;
        static_cast<CParaFormat&>(restored) = savedParagraph;
        restored.mask = ParaFormatMask::All;
        engine.ApplyParaFormatToParagraph(restored, *caretLine);
    }
    caret.SetCurrentFormat(savedCharacters);
}
