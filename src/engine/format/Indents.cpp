#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "editsvc/lists/ListDef.h"
#include "editsvc/lists/ListDefArray.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/FormatRecords.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "engine/text/LineHelpers.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "layout/measure/FlowAxes.h"
#include "model/format/ParaFormat.h"
#include "model/frame/Frame.h"
#include "model/text/ListNumberCells.h"

namespace
{
constexpr int kDeepestLevel = CListDef::kMaxLevels - 1;
constexpr UINT kSimpleBeep = 0xFFFFFFFF;
constexpr RedrawFlags kIndentRedraw = RedrawFlag::YieldToKeys | RedrawFlag::Full;

enum class IndentChange
{
    Increase,
    Decrease,
};

std::vector<CLine*> GetParagraphStarts(const CCaret& caret)
{
    std::vector<CLine*> starts;
    if (caret.IsInsertionPoint())
        return {caret.GetLine()->GetParagraphStart()};
    ForEachLine(caret.GetAnchorLine()->GetParagraphStart(), caret.GetLine(), [&](CLine& line) {
        if (line.StartsParagraph())
            starts.push_back(&line);
    });
    return starts;
}

const CParaFormat& GetFormat(const CTavoWordDoc& doc, const CLine& line)
{
    return doc.GetParaFormats().GetAt(line.GetParaFormatIndex());
}

// How far one step moves the paragraph: its list's first indent, else the default tab step.
int GetIndentStep(CTavoWordDoc& doc, const CLine& start, IndentStep step)
{
    if (step == IndentStep::ListLevel)
    {
        if (const CListDef* definition = GetLineListDefOrCurrent(doc, start))
        {
            if (const int listStep = definition->GetLeftIndent(0); listStep >= 1)
                return listStep;
        }
    }
    return GetFormat(doc, start).defaultTabStep;
}

void SetLeftIndent(CTavoWordDoc& doc, CLine& start, int leftIndent)
{
    CParaFormat format = GetFormat(doc, start);
    format.leftIndent = leftIndent;
    const int index = doc.GetParaFormats().FindOrAdd(format);
    ForEachLine(&start, start.GetParagraphEnd(), [&](CLine& line) {
        line.SetParaFormatIndex(index);
        line.MarkForLayout();
    });
    doc.MarkModified();
}

bool IncreaseParagraphIndent(CTavoWordDoc& doc, CLine& start, IndentStep step)
{
    const int level = start.GetListLevel();
    const CFrame* frame = start.GetFrame();
    if (level >= kDeepestLevel || !frame)
        return false;
    const int size = GetLineLength(*frame) - GetFlowInsets(*frame).left - GetFlowInsets(*frame).right;
    const int amount = GetIndentStep(doc, start, step);
    const CParaFormat& format = GetFormat(doc, start);
    if (amount == 0 || format.firstIndent + format.leftIndent + amount >= size)
        return false;
    start.SetListLevel(level + 1);
    SetLeftIndent(doc, start, format.leftIndent + amount);
    return true;
}

bool DecreaseParagraphIndent(CTavoWordDoc& doc, CLine& start, IndentStep step)
{
    const int level = start.GetListLevel();
    const CParaFormat& format = GetFormat(doc, start);
    const int amount = level == 0 ? format.leftIndent : GetIndentStep(doc, start, step);
    if (amount < 1)
        return false;
    if (level > 0)
        start.SetListLevel(level - 1);
    SetLeftIndent(doc, start, std::max(format.leftIndent - amount, 0));
    return true;
}

// Whether the paragraphs share a level, a format or a list with the first.
bool NestTogether(const std::vector<CLine*>& starts)
{
    const CLine& first = *starts.front();
    return std::ranges::all_of(starts, [&](const CLine* start) {
        return start->GetListLevel() == first.GetListLevel() ||
               start->GetParaFormatIndex() == first.GetParaFormatIndex() ||
               start->GetListDefNumber() == first.GetListDefNumber();
    });
}

// Moves numbered paragraphs one list level; false when none of them could move.
bool ChangeListLevels(CCmdEngine& engine, const CListDef& definition, IndentChange change)
{
    const std::vector<CLine*> starts = GetParagraphStarts(engine.GetCaret());
    if (starts.empty() || !NestTogether(starts))
        return false;
    const auto targetOf = [change](const CLine& start) {
        const int level = start.GetListLevel();
        return change == IndentChange::Increase ? std::min(level + 1, kDeepestLevel) : std::max(level - 1, 0);
    };
    // A lone paragraph that cannot move takes the indent path; a selection that nests together stays a list and is
    // renumbered where it stands, so that outdenting a list at its first level does not strip its indents.
    const bool anyMoves =
        std::ranges::any_of(starts, [&](const CLine* start) { return targetOf(*start) != start->GetListLevel(); });
    if (!anyMoves && engine.GetCaret().IsInsertionPoint())
        return false;

    // The new levels are a step of their own, which the numbering's record does not see.
    CTavoWordDoc& doc = engine.GetDocument();
    const CUndoGroupScope group(doc.GetUndoManager());
    const CCaret& caret = engine.GetCaret();
    CListStateRecorder record(doc, caret.GetSelectionStart(), caret.GetPosition());
    for (CLine* start : starts)
        start->SetListLevel(targetOf(*start));
    record.Push(doc.GetUndoManager());
    const CListDef copy = definition;
    engine.ApplyNumberingList(copy, 0, ListMembership::Replace);
    return true;
}

bool ChangeIndents(CCmdEngine& engine, IndentStep step, IndentChange change)
{
    CCaret& caret = engine.GetCaret();
    const CTavoWordDoc& locked = engine.GetDocument();
    const CFrame* frame = caret.GetCurrentFrame();
    if (!caret.IsInText() || !caret.GetLine() || (locked.IsEditLocked() && !locked.IsInApiCall()) ||
        (frame && frame->IsProtected()))
        return false;
    if (step == IndentStep::ListLevel)
    {
        const ParagraphList list = engine.GetParagraphListDef();
        if (list.definition && !list.definition->IsBulletList() && ChangeListLevels(engine, *list.definition, change))
            return true;
    }

    CTavoWordDoc& doc = engine.GetDocument();
    const bool isCaret = caret.IsInsertionPoint();
    isCaret ? caret.Hide() : caret.InvertSelection();
    const std::vector<CLine*> starts = GetParagraphStarts(caret);
    // Indents and levels are what the list state holds.
    CListStateRecorder record(doc, caret.GetSelectionStart(), caret.GetPosition());
    CLine* first = nullptr;
    CLine* last = nullptr;
    for (CLine* start : starts)
    {
        const bool changed = change == IndentChange::Increase ? IncreaseParagraphIndent(doc, *start, step)
                                                              : DecreaseParagraphIndent(doc, *start, step);
        if (changed)
        {
            first = first ? first : start;
            last = start;
        }
    }
    if (first)
    {
        record.Push(doc.GetUndoManager());
        RelayoutAndRedraw(doc, first, last->GetParagraphEnd(), kIndentRedraw);
    }
    if (isCaret)
        caret.Show();
    else if (!first)
        caret.InvertSelection();
    if (!first && change == IndentChange::Decrease)
        MessageBeep(kSimpleBeep);
    return first != nullptr;
}
} // namespace

bool CCmdEngine::IncreaseIndent(IndentStep step)
{
    return ChangeIndents(*this, step, IndentChange::Increase);
}

bool CCmdEngine::DecreaseIndent(IndentStep step)
{
    return ChangeIndents(*this, step, IndentChange::Decrease);
}
