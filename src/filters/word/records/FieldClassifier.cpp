#include "filters/word/records/FieldClassifier.h"

#include <algorithm>

namespace
{
struct Keyword
{
    std::wstring_view text;
    bool anyCase;
    WordFieldKind kind;
};

constexpr Keyword kKeywords[] = {
    {L"TOC", false, WordFieldKind::Toc},  {L"HYPERLINK", true, WordFieldKind::Hyperlink},
    {L"REF", true, WordFieldKind::Ref},   {L"INCLUDEPICTURE", true, WordFieldKind::IncludePicture},
    {L"PAGE", true, WordFieldKind::Page}, {L"NUMPAGES", true, WordFieldKind::NumPages},
    {L"EQ", false, WordFieldKind::Eq},    {L"MACROBUTTON", false, WordFieldKind::MacroButton},
};

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

std::wstring_view TrimLeft(std::wstring_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

// One word of an instruction. A quoted word is an argument whatever it starts with; a switch is an unquoted word
// that starts with a backslash.
struct Word
{
    std::wstring text;
    bool quoted = false;
};

// The text of a quoted argument: a doubled backslash stands for one ("\\\\server\\share" is "\\server\share").
std::wstring Unescaped(std::wstring_view quoted)
{
    std::wstring text;
    text.reserve(quoted.size());
    for (size_t at = 0; at < quoted.size(); ++at)
    {
        text += quoted[at];
        if (quoted[at] == L'\\' && at + 1 < quoted.size() && quoted[at + 1] == L'\\')
            ++at;
    }
    return text;
}

// Splits the words of an instruction; a quoted argument is one word without its quotes.
std::vector<Word> SplitArguments(std::wstring_view text)
{
    std::vector<Word> words;
    for (text = TrimLeft(text); !text.empty(); text = TrimLeft(text))
    {
        if (text.front() == L'"')
        {
            const size_t close = text.find(L'"', 1);
            words.push_back(
                {Unescaped(text.substr(1, close == std::wstring_view::npos ? text.npos : close - 1)), true});
            text.remove_prefix(close == std::wstring_view::npos ? text.size() : close + 1);
            continue;
        }
        size_t end = 0;
        while (end < text.size() && !IsBlank(text[end]))
            ++end;
        words.push_back({std::wstring(text.substr(0, end)), false});
        text.remove_prefix(end);
    }
    return words;
}

bool IsSwitch(const Word& word)
{
    return !word.quoted && word.text.size() >= 2 && word.text[0] == L'\\';
}

// Switches of HYPERLINK that take the next word as their value.
bool SwitchTakesValue(const std::wstring& word)
{
    const wchar_t letter = static_cast<wchar_t>(std::towlower(word[1]));
    return letter == L'l' || letter == L'o' || letter == L't';
}

// A link's target is its address, or its bookmark with \l, read as words so that quotes and switches around them
// are not taken into the target.
void ReadLinkArguments(std::wstring_view rest, WordFieldClass& result)
{
    // The link's data object stands in the instruction as a control character after the arguments; it is no word.
    std::wstring text(rest);
    std::ranges::replace_if(
        text, [](wchar_t c) { return c < L' '; }, L' ');
    const std::vector<Word> words = SplitArguments(text);
    std::optional<std::wstring> address, bookmark;
    for (size_t i = 0; i < words.size(); ++i)
    {
        const Word& word = words[i];
        if (!IsSwitch(word))
        {
            if (!address)
                address = word.text;
            continue;
        }
        // "\lname" carries its value in the same word.
        const std::wstring& name = word.text;
        const bool joined = name.size() > 2;
        const std::wstring value =
            joined ? name.substr(2) : (i + 1 < words.size() ? words[i + 1].text : std::wstring());
        if (SwitchTakesValue(name) && !joined)
            ++i;
        if (std::towlower(name[1]) == L'l' && !bookmark)
            bookmark = value;
    }
    result.bookmarkLink = !address && bookmark;
    if (!address)
        result.argument = bookmark.value_or(std::wstring());
    else if (bookmark && !bookmark->empty())
        // A place in another document: the document's address with the bookmark as its fragment.
        result.argument = *address + L'#' + *bookmark;
    else
        result.argument = *address;
}

void ReadFirstArgument(std::wstring_view rest, WordFieldClass& result)
{
    for (const Word& word : SplitArguments(rest))
    {
        if (!IsSwitch(word))
        {
            result.argument = word.text;
            return;
        }
    }
}
} // namespace

WordFieldClass ClassifyFieldInstruction(std::wstring_view instruction)
{
    WordFieldClass result;
    const std::wstring_view text = TrimLeft(instruction);
    // The keyword ends at any white space, or with the instruction: a bare "PAGE" is a page field all the same.
    size_t end = 0;
    while (end < text.size() && !IsBlank(text[end]))
        ++end;
    const std::wstring_view keyword = text.substr(0, end);
    const std::wstring_view rest = text.substr(end);
    for (const Keyword& candidate : kKeywords)
    {
        if (candidate.anyCase ? EqualsNoCase(keyword, candidate.text) : keyword == candidate.text)
        {
            result.kind = candidate.kind;
            break;
        }
    }
    switch (result.kind)
    {
    case WordFieldKind::Hyperlink: ReadLinkArguments(rest, result); break;
    case WordFieldKind::Ref:
    case WordFieldKind::IncludePicture: ReadFirstArgument(rest, result); break;
    case WordFieldKind::Unknown: result.argument = text; break;
    default: break;
    }
    return result;
}

int CWordOpenField::ClassifyField()
{
    if (kind >= 0)
        return kind;
    WordFieldClass found = ClassifyFieldInstruction(instruction);
    kind = static_cast<int>(found.kind);
    argument = std::move(found.argument);
    bookmarkLink = found.bookmarkLink;
    return kind;
}

WordLinkKind GetLinkKind(std::wstring_view argument, bool bookmarkLink)
{
    if (bookmarkLink)
        return WordLinkKind::Bookmark;
    const std::wstring_view text = TrimLeft(argument);
    constexpr std::wstring_view kMail = L"mailto:";
    if (text.size() >= kMail.size() && EqualsNoCase(text.substr(0, kMail.size()), kMail))
        return WordLinkKind::Mail;
    if (text.find(L"://") != std::wstring_view::npos)
        return WordLinkKind::Web;
    // No bookmark's name holds a dot, a slash, a backslash or a colon: such an argument names a file.
    return text.find_first_of(L"./\\:") != std::wstring_view::npos ? WordLinkKind::File : WordLinkKind::Bookmark;
}

WordLinkKind CWordOpenField::GetLinkKind() const
{
    return ::GetLinkKind(argument, bookmarkLink);
}
