// Placing the cells of a line and deciding where it ends.
//
// The place of a break depends on the paragraph alone, never on where it was broken before: whenever the decision
// comes near the end of the line's cells, more are taken from the next line and the line is placed again.

#include "layout/reflow/ReflowContext.h"

#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "layout/edit/LineEdit.h"
#include "layout/edit/Words.h"
#include "layout/flow/LineTraits.h"
#include "layout/flow/Navigation.h"
#include "layout/frames/SplitTables.h"
#include "layout/measure/FlowAxes.h"
#include "layout/measure/TextMeasure.h"
#include "model/text/Line.h"
#include "model/util/CharCodes.h"

namespace
{
// The break rules look at the cell that overflows and at the one after it.
constexpr int kLookAhead = 2;
// No rule moves a break that has fewer cells before it.
constexpr int kMinCellsForRules = 2;
// An object that is too wide is centred only with less company than this.
constexpr int kMaxCellsWithCentredObject = 2;

bool IsUnbreakableFieldCell(const CCharCell& cell)
{
    return cell.IsFieldCell() && !cell.GetFlags().Has(CellFlag::FieldCanBreak);
}

bool ContinuesWord(const CCharCell& cell, bool hangul)
{
    if (!cell.IsText())
        return false;
    if (cell.code == kNoBreakSpaceCode || (cell.code == kSpaceCode && cell.GetFormat().Has(CharAttr::NoBreakSpace)))
        return true;
    if (hangul)
        return IsHangul(cell.code);
    // Greek, Cyrillic and accented Latin words are kept whole under the English-words flag as plain Latin
    // ones are: a word of any alphabet would otherwise break at the letter that overflows.
    return !IsEastAsianText(cell.code) && !IsDash(cell.code) && cell.code != kOptionalHyphenCode &&
           !IsWordSeparator(cell.code, cell.GetFlags(), WordBreaks::BlanksOnly);
}
} // namespace

ReflowCode CReflowContext::BreakLine()
{
    for (CLine* pulledFrom = nullptr;;)
    {
        const int cellsBefore = CellCount();
        const Scan scan = PlaceCells();
        CLine* source = FindLineToPullFrom(scan);
        if (const std::optional<int> end = FindBreak(scan, source != nullptr))
            return EndLineAt(*end, pulledFrom);
        // Measuring may have split the line at its paragraph end; what follows belongs to the next line then.
        if (source != FindLineToPullFrom(scan) || CellCount() < cellsBefore)
            return EndLineAt(*FindBreak(scan, false), pulledFrom);

        pulledFrom = source;
        if (const ReflowCode code = PullCells(*source, scan); code != ReflowCode::Laid)
            return code;
    }
}

CReflowContext::Scan CReflowContext::PlaceCells()
{
    m_stretches.clear();
    m_indentOverridden = false;
    Scan scan;
    for (const LineSegment& segment : m_segments)
    {
        const bool isLast = &segment == &m_segments.back();
        m_stretches.push_back({segment.start - GetFlowOrigin(*m_pFrame), segment.Width(), scan.next});
        scan = PlaceStretch(m_stretches.back(), isLast);
        if (scan.end != Scan::End::Full)
            break;
        if (isLast)
            continue;
        scan.next = KeepWordOnOneSide(m_stretches.back(), scan.next);
        // The blanks between the two words hang before the object, so that the text after it starts flush.
        while (m_measures.Reach(scan.next) && Cells()[scan.next].code == kSpaceCode && Cells()[scan.next].IsText())
            Place(scan.next++);
    }
    return scan;
}

// A stretch before an object ends before the word that it would cut; the whole word goes on after the object, even
// when it is all that the stretch held.
int CReflowContext::KeepWordOnOneSide(const Stretch& stretch, int next) const
{
    const CCharCellArray& cells = Cells();
    if (next <= stretch.firstCell || next >= cells.GetCount())
        return next;
    const bool hangul = IsEastAsianText(cells[next].code);
    if (hangul && !m_format.flags.Has(ParaFlag::KeepKoreanWords))
        return next;
    if (!ContinuesWord(cells[next], hangul) || !ContinuesWord(cells[next - 1], hangul))
        return next;
    int start = next - 1;
    while (start > stretch.firstCell && ContinuesWord(cells[start - 1], hangul) && !cells[start - 1].IsListNumber())
        --start;
    return start;
}

