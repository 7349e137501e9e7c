#include "framework/core/NamedPaths.h"

namespace
{
constexpr std::wstring_view kFileScheme = L"file:";
// Escapes inside escapes are decoded this many times over; an address reader decodes once or twice.
constexpr int kMostDecodings = 4;
constexpr std::wstring_view kOpenSchemes[] = {L"http", L"https", L"ftp", L"cid", L"file"};

struct Reach
{
    PathReach reach = PathReach::Local;
    CString machine;
};

bool IsSeparator(wchar_t unit)
{
    return unit == L'\\' || unit == L'/';
}

size_t CountSeparators(std::wstring_view text)
{
    size_t count = 0;
    while (count < text.size() && IsSeparator(text[count]))
        ++count;
    return count;
}

// Up to the next separator.
std::wstring_view FirstSegment(std::wstring_view text)
{
    const auto end = std::ranges::find_if(text, IsSeparator);
    return text.substr(0, static_cast<size_t>(end - text.begin()));
}

// "C:" or the old "C|", alone or before a separator.
bool IsDriveRoot(std::wstring_view text)
{
    return text.size() >= 2 && IsAsciiLetter(text[0]) && (text[1] == L':' || text[1] == L'|') &&
           (text.size() == 2 || IsSeparator(text[2]));
}

// Address readers drop tabs and line ends anywhere, and blanks and control characters at the ends.
CString Cleaned(std::wstring_view text)
{
    CString kept;
    for (const wchar_t unit : text)
    {
        if (unit != L'\t' && unit != L'\r' && unit != L'\n')
            kept += unit;
    }
    std::wstring_view view = kept.View();
    while (!view.empty() && view.front() <= L' ')
        view.remove_prefix(1);
    while (!view.empty() && view.back() <= L' ')
        view.remove_suffix(1);
    return CString(view);
}

// "%5C" and "%u005C" of ASCII characters; other escapes stay as they are, for they cannot make a separator.
CString DecodeAsciiEscapes(std::wstring_view text)
{
    constexpr int kFirstNonAscii = 0x80;
    const auto hex = [&](size_t at, size_t digits) {
        int value = 0;
        for (size_t index = at; index < at + digits; ++index)
        {
            const int digit = index < text.size() ? HexDigitValue(text[index]) : -1;
            if (digit < 0)
                return -1;
            value = value * 16 + digit;
        }
        return value;
    };
    CString decoded;
    for (size_t index = 0; index < text.size(); ++index)
    {
        if (text[index] == L'%')
        {
            const bool isWide = index + 1 < text.size() && (text[index + 1] == L'u' || text[index + 1] == L'U');
            const int value = isWide ? hex(index + 2, 4) : hex(index + 1, 2);
            if (value >= 0 && value < kFirstNonAscii)
            {
                decoded += static_cast<wchar_t>(value);
                index += isWide ? 5 : 2;
                continue;
            }
        }
        decoded += text[index];
    }
    return decoded;
}

// After "\\?\", "\\.\" or "\??\": a share, a drive, or some other device.
Reach ReachInNamespace(std::wstring_view rest)
{
    constexpr std::wstring_view kShares = L"UNC";
    if (StartsWithNoCase(rest, kShares) && (rest.size() == kShares.size() || IsSeparator(rest[kShares.size()])))
    {
        rest.remove_prefix(kShares.size());
        rest.remove_prefix(CountSeparators(rest));
        return {PathReach::OtherMachine, ToLower(FirstSegment(rest))};
    }
    return {IsDriveRoot(rest) ? PathReach::Local : PathReach::Device, {}};
}

Reach ReachOfPath(std::wstring_view path)
{
    constexpr size_t kPrefixLength = 4;
    const bool isNtPrefix = path.size() >= kPrefixLength && IsSeparator(path[0]) && path[1] == L'?' &&
                            path[2] == L'?' && IsSeparator(path[3]);
    if (isNtPrefix)
        return ReachInNamespace(path.substr(kPrefixLength));
    if (path.size() < 2 || !IsSeparator(path[0]) || !IsSeparator(path[1]))
        return {};
    if (path.size() >= kPrefixLength && (path[2] == L'?' || path[2] == L'.') && IsSeparator(path[3]))
        return ReachInNamespace(path.substr(kPrefixLength));
    // Any run of two or more separators begins a share.
    return {PathReach::OtherMachine, ToLower(FirstSegment(path.substr(CountSeparators(path))))};
}

Reach ReachOfSpelling(std::wstring_view text)
{
    if (!StartsWithNoCase(text, kFileScheme))
        return ReachOfPath(text);
    std::wstring_view rest = text.substr(kFileScheme.size());
    const size_t separators = CountSeparators(rest);
    rest.remove_prefix(separators);
    if (separators == 2)
    {
        // "file://host/share"; an empty host or a drive is the local machine.
        const std::wstring_view host = FirstSegment(rest);
        if (host.empty() || IsDriveRoot(host))
            return {};
        return {PathReach::OtherMachine, ToLower(host)};
    }
    // "file:////host/share" is read as a share; one or three slashes lead to the local disks.
    return separators >= 4 ? ReachOfPath(CString(L"\\\\") + rest) : Reach();
}

Reach Classify(std::wstring_view pathOrAddress)
{
    CString spelling = Cleaned(pathOrAddress);
    Reach worst = ReachOfSpelling(spelling);
    for (int round = 0; round < kMostDecodings && worst.reach != PathReach::OtherMachine; ++round)
    {
        CString decoded = Cleaned(DecodeAsciiEscapes(spelling.View()));
        if (decoded == spelling)
            break;
        spelling = std::move(decoded);
        if (Reach reach = ReachOfSpelling(spelling); reach.reach != PathReach::Local)
            worst = std::move(reach);
    }
    return worst;
}

// The scheme of an address, in lower case; empty for a path. A single letter is a drive.
CString SchemeOf(std::wstring_view text)
{
    const size_t colon = text.find(L':');
    if (colon == std::wstring_view::npos || colon < 2 || !IsAsciiLetter(text[0]))
        return {};
    const std::wstring_view scheme = text.substr(0, colon);
    const bool wellFormed = std::ranges::all_of(scheme, [](wchar_t unit) {
        return IsAsciiLetter(unit) || IsAsciiDigit(unit) || unit == L'+' || unit == L'-' || unit == L'.';
    });
    return wellFormed ? ToLower(scheme) : CString();
}

std::vector<CString>& ReceivedFolders()
{
    thread_local std::vector<CString> folders;
    return folders;
}

// The local path that a spelling leads to, in full and in lower case: "file:" addresses lose their scheme and the
// slashes before the drive, and "..", "." and doubled separators are resolved, as opening it would.
CString FullLocalPath(std::wstring_view spelling)
{
    if (StartsWithNoCase(spelling, kFileScheme))
    {
        spelling.remove_prefix(kFileScheme.size());
        const size_t separators = CountSeparators(spelling);
        if (IsDriveRoot(spelling.substr(separators)))
            spelling.remove_prefix(separators);
    }
    CString path(spelling);
    path.Replace(L'/', L'\\');
    const DWORD room = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (room == 0)
        return {};
    std::wstring full(room, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), room, full.data(), nullptr);
    if (length == 0 || length >= room)
        return {};
    full.resize(length);
    return ToLower(full);
}

