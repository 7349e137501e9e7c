#include "net/mime/MimeParser.h"

#include "model/InputBudget.h"
#include "net/mime/TextCodecs.h"

namespace
{
constexpr std::wstring_view kCrLf = L"\r\n";
constexpr std::wstring_view kDefaultType = L"text/plain";
// The first line of a message in a mailbox file, in front of its header.
constexpr std::wstring_view kMailboxSeparator = L"From ";
constexpr std::wstring_view kPreamble = L"This is a multi-part message in MIME format.";
// What a message without a part shows.
constexpr std::wstring_view kEmptyTextPart = L"Content-Type: text/plain\r\n\r\n";
constexpr std::wstring_view kMessageFields[] = {
    L"Return-Path:",
    L"Received:",
    L"Message-ID:",
    L"From:",
    L"To:",
    L"Subject:",
    L"Date:",
    L"MIME-Version:",
    L"Content-Type:",
    L"X-Priority:",
    L"X-MSMail-Priority:",
    L"X-Mailer:",
    L"X-MimeOLE:",
    L"X-OriginalArrivalTime:",
    L"Status:",
};

// The lines of a text, with their positions.
class CLineWalker
{
public:
    explicit CLineWalker(std::wstring_view text, int start = 0) : m_text(text), m_next(start) {}

