#include "html/reader/HtmlTokenizer.h"

#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlEntities.h"

namespace
{
constexpr int kMaxConditionLength = 1024;
// A "<!--" in a script is taken whole only with this much text left from its "<".
constexpr std::size_t kScriptCommentMinimum = 14;

bool IsTagBlank(wchar_t unit)
{
    return unit <= L' ';
}

bool IsNameUnit(wchar_t unit)
{
    return IsAsciiLetter(unit) || IsAsciiDigit(unit);
}

bool IsScriptBlank(wchar_t unit)
{
    return unit == L' ' || unit == L'\n' || unit == L'\r' || unit == L'\t';
}

bool IsRawContainerTag(HtmlTagId tag)
{
    return tag == HtmlTagId::Applet || tag == HtmlTagId::Map || tag == HtmlTagId::Object || tag == HtmlTagId::Select ||
           tag == HtmlTagId::Textarea;
}

enum class ConditionKind
{
    ReadContent,
    DropContent,
    EndOfBlock,
    Other,
};

ConditionKind ClassifyConditionalComment(std::wstring_view condition)
{
    for (const wchar_t* read : {L"if gte vml 1", L"if !supportEmptyParas", L"if !supportLists"})
    {
        if (EqualsNoCase(condition, read))
            return ConditionKind::ReadContent;
    }
    for (const wchar_t* drop : {L"if !vml", L"if !mso", L"if gte mso 9", L"if !mso & !vml"})
    {
        if (EqualsNoCase(condition, drop))
            return ConditionKind::DropContent;
    }
    return EqualsNoCase(condition, L"endif") ? ConditionKind::EndOfBlock : ConditionKind::Other;
}

// A quoted value keeps its references, except the quotes that the writer escapes so that they cannot end the value.
std::wstring UnescapeQuotes(std::wstring_view value)
{
    std::wstring out;
    out.reserve(value.size());
    for (std::size_t index = 0; index < value.size();)
    {
        if (value.substr(index).starts_with(L"&quot;"))
        {
            out += L'"';
            index += 6;
        }
        else if (value.substr(index).starts_with(L"&#39;"))
        {
            out += L'\'';
            index += 5;
        }
        else
            out += value[index++];
    }
    return out;
}
} // namespace

CHtmlTokenizer::CHtmlTokenizer(CHtmlDoc& html) : m_html(html) {}

bool CHtmlTokenizer::Feed(CTavoWordDoc* document, wchar_t unit, std::wstring_view text)
{
    bool kept = true;
    switch (m_state)
    {
    case Text: kept = FeedText(document, unit); break;
    case LiteralEndTag: FeedLiteralEndTag(document, unit); break;
    case TagName: FeedTagName(document, unit, text); break;
    case BetweenAttributes: FeedBetweenAttributes(document, unit, text); break;
    case AttributeName: FeedAttributeName(document, unit); break;
    case AfterAttributeName: FeedAfterAttributeName(document, unit); break;
    case BeforeValue: FeedBeforeValue(document, unit); break;
    case UnquotedValue: FeedUnquotedValue(document, unit); break;
    case SingleQuotedValue: FeedQuotedValue(unit, L'\''); break;
    case DoubleQuotedValue: FeedQuotedValue(unit, L'"'); break;
    case ValueReference: FeedValueReference(document, unit, text); break;
    case EndTagName: FeedEndTagName(document, unit); break;
    case SkipTag:
    case SkipConditionEnd:
        if (unit == L'>')
            m_state = Text;
        break;
    case AfterBang:
        m_state = unit == L'-' ? AfterBangDash : unit == L'>' ? Text : unit == L'[' ? Condition : SkipTag;
        break;
    case AfterBangDash: m_state = unit == L'-' ? AfterCommentOpen : unit == L'>' ? Text : SkipTag; break;
    case AfterCommentOpen:
        if (unit == L'[')
            m_state = Condition;
        else
        {
            SkipComment(text);
            m_tag.Reset();
            m_state = Text;
        }
        break;
    case Condition: FeedCondition(unit); break;
    case DroppedBlock:
        if (unit == L'[')
            m_state = Condition;
        break;
    case LiteralQuoted:
        // A quoted stretch of literal content is text whole, markup and end tags included.
        GiveText(unit);
        if (unit == L'"' && m_previous != L'\\')
            m_state = Text;
        break;
    case RawContainer: FeedRawContainer(document, unit, text); break;
    case ScriptContent: ReadScriptContent(document, text); break;
    case StyleContent: ReadStyleContent(document, text); break;
    default: m_state = Text; break;
    }
    if (kept && m_position > 0 && m_position <= static_cast<int>(text.size()))
        m_previous = text[m_position - 1];
    return kept;
}

