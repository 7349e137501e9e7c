#pragma once

#include "framework/window/Window.h"

// The system's Paste Special dialog. It lists those of the added formats that are on the clipboard.
class COlePasteSpecialDialog
{
public:
    explicit COlePasteSpecialDialog(CWindow parent = nullptr) : m_parent(parent) {}

    // The string holds the format's name, a line feed, and the name of what pasting it gives.
    void AddFormat(UINT format, UINT stringId);
    // The chosen format; nothing when the user cancels.
    std::optional<UINT> DoModal();

private:
    struct Entry
    {
        UINT format;
        CString name;
        CString result;
    };

    CWindow m_parent;
    std::vector<Entry> m_entries;
};
