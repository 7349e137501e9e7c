#pragma once

#include "framework/core/String.h"

class CHtmlDoc;
class CTavoWordDoc;

// Parses HTML into an element tree. Each way in gives null when there is nothing to parse.
class CHtmlLoader
{
public:
    virtual ~CHtmlLoader() = default;

    std::unique_ptr<CHtmlDoc> ParseText(CTavoWordDoc& document, std::wstring_view text);
    // Without an editor document: the tree alone.
    static std::unique_ptr<CHtmlDoc> ParseText(CTavoWordDoc* document, std::wstring_view text);
    std::unique_ptr<CHtmlDoc> LoadFile(CTavoWordDoc& document, const CString& path);
    // `data` is the clipboard's "HTML Format": a header with offsets, and UTF-8.
    std::unique_ptr<CHtmlDoc> LoadClipboardHtml(CTavoWordDoc& document, std::string_view data);

    // The text of a page file: by its byte-order mark, else in the charset that its META tag names (UTF-8 for one
    // that names UTF-16), else in UTF-8 when the bytes pass for it, else in the system's OEM code page.
    static CString DecodePageBytes(std::span<const std::uint8_t> bytes);

    // What the header of clipboard HTML says.
    struct ClipboardHeader
    {
        int headerLength = 0;
        int startHtml = 0, endHtml = 0;
        int startFragment = 0, endFragment = 0;
        int startSelection = 0, endSelection = 0;
        CString sourceUrl;
    };
    // False when the data has no usable header.
    static bool ReadClipboardHeader(std::string_view data, ClipboardHeader& header);
    // The bytes to parse: the chosen range, widened to its whole table when it starts inside one, after the page's
    // linked sheets and style blocks. Empty when no range is usable.
    static std::string CutClipboardFragment(std::string_view data, const ClipboardHeader& header);
};

// Fetches a page into a new temporary file and gives its path; empty on failure.
CString DownloadPageToTempFile(const CString& address);
