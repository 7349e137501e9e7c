#include "html/tree/HtmlImport.h"

#include "control/view/TavoView.h"
#include "document/EditorState.h"
#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "engine/CmdEngine.h"
#include "engine/EngineTypes.h"
#include "engine/caret/Caret.h"
#include "engine/pages/PageSetupValues.h"
#include "framework/core/File.h"
#include "framework/core/NamedPaths.h"
#include "framework/core/Numeric.h"
#include "framework/core/ScopeGuard.h"
#include "html/HtmlState.h"
#include "html/css/CssRules.h"
#include "html/css/DefaultStyleSource.h"
#include "html/forms/HtmlExtendElement.h"
#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlEntities.h"
#include "html/reader/HtmlFontRun.h"
#include "html/reader/HtmlParagraph.h"
#include "html/reader/HtmlTextRun.h"
#include "html/tables/HtmlTable.h"
#include "html/tree/HtmlImportState.h"
#include "html/tree/HtmlSaveContext.h"
#include "html/tree/HtmlUnits.h"
#include "html/vml/VmlElement.h"
#include "html/vml/VmlGroup.h"
#include "html/writer/HtmlFrameset.h"
#include "html/writer/HtmlHyperlink.h"
#include "html/writer/HtmlImage.h"
#include "html/writer/HtmlLayer.h"
#include "html/writer/HtmlList.h"
#include "layout/LayoutState.h"
#include "layout/edit/LineEdit.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Relayout.h"
#include "model/CurrentDocument.h"
#include "model/format/CharFormat.h"
#include "model/format/FontTable.h"
#include "model/format/ParaFormat.h"
#include "model/format/StyleSheet.h"
#include "model/frame/Frame.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "net/CodePages.h"
#include "net/Paths.h"
#include "net/Urls.h"
#include "net/download/DownloadList.h"
#include "ui/bars/ToolBarCombos.h"
#include "ui/bars/ToolBars.h"
#include "ui/frame/MainFrame.h"

