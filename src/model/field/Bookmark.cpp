// The list of bookmarks and its records.

#include "model/field/Bookmark.h"

#include "framework/core/Numeric.h"
#include "model/record/RecordArchive.h"

void CBookmark::SerializeRecord(CRecordArchive& archive)
{
    CRecordText nameText(name);
    if (archive.ExchangeRecord(RecordTag::Bookmark, id, nameText))
        archive.ExchangeText(nameText);
}

CBookmark* CBookmarkList::FindById(int id) const
{
    const auto found = std::ranges::find(m_bookmarks, id, &CBookmark::id);
    return found != m_bookmarks.end() ? found->get() : nullptr;
}

CBookmark* CBookmarkList::FindByName(std::wstring_view name) const
{
    const auto found =
        std::ranges::find_if(m_bookmarks, [name](const auto& bookmark) { return bookmark->name == name; });
    return found != m_bookmarks.end() ? found->get() : nullptr;
}

std::vector<CBookmark*> CBookmarkList::SortByName() const
{
    std::vector<CBookmark*> sorted;
    for (const auto& bookmark : m_bookmarks)
        sorted.push_back(bookmark.get());
    std::ranges::stable_sort(sorted,
                             [](const CBookmark* a, const CBookmark* b) { return a->name.CollateNoCase(b->name) < 0; });
    return sorted;
}

CBookmark& CBookmarkList::Add(std::wstring_view name, const CTextPos& start, const CTextPos& end)
{
    return Append(std::make_unique<CBookmark>(CBookmark{m_nextId, name, start, end}));
}

CBookmark& CBookmarkList::Append(std::unique_ptr<CBookmark> bookmark)
{
    m_nextId = std::max(m_nextId, SaturateTo<int>(std::int64_t{bookmark->id} + 1));
    return *m_bookmarks.emplace_back(std::move(bookmark));
}

std::unique_ptr<CBookmark> CBookmarkList::Detach(int id)
{
    const auto found = std::ranges::find(m_bookmarks, id, &CBookmark::id);
    if (found == m_bookmarks.end())
        return nullptr;
    std::unique_ptr<CBookmark> bookmark = std::move(*found);
    m_bookmarks.erase(found);
    return bookmark;
}

void CBookmarkList::Reset()
{
    m_bookmarks.clear();
    m_nextId = 0;
}

void CBookmarkList::TakeFrom(CBookmarkList& other)
{
    m_bookmarks = std::exchange(other.m_bookmarks, {});
    m_nextId = other.m_nextId;
}

void CBookmarkList::Serialize(CRecordArchive& archive)
{
    int count = GetCount();
    if (!archive.ExchangeRecord(RecordTag::BookmarkList, m_nextId, count))
        return;
    if (archive.IsStoring())
    {
        for (const auto& bookmark : m_bookmarks)
            bookmark->SerializeRecord(archive);
        return;
    }
    m_bookmarks.clear();
    for (int index = 0; index < count; ++index)
    {
        auto bookmark = std::make_unique<CBookmark>();
        bookmark->SerializeRecord(archive);
        Append(std::move(bookmark));
    }
}
