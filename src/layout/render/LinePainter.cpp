#include "layout/render/LinePainter.h"

#include "document/TavoWordDoc.h"
#include "framework/core/ScopeGuard.h"
#include "layout/flow/LineTraits.h"
#include "layout/frames/FrameVisit.h"
#include "layout/measure/FlowAxes.h"
#include "layout/measure/LineGeometry.h"
#include "layout/measure/TextMeasure.h"
#include "layout/render/DrawContext.h"
#include "layout/render/GlyphOutput.h"
#include "model/field/FieldList.h"
#include "model/format/ParaFormat.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "model/util/DrawUtilities.h"

#include <bit>

namespace
{
// A list number is centred in a line that is higher than it by more than this (twips).
constexpr int kListNumberTolerance = 2;
// In vertical text the underline runs this many pixels inside the column's right edge.
constexpr int kVerticalUnderlineInset = 2;

bool IsNoteMark(const CCharFormat& format)
{
    return format.kind == CellKind::NoteMark && !format.flags.IsEmpty();
}

bool IsLinkText(const CCharFormat& format)
{
    return format.kind == CellKind::Field && format.IsText() && !format.flags.Has(CellFlag::InputField);
}

bool IsDecorated(const CCharCell& cell, const CCharFormat& format)
{
    if (!IsNoteMark(format) && (!format.IsText() || cell.code == kParagraphEndCode || cell.code == kLineBreakCode))
        return false;
    return IsLinkText(format) || format.attributes.HasAny(CharAttr::Underline | CharAttr::StrikeThrough);
}
} // namespace

CLinePainter::CLinePainter(CDC& dc, const CDrawContext& context, const CFrame& frame, CLine& line)
    : m_dc(dc), m_context(context), m_doc(*context.document), m_frame(frame), m_line(line),
      m_vertical(frame.IsVertical())
{
    // The text stands in the middle of the line's pitch.
    const int drop = m_doc.HasFlag(DF_FROM_HWP) ? 0 : GetLineSpacingBelow(m_doc, line, SpaceAfter::Omit) / 2;
    const int y = line.GetY() + drop;
    const CPoint start = context.TwipsToDevice(GetFlowBand(frame, y, y).TopLeft());
    m_origin = m_vertical ? start.y : start.x;
    m_baseline = m_vertical ? start.x : start.y;
    m_ascent = m_vertical ? context.LengthToDeviceX(line.GetAscent()) : context.LengthToDeviceY(line.GetAscent());
}

void CLinePainter::Draw()
{
    if (m_ascent < 1 || CountOf(m_line.GetCellPositions()) <= m_line.GetCellCount())
        return;
    DrawLineBackground();
    DrawLineText();
    // Every line is looked over for decorations, one pass over cells already at hand, rather than trusting a
    // mark that each branch of the text pass would have to keep right.
    DrawLineDecorations();
}

const CCharFormat& CLinePainter::GetFormat(int index) const
{
    return m_doc.GetCharFormats().GetAt(m_line.GetCells()[index].formatIndex);
}

int CLinePainter::ToDevice(int position) const
{
    return m_origin + (m_vertical ? m_context.LengthToDeviceY(position) : m_context.LengthToDeviceX(position));
}

CPoint CLinePainter::ToPoint(int along, int rise) const
{
    return m_vertical ? CPoint(m_baseline + rise, along) : CPoint(along, m_baseline - rise);
}

CPoint CLinePainter::GetCellPoint(int index) const
{
    return ToPoint(ToDevice(m_line.GetCellPosition(index)));
}

void CLinePainter::ForEachSpan(int first, int end, const SpanPainter& paint)
{
    if (m_segments.empty())
    {
        const CRect box = *GetLineBoxRect(m_doc, m_frame, m_line);
        m_segments = ComputeLineSegments(m_doc, m_frame.GetPage(), m_frame, m_line, box);
        if (m_segments.empty())
            m_segments = m_vertical ? SetSingleSegment(box.top, box.bottom) : SetSingleSegment(box.left, box.right);
    }
    for (const LineSegment& segment : m_segments)
    {
        const int from = std::max(m_line.GetCellPosition(first), segment.start - GetFlowOrigin(m_frame));
        const int to = std::min(m_line.GetCellPosition(end), segment.end - GetFlowOrigin(m_frame));
        if (from < to)
            paint(ToDevice(from), ToDevice(to));
    }
}