CReflowContext::Scan CReflowContext::PlaceStretch(Stretch& stretch, bool isLast)
{
    if (stretch.firstCell == 0 && m_height.inlineTable && (m_pFrame->IsBody() || m_pFrame->IsTableCell()))
    {
        if (const std::optional<int> x = m_pLine->GetContinuedTableX(m_doc))
        {
            stretch.width += std::exchange(stretch.start, *x) - *x;
            m_indentOverridden = true;
        }
    }

    m_positions.resize(stretch.firstCell + 1);
    m_positions.back() = stretch.start;
    const auto used = [&](int next) { return m_positions[next] - stretch.start; };

    int index = stretch.firstCell;
    while (m_measures.Reach(index))
    {
        const CCharCell cell = Cells()[index];
        int next = index + 1;
        if (cell.code == kTabCode && cell.IsText())
            next = PlaceTab(index, stretch);
        else if (cell.IsFieldStart() && IsUnbreakableFieldCell(cell))
            next = LayFieldRun(index);
        else
            Place(index);

        if (IsHardBreak(cell))
            return {Scan::End::HardBreak, next, used(next)};
        const bool tabRunEndsParagraph =
            cell.code == kTabCode && next > index + 1 && next < CellCount() && Cells()[next].IsParagraphEnd();
        if (used(next) >= stretch.width && !tabRunEndsParagraph)
        {
            // What is too wide for any line stays at the start of this one.
            const int overflowing = cell.IsFieldStart() ? index : next - 1;
            const bool stays = used(next) == stretch.width || (isLast && overflowing == stretch.firstCell);
            return {Scan::End::Full, stays ? next : overflowing, stretch.width};
        }
        index = next;
    }
    return {Scan::End::OutOfCells, index, used(index)};
}

// The cell starts where the one before it ends.
void CReflowContext::Place(int index)
{
    m_positions.resize(index + 1);
    m_positions.push_back(m_positions.back() + m_measures[index].Advance());
}

// Places a tab and the text that its stop aligns; returns the index after them.
int CReflowContext::PlaceTab(int index, const Stretch& stretch)
{
    const int inset = GetFlowInsets(*m_pFrame).left;
    const int pen = m_positions[index];
    const int end = stretch.start + stretch.width;
    // Stops are counted from the inner edge of the frame, and so is the limit that they are held to.
    const TabStop tab = m_format.NextTabStop(pen - inset, end - inset);
    const int stop = tab.position + inset;

    int runWidth = 0;
    int count = 0;
    if (tab.kind == TabKind::Center)
        count = CountTabRun(index, tab.kind, 2 * std::min(stop - pen, end - stop), runWidth);
    else if (tab.kind != TabKind::Left)
        count = CountTabRun(index, tab.kind, stop - pen, runWidth);

    m_measures[index].width = std::max(stop - pen - (tab.kind == TabKind::Center ? runWidth / 2 : runWidth), 0);
    for (int placed = index; placed <= index + count; ++placed)
        Place(placed);
    return index + count + 1;
}

// The number of cells after a tab that its stop aligns; together they are no wider than `limit`.
int CReflowContext::CountTabRun(int tabIndex, TabKind kind, int limit, int& width)
{
    int index = tabIndex + 1;
    for (; m_measures.Reach(index); ++index)
    {
        const CCharCell& cell = Cells()[index];
        const bool endsRun = cell.IsText() && (cell.code == kTabCode || IsHardBreak(cell) ||
                                               (kind == TabKind::Decimal && cell.code == L'.'));
        if (endsRun || width + m_measures[index].Advance() > limit)
            break;
        width += m_measures[index].Advance();
    }
    return index - tabIndex - 1;
}

// Places a field from its start marker to its end marker; returns the index after it.
int CReflowContext::LayFieldRun(int startIndex)
{
    const wchar_t fieldId = Cells()[startIndex].code;
    Place(startIndex);
    int index = startIndex + 1;
    for (; m_measures.Reach(index) && Cells()[index].IsFieldCell() && !IsHardBreak(Cells()[index]); ++index)
    {
        Place(index);
        if (Cells()[index].IsFieldEnd() && Cells()[index].code == fieldId)
            return index + 1;
    }
    return index;
}