namespace
{
constexpr int kDefaultLineSpacingPercent = 120;
constexpr int kEdition4LineSpacingPercent = 150;
// While a page is converted, its frame is far wider and taller than any table or picture that goes in.
constexpr int kWidenFactor = 20;
constexpr int kDeepenFactor = 200;
constexpr int kFullLineSpacing = -100; // percent, as SetLineSpacingAt takes it

// ---- The page as a whole

void SetUpPage(CTavoWordDoc& document, const CHtmlDoc& html)
{
    const CHtmlSaveContext& context = GetHtmlSaveContext(document);
    const bool archive = context.mhtDocument;
    const bool mimeCall = context.mimeCall;
    CCmdEngine& engine = document.GetEngine();
    // The setup is the page's that the text stands on: in web layout the long web page, not the paper.
    CPage* page = document.GetActivePages().GetPage(1);
    if (!page)
        return;
    PageSetupValues values;
    values.setup = page->GetSetup();
    values.otherColumns = values.matchingColumns = page->GetColumns();
    values.pageNumber = 1;
    if (archive || (!document.IsInApiCall() && document.IsWebLayout()))
    {
        // The body's margins, as wide as the page asks, leave the text at least an inch of the paper.
        const CSize paper = values.setup.GetSize();
        const auto margin = [](int pixels, LONG side) {
            return std::clamp(PixelsToFrameTwips(pixels), 0, std::max<int>((side - kTwipsPerInch) / 2, 0));
        };
        CColumnSet& columns = values.otherColumns;
        columns.topMargin = columns.bottomMargin = margin(html.bodyTopMargin, paper.cy);
        columns.leftMargin = columns.rightMargin = margin(html.bodyLeftMargin, paper.cx);
    }
    if (archive || !mimeCall)
        values.otherColumns.Distribute(values.setup.GetSize());
    if (archive || (!mimeCall && document.IsWebLayout()))
        engine.ApplyPageSetup(values, PageSetupScope::AllPages);
}

void AddDefaultStyle(CTavoWordDoc& document, const CHtmlDoc& page)
{
    CStyleSheet& styles = document.GetStyles();
    // Headings take the style's font while the tree is converted, and the end of a heading gives the style back.
    GetHtmlImportState().defaultStyleId = -1;
    const auto useStyle = [](const CStyle& style) {
        g_nHtmlDefaultStyleId = style.id;
        GetHtmlImportState().defaultStyleId = style.id;
        GetHtmlImportState().defaultFontId = style.charFormat.wideFont;
    };
    if (const CStyle* existing = styles.FindByName(kHtmlDefaultStyleName))
    {
        useStyle(*existing);
        return;
    }

    const CEditorState& state = GetEditorState();
    CStyle style;
    style.name = kHtmlDefaultStyleName;
    const CString& face = state.defaultFontName.IsEmpty() ? state.defaultFontFace : state.defaultFontName;
    style.charFormat.SetFont(face.IsEmpty() ? 0 : document.GetFonts().AddFont(face));
    style.charFormat.SetSize(state.defaultFontSize * kTwipsPerPoint);
    // The colour is given only when the page names one: the text of a page without a colour keeps following the
    // colour of the Normal style, which the host's TextColor sets after the page has come in.
    style.charFormat.mask =
        CharFormatMask::WideFont | CharFormatMask::LatinFont | CharFormatMask::WideSize | CharFormatMask::LatinSize;
    if (page.textColor != kNoColor)
    {
        style.charFormat.textColor = page.textColor;
        style.charFormat.mask |= CharFormatMask::TextColor;
    }
    style.paraFormat.lineSpacingKind = LineSpacingKind::Percent;
    style.paraFormat.lineSpacing =
        document.GetCustomerCode() == CustomerCode::Edition4 ? kEdition4LineSpacingPercent : kDefaultLineSpacingPercent;
    style.paraFormat.mask = ParaFormatMask::LineSpacing;
    // A line height that the host's style source gave; one made absolute from an em or a percentage is a pitch too.
    if (const CDefaultLineSpacing& given = DefaultLineSpacing(); given.value >= 0)
    {
        const bool percent = given.kind == CDefaultLineSpacing::Kind::Percent;
        style.paraFormat.lineSpacingKind = percent ? LineSpacingKind::Percent : LineSpacingKind::Exact;
        style.paraFormat.lineSpacing = given.value;
        style.paraFormat.mask |= ParaFormatMask::LineSpacingKind;
    }
    const int id = styles.Add(style);
    if (id == 0)
        return;
    if (CStyle* added = styles.FindById(id))
    {
        added->nextId = id;
        useStyle(*added);
    }
}

// Percentages and tables without a width are resolved against the room that the text really has: the frame at the
// caret and, for text shown in web layout, also the text width of the paper it is printed on. The paper's whole width
// would lay them past the margins, and past a window narrower than the paper.
void GiveTreeTheRoom(CTavoWordDoc& document, CHtmlDoc& html)
{
    const CLine* line = document.GetCaret().GetLine();
    const CFrame* frame = line ? line->GetFrame() : nullptr;
    if (!frame)
        return;
    const auto textWidth = [](const CFrame& of) {
        return static_cast<int>(of.GetWidth() - of.GetInsets().left - of.GetInsets().right);
    };
    int room = textWidth(*frame);
    if (document.IsWebLayout())
        if (const CPage* paper = document.GetBodyPages().GetPage(1))
            if (const CFrame* body = paper->GetBodyFrames().GetHead())
                room = std::min(room, textWidth(*body));
    if (room <= 0)
        return;
    html.availableWidth = room;
    html.SetChildExtents(room, CHtmlDoc::kPageHeight);
}

void PrepareCaret(CTavoWordDoc& document)
{
    CCaret& caret = document.GetCaret();
    if (caret.GetMode() == CaretMode::None)
    {
        if (CLine* first = document.GetFirstLine())
            MoveCaretToFrameEnd(&document, first->GetFrame());
    }
    else if (caret.GetMode() == CaretMode::Selection)
        caret.DeleteSelection(false);
    caret.SetMode(CaretMode::Caret);
    document.GetEngine().ApplyParagraphStyle(g_nHtmlDefaultStyleId);
}

void ApplyBackground(CTavoWordDoc& document, const CHtmlDoc& page)
{
    const bool hasColor = page.backgroundColor != kNoColor && page.backgroundColor != kWhite;
    if (!hasColor && page.backgroundAddress.IsEmpty())
        return;
    // Resolved as the page's other pictures are: an address stays whole, a path goes from the page's folder or its
    // root.
    const CString path =
        page.backgroundAddress.IsEmpty() ? CString() : ComposeUrl(document.GetBaseUrl(), page.backgroundAddress);
    document.SetBackgroundImage(path, page.backgroundColor);
}

void Repaint(CTavoWordDoc& document)
{
    CCaret& caret = document.GetCaret();
    const bool showCaret = caret.GetMode() == CaretMode::Caret;
    if (showCaret)
        caret.Hide();
    if (CTavoView* view = document.GetView(); view && view->GetSafeHwnd())
        view->Invalidate(true);
    if (showCaret)
    {
        caret.PickFormatAtCaret();
        caret.Show();
    }
}

void RefreshStyleBox(CTavoWordDoc& document)
{
    if (CMainFrame* frame = document.GetMainFrame())
        frame->GetFormatBar().GetStyleCombo().FillFromDocument(document);
}

// ---- Around the conversion

// Where a pasted fragment goes: at the caret when that is the end of the text; otherwise it is converted at the end of
// the frame and then moved to the caret, in front of the text that followed it.
struct PastePlacement
{
    CFrame* frame = nullptr;
    bool atEnd = true;
    LineIndexAndOffset caret{-1, -1};
    LineIndexAndOffset oldEnd{-1, -1};
};

CTextPos PositionAt(const CFrame& frame, LineIndexAndOffset place)
{
    CLineList* lines = frame.GetLines();
    return {lines ? lines->GetLineByNumber(place.lineIndex + 1) : nullptr, place.offset};
}

PastePlacement BeginPaste(CTavoWordDoc& document)
{
    PastePlacement paste;
    CCaret& caret = document.GetCaret();
    CLine* line = caret.GetLine();
    paste.frame = line ? line->GetFrame() : nullptr;
    if (!paste.frame || (!CLineList::GetNextLine(line) && caret.GetOffset() == line->GetCellCount() - 1))
        return paste;
    paste.atEnd = false;
    paste.caret = {paste.frame->GetLineIndex(line), caret.GetOffset()};
    paste.oldEnd = paste.frame->GetTextEndPosition();
    MoveCaretToFrameEnd(&document, paste.frame);
    return paste;
}

void EndPaste(CTavoWordDoc& document, const PastePlacement& paste, CLine* firstConverted)
{
    if (firstConverted && CLine::IsLive(firstConverted) && firstConverted->GetFrame())
        document.FixImportedFrames(*firstConverted->GetFrame(), firstConverted);
    if (paste.atEnd || !paste.frame || paste.caret.lineIndex < 0 || paste.oldEnd.lineIndex < 0)
        return;

    CCaret& caret = document.GetCaret();
    const CTextPos drop = PositionAt(*paste.frame, paste.caret);
    const CTextPos oldEnd = PositionAt(*paste.frame, paste.oldEnd);
    if (!drop.line || !oldEnd.line)
        return;
    MoveCaretToFrameEnd(&document, paste.frame);
    caret.SelectRange(oldEnd, caret.GetPosition());
    {
        const CScopedValue dropPoint(g_DragSourcePos, drop);
        const CScopedValue undo(g_bProtectUndo, true);
        document.GetEngine().DropDraggedText(nullptr, DropEffect::Move, DragContent::Text);
    }
    caret.SetMode(CaretMode::Caret);
}

bool IsBlankLine(const CLine& line)
{
    return line.GetCellCount() == 1 && line.GetCellAt(0)->IsParagraphEnd() && line.GetNext();
}

// An empty line at the top of a new last page is what the conversion left behind.
void RemoveBlankLastPageLine(CTavoWordDoc& document, const CLine* start)
{
    CPageArray& pages = document.GetActivePages();
    CPage* last = pages.GetPage(pages.GetCount());
    CFrame* body = last ? last->GetBodyFrames().GetHead() : nullptr;
    if (!body || (body->IsBody() && body->GetFirstLine() == start))
        return;
    CLine* first = body->GetFirstLine();
    if (!first || !IsBlankLine(*first))
        return;
    CCaret& caret = document.GetCaret();
    if (caret.GetLine() == first)
        caret.SetPosition(first->GetNext(), 0);
    first->UnlinkAndDelete();
}

// The lines from `start` to the end of its list go in front of `target`.
void MoveBeforeStartLine(CTavoWordDoc& document, CLine& start, CLine& target)
{
    if (&start == &target || !CLine::IsLive(&target))
        return;
    CLineList* from = start.GetList();
    CLineList* into = target.GetList();
    if (!from || !into)
        return;

    CLine* previous = nullptr;
    for (CLine* line = &start; line;)
    {
        CLine* next = line->GetNext();
        std::unique_ptr<CLine> moved = line->Unlink();
        previous =
            previous ? into->InsertAfter(previous, std::move(moved)) : into->InsertBefore(&target, std::move(moved));
        line = next;
    }
    if (from != into && from->GetHead())
        RelayoutRange(document, from->GetHead());
    if (into->GetHead())
        RelayoutRange(document, into->GetHead());
}

// ---- Elements

bool IsInlineKind(HtmlElementKind kind)
{
    return kind == HtmlElementKind::FontRun || kind == HtmlElementKind::Hyperlink ||
           kind == HtmlElementKind::SpanLayer || kind == HtmlElementKind::FormatToggle;
}

// SAMP, TT and VAR are kept as empty marks at their start and end, within the line of text around them.
bool IsKeptInlineMark(const CHtmlElement& element)
{
    if (!element.IsKind(HtmlElementKind::ExtendTag))
        return false;
    const HtmlTagId tag = static_cast<const CHtmlExtendElement&>(element).GetTagId();
    return tag == HtmlTagId::Samp || tag == HtmlTagId::Tt || tag == HtmlTagId::Var;
}

bool IsBlockKind(HtmlElementKind kind)
{
    switch (kind)
    {
    case HtmlElementKind::Paragraph:
    case HtmlElementKind::Table:
    case HtmlElementKind::List:
    case HtmlElementKind::ListItem:
    case HtmlElementKind::DivLayer:
    case HtmlElementKind::HorzRule:
    case HtmlElementKind::CenterBlock:
    case HtmlElementKind::Frameset: return true;
    default: return false;
    }
}

// An element whose text is set in the line of the text around it, as a font run is.
bool IsInlineContainer(const CHtmlElement& element)
{
    if (element.IsKind(HtmlElementKind::FontRun))
        return true;
    const auto* layer = dynamic_cast<const CHtmlLayer*>(&element);
    return layer && element.IsKind(HtmlElementKind::SpanLayer) && layer->FlowsIntoTextAround();
}

// Whether the child at `index` stands at the start (or the end) of the block around it: a text at an edge of a font
// run or a span is at the edge of the block only when the run itself is.
bool IsAtBlockEdge(const CHtmlElement& element, int index, bool atEnd)
{
    // A bold or italic switch and the start or end of a link add no text, so a text beside them is still at the edge.
    const int step = atEnd ? 1 : -1;
    for (int at = index + step; at >= 0 && at < element.GetChildCount(); at += step)
        if (const CHtmlElement* sibling = element.GetChild(at);
            !sibling->IsKind(HtmlElementKind::FormatToggle) && !dynamic_cast<const CHtmlHyperlinkMarker*>(sibling))
            return false;
    if (!IsInlineContainer(element) || !element.parent)
        return true;
    // A heading is a block of its own.
    if (const auto* run = dynamic_cast<const CHtmlFontRun*>(&element); run && run->IsHeading())
        return true;
    const CHtmlElement& outer = *element.parent;
    return IsAtBlockEdge(outer, outer.FindChild(&element), atEnd);
}

// Whether a list converted among the children of the element stands inside an item of another list: in the item
// itself or in a block of it whose text joins the item's (a DIV, a centred block, a run). A table cell or a box of
// its own starts again at its own margin.
bool IsInsideListItem(const CHtmlElement& element)
{
    for (const CHtmlElement* at = &element; at; at = at->parent)
    {
        switch (at->GetKind())
        {
        case HtmlElementKind::List:
        case HtmlElementKind::ListItem: return true;
        case HtmlElementKind::Base:
        case HtmlElementKind::FontRun:
        case HtmlElementKind::Paragraph:
        case HtmlElementKind::CenterBlock:
        case HtmlElementKind::Hyperlink:
        case HtmlElementKind::FormatToggle: break;
        case HtmlElementKind::DivLayer:
        case HtmlElementKind::SpanLayer:
            if (!static_cast<const CHtmlLayer*>(at)->FlowsIntoTextAround())
                return false;
            break;
        default: return false;
        }
    }
    return false;
}

// Whether the element begins a block in the text: a layer does when its text goes on in the text around it, and not
// when it is a box of its own.
bool StartsBlockOfItsOwn(const CHtmlElement& element)
{
    if (element.IsKind(HtmlElementKind::DivLayer) || element.IsKind(HtmlElementKind::SpanLayer))
        return element.IsKind(HtmlElementKind::DivLayer) &&
               static_cast<const CHtmlLayer&>(element).FlowsIntoTextAround();
    return IsBlockKind(element.GetKind());
}

// Whether a line break right before the element ends a line that the element ends anyway. A rule is no such block: it
// is drawn on a line of the paragraph around it, and so the break is what keeps the text before it on a line of its
// own (without one, that line is wrapped, and a justified paragraph spreads it across the page).
bool EndsTheLineBeforeIt(const CHtmlElement& element)
{
    return StartsBlockOfItsOwn(element) && !element.IsKind(HtmlElementKind::HorzRule);
}

bool IsMarker(const CHtmlElement* element)
{
    return element && element->IsKind(HtmlElementKind::Hyperlink);
}

bool EndsWithLineBreak(const CHtmlElement* element)
{
    const auto* text = dynamic_cast<const CHtmlTextRun*>(element);
    return element && (element->IsKind(HtmlElementKind::LineBreak) ||
                       (text && text->GetText().CharAt(text->GetText().GetLength() - 1) == CHtmlTextRun::kLineBreak));
}

bool IsAllBlank(const CHtmlTextBuffer& text)
{
    for (int index = 0; index < text.GetLength(); ++index)
        if (!CHtmlTextRun::IsBlank(text.CharAt(index)))
            return false;
    return true;
}

const CHtmlElement* SiblingAt(const CHtmlElement& parent, int index)
{
    return index >= 0 && index < parent.GetChildCount() ? parent.GetChild(index) : nullptr;
}

bool EndsContainer(const CHtmlTextRun& text, const CHtmlElement& parent, int index)
{
    return text.lastChild || (parent.lastChild && index == parent.GetChildCount() - 1);
}

// What comes first in the line among an element's children from a given one on, read into inline runs.
enum class LineAhead
{
    Nothing,  // no mark that shows, and the line goes on after the element
    Shows,    // a character, a picture or an object
    LineEnds, // a line break, or the start of a block
};

bool IsHeadingRun(const CHtmlElement& element)
{
    const auto* run = dynamic_cast<const CHtmlFontRun*>(&element);
    return run && run->IsHeading();
}

LineAhead LookAheadInLine(const CHtmlElement& element, int from)
{
    for (int at = from; at < element.GetChildCount(); ++at)
    {
        const CHtmlElement& child = *element.GetChild(at);
        if (child.hidden)
            continue;
        if (const auto* text = dynamic_cast<const CHtmlTextRun*>(&child))
        {
            const CHtmlTextBuffer& buffer = text->GetText();
            if (!buffer.IsEmpty() && buffer.CharAt(0) == CHtmlTextRun::kLineBreak)
                return LineAhead::LineEnds;
            // Blanks alone draw nothing where the line ends after them; preformatted ones are kept.
            if (text->preformatted ? !buffer.IsEmpty() : !IsAllBlank(buffer))
                return LineAhead::Shows;
            continue;
        }
        // A quotation's start or end begins a paragraph; the other switches and the marks of links add nothing.
        if (const auto* toggle = dynamic_cast<const CHtmlFormatToggle*>(&child))
        {
            if (toggle->tag == HtmlTagId::Blockquote)
                return LineAhead::LineEnds;
            continue;
        }
        if (child.IsKind(HtmlElementKind::Hyperlink) || IsKeptInlineMark(child))
            continue;
        if (StartsBlockOfItsOwn(child) || IsHeadingRun(child))
            return LineAhead::LineEnds;
        if (IsInlineContainer(child))
        {
            if (const LineAhead inside = LookAheadInLine(child, 0); inside != LineAhead::Nothing)
                return inside;
            continue;
        }
        return LineAhead::Shows;
    }
    return LineAhead::Nothing;
}

// Whether nothing that shows stands between the child at `index` and the end of its line: a line break, the start
// or end of a block, or the end of the cell. A browser drops the blanks there.
bool StandsAtLineEnd(const CHtmlElement& parent, int index)
{
    const CHtmlElement* element = &parent;
    for (int at = index; element; element = element->parent)
    {
        if (const LineAhead ahead = LookAheadInLine(*element, at + 1); ahead != LineAhead::Nothing)
            return ahead == LineAhead::LineEnds;
        // The text of a span or font run goes on in the text after it; a heading is a block of its own.
        if (!IsInlineContainer(*element) || IsHeadingRun(*element) || !element->parent)
            return true;
        at = element->parent->FindChild(element);
    }
    return true;
}

// White space between words stays, one blank across inline tags, also where it ends a span or stands alone between
// two; at the edges of a block or cell, before a line break, after one and between blocks it goes.
void CleanText(CHtmlTextRun& text, const CHtmlElement& parent, int index)
{
    CHtmlTextBuffer& buffer = text.GetText();
    DecodeTextEntities(buffer);
    for (int at = 0; at < buffer.GetLength(); ++at)
        if (buffer.CharAt(at) == L'\t')
            buffer.SetCharAt(at, L' ');

    const CHtmlElement* previous = SiblingAt(parent, index - 1);
    const CHtmlElement* next = SiblingAt(parent, index + 1);
    const bool first = IsAtBlockEdge(parent, index, false) || (index == 1 && IsMarker(previous));
    const bool last = IsAtBlockEdge(parent, index, true) || (index == parent.GetChildCount() - 2 && IsMarker(next));
    if (first || EndsWithLineBreak(previous) || (previous && IsBlockKind(previous->GetKind())))
        text.TrimLeadingBlanks();
    const bool endsWithBlank = !buffer.IsEmpty() && CHtmlTextRun::IsBlank(buffer.CharAt(buffer.GetLength() - 1));
    if (last || (next && IsBlockKind(next->GetKind())) || (endsWithBlank && StandsAtLineEnd(parent, index)))
        text.TrimTrailingBlanks();
    // A blank between words stays; a tag that left no element (an anchor without an address) may stand between it
    // and the text beside it.
    const auto inLine = [](const CHtmlElement* element) {
        return element && (IsInlineKind(element->GetKind()) || element->IsKind(HtmlElementKind::TextRun) ||
                           IsKeptInlineMark(*element));
    };
    // At the edge of a span that goes on in the line, the text of the line goes on too.
    const bool inLineBefore = previous ? inLine(previous) : !first;
    const bool inLineAfter = next ? inLine(next) : !last;
    if (IsAllBlank(buffer) && (!inLineBefore || !inLineAfter))
        buffer.Clear();

    // A break that ends a paragraph's or a container's text, or stands right before a block, ends the line that the
    // block's edge ends anyway: kept, it would add an empty line that a browser does not draw.
    const bool endsContainer = EndsContainer(text, parent, index) || text.lastInBlock ||
                               (parent.IsKind(HtmlElementKind::ListItem) && index == parent.GetChildCount() - 1);
    const wchar_t final = buffer.CharAt(buffer.GetLength() - 1);
    if (endsContainer)
    {
        if (final == L' ' || final == CHtmlTextRun::kLineBreak)
            buffer.RemoveLast();
    }
    else if (final == CHtmlTextRun::kLineBreak && next)
    {
        const auto* run = dynamic_cast<const CHtmlFontRun*>(next);
        if (EndsTheLineBeforeIt(*next) || (run && run->htmlSize < 0))
            buffer.RemoveLast();
    }
}

CHtmlHyperlink* LinkOf(const CHtmlElement& element)
{
    return element.inLink ? dynamic_cast<CHtmlHyperlink*>(element.link) : nullptr;
}

// What the page itself gives text that a browser sets in its fixed-pitch face.
struct GivenFormat
{
    bool face = false;
    bool size = false;
};

// The style of the element's tag, class or id rule; null when it has none.
const CStyle* RuleStyleOf(const CTavoWordDoc& document, const CHtmlElement& element)
{
    const int styleId =
        element.styleEntry >= 0 && g_pImportingHtml ? g_pImportingHtml->GetRuleStyleId(element.styleEntry) : -1;
    return styleId > 0 ? document.GetStyles().FindById(styleId) : nullptr;
}

// The fixed-pitch faces are the ones the text has already: the page names the wide one for such text.
bool IsOtherFace(const CTavoWordDoc& document, int font)
{
    return font >= 0 && !IsFixedPitchFace(document.GetFonts().GetFaceName(static_cast<std::uint16_t>(font)).View());
}

GivenFormat GivenBy(const CTavoWordDoc& document, const CHtmlElement& element)
{
    GivenFormat given;
    const CharMask overrides(static_cast<CharFormatMask>(element.overrideMask));
    given.size = overrides.Has(CharFormatMask::WideSize);
    given.face = overrides.Has(CharFormatMask::WideFont) && IsOtherFace(document, element.font);
    if (const CStyle* rule = RuleStyleOf(document, element))
    {
        given.size = given.size || rule->charFormat.mask.Has(CharFormatMask::WideSize);
        given.face = given.face || (rule->charFormat.mask.Has(CharFormatMask::WideFont) &&
                                    IsOtherFace(document, rule->charFormat.wideFont));
    }
    if (const auto* run = dynamic_cast<const CHtmlFontRun*>(&element))
    {
        // A heading sets its style's size and the page's face.
        const bool heading = run->IsHeading() && !run->EndsHeading();
        given.size = given.size || heading || run->sizeStep != 0 ||
                     (run->htmlSize > 0 && run->htmlSize != CHtmlFontRun::kNormalSize);
        given.face = given.face || heading ||
                     (!run->face.IsEmpty() && !run->LeavesFontAlone() && !IsFixedPitchFace(run->face.View()));
    }
    return given;
}

// A face or size that an element inside the fixed-pitch text gives replaces the fixed-pitch one, as it would replace
// a style rule's; the elements outside it give only the size in force, which the fixed-pitch text takes smaller.
GivenFormat GivenInsideFixedPitch(const CTavoWordDoc& document, const CHtmlTextRun& text)
{
    GivenFormat given;
    for (const CHtmlElement* element = text.parent; element && element->inFixedPitch; element = element->parent)
    {
        const GivenFormat own = GivenBy(document, *element);
        given.face = given.face || own.face;
        given.size = given.size || own.size;
    }
    return given;
}

// The caret's fonts are the fixed-pitch faces, in their smaller size, while it lives; a face or size that the page
// gives the text stays.
class CFixedPitchScope
{
public:
    CFixedPitchScope(CTavoWordDoc& document, GivenFormat given) : m_document(document)
    {
        CCharFormat& format = document.GetCaret().GetCurrentFormat();
        m_wideFont = format.wideFont;
        m_latinFont = format.latinFont;
        m_wideSize = format.wideSize;
        m_latinSize = format.latinSize;
        if (!given.face)
            SetFixedPitchFaces(format, document.GetFonts());
        if (!given.size)
            SetFixedPitchSize(format);
    }
    ~CFixedPitchScope()
    {
        CCharFormat& format = m_document.GetCaret().GetCurrentFormat();
        format.wideFont = m_wideFont;
        format.latinFont = m_latinFont;
        format.wideSize = m_wideSize;
        format.latinSize = m_latinSize;
    }
    CFixedPitchScope(const CFixedPitchScope&) = delete;
    CFixedPitchScope& operator=(const CFixedPitchScope&) = delete;

private:
    CTavoWordDoc& m_document;
    std::uint16_t m_wideFont = 0;
    std::uint16_t m_latinFont = 0;
    std::uint16_t m_wideSize = 0;
    std::uint16_t m_latinSize = 0;
};

// Whether the element is the mark that ends a heading.
bool EndsHeading(const CHtmlElement* element)
{
    return element && element->IsKind(HtmlElementKind::FontRun) &&
           static_cast<const CHtmlFontRun*>(element)->EndsHeading();
}

// A run of one line break that ends its block and begins the block's line: nothing stands before it on that line.
bool IsBlockOfOnlyALineBreak(const CTavoWordDoc& document, const CHtmlTextRun& text, const CHtmlElement& parent,
                             int index)
{
    const CHtmlTextBuffer& buffer = text.GetText();
    if (buffer.GetLength() != 1 || buffer.CharAt(0) != CHtmlTextRun::kLineBreak || !EndsContainer(text, parent, index))
        return false;
    return text.startsBlock || IsCaretAtVisibleLineStart(document);
}

void ConvertText(CTavoWordDoc* document, CFrame* frame, CHtmlTextRun& text, const CHtmlElement& parent, int index)
{
    // Preformatted text keeps every blank, tab and line feed that the reader kept. A browser runs a line that is
    // still wider than the window past its edge; on a page it breaks at the margin, as text beyond the paper is lost.
    if (text.preformatted)
        DecodeTextEntities(text.GetText());
    else if (document && IsBlockOfOnlyALineBreak(*document, text, parent, index))
    {
        // A line break that ends a block ends a line that the block's end would end anyway, and goes; but a break
        // that is all a block holds is the block's one line, an empty line that a browser draws, as mail writes the
        // gaps between its paragraphs. It becomes an empty paragraph: kept as a break, the block's own end would
        // make two lines of it.
        if (!IsCaretAtVisibleLineStart(*document))
            document->GetEngine().InsertTextA("\n");
        document->GetEngine().InsertTextA("\n");
        return;
    }
    else
        CleanText(text, parent, index);
    if (text.GetText().IsEmpty() || !document)
        return;
    if (text.startsBlock && !IsCaretAtVisibleLineStart(*document))
        document->GetEngine().InsertTextA("\n");
    std::optional<CFixedPitchScope> fixedPitch;
    if (text.preformatted || text.fixedPitch)
        fixedPitch.emplace(*document, GivenInsideFixedPitch(*document, text));
    if (CHtmlHyperlink* link = LinkOf(text))
        link->InsertLinked(document, text.GetText().ToString().c_str(), nullptr, true);
    else
        text.InsertIntoDocument(document, frame);
}

// The characters that the text under an element inserts.
int DecodedTextLength(const CHtmlElement& element)
{
    if (const auto* text = dynamic_cast<const CHtmlTextRun*>(&element))
        return DecodeTextEntities(text->GetText().View()).GetLength();
    int length = 0;
    for (int index = 0; index < element.GetChildCount(); ++index)
        length += DecodedTextLength(*element.GetChild(index));
    return length;
}

// A run that holds only a line break or a no-break space at the end of a paragraph adds nothing but an empty line,
// unless it is part of the paragraph's list number: an empty item's number ends in its own blank.
bool IsTrailingFiller(const CHtmlElement& parent, const CHtmlElement& run, int index)
{
    if (!parent.IsKind(HtmlElementKind::Paragraph) || parent.GetChildCount() < 2 ||
        index != parent.GetChildCount() - 1 || run.GetChildCount() != 1)
        return false;
    if (const int numberCells = static_cast<const CHtmlParagraph&>(parent).numberCells; numberCells > 0)
    {
        int before = 0;
        for (int at = 0; at < index && before < numberCells; ++at)
            before += DecodedTextLength(*parent.GetChild(at));
        if (before < numberCells)
            return false;
    }
    const auto* text = dynamic_cast<const CHtmlTextRun*>(run.GetChild(0));
    if (!text)
        return false;
    const CString cleaned = DecodeTextEntities(text->GetText().View());
    return cleaned == CString(CHtmlTextRun::kLineBreak) || cleaned == CString(kNoBreakSpaceCode);
}

// The empty lines the export writes below the floating objects, which the document's text leaves out.
bool IsFillerBelowFrames(const CHtmlElement& parent, const CHtmlElement& child)
{
    return parent.IsKind(HtmlElementKind::Document) && child.IsKind(HtmlElementKind::Paragraph) &&
           static_cast<const CHtmlParagraph&>(child).belowFrames;
}

// Whether nothing after the child goes into the text: it is the last child, or only the filler follows it.
bool IsLastConvertedChild(const CHtmlElement& parent, int index)
{
    for (int at = index + 1; at < parent.GetChildCount(); ++at)
        if (!IsFillerBelowFrames(parent, *parent.GetChild(at)))
            return false;
    return true;
}

// Whether an object that stands in the line, and shows, is what comes just before the caret.
bool EndsWithInlineObject(const CTavoWordDoc& document)
{
    const CCaret& caret = document.GetCaret();
    const CLine* line = caret.GetLine();
    const int before = caret.GetOffset() - 1;
    if (!line || before < 0 || before >= line->GetCellCount() || IsCaretAtVisibleLineStart(document))
        return false;
    const CCharCell& cell = line->GetCells()[before];
    if (document.GetCharFormats().GetAt(cell.formatIndex).kind != CellKind::Anchor)
        return false;
    const CFrame* object = document.GetFloatingFrames().FindByIdDeep(cell.code);
    return object && object->IsInline();
}

void ConvertParagraph(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html, CHtmlParagraph& paragraph,
                      const CHtmlElement& parent, int index)
{
    CCaret& caret = document->GetCaret();
    if (parent.IsKind(HtmlElementKind::CenterBlock) && paragraph.alignment == -1)
        paragraph.alignment = static_cast<int>(HtmlAlign::Center);
    // Text or an object in the line before the paragraph ends its line; a heading just before it has ended its own
    // and left its margin.
    if (const CHtmlElement* previous = SiblingAt(parent, index - 1);
        previous && !EndsHeading(previous) &&
        (previous->IsKind(HtmlElementKind::TextRun) || previous->IsKind(HtmlElementKind::FontRun) ||
         ((previous->IsKind(HtmlElementKind::ExtendTag) || previous->IsKind(HtmlElementKind::Image)) &&
          EndsWithInlineObject(*document))))
        document->GetEngine().InsertTextA("\n");
    paragraph.fontSize = caret.GetCurrentFormat().latinSize / kTwipsPerPoint;
    paragraph.ImportIntoDocument(document, frame, html);

    CLine* line = caret.GetLine();
    if (!IsLastConvertedChild(parent, index) || !parent.IsKind(HtmlElementKind::Document) || caret.IsSelection() ||
        !line || !line->GetPrev())
        return;
    CParaFormatTable& formats = document->GetParaFormats();
    CParaFormat format = formats.GetAt(line->GetPrev()->GetParaFormatIndex());
    format.spaceAfter = format.spaceBefore;
    line->SetParaFormatIndex(formats.FindOrAdd(format));
}

void ConvertMarker(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html, const CHtmlHyperlinkMarker& marker)
{
    CHtmlHyperlink* record = FindHyperlinkRecord(html, marker.linkIndex);
    if (marker.start)
    {
        html->currentHyperlink = record ? marker.linkIndex : -1;
        if (record)
            record->StartConversion(document, frame, html);
        return;
    }
    if (record && record->savedFormat >= 0)
    {
        const CCharFormatTable& formats = document->GetCharFormats();
        document->GetCaret().SetCurrentFormat(
            record->savedFormat < formats.GetCount() ? formats.GetAt(record->savedFormat) : formats.GetDefault());
    }
    html->currentHyperlink = -1;
}

// The element's overrides go into the caret's format; the values found there are kept in the element.
struct CaretOverrides
{
    bool backgroundUsed = false;
    bool bold = false;
};

CaretOverrides ApplyOverrides(CHtmlElement& element, CCharFormat& format)
{
    CaretOverrides kept{format.HasBackColor(), format.Has(CharAttr::Bold)};
    const CharMask mask(static_cast<CharFormatMask>(element.overrideMask));
    if (mask.Has(CharFormatMask::WideFont))
    {
        element.savedFont = format.wideFont;
        format.SetFont(element.font);
    }
    if (mask.Has(CharFormatMask::WideSize))
    {
        element.savedSize = format.latinSize;
        format.SetSize(element.size);
    }
    if (mask.Has(CharFormatMask::TextColor))
    {
        element.savedColor = static_cast<int>(format.textColor);
        format.textColor = static_cast<COLORREF>(element.color);
    }
    if (mask.Has(CharFormatMask::BackColor))
    {
        element.savedBackground = static_cast<int>(format.backColor);
        format.backColor = static_cast<COLORREF>(element.background);
        format.UseBackColor(true);
    }
    if (mask.Has(CharFormatMask::Bold))
        format.attributes.Set(CharAttr::Bold, true);
    return kept;
}

void RestoreOverrides(const CHtmlElement& element, CCharFormat& format, const CaretOverrides& kept)
{
    const CharMask mask(static_cast<CharFormatMask>(element.overrideMask));
    if (mask.Has(CharFormatMask::WideSize))
        format.SetSize(element.savedSize);
    if (mask.Has(CharFormatMask::WideFont))
        format.SetFont(element.savedFont);
    if (mask.Has(CharFormatMask::TextColor))
        format.textColor = static_cast<COLORREF>(element.savedColor);
    if (mask.Has(CharFormatMask::BackColor))
    {
        format.backColor = static_cast<COLORREF>(element.savedBackground);
        format.UseBackColor(kept.backgroundUsed);
    }
    if (mask.Has(CharFormatMask::Bold))
        format.attributes.Set(CharAttr::Bold, kept.bold);
}

// An empty frame starts with the page's format. Only a line that holds nothing but its end takes it: every element
// converts its children while the caret may still stand on the frame's first line, and the first cell of a line with
// text is that text's own, converted before or typed by the user.
void StartEmptyFrameInCaretFormat(CTavoWordDoc& document, CFrame& frame)
{
    CCaret& caret = document.GetCaret();
    CLine* first = frame.GetFirstLine();
    if (!frame.HasTextLines() || caret.IsSelection() || !first || caret.GetLine() != first ||
        first->GetCellCount() != 1)
        return;
    CCharFormatTable& formats = document.GetCharFormats();
    const std::uint16_t index = formats.FindOrAdd(caret.GetCurrentFormat());
    first->GetCellAt(0)->formatIndex = index;
    caret.SetCurrentFormat(formats.GetAt(index));
}
void ConvertTable(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html, CHtmlElement& parent, int index)
{
    CHtmlElement* table = parent.GetChild(index);
    if (g_bPastingHtml && parent.GetChildCount() == 1)
        table = parent.UnwrapSingleTable(table);
    auto* element = dynamic_cast<CHtmlTable*>(table);
    if (!element || !frame)
        return;
    const auto* paragraph = dynamic_cast<const CHtmlParagraph*>(&parent);
    if (index == 0 && paragraph && paragraph->textIndent != 0)
        element->margins.left = SaturateTo<int>(
            element->margins.left - std::int64_t{PixelsToFrameTwips(paragraph->textIndent)}); // the right margin stays
    const bool isLast = index == parent.GetChildCount() - 1;
    const bool endsParagraph =
        !(isLast && (frame->IsTableCell() || parent.IsKind(HtmlElementKind::Paragraph) || parent.lastInBlock));

    CCaret& caret = document->GetCaret();
    const CCharFormat kept = caret.GetCurrentFormat();
    const CStyle* style = document->GetStyles().FindById(g_nHtmlDefaultStyleId);
    caret.SetCurrentFormat(style ? static_cast<const CCharFormat&>(style->charFormat)
                                 : document->GetCharFormats().GetDefault());
    CLine* line = caret.GetLine();
    const int paragraphFormat = line ? line->GetParaFormatIndex() : 0;
    element->ImportIntoDocument(document, frame, html, frame->GetZOrder(), endsParagraph);
    MoveCaretToFrameEnd(document, frame);
    caret.SetCurrentFormat(kept);
    if (endsParagraph)
        if (CLine* after = caret.GetLine())
            after->SetParaFormatIndex(paragraphFormat);
}

void ConvertImage(CTavoWordDoc* document, CFrame* frame, CHtmlElement& parent, CHtmlImage& image)
{
    if (parent.GetChildCount() == 1 && parent.IsKind(HtmlElementKind::TableCell) && frame)
    {
        document->GetEngine().SetLineSpacingAt(kFullLineSpacing, false);
        frame->SetInsets(CRect());
    }
    CFrame* inserted = image.InsertIntoDocument(document, frame);
    if (CHtmlHyperlink* link = LinkOf(image); link && inserted)
        link->InsertLinked(document, nullptr, inserted, false);
}

// Tables, pictures, layers, drawings and kept tags convert themselves.
void ConvertObjectChild(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html, CHtmlElement& parent, int index)
{
    CHtmlElement& child = *parent.GetChild(index);
    switch (child.GetKind())
    {
    case HtmlElementKind::Image: ConvertImage(document, frame, parent, static_cast<CHtmlImage&>(child)); break;
    case HtmlElementKind::Table: ConvertTable(document, frame, html, parent, index); break;
    case HtmlElementKind::HorzRule: static_cast<CHtmlHorzRule&>(child).ImportIntoDocument(document); break;
    case HtmlElementKind::DivLayer:
    case HtmlElementKind::SpanLayer:
        if (auto* layer = dynamic_cast<CHtmlLayer*>(&child))
            layer->InsertIntoDocument(document, frame, html);
        break;
    case HtmlElementKind::VmlShadow: static_cast<CVmlShadowElement&>(child).ApplyToFrame(document, frame); break;
    case HtmlElementKind::VmlFill: static_cast<CVmlFillElement&>(child).ApplyToFrame(document, frame); break;
    case HtmlElementKind::ExtendTag:
        static_cast<CHtmlExtendElement&>(child).ImportIntoDocument(document, frame);
        MoveCaretToFrameEnd(document, frame);
        break;
    case HtmlElementKind::VmlGroup:
        static_cast<CVmlGroupElement&>(child).Convert(document, frame, html, &parent);
        break;
    case HtmlElementKind::VmlShape:
    {
        auto& shape = static_cast<CVmlElement&>(child);
        if (parent.IsKind(HtmlElementKind::TableCell) && !shape.isInline && shape.wrapMode == 0 &&
            shape.shapeKind != VmlShapeKind::Shape)
            shape.isInline = true;
        shape.ImportShape(document, frame, html, &parent);
        break;
    }
    default: break;
    }
}

// The frame at a place in the flow of the body text, counted from the document's first line; null past its end.
CFrame* FlowFrameAt(const CTavoWordDoc& document, int place)
{
    const CLine* first = document.GetFirstLine();
    CFrame* frame = first ? first->GetFrame() : nullptr;
    for (; frame && place > 0; --place)
        frame = GetNextFlowFrame(*frame);
    return frame;
}

// The fix-ups go through one frame's lines; a long page has flowed on into the frames of the pages after it.
// Fixing a frame lays its text out again, which can move lines between frames and remove a frame that it emptied,
// so each frame is found again by its place. After a removal the frame before is fixed again, since it may have
// taken lines back; fixing is idempotent.
void FixImportedFlow(CTavoWordDoc& document)
{
    constexpr int kMaxRemovedFrames = 64;
    int removed = 0;
    for (int place = 0; CFrame* frame = FlowFrameAt(document, place);)
    {
        document.FixImportedFrames(*frame);
        if (CFrame::IsLive(frame) || removed >= kMaxRemovedFrames)
            ++place;
        else
            place = std::max(place - 1, 0), ++removed;
    }
}

// The styles made for CSS classes live only while the page is converted: their formats are in the cells now.
void RemoveClassStyles(CTavoWordDoc& document, CHtmlDoc& page)
{
    if (CCssRuleArray* rules = page.FindCssRules())
        rules->RemoveStyles(document);
}
} // namespace

