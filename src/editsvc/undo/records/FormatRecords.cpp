#include "editsvc/undo/records/FormatRecords.h"

#include "editsvc/undo/ReplaySteps.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/Workers.h"
#include "engine/CmdEngine.h"
#include "layout/edit/FormatSnapshots.h"

namespace
{

using FormatIndexes = std::vector<std::uint16_t>;
using TransferFunction = bool (*)(const CTextPos&, const CTextPos&, FormatIndexes&, FormatTransfer);

// From the first line of the first paragraph to the last line of the last.
CTextRange WholeParagraphs(const CTextRange& range)
{
    CLine* last = range.end.line->GetParagraphEnd();
    return {CTextPos(range.start.line->GetParagraphStart(), 0), CTextPos(last, last->GetCellCount())};
}

void MarkForLayout(const CTextRange& range)
{
    for (CLine* line = range.start.line; line; line = line == range.end.line ? nullptr : line->GetNextInFlow())
        line->MarkForLayout();
}

bool SwapFormatIndexes(const CTextRange& range, FormatIndexes& saved, TransferFunction transfer)
{
    FormatIndexes current;
    if (!transfer(range.start, range.end, current, FormatTransfer::Get) || current.size() != saved.size() ||
        !transfer(range.start, range.end, saved, FormatTransfer::Set))
    {
        return false;
    }
    saved = std::move(current);
    MarkForLayout(range);
    return true;
}

void SwapMarkFormat(const CTextPos& end, std::optional<std::uint16_t>& markFormat)
{
    CCharCell* mark = end.GetCell();
    if (markFormat && mark && mark->IsParagraphEnd())
        std::swap(mark->formatIndex, *markFormat);
    else
        markFormat.reset();
}

// A location counts the cells of its paragraph's bullet or number, which a list command changes.
void MoveWithListNumber(CTextLocation& location, int oldLength, int newLength)
{
    location.offset = std::max(location.offset - oldLength, 0) + newLength;
}

int CountNumberCells(CTavoWordDoc& doc, const CTextLocation& paragraph)
{
    const std::optional<CTextPos> pos = ResolveLocation(doc, paragraph, PastEnd::Clamp);
    return pos ? pos->line->GetParagraphStart()->CountListNumberCells() : 0;
}

CTextLocation StartOfParagraph(CTextLocation location)
{
    location.offset = 0;
    return location;
}

} // namespace

std::unique_ptr<CUndoCharFormats> CUndoManager::CaptureTextRange(CTavoWordDoc& doc, const CTextPos& start,
                                                                 const CTextPos& end)
{
    auto saved = CaptureBounds<CUndoCharFormats>(doc, start, end);
    return saved && GetSetCellFormats(start, end, saved->formats, FormatTransfer::Get) ? std::move(saved) : nullptr;
}

std::unique_ptr<CUndoParaFormats> CUndoManager::CaptureParaRange(CTavoWordDoc& doc, const CTextPos& start,
                                                                 const CTextPos& end)
{
    auto saved = CaptureBounds<CUndoParaFormats>(doc, start, end);
    if (!saved)
        return nullptr;
    const CTextRange paragraphs = WholeParagraphs({start, end});
    return GetSetParaFormats(paragraphs.start, paragraphs.end, saved->formats, FormatTransfer::Get) ? std::move(saved)
                                                                                                    : nullptr;
}

std::unique_ptr<CUndoListState> CUndoManager::CaptureListState(CTavoWordDoc& doc, const CTextPos& start,
                                                               const CTextPos& end)
{
    auto saved = CaptureBounds<CUndoListState>(doc, start, end);
    if (!saved)
        return nullptr;
    MoveWithListNumber(saved->start, start.line->GetParagraphStart()->CountListNumberCells(), 0);
    MoveWithListNumber(saved->end, end.line->GetParagraphStart()->CountListNumberCells(), 0);
    const CTextRange paragraphs = WholeParagraphs({start, end});
    return SaveParagraphAttributes(*paragraphs.start.line, *paragraphs.end.line, saved->snapshot) ? std::move(saved)
                                                                                                  : nullptr;
}

bool SwapCharFormats(CCmdEngine& engine, CUndoCharFormats& saved)
{
    BeginTextReplay(engine);
    const std::optional<CTextRange> range = ResolveRange(engine.GetDocument(), saved.start, saved.end);
    if (!range || !SwapFormatIndexes(*range, saved.formats, GetSetCellFormats))
        return false;

    const CTextRange withMark(range->start, saved.markFormat ? BeforeNextCell(range->end) : range->end);
    SwapMarkFormat(withMark.end, saved.markFormat);
    withMark.end.line->MarkForLayout();
    FinishTextReplay(engine, withMark, *range);
    return true;
}

bool SwapParaFormats(CCmdEngine& engine, CUndoParaFormats& saved)
{
    BeginTextReplay(engine);
    const std::optional<CTextRange> range = ResolveRange(engine.GetDocument(), saved.start, saved.end);
    if (!range)
        return false;
    const CTextRange paragraphs = WholeParagraphs(*range);
    if (!SwapFormatIndexes(paragraphs, saved.formats, GetSetParaFormats))
        return false;
    FinishTextReplay(engine, paragraphs, *range);
    return true;
}

bool SwapListState(CCmdEngine& engine, CUndoListState& saved)
{
    CTavoWordDoc& doc = engine.GetDocument();
    BeginTextReplay(engine);
    const std::optional<CTextRange> range =
        ResolveRange(doc, StartOfParagraph(saved.start), StartOfParagraph(saved.end), PastEnd::Clamp);
    if (!range)
        return false;

    const CTextRange paragraphs = WholeParagraphs(*range);
    CLineList current;
    if (!SaveParagraphAttributes(*paragraphs.start.line, *paragraphs.end.line, current) ||
        !RestoreParagraphAttributes(doc, *paragraphs.start.line, *paragraphs.end.line, saved.snapshot))
    {
        return false;
    }
    saved.snapshot.RemoveAll();
    saved.snapshot.AddTailList(current);

    // Restoring renumbers the paragraphs that follow, and marks them for layout.
    CTextRange changed = paragraphs;
    MarkForLayout(changed);
    for (CLine* line = changed.end.line->GetNextInFlow(); line; line = line->GetNextInFlow())
    {
        if (line->NeedsLayout())
            changed.end = CTextPos(line, 0);
    }

    CTextLocation start = saved.start;
    CTextLocation end = saved.end;
    MoveWithListNumber(start, 0, CountNumberCells(doc, StartOfParagraph(start)));
    MoveWithListNumber(end, 0, CountNumberCells(doc, StartOfParagraph(end)));
    FinishTextReplay(engine, changed, ResolveRange(doc, start, end, PastEnd::Clamp).value_or(*range));
    return true;
}

bool SwapTextDirection(CCmdEngine& engine, CUndoTextDirection&)
{
    const bool vertical = engine.GetTextDirection() == TextDirection::Vertical;
    engine.SetTextDirection(vertical ? TextDirection::Horizontal : TextDirection::Vertical);
    return true;
}
