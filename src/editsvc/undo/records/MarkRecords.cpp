#include "editsvc/undo/records/MarkRecords.h"

#include "document/TavoWordDoc.h"
#include "editsvc/undo/ObjectPlaces.h"
#include "editsvc/undo/ReplaySteps.h"
#include "editsvc/undo/Workers.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "layout/notes/NoteAreas.h"
#include "model/page/PageArray.h"
#include "model/page/PageNumbering.h"

namespace
{

// ---- Bookmarks

bool IsMarker(const CCharCell* cell, CellFlag side)
{
    return cell && cell->Is(CellKind::Bookmark, side);
}

// ---- Headers and footers

// Tells a page's header from its footer.
struct PagePart
{
    CFrameType type;
    bool HeaderFooterParts::*wanted;
    std::vector<CUndoPageHF> CUndoHeaderFooter::*entries;

    CHDFTOptions& GetOptions(CPage& page) const
    {
        return type == CFrameType::Header ? page.GetHeaderOptions() : page.GetFooterOptions();
    }
};

constexpr PagePart kPageParts[] = {
    {CFrameType::Header, &HeaderFooterParts::header, &CUndoHeaderFooter::headers},
    {CFrameType::Footer, &HeaderFooterParts::footer, &CUndoHeaderFooter::footers},
};

std::vector<CPage*> GetPagesOf(CTavoWordDoc& doc, const HeaderFooterRange& range)
{
    const CPageArray& pages = doc.GetActivePages();
    const bool byParity = range.parity != ParityFilter::Any && doc.GetPageNumbering().HasOddAndEvenPages();
    std::vector<CPage*> found;
    for (int number = std::max(range.firstPage, 1); number <= std::min(range.lastPage, pages.GetCount()); ++number)
    {
        if (!byParity || (number % 2 != 0) == (range.parity == ParityFilter::Odd))
            found.push_back(pages.GetPage(number));
    }
    return found;
}

CUndoPageHF TakeOffPage(CPage& page, const PagePart& part)
{
    CUndoPageHF entry{.pageNumber = page.GetNumber(), .options = part.GetOptions(page)};
    if (CFrame* frame = page.GetPageFrames().FindByType(part.type))
    {
        entry.previousFrameId = GetPreviousFrameId(*frame);
        entry.frame = frame->Unlink();
        SetOwnPage(*entry.frame, nullptr);
    }
    return entry;
}

// The paper may have changed since the footer was taken off.
void PlaceFooter(const CPage& page, CFrame& footer)
{
    const int distance = page.GetFooterOptions().edgeDistance;
    const CRect& rect = footer.GetRect();
    footer.SetRect(footer.IsVertical() ? rect + CSize(distance - rect.left, 0)
                                       : rect + CSize(0, page.GetPaperHeight() - distance - rect.bottom));
}

void PutOnPage(CPage& page, const PagePart& part, CUndoPageHF& entry)
{
    part.GetOptions(page) = entry.options;
    if (!entry.frame)
        return;
    CFrameList& frames = page.GetPageFrames();
    CFrame* frame = entry.previousFrameId == 0
                        ? frames.AddHead(std::move(entry.frame))
                        : frames.InsertAfter(frames.FindById(entry.previousFrameId), std::move(entry.frame));
    frame->SetOwner(&page);
    if (part.type == CFrameType::Footer)
        PlaceFooter(page, *frame);
}

void TakeOffPages(CTavoWordDoc& doc, CUndoHeaderFooter& saved)
{
    const std::vector<CPage*> pages = GetPagesOf(doc, saved.range);
    for (const PagePart& part : kPageParts)
    {
        if (!(saved.range.parts.*part.wanted))
            continue;
        for (CPage* page : pages)
            (saved.*part.entries).push_back(TakeOffPage(*page, part));
    }
}

// The notes stand on the footer, and the text keeps clear of all three.
void RefitPages(CTavoWordDoc& doc, const HeaderFooterRange& range)
{
    for (CPage* page : GetPagesOf(doc, range))
    {
        if (const CFrame* notes = range.parts.footer ? page->GetNoteFrame() : nullptr)
            LayoutNoteFrames(*page, notes->IsVertical() ? page->GetBodyRect().left : page->GetBodyRect().bottom);
        RebuildPageWrapList(*page);
    }
}

void RelayoutPages(CTavoWordDoc& doc, const HeaderFooterRange& range)
{
    const CPage* first = GetNearestPage(doc, std::max(range.firstPage, 1));
    const CPage* last = GetNearestPage(doc, std::max(range.lastPage, 1));
    RelayoutRange(doc, first->GetFirstLine(), last->GetLastLine());
    doc.MarkModified();
    doc.UpdateAllViews(nullptr);
}

} // namespace

// ---- Notes

bool SwapNoteKind(CCmdEngine& engine, CUndoNoteSwapData& notes)
{
    BeginTextReplay(engine);
    const bool footnotes = notes.kind == NoteKind::Footnote;
    int last = 0;
    for (int converted = 0; converted < notes.count; ++converted)
    {
        // The following notes move up into the number that has become free.
        last = footnotes ? engine.FootnoteToEndnote(notes.first) : engine.EndnoteToFootnote(notes.first);
        if (last == 0)
            return false;
    }
    notes.kind = footnotes ? NoteKind::Endnote : NoteKind::Footnote;
    notes.first = last - notes.count + 1;
    return true;
}