// ---- The import

bool CHtmlDoc::ImportIntoDocument(CTavoWordDoc& document)
{
    const CScopedValue currentDocument(g_pCurrentDoc, &document);
    document.GetDownloadList().CollectAndDownload(document, *this);
    LoadLinkedStyles(&document, this);
    const CScopedValue importing(g_pImportingHtml, this);

    SetUpPage(document, *this);
    AddDefaultStyle(document, *this);
    PrepareCaret(document);
    GiveTreeTheRoom(document, *this);
    ApplyBackground(document, *this);

    const PastePlacement paste = g_bPastingHtml ? BeginPaste(document) : PastePlacement();
    CLine* startLine = document.GetCaret().GetLine();
    const bool converted = ConvertToDocument(&document);
    if (g_bPastingHtml)
        EndPaste(document, paste, startLine);

    if (!g_bPastingHtml)
        FixImportedFlow(document);
    if (CLine* first = document.GetFirstLine())
        RelayoutRange(document, first);
    Repaint(document);
    RemoveClassStyles(document, *this);
    RefreshStyleBox(document);
    return converted;
}

bool CHtmlDoc::ConvertToDocument(CTavoWordDoc* document)
{
    if (!document)
        return false;
    CCaret& caret = document->GetCaret();
    CLine* start = caret.GetLine();
    CFrame* frame = start ? start->GetFrame() : nullptr;
    if (!frame)
        return false;

    {
        const CScopedValue undo(g_bProtectUndo, true);
        const CScopedValue busy(g_bRedrawSuspended, true);
        caret.GetCurrentFormat().attributes = {};

        const CRect rect = frame->GetRect();
        const bool isCell = frame->IsTableCell();
        CRect widened = rect;
        widened.right = kWidenFactor * rect.right;
        if (!isCell)
            widened.bottom = kDeepenFactor * rect.right;
        frame->SetRect(widened);
        {
            const CScopeGuard restoreRect([frame, rect, isCell] {
                if (!CFrame::IsLive(frame))
                    return;
                CRect restored = frame->GetRect();
                restored.right = rect.right;
                if (!isCell)
                    restored.bottom = rect.bottom;
                frame->SetRect(restored);
            });
            ConvertChildren(document, frame, this);
        }

        if (!g_bPastingHtml && frame->IsBody())
            RemoveBlankLastPageLine(*document, start);
        // Every block ends with a paragraph break; the empty paragraph after the last one is not the page's.
        if (!g_bPastingHtml && frame->IsBody())
            RemoveTrailingEmptyParagraph(*document, *frame);
        if ((g_bHtmlAppend || g_bHtmlFront) && g_pHtmlInsertLine && CLine::IsLive(start))
            MoveBeforeStartLine(*document, *start, *g_pHtmlInsertLine);
        MoveCaretToFrameEnd(document, frame);
    }
    HtmlCellWidthLimit() = 0;
    return true;
}

