#pragma once

#include "framework/core/Geometry.h"
#include "model/frame/FrameType.h"

class CFrame;

// A frame that the text of a page keeps clear of.
struct WrapEntry
{
    int frameId = 0;
    bool isObject = false; // not a header, footer or note area, whose ids are counted apart
    CRect rect;            // the frame's rectangle grown by its margins, in page twips
    WrapMode mode = WrapMode::None;
    WrapSide side = WrapSide::Both; // of an object: the sides of it where text may stand
};

// The header, footer, note areas and page-positioned objects that one page's text wraps around.
class CWrapList
{
public:
    // Adds the frame's entry, or updates the one that it has.
    void Add(const CFrame& frame);
    void Remove(const CFrame& frame);
    void Clear() { m_entries.clear(); }
    // Updates the objects' entries from the frames that `find` gives for their ids, and drops all other entries.
    void RefreshObjects(const std::function<const CFrame*(int frameId)>& find);

    bool IsEmpty() const { return m_entries.empty(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    bool HasObjects() const;
    // The entry of the object with the id; null when the page's text does not wrap around it.
    const WrapEntry* FindObject(int frameId) const;
    const std::vector<WrapEntry>& GetEntries() const { return m_entries; }

private:
    std::vector<WrapEntry>::iterator Find(const WrapEntry& entry);

    std::vector<WrapEntry> m_entries;
};
