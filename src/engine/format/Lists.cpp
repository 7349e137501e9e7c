#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "editsvc/lists/ListDef.h"
#include "editsvc/lists/ListDefArray.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/FormatRecords.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "engine/text/LineHelpers.h"
#include "framework/core/ScopeGuard.h"
#include "layout/LayoutState.h"
#include "layout/edit/CellEdit.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "layout/measure/FlowAxes.h"
#include "layout/measure/LineGeometry.h"
#include "model/format/CharFormat.h"
#include "model/format/ParaFormat.h"
#include "model/frame/Frame.h"
#include "model/text/ListNumberCells.h"

namespace
{
constexpr int kMaxListLevel = CListDef::kMaxLevels - 1;
constexpr int kMaxListTextCells = 256;
constexpr wchar_t kListTextSpace = L' ';
constexpr int kItemNumberMask = 0xFFFF; // a line keeps 16 bits of its item number
constexpr RedrawFlags kListRedraw = RedrawFlag::YieldToKeys | RedrawFlag::Full;

bool IsValidLevel(int level)
{
    return level >= 0 && level <= kMaxListLevel;
}

// An empty paragraph gets no list text.
// A paragraph of a list without list text of its own, such as the one behind a table in an item, belongs to the item
// above it: renumbering neither counts it nor gives it a number.
bool HasOwnListText(const CLine& start)
{
    return std::ranges::any_of(start.GetCells(), &CCharCell::IsListNumber);
}

bool IsEmptyParagraph(const CLine& start)
{
    const CCharCell* cell = start.GetFirstTextCell();
    return !cell || cell->IsParagraphEnd();
}

// The paragraph starts that a list command works on: the caret's paragraph, or those of the selection.
std::vector<CLine*> GetTargetParagraphs(const CCaret& caret, bool skipEmpty)
{
    std::vector<CLine*> starts;
    if (caret.IsInsertionPoint())
    {
        starts.push_back(caret.GetLine()->GetParagraphStart());
        return starts;
    }
    ForEachLine(caret.GetAnchorLine()->GetParagraphStart(), caret.GetLine(), [&](CLine& line) {
        if (line.StartsParagraph() && !(skipEmpty && IsEmptyParagraph(line)))
            starts.push_back(&line);
    });
    return starts;
}

// The record of a list command, from the state before the command.
CListStateRecorder RecordListState(CCmdEngine& engine)
{
    const CCaret& caret = engine.GetCaret();
    return CListStateRecorder(engine.GetDocument(), caret.GetSelectionStart(), caret.GetPosition());
}

// Moves the caret and the anchor along when cells are inserted in front of them.
void ShiftHeldPositions(CCaret& caret, const CLine& line, int index, int count)
{
    if (caret.GetLine() == &line && caret.GetOffset() >= index)
        caret.SetOffset(std::max(caret.GetOffset() + count, 0));
    if (caret.GetAnchorLine() == &line && caret.GetAnchorOffset() >= index)
        caret.SetAnchorOffset(std::max(caret.GetAnchorOffset() + count, 0));
}

// Sets the paragraph format of every line of the paragraph.
template <class Change>
void ChangeParagraphFormat(CTavoWordDoc& doc, CLine& start, Change change)
{
    CParaFormatTable& formats = doc.GetParaFormats();
    CParaFormat format = formats.GetAt(start.GetParaFormatIndex());
    change(format);
    const int index = formats.FindOrAdd(format);
    ForEachLine(&start, start.GetParagraphEnd(), [&](CLine& line) {
        line.SetParaFormatIndex(index);
        line.MarkForLayout();
    });
}

// Inserts the list text and its space behind the leading markers; returns the number of cells inserted.
int InsertListText(CTavoWordDoc& doc, CLine& start, const CString& text, int formatIndex)
{
    CCharFormatTable& formats = doc.GetCharFormats();
    const int at = CountLeadingMarkers(start);
    const int length = std::min(text.GetLength(), kMaxListTextCells);
    CCharCellArray cells;
    for (int index = 0; index < length; ++index)
        cells.AppendCell(MakeCharCell(formats, text[index], formatIndex, CellKind::Character, CellFlag::ListNumber));
    // The space is always in the default format, whatever the list text's, so that the text of every list begins at
    // the same gap after its bullet or number, and a renumbered paragraph keeps the gap it had.
    cells.AppendCell(MakeCharCell(formats, kListTextSpace, 0, CellKind::Character, CellFlag::ListNumber));
    start.GetCells().InsertAt(at, cells);
    start.MarkForLayout();
    doc.MarkModified();
    return cells.GetCount();
}

// The list commands leave a locked document and a protected frame alone; the document's own calls may still change it.
bool CanChangeLists(CCmdEngine& engine)
{
    const CTavoWordDoc& doc = engine.GetDocument();
    const CFrame* frame = engine.GetCaret().GetCurrentFrame();
    return !(doc.IsEditLocked() && !doc.IsInApiCall()) && !(frame && frame->IsProtected());
}

const CListDef* GetBuiltInNumbering()
{
    return GetEditorOptions().GetDefaultListDefs().GetCurrentDef();
}
} // namespace