    // False at the end.
    bool Next(std::wstring_view& line)
    {
        const int length = static_cast<int>(m_text.size());
        if (m_next < 0 || m_next > length || (m_next == length && m_next > 0))
            return false;
        m_start = m_next;
        const size_t found = m_text.find(kCrLf, static_cast<size_t>(m_start));
        const int end = found == std::wstring_view::npos ? -1 : static_cast<int>(found);
        const int lineEnd = end < 0 ? length : end;
        line = m_text.substr(static_cast<size_t>(m_start), static_cast<size_t>(lineEnd - m_start));
        m_next = end < 0 ? -1 : end + 2;
        return true;
    }
    int GetStart() const { return m_start; }
    // Where the line after the current one starts; -1 when there is none.
    int GetNext() const { return m_next; }

private:
    std::wstring_view m_text;
    int m_next;
    int m_start = 0;
};

bool IsBlankStart(std::wstring_view line)
{
    return !line.empty() && (line[0] == L' ' || line[0] == L'\t');
}

CString TrimmedOfQuotes(std::wstring_view text)
{
    return Trimmed(Trimmed(text), L"\"");
}

// The text after a header name, when the line has that name in any case.
std::optional<std::wstring_view> ValueOf(std::wstring_view line, std::wstring_view name)
{
    if (!StartsWithNoCase(line, name))
        return std::nullopt;
    return Trimmed(line.substr(name.size()), L" \t");
}

// Splits at ";" outside double quotes.
std::vector<CString> SplitParameters(std::wstring_view value)
{
    std::vector<CString> pieces(1);
    bool quoted = false;
    for (const wchar_t unit : value)
    {
        if (unit == L'"')
            quoted = !quoted;
        if (unit == L';' && !quoted)
            pieces.emplace_back();
        else
            pieces.back() += unit;
    }
    return pieces;
}

// The bare value and the key=value parameters of a header.
struct HeaderValue
{
    CString bare;
    std::vector<std::pair<CString, CString>> parameters;
};

HeaderValue ParseHeaderValue(std::wstring_view value)
{
    HeaderValue parsed;
    const std::vector<CString> pieces = SplitParameters(value);
    for (size_t index = 0; index < pieces.size(); ++index)
    {
        const CString& piece = pieces[index];
        const int equals = piece.Find(L'=');
        if (equals < 0)
        {
            // After the last ";" only when nothing came before.
            if (index + 1 < pieces.size() || parsed.bare.IsEmpty())
                parsed.bare = TrimmedOfQuotes(piece);
            continue;
        }
        parsed.parameters.emplace_back(ToLower(Trimmed(piece.Left(equals))), TrimmedOfQuotes(piece.Mid(equals + 1)));
    }
    return parsed;
}

// The fields of a message's header that the writer makes itself: the MIME header and the description of the body,
// which a saved message writes anew. Every other field (sender, recipients, subject, the thread a reply belongs to,
// the trace of its delivery) is kept as it came, so that a received message saved again is still the same message.
constexpr std::wstring_view kWrittenFields[] = {L"MIME-Version:", L"X-Mailer:", L"Content-"};

// A field line: a name of letters, digits, "-" and "_", then a colon.
bool IsFieldLine(std::wstring_view line)
{
    const size_t colon = line.find(L':');
    return colon != 0 && colon != std::wstring_view::npos &&
           std::ranges::all_of(line.substr(0, colon), [](wchar_t unit) {
               return (unit >= L'A' && unit <= L'Z') || (unit >= L'a' && unit <= L'z') ||
                      (unit >= L'0' && unit <= L'9') || unit == L'-' || unit == L'_';
           });
}

bool IsKeptField(std::wstring_view line)
{
    return IsFieldLine(line) &&
           std::ranges::none_of(kWrittenFields, [&](std::wstring_view field) { return StartsWithNoCase(line, field); });
}

bool IsMessageField(std::wstring_view line)
{
    return std::ranges::any_of(kMessageFields, [&](std::wstring_view field) { return StartsWithNoCase(line, field); });
}

// The next delimiter line at or after `from`: the delimiter at the start of a line, followed by the line end, white
// space, the closing "--" or the end of the text. Elsewhere the same characters are body text, as in a line that
// quotes the boundary, or a nested boundary that begins with this one.
size_t FindDelimiter(std::wstring_view text, std::wstring_view delimiter, size_t from)
{
    for (size_t found = text.find(delimiter, from); found != std::wstring_view::npos;
         found = text.find(delimiter, found + 1))
    {
        const size_t after = found + delimiter.size();
        const bool atLineStart = found == 0 || text[found - 1] == L'\n';
        const bool lineGoesOn = after < text.size() &&
                                std::wstring_view(L"\r\n \t").find(text[after]) == std::wstring_view::npos &&
                                text.substr(after, 2) != L"--";
        if (atLineStart && !lineGoesOn)
            return found;
    }
    return std::wstring_view::npos;
}

// How good a part is as the one that the document shows: pages before plain text.
enum class ShownRank
{
    None,
    PlainText,
    Page,
};

ShownRank RankOf(const CMimePart& part)
{
    if (part.IsMultipart() || EqualsNoCase(part.GetHeader().dispositionType, L"attachment"))
        return ShownRank::None;
    if (part.GetContentType() == L"text/html")
        return ShownRank::Page;
    return part.GetContentType() == L"text/plain" ? ShownRank::PlainText : ShownRank::None;
}

// True when a line can begin the header of a message: a field name and its colon, or a mailbox separator.
bool IsHeaderStart(std::wstring_view line)
{
    if (line.starts_with(kMailboxSeparator))
        return true;
    const size_t colon = line.find(L':');
    return colon != 0 && colon != std::wstring_view::npos &&
           std::ranges::all_of(line.substr(0, colon), [](wchar_t unit) { return unit > L' ' && unit < 0x7F; });
}

// A header of the content type alone, for a message whose parts are read behind it.
CString ContentTypeHeader(std::wstring_view contentType)
{
    return L"Content-Type: " + CString(contentType) + L"\r\n\r\n";
}

CString MakeSafeMessageName(CString name)
{
    for (const wchar_t unit : std::wstring_view(L"\t\\\n\"/:*?<>|"))
        name.Replace(unit, L'_');
    return name;
}
} // namespace

bool CMimeTextReader::HasBareLineFeed(std::wstring_view text)
{
    for (size_t found = text.find(L'\n'); found != std::wstring_view::npos; found = text.find(L'\n', found + 1))
    {
        if (found == 0 || text[found - 1] != L'\r')
            return true;
    }
    return false;
}

CString CMimeTextReader::WithWholeLineEnds(std::wstring_view text)
{
    std::wstring normal;
    normal.reserve(text.size() + text.size() / 32);
    for (size_t index = 0; index < text.size(); ++index)
    {
        if (text[index] == L'\n' && (index == 0 || text[index - 1] != L'\r'))
            normal += L'\r';
        normal += text[index];
    }
    return CString(std::move(normal));
}

