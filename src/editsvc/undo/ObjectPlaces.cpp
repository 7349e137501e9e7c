#include "editsvc/undo/ObjectPlaces.h"

#include "document/TavoWordDoc.h"
#include "editsvc/undo/ReplaySteps.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "imaging/store/PictureStore.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "layout/frames/FrameAnchors.h"
#include "layout/frames/FrameMoves.h"
#include "layout/page/NewPages.h"
#include "model/frame/FramePtrList.h"
#include "model/frame/PictureFrame.h"
#include "model/page/PageArray.h"
#include "tables/TableEditor.h"
#include "tables/paging/TableParts.h"

namespace
{

bool HoldsAnchorOf(const CTextPos& pos, const CFrame& frame)
{
    const CCharCell* cell = pos.GetCell();
    return cell && cell->code == ToAnchorId(frame.GetId()) && cell->IsAnchor();
}

// A page that held nothing but the frame went with it.
CPage* EnsurePage(CTavoWordDoc& doc, int pageNumber)
{
    if (!doc.IsWebLayout() && pageNumber == doc.GetActivePages().GetCount() + 1)
        InsertPageAfter(doc, pageNumber - 1);
    return GetNearestPage(doc, pageNumber);
}

// Every location was taken while all the anchors stood in the text, so they go back from left to right; and those in
// the body first, since another's text is found through its own anchor.
std::vector<const CUndoFrameEntry*> InAnchoringOrder(std::span<const CUndoFrameEntry> entries)
{
    std::vector<const CUndoFrameEntry*> ordered;
    for (const CUndoFrameEntry& entry : entries)
        ordered.push_back(&entry);
    std::ranges::stable_sort(ordered, {}, [](const CUndoFrameEntry* entry) {
        const CTextLocation anchor = entry->anchor.value_or(CTextLocation());
        return std::pair(anchor.frameType != CFrameType::Body, anchor.offset);
    });
    return ordered;
}

CFrame& GetOutermostGroup(CFrame& frame)
{
    CFrame* group = frame.GetList() ? frame.GetList()->GetGroup() : nullptr;
    return group ? GetOutermostGroup(*group) : frame;
}

} // namespace

CFrame* FindObject(CTavoWordDoc& doc, int frameId)
{
    CFrame* frame = doc.GetActiveFloatingFrames().FindByIdDeep(frameId);
    return frame ? frame : LookupFrameById(doc, frameId);
}

std::optional<std::vector<CFrame*>> FindObjects(CTavoWordDoc& doc, std::span<const CUndoFrameEntry> entries)
{
    std::vector<CFrame*> frames;
    for (const CUndoFrameEntry& entry : entries)
    {
        frames.push_back(FindObject(doc, entry.frameId));
        if (!frames.back())
            return std::nullopt;
    }
    return frames;
}

std::vector<CFrame*> InStackingOrder(CTavoWordDoc& doc, std::span<CFrame* const> frames)
{
    std::vector<CFrame*> ordered;
    if (frames.empty())
        return ordered;
    const std::unordered_set<const CFrame*> wanted(frames.begin(), frames.end());
    for (CFrame& frame : doc.GetActiveFloatingFrames())
    {
        if (wanted.contains(&frame))
            ordered.push_back(&frame);
    }
    return ordered;
}

int GetPreviousFrameId(const CFrame& frame)
{
    return frame.GetPrev() ? frame.GetPrev()->GetId() : 0;
}

int GetPageNumber(const CFrame& frame)
{
    return CPage::IsLive(frame.GetPage()) ? frame.GetPage()->GetNumber() : 1;
}

CPage* GetNearestPage(CTavoWordDoc& doc, int pageNumber)
{
    const CPageArray& pages = doc.GetActivePages();
    return pages.GetPage(std::min(pageNumber, pages.GetCount()));
}