// ---- Queries

ParagraphList CCmdEngine::GetParagraphListDef()
{
    CCaret& caret = GetCaret();
    if (!caret.IsInText() || !caret.GetLine())
        return {};
    for (CLine* start : GetTargetParagraphs(caret, false))
    {
        if (start->GetListDefNumber() > 0)
        {
            if (CListDef* definition = GetDocument().GetListDefs().GetDef(start->GetListDefNumber() - 1))
                return {definition, start->GetListLevel()};
        }
        if (caret.IsInsertionPoint())
            break;
    }
    return {};
}

bool CCmdEngine::IsBulletParagraph()
{
    const CCaret& caret = GetCaret();
    if (!caret.IsInText() || !caret.GetLine())
        return false;
    const CListDef* definition = GetLineListDef(GetDocument(), *caret.GetLine()->GetParagraphStart());
    return definition && definition->IsBulletList();
}

bool CCmdEngine::IsNumberedParagraph()
{
    const CCaret& caret = GetCaret();
    if (!caret.IsInText() || !caret.GetLine())
        return false;
    const CListDef* definition = GetLineListDef(GetDocument(), *caret.GetLine()->GetParagraphStart());
    return definition && !definition->IsBulletList();
}

// ---- Putting paragraphs into lists

void CCmdEngine::ApplyUserBullet(int number)
{
    CListDefArray& builtIn = GetEditorOptions().GetDefaultListDefs();
    int index = number == 0 ? builtIn.GetLastUserBullet() : number - 1;
    if (index < 0 || index >= CListDefArray::kUserBulletCount)
        index = 0;
    builtIn.SetLastUserBullet(index);
    if (const CListDef* definition = builtIn.GetDef(index))
        ApplyBulletList(*definition, ListMembership::Replace);
}

