#include "editsvc/undo/records/FormatRecords.h"

#include "editsvc/undo/ReplaySteps.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/Workers.h"
#include "engine/CmdEngine.h"
#include "layout/edit/FormatSnapshots.h"
#include "model/text/Line.h"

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

// Codes from `first` up to `last`, as GetSetCellFormats walks them.
std::vector<wchar_t> GetCodes(const CTextRange& range)
{
    std::vector<wchar_t> codes;
    for (CLine* line = range.start.line; line; line = line == range.end.line ? nullptr : line->GetNextInFlow())
    {
        const int begin = line == range.start.line ? std::max(range.start.offset, 0) : 0;
        const int end =
            line == range.end.line ? std::min(range.end.offset, line->GetCellCount()) : line->GetCellCount();
        for (int index = begin; index < end; ++index)
            codes.push_back(line->GetCells()[index].code);
    }
    return codes;
}

void SetCodes(const CTextRange& range, const std::vector<wchar_t>& codes)
{
    std::size_t next = 0;
    for (CLine* line = range.start.line; line; line = line == range.end.line ? nullptr : line->GetNextInFlow())
    {
        const int begin = line == range.start.line ? std::max(range.start.offset, 0) : 0;
        const int end =
            line == range.end.line ? std::min(range.end.offset, line->GetCellCount()) : line->GetCellCount();
        for (int index = begin; index < end && next < codes.size(); ++index)
            line->GetCells()[index].code = codes[next++];
    }
}

bool SwapCodes(const CTextRange& range, std::vector<wchar_t>& saved)
{
    std::vector<wchar_t> current = GetCodes(range);
    if (current.size() != saved.size())
        return false;
    SetCodes(range, saved);
    saved = std::move(current);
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

// The last line of the paragraph that starts `count` paragraphs behind the one that `line` ends; null when the text
// ends before.
CLine* SkipParagraphs(CLine& line, int count)
{
    CLine* end = line.GetParagraphEnd();
    for (; end && count > 0; --count)
    {
        CLine* next = end->GetNextInFlow();
        end = next ? next->GetParagraphEnd() : nullptr;
    }
    return end;
}

// The paragraphs from `start` through the one that `end` belongs to; the lists first, since they own the cells of
// the numbers, to which the formats that follow belong.
bool ReadStyleState(CLine& start, CLine& end, CUndoStyleChange& state)
{
    state.styleIds.clear();
    state.lists.clear();
    state.formats.clear();
    for (CLine* line = &start; line; line = line == &end ? nullptr : line->GetNextInFlow())
    {
        if (line == &start || line->StartsParagraph())
            state.styleIds.push_back(line->GetStyleId());
    }
    state.paragraphs = static_cast<int>(state.styleIds.size());
    return SaveParagraphAttributes(start, end, state.lists) &&
           GetSetCellFormats({&start, 0}, {&end, end.GetCellCount()}, state.formats, FormatTransfer::Get);
}

bool WriteStyleState(CTavoWordDoc& doc, CLine& start, CLine& end, CUndoStyleChange& state)
{
    if (!RestoreParagraphAttributes(doc, start, end, state.lists))
        return false;
    std::vector<std::uint16_t> formats = state.formats;
    if (!GetSetCellFormats({&start, 0}, {&end, end.GetCellCount()}, formats, FormatTransfer::Set))
        return false;
    auto styleId = state.styleIds.begin();
    for (CLine* line = &start; line; line = line == &end ? nullptr : line->GetNextInFlow())
    {
        if (line != &start && line->StartsParagraph() && styleId + 1 != state.styleIds.end())
            ++styleId;
        line->SetStyleId(*styleId);
    }
    return true;
}

} // namespace

std::unique_ptr<CUndoStyleChange> CUndoManager::CaptureStyleChange(CTavoWordDoc& doc, CLine& first, CLine& last)
{
    auto saved = std::make_unique<CUndoStyleChange>();
    CLine* start = first.GetParagraphStart();
    CLine* end = last.GetParagraphEnd();
    return saved->start.Set(doc, CTextPos(start, 0)) && ReadStyleState(*start, *end, *saved) ? std::move(saved)
                                                                                             : nullptr;
}

