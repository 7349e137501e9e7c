#include "html/writer/HtmlHyperlink.h"

#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/EngineTypes.h"
#include "engine/caret/Caret.h"
#include "html/css/CssRules.h"
#include "html/reader/HtmlDoc.h"
#include "html/tree/HtmlExport.h"
#include "html/tree/HtmlImport.h"
#include "html/tree/HtmlMemFile.h"
#include "html/tree/HtmlUnits.h"
#include "model/field/Bookmark.h"
#include "model/field/Field.h"
#include "model/field/FieldList.h"
#include "model/format/CharFormat.h"
#include "model/format/ParaFormat.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "net/Paths.h"
#include "net/Urls.h"
#include "ui/dialogs/MemoList.h"

namespace
{
constexpr std::wstring_view kTopAnchor = L"_top";
constexpr std::wstring_view kTopLink = L"#_top";
constexpr std::wstring_view kScriptScheme = L"javascript:";
constexpr std::wstring_view kMemoStart = L"[";
constexpr std::wstring_view kMemoStyle = L" style=\"background-color:yellow;\"";
constexpr int kBlockQuoteIndent = 600;
constexpr int kBlockQuoteGap = 200;

bool HasListedScheme(std::wstring_view address)
{
    const size_t separator = address.find(L"://");
    if (separator == std::wstring_view::npos)
        return false;
    const std::wstring_view scheme = address.substr(0, separator);
    return std::ranges::any_of(kLinkSchemes,
                               [&](const wchar_t* listed) { return *listed && EqualsNoCase(scheme, listed); });
}

struct LinkTarget
{
    LinkKind kind = LinkKind::WebAddress;
    CString address;
};

LinkTarget ClassifyAddress(const CTavoWordDoc& document, const CString& address, bool memo)
{
    if (HasListedScheme(address))
        return {LinkKind::WebAddress, address};
    if (StartsWithNoCase(address, kMailScheme))
        return {LinkKind::MailAddress, address};
    if (EqualsNoCase(address, kTopLink))
        return {LinkKind::TopOfDocument, address};
    if (address.StartsWith(L"#"))
        return {LinkKind::Bookmark, address.Mid(1)};
    if (StartsWithNoCase(address, kScriptScheme))
        return {LinkKind::WebAddress, address};
    if (memo)
    {
        CString text = address;
        text.Replace(L"&quot;", L"\"");
        return {LinkKind::Memo, CMemoList::ParseMemos(CMemoList::XmlToText(text)).ToXml()};
    }
    CString absolute = ComposeUrl(document.GetBaseUrl(), address);
    if (absolute.IsEmpty())
        absolute = ResolveRelativePath(document.GetBaseUrl(), address);
    return {LinkKind::WebAddress, absolute.IsEmpty() ? address : absolute};
}

std::unique_ptr<CFieldHyper> MakeLinkField(const LinkTarget& link, const CString& target)
{
    auto field = std::make_unique<CFieldHyper>(link.kind, 0, L"", link.address, target);
    field->SetName(kHyperlinkFieldName);
    return field;
}
} // namespace

// ---- The record

CHtmlHyperlink::CHtmlHyperlink() : CHtmlElement(HtmlElementKind::Hyperlink)
{
    target = GetEditorOptions().field.hyperTargetFrame;
}

void CHtmlHyperlink::SetAttributes(const wchar_t* href, const wchar_t* nameText, const wchar_t* targetText,
                                   const wchar_t* title)
{
    name = nameText ? nameText : L"";
    target = targetText ? targetText : L"";
    if (!memo && !href && title && std::wstring_view(title).starts_with(kMemoStart))
    {
        memo = true;
        address = title;
    }
    else
        address = href ? href : L"";
}