namespace
{
// The bullet of the item that a new paragraph of a list continues: the paragraph before it, on the same list and
// level, when that level shows a bullet. A list opened from another format may draw each level's bullet in a face of
// its own, which the definition's one pair of faces does not hold, or show a character that no code of the definition
// names; the new item shows what the item before it shows.
struct ContinuedBullet
{
    CString text;
    int formatIndex = 0;
};
std::optional<ContinuedBullet> FindContinuedBullet(CTavoWordDoc& doc, const CLine& start)
{
    const CLine* line = start.GetPrevInFlow();
    const CLine* previous = line ? line->GetParagraphStart() : nullptr;
    const CListDef* list = GetLineListDef(doc, start);
    const CListLevel* level = list && list->GetLevelCount() > 0
                                  ? list->GetLevel(std::clamp(start.GetListLevel(), 0, list->GetLevelCount() - 1))
                                  : nullptr;
    if (!previous || !level || level->style != NumberingStyle::Bullet ||
        previous->GetListDefNumber() != start.GetListDefNumber() || previous->GetListLevel() != start.GetListLevel())
        return std::nullopt;
    ContinuedBullet bullet;
    for (int at = CountLeadingMarkers(*previous); at < previous->GetCellCount(); ++at)
    {
        const CCharCell& cell = *previous->GetCellAt(at);
        if (!cell.IsListNumber() || cell.code == kTabCode || cell.code == kListTextSpace)
            break;
        if (bullet.text.IsEmpty())
            bullet.formatIndex = cell.formatIndex;
        bullet.text += cell.code;
    }
    return bullet.text.IsEmpty() ? std::nullopt : std::optional(bullet);
}

// What bullets and numbers share: the list text, the membership and the renumbering of what follows.
void PutParagraphsIntoList(CCmdEngine& engine, const CListDef& definition, int startNumber, ListMembership membership)
{
    CCaret& caret = engine.GetCaret();
    if (!caret.IsInText() || !caret.GetLine() || !CanChangeLists(engine))
        return;
    CTavoWordDoc& doc = engine.GetDocument();
    const CListDef list = definition; // the argument may live in the array that grows
    const bool isBullet = list.IsBulletList();
    const bool isCaret = caret.IsInsertionPoint();
    if (!isCaret)
        caret.InvertSelection();
    const std::vector<CLine*> starts = GetTargetParagraphs(caret, true);
    CListStateRecorder record = RecordListState(engine);

    int number = startNumber;
    for (CLine* start : starts)
    {
        const std::optional<ContinuedBullet> continued =
            membership == ListMembership::Keep ? FindContinuedBullet(doc, *start) : std::nullopt;
        CCharFormat format = doc.GetCharFormats().GetAt(start->GetFirstTextCell()->formatIndex);
        if (continued)
            format = doc.GetCharFormats().GetAt(continued->formatIndex);
        else if (isBullet)
            list.ApplyToCharFormat(doc, format);
        else
            format.latinFont = 0;
        if (membership == ListMembership::Replace)
        {
            engine.RemoveListText(*start);
            engine.SetParagraphList(*start, list, IsValidLevel(start->GetListLevel()) ? start->GetListLevel() : 0);
        }
        const CListLevel* level = list.GetLevel(0);
        CString text = !isBullet ? engine.BuildListText(*start, list, std::exchange(number, 0))
                       : level   ? level->FormatText(0)
                                 : CString();
        if (continued)
            text = continued->text;
        if (text.IsEmpty())
            continue;
        const int at = CountLeadingMarkers(*start);
        const int inserted = InsertListText(doc, *start, text, doc.GetCharFormats().FindOrAdd(format));
        ShiftHeldPositions(caret, *start, at, inserted);
        engine.SetListHangingIndent(*start, at + inserted);
    }

    if (starts.empty())
    {
        record.Push(doc.GetUndoManager());
        if (!isCaret)
            caret.InvertSelection();
        return;
    }
    CLine* last = starts.back();
    // Bullets added to a caret paragraph that keeps its list change no number.
    if (!(isBullet && isCaret && membership == ListMembership::Keep))
        last = engine.RenumberFollowing(*last, record.GetRenumberWatcher());
    record.Push(doc.GetUndoManager());
    {
        const CScopedValue running(g_bRelayoutRunning, true);
        RelayoutAndRedraw(doc, starts.front(), last->GetParagraphEnd(), kListRedraw);
    }
    if (isCaret)
        caret.Show();
}
} // namespace

void CCmdEngine::ApplyBulletList(const CListDef& definition, ListMembership membership)
{
    PutParagraphsIntoList(*this, definition, 0, membership);
}

void CCmdEngine::ApplyNumbering(int startNumber)
{
    const ParagraphList own = GetParagraphListDef();
    const CListDef* definition = own.definition && !own.definition->IsBulletList() ? own.definition : nullptr;
    if (!definition)
        definition = GetBuiltInNumbering();
    if (definition)
        ApplyNumberingList(*definition, startNumber, ListMembership::Replace);
}

void CCmdEngine::ApplyNumberingList(const CListDef& definition, int startNumber, ListMembership membership)
{
    PutParagraphsIntoList(*this, definition, startNumber, membership);
}

// ---- Taking paragraphs out of lists

