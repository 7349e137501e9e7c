#include "html/writer/HtmlList.h"

#include "document/TavoWordDoc.h"
#include "editsvc/lists/ListDef.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "html/css/CssRules.h"
#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlTextRun.h"
#include "model/format/ParaFormat.h"
#include "model/text/Line.h"
#include "model/text/ListNumberCells.h"

namespace
{
// A browser sets the text of a list's items 40 px in from the text around it, with their bullets or numbers in that
// margin; twips.
constexpr int kBrowserListIndent = 600;
// The user bullets and numbering styles that list types choose.
constexpr int kDiscBullet = 1;
constexpr int kSquareBullet = 2;
constexpr int kCircleBullet = 6;
constexpr int kDecimalNumbering = 12;
// The list template of a numbering style is this far from it.
constexpr int kNumberingTemplateOffset = 11;

struct NumberingType
{
    std::wstring_view type;
    int style;
};
// With case: "a" and "A" differ.
constexpr NumberingType kNumberingTypes[] = {{L"1", 12}, {L"a", 13}, {L"A", 14}, {L"i", 15}, {L"I", 16}};

std::optional<int> BulletOfType(std::wstring_view type)
{
    if (EqualsNoCase(type, L"circle"))
        return kCircleBullet;
    if (EqualsNoCase(type, L"square"))
        return kSquareBullet;
    // "disc" is the spelling pages use; without it an item's round bullet would fall back to its list's.
    if (EqualsNoCase(type, L"disc") || EqualsNoCase(type, L"disk"))
        return kDiscBullet;
    return std::nullopt;
}

std::optional<int> NumberingOfType(std::wstring_view type)
{
    for (const NumberingType& entry : kNumberingTypes)
        if (entry.type == type)
            return entry.style;
    return std::nullopt;
}

// The number that a new paragraph of a numbered list takes at once is no content of its own: an item placed there
// replaces it, so a line of a number alone counts as empty.
bool IsCaretAfterListTextOnly(const CTavoWordDoc& document)
{
    const CCaret& caret = document.GetCaret();
    const CLine* line = caret.GetLine();
    if (!line || caret.GetOffset() == 0 || caret.GetOffset() > line->GetCellCount())
        return false;
    const CCharCellArray& cells = line->GetCells();
    for (int index = 0; index < caret.GetOffset(); ++index)
        if (!cells[index].IsListNumber())
            return false;
    return true;
}

void EndLineUnlessAtStart(CTavoWordDoc& document)
{
    if (!IsCaretAtVisibleLineStart(document) && !IsCaretAfterListTextOnly(document))
        document.GetEngine().InsertTextA("\n");
}

// A bullet or number takes the format of its line's first text. A line that holds only its end still has the format
// of whatever ended the line before it, such as a coloured heading; the item's bullet is in the item's format.
void TakeCaretFormatOnEmptyLine(CTavoWordDoc& document)
{
    CCaret& caret = document.GetCaret();
    CLine* line = caret.GetLine();
    if (!line || caret.GetOffset() != 0 || line->GetCellCount() != 1 || caret.IsSelection())
        return;
    CCharCell& end = line->GetCells()[0];
    if (end.code == kParagraphEndCode)
        end.formatIndex = document.GetCharFormats().FindOrAdd(caret.GetCurrentFormat());
}

bool HoldsOnlyListText(const CLine& line)
{
    for (const CCharCell& cell : line.GetCells())
        if (!cell.IsListNumber() && cell.code != kParagraphEndCode)
            return false;
    return true;
}

// The indent of a paragraph's lines after its first, in twips: past a hanging number or bullet.
int ContinuationIndent(const CParaFormat& format)
{
    return format.leftIndent + std::max(-format.firstIndent, 0);
}

bool AreBulletsSuppressed(const CHtmlDoc* html)
{
    const CCssRuleArray* rules = html ? html->FindCssRules() : nullptr;
    const CCssRule* rule = rules ? rules->GetAt(FindCssRule(*rules, CssSelectorKind::Tag, L"li")) : nullptr;
    return rule && EqualsNoCase(rule->GetText(CssLayoutText::ListStyleType), L"none");
}
} // namespace