void CLinePainter::DrawLineBackground()
{
    int first = 0;
    COLORREF colour = kNoColor;
    for (int index = 0; index <= m_line.GetCellCount(); ++index)
    {
        const COLORREF next = index < m_line.GetCellCount() ? GetBackground(index) : kNoColor;
        if (next == colour)
            continue;
        if (colour != kNoColor)
        {
            ForEachSpan(first, index, [&](int start, int end) {
                m_dc.FillSolidRect(CRect(ToPoint(start), ToPoint(end, m_ascent)).Normalized(), colour);
            });
        }
        first = index;
        colour = next;
    }
}

COLORREF CLinePainter::GetBackground(int index)
{
    const CCharFormat& format = GetFormat(index);
    const bool isField = format.kind == CellKind::Field;
    if (isField && format.flags.Has(CellFlag::FieldStart))
        m_fieldId = m_line.GetCells()[index].code;
    if (format.kind == CellKind::Anchor)
        return kNoColor;
    // On screen a field's own background stands before the band that reverse gives.
    if (isField && !format.flags.IsEmpty() && format.HasBackColor() && IsOnScreen(m_doc))
        return format.backColor;
    if (format.Has(CharAttr::Reverse))
        return format.textColor;
    if (format.HasBackColor())
        return format.backColor;
    if (!isField || !format.flags.Has(CellFlag::InputField) || !IsOnScreen(m_doc))
        return kNoColor;

    if (!m_fieldId)
        m_fieldId = CTextPos(&m_line, index).GetEnclosingFieldId(CellSide::Before);
    const CFieldRecord* field = m_doc.GetFields().FindInputField(*m_fieldId);
    return field && field->IsShown() ? kLightGray : kNoColor;
}

void CLinePainter::DrawLineText()
{
    // A page number may push the cells after it along; the lines under and through the cells stay where they were laid.
    const CScopedValue origin(m_origin, m_origin);
    CGlyphOutput output(m_dc, m_context);
    PlaceGlyphs(output);
    for (int index = 0; index < m_line.GetCellCount(); ++index)
    {
        const CCharFormat& format = GetFormat(index);
        const CCharCell& cell = m_line.GetCells()[index];
        if (format.IsText())
            index += DrawTextCell(output, index) - 1;
        else if (format.kind == CellKind::Anchor)
            DrawAnchor(output, index);
        else if (IsNoteMark(format))
            DrawGlyph(output, GetCellPoint(index), cell);
        else if (format.kind == CellKind::Field && format.flags.HasAny(CellFlag::FieldStart | CellFlag::FieldEnd))
            DrawFieldMark(m_dc, cell, GetCellPoint(index).x, GetCellPoint(index).y, !m_vertical);
    }
}