CString CMimeTextReader::GetLine(int position, int& next) const
{
    const int length = m_text.GetLength();
    next = -1;
    if (length == 0 || position >= length)
        return {};
    if (position < 0)
    {
        next = 0;
        const int end = m_text.Find(kCrLf);
        return m_text.Left(end < 0 ? length : end);
    }
    const int found = m_text.Find(kCrLf, position == 0 ? 0 : position + 2);
    if (found < 0)
        return {};
    next = found;
    const int end = m_text.Find(kCrLf, found + 2);
    return m_text.Mid(found + 2, (end < 0 ? length : end) - found - 2);
}

bool CMimePartList::Add(std::wstring_view text, CMimePart& parent, int depth)
{
    CMimePart* root = &parent;
    while (root->m_parent)
        root = root->m_parent;
    CheckInputBound(++root->m_partCount, InputBudget::kMaxMessageParts, InputBound::MessageParts);
    auto part = std::make_unique<CMimePart>(text, &parent, depth);
    if (part->IsTooDeep())
        return false;
    if (!part->IsParsed())
        return true;
    if (!m_parts.empty())
        m_parts.back()->m_next = part.get();
    m_parts.push_back(std::move(part));
    return true;
}

CMimePart::CMimePart(std::wstring_view text, CMimePart* parent, int depth) : m_parent(parent)
{
    // The text is a piece of a message whose line ends are made whole already.
    const std::optional<size_t> bodyStart = ParseHeaders(text);
    if (bodyStart)
        m_body = text.substr(*bodyStart);
    Finish(bodyStart.has_value(), depth);
}

CMimePart::CMimePart(std::wstring_view header, std::wstring_view body) : m_parent(nullptr)
{
    const bool hasHeaders = ParseHeaders(header).has_value();
    if (hasHeaders)
        m_body = body;
    Finish(hasHeaders, 0);
}

void CMimePart::Finish(bool hasHeaders, int depth)
{
    // What stands between two delimiters with nothing but blanks is no part. A message of a header alone is one.
    const bool empty = m_parent && m_header.contentTypeValue.IsEmpty() && Trimmed(m_body).empty();
    m_parsed = hasHeaders && ParseContentType() && ParseDisposition() && !empty && ParseBody(depth);
}

CString CMimePart::GetParameter(std::wstring_view name) const
{
    const CString key = ToLower(name);
    if (key == L"boundary")
        return m_header.boundary;
    if (key == L"charset")
        return m_header.charset;
    if (key == L"name")
        return m_header.name;
    if (key == L"type")
        return m_header.type;
    if (key == L"filename")
        return m_header.filename;
    for (const std::wstring_view value : {m_header.contentTypeValue.View(), m_header.dispositionValue.View()})
    {
        for (const auto& [parameter, text] : ParseHeaderValue(value).parameters)
        {
            if (parameter == key)
                return text;
        }
    }
    return {};
}

std::optional<size_t> CMimePart::ParseHeaders(std::wstring_view text)
{
    enum class Target
    {
        None,
        ContentType,
        Disposition
    };
    CLineWalker lines(text);
    std::wstring_view line;
    bool found = false;
    while ((found = lines.Next(line)) && line.empty())
    {
    }
    if (!found)
        return std::nullopt;

    Target target = Target::None;
    int bodyStart = -1;
    do
    {
        if (line.empty())
        {
            bodyStart = lines.GetNext();
            break;
        }
        // A boundary parameter at the start of a line still belongs to the content type.
        if (IsBlankStart(line) || StartsWithNoCase(line, L"boundary="))
        {
            CString& value = target == Target::ContentType ? m_header.contentTypeValue : m_header.dispositionValue;
            if (target != Target::None)
                value += CString(kCrLf) + line;
            continue;
        }
        target = Target::None;
        if (const auto value = ValueOf(line, L"Content-Type:"))
        {
            m_header.contentTypeValue = CString(*value);
            target = Target::ContentType;
        }
        else if (const auto disposition = ValueOf(line, L"Content-Disposition:"))
        {
            m_header.dispositionValue = CString(*disposition);
            target = Target::Disposition;
        }
        else if (const auto id = ValueOf(line, L"Content-ID:"))
            m_header.contentId = TrimmedOfQuotes(*id);
        else if (const auto encoding = ValueOf(line, L"Content-Transfer-Encoding:"))
            m_header.transferEncoding = TrimmedOfQuotes(*encoding);
        else if (const auto description = ValueOf(line, L"Content-Description:"))
            m_header.description = TrimmedOfQuotes(*description);
    } while (lines.Next(line));

    // The body starts after the first empty line, its own empty lines kept.
    return bodyStart >= 0 ? static_cast<size_t>(bodyStart) : text.size();
}