CHtmlList::CHtmlList(HtmlTagId listTag, const wchar_t* typeText)
    : CHtmlElement(HtmlElementKind::List), tag(listTag), type(typeText ? typeText : L"")
{
    handlerValue = static_cast<int>(listTag);
}

void CHtmlList::Convert(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html)
{
    if (!document)
        return;
    const CCaret& caret = document->GetCaret();
    CLine* before = caret.GetLine();
    const bool onOwnLine = IsCaretAtVisibleLineStart(*document);
    ConvertItems(document, frame, html);
    if (!CLine::IsLive(before) || !caret.GetLine())
        return;
    CLine* first = onOwnLine ? before->GetParagraphStart() : before->GetParagraphEnd()->GetNextInFlow();
    if (first)
        IndentAsBrowser(*document, *first, *caret.GetLine());
}

void CHtmlList::IndentAsBrowser(CTavoWordDoc& document, CLine& first, const CLine& end) const
{
    // A definition list sets only its descriptions in, and they have no bullet to stand behind.
    if (tag == HtmlTagId::Dl)
        return;
    std::vector<CLine*> paragraphs;
    const CLine* line = &first;
    for (CLine* at = &first; at && at != &end; at = at->GetNextInFlow())
    {
        if (at->StartsParagraph())
            paragraphs.push_back(at);
        line = at->GetNextInFlow();
    }
    // The list's lines are those before the caret's; where the caret is not after them, nothing is moved.
    if (line != &end || paragraphs.empty())
        return;
    CParaFormatTable& formats = document.GetParaFormats();
    const auto item = std::ranges::find_if(paragraphs, [](const CLine* start) {
        return start->GetCellCount() > 0 && start->GetCells()[0].IsListNumber();
    });
    const CLine& measured = item != paragraphs.end() ? **item : *paragraphs.front();
    const int shift = kBrowserListIndent - ContinuationIndent(formats.GetAt(measured.GetParaFormatIndex()));
    if (shift <= 0)
        return;
    CCmdEngine& engine = document.GetEngine();
    for (CLine* start : paragraphs)
    {
        CMaskedParaFormat format;
        static_cast<CParaFormat&>(format) = formats.GetAt(start->GetParaFormatIndex());
        format.leftIndent += shift;
        format.mask = ParaFormatMask::LeftIndent;
        engine.ApplyParaFormatToParagraph(format, *start);
    }
}

void CHtmlList::ConvertItems(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html)
{
    if (!document)
        return;
    // What follows a list stands outside it: the empty line after its last item gets back the paragraph that the
    // list began in, with that paragraph's place in any list around this one.
    CCaret& caret = document->GetCaret();
    const CLine* start = caret.GetLine();
    const std::optional<CParaFormat> startFormat =
        start ? std::optional(document->GetParaFormats().GetAt(start->GetParaFormatIndex())) : std::nullopt;
    const int startList = start ? start->GetListDefNumber() : 0;
    const int startItem = start ? start->GetListItemNumber() : 0;
    const int startLevel = start ? start->GetListLevel() : 0;

    ConvertChildren(document, frame, html);
    // Text may stand in the list itself, after its last item; it too ends with the list.
    if (caret.GetLine() != start)
        EndLineUnlessAtStart(*document);

    CLine* after = caret.GetLine();
    if (!startFormat || !after || caret.GetOffset() != 0 || after->GetCellCount() != 1)
        return;
    CMaskedParaFormat restored;
    static_cast<CParaFormat&>(restored) = *startFormat;
    restored.mask = ParaFormatMask::All;
    document->GetEngine().ApplyParaFormatToParagraph(restored, *after);
    after->SetListDefNumber(startList);
    after->SetListItemNumber(startItem);
    after->SetListLevel(startLevel);
}

