#pragma once

#include "model/page/Page.h"

// Owns the pages of one layout of a document. Pages are numbered from 1, and each knows its number.
class CPageArray : public CObject
{
public:
    // Starts with one page. The document is null for a staged body or a fragment.
    explicit CPageArray(CTavoWordDoc* document = nullptr);
    CPageArray(const CPageArray&) = delete;
    CPageArray& operator=(const CPageArray&) = delete;

    CTavoWordDoc* GetDocument() const { return m_document; }
    int GetCount() const { return static_cast<int>(m_pages.size()); }
    bool IsEmpty() const { return m_pages.empty(); }
    // Null outside 1 to the count.
    CPage* GetPage(int number) const
    {
        return number >= 1 && number <= GetCount() ? m_pages[number - 1].get() : nullptr;
    }
    CPage* GetLastPage() const { return GetPage(GetCount()); }
    auto begin() const { return m_pages.begin(); }
    auto end() const { return m_pages.end(); }

    // These renumber, and return the page. A place beyond the end appends.
    CPage* InsertPageAt(int number, std::unique_ptr<CPage> page);
    CPage* InsertPage(int index, std::unique_ptr<CPage> page) { return InsertPageAt(index + 1, std::move(page)); }
    CPage* AddPage(std::unique_ptr<CPage> page) { return InsertPage(GetCount(), std::move(page)); }
    // Takes those of the pages that exist out, renumbers, and hands them over; dropping the result deletes them.
    std::vector<std::unique_ptr<CPage>> RemovePages(int first, int count = 1);
    void DeleteAllPages() { m_pages.clear(); }
    // Replaces the pages by those of the other array, which is left empty.
    void TakePagesFrom(CPageArray& other);
    // Numbers the pages from this one on, and has the document's engine and views place the pages again.
    // While redrawing is suspended only the pages from this one on are placed.
    void Renumber(int from = 1);
    // Returns the count.
    int ClearHeaderFooterPages();

    // Loading neither places the pages nor tells the views.
    void Serialize(CRecordArchive& archive);

private:
    friend class CPagePlacementHold;

    void Adopt(int from);

    std::vector<std::unique_ptr<CPage>> m_pages;
    CTavoWordDoc* m_document;
    bool m_placementHeld = false;
    std::optional<int> m_firstUnplacedPage;
};

// While it lives, the pages of an array are renumbered as they come and go, but placed only once, at its end.
class CPagePlacementHold
{
public:
    explicit CPagePlacementHold(CPageArray& pages)
        : m_pages(pages), m_wasHeld(std::exchange(pages.m_placementHeld, true))
    {
    }
    CPagePlacementHold(const CPagePlacementHold&) = delete;
    CPagePlacementHold& operator=(const CPagePlacementHold&) = delete;
    ~CPagePlacementHold()
    {
        m_pages.m_placementHeld = m_wasHeld;
        if (const std::optional<int> first = std::exchange(m_pages.m_firstUnplacedPage, std::nullopt))
            m_pages.Renumber(std::min(*first, m_pages.GetCount()));
    }

private:
    CPageArray& m_pages;
    bool m_wasHeld;
};