void CHtmlTokenizer::Finish(CTavoWordDoc* document)
{
    if (m_heldLessThan)
    {
        m_heldLessThan = false;
        GiveText(L'<');
    }
    if (m_state == LiteralEndTag)
    {
        m_html.AppendPendingText(L"</");
        m_html.AppendPendingText(m_token.View());
    }
    if (m_state == RawContainer)
    {
        m_html.SetRawContent(m_token.View());
        DeliverEndTag(document);
    }
    // A script or style sheet whose start tag ends the text is empty and ends with it.
    if (m_state == ScriptContent)
        ReadScriptContent(document, {});
    if (m_state == StyleContent)
        ReadStyleContent(document, {});
    m_token.Clear();
    m_state = Text;
}

void CHtmlTokenizer::GiveText(wchar_t unit)
{
    m_html.OnText(unit);
}

bool CHtmlTokenizer::IsLiteral() const
{
    return m_tag.GetKind() == HtmlContentKind::Literal;
}

bool CHtmlTokenizer::FeedText(CTavoWordDoc* document, wchar_t unit)
{
    if (m_heldLessThan)
    {
        m_heldLessThan = false;
        if (unit == L'/')
        {
            m_token.Clear();
            m_state = LiteralEndTag;
            return true;
        }
        GiveText(L'<');
    }
    if (unit == L'<')
    {
        m_token.Clear();
        if (IsLiteral())
            m_heldLessThan = true;
        else
            m_state = TagName;
        return true;
    }
    // Indentation after a line break says nothing, except where white space is kept: inside PRE and literal text.
    if ((unit == L' ' || unit == L'\t') && m_previous == L'\n' && m_html.GetTextMode() != CHtmlDoc::kPreformattedText &&
        !IsLiteral())
        return false;
    (void)document;
    GiveText(unit);
    if (unit == L'"' && m_previous != L'\\' && IsLiteral())
        m_state = LiteralQuoted;
    return true;
}

void CHtmlTokenizer::FeedLiteralEndTag(CTavoWordDoc* document, wchar_t unit)
{
    if (unit == L'>' && EqualsNoCase(Trimmed(m_token.View()), m_tag.GetName()))
    {
        DeliverEndTag(document);
        m_tag.Reset();
        m_token.Clear();
        m_attribute = -1;
        m_state = Text;
        return;
    }
    // A slash is ignored wherever it stands, so "</xmp/>" ends the element too. Blanks after the name are allowed,
    // as in any end tag.
    if (unit == L'/')
        return;
    if (IsNameUnit(unit) || (unit == L' ' && !m_token.IsEmpty()))
    {
        m_token.Append(unit);
        return;
    }
    // No end tag of the literal element: what was read is text, kept as written; a "<" here is read again, and may
    // begin the real end tag.
    m_html.AppendPendingText(L"</");
    m_html.AppendPendingText(m_token.View());
    m_token.Clear();
    m_state = Text;
    FeedText(document, unit);
}

void CHtmlTokenizer::FeedTagName(CTavoWordDoc* document, wchar_t unit, std::wstring_view text)
{
    if (IsNameUnit(unit) || unit == L'.' || unit == L':')
    {
        m_token.Append(unit);
        return;
    }
    // Only "<!" opens a declaration or comment; a "!" after a name ends the name as any other character does, so
    // "<p!>" is a paragraph and not a declaration dropped with what it holds.
    if (unit == L'!' && m_token.IsEmpty())
    {
        m_state = AfterBang;
        return;
    }
    if (unit == L'/' && m_token.IsEmpty())
    {
        m_state = EndTagName;
        return;
    }
    LookupTag(document, unit, text);
}

