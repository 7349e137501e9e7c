#include "filters/docx/DocxXmlReader.h"

#include "filters/docx/DocxXml.h"
#include "model/InputBudget.h"

namespace
{
// Bytes asked of the source at a time; a token longer than this grows the buffer.
constexpr size_t kReadChunk = 1 << 16;
constexpr std::string_view kParagraphName = "w:p";
// How many elements may stand around an element, as the system parser allowed: the walks over a part's tree recurse.
constexpr size_t kMaxAncestors = 256;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

[[noreturn]] void Malformed()
{
    throw CDocxXmlError(E_FAIL);
}

bool IsBlank(char unit)
{
    return unit == ' ' || unit == '\t' || unit == '\r' || unit == '\n';
}

bool IsNameStart(char unit)
{
    const auto code = static_cast<unsigned char>(unit);
    return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') || code == '_' || code == ':' || code >= 0x80;
}

bool IsNameUnit(char unit)
{
    return IsNameStart(unit) || (unit >= '0' && unit <= '9') || unit == '-' || unit == '.';
}

bool IsName(std::string_view name)
{
    return !name.empty() && IsNameStart(name[0]) && std::ranges::all_of(name.substr(1), IsNameUnit);
}

// The UTF-8 bytes of U+FFFE and U+FFFF, which are not characters.
constexpr unsigned char kNonCharacterLead = 0xEF;
constexpr unsigned char kNonCharacterMiddle = 0xBF;
constexpr unsigned char kNonCharacterLast[] = {0xBE, 0xBF};

bool IsNonCharacterAt(std::string_view text, size_t index)
{
    return index + 2 < text.size() && static_cast<unsigned char>(text[index + 1]) == kNonCharacterMiddle &&
           std::ranges::find(kNonCharacterLast, static_cast<unsigned char>(text[index + 2])) !=
               std::end(kNonCharacterLast);
}

// Of the control characters, only blanks may stand in a part, and U+FFFE and U+FFFF not at all.
bool IsForbiddenAt(std::string_view text, size_t index)
{
    const auto unit = static_cast<unsigned char>(text[index]);
    return (unit < 0x20 && !IsBlank(static_cast<char>(unit))) ||
           (unit == kNonCharacterLead && IsNonCharacterAt(text, index));
}

void CheckCharacters(std::string_view text)
{
    for (size_t index = 0; index < text.size(); ++index)
        if (IsForbiddenAt(text, index))
            Malformed();
}

// A document type or an entity declaration named anywhere in the markup, even inside a comment, refuses the part.
void CheckNoDeclarations(std::string_view content)
{
    if (content.find("<!DOCTYPE") != std::string_view::npos || content.find("<!ENTITY") != std::string_view::npos)
        throw CDocxXmlError(E_INVALIDARG);
}

// Writes a code point as one UTF-16 unit, or as a surrogate pair above U+FFFF; returns how many units it wrote.
size_t EncodeUtf16(uint32_t code, wchar_t* units)
{
    if (code < 0x10000)
    {
        units[0] = static_cast<wchar_t>(code);
        return 1;
    }
    units[0] = static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
    units[1] = static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    return 2;
}

bool IsXmlCharacter(uint32_t code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// The character that a reference names (the text between '&' and ';'); none for one that names no character.
std::optional<uint32_t> ReferencedCharacter(std::string_view reference)
{
    static constexpr std::pair<std::string_view, uint32_t> kEntities[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
    if (!reference.starts_with('#'))
    {
        for (const auto& [name, code] : kEntities)
            if (reference == name)
                return code;
        return std::nullopt;
    }
    reference.remove_prefix(1);
    const bool hex = reference.starts_with('x');
    if (hex)
        reference.remove_prefix(1);
    if (reference.empty())
        return std::nullopt;
    uint32_t code = 0;
    for (const char unit : reference)
    {
        int digit = unit >= '0' && unit <= '9' ? unit - '0' : -1;
        if (hex && digit < 0)
            digit = unit >= 'a' && unit <= 'f' ? unit - 'a' + 10 : unit >= 'A' && unit <= 'F' ? unit - 'A' + 10 : -1;
        if (digit < 0)
            return std::nullopt;
        code = code * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
        if (code > 0x10FFFF)
            return std::nullopt;
    }
    if (!IsXmlCharacter(code))
        return std::nullopt;
    return code;
}

// Decodes well-formed UTF-8 into `into`, which has room for a unit a byte; the units written, or none at the first
// byte that begins no character (or an encoded surrogate, or an overlong form).
std::optional<size_t> DecodeWellFormedUtf8(std::string_view bytes, wchar_t* into)
{
    const auto* unit = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* end = unit + bytes.size();
    wchar_t* out = into;
    while (unit < end)
    {
        const uint32_t lead = *unit;
        if (lead < 0x80)
        {
            *out++ = static_cast<wchar_t>(lead);
            ++unit;
            continue;
        }
        const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        if (length == 0 || lead > 0xF4 || end - unit < length)
            return std::nullopt;
        uint32_t code = lead & (0xFF >> (length + 1));
        for (int index = 1; index < length; ++index)
        {
            if ((unit[index] & 0xC0) != 0x80)
                return std::nullopt;
            code = code << 6 | (unit[index] & 0x3F);
        }
        constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        out += EncodeUtf16(code, out);
        unit += length;
    }
    return static_cast<size_t>(out - into);
}

// Appends UTF-8 bytes that hold no reference as UTF-16. Bytes that are not well formed are decoded as the system
// decodes them, each that begins no character becoming U+FFFD.
void AppendUtf8(std::string_view bytes, std::wstring& into)
{
    if (bytes.empty())
        return;
    const size_t at = into.size();
    into.resize(at + bytes.size());
    if (const std::optional<size_t> units = DecodeWellFormedUtf8(bytes, into.data() + at))
    {
        into.resize(at + *units);
        return;
    }
    into.resize(at);
    const int length = static_cast<int>(bytes.size());
    const int units = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), length, nullptr, 0);
    if (units <= 0)
        return;
    into.resize(at + static_cast<size_t>(units));
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), length, into.data() + at, units);
}

