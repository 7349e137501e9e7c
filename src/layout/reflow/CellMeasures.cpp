#include "layout/reflow/CellMeasures.h"

#include "document/TavoWordDoc.h"
#include "layout/edit/LineEdit.h"
#include "layout/flow/LineTraits.h"
#include "layout/flow/Navigation.h"
#include "layout/measure/TextMeasure.h"
#include "layout/notes/NoteMark.h"
#include "layout/reflow/SpareRoom.h"
#include "model/format/ParaFormat.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"

namespace
{
bool IsHardBreakCode(wchar_t code)
{
    return code == kParagraphEndCode || code == kLineBreakCode;
}
} // namespace

CCellMeasures::CCellMeasures(CTavoWordDoc& doc, CLine& line) : m_doc(doc), m_line(line)
{
    CSpareRoom<CellMeasure>::Take(m_cells);
}

CCellMeasures::~CCellMeasures()
{
    CSpareRoom<CellMeasure>::LayDown(m_cells);
}

void CCellMeasures::Measure(int availWidth)
{
    const CLine* previous = PrevNonEmptyLine(m_line);
    m_cells.clear();
    m_vertical = m_line.GetFrame()->IsVertical();
    m_availWidth = availWidth;
    m_wordSpacing = GetParaFormat(m_doc, m_line).wordSpacing;
    m_length = 0;
    m_minHeight = m_maxHeight = 0;
    m_inLeadingBlanks = previous && !EndsWithHardBreak(*previous);
    m_pairOpen = false;

    while (m_length <= availWidth && Reach(GetCount()))
    {
    }
    if (m_line.GetCellCount() == 1 && IsHardBreak(m_line.GetCells()[0]))
        m_cells[0].width = std::max(m_cells[0].width, 1);
}

bool CCellMeasures::Reach(int index)
{
    while (GetCount() <= index && GetCount() < m_line.GetCellCount())
        MeasureNext();
    return index < std::min(GetCount(), m_line.GetCellCount());
}

LineHeight CCellMeasures::GetHeight(int count) const
{
    LineHeight height;
    int lowest = 0;
    int hanging = 0;
    for (int index = 0; index < count; ++index)
    {
        const CellMeasure& cell = m_cells[index];
        if (cell.height > 0)
            lowest = lowest == 0 ? cell.height : std::min(lowest, cell.height);
        int& tallest = cell.object && cell.object->IsHanging() ? hanging : height.text;
        tallest = std::max(tallest, cell.height);

        height.hasAnchors |= cell.object != nullptr;
        if (!height.inlineTable && cell.object && cell.object->IsTable() && cell.object->IsInline())
            height.inlineTable = cell.object;
    }
    for (int index = 0; height.hasAnchors && index < count; ++index)
        height.fontSize = std::max<int>(height.fontSize, m_line.GetCells()[index].GetFormat().wideSize);

    if (height.text == 0)
        height.text = std::max(lowest, 1);
    height.depth = std::max(hanging - height.text, 0);
    return height;
}

void CCellMeasures::MeasureNext()
{
    const int index = GetCount();
    const CCharCell cell = m_line.GetCells()[index];
    const CCharFormat& format = m_doc.GetCharFormats().GetAt(cell.formatIndex);

    CellMeasure measure;
    if (format.IsText())
    {
        measure = MeasureText(index, format);
        if (IsHardBreakCode(cell.code))
            SplitAfter(index);
    }
    else
    {
        m_pairOpen = false;
        if (format.kind == CellKind::Anchor)
            measure = MeasureObject(cell.GetObjectFrame(m_doc), format);
        else if (format.kind == CellKind::NoteMark && !format.flags.IsEmpty())
            measure = MeasureNoteMark(index, format);
        if (!IsolateTable(measure.object, index))
            return;
        m_inLeadingBlanks &= measure.width == 0;
    }

    if (measure.height > 0)
        m_minHeight = m_minHeight == 0 ? measure.height : std::min(m_minHeight, measure.height);
    if (!measure.object || !measure.object->IsHanging())
        m_maxHeight = std::max(m_maxHeight, measure.height);
    // A tab gets its width when it is placed; it counts here so that a run of them overflows in the end.
    m_length += cell.code == kTabCode ? std::max(measure.Advance(), 1) : measure.Advance();
    m_cells.push_back(measure);
}

CellMeasure CCellMeasures::MeasureText(int index, const CCharFormat& format)
{
    const CCharCellArray& cells = m_line.GetCells();
    const wchar_t code = cells[index].code;
    CellMeasure measure{.width = MeasureTextWidth(index, format), .height = GetTextHeight(code, format)};
    if (m_vertical)
        TurnText(measure, index, format);

    m_inLeadingBlanks &= code == kSpaceCode;
    if (m_inLeadingBlanks)
        measure.width = 0;
    else if (code == kSpaceCode && format.letterSpacing == 0)
        measure.spacing = ComputeSpacing(measure.width, m_wordSpacing);
    else if (code != kTabCode && !IsHardBreakCode(code))
        measure.spacing = ComputeSpacing(measure.width, format.letterSpacing);

    if (m_vertical)
        PairUp(measure, index, format);
    return measure;
}