void CHtmlTokenizer::LookupTag(CTavoWordDoc* document, wchar_t unit, std::wstring_view text)
{
    const HtmlTagId tag = FindHtmlTag(m_token.View());
    if (tag != HtmlTagId::None)
    {
        m_tag.id = tag;
        ClearTagAttributes();
        m_token.Clear();
        m_attribute = -1;
        m_tagText.Clear();
        if (unit == L'>')
            CompleteStartTag(document);
        else
        {
            m_state = BetweenAttributes;
            if (unit == L'/')
                FeedBetweenAttributes(document, unit, text);
        }
        return;
    }
    const bool dropped =
        (!m_token.IsEmpty() || unit == L'?' || unit == L'%') && (m_token.IsEmpty() || IsAsciiLetter(m_token.CharAt(0)));
    if (dropped)
    {
        m_token.Clear();
        m_state = unit == L'>' ? Text : SkipTag;
        return;
    }
    // A "<" that begins no tag is text.
    GiveText(L'<');
    for (const wchar_t name : m_token.View())
        GiveText(name);
    m_token.Clear();
    m_state = Text;
    // The character that ended the name is read again as text, so the second "<" of "a<<b>" still opens a tag, as
    // browsers read it, instead of the bold text being shown as plain text.
    FeedText(document, unit);
}

void CHtmlTokenizer::FeedBetweenAttributes(CTavoWordDoc* document, wchar_t unit, std::wstring_view text)
{
    if (IsTagBlank(unit))
    {
        m_tagText.Append(unit);
        return;
    }
    if (unit == L'>')
    {
        CompleteStartTag(document);
        return;
    }
    if (unit == L'/' && m_position < static_cast<int>(text.size()) && text[m_position] == L'>')
    {
        const HtmlTagId tag = m_tag.id;
        DeliverStartTag(document);
        m_tagText.Clear();
        m_html.OnEndTag(document, tag);
        m_state = Text;
        ++m_position;
        m_token.Clear();
        return;
    }
    m_tagText.Append(unit);
    m_token.Append(unit);
    m_state = AttributeName;
}

void CHtmlTokenizer::FeedAttributeName(CTavoWordDoc* document, wchar_t unit)
{
    if (!IsTagBlank(unit) && unit != L'>' && unit != L'=')
    {
        m_tagText.Append(unit);
        m_token.Append(unit);
        return;
    }
    SetAttributeName();
    m_token.Clear();
    if (unit == L'>')
        CompleteStartTag(document);
    else
    {
        m_tagText.Append(unit);
        m_state = unit == L'=' ? BeforeValue : AfterAttributeName;
    }
}

void CHtmlTokenizer::FeedAfterAttributeName(CTavoWordDoc* document, wchar_t unit)
{
    if (unit == L'>')
    {
        CompleteStartTag(document);
        return;
    }
    m_tagText.Append(unit);
    if (unit == L'=')
        m_state = BeforeValue;
    else if (!IsTagBlank(unit))
    {
        m_token.Append(unit);
        m_state = AttributeName;
    }
}

void CHtmlTokenizer::BeginValueReference()
{
    m_entityStart = m_token.GetLength();
    m_token.Append(L'&');
    m_returnState = UnquotedValue;
    m_state = ValueReference;
}

void CHtmlTokenizer::FeedBeforeValue(CTavoWordDoc* document, wchar_t unit)
{
    if (IsTagBlank(unit))
    {
        m_tagText.Append(unit);
        return;
    }
    if (unit == L'>')
    {
        CompleteStartTag(document);
        return;
    }
    m_tagText.Append(unit);
    if (unit == L'\'')
        m_state = SingleQuotedValue;
    else if (unit == L'"')
        m_state = DoubleQuotedValue;
    else if (unit == L'&')
        BeginValueReference();
    else
    {
        m_token.Append(unit);
        m_state = UnquotedValue;
    }
}

void CHtmlTokenizer::FeedUnquotedValue(CTavoWordDoc* document, wchar_t unit)
{
    if (unit == L'&')
    {
        m_tagText.Append(unit);
        BeginValueReference();
        return;
    }
    if (!IsTagBlank(unit) && unit != L'>')
    {
        m_tagText.Append(unit);
        // Held to the length of a quoted value, so that how a value is written does not decide how much of it is kept.
        if (m_token.GetLength() < kMaxValueLength)
            m_token.Append(unit);
        return;
    }
    const bool selfClosing = unit == L'>' && m_previous == L'/';
    if (selfClosing && !m_token.IsEmpty())
        m_token.RemoveLast();
    m_valueQuoted = false;
    SetAttributeValue(m_token.View());
    m_token.Clear();
    if (unit != L'>')
    {
        m_tagText.Append(unit);
        m_state = BetweenAttributes;
        return;
    }
    DeliverStartTag(document);
    m_tagText.Clear();
    // A tag closed by "/>" has no content: it goes back to text, as after a quoted value, and a raw container or
    // script closed so does not take the rest of the page for its content.
    if (selfClosing)
    {
        DeliverEndTag(document);
        m_state = Text;
    }
    else
        ChooseStateAfterStartTag();
}

