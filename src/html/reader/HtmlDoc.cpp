#include "html/reader/HtmlDoc.h"

#include "document/EditorState.h"
#include "document/TavoWordDoc.h"
#include "html/HtmlState.h"
#include "html/reader/HtmlFontRun.h"
#include "html/reader/HtmlParagraph.h"
#include "html/reader/HtmlTextRun.h"
#include "html/tree/HtmlUnits.h"
#include "html/vml/VmlElement.h"
#include "model/InputBudget.h"

namespace
{
using enum HtmlTagId;

// The tags that keep the pending text: it becomes a text run before them.
constexpr HtmlTagId kHandledTags[] = {
    A,          Address, Applet,    B,          Base,     Basefont, Bgsound,    Big,   Blockquote, Body,      Br,
    Button,     Caption, Center,    Cite,       Code,     Col,      Dd,         Dfn,   Div,        Dl,        Dt,
    Em,         Embed,   Font,      Form,       Frameset, H1,       H2,         H3,    H4,         H5,        H6,
    H7,         Hr,      HtmlTable, I,          Iframe,   Image,    Img,        Input, Li,         Link,      Listing,
    Map,        Marquee, Menu,      Meta,       Nobr,     Noframes, Object,     Ol,    Option,     P,         Plaintext,
    Pre,        Q,       S,         Samp,       Script,   Select,   Small,      Span,  Strike,     Strong,    Style,
    Sub,        Sup,     Table,     Tbody,      Td,       Textarea, Tfoot,      Th,    Thead,      Title,     Tr,
    Tt,         U,       Ul,        VFill,      VGroup,   VImage,   VImagedata, VLine, VOval,      VPolyline, VRect,
    VRoundrect, VShadow, VShape,    VShapetype, VStroke,  VTextbox, Var,        Wbr,   Xmp,
};
static_assert(std::size(kHandledTags) == 97);
static_assert(std::ranges::is_sorted(kHandledTags));

bool IsHandledTag(HtmlTagId tag)
{
    return std::ranges::binary_search(kHandledTags, tag);
}

// Tags within a line of text: a blank on either side of them separates words.
constexpr HtmlTagId kInlineTags[] = {
    A,     B,     Basefont, Big,    Cite, Code, Comment,  Dfn, Em, Embed, Font,
    I,     Image, Img,      Input,  Kbd,  Nobr, Object,   Q,   S,  Samp,  Select,
    Small, Span,  Strike,   Strong, Sub,  Sup,  Textarea, Tt,  U,  Var,   Wbr,
};
static_assert(std::ranges::is_sorted(kInlineTags));

bool IsInlineTag(HtmlTagId tag)
{
    return std::ranges::binary_search(kInlineTags, tag);
}

bool IsBlank(wchar_t unit)
{
    return unit == L' ' || unit == L'\t';
}

constexpr const wchar_t* kHeadingTagNames[] = {L"H1", L"H2", L"H3", L"H4", L"H5", L"H6"};

int HeadingLevel(HtmlTagId tag)
{
    return static_cast<int>(tag) - static_cast<int>(H1) + 1;
}

// The value of an attribute that is present without one counts as "1".
const wchar_t* PresentAsOne(const CHtmlAttributes& attributes, int attribute)
{
    if (attributes.IsPresent(attribute) && !attributes.HasValue(attribute))
        return L"1";
    return attributes.Get(attribute);
}
} // namespace

CHtmlDoc::CHtmlDoc() : CHtmlElement(HtmlElementKind::Document)
{
    g_vmlGroupTop = nullptr;
}

CHtmlDoc::~CHtmlDoc()
{
    // The children go first: some of them refer to what the context holds.
    RemoveAllChildren();
    m_refused.clear();
    g_vmlGroupTop = nullptr;
}

bool CHtmlDoc::AddChild(std::unique_ptr<CHtmlElement>& child)
{
    if (child && child->IsKind(HtmlElementKind::Title))
        return false;
    return CHtmlElement::AddChild(child);
}

// ---- Text

