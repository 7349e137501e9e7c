#pragma once

#include "model/format/FontTable.h"

class CTavoWordDoc;

// The installed fonts, sorted, after a placeholder named "DefaultFont". Names are compared without case.
class CSystemFontList
{
public:
    // The placeholder is made here.
    explicit CSystemFontList(std::vector<CFontEntry> installed);
    // The scalable fonts of the screen.
    static std::vector<CFontEntry> Enumerate();

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // The placeholder for an index out of range.
    const CFontEntry& GetAt(int index) const;
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    const CFontEntry* FindExact(std::wstring_view name) const;
    // Also under the Korean or the romanised name of the face.
    const CFontEntry* FindInstalled(std::wstring_view name) const;
    // The same, or else the fallback.
    const CFontEntry& FindByName(std::wstring_view name) const;
    const CFontEntry& GetFallback() const;
    // The configured default face, which the fallback tries first, serves both scripts.
    const CFontEntry& GetDefaultHangulFont() const { return GetFallback(); }
    const CFontEntry& GetDefaultLatinFont() const { return GetFallback(); }

    // Both give 0 for a face that is not installed.
    int IndexOfName(std::wstring_view name) const;
    int IndexOfDocumentFont(const CTavoWordDoc& document, int fontIndex) const;
    // Returns the font's index in the document's table.
    std::uint16_t AddToDocument(CTavoWordDoc& document, int index) const;

private:
    std::vector<CFontEntry> m_entries;
    std::unordered_map<CString, int> m_indexByName; // in lower case
    CFontEntry m_stockFont;
};

// The list of the process, made on first use.
const CSystemFontList& GetSystemFontList();

// Names that begin with a non-Latin character come first, and empty ones last.
int CompareFontNames(std::wstring_view first, std::wstring_view second);
