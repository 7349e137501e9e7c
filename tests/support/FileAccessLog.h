#pragma once

#include "framework/core/String.h"

// Records the paths that the test program asks the system about or opens, while it lives: attribute queries, opening
// and copying files. So a test sees also a question that leaves no trace in what the program does next, such as
// whether a file on a share exists, which on Windows already connects to that machine. It records apart what the
// program deletes, moves or renames, by where the path leads at the call, through any link. One log at a time.
class CFileAccessLog
{
public:
    CFileAccessLog();
    ~CFileAccessLog();
    CFileAccessLog(const CFileAccessLog&) = delete;
    CFileAccessLog& operator=(const CFileAccessLog&) = delete;

    // The paths recorded so far that lead to the machine (in lower case), as GetMachineOf reads them.
    std::vector<CString> PathsOnMachine(std::wstring_view machine) const;
    // The paths recorded so far of files with that name, in any case, in whatever folder.
    std::vector<CString> PathsNamed(std::wstring_view fileName) const;
    // The files and folders removed or moved away so far that were the folder or lay in it, wherever the path that
    // the program gave led through.
    std::vector<CString> RemovalsIn(const CString& folder) const;

private:
    struct Patch
    {
        void** slot;
        void* original;
    };
    std::vector<Patch> m_patches;
};