// Line ends become '\n'; in an attribute's value every blank becomes a space. Applies to text as written, not to what
// a reference gives.
void NormaliseWritten(std::wstring& text, size_t from, bool attribute)
{
    size_t to = from;
    for (size_t index = from; index < text.size(); ++index)
    {
        wchar_t unit = text[index];
        if (unit == L'\r')
        {
            if (index + 1 < text.size() && text[index + 1] == L'\n')
                continue;
            unit = L'\n';
        }
        if (attribute && (unit == L'\n' || unit == L'\t'))
            unit = L' ';
        text[to++] = unit;
    }
    text.resize(to);
}

} // namespace

size_t CXmlSpanSource::Read(std::span<uint8_t> into)
{
    const size_t count = std::min(into.size(), m_bytes.size());
    std::memcpy(into.data(), m_bytes.data(), count);
    m_bytes = m_bytes.subspan(count);
    return count;
}

CXmlPullReader::CXmlPullReader(CXmlByteSource& source) : m_source(source) {}

bool CXmlPullReader::Have(size_t count)
{
    if (m_end - m_position >= count)
        return true;
    if (m_position > 0)
    {
        std::memmove(m_buffer.data(), m_buffer.data() + m_position, m_end - m_position);
        m_end -= m_position;
        m_position = 0;
    }
    while (m_end < count && !m_atEnd)
    {
        if (m_buffer.size() < m_end + kReadChunk)
            m_buffer.resize(std::max(m_buffer.size() * 2, m_end + kReadChunk));
        const size_t read = m_source.Read(std::span<uint8_t>(m_buffer.data() + m_end, m_buffer.size() - m_end));
        if (read == 0)
            m_atEnd = true;
        m_end += read;
    }
    return m_end >= count;
}

size_t CXmlPullReader::Find(std::string_view what, size_t from)
{
    for (;;)
    {
        const std::string_view held = View(0, m_end - m_position);
        if (const size_t found = held.find(what, from); found != std::string_view::npos)
            return found;
        from = std::max(from, held.size() >= what.size() ? held.size() - what.size() + 1 : 0);
        if (!Have(held.size() + 1))
            return std::string_view::npos;
    }
}

