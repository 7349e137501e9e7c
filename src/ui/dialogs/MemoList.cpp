#include "ui/dialogs/MemoList.h"

namespace
{
constexpr std::wstring_view kDeclaration = L"<?xml version='1.0' encoding='unicode' standalone='yes'?>";
constexpr std::wstring_view kXmlStart = L"<?xml ";
constexpr std::wstring_view kLineEnd = L"\r\n";
constexpr int kTimeIndent = 30; // blanks before the time in the plain-text form
constexpr int kShortLine = 2;   // a line of at most this many characters only adds a line feed

// Only the angle brackets are escaped; an ampersand stays as it is.
CString Escape(std::wstring_view text)
{
    CString escaped;
    for (const wchar_t unit : text)
        escaped += unit == L'<' ? CString(L"&lt;") : unit == L'>' ? CString(L"&gt;") : CString(unit);
    return escaped;
}

CString Unescape(std::wstring_view text)
{
    CString plain;
    for (size_t index = 0; index < text.size(); ++index)
    {
        if (text.substr(index).starts_with(L"&lt;"))
            plain += L'<', index += 3;
        else if (text.substr(index).starts_with(L"&gt;"))
            plain += L'>', index += 3;
        else
            plain += text[index];
    }
    return plain;
}

std::wstring_view Trim(std::wstring_view text)
{
    constexpr std::wstring_view kBlanks = L" \t\r\n";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::wstring_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The text between `<tag>` and `</tag>` from `from` on; the cursor moves behind the closing tag. Nothing when either
// tag is missing.
std::optional<std::wstring_view> TakeElement(std::wstring_view text, size_t& from, std::wstring_view tag)
{
    const std::wstring open = L"<" + std::wstring(tag) + L">";
    const std::wstring close = L"</" + std::wstring(tag) + L">";
    const size_t start = text.find(open, from);
    if (start == std::wstring_view::npos)
        return std::nullopt;
    const size_t contentStart = start + open.size();
    const size_t end = text.find(close, contentStart);
    if (end == std::wstring_view::npos)
        return std::nullopt;
    from = end + close.size();
    return text.substr(contentStart, end - contentStart);
}

void ParseXml(std::wstring_view text, std::vector<MemoNote>& notes)
{
    size_t cursor = 0;
    const std::optional<std::wstring_view> list = TakeElement(text, cursor, L"memo");
    if (!list)
        return;
    size_t itemCursor = 0;
    while (const std::optional<std::wstring_view> item = TakeElement(*list, itemCursor, L"item"))
    {
        size_t field = 0;
        const std::optional<std::wstring_view> writer = TakeElement(*item, field, L"writer");
        const std::optional<std::wstring_view> time = TakeElement(*item, field, L"time");
        const std::optional<std::wstring_view> content = TakeElement(*item, field, L"content");
        notes.push_back(
            {Unescape(writer.value_or(L"")), Unescape(time.value_or(L"")), Unescape(content.value_or(L""))});
    }
}

void FinishPlainNote(std::vector<MemoNote>& notes, const CString& writer, std::wstring_view block)
{
    const size_t lineFeed = block.find(L'\n');
    // A block of one line is the time alone.
    const std::wstring_view time = lineFeed == std::wstring_view::npos ? block : block.substr(0, lineFeed);
    const std::wstring_view content = lineFeed == std::wstring_view::npos ? L"" : block.substr(lineFeed + 1);
    notes.push_back({writer, CString(Trim(time)), CString(Trim(content))});
}

void ParsePlainText(std::wstring_view text, std::vector<MemoNote>& notes)
{
    CString writer;
    std::wstring block;
    bool pending = false;
    for (size_t start = 0; start < text.size();)
    {
        size_t end = text.find(L'\n', start);
        end = end == std::wstring_view::npos ? text.size() : end;
        const std::wstring_view line = text.substr(start, end - start);
        start = end + 1;

        if (line.size() <= kShortLine)
        {
            block += line;
            block += L'\n';
        }
        else if (line.starts_with(L'[') && line.ends_with(L"]\r"))
        {
            if (pending)
                FinishPlainNote(notes, writer, block);
            writer = CString(line.substr(1, line.size() - 3));
            block.clear();
            pending = true;
        }
        else
        {
            block += line;
            if (line.ends_with(L'\r'))
                block += L'\n';
        }
    }
    // A writer line is a memo even with nothing after it; blanks after no writer line are no memo at all.
    if (pending || !Trim(block).empty())
        FinishPlainNote(notes, writer, block);
}
} // namespace

CMemoList CMemoList::ParseMemos(std::wstring_view text)
{
    CMemoList memos;
    if (text.starts_with(kXmlStart))
        ParseXml(text, memos.m_notes);
    else if (!text.empty())
        ParsePlainText(text, memos.m_notes);
    return memos;
}

CString CMemoList::ToXml() const
{
    CString xml;
    const auto addLine = [&xml](std::wstring_view indent, std::wstring_view text) {
        xml += indent;
        xml += text;
        xml += kLineEnd;
    };
    const auto addElement = [&](std::wstring_view tag, const CString& value) {
        xml += L"\t\t<";
        xml += tag;
        xml += L">";
        xml += Escape(value);
        xml += L"</";
        xml += tag;
        xml += L">";
        xml += kLineEnd;
    };
    addLine(L"", kDeclaration);
    addLine(L"", L"<memo>");
    for (const MemoNote& note : m_notes)
    {
        addLine(L"\t", L"<item>");
        addElement(L"writer", note.writer);
        addElement(L"time", note.time);
        addElement(L"content", note.content);
        addLine(L"\t", L"</item>");
    }
    addLine(L"", L"</memo>");
    return xml;
}

CString CMemoList::ToText() const
{
    CString text;
    for (const MemoNote& note : m_notes)
    {
        text += L"[";
        text += note.writer;
        text += L"]";
        text += kLineEnd;
        text += CString(L' ', kTimeIndent);
        text += note.time;
        text += kLineEnd;
        text += note.content;
        text += kLineEnd;
        text += kLineEnd;
    }
    return text;
}