// ---- Bookmarks

std::unique_ptr<CUndoBookmark> CUndoManager::CaptureBookmarkRange(CTavoWordDoc& doc, const CTextPos& start,
                                                                  const CTextPos& end)
{
    return CaptureBounds<CUndoBookmark>(doc, start, end);
}

std::unique_ptr<CUndoBookmark> CUndoManager::CaptureBookmarkRemoval(CTavoWordDoc& doc, const CTextPos& start,
                                                                    const CTextPos& end)
{
    std::unique_ptr<CUndoBookmark> saved = CaptureBookmarkRange(doc, start, end);
    if (!saved || !IsMarker(start.GetCell(), CellFlag::BookmarkStart) ||
        !IsMarker(end.GetCell(), CellFlag::BookmarkEnd))
        return nullptr;
    const CBookmark* bookmark = doc.GetBookmarks().FindById(start.GetCell()->code);
    if (!bookmark)
        return nullptr;
    saved->startCell = *start.GetCell();
    saved->endCell = *end.GetCell();
    saved->bookmark = std::make_unique<CBookmark>(*bookmark);
    return saved;
}

bool TakeBookmarkOut(CCmdEngine& engine, CUndoBookmark& saved)
{
    CTavoWordDoc& doc = engine.GetDocument();
    BeginTextReplay(engine);
    const std::optional<CTextRange> markers = ResolveRange(doc, saved.start, saved.end);
    if (!markers)
        return false;
    CTextRange range(BeforeNextCell(markers->start), BeforeNextCell(markers->end));
    if (!IsMarker(range.start.GetCell(), CellFlag::BookmarkStart) ||
        !IsMarker(range.end.GetCell(), CellFlag::BookmarkEnd))
        return false;

    saved.startCell = *range.start.GetCell();
    saved.endCell = *range.end.GetCell();
    saved.bookmark = doc.GetBookmarks().Detach(saved.startCell.code);
    TakeCellsAt(range.end, 1);
    TakeCellsAt(range.start, 1);
    if (range.end.line == range.start.line)
        --range.end.offset;
    FinishTextReplay(engine, range, range);
    return true;
}

bool PutBookmarkBack(CCmdEngine& engine, CUndoBookmark& saved)
{
    CTavoWordDoc& doc = engine.GetDocument();
    BeginTextReplay(engine);
    const std::optional<CTextPos> start = ResolveLocation(doc, saved.start);
    if (!start || !saved.bookmark)
        return false;
    InsertCellsAt(*start, {&saved.startCell, 1});
    const std::optional<CTextPos> end = ResolveLocation(doc, saved.end);
    if (!end)
    {
        TakeCellsAt(*start, 1);
        return false;
    }
    InsertCellsAt(*end, {&saved.endCell, 1});

    saved.bookmark->start = *start;
    saved.bookmark->end = *end;
    doc.GetBookmarks().Append(std::move(saved.bookmark));
    FinishTextReplay(engine, {*start, *end}, {CTextPos(start->line, start->offset + 1), *end});
    return true;
}

// ---- Headers and footers

void CUndoHeaderFooter::VisitFrames(const FrameVisitor& visit) const
{
    for (const PagePart& part : kPageParts)
    {
        for (const CUndoPageHF& entry : this->*part.entries)
        {
            if (entry.frame)
                visit(*entry.frame);
        }
    }
}

std::unique_ptr<CUndoHeaderFooter> CUndoManager::CaptureHeaderFooter(CTavoWordDoc& doc, const HeaderFooterRange& range)
{
    auto saved = std::make_unique<CUndoHeaderFooter>();
    saved->range = range;
    TakeOffPages(doc, *saved);
    RefitPages(doc, range);
    return saved;
}

bool SwapHeadersAndFooters(CCmdEngine& engine, CUndoHeaderFooter& saved)
{
    CTavoWordDoc& doc = engine.GetDocument();
    const std::optional<CTextLocation> caret = LocationOf(doc, engine.GetCaret().GetPosition());
    BeginTextReplay(engine);
    engine.GetCaret().Reset();

    CUndoHeaderFooter current;
    current.range = saved.range;
    TakeOffPages(doc, current);
    for (const PagePart& part : kPageParts)
    {
        for (CUndoPageHF& entry : saved.*part.entries)
        {
            if (CPage* page = GetActivePage(entry.pageNumber, doc))
                PutOnPage(*page, part, entry);
        }
        saved.*part.entries = std::move(current.*part.entries);
    }
    RefitPages(doc, saved.range);
    RelayoutPages(doc, saved.range);

    // A caret whose header has gone goes to the top of that page's text.
    const CTextPos pageTop(GetNearestPage(doc, caret ? caret->pageNumber : 1)->GetFirstLine(), 0);
    const CTextPos pos = (caret ? ResolveLocation(doc, *caret) : std::nullopt).value_or(pageTop);
    if (pos.IsValid())
        ShowRange(engine, CTextRange(pos));
    return true;
}
