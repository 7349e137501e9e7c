#include "net/smtp/MailAddress.h"

namespace
{
constexpr std::wstring_view kAtomSymbols = L"!#$%&'*+-/=?^_`{|}~";
// Letters beyond ASCII are taken as they are, for addresses and names in other scripts; the second block of
// control characters is not.
constexpr wchar_t kFirstLetterBeyondAscii = 0xA0;

bool IsAsciiAlnum(wchar_t unit)
{
    return IsAsciiLetter(unit) || IsAsciiDigit(unit);
}

bool IsAtomCharacter(wchar_t unit)
{
    return unit >= kFirstLetterBeyondAscii || IsAsciiAlnum(unit) || kAtomSymbols.find(unit) != std::wstring_view::npos;
}

// Atoms joined by single dots, none of them empty.
bool IsDotAtom(std::wstring_view text, bool (*isAtomCharacter)(wchar_t))
{
    if (text.empty() || text.front() == L'.' || text.back() == L'.' || text.find(L"..") != std::wstring_view::npos)
        return false;
    return std::ranges::all_of(text, [&](wchar_t unit) { return unit == L'.' || isAtomCharacter(unit); });
}

bool IsDomainCharacter(wchar_t unit)
{
    return unit >= kFirstLetterBeyondAscii || IsAsciiAlnum(unit) || unit == L'-';
}

// An address literal such as "[192.0.2.1]" or "[IPv6:2001:db8::1]".
bool IsDomainLiteral(std::wstring_view text)
{
    if (text.size() < 3 || text.front() != L'[' || text.back() != L']')
        return false;
    return std::ranges::all_of(text.substr(1, text.size() - 2),
                               [](wchar_t unit) { return IsAsciiAlnum(unit) || unit == L'.' || unit == L':'; });
}

bool IsMailbox(std::wstring_view text)
{
    const size_t at = text.rfind(L'@');
    if (at == std::wstring_view::npos)
        return false;
    const std::wstring_view local = text.substr(0, at);
    const std::wstring_view domain = text.substr(at + 1);
    return IsDotAtom(local, IsAtomCharacter) && (IsDotAtom(domain, IsDomainCharacter) || IsDomainLiteral(domain));
}

// A quoted text with its escapes, or words of atoms and dots parted by blanks.
bool IsDisplayName(std::wstring_view text)
{
    if (std::ranges::any_of(
            text, [](wchar_t unit) { return unit < L' ' || (unit >= 0x7F && unit < kFirstLetterBeyondAscii); }))
        return false;
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"')
    {
        for (size_t index = 1; index + 1 < text.size(); ++index)
        {
            if (text[index] == L'"')
                return false;
            if (text[index] == L'\\' && ++index + 1 >= text.size())
                return false;
        }
        return true;
    }
    return std::ranges::all_of(text,
                               [](wchar_t unit) { return unit == L' ' || unit == L'.' || IsAtomCharacter(unit); });
}
} // namespace

std::optional<MailAddress> ParseMailAddress(std::wstring_view text)
{
    text = Trimmed(text);
    MailAddress address;
    if (!text.empty() && text.back() == L'>')
    {
        const size_t open = text.find(L'<');
        if (open == std::wstring_view::npos || text.find(L'<', open + 1) != std::wstring_view::npos ||
            text.find(L'>') != text.size() - 1)
            return std::nullopt;
        const std::wstring_view name = Trimmed(text.substr(0, open));
        const std::wstring_view mailbox = text.substr(open + 1, text.size() - open - 2);
        if (!IsDisplayName(name) || !IsMailbox(mailbox))
            return std::nullopt;
        address.displayName = CString(name);
        address.mailbox = CString(mailbox);
        return address;
    }
    if (!IsMailbox(text))
        return std::nullopt;
    address.mailbox = CString(text);
    return address;
}

CString EnvelopeText(const MailAddress& address)
{
    return L"<" + address.mailbox + L">";
}

CString HeaderText(const MailAddress& address)
{
    const CString bracketed = L"<" + address.mailbox + L">";
    return address.displayName.IsEmpty() ? bracketed : address.displayName + L" " + bracketed;
}