CFrame& InsertAbove(CTavoWordDoc& doc, int previousFrameId, std::unique_ptr<CFrame> frame)
{
    CFrameList& objects = doc.GetActiveFloatingFrames();
    if (previousFrameId == 0)
        return *objects.AddHead(std::move(frame));
    CFrame* previous = objects.FindByIdDeep(previousFrameId);
    return *objects.InsertAfter(previous ? &GetOutermostGroup(*previous) : nullptr, std::move(frame));
}

std::optional<CTextPos> FindOwnAnchor(CTavoWordDoc& doc, const CFrame& frame)
{
    const CTextPos known(frame.GetAnchorLine(), frame.GetAnchorIndex());
    if (HoldsAnchorOf(known, frame) && known.line->GetPage())
        return known;
    const std::optional<CTextPos> found = FindFrameAnchor(doc, frame.GetId());
    return found && HoldsAnchorOf(*found, frame) ? found : std::nullopt;
}

std::vector<CUndoFrameEntry> RecordPlaces(CTavoWordDoc& doc, std::span<CFrame* const> frames)
{
    std::vector<CUndoFrameEntry> entries;
    for (const CFrame* frame : frames)
    {
        CUndoFrameEntry& entry = entries.emplace_back();
        entry.frameId = frame->GetId();
        entry.previousFrameId = GetPreviousFrameId(*frame);
        entry.pageNumber = GetPageNumber(*frame);
        if (const std::optional<CTextPos> anchor = FindOwnAnchor(doc, *frame))
        {
            entry.anchor = LocationOf(doc, *anchor);
            entry.anchorCell = *anchor->GetCell();
        }
    }
    return entries;
}

void PrepareHeldCopy(CTavoWordDoc& doc, CFrame& copy)
{
    copy.SetOwner(nullptr, Propagate::None);
    if (CPictureFrame* picture = copy.AsPicture())
    {
        picture->SetCachedPictureId(0);
        if (CPictureEntry* stored = doc.GetPictures().FindById(picture->GetPictureId()))
            stored->AddUse(PictureUse::Cache);
    }
    for (CFrame* inner : copy.GetInnerFrames(Propagate::GroupMembers | Propagate::TableCells))
        PrepareHeldCopy(doc, *inner);
}

CFrame& JoinIfTable(CTavoWordDoc& doc, CFrame& frame)
{
    if (!frame.GetTable())
        return frame;
    CTable& first = GetFirstTablePart(doc, *frame.GetTable());
    if (GetNextTablePart(doc, first))
        doc.GetTableEditor().JoinTableParts(first);
    return first.GetFrame();
}

// ---- CObjectChange

void CObjectChange::NotePage(const CFrame& frame)
{
    if (frame.IsFloating() && HasWrapMode(frame))
        m_wrappedPages.insert(GetPageNumber(frame));
}

void CObjectChange::NoteLine(const CTextPos& anchor)
{
    if (m_lines.empty())
        m_firstAnchor = anchor;
    m_lines.push_back(anchor.line);
    LinkAnchors(m_doc, *anchor.line, *anchor.line);
}

void CObjectChange::RemoveAnchors(std::span<CFrame* const> frames)
{
    for (CFrame* frame : frames)
    {
        NotePage(*frame);
        if (const std::optional<CTextPos> anchor = FindOwnAnchor(m_doc, *frame))
        {
            TakeCellsAt(*anchor, 1);
            NoteLine(*anchor);
        }
        frame->SetAnchor(nullptr);
    }
}

bool CObjectChange::RestoreAnchors(std::span<const CUndoFrameEntry> entries)
{
    for (const CUndoFrameEntry* entry : InAnchoringOrder(entries))
    {
        CFrame* frame = FindObject(m_doc, entry->frameId);
        const std::optional<CTextPos> pos = entry->anchor ? ResolveLocation(m_doc, *entry->anchor) : std::nullopt;
        if (!frame || (entry->anchor && !pos))
            return false;

        CPage* page = nullptr;
        if (pos)
        {
            const CTextPos anchor = BeforeNextCell(*pos);
            InsertCellsAt(anchor, {&entry->anchorCell, 1});
            NoteLine(anchor);
            page = anchor.line->GetPage();
        }
        frame->SetOwner(page ? page : EnsurePage(m_doc, entry->pageNumber));
        NotePage(*frame);
    }
    return true;
}

