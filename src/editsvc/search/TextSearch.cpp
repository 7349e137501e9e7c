#include "editsvc/search/TextSearch.h"

#include "document/MessageBoxes.h"
#include "document/TavoWordDoc.h"
#include "editsvc/TextSplicing.h"
#include "editsvc/search/DlgFindReplace.h"
#include "editsvc/undo/ReplaySteps.h"
#include "editsvc/undo/UndoManager.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/Numeric.h"
#include "framework/core/ScopeGuard.h"
#include "layout/LayoutState.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Relayout.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "resources/ids/EditServicesIds.h"

namespace
{

constexpr wchar_t FoldCase(wchar_t unit)
{
    return unit >= L'A' && unit <= L'Z' ? static_cast<wchar_t>(unit - L'A' + L'a') : unit;
}

// Steps over the next cell of the flow, or over the previous one, and gives it; null at the end.
const CCharCell* PassCell(CTextPos& pos, bool forward)
{
    if (forward)
    {
        pos = BeforeNextCell(pos);
        return pos.offset < pos.line->GetCellCount() ? pos.line->GetCellAt(pos.offset++) : nullptr;
    }
    if (CLine* previous = pos.offset == 0 ? PrevNonEmptyLine(*pos.line) : nullptr)
        pos = CTextPos(previous, previous->GetCellCount());
    return pos.offset > 0 ? pos.line->GetCellAt(--pos.offset) : nullptr;
}

bool IsWholeWord(CTextRange range)
{
    const CCharCell* before = PassCell(range.start, false);
    const CCharCell* after = PassCell(range.end, true);
    return (!before || before->IsWordBreak()) && (!after || after->IsWordBreak());
}

int CountCells(const CTextRange& range)
{
    int count = range.end.offset - range.start.offset;
    for (const CLine* line = range.start.line; line != range.end.line; line = line->GetNextInFlow())
        count += line->GetCellCount();
    return count;
}

// Each character takes the format of the one that it replaces, further ones that of the last; markers stay.
CCharCellArray BuildReplacement(const CCharCellArray& matched, std::wstring_view text)
{
    CCharCellArray cells;
    std::uint16_t format = 0;
    for (const CCharCell& cell : matched)
    {
        if (!cell.IsText())
        {
            cells.AppendCell(cell);
            continue;
        }
        format = cell.formatIndex;
        if (!text.empty())
        {
            cells.AppendCell({format, text.front()});
            text.remove_prefix(1);
        }
    }
    for (const wchar_t unit : text)
        cells.AppendCell({format, unit});
    return cells;
}

// A replacement that is made, but neither recorded nor laid out yet.
struct Replacement
{
    CTextPos start;
    CTextPos end;
    CLine* lastLine = nullptr; // that the match reached into
    CCharCellArray matched;

    void Record(CTavoWordDoc& doc)
    {
        if (!g_bProtectUndo)
            doc.GetUndoManager().RecordReplace(doc, start, std::move(matched), end.offset - start.offset);
    }
};

Replacement Replace(const CTextRange& match, std::wstring_view text)
{
    CCharCellArray matched = TakeCellsAt(match.start, CountCells(match)).value();
    const CCharCellArray cells = BuildReplacement(matched, text);
    InsertCellsAt(match.start, cells);
    RepairParagraphFlags(*match.start.line, *match.end.line);
    const CTextPos end(match.start.line, match.start.offset + cells.GetCount());
    return {match.start, end, match.end.line, std::move(matched)};
}

// The latest replacements, as many as the history can hold, in slots that are reused rather than grown per match.
class CRecentReplacements
{
public:
    explicit CRecentReplacements(int capacity) : m_slots(capacity) {}

    Replacement& Add(Replacement replacement)
    {
        Replacement& slot = m_slots[(m_first + m_count) % m_slots.size()];
        slot = std::move(replacement);
        if (m_count < m_slots.size())
            ++m_count;
        else
            m_first = (m_first + 1) % m_slots.size();
        return slot;
    }

    // From the oldest.
    void RecordAll(CTavoWordDoc& doc)
    {
        for (size_t index = 0; index < m_count; ++index)
            m_slots[(m_first + index) % m_slots.size()].Record(doc);
    }

private:
    std::vector<Replacement> m_slots;
    size_t m_first = 0;
    size_t m_count = 0;
};

// The lines that Replace All has changed. The body text is laid out in one go, the text of other frames line by line.
class CChangedLines
{
public:
    void Add(CLine& first, CLine& last)
    {
        if (first.GetFrame()->IsBody())
        {
            m_firstInBody = m_firstInBody ? m_firstInBody : &first;
            m_lastInBody = &last;
        }
        else if (m_others.empty() || m_others.back() != &first)
        {
            m_others.push_back(&first);
        }
    }