namespace
{
void RemoveListsOfKind(CCmdEngine& engine, bool bullets)
{
    CCaret& caret = engine.GetCaret();
    if (!caret.IsInText() || !caret.GetLine() || !CanChangeLists(engine))
        return;
    CTavoWordDoc& doc = engine.GetDocument();
    const bool isCaret = caret.IsInsertionPoint();
    if (!isCaret)
        caret.InvertSelection();
    const std::vector<CLine*> starts = GetTargetParagraphs(caret, false);
    CListStateRecorder record = RecordListState(engine);

    CLine* first = nullptr;
    CLine* last = nullptr;
    for (CLine* start : starts)
    {
        const CListDef* definition = GetLineListDef(doc, *start);
        if (!definition || definition->IsBulletList() != bullets)
            continue;
        engine.RemoveListText(*start);
        const int fallback = bullets && isCaret ? 0 : 1;
        engine.ClearParagraphList(*start, IsValidLevel(start->GetListLevel()) ? start->GetListLevel() : fallback);
        first = first ? first : start;
        last = start;
    }
    if (!first)
    {
        record.Push(doc.GetUndoManager());
        if (!isCaret)
            caret.InvertSelection();
        return;
    }
    if (!bullets)
        last = engine.RenumberFollowing(*last, record.GetRenumberWatcher());
    record.Push(doc.GetUndoManager());
    {
        const CScopedValue running(g_bRelayoutRunning, true);
        RelayoutAndRedraw(doc, first, last->GetParagraphEnd(), kListRedraw);
    }
    if (isCaret)
        caret.Show();
}
} // namespace

void CCmdEngine::RemoveBullets()
{
    RemoveListsOfKind(*this, true);
}

void CCmdEngine::RemoveNumbering()
{
    RemoveListsOfKind(*this, false);
}

void CCmdEngine::RemoveListText(CLine& line)
{
    CCharCellArray& cells = line.GetCells();
    int start = CountLeadingMarkers(line);
    while (start < cells.GetCount() && !cells[start].IsListNumber())
    {
        if (cells[start].IsText() && !cells[start].IsListNumber())
            return; // the paragraph's own text comes first: it has no list text
        ++start;
    }
    int end = start;
    while (end < cells.GetCount() && cells[end].IsListNumber())
        ++end;
    const int count = end - start;
    if (count == 0)
        return;
    // The snapshot of the list command restores these cells, so the removal itself records nothing.
    cells.RemoveAt(start, count);
    line.MarkForLayout();
    GetDocument().MarkModified();

    CCaret& caret = GetCaret();
    const auto pullBack = [&](int offset) { return offset >= end ? offset - count : std::min(offset, start); };
    if (caret.GetLine() == &line)
        caret.SetOffset(pullBack(caret.GetOffset()));
    if (caret.GetAnchorLine() == &line)
        caret.SetAnchorOffset(pullBack(caret.GetAnchorOffset()));
}

// ---- The list membership of a paragraph

int CCmdEngine::SetParagraphList(CLine& line, const CListDef& definition, int level)
{
    if (!IsValidLevel(level) || !line.GetFrame())
        return 0;
    CTavoWordDoc& doc = GetDocument();
    CLine& start = *line.GetParagraphStart();
    const int number = doc.GetListDefs().FindOrAdd(definition) + 1;
    const int leftIndent = definition.GetLeftIndent(level);
    const bool keepsLeft = definition.IsBulletList() && leftIndent == 0;
    ChangeParagraphFormat(doc, start, [&](CParaFormat& format) {
        if (!keepsLeft)
            format.leftIndent = leftIndent;
        format.firstIndent = definition.GetFirstIndent(level);
    });
    ForEachLine(&start, start.GetParagraphEnd(), [&](CLine& each) {
        each.SetOwnListLevel(level);
        each.SetListDefNumber(number);
    });
    return leftIndent;
}