// Every spelling that an address reader may make of it, its escapes decoded once or more, must lie in the folder.
bool IsInReceivedFolder(std::wstring_view pathOrAddress, const CString& folder)
{
    CString spelling = Cleaned(pathOrAddress);
    for (int round = 0; round <= kMostDecodings; ++round)
    {
        const CString full = FullLocalPath(spelling.View());
        if (full.IsEmpty() || !full.StartsWith(folder.View()))
            return false;
        CString decoded = Cleaned(DecodeAsciiEscapes(spelling.View()));
        if (decoded == spelling)
            return true;
        spelling = std::move(decoded);
    }
    return false;
}

std::vector<CString>& ChosenMachines()
{
    thread_local std::vector<CString> machines;
    return machines;
}
} // namespace

PathReach GetPathReach(std::wstring_view pathOrAddress)
{
    return Classify(pathOrAddress).reach;
}

CString GetMachineOf(std::wstring_view pathOrAddress)
{
    Reach reach = Classify(pathOrAddress);
    return reach.reach == PathReach::OtherMachine ? std::move(reach.machine) : CString();
}

bool IsRefusedAsReceived(std::wstring_view pathOrAddress)
{
    if (ReceivedFolders().empty() || Classify(pathOrAddress).reach != PathReach::Local)
        return false;
    const CString scheme = SchemeOf(Cleaned(pathOrAddress).View());
    if (!scheme.IsEmpty() && scheme != L"file")
        return false;
    return !IsInReceivedFolder(pathOrAddress, ReceivedFolders().back());
}

bool MayOpenNamedPath(std::wstring_view pathOrAddress)
{
    const Reach reach = Classify(pathOrAddress);
    if (IsRefusedAsReceived(pathOrAddress))
        return false;
    if (reach.reach == PathReach::Device)
        return false;
    if (reach.reach == PathReach::OtherMachine)
        return !reach.machine.IsEmpty() && std::ranges::find(ChosenMachines(), reach.machine) != ChosenMachines().end();
    const CString scheme = SchemeOf(Cleaned(pathOrAddress).View());
    return scheme.IsEmpty() || std::ranges::find(kOpenSchemes, scheme.View()) != std::end(kOpenSchemes);
}

CReceivedContent::CReceivedContent(std::wstring_view ownFolder)
{
    // Without a folder nothing is admitted: no path holds a bar.
    CString folder = FullLocalPath(ownFolder);
    if (!folder.IsEmpty() && !folder.EndsWith(L"\\"))
        folder += L'\\';
    ReceivedFolders().push_back(folder.IsEmpty() ? CString(L"|") : std::move(folder));
}

CReceivedContent::~CReceivedContent()
{
    ReceivedFolders().pop_back();
}

CChosenPath::CChosenPath(std::wstring_view path)
{
    CString machine = GetMachineOf(path);
    if (machine.IsEmpty())
        return;
    ChosenMachines().push_back(std::move(machine));
    m_pushed = true;
}

CChosenPath::~CChosenPath()
{
    if (m_pushed)
        ChosenMachines().pop_back();
}