void CLinePainter::PlaceGlyphs(CGlyphOutput& output)
{
    const int count = m_line.GetCellCount();
    m_glyphShifts.assign(count, 0);
    if (m_vertical)
        return;
    m_measuredGlyphs.assign(std::bit_ceil(2 * static_cast<size_t>(count) + 1), {});
    std::vector<GlyphCell> stretch;
    std::vector<int> widened; // device units that a glyph of the stretch was given up to its full-width cell
    stretch.reserve(count);
    widened.reserve(count);
    int first = 0;
    const auto place = [&](int end) {
        // Glyphs as wide as their cells stay on them; only glyphs that are not need their ink to be placed.
        if (stretch.size() > 1 && !GlyphsMatchLayout(m_context, stretch, m_line.GetCellPosition(end)))
        {
            for (int index = first; index < end; ++index)
            {
                GlyphCell& cell = stretch[index - first];
                if (const std::optional<GlyphCell> inked =
                        cell.blank ? std::nullopt : MeasureCell(output, index, GlyphInk::Measure))
                {
                    cell.inkBefore = inked->inkBefore;
                    cell.inkAfter = inked->inkAfter + widened[index - first];
                }
            }
            const std::vector<int> origins = ComputeGlyphOrigins(m_context, stretch, m_line.GetCellPosition(end));
            const int start = ToDevice(stretch.front().position);
            for (int index = first; index < end; ++index)
                m_glyphShifts[index] = start + origins[index - first] - ToDevice(m_line.GetCellPosition(index));
        }
        stretch.clear();
        widened.clear();
    };
    for (int index = 0; index < count; ++index)
    {
        const std::optional<GlyphCell> cell = GetGlyphCell(output, index);
        // A cell that is wider than its glyph by more than the font's size holds a gap of the line, as before an
        // object that the text flows around: the glyph stays on its laid position, and the next stretch starts after
        // it.
        const int room = m_context.LengthToDeviceX(m_line.GetCellPosition(index + 1) - m_line.GetCellPosition(index));
        if (!cell || (!cell->blank && room - cell->advance > m_context.LengthToDeviceX(GetFormat(index).latinSize)))
        {
            place(index);
            continue;
        }
        if (stretch.empty())
            first = index;
        stretch.push_back(*cell);
        widened.push_back(WidenToFullWidthCell(stretch.back(), index));
    }
    place(count);
}

// A character that the layout sets in a cell of its size, drawn by a face whose glyph is narrower (a substitute for
// the file's face, or the box of a missing glyph), keeps its whole cell: the rest of the cell stays blank after the
// glyph, instead of going to the blanks between words or spreading the letters beside it. Returns what it gave.
int CLinePainter::WidenToFullWidthCell(GlyphCell& glyph, int index) const
{
    if (glyph.blank || !IsSetInFullWidthCell(m_doc, m_line.GetCells()[index].code))
        return 0;
    const auto laid = [&](int cell) {
        return TwipsToPixels(m_line.GetCellPosition(cell), m_context.dpiX, m_context.zoomPercent);
    };
    const int extra = laid(index + 1) - laid(index) - glyph.advance;
    if (extra <= 0)
        return 0;
    glyph.advance += extra;
    return extra;
}

std::optional<GlyphCell> CLinePainter::GetGlyphCell(CGlyphOutput& output, int index)
{
    const CCharCell& cell = m_line.GetCells()[index];
    const CCharFormat& format = GetFormat(index);
    // Letter spacing is a space that the layout puts after each glyph on purpose; such text keeps its laid positions.
    if (!format.IsText() || IsSpecialChar(format) || format.letterSpacing != 0 || cell.code < kSpaceCode ||
        cell.code == kOptionalHyphenCode)
        return std::nullopt;
    std::optional<GlyphCell> placed;
    if (cell.code == kSpaceCode || cell.code == kNoBreakSpaceCode)
        placed = GlyphCell{.blank = true};
    else
        placed = MeasureCell(output, index, GlyphInk::Skip);
    if (placed)
        placed->position = m_line.GetCellPosition(index);
    return placed;
}

std::optional<GlyphCell> CLinePainter::MeasureCell(CGlyphOutput& output, int index, GlyphInk ink)
{
    const CCharCell& cell = m_line.GetCells()[index];
    MeasuredGlyph& measured = FindMeasuredGlyph((static_cast<std::uint32_t>(cell.formatIndex) << 16) | cell.code);
    const bool known = ink == GlyphInk::Measure ? measured.inked : measured.measured;
    if (!known)
    {
        measured.glyph = output.MeasureGlyph(cell, GetFormat(index), ink);
        measured.measured = true;
        measured.inked = ink == GlyphInk::Measure;
    }
    return measured.glyph;
}