void CHtmlDoc::OnText(wchar_t unit)
{
    if (m_textMode == kPreformattedText)
    {
        if (unit != L'\r')
            m_pendingText.Append(unit);
        return;
    }
    if (unit == L'\n' || unit == L'\r')
    {
        if (m_previousTextChar == L' ' || m_previousTextChar == 0 || m_previousTextChar == L'\n')
            return;
        m_pendingText.Append(L' ');
        m_previousTextChar = L' ';
        return;
    }
    if (IsBlank(unit))
    {
        if (g_bPastingHtml || (m_previousTextChar != L' ' && m_previousTextChar != 0))
            m_pendingText.Append(L' ');
        m_previousTextChar = L' ';
        return;
    }
    m_pendingText.Append(unit);
    m_previousTextChar = unit;
}

void CHtmlDoc::AddTextElement(CTavoWordDoc*, const CHtmlTextBuffer& text)
{
    auto run = std::make_unique<CHtmlTextRun>(&text);
    run->handlerValue = kStyleTextHandler;
    run->preformatted = m_textMode == kPreformattedText;
    run->startsBlock = run->preformatted && m_preformattedBlockOpen;
    run->fixedPitch = m_fixedPitchDepth > 0;
    m_preformattedBlockOpen = false;
    Append(std::move(run));
}

void CHtmlDoc::FlushText(CTavoWordDoc* document)
{
    if (m_pendingText.IsEmpty())
        return;
    // A line break between two inline tags separates their words as a blank does; where it stands beside a block,
    // the import drops it.
    AddTextElement(document, m_pendingText);
    m_pendingText.Clear();
}

void CHtmlDoc::ApplyTextRule(CTavoWordDoc* document, HtmlTagId tag, bool isEnd)
{
    if (tag == Comment && isEnd)
    {
        m_pendingText.Clear();
        m_previousTextChar = 0;
        return;
    }
    FlushText(document);
    // Blanks at the start of a block, and after a line break, are dropped.
    if (!IsInlineTag(tag))
        m_previousTextChar = 0;
}

void CHtmlDoc::TrackFixedPitch(HtmlTagId tag, bool isEnd)
{
    if (tag != Code && tag != Kbd && tag != Samp && tag != Tt)
        return;
    // An end tag without its start changes nothing.
    m_fixedPitchDepth = isEnd ? std::max(m_fixedPitchDepth - 1, 0) : m_fixedPitchDepth + 1;
}

// ---- Tree operations

CHtmlElement* CHtmlDoc::GetInsertionParent() const
{
    CHtmlElement* target = m_current;
    for (int depth = target->GetDepth(); depth >= kMaxDepth && target->parent; --depth)
        target = target->parent;
    return target;
}

CHtmlElement* CHtmlDoc::Append(std::unique_ptr<CHtmlElement> element)
{
    if (!m_current || !element)
        return nullptr;
    CHtmlElement* target = GetInsertionParent();
    CHtmlElement* added = element.get();
    added->parent = target;
    if (!target->AddChild(element))
        m_refused.push_back(std::move(element));
    return added;
}

CHtmlElement* CHtmlDoc::Open(std::unique_ptr<CHtmlElement> element)
{
    if (element)
        element->inFixedPitch = m_fixedPitchDepth > 0 || m_textMode == kPreformattedText;
    CHtmlElement* opened = Append(std::move(element));
    if (opened)
        m_current = opened;
    return opened;
}

bool CHtmlDoc::CloseKind(CTavoWordDoc*, HtmlElementKind kind)
{
    if (!m_current)
        return false;
    if (m_current->IsKind(kind) && m_current != this)
    {
        m_current->closed = true;
        CHtmlElement* above = m_current->parent;
        while (above && above->closed)
            above = above->parent;
        m_current = above ? above : this;
        return true;
    }
    for (CHtmlElement* above = m_current->parent; above; above = above->parent)
    {
        if (above->IsKind(kind) && above != this)
        {
            above->closed = true;
            break;
        }
        const HtmlElementKind aboveKind = above->GetKind();
        if (aboveKind == HtmlElementKind::Table || aboveKind == HtmlElementKind::TableCell ||
            aboveKind == HtmlElementKind::TableRow)
            break;
    }
    return false;
}

