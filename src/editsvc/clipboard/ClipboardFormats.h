#pragma once

class CClipboardData;

// The ids of the clipboard formats that are known by name.
struct ClipboardFormats
{
    UINT fragment; // the records of a CClipboardData
    UINT html;
    UINT gif;
    UINT png;
    UINT jfif;
};

const ClipboardFormats& GetClipboardFormats();

// The fragment of the last copy, for as long as a control of this process owns the clipboard.
inline std::shared_ptr<CClipboardData> g_pClipboardData;
