#include "document/TavoWordDoc.h"
#include "editsvc/lists/ListDefArray.h"
#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlEntities.h"
#include "html/reader/HtmlFontRun.h"
#include "html/reader/HtmlParagraph.h"
#include "html/tables/HtmlTable.h"
#include "html/tree/HtmlExport.h"
#include "html/tree/HtmlUnits.h"
#include "html/writer/HtmlHyperlink.h"
#include "layout/measure/TextMeasure.h"
#include "model/field/Bookmark.h"
#include "model/field/Field.h"
#include "model/field/FieldList.h"
#include "model/format/CharFormat.h"
#include "model/format/FontTable.h"
#include "model/format/ParaFormat.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"

namespace
{
constexpr std::uint8_t kBorderSideMask = 0x0F;
constexpr std::uint8_t kTopSide = 0x1;
constexpr std::uint8_t kBottomSide = 0x2;
constexpr std::uint8_t kSecondFontSubKind = 8;
constexpr std::wstring_view kNoBreakSpace = L"&nbsp;";
constexpr std::wstring_view kWebAddressStart = L"www.";
constexpr std::wstring_view kWebScheme = L"http://";
constexpr wchar_t kFirstLatin1Code = 128;
constexpr wchar_t kLastLatin1Code = 255;

int TwipsToPoints(int twips)
{
    return MulDiv(twips, 1, kTwipsPerPoint);
}

const CParaFormat& FormatOf(const CTavoWordDoc& document, const CLine& line)
{
    return document.GetParaFormats().GetAt(line.GetParaFormatIndex());
}

const CCharFormat& FormatOf(const CTavoWordDoc& document, const CCharCell& cell)
{
    return document.GetCharFormats().GetAt(cell.formatIndex);
}

bool EndsWithBreak(const CTavoWordDoc& document, const CLine& line)
{
    const CCharCell* last = line.GetLastCell();
    if (!last || last->code != kLineBreakCode)
        return false;
    const CCharFormat& format = FormatOf(document, *last);
    return format.kind == CellKind::Character ||
           (format.kind == CellKind::Field && format.flags.Has(CellFlag::FieldText));
}

CFrame* FindObject(const CTavoWordDoc& document, int id)
{
    return document.GetFloatingFrames().FindByIdDeep(id);
}

// A line with nothing but its end, or with only floating objects before it.
bool IsEmptyLine(const CTavoWordDoc& document, const CLine& line)
{
    if (!line.EndsParagraph() && !EndsWithBreak(document, line))
        return false;
    if (line.GetCellCount() == 1)
        return true;
    if (!line.HasFlag(LineFlag::HasAnchors))
        return false;
    for (int index = 0; index + 1 < line.GetCellCount(); ++index)
    {
        const CCharCell& cell = line.GetCells()[index];
        if (FormatOf(document, cell).kind != CellKind::Anchor)
            return false;
        const CFrame* frame = FindObject(document, cell.code);
        if (frame && frame->IsInline())
            return false;
    }
    return true;
}

// Whether nothing but marks that add no text follows the cell before the paragraph's end: a blank there is dropped by
// a reader unless it is written as a no-break space.
bool EndsParagraphText(const CTavoWordDoc& document, const CLine& line, int index)
{
    for (int at = index + 1; at < line.GetCellCount(); ++at)
    {
        const CCharCell& cell = line.GetCells()[at];
        const CCharFormat& format = FormatOf(document, cell);
        switch (format.kind)
        {
        case CellKind::Character: return cell.code == kParagraphEndCode;
        case CellKind::Field:
            if (format.flags.Has(CellFlag::FieldText))
                return false;
            break;
        case CellKind::Anchor:
            if (const CFrame* frame = FindObject(document, cell.code); frame && frame->IsInline())
                return false;
            break;
        default: break;
        }
    }
    return false;
}

// The neighbours of a cell in the text: a field's two markers may stand on either side of a line's end.
const CCharCell* CellAfter(const CLine& line, int index)
{
    if (index + 1 < line.GetCellCount())
        return line.GetCellAt(index + 1);
    const CLine* next = CLineList::GetNextLine(&line);
    return next ? next->GetCellAt(0) : nullptr;
}

const CCharCell* CellBefore(const CLine& line, int index)
{
    if (index > 0)
        return line.GetCellAt(index - 1);
    const CLine* previous = CLineList::GetPrevLine(&line);
    return previous ? previous->GetCellAt(previous->GetCellCount() - 1) : nullptr;
}

bool IsFieldMarkerWith(const CTavoWordDoc& document, const CCharCell* cell, CellFlag excluded)
{
    if (!cell)
        return false;
    const CCharFormat& format = FormatOf(document, *cell);
    return format.kind == CellKind::Field && !format.flags.IsEmpty() && !format.flags.Has(excluded);
}

// Whether a cell belongs to the run: a space that came from a no-break space looks like any other.
bool IsSameRunFormat(CCharFormat format, const CCharFormat& run)
{
    format.attributes.Set(CharAttr::NoBreakSpace, run.Has(CharAttr::NoBreakSpace));
    return format == run;
}

void FlushText(CHtmlDoc& html, CTavoWordDoc* document, CHtmlTextBuffer& text)
{
    if (text.IsEmpty())
        return;
    html.AddTextElement(document, text);
    text.Clear();
}

CString LinkAddress(const CFieldHyper& field, bool& memo)
{
    const CString& text = field.GetLink();
    memo = false;
    switch (field.GetLinkKind())
    {
    case LinkKind::TopOfDocument: return L"#_top";
    case LinkKind::Bookmark: return L"#" + text;
    case LinkKind::WebAddress: return StartsWithNoCase(text, kWebAddressStart) ? CString(kWebScheme) + text : text;
    case LinkKind::MailAddress: return StartsWithNoCase(text, kMailScheme) ? text : CString(kMailScheme) + text;
    case LinkKind::Memo: memo = true; return text;
    }
    return text;
}
// The face of a bullet: its cell holds a code of the bullet's symbol font, which the text's face would show as a
// letter. Empty for any other cell.
CString BulletFace(CTavoWordDoc& document, const CLine& line, const CCharCell& cell, const CCharFormat& format)
{
    if (format.kind != CellKind::Character || !format.flags.Has(CellFlag::ListNumber))
        return {};
    const CListDef* list = document.GetListDefs().GetDef(line.GetListDefNumber() - 1);
    return list && list->IsBulletList() && cell.code == list->GetBulletGlyph() ? list->GetBulletFaceName() : CString();
}
} // namespace