CHtmlElement* CHtmlDoc::FindOpen(HtmlElementKind kind) const
{
    for (CHtmlElement* element = m_current; element; element = element->parent)
    {
        if (element->IsKind(kind) && !element->closed)
            return element;
    }
    return nullptr;
}

std::unique_ptr<CHtmlElement> CHtmlDoc::TakeElement(CHtmlElement* element)
{
    if (!element)
        return nullptr;
    if (element->parent)
    {
        if (const int index = element->parent->FindChild(element); index >= 0)
            return element->parent->RemoveChildAt(index);
    }
    const auto kept = std::ranges::find(m_refused, element, &std::unique_ptr<CHtmlElement>::get);
    if (kept == m_refused.end())
        return nullptr;
    std::unique_ptr<CHtmlElement> taken = std::move(*kept);
    m_refused.erase(kept);
    return taken;
}

CVmlShapeTypeElement* CHtmlDoc::FindShapeType(std::wstring_view id) const
{
    if (id.starts_with(L'#'))
        id.remove_prefix(1);
    if (id.empty())
        return nullptr;
    const auto found = std::ranges::find_if(
        m_shapeTypes, [&](const CVmlShapeTypeElement* shapeType) { return shapeType && shapeType->id == id; });
    return found == m_shapeTypes.end() ? nullptr : *found;
}

int CHtmlDoc::AddHyperlink(std::unique_ptr<CHtmlElement> record)
{
    m_hyperlinks.push_back(std::move(record));
    return GetLastHyperlinkIndex();
}

CHtmlElement* CHtmlDoc::GetHyperlink(int index) const
{
    return index >= 0 && index < GetHyperlinkCount() ? m_hyperlinks[index].get() : nullptr;
}

void CHtmlDoc::CloseOpenElements(CTavoWordDoc* document)
{
    CHtmlElement* element = m_current;
    while (element && element != this)
    {
        // The end tag may delete the element: its parent is read first.
        CHtmlElement* above = element->parent;
        OnEndTag(document, static_cast<HtmlTagId>(element->handlerValue));
        element = above;
    }
}

// ---- Events

void CHtmlDoc::CountTag(HtmlTagId tag)
{
    // A tag that is not inline begins at most one paragraph. The loader has counted the tags already.
    if (!IsInlineTag(tag))
        CheckInputBound(++m_blockCount, InputBudget::kMaxParagraphs, InputBound::Paragraphs);
}

void CHtmlDoc::OnStartTag(CTavoWordDoc* document, HtmlTagId tag, const CHtmlAttributes& attributes)
{
    if (!IsKnownHtmlTag(tag))
        return;
    CountTag(tag);
    ApplyTextRule(document, tag, false);
    TrackFixedPitch(tag, false);
    StartTagAction(document, tag, attributes);
}

void CHtmlDoc::OnEndTag(CTavoWordDoc* document, HtmlTagId tag)
{
    if (!IsKnownHtmlTag(tag))
        return;
    ApplyTextRule(document, tag, true);
    TrackFixedPitch(tag, true);
    if (!IsHandledTag(tag))
        return;
    if (tag == A)
        m_previousTextChar = kAfterHyperlink;
    EndTagAction(document, tag);
}

void CHtmlDoc::OnRawTag(CTavoWordDoc* document, HtmlTagId tag, std::wstring_view tagText, bool endEvent, bool isEnd)
{
    if (!IsKnownHtmlTag(tag))
        return;
    if (!isEnd)
        CountTag(tag);
    ApplyTextRule(document, tag, false);
    if (GetHtmlContentKind(tag) == HtmlContentKind::RawTagWithEnd)
        TrackFixedPitch(tag, endEvent && isEnd);
    switch (GetHtmlContentKind(tag))
    {
    case HtmlContentKind::Literal:
    case HtmlContentKind::RawTag:
    case HtmlContentKind::RawContent: endEvent = isEnd = false; break;
    case HtmlContentKind::RawTagWithEnd: break;
    default: return;
    }
    RawTagAction(document, tag, tagText, endEvent && isEnd);
}

