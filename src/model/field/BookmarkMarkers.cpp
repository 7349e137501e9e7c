// The marker cells of bookmarks in the text.

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/MarkRecords.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "layout/edit/HeldPositions.h"
#include "layout/flow/Navigation.h"
#include "layout/notes/Notes.h"
#include "model/field/Bookmark.h"
#include "model/frame/FramePtrList.h"
#include "model/page/PageArray.h"
#include "model/text/CellWalk.h"
#include "model/text/LineList.h"
#include "tables/TableEditor.h"

namespace
{
bool MayHoldMarkers(const CLine& line)
{
    return line.HasFlag(LineFlag::HasBookmarks | LineFlag::NeedsLayout);
}

// Returns the position before the marker.
CTextPos InsertMarker(CCharFormatTable& formats, CTextPos position, int id, CellFlag end)
{
    CLine& line = *position.line;
    position.offset = std::min(position.offset, line.GetCellCount());
    const CCharCell* neighbour = line.GetCellAt(std::max(position.offset - 1, 0));
    line.InsertZeroWidthCell(
        position.offset, MakeCharCell(formats, id, neighbour ? neighbour->formatIndex : 0, CellKind::Bookmark, end));
    line.SetFlag(LineFlag::HasBookmarks);
    return position;
}

void RemoveMarker(CCaret& caret, const CTextPos& marker)
{
    marker.line->RemoveZeroWidthCell(marker.offset);
    marker.line->MarkForLayout();
    MoveHeldPositions(&caret, [&](CTextPos held) {
        held.offset -= held.line == marker.line && held.offset > marker.offset;
        return held;
    });
}

bool LocateInFrame(const CFrame& frame, CBookmark& bookmark)
{
    return CBookmarkList::LocateMarkers(frame.GetFirstLine(), bookmark) ||
           std::ranges::any_of(frame.GetInnerFrames(Propagate::GroupMembers | Propagate::TableCells),
                               [&](const CFrame* inner) { return LocateInFrame(*inner, bookmark); });
}

bool LocateInFrames(const CFrameList& frames, CBookmark& bookmark)
{
    return std::ranges::any_of(frames, [&](const CFrame& frame) { return LocateInFrame(frame, bookmark); });
}

bool LocateInHeadersAndFooters(const CPageArray& pages, CBookmark& bookmark)
{
    for (const auto& page : pages)
    {
        for (const CFrame* frame : {page->GetHeaderFrame(), page->GetFooterFrame()})
        {
            if (frame && LocateInFrame(*frame, bookmark))
                return true;
        }
    }
    return false;
}

// The stored start is only a hint: the text may have changed since.
bool LocateFromStoredStart(CTavoWordDoc& document, CBookmark& bookmark)
{
    return (bookmark.start.IsValid() && CBookmarkList::LocateMarkers(bookmark.start.line, bookmark)) ||
           CBookmarkList::FindMarkersAnywhere(document, bookmark);
}

// On the pages that the present view leaves out, where the caret cannot go.
bool IsOnHiddenPages(const CTavoWordDoc& document, CBookmark bookmark)
{
    for (const CPageArray* pages : {&document.GetBodyPages(), &document.GetMasterPages(), &document.GetWebPages()})
    {
        if (pages == &document.GetActivePages() || pages->IsEmpty())
            continue;
        if (CBookmarkList::LocateMarkers(pages->GetPage(1)->GetFirstLine(), bookmark) ||
            std::ranges::any_of(*pages,
                                [&](const auto& page) { return LocateInFrames(page->GetPageFrames(), bookmark); }))
            return true;
    }
    return LocateInFrames(document.GetFloatingFrames(), bookmark) ||
           LocateInFrames(document.GetMasterFloatingFrames(), bookmark);
}

// Stores the positions of the bookmarks whose start markers the body holds, and returns their ranks in the text.
std::unordered_map<const CBookmark*, int> LocateInBody(CTavoWordDoc& document, const CBookmarkList& bookmarks)
{
    std::unordered_map<int, CBookmark*> byId;
    for (const auto& bookmark : bookmarks)
        byId.try_emplace(bookmark->id, bookmark.get());

    std::unordered_map<const CBookmark*, int> ranks;
    const auto note = [&](const CTextPos& position, const CCharCell& cell) {
        const auto found = byId.find(cell.code);
        if (found == byId.end())
            return true;
        CBookmark* bookmark = found->second;
        const CellFlags flags = cell.GetFlags(document.GetCharFormats());
        if (flags.Has(CellFlag::BookmarkStart) && ranks.try_emplace(bookmark, static_cast<int>(ranks.size())).second)
            bookmark->start = position;
        else if (flags.Has(CellFlag::BookmarkEnd) && ranks.contains(bookmark))
            bookmark->end = position;
        return true;
    };
    WalkCellsOfKind(document, document.GetFirstLine(), CellKind::Bookmark, LineFlag::HasBookmarks, note);
    return ranks;
}

void LeaveOtherSelections(CCmdEngine& engine)
{
    if (!engine.IsTextMode() && engine.GetView())
        engine.GetView()->EnterTextMode(ShowCaretMode::No);
    if (engine.GetCaret().IsActive())
        return;
    engine.GetTableEditor().ClearCellSelection();
    engine.GetSelFrames().RemoveAll();
}

// Even a locked document shows where the bookmark is.
void ShowCaretAt(CTavoWordDoc& document, const CTextPos& position)
{
    const CScopeGuard lockAgain([&, locked = document.IsEditLocked()] { document.SetFlag(DF_EDIT_LOCKED, locked); });
    document.SetFlag(DF_EDIT_LOCKED, false);
    document.GetCaret().SelectRange(position, position);
}
} // namespace