    // The body text is laid first, then the rows of all changed cells are fitted, and the text from the first table
    // whose rows moved is laid once more, in place of once for each cell. A cell that the page cut short then is
    // fitted and laid again on its own.
    void Relayout(CTavoWordDoc& doc) const
    {
        if (m_firstInBody)
        {
            // The paragraphs between the changed ones keep their lines, and are only moved.
            const CScopedValue markedOnly(g_bMarkedLinesOnly, true);
            RelayoutChangedLines(doc, *m_firstInBody, *m_lastInBody);
        }

        std::vector<CFrame*> resizedTables;
        std::vector<CLine*> waiting;
        for (CLine* line : m_others)
        {
            if (!CLine::IsLive(line) || !line->GetFrame())
                continue;
            CFrame& frame = *line->GetFrame();
            CFrame* table = GetBodyTableOfCell(frame);
            if (!table)
            {
                RelayoutChangedLines(doc, *line, *line);
                continue;
            }
            const auto [from, to] = WidenToMarkedLines(*line, *line);
            const bool resized = RelayoutCellKeepingTable(doc, frame, *from, *to, RedrawFlag::Full);
            if (resized && (resizedTables.empty() || resizedTables.back() != table))
                resizedTables.push_back(table);
            waiting.push_back(line);
            doc.MarkModified();
        }

        const auto [first, last] = AnchorResizedTables(doc, resizedTables);
        if (first)
            RelayoutChangedLines(doc, *first, *last);
        FinishResizedTables(doc, resizedTables);
        for (CLine* line : waiting)
        {
            if (CLine::IsLive(line) && line->GetFrame() && !IsCellFitted(doc, *line->GetFrame()))
                RelayoutChangedLines(doc, *line->GetFrame()->GetFirstLine(), *line->GetFrame()->GetLastLine());
        }
    }

private:
    CLine* m_firstInBody = nullptr;
    CLine* m_lastInBody = nullptr;
    std::vector<CLine*> m_others;
};

} // namespace

CTextSearch::CTextSearch(CTavoWordDoc& doc) : m_doc(doc) {}

CTextSearch::~CTextSearch() = default;

void CTextSearch::SetFindText(std::wstring_view text)
{
    m_findText = text.substr(0, kMaxTextLength);
    m_matchPending = false;
}

void CTextSearch::SetReplaceText(std::wstring_view text)
{
    m_replaceText = text.substr(0, kMaxTextLength);
}

// ---- Finding

void CTextSearch::InitRange(const CCaret& caret)
{
    // A selection is the pending match only when it reads as the find text. Were the pending state of an earlier
    // search kept over a selection made since, Replace would put the replacement over whatever text was selected.
    m_range.SetFromCaret(caret);
    m_matchPending = false;
    if (m_range.GetState() != RangeState::Filled)
        return;
    if (!HasFindText())
        SetFindText(m_range.GetText(kMaxTextLength));

    const std::optional<CTextRange> match = HasFindText() ? MatchAt(m_range.start, true) : std::nullopt;
    if (match && match->end.IsSamePlace(m_range.end))
    {
        m_range = *match;
        m_matchPending = true;
    }
}

bool CTextSearch::MatchCell(const CCharCell& cell, int index) const
{
    const wchar_t unit = m_findText[index];
    return (m_options.matchCase ? cell.code == unit : FoldCase(cell.code) == FoldCase(unit)) && cell.IsText();
}

int CTextSearch::SkipCellsThatStartNoMatch(const CLine& line, int offset) const
{
    // A step within a line over a cell that is no anchor leads to the next cell, so these cells are passed without
    // the checks of a general step; the last cell of a line is left to those.
    const CCharCellArray& cells = line.GetCells();
    const int last = cells.GetCount() - 1;
    while (offset >= 0 && offset < last && !cells[offset].IsAnchor() && !MatchCell(cells[offset], 0))
        ++offset;
    return offset;
}

std::optional<CTextRange> CTextSearch::MatchAt(const CTextPos& anchor, bool forward) const
{
    const int length = m_findText.GetLength();
    CTextPos first;
    CTextPos pos = anchor;
    for (int matched = 0; matched < length;)
    {
        const CCharCell* cell = PassCell(pos, forward);
        if (cell && MatchCell(*cell, forward ? matched : length - 1 - matched))
        {
            if (matched++ == 0)
                first = CTextPos(pos.line, pos.offset + (forward ? -1 : 1));
        }
        else if (!cell || matched == 0 || cell->IsText() || cell->IsAnchor())
        {
            return std::nullopt;
        }
    }
    const CTextRange range = forward ? CTextRange(first, pos) : CTextRange(pos, first);
    return !m_options.wholeWord || IsWholeWord(range) ? std::optional(range) : std::nullopt;
}

bool CTextSearch::Scan(CTextPos from, bool forward)
{
    // The step out of a frame that has no anchor leads back into the text, so the walk could go round for ever.
    std::set<std::pair<const CLine*, int>> entered;
    for (;;)
    {
        if (forward)
            from.offset = SkipCellsThatStartNoMatch(*from.line, from.offset);
        if (const std::optional<CTextRange> match = MatchAt(from, forward))
        {
            m_range = *match;
            return m_matchPending = true;
        }
        const StepResult step =
            forward ? from.StepForward(StepMode::IntoObjects) : from.StepBack(StepMode::IntoObjects);
        const bool otherFrame = step == StepResult::OtherFrame || step == StepResult::OtherPage;
        if (step == StepResult::None || (otherFrame && !entered.emplace(from.line, from.offset).second))
            return m_matchPending = false;
    }
}