void CHtmlTokenizer::FeedQuotedValue(wchar_t unit, wchar_t quote)
{
    m_tagText.Append(unit);
    if (unit == quote)
    {
        m_valueQuoted = true;
        SetAttributeValue(m_token.View());
        m_token.Clear();
        m_state = BetweenAttributes;
    }
    else if (m_token.GetLength() < kMaxValueLength)
        m_token.Append(unit);
}

void CHtmlTokenizer::FeedValueReference(CTavoWordDoc* document, wchar_t unit, std::wstring_view text)
{
    if (IsNameUnit(unit) || unit == L'#')
    {
        m_tagText.Append(unit);
        if (m_token.GetLength() < kMaxValueLength)
            m_token.Append(unit);
        return;
    }
    const bool replaced = DecodeAttributeEntity();
    m_state = m_returnState;
    // Only the ";" of a reference belongs to it; any other character is read again.
    if (replaced && unit == L';')
    {
        m_tagText.Append(unit);
        return;
    }
    Feed(document, unit, text);
}

bool CHtmlTokenizer::DecodeAttributeEntity()
{
    const std::wstring_view reference = m_token.View().substr(std::min(m_entityStart, m_token.GetLength()));
    if (reference.size() > kMaxReferenceLength || reference.size() < 2 || reference.front() != L'&')
        return false;
    const wchar_t character = FindAttributeEntity(reference.substr(1));
    if (character == L'\0')
        return false;
    m_token.Truncate(m_entityStart);
    m_token.Append(character);
    return true;
}

void CHtmlTokenizer::FeedEndTagName(CTavoWordDoc* document, wchar_t unit)
{
    if (IsTagBlank(unit) || unit == L'<')
        return;
    if (IsNameUnit(unit) || unit == L':')
    {
        m_token.Append(unit);
        return;
    }
    const HtmlTagId tag = m_token.IsEmpty() ? HtmlTagId::None : FindHtmlTag(m_token.View());
    if (tag != HtmlTagId::None)
    {
        m_tag.id = tag;
        if (m_tag.GetKind() == HtmlContentKind::RawTagWithEnd)
        {
            m_tagText.Clear();
            DeliverStartTag(document, true);
        }
        else
            DeliverEndTag(document);
    }
    m_tag.Reset();
    m_token.Clear();
    m_attribute = -1;
    m_state = unit == L'>' ? Text : SkipTag;
}

void CHtmlTokenizer::FeedCondition(wchar_t unit)
{
    if (unit != L']')
    {
        if (m_token.GetLength() < kMaxConditionLength)
            m_token.Append(unit);
        return;
    }
    // Blanks around the condition are not part of it: "[if !vml ]" must hide its content as "[if !vml]" does.
    const ConditionKind condition = ClassifyConditionalComment(Trimmed(m_token.View()));
    m_token.Clear();
    switch (condition)
    {
    case ConditionKind::ReadContent:
    case ConditionKind::EndOfBlock: m_state = SkipConditionEnd; break;
    case ConditionKind::DropContent: m_state = DroppedBlock; break;
    case ConditionKind::Other: m_state = AfterCommentOpen; break;
    }
}

void CHtmlTokenizer::SkipComment(std::wstring_view text)
{
    // The current character is the one just before the position.
    const std::size_t current = static_cast<std::size_t>(m_position - 1);
    const wchar_t unit = text[current];
    if (unit == L'>')
        return;
    if (unit == L'-' && current + 1 < text.size() && text[current + 1] == L'>')
    {
        m_position = static_cast<int>(current + 2);
        return;
    }
    std::size_t end = std::wstring_view::npos;
    if (m_noCommentEndFrom == std::wstring_view::npos || current < m_noCommentEndFrom)
    {
        end = text.find(L"-->", current);
        if (end == std::wstring_view::npos)
            m_noCommentEndFrom = current;
    }
    if (end != std::wstring_view::npos)
    {
        m_position = static_cast<int>(end + 3);
        return;
    }
    const std::size_t close = text.find(L'>', current);
    m_position = static_cast<int>(close == std::wstring_view::npos ? text.size() : close + 1);
}

void CHtmlTokenizer::PutRawUnit(wchar_t unit)
{
    if (unit == L'\n' && m_token.CharAt(m_token.GetLength() - 1) != L'\r')
        m_token.Append(L'\r');
    m_token.Append(unit);
}