void CHtmlElement::ConvertChildren(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html)
{
    const int count = GetChildCount();
    if (count == 0 || hidden || !document || !html)
        return;
    CCaret& caret = document->GetCaret();
    const CaretOverrides kept = hasOverrides ? ApplyOverrides(*this, caret.GetCurrentFormat()) : CaretOverrides();
    if (frame)
        StartEmptyFrameInCaretFormat(*document, *frame);

    const bool marksEdges = IsKind(HtmlElementKind::TableCell) || IsKind(HtmlElementKind::DivLayer);
    for (int index = 0; index < count && index < GetChildCount(); ++index)
    {
        CHtmlElement& child = *GetChild(index);
        // A hidden control still belongs to the page: it becomes a frame of no size, to be written back.
        if (child.hidden && !child.IsKind(HtmlElementKind::ExtendTag))
            continue;
        child.SetLink(FindHyperlinkRecord(html, html->currentHyperlink));
        if (marksEdges)
        {
            child.firstChild = index == 0;
            child.lastChild = index == count - 1;
        }
        if (IsKind(HtmlElementKind::Paragraph))
            child.lastInBlock = index == count - 1;

        switch (child.GetKind())
        {
        case HtmlElementKind::TextRun:
            ConvertText(document, frame, static_cast<CHtmlTextRun&>(child), *this, index);
            break;
        case HtmlElementKind::FontRun:
            if (!IsTrailingFiller(*this, child, index))
            {
                auto& run = static_cast<CHtmlFontRun&>(child);
                run.followed = index + 1 < count && index + 1 < GetChildCount();
                run.afterHeading = EndsHeading(SiblingAt(*this, index - 1));
                run.ImportIntoDocument(document, frame, html);
            }
            break;
        case HtmlElementKind::Paragraph:
            if (!IsFillerBelowFrames(*this, child))
                ConvertParagraph(document, frame, html, static_cast<CHtmlParagraph&>(child), *this, index);
            break;
        case HtmlElementKind::List:
            if (IsInsideListItem(*this))
                static_cast<CHtmlList&>(child).ConvertNested(document, frame, html);
            else
                static_cast<CHtmlList&>(child).Convert(document, frame, html);
            break;
        case HtmlElementKind::ListItem:
            static_cast<CHtmlListItem&>(child).Convert(document, frame, dynamic_cast<const CHtmlList*>(this), html);
            break;
        case HtmlElementKind::Hyperlink:
            if (const auto* marker = dynamic_cast<const CHtmlHyperlinkMarker*>(&child))
                ConvertMarker(document, frame, html, *marker);
            break;
        case HtmlElementKind::CenterBlock: static_cast<CHtmlCenterBlock&>(child).Convert(document, frame, html); break;
        case HtmlElementKind::FormatToggle: static_cast<CHtmlFormatToggle&>(child).Convert(document); break;
        case HtmlElementKind::Frameset: static_cast<CHtmlFramesetElement&>(child).Convert(document, frame, html); break;
        case HtmlElementKind::Frame: static_cast<CHtmlFrameElement&>(child).Convert(document, frame, html); break;
        default: ConvertObjectChild(document, frame, html, *this, index); break;
        }
    }

    if (hasOverrides)
        RestoreOverrides(*this, caret.GetCurrentFormat(), kept);
}

