#include "model/frame/FrameUtilities.h"

#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "layout/frames/AutoSize.h"
#include "layout/measure/Coordinates.h"
#include "layout/notes/NoteAreas.h"
#include "layout/page/HeaderFooter.h"
#include "model/frame/FramePlacement.h"
#include "model/page/Page.h"
#include "model/text/LineList.h"

namespace
{
// Twips repainted around an edited object.
constexpr int kRepaintRoom = 200;

// Narrows a mask to the attributes that all text given to it shares with a reference format.
class CMaskNarrower
{
public:
    CMaskNarrower(const CTavoWordDoc& document, const CCharFormat& reference, CharMask mask)
        : m_formats(document.GetCharFormats()), m_reference(reference), m_mask(mask)
    {
    }

    CharMask GetMask() const { return m_mask; }

    // A paragraph end counts only in a line that holds nothing else. False once no attribute is left.
    bool Add(const CLine& line, int first, int end)
    {
        for (const CCharCell& cell : line.GetCells().GetRange(first, end))
        {
            if (!cell.IsText(m_formats))
                continue;
            if (cell.code == kParagraphEndCode && &cell != line.GetFirstCell())
                break;
            if (std::exchange(m_lastIndex, cell.formatIndex) != cell.formatIndex)
                m_mask = GetCommonCharFormatMask(m_reference, m_formats.GetAt(cell.formatIndex), m_mask);
        }
        return !m_mask.IsEmpty();
    }

private:
    const CCharFormatTable& m_formats;
    const CCharFormat& m_reference;
    CharMask m_mask;
    std::optional<std::uint16_t> m_lastIndex;
};

void ConvertLengths(CFramePlacement& placement, int (*convert)(int))
{
    for (CRect* margins : {&placement.wrapMargins, &placement.textMargins})
        *margins = {convert(margins->left), convert(margins->top), convert(margins->right), convert(margins->bottom)};
    for (CSize* size : {&placement.size, &placement.paperSize})
        *size = {convert(size->cx), convert(size->cy)};
    placement.offset = {convert(placement.offset.x), convert(placement.offset.y)};
}
} // namespace

CharMask NarrowMaskOverFrame(CTavoWordDoc& document, const CFrame& frame, const CCharFormat& reference, CharMask mask)
{
    CMaskNarrower narrower(document, reference, mask);
    for (const CLine* line = frame.GetFirstLine(); line && narrower.Add(*line, 0, line->GetCellCount());)
        line = line->GetNext();
    return narrower.GetMask();
}

CharMask NarrowMaskOverSelection(CTavoWordDoc& document, const CCharFormat& reference, CharMask mask)
{
    CMaskNarrower narrower(document, reference, mask);
    if (document.GetCaret().IsSelection())
    {
        document.GetCaret().ForEachSelectedSpan(
            [&](CLine& line, CellSpan span) { return narrower.Add(line, span.first, span.end); });
    }
    return narrower.GetMask();
}

void ApplyCharFormatToFrame(CTavoWordDoc& document, CFrame& frame, const CCharFormat& format, CharMask mask,
                            FormatStep step)
{
    CCharFormatTable& formats = document.GetCharFormats();
    const CCharFormat source = format; // adding to the table may move its entries
    std::optional<std::uint16_t> oldIndex;
    std::uint16_t newIndex = 0;
    for (CLine* line = frame.GetFirstLine(); line; line = line->GetNext())
    {
        for (CCharCell& cell : line->GetCells())
        {
            if (std::exchange(oldIndex, cell.formatIndex) != cell.formatIndex)
            {
                CCharFormat changed = formats.GetAt(cell.formatIndex);
                ApplyCharFormatMask(changed, source, mask, step);
                newIndex = formats.FindOrAdd(changed);
            }
            cell.formatIndex = newIndex;
        }
    }
}

void FitHeaderFooterNoteFrame(CTavoWordDoc& document, CFrame& frame)
{
    const CLine* last = frame.GetLastLine();
    if (last && frame.IsHeaderOrFooter())
    {
        if (last->IsPlaced())
            ShrinkHeaderFooterToText(document, frame);
        else
            GrowHeaderFooterToText(document, frame);
    }
    else if (last && frame.IsNoteArea())
    {
        if (last->IsPlaced())
            NoteShrinkStep(document, frame, last->GetNoteNumber());
        else if (const CLine* overflowing = FindFirstOverflowLine(frame))
            NoteOverflowStep(document, frame, overflowing->GetNoteNumber());
    }
}

CFrame* CreateAndNumberBodyFrames(CTavoWordDoc& document, CPage& page)
{
    CFrame* first = page.CreateBodyFrames();
    for (CFrame* frame = first; frame; frame = frame->GetNext())
        frame->SetId(document.NewFrameId());
    return first;
}

CRect UnionAndInflateRect(const CRect& rect, const std::optional<CRect>& other, const CRect& margins)
{
    CRect area = UnionRectValues(rect, other.value_or(rect));
    area.InflateRect(margins);
    return area.Inflated(kRepaintRoom, kRepaintRoom);
}

void ModifyRecordToMillimetres(CFramePlacement& placement)
{
    ConvertLengths(placement, TwipsToMillimetres);
}

void ModifyRecordToTwips(CFramePlacement& placement)
{
    ConvertLengths(placement, MillimetresToTwips);
}