void CHtmlTokenizer::FeedRawContainer(CTavoWordDoc* document, wchar_t unit, std::wstring_view text)
{
    enum RawState
    {
        Content = 0,
        AfterLess = 10,
        AfterBang = 20,
        AfterBangDash = 21,
        AfterCommentOpen = 22,
        InOpenComment = 23,
        CommentLess = 24,
        EndTag = 30,
        CommentEndTag = 35,
    };
    switch (m_rawState)
    {
    case Content:
        if (unit == L'<')
            m_rawState = AfterLess;
        else
            PutRawUnit(unit);
        return;
    case AfterLess:
        if (unit == L'/')
        {
            m_rawState = EndTag;
            break;
        }
        PutRawUnit(L'<');
        PutRawUnit(unit);
        m_rawState = unit == L'!' ? AfterBang : Content;
        return;
    case AfterBang:
    case AfterBangDash:
        PutRawUnit(unit);
        m_rawState = unit != L'-' ? Content : m_rawState == AfterBang ? AfterBangDash : AfterCommentOpen;
        return;
    case AfterCommentOpen:
    {
        const std::size_t current = static_cast<std::size_t>(m_position - 1);
        std::size_t end = std::wstring_view::npos;
        if (m_noCommentEndFrom == std::wstring_view::npos || current < m_noCommentEndFrom)
        {
            end = text.find(L"-->", current);
            if (end == std::wstring_view::npos)
                m_noCommentEndFrom = current;
        }
        if (end == std::wstring_view::npos)
        {
            PutRawUnit(unit);
            m_rawState = InOpenComment;
            return;
        }
        for (std::size_t index = current; index < end + 3; ++index)
            PutRawUnit(text[index]);
        m_position = static_cast<int>(end + 3);
        m_rawState = Content;
        return;
    }
    case InOpenComment:
        if (unit == L'<')
            m_rawState = CommentLess;
        else
            PutRawUnit(unit);
        return;
    case CommentLess:
        if (unit == L'/')
        {
            m_rawState = CommentEndTag;
            break;
        }
        PutRawUnit(L'<');
        PutRawUnit(unit);
        m_rawState = InOpenComment;
        return;
    default:
        m_rawState = Content;
        PutRawUnit(unit);
        return;
    }

    // After "</": does the container's end tag follow?
    const std::wstring_view name = m_tag.GetName();
    const std::wstring_view rest = text.substr(std::min<std::size_t>(m_position, text.size()));
    if (rest.size() > name.size())
    {
        std::wstring_view candidate = rest.substr(0, name.size() + 1);
        while (!candidate.empty() && IsTagBlank(candidate.back()))
            candidate.remove_suffix(1);
        while (!candidate.empty() && candidate.back() == L'>')
            candidate.remove_suffix(1);
        if (!EqualsNoCase(candidate, name))
        {
            PutRawUnit(L'<');
            PutRawUnit(L'/');
            m_rawState = m_rawState == CommentEndTag ? InOpenComment : Content;
            return;
        }
    }
    else
        m_position = static_cast<int>(text.size());
    EndRawContainer(document, text);
}

void CHtmlTokenizer::EndRawContainer(CTavoWordDoc* document, std::wstring_view text)
{
    m_html.SetRawContent(m_token.View());
    DeliverEndTag(document);
    m_token.Clear();
    m_tag.Reset();
    m_state = Text;
    m_rawState = 0;
    const std::size_t close = text.find(L'>', std::min<std::size_t>(m_position, text.size()));
    m_position = static_cast<int>(close == std::wstring_view::npos ? text.size() : close + 1);
}