namespace
{
// The address that an element of the page refers to, for the download list.
CString ResourceAddressOf(const CHtmlElement& element)
{
    switch (element.GetKind())
    {
    case HtmlElementKind::Image: return static_cast<const CHtmlImage&>(element).source;
    case HtmlElementKind::Table: return static_cast<const CHtmlTable&>(element).background;
    case HtmlElementKind::TableCell: return static_cast<const CHtmlTableCell&>(element).background;
    case HtmlElementKind::Link:
    {
        const auto& link = static_cast<const CHtmlLinkElement&>(element);
        return EqualsNoCase(link.relation, L"stylesheet") ? link.address : CString();
    }
    case HtmlElementKind::ExtendTag:
    {
        const auto& kept = static_cast<const CHtmlExtendElement&>(element);
        const int type = kept.FindAttr(L"type");
        const int source = kept.FindAttr(L"src");
        return type >= 0 && source >= 0 && EqualsNoCase(kept.GetAttrValue(type), L"image") ? kept.GetAttrValue(source)
                                                                                           : CString();
    }
    case HtmlElementKind::Document: return static_cast<const CHtmlDoc&>(element).backgroundAddress;
    default: return {};
    }
}

const CHtmlTextRun* FirstText(const CHtmlElement& element)
{
    return element.GetChildCount() > 0 ? dynamic_cast<const CHtmlTextRun*>(element.GetChild(0)) : nullptr;
}
} // namespace

