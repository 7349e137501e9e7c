#pragma once

#include "framework/core/Handle.h"
#include "framework/core/String.h"

// Temporary files and look-ups in the system. A folder has no closing backslash. Failures give an empty text.

// Created when it is missing.
CString GetTempFolder();
// A file title, without folder and extension, that is free in `folder`; an empty folder means the temporary one.
CString GetUniqueTempName(const CString& folder = {});
// Such a title behind its folder.
CString MakeTempFilePath(const CString& folder = {});
// A path in the temporary folder, without extension, that no other process is given while this lives: the empty file
// that claims the name stays until then. Files made from the path with an extension are the holder's to delete.
class CTempFileClaim
{
public:
    CTempFileClaim();
    ~CTempFileClaim();
    CTempFileClaim(const CTempFileClaim&) = delete;
    CTempFileClaim& operator=(const CTempFileClaim&) = delete;

    // Empty when no name could be claimed.
    const CString& GetPath() const { return m_path; }

private:
    CString m_claim;
    CString m_path;
};

// A numbered folder made fresh, held until the object ends: while it is held, another claim, of this process or
// another, passes over it. Hold it for as long as the files in it are being written.
class [[nodiscard]] CTempFolderClaim
{
public:
    CTempFolderClaim() = default;
    CTempFolderClaim(CString path, CKernelHandle lock) : m_path(std::move(path)), m_lock(std::move(lock)) {}

    // False when no folder was free.
    explicit operator bool() const { return !m_path.IsEmpty(); }
    // The folder, or the file in it, that was asked for; empty when no folder was free.
    const CString& GetPath() const { return m_path; }

private:
    CString m_path;
    CKernelHandle m_lock;
};

// "tavotemp.htm" in a numbered folder. The numbers come in turn; a folder that is held, that g_isTempFolderInUse
// names, or that cannot be made fresh because what stands at its name cannot be removed, is passed over.
CTempFolderClaim GetTempHtmlPath();
// "tavoclip.htm" in a numbered folder of the clipboard's own.
CTempFolderClaim GetClipHtmlPath();
// The numbered folder itself.
CTempFolderClaim GetTempHtmlFolder();
// Whether files in a numbered folder are still in use, so that the folder must not be emptied for reuse. Set by the
// control while documents refer to such files; unset, every folder may be reused.
inline std::function<bool(const CString& folder)> g_isTempFolderInUse;

// Why no numbered folder could be claimed: no temporary folder at all, or every folder in use.
CString DescribeUnclaimedFolder();

// True when everything below the folder could be deleted; the folder itself goes too on request. A symbolic link or a
// junction goes itself, never what it leads to; where the system cannot remove a link itself, the link stays and the
// result is false. A folder that is itself a link is not emptied.
bool DeleteFolderContents(const CString& folder, bool removeFolder);
// A numbered folder that a message left, marked when it was made, so that it can be removed later: MarkTempFolder
// gives the mark (empty when none could be left). The folder goes, with all in it, only while no one holds it, no
// document uses it and it is still the folder that was marked, not one made again at its number since.
CString MarkTempFolder(const CString& folder);
bool RemoveMarkedTempFolder(const CString& folder, const CString& mark);
// The process's integrity level (SECURITY_MANDATORY_MEDIUM_RID and the like), read once; nothing on a system
// without levels.
std::optional<DWORD> GetIntegrityLevel();
// The temporary folder for a process of that level: only a process below the medium level, a browser in protected
// mode, gets the matching folder under "LocalLow", where it may write.
CString ChooseTempFolder(const CString& folder, std::optional<DWORD> integrityLevel);
// Joins a relative reference to a folder or address, folding one leading "./" or "../".
CString ResolveRelativePath(const CString& base, const CString& relative);
// Not empty, and holding a slash or a backslash.
bool HasPathSeparator(std::wstring_view text);
// "http://", "https://" or "ftp://", in any case.
bool IsInternetUrl(std::wstring_view text);
// The offset of the first match of an ASCII word in 8-bit text, in any case, from `start` up to `end` included (-1:
// to the end); -1 when there is none.
int FindAsciiNoCase(std::string_view text, std::wstring_view word, int start = 0, int end = -1);
// By the system's registered types, else by a small table; empty when unknown.
CString GetMimeType(const CString& nameOrPath);
// Whether opening the file would run it: a program, a script, an installer or a shortcut, by the extensions of the
// PATHEXT variable, the system's list of dangerous types and a table of the rest.
bool IsRunnableFile(std::wstring_view nameOrPath);
// The name without the marks that change the direction of text, which can make "a\u202Egpj.exe" read as "aexe.jpg".
CString WithoutDirectionMarks(std::wstring_view name);

// VER_PLATFORM_WIN32_NT and the like, or -1.
int GetOsPlatformId();
// The dotted version of this library, "2.0.8.814"; empty when it has none.
CString GetFileVersionString();
// "i" and four lower-case letters.
CString MakeRandomName();
// The web browser's proportional font for its default script.
CString GetIeDefaultScriptFont();
// The ascending order of two ints, for qsort: negative, zero or positive.
int CompareInts(const void* first, const void* second);