void CHtmlDoc::RawTagAction(CTavoWordDoc* document, HtmlTagId tag, std::wstring_view tagText, bool isEnd)
{
    // Literal content is text as it stands: it is read as preformatted text of the element around it.
    if (GetHtmlContentKind(tag) == HtmlContentKind::Literal)
    {
        m_textMode = kPreformattedText;
        return;
    }
    OnExtendTag(document, tag, tagText, isEnd);
    // An inline frame stays open to its end tag: what it holds is shown only where frames are not, as here they are.
    if (tag == Embed || tag == Input || GetHtmlContentKind(tag) == HtmlContentKind::RawTagWithEnd)
        CloseKind(document, HtmlElementKind::ExtendTag);
}

void CHtmlDoc::SetRawContent(std::wstring_view content)
{
    if (m_current && m_current->IsKind(HtmlElementKind::ExtendTag))
        SetExtendContent(*m_current, content);
}

// ---- Start and end actions

void CHtmlDoc::StartTagAction(CTavoWordDoc* document, HtmlTagId tag, const CHtmlAttributes& attributes)
{
    switch (tag)
    {
    case A:
    {
        OnHyperlinkStart(document, attributes.Get(HtmlAttr(A, L"href")), attributes.Get(HtmlAttr(A, L"name")),
                         attributes.Get(HtmlAttr(A, L"rel")), attributes.Get(HtmlAttr(A, L"rev")),
                         attributes.Get(HtmlAttr(A, L"target")), attributes.Get(HtmlAttr(A, L"title")),
                         attributes.Get(HtmlAttr(A, L"class")), attributes.Get(HtmlAttr(A, L"id")),
                         attributes.Get(HtmlAttr(A, L"style")));
        break;
    }
    case Address: StartAddress(document, attributes); break;
    case B:
    case Cite:
    case Dfn:
    case Em:
    case I:
    case Strong:
    case U:
    case Blockquote: OnFormatToggle(document, tag, true); break;
    case Basefont:
    case Big:
    case Small:
    case Font:
    case S:
    case Strike:
    case Sub:
    case Sup: StartFontRun(document, tag, attributes); break;
    case Body: ReadBody(attributes); break;
    case Br:
    {
        auto lineBreak = std::make_unique<CHtmlTextRun>(std::wstring_view(&CHtmlTextRun::kLineBreak, 1));
        lineBreak->handlerValue = static_cast<int>(Br);
        Append(std::move(lineBreak));
        break;
    }
    case Center: OnCenterStart(document); break;
    case Col:
        AddColumn(document, tag, attributes.Get(HtmlAttr(Col, L"align")), attributes.Get(HtmlAttr(Col, L"span")),
                  attributes.Get(HtmlAttr(Col, L"valign")), attributes.Get(HtmlAttr(Col, L"width")));
        break;
    case Table:
    case HtmlTable:
    case Tr:
    case Td:
    case Th: StartTableTag(document, tag, attributes); break;
    case Ul: OnUlStart(document, static_cast<int>(tag), attributes.Get(HtmlAttr(Ul, L"type"))); break;
    case Ol: OnOlStart(document, static_cast<int>(tag), attributes.Get(HtmlAttr(Ol, L"type"))); break;
    case Dl: OnDlStart(document, static_cast<int>(tag)); break;
    case Li: OnLiStart(document, static_cast<int>(tag), attributes.Get(HtmlAttr(Li, L"type"))); break;
    case Dt: OnDtStart(document, static_cast<int>(tag)); break;
    case Dd: OnDdStart(document, static_cast<int>(tag)); break;
    case Title: OnTitleStart(static_cast<int>(tag)); break;
    case Link:
        OnLink(document, static_cast<int>(tag), attributes.Get(HtmlAttr(Link, L"href")),
               attributes.Get(HtmlAttr(Link, L"rel")));
        break;
    case Bgsound:
        OnBgSound(document, static_cast<int>(tag), attributes.Get(HtmlAttr(Bgsound, L"src")),
                  attributes.Get(HtmlAttr(Bgsound, L"loop")));
        break;
    case Frame:
        OnFrame(document, static_cast<int>(tag), attributes.Get(HtmlAttr(Frame, L"name")),
                attributes.Get(HtmlAttr(Frame, L"src")), attributes.Get(HtmlAttr(Frame, L"scrolling")));
        break;
    case Frameset:
        OnFramesetStart(document, static_cast<int>(tag), attributes.Get(HtmlAttr(Frameset, L"cols")),
                        attributes.Get(HtmlAttr(Frameset, L"rows")), attributes.Get(HtmlAttr(Frameset, L"border")),
                        attributes.Get(HtmlAttr(Frameset, L"bordercolor")));
        break;
    case Div:
        OnLayerStart(document, tag, attributes.Get(HtmlAttr(Div, L"align")), attributes.Get(HtmlAttr(Div, L"class")),
                     attributes.Get(HtmlAttr(Div, L"id")), attributes.Get(HtmlAttr(Div, L"style")));
        break;
    case Span:
        OnLayerStart(document, tag, attributes.Get(HtmlAttr(Span, L"align")), attributes.Get(HtmlAttr(Span, L"class")),
                     attributes.Get(HtmlAttr(Span, L"id")), attributes.Get(HtmlAttr(Span, L"style")));
        break;
    case H1:
    case H2:
    case H3:
    case H4:
    case H5:
    case H6: StartHeading(document, tag, attributes); break;
    case Hr:
        OnHorzRule(document, attributes.Get(HtmlAttr(Hr, L"align")), attributes.Get(HtmlAttr(Hr, L"color")),
                   attributes.IsPresent(HtmlAttr(Hr, L"noshade")), attributes.Get(HtmlAttr(Hr, L"size")),
                   attributes.Get(HtmlAttr(Hr, L"width")));
        break;
    case Image:
    case Img: OnImage(document, tag, attributes); break;
    case Meta: ReadMeta(attributes); break;
    // The page's relative addresses resolve against the base it declares.
    case Base:
        if (const wchar_t* href = attributes.Get(HtmlAttr(Base, L"href")); document && href && *href)
            document->SetDeclaredBase(Trimmed(std::wstring_view(href), L" \t"));
        break;
    case Option: OnOptionStart(document, attributes.IsPresent(HtmlAttr(Option, L"selected"))); break;
    case P: StartParagraph(document, attributes); break;
    case Pre:
    case Xmp:
        m_textMode = kPreformattedText;
        m_preformattedBlockOpen = true;
        break;
    case Style: OnStyleStart(document); break;
    case VGroup: OnVmlGroupStart(document, attributes); break;
    case VImage:
    case VLine:
    case VOval:
    case VRect:
    case VRoundrect:
    case VShape:
    case VStroke:
    case VTextbox:
    case VPolyline: OnVmlShapeStart(document, tag, attributes); break;
    case VShapetype: OnVmlShapeTypeStart(document, attributes); break;
    case VShadow:
    case VFill:
    case VImagedata: OnVmlChild(document, tag, attributes); break;
    case OExtrusion:
    case WWrap: OnVmlModifier(document, tag, attributes); break;
    default: break;
    }
}