void CHtmlList::ConvertNested(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html)
{
    if (!document)
        return;
    CCmdEngine& engine = document->GetEngine();
    // Where the text of the item around the list stands: its lines after the first.
    const CLine* item = document->GetCaret().GetLine();
    const std::optional<int> itemTextIndent =
        item ? std::optional(ContinuationIndent(document->GetParaFormats().GetAt(item->GetParaFormatIndex())))
             : std::nullopt;
    EndLineUnlessAtStart(*document);
    StartAtItemIndents(*document);
    engine.IncreaseIndent();
    ConvertItems(document, frame, html);
    engine.DecreaseIndent();

    // The line after the list continues the item around it; in a numbered list it would count as a new item. It
    // stands where the item's text stands.
    CLine* after = document->GetCaret().GetLine();
    if (!after || !after->StartsParagraph() || !after->EndsParagraph() || !HoldsOnlyListText(*after))
        return;
    const CListDef* definition = GetLineListDef(*document, *after);
    if (!definition)
        return;
    if (!definition->IsBulletList())
    {
        const int level = after->GetListLevel();
        engine.RemoveListText(*after);
        engine.ClearParagraphList(*after, level);
    }
    if (!itemTextIndent)
        return;
    CMaskedParaFormat indent;
    static_cast<CParaFormat&>(indent) = document->GetParaFormats().GetAt(after->GetParaFormatIndex());
    indent.leftIndent = *itemTextIndent;
    indent.firstIndent = 0;
    indent.mask = ParaFormatMask::LeftIndent | ParaFormatMask::FirstIndent;
    engine.ApplyParaFormatToParagraph(indent, *after);
}

void CHtmlList::StartAtItemIndents(CTavoWordDoc& document) const
{
    const CHtmlListItem* item = nullptr;
    for (const CHtmlElement* at = parent; at && !item; at = at->parent)
    {
        if (at->IsKind(HtmlElementKind::List))
            return;
        if (at->IsKind(HtmlElementKind::ListItem))
            item = static_cast<const CHtmlListItem*>(at);
    }
    CLine* line = document.GetCaret().GetLine();
    if (!item || !item->indents || !line)
        return;
    CMaskedParaFormat format;
    static_cast<CParaFormat&>(format) = document.GetParaFormats().GetAt(line->GetParaFormatIndex());
    if (format.leftIndent == item->indents->first && format.firstIndent == item->indents->second)
        return;
    format.leftIndent = item->indents->first;
    format.firstIndent = item->indents->second;
    format.mask = ParaFormatMask::LeftIndent | ParaFormatMask::FirstIndent;
    document.GetEngine().ApplyParaFormatToParagraph(format, *line);
}

CHtmlListItem::CHtmlListItem(HtmlTagId itemTag, const wchar_t* typeText)
    : CHtmlElement(HtmlElementKind::ListItem), tag(itemTag), type(typeText ? typeText : L"")
{
    handlerValue = static_cast<int>(itemTag);
}

void CHtmlListItem::Convert(CTavoWordDoc* document, CFrame* frame, const CHtmlList* list, CHtmlDoc* html)
{
    if (!document)
        return;
    CCmdEngine& engine = document->GetEngine();
    EndLineUnlessAtStart(*document);
    TakeCaretFormatOnEmptyLine(*document);

    const bool suppressed = tag == HtmlTagId::Li && AreBulletsSuppressed(html);
    if (list && !suppressed)
    {
        if (list->tag == HtmlTagId::Dl)
        {
            if (tag != HtmlTagId::Dt && tag != HtmlTagId::Dd)
                engine.ApplyUserBullet(kDiscBullet);
        }
        else if (list->tag == HtmlTagId::Ul && tag == HtmlTagId::Li)
        {
            int bullet = BulletOfType(list->type).value_or(kDiscBullet);
            if (!type.IsEmpty())
                bullet = BulletOfType(type).value_or(bullet);
            engine.ApplyUserBullet(bullet);
        }
        else if (list->tag == HtmlTagId::Ol && tag == HtmlTagId::Li)
        {
            int numbering = NumberingOfType(list->type).value_or(kDecimalNumbering);
            if (!type.IsEmpty())
                numbering = NumberingOfType(type).value_or(numbering);
            // The numbering of the style's template; the items that follow continue it. The template is taken
            // directly rather than made the current numbering choice: that choice is the user's, shared by every
            // control, which a page would change under the numbering button; and the choice holds these styles only
            // on a Korean system, so elsewhere it would number nothing.
            CListDef definition;
            definition.LoadTemplate(numbering + kNumberingTemplateOffset);
            engine.ApplyNumberingList(definition);
        }
    }

    // The item's own indents, which text of its own after an inner list leaves for the item's text.
    const CLine* itemLine = document->GetCaret().GetLine();
    const std::optional<CParaFormat> itemFormat =
        itemLine ? std::optional(document->GetParaFormats().GetAt(itemLine->GetParaFormatIndex())) : std::nullopt;
    indents = itemFormat ? std::optional(std::pair(itemFormat->leftIndent, itemFormat->firstIndent)) : std::nullopt;
    ConvertChildren(document, frame, html);
    indents.reset();
    EndLineUnlessAtStart(*document);
    // The next line starts where the item started, whatever its last paragraph's indents: also the empty line after
    // a list nested in the item, which stands where the item's text stands, so that the next item is not indented
    // by one more step for each list nested before it.
    CLine* next = document->GetCaret().GetLine();
    if (!itemFormat || !next || next == itemLine || next->GetCellCount() != 1)
        return;
    CMaskedParaFormat indents;
    static_cast<CParaFormat&>(indents) = *itemFormat;
    indents.mask = ParaFormatMask::LeftIndent | ParaFormatMask::FirstIndent;
    engine.ApplyParaFormatToParagraph(indents, *next);
}