void CObjectChange::Relayout()
{
    for (const int number : m_wrappedPages)
    {
        if (CPage* page = GetActivePage(number, m_doc))
            RebuildPageWrapList(*page);
    }
    for (CLine* line : m_lines)
    {
        // Laying out one line may have dealt with the next, or deleted it.
        if (CLine::IsLive(line) && line->GetPage() && line->NeedsLayout())
            RelayoutChangedLines(m_doc, *line, *line);
    }
    for (const int number : m_wrappedPages)
    {
        if (CPage* page = GetActivePage(number, m_doc))
            RelayoutPage(m_doc, *page);
    }
    m_doc.MarkModified();
    m_doc.UpdateAllViews(nullptr);
}

// ---- Out of the document and back

bool DetachObjects(CTavoWordDoc& doc, std::vector<CFrame*> frames, CUndoFrameEntries& payload, CObjectChange& change)
{
    if (frames.empty() || InStackingOrder(doc, frames).size() != frames.size())
        return false;
    for (CFrame*& frame : frames)
        frame = &JoinIfTable(doc, *frame);
    frames = InStackingOrder(doc, frames);
    if (std::ranges::any_of(frames, &CFrame::IsTable))
        doc.GetTableEditor().LeaveTable();

    std::vector<CUndoFrameEntry> entries = RecordPlaces(doc, frames);
    change.RemoveAnchors(frames);
    payload.objects.TakeFromFrames(doc, frames);
    for (size_t index = 0; index < frames.size(); ++index)
    {
        entries[index].previousFrameId = GetPreviousFrameId(*frames[index]);
        SetOwnPage(*frames[index], nullptr);
    }
    for (size_t index = 0; index < frames.size(); ++index)
        entries[index].frame = frames[index]->Unlink();
    payload.entries = std::move(entries);
    return true;
}

bool ReturnObjects(CTavoWordDoc& doc, CUndoFrameEntries& payload, CObjectChange& change)
{
    for (CUndoFrameEntry& entry : payload.entries)
    {
        if (!entry.frame)
            return false;
        InsertAbove(doc, entry.previousFrameId, std::move(entry.frame));
    }
    payload.objects.ReturnTo(doc);
    return change.RestoreAnchors(payload.entries);
}

// ---- Selecting

void ShowObjects(CCmdEngine& engine, std::span<const int> frameIds)
{
    CTavoWordDoc& doc = engine.GetDocument();
    CFramePtrList& selection = engine.GetSelFrames();
    std::vector<CFrame*> frames;
    for (const int id : frameIds)
    {
        if (CFrame* frame = FindObject(doc, id))
            frames.push_back(&GetOutermostGroup(*frame));
    }
    for (CFrame* frame : InStackingOrder(doc, frames))
        selection.AddTail(frame);
    engine.DeselectSplitTables();

    const CFrame* first = selection.GetHeadFrame();
    if (const std::optional<CTextPos> anchor = first && first->IsInline() ? FindOwnAnchor(doc, *first) : std::nullopt)
        engine.GetCaret().MoveTo(*anchor, CaretMode::Object);
    // The repaint draws the handles.
    doc.UpdateAllViews(nullptr);
}

void ShowObjects(CCmdEngine& engine, std::span<const CUndoFrameEntry> entries)
{
    std::vector<int> ids;
    for (const CUndoFrameEntry& entry : entries)
        ids.push_back(entry.frameId);
    ShowObjects(engine, ids);
}
