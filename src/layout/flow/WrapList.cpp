#include "layout/flow/WrapList.h"

#include "model/frame/Frame.h"

namespace
{
WrapEntry MakeEntry(const CFrame& frame)
{
    const bool object = !frame.IsHeaderOrFooter() && !frame.IsNoteArea();
    return {frame.GetId(), object, frame.GetMarginRect(), frame.GetWrapMode(),
            object && frame.IsFloating() ? frame.GetWrapSide() : WrapSide::Both};
}
} // namespace

void CWrapList::Add(const CFrame& frame)
{
    const WrapEntry entry = MakeEntry(frame);
    if (const auto listed = Find(entry); listed != m_entries.end())
        *listed = entry;
    else
        m_entries.push_back(entry);
}

void CWrapList::Remove(const CFrame& frame)
{
    if (const auto listed = Find(MakeEntry(frame)); listed != m_entries.end())
        m_entries.erase(listed);
}

void CWrapList::RefreshObjects(const std::function<const CFrame*(int frameId)>& find)
{
    auto kept = m_entries.begin();
    for (const WrapEntry& entry : m_entries)
    {
        if (const CFrame* frame = entry.isObject ? find(entry.frameId) : nullptr)
            *kept++ = MakeEntry(*frame);
    }
    m_entries.erase(kept, m_entries.end());
}

bool CWrapList::HasObjects() const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [](const WrapEntry& entry) { return entry.isObject; });
}

const WrapEntry* CWrapList::FindObject(int frameId) const
{
    const auto listed = std::find_if(m_entries.begin(), m_entries.end(), [&](const WrapEntry& entry) {
        return entry.frameId == frameId && entry.isObject;
    });
    return listed != m_entries.end() ? &*listed : nullptr;
}

std::vector<WrapEntry>::iterator CWrapList::Find(const WrapEntry& entry)
{
    return std::find_if(m_entries.begin(), m_entries.end(), [&](const WrapEntry& listed) {
        return listed.frameId == entry.frameId && listed.isObject == entry.isObject;
    });
}