// ---- The reader's handlers of lists

namespace
{
void OpenList(CHtmlDoc& page, HtmlTagId tag, int handler, const wchar_t* type)
{
    // A list opened inside an item belongs to that item, with the text that follows it there.
    auto list = std::make_unique<CHtmlList>(tag, type);
    list->handlerValue = handler;
    page.Open(std::move(list));
}

void OpenItem(CHtmlDoc& page, CTavoWordDoc* document, HtmlTagId tag, int handler, const wchar_t* type,
              bool closesParagraph)
{
    if (const CHtmlElement* current = page.GetCurrent())
    {
        if (current->IsKind(HtmlElementKind::ListItem))
            page.CloseKind(document, HtmlElementKind::ListItem);
        else if (closesParagraph && current->IsKind(HtmlElementKind::Paragraph))
            page.CloseKind(document, HtmlElementKind::Paragraph);
    }
    auto item = std::make_unique<CHtmlListItem>(tag, type);
    item->handlerValue = handler;
    page.Open(std::move(item));
}
} // namespace

void CHtmlDoc::OnUlStart(CTavoWordDoc*, int tag, const wchar_t* type)
{
    OpenList(*this, HtmlTagId::Ul, tag, type);
}

void CHtmlDoc::OnOlStart(CTavoWordDoc*, int tag, const wchar_t* type)
{
    OpenList(*this, HtmlTagId::Ol, tag, type);
}

void CHtmlDoc::OnDlStart(CTavoWordDoc*, int tag)
{
    OpenList(*this, HtmlTagId::Dl, tag, nullptr);
}

void CHtmlDoc::OnLiStart(CTavoWordDoc* document, int tag, const wchar_t* type)
{
    OpenItem(*this, document, HtmlTagId::Li, tag, type, true);
}

void CHtmlDoc::OnDtStart(CTavoWordDoc* document, int tag)
{
    OpenItem(*this, document, HtmlTagId::Dt, tag, nullptr, false);
}

void CHtmlDoc::OnDdStart(CTavoWordDoc* document, int tag)
{
    OpenItem(*this, document, HtmlTagId::Dd, tag, nullptr, false);
}

void CHtmlDoc::OnListEnd(CTavoWordDoc* document)
{
    // The last item of the list ends with it, so that what follows belongs to the item around the list.
    if (GetCurrent() && GetCurrent()->IsKind(HtmlElementKind::ListItem))
        CloseKind(document, HtmlElementKind::ListItem);
    CloseKind(document, HtmlElementKind::List);
}

void CHtmlDoc::OnListItemEnd(CTavoWordDoc* document)
{
    CloseKind(document, HtmlElementKind::ListItem);
}