bool CBookmarkList::InsertMarkers(int id, CCmdEngine& engine)
{
    const CCaret& caret = engine.GetCaret();
    if (!caret.IsInText() || !caret.GetSelectionStart().IsValid() || !caret.GetLine())
        return false;

    CCharFormatTable& formats = engine.GetCharFormats();
    // A selection made backwards still gets its start marker first, or the bookmark could never be found.
    const bool anchorFirst = !caret.IsSelection() || caret.IsAnchorFirst();
    const CTextPos first = anchorFirst ? caret.GetSelectionStart() : caret.GetPosition();
    const CTextPos last = anchorFirst ? caret.GetPosition() : caret.GetSelectionStart();
    const CTextPos start = InsertMarker(formats, first, id, CellFlag::BookmarkStart);
    // The start marker moved what follows it in its line one cell on.
    const CTextPos endPlace(last.line, last.offset + (last.line == start.line ? 1 : 0));
    const CTextPos end = InsertMarker(formats, endPlace, id, CellFlag::BookmarkEnd);
    if (CBookmark* bookmark = FindById(id))
    {
        bookmark->start = start;
        bookmark->end = end;
    }
    if (!g_bProtectUndo)
        engine.GetUndoManager().AddUndo(UndoAction::InsertBookmark,
                                        CUndoManager::CaptureBookmarkRange(engine.GetDocument(), start, end));
    return true;
}

void CBookmarkList::RemoveMarkers(CCmdEngine& engine, int id)
{
    CTavoWordDoc& document = engine.GetDocument();
    CBookmark* bookmark = FindById(id);
    if (!bookmark || !LocateFromStoredStart(document, *bookmark))
        return;
    if (!g_bProtectUndo)
        engine.GetUndoManager().AddUndo(UndoAction::RemoveBookmark,
                                        CUndoManager::CaptureBookmarkRemoval(document, bookmark->start, bookmark->end));
    RemoveMarker(engine.GetCaret(), bookmark->end);
    RemoveMarker(engine.GetCaret(), bookmark->start);
}