void CHtmlDoc::EndTagAction(CTavoWordDoc* document, HtmlTagId tag)
{
    switch (tag)
    {
    case A: OnHyperlinkEnd(document); break;
    case Address:
        CloseKind(document, HtmlElementKind::FontRun);
        CloseKind(document, HtmlElementKind::Paragraph);
        break;
    case B:
    case Cite:
    case Dfn:
    case Em:
    case I:
    case Strong:
    case U:
    case Blockquote: OnFormatToggle(document, tag, false); break;
    case Basefont:
    case Big:
    case Small:
    case Font:
    case S:
    case Strike:
    case Sub:
    case Sup: CloseKind(document, HtmlElementKind::FontRun); break;
    case Center: CloseKind(document, HtmlElementKind::CenterBlock); break;
    case Table:
    case HtmlTable: EndTable(document); break;
    case Tr: EndRow(document); break;
    case Td:
    case Th:
        m_textMode = m_savedTextMode;
        EndCell(document);
        break;
    case Dd:
    case Dt:
    case Li: OnListItemEnd(document); break;
    case Dl:
    case Ol:
    case Ul: OnListEnd(document); break;
    case Title:
        if (FindOpen(HtmlElementKind::Title))
            OnTitleEnd(document);
        break;
    case Frameset: OnFramesetEnd(document); break;
    case Div: CloseKind(document, HtmlElementKind::DivLayer); break;
    case Span: CloseKind(document, HtmlElementKind::SpanLayer); break;
    case H1:
    case H2:
    case H3:
    case H4:
    case H5:
    case H6: EndHeading(document); break;
    case Option: CloseKind(document, HtmlElementKind::Option); break;
    case P: CloseKind(document, HtmlElementKind::Paragraph); break;
    case Pre:
    case Xmp:
    case Listing:
    case Plaintext:
        m_textMode = kNormalText;
        m_preformattedBlockOpen = false;
        break;
    case Style: EndStyle(document); break;
    case VGroup:
        if (FindOpen(HtmlElementKind::VmlGroup))
            OnVmlGroupEnd(document);
        break;
    case VImage:
    case VLine:
    case VOval:
    case VRect:
    case VRoundrect:
    case VShape:
    case VStroke:
    case VTextbox:
    case VPolyline: CloseKind(document, HtmlElementKind::VmlShape); break;
    case VShapetype: CloseKind(document, HtmlElementKind::VmlShapeType); break;
    case Applet:
    case Iframe:
    case Map:
    case Object:
    case Script:
    case Select:
    case Textarea: CloseKind(document, HtmlElementKind::ExtendTag); break;
    case Form:
    case Marquee:
    case Menu:
    case Samp:
    case Tbody:
    case Tfoot:
    case Thead:
    case Tt:
    case Var: RawTagAction(document, tag, L"", true); break;
    default: break;
    }
}

