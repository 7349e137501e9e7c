#pragma once

#include "framework/core/File.h"

// The HTML file, in UTF-8. It appears under its name only when it is whole. Failures throw CFileException.
class CHtmlOutput
{
public:
    explicit CHtmlOutput(const CString& path);

    CHtmlOutput& operator<<(std::string_view markup);
    CHtmlOutput& operator<<(int number);
    // Text that must not be taken for markup. A line feed becomes a line break.
    void WriteEscaped(std::wstring_view text);
    void Commit();

private:
    void Flush();

    CReplacementFile m_file;
    std::string m_buffer;
};