bool CBookmarkList::LocateMarkers(CLine* from, CBookmark& bookmark)
{
    CTextPos start;
    for (CLine* line = from; line; line = line->GetNextInFlow())
    {
        for (int index = 0; MayHoldMarkers(*line) && index < line->GetCellCount(); ++index)
        {
            const CCharCell& cell = line->GetCells()[index];
            if (cell.code != bookmark.id)
                continue;
            if (cell.Is(CellKind::Bookmark, CellFlag::BookmarkStart))
            {
                start = {line, index};
            }
            else if (start.line && cell.Is(CellKind::Bookmark, CellFlag::BookmarkEnd))
            {
                bookmark.start = start;
                bookmark.end = {line, index};
                return true;
            }
        }
    }
    return false;
}

bool CBookmarkList::FindMarkersAnywhere(CTavoWordDoc& document, CBookmark& bookmark)
{
    return LocateMarkers(GetFirstDocLine(document), bookmark) || LocateMarkers(FindFirstNoteLine(document), bookmark) ||
           LocateInHeadersAndFooters(document.GetActivePages(), bookmark) ||
           LocateInFrames(document.GetActiveFloatingFrames(), bookmark);
}

bool CBookmarkList::GoTo(CCmdEngine& engine, std::wstring_view name, BookmarkSearch search)
{
    CTavoWordDoc& document = engine.GetDocument();
    CBookmark* bookmark = FindByName(name);
    const auto locate = search == BookmarkSearch::Anywhere ? FindMarkersAnywhere : LocateFromStoredStart;
    if (!bookmark || !locate(document, *bookmark))
        return false;

    const CTextPos start = bookmark->start;
    const CTextPos end = bookmark->end;
    LeaveOtherSelections(engine);
    if (start.line != end.line || end.offset > start.offset + 1)
        engine.GetCaret().SelectRange(start, end);
    else
        ShowCaretAt(document, start);
    engine.ScrollToPosition(start.line, start.offset, ScrollPlacement::PageUp);
    return true;
}

void CBookmarkList::UpdatePositions(CTavoWordDoc& document)
{
    if (IsEmpty())
        return;
    std::unordered_map<const CBookmark*, int> ranks = LocateInBody(document, *this);
    const bool isAnyInBody = !ranks.empty();
    for (const auto& bookmark : m_bookmarks)
    {
        if (ranks.contains(bookmark.get()))
            continue;
        bookmark->start = bookmark->end = {};
        if (FindMarkersAnywhere(document, *bookmark) || !isAnyInBody || IsOnHiddenPages(document, *bookmark))
            ranks.emplace(bookmark.get(), static_cast<int>(ranks.size()));
    }
    std::erase_if(m_bookmarks, [&](const auto& bookmark) { return !ranks.contains(bookmark.get()); });
    std::ranges::sort(m_bookmarks, {}, [&](const auto& bookmark) { return ranks.at(bookmark.get()); });
}

std::vector<std::unique_ptr<CBookmark>> DetachBookmarksInCells(CTavoWordDoc& document, CCharCellArray& cells)
{
    std::vector<std::unique_ptr<CBookmark>> detached;
    std::vector<CCharCell> pending;
    for (const CCharCell& cell : cells)
    {
        if (cell.GetKind(document.GetCharFormats()) != CellKind::Bookmark)
            continue;
        const auto partner = std::ranges::find(pending, cell.code, &CCharCell::code);
        if (partner == pending.end())
        {
            pending.push_back(cell);
            continue;
        }
        pending.erase(partner);
        if (std::unique_ptr<CBookmark> bookmark = document.GetBookmarks().Detach(cell.code))
            detached.push_back(std::move(bookmark));
    }
    cells = CCharCellArray(pending);
    return detached;
}

void StripBookmarkMarkers(CFrame& frame)
{
    for (CLine* line = frame.GetFirstLine(); line; line = line->GetNext())
    {
        for (int index = MayHoldMarkers(*line) ? line->GetCellCount() : 0; index-- > 0;)
        {
            if (!line->GetCells()[index].IsBookmarkMarker())
                continue;
            line->RemoveZeroWidthCell(index);
            if (!line->HasValidPositions())
                line->MarkForLayout();
        }
    }
}