std::unique_ptr<CUndoCharFormats> CUndoManager::CaptureTextRange(CTavoWordDoc& doc, const CTextPos& start,
                                                                 const CTextPos& end)
{
    auto saved = CaptureBounds<CUndoCharFormats>(doc, start, end);
    return saved && GetSetCellFormats(start, end, saved->formats, FormatTransfer::Get) ? std::move(saved) : nullptr;
}

std::unique_ptr<CUndoCharFormats> CUndoManager::CaptureTextCase(CTavoWordDoc& doc, const CTextPos& start,
                                                                const CTextPos& end)
{
    auto saved = CaptureTextRange(doc, start, end);
    if (saved)
        saved->codes = GetCodes({start, end});
    return saved;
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
    if (!range || (!saved.codes.empty() && !SwapCodes(*range, saved.codes)) ||
        !SwapFormatIndexes(*range, saved.formats, GetSetCellFormats))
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

    CTextRange changed = WholeParagraphs(*range);
    CLine* last = SkipParagraphs(*changed.end.line, saved.followers);
    if (!last)
        return false;
    changed.end = CTextPos(last, last->GetCellCount());
    ListStateSnapshot current;
    if (!SaveParagraphAttributes(*changed.start.line, *last, current) || current.size() != saved.snapshot.size() ||
        !RestoreParagraphAttributes(doc, *changed.start.line, *last, saved.snapshot))
    {
        return false;
    }
    saved.snapshot = std::move(current);
    MarkForLayout(changed);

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

CListStateRecorder::CListStateRecorder(CTavoWordDoc& doc, const CTextPos& start, const CTextPos& end)
    : m_recording(!g_bProtectUndo)
{
    if (!m_recording)
        return;
    m_saved = CUndoManager::CaptureListState(doc, start, end);
    if (m_saved)
    {
        m_rangeStart = start.line->GetParagraphStart();
        m_rangeEnd = end.line->GetParagraphStart();
    }
}

std::function<void(CLine&)> CListStateRecorder::GetRenumberWatcher()
{
    if (!m_saved)
        return {};
    return [this](CLine& start) {
        if (!m_renumbered.contains(&start))
            m_renumbered.emplace(&start, SaveParagraphAttributes(start));
    };
}

void CListStateRecorder::Push(CUndoManager& undo)
{
    if (!m_recording)
        return;
    if (m_saved)
    {
        // The range's own paragraphs are in the snapshot as they were before the command.
        const CLine* rangeLast = m_rangeEnd->GetParagraphEnd();
        for (CLine* line = m_rangeStart; line; line = line == rangeLast ? nullptr : line->GetNextInFlow())
            m_renumbered.erase(line);
        for (CLine* line = rangeLast->GetNextInFlow(); line && !m_renumbered.empty(); line = line->GetNextInFlow())
        {
            if (!line->StartsParagraph())
                continue;
            const auto before = m_renumbered.find(line);
            if (before == m_renumbered.end())
                m_saved->snapshot.push_back(SaveParagraphAttributes(*line));
            else
            {
                m_saved->snapshot.push_back(std::move(before->second));
                m_renumbered.erase(before);
            }
            ++m_saved->followers;
        }
    }
    undo.AddUndo(UndoAction::ListState, std::move(m_saved));
}

bool SwapStyleChange(CCmdEngine& engine, CUndoStyleChange& saved)
{
    CTavoWordDoc& doc = engine.GetDocument();
    BeginTextReplay(engine);
    const std::optional<CTextPos> start = saved.start.Resolve(doc);
    CLine* first = start ? start->line->GetParagraphStart() : nullptr;
    CLine* last = first && saved.paragraphs > 0 ? SkipParagraphs(*first, saved.paragraphs - 1) : nullptr;
    CUndoStyleChange current;
    if (!last || !ReadStyleState(*first, *last, current) || current.paragraphs != saved.paragraphs ||
        !WriteStyleState(doc, *first, *last, saved))
    {
        return false;
    }
    std::swap(saved.styleIds, current.styleIds);
    std::swap(saved.lists, current.lists);
    std::swap(saved.formats, current.formats);
    const CTextRange changed(CTextPos(first, 0), CTextPos(last, last->GetCellCount()));
    MarkForLayout(changed);
    FinishTextReplay(engine, changed, changed);
    return true;
}
