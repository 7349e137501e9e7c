#pragma once

#include "html/reader/HtmlAttributes.h"
#include "html/reader/HtmlTagTable.h"
#include "html/tree/HtmlTextBuffer.h"

class CHtmlDoc;
class CTavoWordDoc;

// The current tag of the tokenizer: a row of the tag table, or none.
struct CHtmlTagRef
{
    HtmlTagId id = HtmlTagId::None;

    bool IsNone() const { return id == HtmlTagId::None; }
    std::wstring_view GetName() const { return GetHtmlTagName(id); }
    HtmlContentKind GetKind() const { return GetHtmlContentKind(id); }
    int GetAttributeCount() const { return GetHtmlAttributeCount(id); }
    void Reset() { id = HtmlTagId::None; }
};

// Turns the UTF-16 text of a page into events for the document context, one character at a time: text, start tags
// with their attributes, end tags, raw tags (the text of a tag unparsed) and the whole content of elements that hold
// no markup. It knows tags and attributes only through the tag table, and it never fails: malformed markup is skipped
// or passed on as text.
class CHtmlTokenizer
{
public:
    // Longer attribute values are cut.
    static constexpr int kMaxValueLength = 32768;
    // A longer reference in an unquoted value is left as it is.
    static constexpr int kMaxReferenceLength = 254;

    explicit CHtmlTokenizer(CHtmlDoc& html);

    // Consumes the character; it was taken from `text` just before the input position, which the tokenizer may move
    // on by itself. False only when the character was dropped as indentation.
    bool Feed(CTavoWordDoc* document, wchar_t unit, std::wstring_view text);
    // The index of the next character to feed.
    int GetPosition() const { return m_position; }
    void SetPosition(int position) { m_position = position; }
    void FreeAttributeValues() { m_attributes.Clear(); }
    // At the end of the text: delivers what an unclosed raw container gathered, and a "<" held back in literal content.
    void Finish(CTavoWordDoc* document);

    int GetState() const { return m_state; }

private:
    enum State : int
    {
        Text = 0,
        LiteralEndTag = 1,
        TagName = 2,
        BetweenAttributes = 3,
        AttributeName = 4,
        AfterAttributeName = 5,
        BeforeValue = 6,
        UnquotedValue = 7,
        SingleQuotedValue = 10,
        DoubleQuotedValue = 11,
        ValueReference = 12,
        EndTagName = 13,
        SkipTag = 15,
        AfterBang = 16,
        AfterBangDash = 17,
        AfterCommentOpen = 18,
        Condition = 22,
        SkipConditionEnd = 23,
        DroppedBlock = 24,
        LiteralQuoted = 25,
        RawContainer = 26,
        ScriptContent = 27,
        StyleContent = 28,
    };

    bool FeedText(CTavoWordDoc* document, wchar_t unit);
    void FeedLiteralEndTag(CTavoWordDoc* document, wchar_t unit);
    void FeedTagName(CTavoWordDoc* document, wchar_t unit, std::wstring_view text);
    void FeedBetweenAttributes(CTavoWordDoc* document, wchar_t unit, std::wstring_view text);
    void FeedAttributeName(CTavoWordDoc* document, wchar_t unit);
    void FeedAfterAttributeName(CTavoWordDoc* document, wchar_t unit);
    void FeedBeforeValue(CTavoWordDoc* document, wchar_t unit);
    void FeedUnquotedValue(CTavoWordDoc* document, wchar_t unit);
    void FeedQuotedValue(wchar_t unit, wchar_t quote);
    void FeedValueReference(CTavoWordDoc* document, wchar_t unit, std::wstring_view text);
    void FeedEndTagName(CTavoWordDoc* document, wchar_t unit);
    void FeedCondition(wchar_t unit);
    void FeedRawContainer(CTavoWordDoc* document, wchar_t unit, std::wstring_view text);

    void LookupTag(CTavoWordDoc* document, wchar_t unit, std::wstring_view text);
    void SetAttributeName();
    void SetAttributeValue(std::wstring_view value);
    void BeginValueReference();
    // True when the reference was replaced by its character.
    bool DecodeAttributeEntity();
    void SkipComment(std::wstring_view text);
    void ReadScriptContent(CTavoWordDoc* document, std::wstring_view text);
    void ReadStyleContent(CTavoWordDoc* document, std::wstring_view text);
    // Gathers the content of a script or style element into the token, from the current character up to its end tag,
    // and gives the position after that tag.
    std::size_t ReadRawElementContent(std::wstring_view text, std::wstring_view endTag);
    void EndRawContainer(CTavoWordDoc* document, std::wstring_view text);
    // A line feed goes in with a carriage return before it.
    void PutRawUnit(wchar_t unit);

    void DeliverStartTag(CTavoWordDoc* document, bool isEndTag = false);
    void DeliverEndTag(CTavoWordDoc* document);
    void CompleteStartTag(CTavoWordDoc* document);
    void ChooseStateAfterStartTag();
    void ClearTagAttributes();
    void GiveText(wchar_t unit);
    // Inside listing, plaintext or xmp.
    bool IsLiteral() const;

    CHtmlDoc& m_html;
    int m_position = 0;
    CHtmlTagRef m_tag;
    CHtmlTextBuffer m_token;
    CHtmlTextBuffer m_tagText;
    int m_attribute = -1;
    int m_entityStart = 0;
    int m_state = Text;
    int m_returnState = Text;
    int m_rawState = 0;
    wchar_t m_previous = 0;
    CHtmlAttributes m_attributes;
    // The text position from which "-->" is known to be missing, so that the search is not repeated.
    std::size_t m_noCommentEndFrom = std::wstring_view::npos;
    // In literal content, a "<" waits for the character after it.
    bool m_heldLessThan = false;
    // The attribute value was quoted.
    bool m_valueQuoted = false;
};