CLinePainter::MeasuredGlyph& CLinePainter::FindMeasuredGlyph(std::uint32_t key)
{
    // The table has more slots than the line has cells, so a free one is always found.
    const size_t mask = m_measuredGlyphs.size() - 1;
    const std::uint64_t mixed = key * std::uint64_t{0x9E3779B97F4A7C15};
    for (size_t slot = static_cast<size_t>(mixed >> 32) & mask;; slot = (slot + 1) & mask)
    {
        MeasuredSlot& entry = m_measuredGlyphs[slot];
        if (!entry.used)
        {
            entry.used = true;
            entry.key = key;
            return entry.glyph;
        }
        if (entry.key == key)
            return entry.glyph;
    }
}

int CLinePainter::GetGlyphStart(int index) const
{
    return ToDevice(m_line.GetCellPosition(index)) + m_glyphShifts[index];
}

int CLinePainter::DrawTextCell(CGlyphOutput& output, int index)
{
    const wchar_t code = m_line.GetCells()[index].code;
    const CCharFormat& format = GetFormat(index);
    const int position = m_line.GetCellPosition(index);
    const int along = ToDevice(position);
    if (code == kHorizontalRuleCode)
    {
        const int length = ToDevice(m_line.GetCellPosition(index + 1)) - along;
        DrawHorizontalRule(m_dc, ToPoint(along), length, m_ascent, m_vertical);
        return 1;
    }
    if (const int leader = code == kTabCode ? GetParaFormat(m_doc, m_line).GetTabLeaderAt(position) : 0; leader != 0)
    {
        DrawLeader(output, index, static_cast<wchar_t>(leader));
        return 1;
    }

    const int spare = m_line.GetAscent() - format.wideSize;
    const bool centred =
        format.kind == CellKind::Character && format.flags.Has(CellFlag::ListNumber) && spare > kListNumberTolerance;
    if (!m_vertical)
        return DrawHorizontalText(output, index, ToPoint(along, centred ? m_context.LengthToDeviceY(spare) / 2 : 0));
    if (!IsSpecialChar(format))
        DrawVerticalText(output, index, ToPoint(along, centred ? m_context.LengthToDeviceX(spare) / 2 : 0));
    return 1;
}

int CLinePainter::DrawHorizontalText(CGlyphOutput& output, int index, CPoint at)
{
    const CCharCellArray& cells = m_line.GetCells();
    const CCharFormat& format = GetFormat(index);
    at.x = GetGlyphStart(index);
    if (IsSpecialChar(format))
    {
        // On a master page the number was laid as one sign; the rest of the line makes room for its digits.
        const int excess = at.x + output.DrawFieldText(at, cells[index], format) - GetCellPoint(index + 1).x;
        const bool last = index + 1 == cells.GetCount();
        if (g_bDrawingMasterObjects && format.flags.Has(CellFlag::PageNumber) && !last && excess > 0)
            m_origin += excess;
        return 1;
    }

    if (cells[index].code == kOptionalHyphenCode && format.IsText())
    {
        if (index + 1 == cells.GetCount())
            output.DrawCellGlyph(at, {cells[index].formatIndex, L'-'}, format);
        return 1;
    }
    const bool plain = format.letterSpacing == 0 && !format.attributes.HasAny(kGlyphEffects);
    const int count = plain && IsAsciiLetter(cells[index].code) ? CountAsciiRun(cells, index) : 1;
    if (count > 1)
    {
        std::vector<int> origins;
        origins.reserve(count);
        for (int cell = index; cell < index + count; ++cell)
            origins.push_back(GetGlyphStart(cell) - at.x);
        output.DrawAsciiRun(at, cells.GetRange(index, index + count), format, origins);
    }
    else
    {
        output.DrawCellGlyph(at, cells[index], format);
    }
    return count;
}

