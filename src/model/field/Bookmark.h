#pragma once

#include "model/text/TextPos.h"

class CCmdEngine;

// A named place or range between two marker cells, which carry its id.
struct CBookmark
{
    int id = 0;
    CString name;
    CTextPos start; // where the markers were last found; not stored
    CTextPos end;

    void SerializeRecord(CRecordArchive& archive);
};

// Where CBookmarkList::GoTo looks for the markers.
enum class BookmarkSearch
{
    Anywhere,
    FromStoredStart,
};

// Owns the bookmarks of a document. Ids start at 0 and are not reused.
class CBookmarkList
{
public:
    int GetCount() const { return static_cast<int>(m_bookmarks.size()); }
    bool IsEmpty() const { return m_bookmarks.empty(); }
    CBookmark* GetAt(int index) const { return index >= 0 && index < GetCount() ? m_bookmarks[index].get() : nullptr; }
    auto begin() const { return m_bookmarks.begin(); }
    auto end() const { return m_bookmarks.end(); }

    CBookmark* FindById(int id) const;
    CBookmark* FindByName(std::wstring_view name) const;
    // In the order of the user's language.
    std::vector<CBookmark*> SortByName() const;

    // With the next id. The text is not touched.
    CBookmark& Add(std::wstring_view name, const CTextPos& start = {}, const CTextPos& end = {});
    // Keeps the bookmark's own id; the next id stays above it.
    CBookmark& Append(std::unique_ptr<CBookmark> bookmark);
    // Takes the bookmark out of the list; its markers stay in the text. Null when there is none.
    std::unique_ptr<CBookmark> Detach(int id);
    void Reset();
    // Replaces the bookmarks by those of the other list, which is left empty.
    void TakeFrom(CBookmarkList& other);

    // At the caret or around the selection, with undo; the bookmark learns where its markers went. The caret stays
    // as it is.
    bool InsertMarkers(int id, CCmdEngine& engine);
    // With undo. The bookmark stays in the list.
    void RemoveMarkers(CCmdEngine& engine, int id);
    // Both store the positions of the markers in the bookmark. The first searches the flow from a line on.
    static bool LocateMarkers(CLine* from, CBookmark& bookmark);
    static bool FindMarkersAnywhere(CTavoWordDoc& document, CBookmark& bookmark);
    // Selects the bookmark's range and scrolls to it.
    bool GoTo(CCmdEngine& engine, std::wstring_view name, BookmarkSearch search = BookmarkSearch::Anywhere);
    // Finds all markers again, orders the bookmarks as the text has them and drops those without markers.
    void UpdatePositions(CTavoWordDoc& document);

    void Serialize(CRecordArchive& archive);

private:
    std::vector<std::unique_ptr<CBookmark>> m_bookmarks;
    int m_nextId = 0;
};

// For cells that leave the text: takes the bookmarks that lie wholly in them out of the document and returns those.
// The array is left with the markers whose partners are elsewhere.
std::vector<std::unique_ptr<CBookmark>> DetachBookmarksInCells(CTavoWordDoc& document, CCharCellArray& cells);
void StripBookmarkMarkers(CFrame& frame);