size_t CXmlPullReader::FindTagEnd()
{
    // Each run of blanks outside the values is squeezed to its first blank as the tag is read, so that a tag padded
    // with blanks is not held: between attributes many blanks mean what one does.
    char quote = 0;
    size_t offset = 1; // of the next unit to look at
    size_t kept = 1;   // the units of the tag kept so far, in front of `offset`
    for (;;)
    {
        char* held = reinterpret_cast<char*>(m_buffer.data()) + m_position;
        const size_t count = m_end - m_position;
        while (offset < count)
        {
            const size_t from = offset;
            const char unit = held[offset++];
            bool ends = false;
            if (quote)
            {
                // Most of a tag is inside its values: go straight to the closing quote.
                const void* close = std::memchr(held + from, quote, count - from);
                offset = close ? static_cast<size_t>(static_cast<const char*>(close) - held) + 1 : count;
                if (close)
                    quote = 0;
            }
            else if (unit == '"' || unit == '\'')
                quote = unit;
            else if (unit == '<')
                Malformed();
            else if (IsBlank(unit) && IsBlank(held[kept - 1]))
                continue;
            else
                ends = unit == '>';
            if (kept != from)
                std::memmove(held + kept, held + from, offset - from);
            kept += offset - from;
            if (ends)
            {
                // What follows the tag closes up behind it.
                if (kept != offset)
                {
                    std::memmove(held + kept, held + offset, count - offset);
                    m_end -= offset - kept;
                }
                return kept - 1;
            }
        }
        m_end = m_position + kept;
        offset = kept;
        if (!Have(kept + 1))
            return std::string_view::npos;
    }
}

void CXmlPullReader::CheckText(std::string_view text)
{
    for (size_t index = 0; index < text.size(); ++index)
    {
        if (IsForbiddenAt(text, index))
            Malformed();
        if (text[index] == '&')
        {
            const size_t end = text.find(';', index + 1);
            if (end == std::string_view::npos || !ReferencedCharacter(text.substr(index + 1, end - index - 1)))
                Malformed();
            index = end;
        }
    }
}

void CXmlPullReader::Decode(std::string_view raw, bool attribute, std::wstring& into)
{
    while (!raw.empty())
    {
        const size_t amp = raw.find('&');
        const size_t from = into.size();
        AppendUtf8(raw.substr(0, amp), into);
        NormaliseWritten(into, from, attribute);
        if (amp == std::string_view::npos)
            return;
        const size_t end = raw.find(';', amp + 1);
        const std::optional<uint32_t> code =
            end == std::string_view::npos ? std::nullopt : ReferencedCharacter(raw.substr(amp + 1, end - amp - 1));
        if (!code)
            Malformed();
        wchar_t units[2];
        into.append(units, EncodeUtf16(*code, units));
        raw.remove_prefix(end + 1);
    }
}

void CXmlPullReader::DecodeLiteral(std::string_view raw, std::wstring& into)
{
    const size_t from = into.size();
    AppendUtf8(raw, into);
    NormaliseWritten(into, from, false);
}

void CXmlPullReader::Pop()
{
    m_openNames.resize(m_openStarts.back());
    m_openStarts.pop_back();
    const size_t declared = m_declaredMarks.back();
    m_declaredMarks.pop_back();
    if (declared < m_declared.size())
    {
        m_declaredPrefixes.resize(m_declared[declared].first);
        m_declared.resize(declared);
    }
}

void CXmlPullReader::DeclarePrefixes()
{
    m_declaredMarks.push_back(m_declared.size());
    constexpr std::string_view kDeclaration = "xmlns:";
    for (const RawAttribute& attribute : m_attributes)
        if (attribute.name.starts_with(kDeclaration))
        {
            m_declared.emplace_back(m_declaredPrefixes.size(), attribute.name.size() - kDeclaration.size());
            m_declaredPrefixes += attribute.name.substr(kDeclaration.size());
        }
}