// Keeps the blanks and end markers from `index` on beyond the end of the line; returns the index after them.
int CReflowContext::HangCells(int index)
{
    const bool afterOverwideCell = m_positions[index] > m_stretches.back().start + m_stretches.back().width;
    const int first = index;
    for (const int end = index + CountTrailingRun(Cells(), index); index < end && m_measures.Reach(index); ++index)
    {
        if (index > first || afterOverwideCell)
            m_measures[index].width = m_measures[index].spacing = 0;
        Place(index);
    }
    return index;
}

// The index of the first cell that leaves the line. None when that cannot be told without more cells.
std::optional<int> CReflowContext::FindBreak(const Scan& scan, bool mayAskForMore)
{
    if (scan.end != Scan::End::Full)
        return scan.end == Scan::End::OutOfCells && mayAskForMore ? std::nullopt : std::optional(scan.next);

    const Stretch& stretch = m_stretches.back();
    const bool overwide = m_positions[scan.next] > stretch.start + stretch.width;
    int index = scan.next;
    if (!overwide && IsHangingPunctuation(index) && m_measures.Reach(index))
        Place(index++);

    const int afterHanging = HangCells(index);
    if (mayAskForMore && afterHanging + kLookAhead > CellCount())
        return std::nullopt;
    if (afterHanging == index && !overwide && index < CellCount())
        index = BackUpToWordStart(ApplyLineBreakRules(index));
    else
        index = afterHanging;

    index = KeepFieldWhole(index);
    return mayAskForMore && index >= CellCount() ? std::nullopt : std::optional(index);
}

bool CReflowContext::IsHangingPunctuation(int index) const
{
    const CCharCell* cell = m_pLine->GetCellAt(index);
    return m_doc.HasFlag(DF_HANGING_PUNCTUATION) && cell && cell->IsText() &&
           CEditorOptions::IsSentenceEndChar(cell->code) && Cells().GetTextBefore(index) != cell->code;
}

// Some characters may not begin a line and others may not end one; neither rule empties the line.
int CReflowContext::ApplyLineBreakRules(int index) const
{
    if (index < kMinCellsForRules || !m_doc.HasFlag(DF_PUNCTUATION_RULES))
        return index;
    const CCharCellArray& cells = Cells();
    int moved = index;
    while (moved > 0 && cells[moved].IsText() && CEditorOptions::IsNoLineStartChar(cells[moved].code))
        --moved;
    while (moved > 0 && cells[moved - 1].IsText() && CEditorOptions::IsNoLineEndChar(cells[moved - 1].code))
        --moved;
    return moved > 0 ? moved : index;
}

// A word that fills the whole line is broken where it overflows.
int CReflowContext::BackUpToWordStart(int index) const
{
    const CCharCellArray& cells = Cells();
    const bool hangul = IsEastAsianText(cells[index].code);
    if (index < kMinCellsForRules || index >= cells.GetCount() - 1 || !cells[index].IsText() ||
        IsWordSeparator(cells[index].code, cells[index].GetFlags(), WordBreaks::BlanksOnly) ||
        !m_format.flags.Has(hangul ? ParaFlag::KeepKoreanWords : ParaFlag::KeepEnglishWords))
        return index;

    for (int start = index; start > 0 && !cells[start - 1].IsListNumber(); --start)
    {
        if (!ContinuesWord(cells[start - 1], hangul))
            return start;
    }
    return index;
}

// A break inside an unbreakable field goes before the field or, when that begins the line, after it.
int CReflowContext::KeepFieldWhole(int index)
{
    if (index >= CellCount() || !IsUnbreakableFieldCell(Cells()[index]) || IsHardBreak(Cells()[index - 1]))
        return index;
    if (const int start = FindFieldStartBack(Cells(), index); start > 0)
        return start;
    for (const int end = FindFieldEndForward(Cells(), index); index < end && m_measures.Reach(index); ++index)
        Place(index);
    return index;
}