bool CMimePart::ParseContentType()
{
    const HeaderValue value = ParseHeaderValue(m_header.contentTypeValue);
    m_header.mediaType = value.bare;
    for (const auto& [key, text] : value.parameters)
    {
        if (key == L"boundary")
            m_header.boundary = text;
        else if (key == L"charset")
            m_header.charset = text;
        else if (key == L"name")
            m_header.name = DecodeHeaderText(text);
        else if (key == L"type")
            m_header.type = text;
    }
    m_contentType = m_header.mediaType.IsEmpty() ? CString(kDefaultType) : ToLower(m_header.mediaType);
    // A part that names no type at all is plain text without a charset: its eight-bit text is read as that of any
    // part that names none, and the characters that a host passed go through to its file.
    m_charset = ToLower(m_header.charset);
    return true;
}

bool CMimePart::ParseDisposition()
{
    if (m_header.dispositionValue.IsEmpty())
        return true;
    const HeaderValue value = ParseHeaderValue(m_header.dispositionValue);
    m_header.dispositionType = value.bare;
    for (const auto& [key, text] : value.parameters)
    {
        if (key == L"filename")
            m_header.filename = DecodeHeaderText(text);
    }
    if (m_contentType == L"message/rfc822")
    {
        m_header.dispositionType = L"attachment";
        CString& name = m_header.filename;
        if (name.IsEmpty())
            name = !m_header.description.IsEmpty() ? m_header.description
                   : !m_header.name.IsEmpty()      ? m_header.name
                                                   : CString(L"unnamed_message");
        if (!EndsWithNoCase(name, L".eml"))
            name += L".eml";
        name = MakeSafeMessageName(name);
    }
    return true;
}

bool CMimePart::ParseBody(int depth)
{
    if (m_header.boundary.IsEmpty())
        return true;
    if (depth >= kMaxDepth)
    {
        m_tooDeep = true;
        return false;
    }
    m_children = std::make_unique<CMimePartList>();
    const CString delimiter = L"--" + m_header.boundary;
    const CString closing = delimiter + L"--";
    const std::wstring_view body = m_body;
    constexpr size_t kNone = std::wstring_view::npos;
    for (size_t start = FindDelimiter(body, delimiter, 0);
         start != kNone && body.substr(start, static_cast<size_t>(closing.GetLength())) != closing.View();)
    {
        // A last part whose closing delimiter never came, as in a cut download, runs to the end of the text: a
        // reader shows what arrived.
        const size_t next = FindDelimiter(body, delimiter, start + 1);
        // The CR LF in front of the next delimiter belongs to it.
        const size_t end = next == kNone                                    ? body.size()
                           : next >= 2 && body.substr(next - 2, 2) == kCrLf ? next - 2
                                                                            : next;
        if (!m_children->Add(body.substr(start, end - start), *this, depth + 1))
        {
            m_tooDeep = true;
            return false;
        }
        start = next;
    }
    m_body = {};
    return true;
}

CMimeParser::CMimeParser(const CString& message)
{
    CheckInputBound(static_cast<size_t>(message.GetLength()), InputBudget::kMaxMessageChars, InputBound::MessageChars);
    if (CMimeTextReader::HasBareLineFeed(message))
    {
        m_ownText = CMimeTextReader::WithWholeLineEnds(message);
        m_message = m_ownText;
    }
    else
        m_message = message;
    Parse();
}

CMimeParser::CMimeParser(CString&& message)
{
    CheckInputBound(static_cast<size_t>(message.GetLength()), InputBudget::kMaxMessageChars, InputBound::MessageChars);
    m_ownText = std::move(message);
    if (CMimeTextReader::HasBareLineFeed(m_ownText))
        m_ownText = CMimeTextReader::WithWholeLineEnds(m_ownText);
    m_message = m_ownText;
    Parse();
}

