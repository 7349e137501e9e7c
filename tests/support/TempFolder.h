#pragma once

#include "framework/core/Bytes.h"
#include "framework/core/String.h"

// A new, empty folder that goes with everything in it.
class CTempFolder
{
public:
    CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;
    ~CTempFolder();

    // Without a closing backslash.
    const CString& GetPath() const { return m_path; }
    CString PathOf(std::wstring_view name) const { return m_path + L'\\' + name; }

    // Both give the file's path.
    CString Write(std::wstring_view name, ByteSpan bytes) const;
    CString Write(std::wstring_view name, std::string_view bytes) const { return Write(name, AsBytes(bytes)); }
    // Empty when there is no such file.
    std::string Read(std::wstring_view name) const;
    // The names of the files and folders in it, sorted.
    std::vector<CString> List() const;

private:
    CString m_path;
};