void CHtmlHyperlink::StartConversion(CTavoWordDoc* document, CFrame*, CHtmlDoc* html)
{
    if (!document)
        return;
    // A link with a style of its own gives it up at its end: the text after it is as the text before.
    const int before = hasOverrides ? document->GetCaret().GetFormatIndex() : -1;
    document->GetEngine().SetTextColor(kBlack, ColorTarget::Text);
    savedFormat = -1;
    const CCssRuleArray* rules = html ? html->FindCssRules() : nullptr;
    if (const CCssRule* rule = rules ? rules->GetAt(styleEntry) : nullptr; rule && rule->styleId != 0)
    {
        savedFormat = document->GetCaret().GetFormatIndex();
        document->GetEngine().ApplyParagraphStyle(rule->styleId);
    }
    if (hasOverrides)
    {
        ApplyOwnStyle(document->GetCaret());
        savedFormat = before;
    }
    // A named anchor is a bookmark, with or without an address.
    if (!name.IsEmpty())
        InsertBookmark(document);
}

void CHtmlHyperlink::ApplyOwnStyle(CCaret& caret) const
{
    CCharFormat& format = caret.GetCurrentFormat();
    const CharMask mask(static_cast<CharFormatMask>(overrideMask));
    if (mask.Has(CharFormatMask::WideFont))
        format.SetFont(font);
    if (mask.Has(CharFormatMask::WideSize) && size > 0)
        format.SetSize(size);
    if (mask.Has(CharFormatMask::TextColor))
        format.textColor = static_cast<COLORREF>(color);
    if (mask.Has(CharFormatMask::BackColor))
    {
        format.backColor = static_cast<COLORREF>(background);
        format.UseBackColor(true);
    }
    if (mask.Has(CharFormatMask::Bold))
        format.attributes.Set(CharAttr::Bold, true);
}

void CHtmlHyperlink::InsertBookmark(CTavoWordDoc* document)
{
    if (!document || EqualsNoCase(name, kTopAnchor))
        return;
    CCaret& caret = document->GetCaret();
    CBookmarkList& bookmarks = document->GetBookmarks();
    const CBookmark& bookmark = bookmarks.Add(name, caret.GetPosition(), caret.GetPosition());
    if (bookmarks.InsertMarkers(bookmark.id, document->GetEngine()))
        caret.SetOffset(caret.GetOffset() + 2);
}

void CHtmlHyperlink::InsertLinked(CTavoWordDoc* document, const wchar_t* text, CFrame* object, bool asText)
{
    if (!document)
        return;
    CCmdEngine& engine = document->GetEngine();
    CCaret& caret = document->GetCaret();
    const std::wstring_view content = text ? text : L"";
    if (!name.IsEmpty())
    {
        engine.InsertText(content);
        return;
    }

    if (asText)
    {
        CField* begun = document->GetFields().BeginField(
            *document, MakeLinkField(ClassifyAddress(*document, address, memo), target), caret.GetPosition());
        field = dynamic_cast<CFieldHyper*>(begun);
        engine.InsertText(content);
        if (field)
            field->EndField(*document, caret.GetPosition());
        if (CLine* line = caret.GetLine())
            line->MarkForLayout();
        return;
    }
    if (object)
    {
        document->GetFields().AddFrameField(MakeLinkField(ClassifyAddress(*document, address, false), target), *object);
        if (CLine* line = caret.GetLine())
            line->MarkForLayout();
    }
}

CString CHtmlHyperlink::AttributeText(CTavoWordDoc* document) const
{
    constexpr int kName = HtmlAttr(HtmlTagId::A, L"name");
    constexpr int kHref = HtmlAttr(HtmlTagId::A, L"href");
    constexpr int kTarget = HtmlAttr(HtmlTagId::A, L"target");
    constexpr int kTitle = HtmlAttr(HtmlTagId::A, L"title");
    const int tag = static_cast<int>(HtmlTagId::A);

    if (memo)
        return AttrName(tag, kTitle) + QuoteValue(CMemoList::XmlToText(address)) + kMemoStyle;

    CString text;
    if (!name.IsEmpty())
        text += AttrName(tag, kName) + QuoteValue(name);
    if (!address.IsEmpty())
        text += AttrName(tag, kHref) + QuoteValue(address);
    if (document && document->GetCustomerCode() == CustomerCode::Edition1)
        text += AttrName(tag, kTarget) + QuoteValue(kLinkTargets[0]);
    else
    {
        const CString& chosen = target.IsEmpty() ? GetEditorOptions().field.hyperTargetFrame : target;
        if (!chosen.IsEmpty())
            text += AttrName(tag, kTarget) + QuoteValue(chosen);
    }
    return text;
}