void CHtmlElement::CollectResourceUrls(CTavoWordDoc* document, CDownloadList* list)
{
    if (!document || !list)
        return;
    // An explicit stack: the tree may be as deep as a page can make it.
    std::vector<CHtmlElement*> pending{this};
    while (!pending.empty())
    {
        CHtmlElement* element = pending.back();
        pending.pop_back();
        if (const CString text = ResourceAddressOf(*element); !text.IsEmpty())
        {
            CString address = ComposeUrl(document->GetBaseUrl(), text);
            address.Replace(L"&amp;", L"&");
            if (!address.IsEmpty())
                list->AddAddress(address);
        }
        for (int index = element->GetChildCount() - 1; index >= 0; --index)
            pending.push_back(element->GetChild(index));
    }
}

void CHtmlElement::LoadLinkedStyles(CTavoWordDoc* document, CHtmlDoc* html)
{
    if (!document || !html)
        return;
    std::vector<CHtmlElement*> pending{this};
    while (!pending.empty())
    {
        CHtmlElement* element = pending.back();
        pending.pop_back();
        if (element->IsKind(HtmlElementKind::StyleSheet))
        {
            if (const CHtmlTextRun* text = FirstText(*element))
            {
                CCssStore store = GetCssStore(*html);
                ParseStyleSheet(*document, store, text->GetText().View());
            }
            continue;
        }
        if (element->IsKind(HtmlElementKind::Link))
        {
            const auto& link = static_cast<const CHtmlLinkElement&>(*element);
            if (EqualsNoCase(link.relation, L"stylesheet") && !link.address.IsEmpty())
            {
                // A sheet from the web is read from the copy that the page's download fetched into a folder of ours.
                const CString address = ComposeUrl(document->GetBaseUrl(), link.address);
                const bool fetched = IsInternetUrl(address);
                const CString path = fetched ? document->GetDownloadList().GetLocalPath(address) : address;
                if (!path.IsEmpty() && (fetched || MayOpenNamedPath(path.View())) && FileExists(path))
                {
                    CCssStore store = GetCssStore(*html);
                    ParseStyleSheet(*document, store, ReadTextFile(path));
                }
            }
        }
        for (int index = element->GetChildCount() - 1; index >= 0; --index)
            pending.push_back(element->GetChild(index));
    }
}

CHtmlElement* CHtmlElement::UnwrapSingleTable(CHtmlElement* table)
{
    const auto onlyChild = [](const CHtmlElement* element, HtmlElementKind kind) -> CHtmlElement* {
        if (!element || element->GetChildCount() != 1 || !element->GetChild(0)->IsKind(kind))
            return nullptr;
        return element->GetChild(0);
    };
    while (table)
    {
        CHtmlElement* row = onlyChild(table, HtmlElementKind::TableRow);
        CHtmlElement* cell = onlyChild(row, HtmlElementKind::TableCell);
        CHtmlElement* inner = onlyChild(cell, HtmlElementKind::Table);
        if (!inner)
            break;
        table = inner;
    }
    return table;
}