int CCellMeasures::MeasureTextWidth(int index, const CCharFormat& format)
{
    const CCharCellArray& cells = m_line.GetCells();
    const CCharCell& cell = cells[index];
    if (cell.code == kSpaceCode || cell.code == 0 || IsSpecialChar(format))
        return MeasureCellWidth(m_doc, cell, false, &cells, index);
    const std::uint32_t key = std::uint32_t{cell.formatIndex} << 16 | cell.code;
    KnownWidth& known = m_knownWidths[(cell.code ^ cell.formatIndex * 31u) % kKnownWidths];
    if (known.key != key)
        known = {key, GetCharWidthTwips(m_doc, format, cell.code)};
    return known.width;
}

// Blanks and breaks do not make a line higher than its smallest text.
int CCellMeasures::GetTextHeight(wchar_t code, const CCharFormat& format) const
{
    if (code == kTabCode || code == kSpaceCode)
        return m_minHeight > 0 ? m_minHeight : format.wideSize;
    if (IsHardBreakCode(code))
        return m_minHeight > 1 ? m_minHeight : format.wideSize;
    return IsSetInLatinFont(code) ? format.latinSize : format.wideSize;
}

// An upright character in vertical text advances by its height, and reaches across the line by its width.
void CCellMeasures::TurnText(CellMeasure& measure, int index, const CCharFormat& format) const
{
    const CCharCellArray& cells = m_line.GetCells();
    const wchar_t code = cells[index].code;
    if (code == kHorizontalRuleCode)
    {
        measure.width = m_availWidth;
    }
    else if (code == kTabCode || IsHardBreakCode(code))
    {
        if (index > 0 && (code == kTabCode || m_maxHeight > 0))
            measure.height = 0;
    }
    else if (code == kSpaceCode)
    {
        measure.width = measure.height = format.wideSize / 2;
    }
    else if (!format.verticalFlags.Has(VerticalTextFlag::Sideways))
    {
        if (const wchar_t form = GetVerticalForm(code, cells.GetTextBefore(index)); form != code)
        {
            measure.width = GetCharWidthTwips(m_doc, format, form);
            measure.height = GetTextHeight(form, format);
        }
        std::swap(measure.width, measure.height);
        if (format.attributes.HasAny(CharAttr::Script))
            measure.width /= 2;
    }
}

// Two paired characters stand side by side at the position of the second.
void CCellMeasures::PairUp(CellMeasure& measure, int index, const CCharFormat& format)
{
    const bool pairs = IsPairedInVertical(m_line.GetCells()[index].code, format.verticalFlags);
    if (pairs && m_pairOpen)
    {
        CellMeasure& first = m_cells.back();
        m_length -= first.Advance();
        first.width = first.spacing = 0;
        measure.height += first.height;
    }
    m_pairOpen = pairs && !m_pairOpen;
}

CellMeasure CCellMeasures::MeasureObject(CFrame* object, const CCharFormat& format) const
{
    CellMeasure measure{.object = object};
    if (!object || object->IsFloating())
        return measure;
    measure.width = m_vertical ? object->GetOuterHeight() : object->GetOuterWidth();
    measure.height = m_vertical ? object->GetOuterWidth() : object->GetOuterHeight();
    measure.spacing = ComputeSpacing(measure.width, format.letterSpacing);
    return measure;
}

CellMeasure CCellMeasures::MeasureNoteMark(int index, const CCharFormat& format) const
{
    const CCharCell& cell = m_line.GetCells()[index];
    CellMeasure measure{.width = MeasureCellWidth(m_doc, cell), .height = format.latinSize};
    if (m_vertical && !format.verticalFlags.Has(VerticalTextFlag::Sideways))
    {
        measure.height = std::max(measure.width, measure.height);
        measure.width = IsNoteMarkSuperscript(m_doc, cell) ? format.latinSize / 2 + 1 : format.latinSize;
    }
    measure.spacing = ComputeSpacing(measure.width, format.letterSpacing);
    return measure;
}

// An inline table shares its line with nothing but a paragraph end. False when it has left this line.
bool CCellMeasures::IsolateTable(const CFrame* object, int index)
{
    if (!object || !object->IsTable() || object->IsFloating() || m_doc.HasFlag(DF_FROM_HWP))
        return true;
    if (index > 0)
    {
        SplitAfter(index - 1);
        return false;
    }
    if (const CCharCell* next = m_line.GetCellAt(index + 1); next && !next->IsParagraphEnd())
        SplitAfter(index);
    return true;
}

void CCellMeasures::SplitAfter(int index)
{
    SplitLineAt(m_line, index + 1, nullptr, &m_doc.GetCaret());
}
