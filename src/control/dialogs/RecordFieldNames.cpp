#include "control/dialogs/RecordFieldNames.h"

#include "control/TavoXCtrl.h"
#include "document/ControlOptions.h"
#include "document/TavoWordDoc.h"
#include "framework/core/File.h"
#include "framework/core/Module.h"
#include "net/download/Downloads.h"

namespace
{
constexpr size_t kMaxNameBytes = 30;

// The first bytes of a line, no more than the limit and ending on a whole character of the ANSI code page.
std::string_view CutAtCharacter(std::string_view line)
{
    size_t end = 0;
    while (end < line.size())
    {
        const size_t width = IsDBCSLeadByte(static_cast<BYTE>(line[end])) && end + 1 < line.size() ? 2 : 1;
        if (end + width > kMaxNameBytes)
            break;
        end += width;
    }
    return line.substr(0, end);
}

CString AnsiToString(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(std::max(length, 0)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
    return CString(std::move(text));
}

// Where the file of that name is: in the control's own folder when it names no folder.
CString LocalPathOf(const CString& name)
{
    if (name.Find(L'\\', 1) >= 0)
        return name;
    const CString module = GetModulePath();
    return GetFolderOf(module) + CString(Trimmed(name, L"\\"));
}
} // namespace

std::vector<CString> ParseRecordFieldNames(std::string_view bytes)
{
    std::vector<CString> names;
    size_t start = 0;
    while (start < bytes.size())
    {
        const size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
        if (const std::string_view line = CutAtCharacter(bytes.substr(start, end - start)); !line.empty())
            names.push_back(AnsiToString(line));
        start = end + 1;
        if (end < bytes.size() && bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n')
            ++start;
    }
    return names;
}

std::vector<CString> ReadRecordFieldNames(const CTavoWordDoc& document)
{
    const CTavoXCtrl* control = document.GetControl();
    const CString name = control ? control->GetOptions().RecordFileName : CString();
    if (name.IsEmpty())
        return {};
    if (!name.Contains(L"://"))
    {
        const std::optional<ByteVector> bytes = ReadFileBytes(LocalPathOf(name));
        return bytes ? ParseRecordFieldNames(AsChars(*bytes)) : std::vector<CString>();
    }
    const CString cached = DownloadUrlToCache(&control->GetControllingUnknown(), name, DownloadProgress::Hidden);
    if (cached.IsEmpty())
        return {};
    const std::optional<ByteVector> bytes = ReadFileBytes(cached);
    // Only a copy that came over the network is ours to delete; a local address may name the user's own file.
    if (!StartsWithNoCase(name, L"file:") && !EqualsNoCase(GetFullPath(cached), GetFullPath(name)))
        ::DeleteFileW(cached.c_str());
    return bytes ? ParseRecordFieldNames(AsChars(*bytes)) : std::vector<CString>();
}