void CHtmlDoc::EndStyle(CTavoWordDoc* document)
{
    CHtmlElement* style = FindOpen(HtmlElementKind::StyleSheet);
    if (!style)
        return;
    // The sheet closes with whatever is still open inside it.
    while (m_current && m_current != style && m_current != this)
        CloseKind(document, m_current->GetKind());
    CloseKind(document, HtmlElementKind::StyleSheet);
    if (std::unique_ptr<CHtmlElement> taken = TakeElement(style))
        ParseStyleSheetElement(document, *taken);
}

void CHtmlDoc::StartParagraph(CTavoWordDoc* document, const CHtmlAttributes& attributes)
{
    if (m_current && m_current->IsKind(HtmlElementKind::Paragraph))
        CloseKind(document, HtmlElementKind::Paragraph);
    auto paragraph = std::make_unique<CHtmlParagraph>();
    paragraph->handlerValue = static_cast<int>(P);
    paragraph->SetAlign(attributes.Get(HtmlAttr(P, L"align")));
    paragraph->leftMargin = 0;
    paragraph->topMargin = CHtmlParagraph::kMarginUnset;
    paragraph->bottomMargin = CHtmlParagraph::kMarginUnset;
    paragraph->SetSpacingAttributes(attributes.Get(HtmlAttr(P, L"t:ls")), attributes.Get(HtmlAttr(P, L"t:lsu")),
                                    attributes.Get(HtmlAttr(P, L"t:sa")), attributes.Get(HtmlAttr(P, L"t:sb")),
                                    attributes.Get(HtmlAttr(P, L"t:oo")), attributes.Get(HtmlAttr(P, L"t:bi")),
                                    attributes.Get(HtmlAttr(P, L"t:bd")), attributes.Get(HtmlAttr(P, L"t:bc")));
    if (const wchar_t* listTemplate = attributes.Get(HtmlAttr(P, L"t:bt")))
        paragraph->listTemplate = ParseHtmlLength(listTemplate, 0);
    paragraph->belowFrames = attributes.IsPresent(HtmlAttr(P, L"t:filler"));
    paragraph->ApplyStyleAttribute(document, attributes.Get(HtmlAttr(P, L"style")));
    ApplyClassStyles(document, paragraph.get(), attributes.Get(HtmlAttr(P, L"class")),
                     attributes.Get(HtmlAttr(P, L"id")), L"P");
    // Without margins of its own a paragraph keeps the usual gap, unless its own spacing attributes give it.
    const bool styled = paragraph->styleEntry >= 0;
    if (paragraph->topMargin == CHtmlParagraph::kMarginUnset)
    {
        paragraph->topMargin = 0;
        if (!styled && !attributes.IsPresent(HtmlAttr(P, L"t:sa")))
            paragraph->spaceBelow = CHtmlParagraph::kDefaultParagraphGap;
    }
    if (paragraph->bottomMargin == CHtmlParagraph::kMarginUnset)
    {
        paragraph->bottomMargin = 0;
        if (!styled && !attributes.IsPresent(HtmlAttr(P, L"t:sb")))
            paragraph->spaceAbove = CHtmlParagraph::kDefaultParagraphGap;
    }
    Open(std::move(paragraph));
}