void CHtmlHyperlink::WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int reserved)
{
    WriteStartTag(out, HtmlTagId::A, AttributeText(document));
    for (int index = 0; index < GetChildCount(); ++index)
        GetChild(index)->WriteHtml(out, document, html, reserved);
    WriteEndTag(out, HtmlTagId::A);
}

// ---- Markers

CHtmlHyperlinkMarker::CHtmlHyperlinkMarker(bool isStart, int index)
    : CHtmlElement(HtmlElementKind::Hyperlink), start(isStart), linkIndex(index)
{
    handlerValue = isStart ? handlerValue : 0;
}

CHtmlHyperlink* FindHyperlinkRecord(const CHtmlDoc* html, int index)
{
    CHtmlElement* record = html ? html->GetHyperlink(index) : nullptr;
    return record && record->IsKind(HtmlElementKind::Hyperlink) ? static_cast<CHtmlHyperlink*>(record) : nullptr;
}

CHtmlHyperlink* FindHyperlinkRecord(const CHtmlDoc* html, const CHtmlElement* marker)
{
    const auto* linkMarker = dynamic_cast<const CHtmlHyperlinkMarker*>(marker);
    return linkMarker ? FindHyperlinkRecord(html, linkMarker->linkIndex) : nullptr;
}

void CHtmlHyperlinkMarker::WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int)
{
    const CHtmlHyperlink* record = FindHyperlinkRecord(html, linkIndex);
    if (!record)
        return;
    if (start)
        WriteStartTag(out, HtmlTagId::A, record->AttributeText(document));
    else
        WriteEndTag(out, HtmlTagId::A);
}

// ---- Format toggles and centred blocks

CHtmlFormatToggle::CHtmlFormatToggle(HtmlTagId toggled, bool isOn)
    : CHtmlElement(HtmlElementKind::FormatToggle), tag(toggled), on(isOn)
{
}

namespace
{
// At the end of a quotation, its paragraphs are indented and set apart from the text around them.
void IndentQuotation(CTavoWordDoc& document, CLine& caretLine)
{
    CCmdEngine& engine = document.GetEngine();
    bool isLastParagraph = true;
    for (CLine* line = caretLine.GetPrev(); line && line->HasFlag(LineFlag::Inherited);)
    {
        CLine* previous = line->GetPrev();
        if (line->StartsParagraph())
        {
            const CParaFormat& current = document.GetParaFormats().GetAt(line->GetParaFormatIndex());
            CMaskedParaFormat format;
            format.leftIndent = current.leftIndent + kBlockQuoteIndent;
            format.mask = ParaFormatMask::LeftIndent;
            // The quotation's margins collapse with those of the paragraphs beside it, as a browser's do: the gap
            // at each edge is the larger of the quotation's and the paragraph's margin there, never their sum.
            if (isLastParagraph)
            {
                format.spaceAfter = std::max(current.spaceAfter, kBlockQuoteGap);
                format.mask |= ParaFormatMask::SpaceAfter;
                isLastParagraph = false;
            }
            if (!previous || !previous->HasFlag(LineFlag::Inherited))
            {
                const int above =
                    previous ? document.GetParaFormats().GetAt(previous->GetParaFormatIndex()).spaceAfter : 0;
                format.spaceBefore = std::max<int>(current.spaceBefore, kBlockQuoteGap - above);
                format.mask |= ParaFormatMask::SpaceBefore;
            }
            engine.ApplyParaFormatToParagraph(format, *line);
        }
        line->ClearFlag(LineFlag::Inherited);
        line = previous;
    }
    caretLine.ClearFlag(LineFlag::Inherited);
}
} // namespace