CMimePart* CMimeParser::FindShownPart(CMimePart& part, PartChoice choice)
{
    if (!part.IsMultipart())
        return choice == PartChoice::AnyLeaf || RankOf(part) != ShownRank::None ? &part : nullptr;
    // Of the alternatives, the last of the best kind: senders put the richest form last.
    if (choice == PartChoice::Shown && part.GetContentType() == L"multipart/alternative")
    {
        CMimePart* best = nullptr;
        for (CMimePart* child = part.FirstChild(); child; child = child->GetNext())
        {
            CMimePart* shown = FindShownPart(*child, choice);
            if (shown && (!best || RankOf(*shown) >= RankOf(*best)))
                best = shown;
        }
        return best;
    }
    // The root of a related part is its first part; anywhere else the first part that can be shown.
    if (part.GetContentType() == L"multipart/related" && part.FirstChild())
    {
        if (CMimePart* root = FindShownPart(*part.FirstChild(), choice))
            return root;
    }
    for (CMimePart* child = part.FirstChild(); child; child = child->GetNext())
    {
        if (CMimePart* shown = FindShownPart(*child, choice))
            return shown;
    }
    return nullptr;
}

void CMimeParser::Parse()
{
    if (!ParseMessageHeaders())
        return;
    m_root = m_rootHeader.IsEmpty() ? std::make_unique<CMimePart>(m_message, nullptr, 0)
                                    : std::make_unique<CMimePart>(m_rootHeader, m_rootBody);
    if (!m_root->IsParsed())
        return;
    if (!m_root->IsMultipart())
        m_main = m_root.get();
    else
    {
        m_multipart = true;
        m_main = FindShownPart(*m_root, PartChoice::Shown);
        if (!m_main)
            m_main = FindShownPart(*m_root, PartChoice::AnyLeaf);
        // A multipart message without a part is an empty message.
        if (!m_main)
        {
            m_emptyMain = std::make_unique<CMimePart>(kEmptyTextPart, m_root.get(), 1);
            m_main = m_emptyMain.get();
        }
    }
    m_parsed = m_main != nullptr;
    // The page that the document becomes is refused before any part is saved.
    if (m_main && RankOf(*m_main) != ShownRank::None)
        CheckInputBound(m_main->GetDecodedSizeEstimate(), InputBudget::kMaxPageChars, InputBound::PageChars);
}

// A message may end with its header, with or without the empty line after it.
bool CMimeParser::ParseMessageHeaders()
{
    const std::wstring_view text = m_message;
    CLineWalker lines(text);
    std::wstring_view line;
    bool found = false;
    while ((found = lines.Next(line)) && line.empty())
    {
    }
    if (!found)
        return false;

    if (!IsHeaderStart(line))
        return false;
    CString contentType;
    bool collecting = false;
    bool keeping = false;
    do
    {
        if (line.empty())
            break;
        // A folded field goes on in lines that begin with white space.
        keeping = IsKeptField(line) || (keeping && IsBlankStart(line));
        if (keeping)
            m_keptHeader += CString(line) + kCrLf;
        if (const auto value = ValueOf(line, L"Content-Type:"))
        {
            contentType = CString(*value);
            collecting = true;
        }
        else if (IsMessageField(line))
            collecting = false;
        // Only continuation lines: another field must not become part of the content type.
        else if (collecting && (IsBlankStart(line) || StartsWithNoCase(line, L"boundary=")))
            contentType += CString(kCrLf) + line;
        else
            collecting = false;
    } while (lines.Next(line));

    while ((found = lines.Next(line)) && line.empty())
    {
    }
    if (!found)
        return true;
    if (EqualsNoCase(Trimmed(line), kPreamble))
    {
        while ((found = lines.Next(line)) && line.empty())
        {
        }
        if (!found)
            return true;
        m_rootHeader = ContentTypeHeader(contentType);
        m_rootBody = text.substr(static_cast<size_t>(lines.GetStart()));
        return true;
    }

    const int parameter = contentType.FindNoCase(L"boundary=\"");
    if (parameter > 0 && CString(L"\t\n ;").Contains(contentType[parameter - 1]))
    {
        const int start = parameter + 10;
        const int end = contentType.Find(L'"', start);
        if (end > start)
        {
            const CString delimiter = L"--" + contentType.Mid(start, end - start);
            const size_t first = text.find(delimiter);
            if (first != std::wstring_view::npos && text.find(delimiter, first + 2) != std::wstring_view::npos)
            {
                m_rootHeader = ContentTypeHeader(contentType);
                m_rootBody = text.substr(first);
            }
        }
    }
    return true;
}