void CHtmlDoc::StartAddress(CTavoWordDoc*, const CHtmlAttributes& attributes)
{
    auto paragraph = std::make_unique<CHtmlParagraph>();
    paragraph->handlerValue = static_cast<int>(Address);
    paragraph->SetAlign(attributes.Get(HtmlAttr(Address, L"align")));
    Open(std::move(paragraph));
    auto italic = std::make_unique<CHtmlFontRun>();
    italic->italic = true;
    Open(std::move(italic));
}

void CHtmlDoc::StartFontRun(CTavoWordDoc* document, HtmlTagId tag, const CHtmlAttributes& attributes)
{
    auto run = std::make_unique<CHtmlFontRun>();
    run->handlerValue = static_cast<int>(tag);
    switch (tag)
    {
    case Font:
        run->SetFont(attributes.Get(HtmlAttr(Font, L"color")), attributes.Get(HtmlAttr(Font, L"face")),
                     attributes.Get(HtmlAttr(Font, L"size")), false);
        run->ApplyStyleAttribute(document, attributes.Get(HtmlAttr(Font, L"style")));
        ApplyClassStyles(document, run.get(), attributes.Get(HtmlAttr(Font, L"class")),
                         attributes.Get(HtmlAttr(Font, L"id")), L"FONT");
        break;
    case Basefont:
        run->SetFont(attributes.Get(HtmlAttr(Basefont, L"color")), attributes.Get(HtmlAttr(Basefont, L"face")), nullptr,
                     true);
        ApplyClassStyles(document, run.get(), attributes.Get(HtmlAttr(Basefont, L"class")), nullptr, L"FONT");
        break;
    case Big:
    case Small: run->StepSize(tag == Big); break;
    case S:
    case Strike: run->strike = true; break;
    case Sub:
    case Sup:
        run->handlerValue = -1;
        (tag == Sub ? run->subscript : run->superscript) = true;
        break;
    default: break;
    }
    Open(std::move(run));
}

void CHtmlDoc::StartHeading(CTavoWordDoc* document, HtmlTagId tag, const CHtmlAttributes& attributes)
{
    auto run = std::make_unique<CHtmlFontRun>();
    run->handlerValue = static_cast<int>(tag);
    run->SetHeading(-HeadingLevel(tag), ParseAlign(attributes.Get(HtmlAttr(H1, L"align")), 0));
    // The heading's rule, of its tag, class or id: a page gives its headings their colour there.
    ApplyClassStyles(document, run.get(), attributes.Get(HtmlAttr(H1, L"class")), attributes.Get(HtmlAttr(H1, L"id")),
                     kHeadingTagNames[HeadingLevel(tag) - 1]);
    Open(std::move(run));
}

void CHtmlDoc::EndHeading(CTavoWordDoc* document)
{
    CloseKind(document, HtmlElementKind::FontRun);
    // The normal paragraph style comes back after a heading.
    auto end = std::make_unique<CHtmlFontRun>();
    end->SetHeading(CHtmlFontRun::kHeadingEnd, static_cast<int>(HtmlAlign::Left));
    Open(std::move(end));
    CloseKind(document, HtmlElementKind::FontRun);
}