// ---- The paragraph's format

void CHtmlParagraph::FillFromParagraph(CTavoWordDoc* document, CLine* first)
{
    if (!document || !first)
        return;
    const CParaFormat& format = FormatOf(*document, *first);
    alignment = static_cast<int>(format.alignment) & 0x0F;

    int tallest = 0;
    for (CLine* line = first; line; line = CLineList::GetNextLine(line))
    {
        tallest = std::max(tallest, line->GetAscent() + line->GetDescent());
        if (line->EndsParagraph() || EndsWithBreak(*document, *line))
            break;
    }

    lineSpacingValue = format.lineSpacing;
    switch (format.lineSpacingKind)
    {
    case LineSpacingKind::Percent:
        lineHeight = -format.lineSpacing;
        lineSpacingKind = 1;
        break;
    case LineSpacingKind::Exact:
        lineHeight = TwipsToPoints(format.lineSpacing);
        lineSpacingKind = 2;
        break;
    default:
        lineHeight = TwipsToPoints(format.lineSpacing) + TwipsToPoints(tallest);
        lineSpacingKind = 0;
        break;
    }

    textIndent = TwipsToPoints(format.firstIndent);
    leftMargin = TwipsToPoints(format.leftIndent);
    if (textIndent < 0)
        leftMargin -= textIndent;
    leftMargin = std::max(leftMargin, 0);
    rightMargin = TwipsToPoints(format.rightIndent);

    // The paragraph before may end on the previous page: the reader takes its space after off across pages too.
    const CLine* previous = CLineList::GetPrevLine(first);
    const int previousAfter = previous ? FormatOf(*document, *previous).spaceAfter : 0;
    topMargin = spaceAbove = TwipsToPixels(format.spaceBefore + previousAfter);
    bottomMargin = spaceBelow = TwipsToPixels(format.spaceAfter);

    listNumber = first->GetListItemNumber();
    listIndex = first->GetListDefNumber();
    listLevel = first->GetListLevel();
    // Every document has the user's bullets; a list after them is named by its built-in list too, so that a document
    // without it can make it again.
    const CListDef* list =
        listIndex > CListDefArray::kUserBulletCount ? document->GetListDefs().GetDef(listIndex - 1) : nullptr;
    listTemplate = list ? list->GetTemplateNumber() : 0;
    numberCells = 0;
    if (listIndex != 0)
        for (const CCharCell& cell : first->GetCells())
        {
            const CCharFormat& cellFormat = FormatOf(*document, cell);
            if (cellFormat.kind == CellKind::Anchor)
                continue;
            if (cellFormat.kind != CellKind::Character || !cellFormat.flags.Has(CellFlag::ListNumber))
                break;
            ++numberCells;
        }

    backgroundColor = format.backColor;
    borderStyle = format.borderStyle;
    borderWidth = format.borderWidth;
    borderColor = format.borderColor;
    borderSides =
        MergeBorderSides(document, first, static_cast<std::uint8_t>(format.borderSides.Bits()) & kBorderSideMask);
}

