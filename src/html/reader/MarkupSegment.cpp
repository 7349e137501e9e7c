#include "html/reader/MarkupSegment.h"

#include "html/reader/TagAttrList.h"

namespace
{
enum class ParseState
{
    Text,
    Tag,
    DoubleQuoted,
    SingleQuoted,
};

enum class AttributeState
{
    AfterName = 1,
    AfterEquals = 2,
    BeforeName = 3,
};
} // namespace

void CMarkupSegment::AddText(std::wstring_view characters, bool mergeWithLast)
{
    if (mergeWithLast && !children.empty() && children.back()->kind == MarkupSegmentKind::Text)
        children.back()->text += characters;
    else
        children.push_back(std::make_unique<CMarkupSegment>(MarkupSegmentKind::Text, CString(characters)));
}

void CMarkupSegment::Parse(const wchar_t* markup)
{
    if (markup)
        Parse(std::wstring_view(markup));
}

void CMarkupSegment::Parse(std::wstring_view markup)
{
    const std::size_t firstNew = children.size();
    std::wstring pending;
    ParseState state = ParseState::Text;
    for (const wchar_t unit : markup)
    {
        if (unit == L'\0')
            break;
        switch (state)
        {
        case ParseState::Text:
            if (unit == L'<')
            {
                if (!pending.empty())
                    AddText(pending, true);
                pending = L"<";
                state = ParseState::Tag;
            }
            else
                pending += unit;
            break;
        case ParseState::Tag:
            if (pending == L"<")
            {
                if (unit == L'/' || IsAsciiLetter(unit))
                {
                    pending += unit;
                    break;
                }
                // The "<" opened no tag: it is text, with the character after it.
                if (!children.empty() && children.back()->kind == MarkupSegmentKind::Text)
                {
                    children.back()->text += L'<';
                    children.back()->text += unit;
                    pending.clear();
                }
                else
                    pending += unit;
                state = ParseState::Text;
                break;
            }
            if (unit == L'>')
            {
                const MarkupSegmentKind tagKind = pending.starts_with(L"</") ? MarkupSegmentKind::EndTag
                                                  : pending.ends_with(L'/')  ? MarkupSegmentKind::EmptyTag
                                                                             : MarkupSegmentKind::StartTag;
                pending += unit;
                children.push_back(std::make_unique<CMarkupSegment>(tagKind, CString(pending)));
                pending.clear();
                state = ParseState::Text;
                break;
            }
            pending += unit;
            if (unit == L'"')
                state = ParseState::DoubleQuoted;
            else if (unit == L'\'')
                state = ParseState::SingleQuoted;
            break;
        case ParseState::DoubleQuoted:
        case ParseState::SingleQuoted:
            pending += unit;
            if (unit == (state == ParseState::DoubleQuoted ? L'"' : L'\''))
                state = ParseState::Tag;
            break;
        }
    }
    // What is left stands alone, also when the markup ends inside a tag.
    if (!pending.empty())
        AddText(pending, false);
    // Only the pieces made now are read: one read before already holds its attributes, and a second reading would
    // list each of them twice.
    for (std::size_t index = firstNew; index < children.size(); ++index)
        children[index]->ParseTag();
}

void CMarkupSegment::ParseTag()
{
    if (kind != MarkupSegmentKind::StartTag && kind != MarkupSegmentKind::EndTag && kind != MarkupSegmentKind::EmptyTag)
        return;
    const CTagAttrList attributes(text);
    const std::vector<CString>& tokens = attributes.GetTokens();
    if (tokens.empty())
        return;
    name = tokens.front();
    if (kind == MarkupSegmentKind::EndTag && name.StartsWith(L"/"))
        name.Delete(0);
    AttributeState state = AttributeState::BeforeName;
    for (std::size_t index = 1; index < tokens.size(); ++index)
    {
        const CString& token = tokens[index];
        const bool equals = token == L"=";
        switch (state)
        {
        case AttributeState::BeforeName:
        case AttributeState::AfterName:
            if (equals && state == AttributeState::BeforeName)
            {
                attributeNames.emplace_back();
                attributeValues.emplace_back();
                state = AttributeState::AfterEquals;
            }
            else if (equals)
                state = AttributeState::AfterEquals;
            else
            {
                attributeNames.push_back(token);
                attributeValues.emplace_back();
                state = AttributeState::AfterName;
            }
            break;
        case AttributeState::AfterEquals:
            if (equals)
            {
                attributeNames.emplace_back();
                attributeValues.emplace_back();
            }
            else
            {
                attributeValues.back() = token;
                state = AttributeState::BeforeName;
            }
            break;
        }
    }
}

int CMarkupSegment::FindAttr(std::wstring_view attribute) const
{
    for (std::size_t index = 0; index < attributeNames.size(); ++index)
    {
        if (EqualsNoCase(attributeNames[index], attribute))
            return static_cast<int>(index);
    }
    return -1;
}