void CHtmlDoc::StartTableTag(CTavoWordDoc* document, HtmlTagId tag, const CHtmlAttributes& attributes)
{
    const auto get = [&](int attribute) { return attributes.Get(attribute); };
    switch (tag)
    {
    case Table:
    case HtmlTable:
        StartTable(document, tag, get(HtmlAttr(Table, L"align")), get(HtmlAttr(Table, L"background")),
                   get(HtmlAttr(Table, L"bgcolor")), get(HtmlAttr(Table, L"bordercolor")),
                   get(HtmlAttr(Table, L"bordercolordark")), get(HtmlAttr(Table, L"bordercolorlight")),
                   get(HtmlAttr(Table, L"cellspacing")), get(HtmlAttr(Table, L"cellpadding")),
                   get(HtmlAttr(Table, L"frame")), get(HtmlAttr(Table, L"height")), get(HtmlAttr(Table, L"style")),
                   get(HtmlAttr(Table, L"width")), get(HtmlAttr(Table, L"cols")),
                   PresentAsOne(attributes, HtmlAttr(Table, L"border")), get(HtmlAttr(Table, L"class")),
                   get(HtmlAttr(Table, L"id")));
        break;
    case Tr:
        StartRow(document, tag, get(HtmlAttr(Tr, L"align")), get(HtmlAttr(Tr, L"bgcolor")),
                 get(HtmlAttr(Tr, L"bordercolor")), get(HtmlAttr(Tr, L"valign")), get(HtmlAttr(Tr, L"height")),
                 get(HtmlAttr(Tr, L"style")), true);
        break;
    default:
        m_savedTextMode = m_textMode;
        m_textMode = kNormalText;
        StartCell(document, tag, get(HtmlAttr(Td, L"align")), get(HtmlAttr(Td, L"background")),
                  get(HtmlAttr(Td, L"bgcolor")), get(HtmlAttr(Td, L"bordercolor")), get(HtmlAttr(Td, L"colspan")),
                  get(HtmlAttr(Td, L"rowspan")), get(HtmlAttr(Td, L"valign")), get(HtmlAttr(Td, L"width")),
                  get(HtmlAttr(Td, L"height")), get(HtmlAttr(Td, L"class")), get(HtmlAttr(Td, L"id")),
                  get(HtmlAttr(Td, L"style")), attributes.IsPresent(HtmlAttr(Td, L"nowrap")));
        break;
    }
}

void CHtmlDoc::ReadBody(const CHtmlAttributes& attributes)
{
    constexpr int kDefaultBodyMargin = 8;
    if (const wchar_t* background = attributes.Get(HtmlAttr(Body, L"background")))
        backgroundAddress = background;
    backgroundColor = ParseHtmlColor(attributes.Get(HtmlAttr(Body, L"bgcolor")));
    textColor = ParseHtmlColor(attributes.Get(HtmlAttr(Body, L"text")));
    linkColor = ParseHtmlColor(attributes.Get(HtmlAttr(Body, L"link")));
    bodyLeftMargin = ParseHtmlLength(attributes.Get(HtmlAttr(Body, L"leftmargin")), kDefaultBodyMargin);
    bodyTopMargin = ParseHtmlLength(attributes.Get(HtmlAttr(Body, L"topmargin")), kDefaultBodyMargin);
}

void CHtmlDoc::ReadMeta(const CHtmlAttributes& attributes)
{
    if (const wchar_t* named = attributes.Get(HtmlAttr(Meta, L"charset")); named && *named)
    {
        charset = Trimmed(std::wstring_view(named), L" \t\"'");
        g_strLastHtmlCharset = charset;
        return;
    }
    const wchar_t* content = attributes.Get(HtmlAttr(Meta, L"content"));
    if (!content)
        return;
    std::vector<std::wstring_view> tokens;
    for (std::wstring_view rest = content; !rest.empty();)
    {
        const std::size_t end = rest.find_first_of(L"; =");
        if (end != 0)
            tokens.push_back(rest.substr(0, end));
        if (end == std::wstring_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    for (std::size_t index = 0; index + 1 < tokens.size(); ++index)
    {
        if (EqualsNoCase(tokens[index], L"charset"))
        {
            charset = CString(tokens[index + 1]);
            g_strLastHtmlCharset = charset;
            break;
        }
    }
}