std::uint8_t CHtmlParagraph::MergeBorderSides(CTavoWordDoc* document, CLine* line, std::uint8_t sides) const
{
    if (!document || !line)
        return sides;
    const auto rawSides = [&](const CLine* other) {
        return static_cast<std::uint8_t>(FormatOf(*document, *other).borderSides.Bits());
    };
    if (sides & kTopSide)
        if (const CLine* before = CLineList::GetPrevLine(line->GetParagraphStart());
            before && rawSides(before) & kBottomSide)
            sides &= ~kTopSide;
    if (sides & kBottomSide)
        if (const CLine* after = CLineList::GetNextLine(line->GetParagraphEnd()); after && rawSides(after) & kTopSide)
            sides &= ~kBottomSide;
    return sides;
}

// ---- The paragraph's content

CLine* CHtmlParagraph::ExportParagraph(CHtmlDoc* html, CTavoWordDoc* document, CLine* first)
{
    if (!html || !document || !first)
        return nullptr;

    // Floating objects come before the text that anchors them.
    std::vector<CFrame*> floating;
    for (CLine* line = first; line; line = CLineList::GetNextLine(line))
    {
        if (line->HasFlag(LineFlag::HasAnchors))
            for (const CCharCell& cell : line->GetCells())
                if (FormatOf(*document, cell).kind == CellKind::Anchor)
                    if (CFrame* frame = FindObject(*document, cell.code); frame && !frame->IsInline())
                        floating.push_back(frame);
        if (line->EndsParagraph())
            break;
    }
    for (CFrame* frame : floating)
        ExportAnchoredFrame(document, html, *frame, nullptr);

    for (CLine* line = first; line;)
    {
        ExportLine(document, html, line);
        CLine* next = CLineList::GetNextLine(line);
        if (line->EndsParagraph())
            return next;
        line = next;
    }
    return nullptr;
}

void CHtmlParagraph::ExportLine(CTavoWordDoc* document, CHtmlDoc* html, CLine* line)
{
    const CCharCellArray& cells = line->GetCells();
    for (int index = 0; index < cells.GetCount(); ++index)
    {
        const CCharCell& cell = cells[index];
        const CCharFormat& format = FormatOf(*document, cell);
        switch (format.kind)
        {
        case CellKind::Character: index += ExportRun(document, html, *line, index); break;
        case CellKind::Bookmark:
            if (format.flags.Has(CellFlag::BookmarkStart))
                if (const CBookmark* bookmark = document->GetBookmarks().FindById(cell.code))
                {
                    auto anchor = std::make_unique<CHtmlHyperlink>();
                    anchor->name = bookmark->name;
                    anchor->target.Empty();
                    html->Append(std::move(anchor));
                }
            break;
        case CellKind::Anchor:
            if (CFrame* frame = FindObject(*document, cell.code); frame && frame->IsInline())
            {
                ExportFrame(document, html, *frame);
                const CCharCell* next = line->GetCellAt(index + 1);
                if (frame->IsTable() && next && next->code == kLineBreakCode &&
                    FormatOf(*document, *next).kind == CellKind::Character)
                    ++index;
                noLineHeight = true;
            }
            break;
        case CellKind::Field:
            // A run that the line before left open ends before a link begins or ends.
            if (spanOpen && format.flags.HasAny(CellFlag::FieldStart | CellFlag::FieldEnd))
            {
                html->CloseKind(document, HtmlElementKind::FontRun);
                spanOpen = false;
                lastFormat = 0xFFFF;
            }
            if (format.flags.Has(CellFlag::FieldStart))
            {
                if (IsFieldMarkerWith(*document, CellAfter(*line, index), CellFlag::FieldEnd))
                    if (const CFieldHyper* field = document->GetFields().FindHyperlink(cell.code))
                        ExportHyperlinkStart(document, html, *field);
            }
            else if (format.flags.Has(CellFlag::FieldEnd))
            {
                if (IsFieldMarkerWith(*document, CellBefore(*line, index), CellFlag::FieldStart) &&
                    document->GetFields().FindHyperlink(cell.code))
                    html->Append(std::make_unique<CHtmlHyperlinkMarker>(false, html->GetLastHyperlinkIndex()));
            }
            else
                index += ExportRun(document, html, *line, index);
            break;
        default: break;
        }
    }
}

bool CHtmlParagraph::ExportHyperlinkStart(CTavoWordDoc*, CHtmlDoc* html, const CFieldHyper& field)
{
    if (field.GetType() != FieldType::Hyperlink || !html)
        return false;
    auto record = std::make_unique<CHtmlHyperlink>();
    record->address = LinkAddress(field, record->memo);
    record->target = field.GetLinkKind() == LinkKind::WebAddress ? field.GetTarget() : CString();
    const int index = html->AddHyperlink(std::move(record));
    html->Append(std::make_unique<CHtmlHyperlinkMarker>(true, index));
    return true;
}