std::size_t CHtmlTokenizer::ReadRawElementContent(std::wstring_view text, std::wstring_view endTag)
{
    std::size_t index = static_cast<std::size_t>(m_position - 1);
    while (index < text.size())
    {
        const wchar_t unit = text[index];
        if (unit != L'<')
        {
            const std::size_t next = text.find(L'<', index);
            const std::size_t end = next == std::wstring_view::npos ? text.size() : next;
            m_token.AppendString(text.substr(index, end - index));
            index = end;
            continue;
        }
        const std::wstring_view rest = text.substr(index);
        if (rest.starts_with(L"<!--") && rest.size() >= kScriptCommentMinimum)
        {
            if (rest.starts_with(L"<!-->") || rest.starts_with(L"<!--->"))
            {
                const std::size_t length = rest.starts_with(L"<!-->") ? 5 : 6;
                m_token.AppendString(rest.substr(0, length));
                index += length;
                continue;
            }
            std::size_t end = std::wstring_view::npos;
            if (m_noCommentEndFrom == std::wstring_view::npos || index < m_noCommentEndFrom)
            {
                end = text.find(L"-->", index);
                if (end == std::wstring_view::npos)
                    m_noCommentEndFrom = index;
            }
            if (end != std::wstring_view::npos)
            {
                m_token.AppendString(text.substr(index, end + 3 - index));
                index = end + 3;
                continue;
            }
        }
        else if (rest.size() > endTag.size() && StartsWithNoCase(rest, endTag))
        {
            const wchar_t after = rest[endTag.size()];
            if (after == L'>')
                return index + endTag.size() + 1;
            if (IsScriptBlank(after))
            {
                const std::size_t close = text.find(L'>', index + endTag.size());
                if (close != std::wstring_view::npos)
                    return close + 1;
                m_token.AppendString(rest);
                return text.size();
            }
        }
        m_token.Append(unit);
        ++index;
    }
    return text.size();
}

void CHtmlTokenizer::ReadScriptContent(CTavoWordDoc* document, std::wstring_view text)
{
    m_position = static_cast<int>(ReadRawElementContent(text, L"</script"));
    m_html.SetRawContent(m_token.View());
    m_token.Clear();
    m_tag.id = HtmlTagId::Script;
    DeliverEndTag(document);
    m_tag.Reset();
    m_state = Text;
}

void CHtmlTokenizer::ReadStyleContent(CTavoWordDoc* document, std::wstring_view text)
{
    m_position = static_cast<int>(ReadRawElementContent(text, L"</style"));
    m_html.AddTextElement(document, m_token);
    m_token.Clear();
    m_tag.id = HtmlTagId::Style;
    DeliverEndTag(document);
    m_tag.Reset();
    m_state = Text;
}

void CHtmlTokenizer::SetAttributeName()
{
    m_attribute = FindHtmlAttribute(m_tag.id, m_token.View());
    m_attributes.SetPresent(m_attribute);
}

void CHtmlTokenizer::SetAttributeValue(std::wstring_view value)
{
    if (m_attribute >= 0)
        m_attributes.SetValueOnce(m_attribute, m_valueQuoted ? std::wstring_view(UnescapeQuotes(value)) : value);
    m_attribute = -1;
}

void CHtmlTokenizer::ClearTagAttributes()
{
    m_attributes.Clear();
}

void CHtmlTokenizer::DeliverStartTag(CTavoWordDoc* document, bool isEndTag)
{
    if (m_tag.IsNone())
        return;
    switch (m_tag.GetKind())
    {
    case HtmlContentKind::Literal:
    case HtmlContentKind::RawTag: m_html.OnRawTag(document, m_tag.id, m_tagText.View(), false, false); break;
    case HtmlContentKind::RawTagWithEnd: m_html.OnRawTag(document, m_tag.id, m_tagText.View(), true, isEndTag); break;
    case HtmlContentKind::RawContent:
        if (m_tag.id == HtmlTagId::Script)
            m_html.OnRawTag(document, m_tag.id, m_tagText.View(), false, false);
        else
            m_html.OnStartTag(document, m_tag.id, m_attributes);
        break;
    default: m_html.OnStartTag(document, m_tag.id, m_attributes); break;
    }
}

void CHtmlTokenizer::DeliverEndTag(CTavoWordDoc* document)
{
    // KBD is read as an empty element, but its text is set apart until its end tag, as a browser sets it.
    if (m_tag.IsNone() || (m_tag.GetKind() == HtmlContentKind::Empty && m_tag.id != HtmlTagId::Kbd))
        return;
    m_html.OnEndTag(document, m_tag.id);
}

void CHtmlTokenizer::CompleteStartTag(CTavoWordDoc* document)
{
    DeliverStartTag(document);
    m_tagText.Clear();
    ChooseStateAfterStartTag();
}

void CHtmlTokenizer::ChooseStateAfterStartTag()
{
    m_token.Clear();
    if (IsRawContainerTag(m_tag.id))
    {
        m_state = RawContainer;
        m_rawState = 0;
    }
    else if (m_tag.id == HtmlTagId::Script)
        m_state = ScriptContent;
    else if (m_tag.id == HtmlTagId::Style)
        m_state = StyleContent;
    else
        m_state = Text;
}