void CLinePainter::DrawVerticalText(CGlyphOutput& output, int index, CPoint at)
{
    CCharCell cell = m_line.GetCells()[index];
    const CCharFormat& format = GetFormat(index);
    if (cell.code == kOptionalHyphenCode && format.IsText())
    {
        if (index + 1 != m_line.GetCells().GetCount())
            return;
        cell.code = L'-';
    }
    const auto sharesPlaceWith = [&](int other) {
        const CCharCell* partner = m_line.GetCellAt(other);
        return partner && m_line.GetCellPosition(other) == m_line.GetCellPosition(index) &&
               IsPairedInVertical(partner->code, GetFormat(other).verticalFlags);
    };
    PairHalf half = PairHalf::None;
    if (IsPairedInVertical(cell.code, format.verticalFlags))
        half = sharesPlaceWith(index + 1)   ? PairHalf::First
               : sharesPlaceWith(index - 1) ? PairHalf::Second
                                            : PairHalf::None;
    if (!format.verticalFlags.Has(VerticalTextFlag::Sideways))
        cell.code = GetVerticalForm(cell.code, m_line.GetCells().GetTextBefore(index));
    output.DrawCellGlyphV(at, m_ascent, cell, format, half);
}

void CLinePainter::DrawGlyph(CGlyphOutput& output, CPoint at, const CCharCell& cell)
{
    const CCharFormat& format = m_doc.GetCharFormats().GetAt(cell.formatIndex);
    if (m_vertical)
        output.DrawCellGlyphV(at, m_ascent, cell, format, PairHalf::None);
    else
        output.DrawCellGlyph(at, cell, format);
}

void CLinePainter::DrawLeader(CGlyphOutput& output, int index, wchar_t leader)
{
    const CCharCell substituteCell{m_line.GetCells()[index].formatIndex, leader};
    const int width = GetCharWidthTwips(m_doc, GetFormat(index), leader);
    const int end = std::min(m_line.GetCellPosition(index + 1), kHorizontalRuleWidth);
    for (int position = m_line.GetCellPosition(index); width > 0 && position <= end - width; position += width)
        DrawGlyph(output, ToPoint(ToDevice(position)), substituteCell);
}

void CLinePainter::DrawAnchor(CGlyphOutput& output, int index)
{
    CFrame* object = m_line.GetCells()[index].GetObjectFrame(m_doc);
    if (!object)
        return;
    if (object->IsFloating())
    {
        DrawAnchorMark(m_dc, GetCellPoint(index).x, GetCellPoint(index).y, !m_vertical);
        return ResetLastRun();
    }

    static CFrameVisit::Path path;
    if (const CFrameVisit visit{path, *object})
    {
        output.ReleaseFont();
        object->Draw(m_dc, m_context);
        ResetLastRun();
        m_dc.SetBkMode(TRANSPARENT);
    }
}

void CLinePainter::DrawLineDecorations()
{
    const CCharCellArray& cells = m_line.GetCells();
    for (int first = 0, end = 1; first < cells.GetCount(); first = end++)
    {
        const CCharFormat& format = GetFormat(first);
        if (!IsDecorated(cells[first], format))
            continue;
        while (end < cells.GetCount() && cells[end].formatIndex == cells[first].formatIndex &&
               IsDecorated(cells[end], format))
            ++end;
        ForEachSpan(first, end, [&](int from, int to) { Decorate(format, from, to + 1); });
    }
}

void CLinePainter::Decorate(const CCharFormat& format, int start, int end)
{
    const COLORREF colour = format.Has(CharAttr::Reverse) ? format.backColor : format.textColor;
    if (IsLinkText(format) || format.Has(CharAttr::Underline))
    {
        // A link that is not underlined itself gets a plain line.
        const UnderlineShape shape = format.Has(CharAttr::Underline) ? format.underlineShape : UnderlineShape::Solid;
        const int size = format.GetLargerSize();
        const int fontPixels = m_vertical ? m_context.LengthToDeviceX(size) : m_context.LengthToDeviceY(size);
        DrawUnderline(m_dc, ToPoint(start, m_vertical ? m_ascent - kVerticalUnderlineInset : 0), end - start,
                      m_vertical, shape, fontPixels, IsLinkText(format) && colour == kBlack ? kLinkBlue : colour);
    }
    if (format.Has(CharAttr::StrikeThrough))
        DrawPenLine(m_dc, ToPoint(start, m_ascent / 2), ToPoint(end, m_ascent / 2), 1, colour);
}