bool CTextSearch::FindNext()
{
    if (!m_range.IsValid())
    {
        m_matchPending = false;
        m_range.CollapseToDocStart(m_doc);
    }
    if (!HasFindText() || !m_range.IsValid())
        return false;

    const bool forward = m_options.direction != FindDirection::Up;
    if (!std::exchange(m_matchPending, false))
        return Scan(forward ? m_range.end : m_range.start, forward);

    // The next match may overlap the pending one.
    CTextPos from = forward ? m_range.start : m_range.end;
    return PassCell(from, forward) && Scan(from, forward);
}

void CTextSearch::ShowMatch()
{
    CCmdEngine& engine = m_doc.GetEngine();
    BeginTextReplay(engine);
    m_range.ApplyToCaret(engine.GetCaret());
    engine.GetCaret().ShowSelection();
    engine.ScrollToPosition(m_range.start.line, m_range.start.offset, ScrollPlacement::Default, SettleCaret::No);
}

bool CTextSearch::SelectNextMatch()
{
    InitRange(m_doc.GetCaret());
    bool found = FindNext();
    // The second round starts from the top with the search range only: the caret stays where it was when nothing is
    // found, so that a failed search does not lose the user's place.
    if (!found && m_options.direction == FindDirection::All && m_range.CollapseToDocStart(m_doc))
        found = FindNext();
    if (found)
        ShowMatch();
    else
        MessageBoxIdIfEnabled(IDS_CANNOT_FIND, MB_ICONINFORMATION);
    return found;
}

// The document keeps no mark that a search was made: nothing in the editor or its host asks for one.
void CTextSearch::FindNextAtCaret(CCaret& caret)
{
    InitRange(caret);
    if (FindNext())
        ShowMatch();
    else
        MessageBoxIdIfEnabled(IDS_CANNOT_FIND, MB_ICONINFORMATION);
}

// ---- Replacing

bool CTextSearch::CanReplaceMatch() const
{
    // The match is valid, so its lines are read without asking whether they still exist.
    const CTextPos after = BeforeNextCell(m_range.end);
    const bool takesLastParagraphEnd = !after.line->GetCellAt(after.offset);
    return !m_doc.IsEditLocked() && !takesLastParagraphEnd && !m_range.start.line->GetFrame()->IsProtected();
}

bool CTextSearch::ReplaceCurrent()
{
    if (!std::exchange(m_matchPending, false) || !m_range.IsValid() || !CanReplaceMatch())
        return false;

    CCmdEngine& engine = m_doc.GetEngine();
    BeginTextReplay(engine);
    Replacement replacement = Replace(m_range, m_replaceText);
    replacement.Record(m_doc);
    // The search goes on beyond the new text.
    const CTextPos& next = m_options.direction == FindDirection::Up ? replacement.start : replacement.end;
    FinishTextReplay(engine, {replacement.start, CTextPos(replacement.lastLine, 0)}, CTextRange(next));
    m_range.SetFromCaret(engine.GetCaret());
    return true;
}

int CTextSearch::ReplaceAll()
{
    CCmdEngine& engine = m_doc.GetEngine();
    CTextPos from;
    if (!HasFindText() || !from.MoveToDocStart(m_doc))
        return 0;
    BeginTextReplay(engine);
    engine.GetCaret().MoveTo(from);

    int count = 0;
    {
        // Nothing is painted until the end, when the views are redrawn once.
        const CScopedValue suspended(g_bRedrawSuspended, true);
        // Nothing is laid out until the end either, so earlier positions stay valid, and only the replacements that
        // the history can hold need a location.
        CRecentReplacements latest(CUndoManager::kDocumentLimit + 1);
        CChangedLines changed;
        while (Scan(from, true))
        {
            from = m_range.end;
            if (!CanReplaceMatch())
                continue;
            const Replacement& replacement = latest.Add(Replace(m_range, m_replaceText));
            changed.Add(*replacement.start.line, *replacement.lastLine);
            from = replacement.end;
            ++count;
        }
        latest.RecordAll(m_doc);
        changed.Relayout(m_doc);
    }
    // The caret goes to the start of the document, where the search began: after changes all through the text no
    // one place is where the user was.
    m_range.CollapseToDocStart(m_doc);
    ShowRange(engine, m_range);
    engine.UpdateScrollExtent();
    m_doc.UpdateAllViews(nullptr);
    return count;
}

// ---- The sheet

void CTextSearch::ShowDialog(CWindow parent, FindMode mode)
{
    const CCaret& caret = m_doc.GetCaret();
    if (caret.IsSelection())
        SetFindText({});
    InitRange(caret);

    if (!m_sheet || !m_sheet->IsWindow())
    {
        m_sheet = std::make_unique<CDlgFindReplace>(*this, parent);
        if (!m_sheet->Create(parent))
            return;
    }
    m_sheet->Open(mode);
}