void CCmdEngine::ClearParagraphList(CLine& line, int level)
{
    CLine& start = *line.GetParagraphStart();
    ChangeParagraphFormat(GetDocument(), start, [](CParaFormat& format) { format.firstIndent = 0; });
    ForEachLine(&start, start.GetParagraphEnd(), [&](CLine& each) {
        each.SetListItemNumber(0);
        each.SetListDefNumber(0);
        each.SetOwnListLevel(level);
    });
}

CString CCmdEngine::BuildListText(CLine& line, const CListDef& definition, int startNumber)
{
    CLine& start = *line.GetParagraphStart();
    const int level = std::clamp(start.GetListLevel(), 0, kMaxListLevel);
    CListDef::LevelCounters counters;
    counters.fill(1);
    for (int shown = definition.GetChainStart(level); shown <= level; ++shown)
    {
        counters[shown] = shown == level && startNumber > 0 ? startNumber : GetPreviousNumber(start, shown, level);
    }
    if (counters[level] == 0)
        return {};
    const int number = counters[level] & kItemNumberMask;
    ForEachLine(&start, start.GetParagraphEnd(), [&](CLine& each) { each.SetListItemNumber(number); });
    return definition.FormatLevelText(level, counters);
}

int CCmdEngine::GetPreviousNumber(CLine& line, int level, int ownLevel)
{
    CTavoWordDoc& doc = GetDocument();
    const int ownDefinition = line.GetParagraphStart()->GetListDefNumber();
    for (CLine* previous = line.GetParagraphStart()->GetPrevInFlow(); previous; previous = previous->GetPrevInFlow())
    {
        if (!previous->StartsParagraph())
            continue;
        const CListDef* definition = GetLineListDef(doc, *previous);
        if (!definition || definition->IsBulletList() || !HasOwnListText(*previous))
            continue;
        if (previous->GetListDefNumber() != ownDefinition || previous->GetListLevel() < level)
            return 1;
        if (previous->GetListLevel() == level)
            return level == ownLevel ? previous->GetListItemNumber() + 1 : previous->GetListItemNumber();
    }
    return 1;
}

void CCmdEngine::SetListHangingIndent(CLine& line, int textIndex)
{
    CTavoWordDoc& doc = GetDocument();
    CLine& start = *line.GetParagraphStart();
    const CFrame* frame = start.GetFrame();
    if (!frame)
        return;
    int x = GetCharXInLine(doc, start, textIndex);
    if (frame->IsTextBox() || frame->IsTableCell())
        x -= GetFlowInsets(*frame).left;
    ChangeParagraphFormat(doc, start, [&](CParaFormat& format) { format.firstIndent = format.leftIndent - x; });
}

namespace
{
// Where a walk through the numbered paragraphs stands: the list of the last numbered paragraph and, for each level,
// the number of the last paragraph of that level since a paragraph of an outer level.
class CNumberingState
{
public:
    // Passes a numbered paragraph.
    void Pass(const CLine& start)
    {
        if (start.GetListDefNumber() != m_definition)
        {
            m_last.fill(kNone);
            m_definition = start.GetListDefNumber();
        }
        const int level = start.GetListLevel();
        if (!IsValidLevel(level))
            return;
        std::fill(m_last.begin() + level + 1, m_last.end(), kNone);
        m_last[level] = start.GetListItemNumber();
    }

    // The number that a paragraph of the list and level would show at `level`, as the walk back from it finds it.
    int NumberAt(int definition, int level, int ownLevel) const
    {
        if (definition != m_definition || m_last[level] == kNone)
            return 1;
        return level == ownLevel ? m_last[level] + 1 : m_last[level];
    }