// The next line, when the paragraph goes on there with something that may join this one.
CLine* CReflowContext::FindLineToPullFrom(const Scan& scan) const
{
    CLine* next = m_options.pullCells && !EndsWithHardBreak(*m_pLine) ? NextNonEmptyLine(*m_pLine) : nullptr;
    if (!next)
        return nullptr;

    const bool tablesMix = m_doc.HasFlag(DF_FROM_HWP);
    if (GetInlineTable(m_doc, next->GetFirstCell()))
        return tablesMix && scan.used == 0 && !m_height.inlineTable ? next : nullptr;
    return m_height.inlineTable && !tablesMix && !next->GetFirstCell()->IsParagraphEnd() ? nullptr : next;
}

int CReflowContext::GetRemainingWidth(const Scan& scan) const
{
    int width = m_stretches.back().width - scan.used;
    for (size_t later = m_stretches.size(); later < m_segments.size(); ++later)
        width += m_segments[later].Width();
    return width;
}

// How many cells of a line it takes to fill a width and to see what follows; at least one.
int CReflowContext::CountFittingCells(const CLine& line, int width) const
{
    const CCharCellArray& cells = line.GetCells();
    int beyond = 0;
    for (int index = 0; index < cells.GetCount(); ++index)
    {
        const CCharCell& cell = cells[index];
        if (IsHardBreak(cell))
            return index + 1;
        if (index > 0 && (beyond >= kLookAhead || GetInlineTable(m_doc, &cell)))
            return index;
        if (width >= 0)
            width -= MeasureCellWidth(m_doc, cell, m_pFrame->IsVertical(), &cells, index);
        if (width < 0 && !IsSpace(cell) && !IsUnbreakableFieldCell(cell))
            ++beyond;
    }
    return cells.GetCount();
}

ReflowCode CReflowContext::PullCells(CLine& source, const Scan& scan)
{
    MoveLeadingCells(source, CountFittingCells(source, GetRemainingWidth(scan)), *m_pLine, m_pCaret);
    const LineHeight before = m_height;
    MeasureCells();
    if (m_height.Total() == before.Total() && !m_height.hasAnchors && m_pFrame->IsBody())
        return ReflowCode::Laid;

    m_lineTop = std::max(ComputeLineTop(), 0);
    CheckIntrusions();
    return LayLine();
}

ReflowCode CReflowContext::EndLineAt(int index, CLine* pulledFrom)
{
    const CLine* overflow = SplitLineAt(*m_pLine, index, pulledFrom, m_pCaret);
    if (overflow && m_height.inlineTable && GetInlineTable(m_doc, overflow->GetFirstCell()))
        return ReflowCode::Again;

    // Cells that were only looked at leave the next line as it was.
    if (pulledFrom && pulledFrom == m_pNextLine && CellCount() == m_oldCellCount &&
        pulledFrom->GetCellCount() == m_nextCellCount)
        pulledFrom->SetFlags(m_nextFlags);

    while (m_stretches.size() > 1 && m_stretches.back().firstCell >= CellCount())
        m_stretches.pop_back();
    Place(CellCount() - 1);
    AdjustOverwideCell();

    if (EndsWithHardBreak(*m_pLine))
    {
        m_pCaret->MoveOffLineEnd(*m_pLine);
        if (m_pFrame->IsBody())
            HandleParagraphEnd();
    }
    return ReflowCode::Laid;
}

// A rule spans its segment; an object wider than a centred line reaches out on both sides.
void CReflowContext::AdjustOverwideCell()
{
    const Stretch& stretch = m_stretches.back();
    if (IsHorizontalRule(Cells()[0]))
    {
        m_measures[0] = {.width = stretch.width, .height = m_measures[0].height};
        std::fill(m_positions.begin() + 1, m_positions.end(), m_positions[0] + stretch.width);
    }
    else if (m_measures[0].object && m_measures[0].width > stretch.width && m_segments.size() == 1 &&
             CellCount() <= kMaxCellsWithCentredObject && m_format.alignment == ParaAlign::Center &&
             !m_indentOverridden)
    {
        for (int& x : m_positions)
            x -= (m_measures[0].width - stretch.width) / 2;
    }
}
