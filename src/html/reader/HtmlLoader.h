#pragma once

#include "framework/core/String.h"

class CHtmlDoc;
class CTavoWordDoc;

// Parses HTML into an element tree. Each way in gives null when there is nothing to parse.
class CHtmlLoader
{
public:
    std::unique_ptr<CHtmlDoc> ParseText(CTavoWordDoc& document, std::wstring_view text);
    std::unique_ptr<CHtmlDoc> LoadFile(CTavoWordDoc& document, const CString& path);
    // `data` is the clipboard's "HTML Format": a header with offsets, and UTF-8.
    std::unique_ptr<CHtmlDoc> LoadClipboardHtml(CTavoWordDoc& document, std::string_view data);
};

// Fetches a page into a new temporary file and gives its path; empty on failure.
CString DownloadPageToTempFile(const CString& address);