bool CHtmlParagraph::AppendCharEntity(CHtmlTextBuffer& text, wchar_t code)
{
    if (const std::wstring_view name = GetEntityName(code); !name.empty())
    {
        text.Append(L'&');
        text.AppendString(name);
        text.Append(L';');
        return true;
    }
    if (code < kFirstLatin1Code || code > kLastLatin1Code)
        return false;
    text.AppendString(CString::Formatted(L"&#%d;", static_cast<int>(code)).View());
    return true;
}

int CHtmlParagraph::ExportRun(CTavoWordDoc* document, CHtmlDoc* html, CLine& line, int start)
{
    const CCharCellArray& cells = line.GetCells();
    const CCharCell& first = cells[start];
    const CCharFormat format = FormatOf(*document, first);

    // A line continues the run that the line before left open when its first cell looks the same, no-break space or
    // not: a blank alone in a run of its own at the paragraph's end would be read back as a filler and dropped.
    const CCharFormatTable& formats = document->GetCharFormats();
    const bool continuesRun =
        start == 0 && spanOpen && lastFormat < formats.GetCount() && IsSameRunFormat(format, formats.GetAt(lastFormat));
    const bool startsSpan = !continuesRun;
    if (startsSpan)
    {
        if (spanOpen)
            html->CloseKind(document, HtmlElementKind::FontRun);
        spanOpen = false;

        const bool emptyLine = IsEmptyLine(*document, line);
        auto span = std::make_unique<CHtmlFontRun>();
        span->size = format.wideSize;
        span->face = BulletFace(*document, line, first, format);
        if (span->face.IsEmpty())
            span->face =
                GetFontName(*document, format.extraByte == kSecondFontSubKind ? format.latinFont : format.wideFont);
        if (!emptyLine)
        {
            span->bold = format.Has(CharAttr::Bold);
            span->italic = format.Has(CharAttr::Italic);
            span->underline = format.Has(CharAttr::Underline);
            span->underlineShape = format.underlineShape;
            span->strike = format.Has(CharAttr::StrikeThrough);
            span->subscript = format.Has(CharAttr::Subscript);
            span->superscript = format.Has(CharAttr::Superscript);
            span->letterSpacing = format.wideSize * format.letterSpacing / 100;
            if (format.textColor != kNoColor)
                span->textColor = format.textColor;
            if (format.HasBackColor())
                span->backColor = format.backColor;
        }
        html->Open(std::move(span));
    }

    const bool emptyLine = IsEmptyLine(*document, line);
    const int spaceWidth = GetCharWidthTwips(*document, format, L' ');
    CHtmlTextBuffer text;
    int spaces = 0;
    int index = start;
    for (; index < cells.GetCount() && IsSameRunFormat(FormatOf(*document, cells[index]), format); ++index)
    {
        const wchar_t code = cells[index].code;
        if (AppendCharEntity(text, code))
        {
            spaces = 0;
            continue;
        }
        switch (code)
        {
        case kLineBreakCode:
            spaces = 0;
            FlushText(*html, document, text);
            html->AppendLineBreak();
            text.AppendString(L"\r\n");
            break;
        case kTabCode:
        {
            const int width =
                index + 1 < cells.GetCount() ? line.GetCellPosition(index + 1) - line.GetCellPosition(index) : 0;
            int count = 1;
            if (spaceWidth > 0 && width >= spaceWidth)
                count = width / spaceWidth + (width % spaceWidth >= spaceWidth / 2 ? 1 : 0);
            for (int copy = 0; copy < count; ++copy)
                text.AppendString(kNoBreakSpace);
            break;
        }
        case kHorizontalRuleCode:
            spaces = 0;
            FlushText(*html, document, text);
            html->OnHorzRule(document, nullptr, nullptr, false, nullptr, nullptr);
            break;
        case kSpaceCode:
            text.AppendString(index == start || spaces > 0 || EndsParagraphText(*document, line, index) ? kNoBreakSpace
                                                                                                        : L" ");
            ++spaces;
            break;
        case kParagraphEndCode:
            // An empty paragraph shows as a blank. The empty line after a line break at the end of a paragraph gets
            // none: read back, the blank would become a character of its own.
            if (emptyLine && line.StartsParagraph())
                text.AppendString(kNoBreakSpace);
            break;
        default:
            spaces = 0;
            text.Append(code);
            break;
        }
    }
    FlushText(*html, document, text);

    if (index >= cells.GetCount() && !line.EndsParagraph() && CLineList::GetNextLine(&line))
    {
        lastFormat = cells[cells.GetCount() - 1].formatIndex;
        spanOpen = true;
    }
    else
    {
        html->CloseKind(document, HtmlElementKind::FontRun);
        spanOpen = false;
        lastFormat = 0xFFFF;
    }
    return index - start - 1;
}