bool CXmlPullReader::IsPrefixDeclared() const
{
    // A name of two colons or more has no prefix to look up; "xml" needs no declaration.
    const size_t colon = m_name.find(':');
    if (colon == std::string_view::npos || colon == 0 || m_name.find(':', colon + 1) != std::string_view::npos)
        return true;
    const std::string_view prefix = m_name.substr(0, colon);
    if (prefix == "xml")
        return true;
    const std::string_view declared = m_declaredPrefixes;
    for (auto at = m_declared.rbegin(); at != m_declared.rend(); ++at)
        if (declared.substr(at->first, at->second) == prefix)
            return true;
    return false;
}

void CXmlPullReader::ReadDeclaration()
{
    m_started = true;
    if (Have(kByteOrderMark.size()) && View(0, kByteOrderMark.size()) == kByteOrderMark)
        Consume(kByteOrderMark.size());
    // The declaration's encoding does not apply: the bytes are read as UTF-8.
    constexpr std::string_view kDeclaration = "<?xml";
    if (Have(kDeclaration.size()) && View(0, kDeclaration.size()) == kDeclaration)
    {
        const size_t end = Find("?>", kDeclaration.size());
        if (end == std::string_view::npos)
            Malformed();
        Consume(end + 2);
    }
}

XmlToken CXmlPullReader::Next()
{
    if (m_popPending)
    {
        m_popPending = false;
        Pop();
    }
    if (!m_started)
        ReadDeclaration();
    m_attributes.clear();
    m_empty = false;
    for (;;)
    {
        if (!Have(1))
        {
            if (!m_openStarts.empty() || !m_rootSeen)
                Malformed();
            return XmlToken::End;
        }
        if (m_buffer[m_position] == '<')
            return ReadMarkup();
        if (SkipLongBlankRun())
            continue;
        size_t end = Find("<");
        if (end == std::string_view::npos)
            end = m_end - m_position;
        m_content = View(0, end);
        Consume(end);
        CheckText(m_content);
        if (m_content.find("]]>") != std::string_view::npos)
            Malformed();
        if (!m_openStarts.empty())
            return XmlToken::Text;
        // Outside the root only blanks may stand.
        if (!std::ranges::all_of(m_content, IsBlank))
            Malformed();
    }
}

bool CXmlPullReader::SkipLongBlankRun()
{
    size_t blanks = 0;
    bool passed = false;
    for (;;)
    {
        const char* held = reinterpret_cast<const char*>(m_buffer.data()) + m_position;
        const size_t count = m_end - m_position;
        while (blanks < count && IsBlank(held[blanks]))
            ++blanks;
        if (blanks < count)
            break;
        if (blanks > kReadChunk)
        {
            Consume(blanks);
            blanks = 0;
            passed = true;
        }
        if (!Have(blanks + 1))
            break;
    }
    if (passed)
        Consume(blanks);
    return passed;
}

XmlToken CXmlPullReader::ReadMarkup()
{
    if (!Have(2))
        Malformed();
    const char second = static_cast<char>(m_buffer[m_position + 1]);
    if (second == '?')
    {
        const size_t end = Find("?>", 2);
        if (end == std::string_view::npos)
            Malformed();
        const std::string_view inside = View(2, end - 2);
        const size_t blank = std::ranges::find_if(inside, IsBlank) - inside.begin();
        m_name = inside.substr(0, blank);
        m_content = blank < inside.size() ? inside.substr(blank + 1) : std::string_view();
        CheckCharacters(m_content);
        CheckNoDeclarations(m_content);
        Consume(end + 2);
        if (!IsName(m_name) ||
            (m_name.size() == 3 && (m_name[0] | 0x20) == 'x' && (m_name[1] | 0x20) == 'm' && (m_name[2] | 0x20) == 'l'))
            Malformed();
        return XmlToken::Instruction;
    }
    if (second == '!')
    {
        constexpr std::string_view kComment = "<!--";
        constexpr std::string_view kCData = "<![CDATA[";
        constexpr std::string_view kDocumentType = "<!DOCTYPE";
        if (Have(kComment.size()) && View(0, kComment.size()) == kComment)
        {
            const size_t end = Find("--", kComment.size());
            if (end == std::string_view::npos || !Have(end + 3) || m_buffer[m_position + end + 2] != '>')
                Malformed();
            m_content = View(kComment.size(), end - kComment.size());
            CheckCharacters(m_content);
            CheckNoDeclarations(m_content);
            Consume(end + 3);
            return XmlToken::Comment;
        }
        if (Have(kCData.size()) && View(0, kCData.size()) == kCData)
        {
            const size_t end = Find("]]>", kCData.size());
            if (end == std::string_view::npos || m_openStarts.empty())
                Malformed();
            m_content = View(kCData.size(), end - kCData.size());
            CheckCharacters(m_content);
            CheckNoDeclarations(m_content);
            Consume(end + 3);
            return XmlToken::CData;
        }
        // A package part has no use for a document type; refusing it keeps entities from reaching outside.
        if (Have(kDocumentType.size()) && View(0, kDocumentType.size()) == kDocumentType)
            throw CDocxXmlError(E_INVALIDARG);
        Malformed();
    }
    const size_t end = FindTagEnd();
    if (end == std::string_view::npos)
        Malformed();
    return second == '/' ? ReadEndTag(end) : ReadStartTag(end);
}

