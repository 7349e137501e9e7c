#pragma once

#include "framework/core/Geometry.h"

class CFrame;
enum class WrapMode : uint8_t;

// A frame that the text of a page keeps clear of.
struct WrapEntry
{
    int frameId = 0;
    CRect rect; // the frame's rectangle grown by its margins, in page twips
    WrapMode mode{};
};

// The header, footer, note areas and page-positioned objects that one page's text wraps around.
class CWrapList
{
public:
    // Adds the frame's entry, or updates the one that it has.
    void Add(const CFrame& frame);
    void Remove(int frameId);
    void Clear() { m_entries.clear(); }

    bool IsEmpty() const { return m_entries.empty(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const std::vector<WrapEntry>& GetEntries() const { return m_entries; }

private:
    std::vector<WrapEntry> m_entries;
};