    // Whether a paragraph of the list at this level leaves nothing of what came before it to later paragraphs.
    static bool EndsEveryLevel(int level) { return level == 0; }

private:
    static constexpr int kNone = -1;
    int m_definition = 0;
    CListDef::LevelCounters m_last = [] {
        CListDef::LevelCounters none;
        none.fill(kNone);
        return none;
    }();
};

bool HasNumbering(CTavoWordDoc& doc, const CLine& start)
{
    const CListDef* definition = GetLineListDef(doc, start);
    return definition && !definition->IsBulletList();
}

// The state just behind a paragraph: it replays the numbered paragraphs back to the last one that ends every level.
CNumberingState GetStateAfter(CTavoWordDoc& doc, CLine& line)
{
    std::vector<const CLine*> passed;
    int definition = -1;
    for (CLine* previous = line.GetParagraphStart(); previous; previous = previous->GetPrevInFlow())
    {
        if (!previous->StartsParagraph() || !HasNumbering(doc, *previous) || !HasOwnListText(*previous))
            continue;
        if (definition >= 0 && previous->GetListDefNumber() != definition)
            break;
        definition = previous->GetListDefNumber();
        passed.push_back(previous);
        if (CNumberingState::EndsEveryLevel(previous->GetListLevel()))
            break;
    }
    CNumberingState state;
    for (auto each = passed.rbegin(); each != passed.rend(); ++each)
        state.Pass(**each);
    return state;
}

// The list text that the paragraph holds behind its markers, trailing space included.
CString GetListText(const CLine& start)
{
    const CCharCellArray& cells = start.GetCells();
    int index = CountLeadingMarkers(start);
    while (index < cells.GetCount() && !cells[index].IsListNumber() && !cells[index].IsText())
        ++index;
    CString text;
    for (; index < cells.GetCount() && cells[index].IsListNumber(); ++index)
        text += cells[index].code;
    return text;
}

// Whether rebuilding the paragraph's list text would leave it as it is.
bool HoldsListText(CTavoWordDoc& doc, const CLine& start, const CListDef& definition, int level, int number,
                   const CString& text)
{
    const int leftIndent = doc.GetParaFormats().GetAt(start.GetParaFormatIndex()).leftIndent;
    return start.GetListLevel() == level && start.GetListItemNumber() == number &&
           leftIndent == definition.GetLeftIndent(level) && GetListText(start) == text + CString(kListTextSpace);
}
} // namespace

// One walk forward with a counter for each level. It ends behind a paragraph of the outermost level that keeps its
// number: what follows counts from there, as it did before.
CLine* CCmdEngine::RenumberFollowing(CLine& line, const std::function<void(CLine&)>& beforeChange)
{
    CTavoWordDoc& doc = GetDocument();
    CNumberingState state = GetStateAfter(doc, line);
    CLine* changed = &line;
    for (CLine* next = line.GetParagraphEnd()->GetNextInFlow(); next; next = next->GetNextInFlow())
    {
        if (!next->StartsParagraph() || !HasNumbering(doc, *next) || !HasOwnListText(*next))
            continue;
        const CListDef definition = *GetLineListDef(doc, *next);
        const int level = std::clamp(next->GetListLevel(), 0, kMaxListLevel);
        CListDef::LevelCounters counters;
        counters.fill(1);
        for (int shown = definition.GetChainStart(level); shown <= level; ++shown)
            counters[shown] = state.NumberAt(next->GetListDefNumber(), shown, level);
        const int number = counters[level] & kItemNumberMask;
        const CString text = counters[level] == 0 ? CString() : definition.FormatLevelText(level, counters);

        if (HoldsListText(doc, *next, definition, level, number, text))
        {
            state.Pass(*next);
            if (CNumberingState::EndsEveryLevel(level))
                break;
            continue;
        }
        if (beforeChange)
            beforeChange(*next);
        // A paragraph of markers alone has no text cell; its number then takes the default format.
        const CCharCell* firstText = next->GetFirstTextCell();
        const CCharFormat format = doc.GetCharFormats().GetAt(firstText ? firstText->formatIndex : 0);
        RemoveListText(*next);
        SetParagraphList(*next, definition, level);
        if (!text.IsEmpty())
        {
            ForEachLine(next, next->GetParagraphEnd(), [&](CLine& each) { each.SetListItemNumber(number); });
            const int at = CountLeadingMarkers(*next);
            const int inserted = InsertListText(doc, *next, text, doc.GetCharFormats().FindOrAdd(format));
            ShiftHeldPositions(GetCaret(), *next, at, inserted);
            SetListHangingIndent(*next, at + inserted);
        }
        state.Pass(*next);
        changed = next;
    }
    return changed;
}
