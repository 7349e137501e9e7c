#include "model/page/PageArray.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "layout/LayoutState.h"
#include "model/UpdateHints.h"
#include "model/record/RecordArchive.h"
#include "model/text/LineList.h"

CPageArray::CPageArray(CTavoWordDoc* document) : m_document(document)
{
    m_pages.push_back(std::make_unique<CPage>(this));
}

CPage* CPageArray::InsertPageAt(int number, std::unique_ptr<CPage> page)
{
    const int index = std::clamp(number - 1, 0, GetCount());
    CPage* inserted = m_pages.insert(m_pages.begin() + index, std::move(page))->get();
    Renumber(index + 1);
    return inserted;
}

std::vector<std::unique_ptr<CPage>> CPageArray::RemovePages(int first, int count)
{
    std::vector<std::unique_ptr<CPage>> removed;
    if (!GetPage(first) || count <= 0)
        return removed;
    const auto begin = m_pages.begin() + (first - 1);
    const auto end = begin + std::min(count, GetCount() - (first - 1));
    removed.assign(std::make_move_iterator(begin), std::make_move_iterator(end));
    CLineList::NoteFlowChange();
    m_pages.erase(begin, end);
    for (const std::unique_ptr<CPage>& page : removed)
        page->m_owner = nullptr;
    Renumber(std::min(first, GetCount()));
    return removed;
}

void CPageArray::TakePagesFrom(CPageArray& other)
{
    m_pages = std::exchange(other.m_pages, {});
    Adopt(1);
    for (const std::unique_ptr<CPage>& page : m_pages)
        page->RebindFrames();
}

void CPageArray::Adopt(int from)
{
    CLineList::NoteFlowChange();
    for (int number = from; number <= GetCount(); ++number)
    {
        GetPage(number)->m_owner = this;
        GetPage(number)->m_number = number;
    }
}

void CPageArray::Renumber(int from)
{
    if (!GetPage(from))
        return;
    Adopt(from);
    if (m_placementHeld)
    {
        m_firstUnplacedPage = std::min(from, m_firstUnplacedPage.value_or(from));
        return;
    }
    // The engine keeps the positions of the pages that are shown, and of no others.
    if (!m_document || &m_document->GetActivePages() != this)
        return;
    CCmdEngine& engine = m_document->GetEngine();
    engine.LayoutPagePositions(*this, std::min(from, engine.GetPagePosCount() + 1));
    if (g_bRedrawSuspended)
        return;
    m_document->UpdateAllViews(nullptr, CPageArrayHint(*this, PageArrayChange::Positions));
    engine.UpdateScrollExtent();
}

int CPageArray::ClearHeaderFooterPages()
{
    for (const std::unique_ptr<CPage>& page : m_pages)
        page->ClearHeaderFooterPage();
    return GetCount();
}

// A page is in its place before it is read, since its frames look it up by number.
void CPageArray::Serialize(CRecordArchive& archive)
{
    const std::optional<int> count = archive.ExchangeCount(RecordTag::PageArray, m_pages.size());
    if (count && archive.IsLoading())
        DeleteAllPages();
    for (int index = 0; index < count.value_or(0); ++index)
    {
        if (archive.IsLoading())
        {
            m_pages.push_back(std::make_unique<CPage>());
            Adopt(index + 1);
        }
        m_pages[index]->SerializeRecord(archive);
        archive.NotifyPageDone();
    }
}