void CHtmlFormatToggle::Convert(CTavoWordDoc* document)
{
    if (!document)
        return;
    CCaret& caret = document->GetCaret();
    CharAttrs& attributes = caret.GetCurrentFormat().attributes;
    switch (tag)
    {
    case HtmlTagId::B:
    case HtmlTagId::Strong: attributes.Set(CharAttr::Bold, on); break;
    case HtmlTagId::I:
    case HtmlTagId::Em:
    case HtmlTagId::Cite:
    case HtmlTagId::Dfn: attributes.Set(CharAttr::Italic, on); break;
    case HtmlTagId::U: attributes.Set(CharAttr::Underline, on); break;
    case HtmlTagId::Blockquote:
        if (caret.GetMode() != CaretMode::Caret)
            break;
        if (caret.GetOffset() > 0)
            document->GetEngine().InsertTextA("\n");
        if (CLine* line = caret.GetLine(); line && on)
            line->SetFlag(LineFlag::Inherited);
        else if (line)
            IndentQuotation(*document, *line);
        break;
    default: break;
    }
}

void CHtmlCenterBlock::Convert(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html)
{
    if (!document)
        return;
    CCmdEngine& engine = document->GetEngine();
    engine.SetCaretParagraphAlign(ParaAlign::Center);
    ConvertChildren(document, frame, html);
    if (CLine* line = document->GetCaret().GetLine(); line && line->NeedsLayout())
    {
        engine.InsertTextA("\n");
        engine.SetCaretParagraphAlign(ParaAlign::Left);
    }
}

// ---- The reader's handlers of links and format toggles

void CHtmlDoc::OnHyperlinkStart(CTavoWordDoc* document, const wchar_t* href, const wchar_t* name, const wchar_t*,
                                const wchar_t*, const wchar_t* target, const wchar_t* title, const wchar_t* classText,
                                const wchar_t* idText, const wchar_t* style)
{
    // An anchor that names no address, no bookmark and no frame is no link (a button, a script's handle); a memo
    // mark has only its title.
    const bool isMemo = title && std::wstring_view(title).starts_with(kMemoStart);
    if (!href && !name && !target && !isMemo)
    {
        CloseKind(document, HtmlElementKind::Hyperlink);
        m_linkOpen = false;
        return;
    }
    auto record = std::make_unique<CHtmlHyperlink>();
    record->SetAttributes(href, name, target, title);
    if (classText || idText)
        ApplyClassStyles(document, record.get(), classText, idText, L"HYPERLINK");
    // A link drawn as a button has its colours in its own style: white text on a coloured ground.
    record->ApplyStyleAttribute(document, style);
    const int index = AddHyperlink(std::move(record));
    auto marker = std::make_unique<CHtmlHyperlinkMarker>(true, index);
    marker->handlerValue = static_cast<int>(HtmlTagId::A);
    marker->closed = true;
    Append(std::move(marker));
    m_linkOpen = true;
}

void CHtmlDoc::OnHyperlinkEnd(CTavoWordDoc*)
{
    // Only the link that is open ends: a second end tag, or that of an anchor without an address, ends none.
    if (!m_linkOpen || GetHyperlinkCount() == 0)
        return;
    Append(std::make_unique<CHtmlHyperlinkMarker>(false, GetLastHyperlinkIndex()));
    m_linkOpen = false;
}

void CHtmlDoc::OnFormatToggle(CTavoWordDoc*, HtmlTagId tag, bool on)
{
    auto toggle = std::make_unique<CHtmlFormatToggle>(tag, on);
    toggle->closed = true;
    Append(std::move(toggle));
}

void CHtmlDoc::OnCenterStart(CTavoWordDoc*)
{
    Open(std::make_unique<CHtmlCenterBlock>());
}