XmlToken CXmlPullReader::ReadEndTag(size_t end)
{
    std::string_view name = View(2, end - 2);
    while (!name.empty() && IsBlank(name.back()))
        name.remove_suffix(1);
    if (m_openStarts.empty() || name != std::string_view(m_openNames).substr(m_openStarts.back()))
        Malformed();
    m_name = name;
    Consume(end + 1);
    Pop();
    return XmlToken::EndElement;
}

XmlToken CXmlPullReader::ReadStartTag(size_t end)
{
    std::string_view inside = View(1, end - 1);
    if (inside.ends_with('/'))
    {
        m_empty = true;
        inside.remove_suffix(1);
    }
    const size_t nameEnd = std::ranges::find_if(inside, IsBlank) - inside.begin();
    m_name = inside.substr(0, nameEnd);
    if (!IsName(m_name))
        Malformed();
    std::string_view rest = inside.substr(nameEnd);
    for (;;)
    {
        const size_t before = rest.size();
        while (!rest.empty() && IsBlank(rest.front()))
            rest.remove_prefix(1);
        if (rest.empty())
            break;
        if (rest.size() == before) // attributes stand apart
            Malformed();
        const size_t equals = rest.find('=');
        if (equals == std::string_view::npos)
            Malformed();
        std::string_view name = rest.substr(0, equals);
        while (!name.empty() && IsBlank(name.back()))
            name.remove_suffix(1);
        rest.remove_prefix(equals + 1);
        while (!rest.empty() && IsBlank(rest.front()))
            rest.remove_prefix(1);
        if (!IsName(name) || rest.empty() || (rest.front() != '"' && rest.front() != '\''))
            Malformed();
        const size_t close = rest.find(rest.front(), 1);
        if (close == std::string_view::npos)
            Malformed();
        const std::string_view value = rest.substr(1, close - 1);
        if (value.find('<') != std::string_view::npos)
            Malformed();
        CheckText(value);
        for (const RawAttribute& other : m_attributes)
            if (other.name == name)
                Malformed();
        m_attributes.push_back({name, value});
        rest.remove_prefix(close + 1);
    }
    if (m_openStarts.empty())
    {
        if (m_rootSeen)
            Malformed();
        m_rootSeen = true;
    }
    if (m_openStarts.size() > kMaxAncestors)
        Malformed();
    CheckInputBound(++m_elements, InputBudget::kMaxElements, InputBound::Elements);
    if (m_name == kParagraphName)
        CheckInputBound(++m_paragraphs, InputBudget::kMaxParagraphs, InputBound::Paragraphs);
    m_openStarts.push_back(m_openNames.size());
    m_openNames += m_name;
    DeclarePrefixes();
    // An element whose prefix is not declared goes by its local name, as the system parser named it.
    if (!IsPrefixDeclared())
        m_name.remove_prefix(m_name.find(':') + 1);
    m_popPending = m_empty;
    Consume(end + 1);
    return XmlToken::StartElement;
}
