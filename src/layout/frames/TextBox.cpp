#include "layout/frames/TextBox.h"

#include "document/TavoWordDoc.h"
#include "drawing/shape/Shape.h"
#include "layout/flow/LineTraits.h"
#include "layout/measure/LineGeometry.h"
#include "model/format/CharFormat.h"
#include "model/format/ParaFormat.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"

namespace
{
const CLine& GetLastPlacedLine(const CLine& first)
{
    const CLine* last = first.GetList()->GetTail();
    if (last->GetY() > 0)
        return *last;
    for (last = &first; last->GetNext() && last->GetNext()->IsPlaced();)
        last = last->GetNext();
    return *last;
}
} // namespace

std::unique_ptr<CFrame> CreateTextBoxFrame(CTavoWordDoc& doc, CPage& page, const CRect& rect)
{
    auto frame = std::make_unique<CFrame>(CFrameType::TextBox, doc.NewFrameId());
    frame->SetOwner(&page, Propagate::None);
    frame->SetDirection(static_cast<TextDirection>(doc.GetFlags().GetField(DF_TEXT_DIRECTION)));
    frame->SetWrapMode(static_cast<WrapMode>(doc.GetFlags().GetField(DF_OBJECT_WRAP)));
    frame->SetMargins(doc.GetTextBoxMargins());

    const int smallest = doc.GetCharFormats().GetDefault().GetLargerSize() + 1;
    const CRect box = rect.Normalized();
    frame->SetRect(CRect(box.TopLeft(), CSize(std::max(box.Width(), smallest), std::max(box.Height(), smallest))));
    frame->SetShape(CreateShape(kNoShapeType, frame->GetRect()));
    EnsureFrameText(doc, *frame);
    return frame;
}

void EnsureFrameText(CTavoWordDoc& doc, CFrame& frame, bool pageBreak)
{
    CLineList& lines = frame.EnsureLines();
    CLine& line = lines.IsEmpty() ? *lines.AddTail(std::make_unique<CLine>()) : *lines.GetHead();
    // A frame of more than one line holds its text already; only a frame whose one line holds nothing is given its
    // paragraph end, so that no frame is left without a place for the caret.
    if (line.GetCellCount() > 0 || line.GetNext())
        return;

    CCharFormat format = doc.GetCharFormats().GetDefault();
    format.kind = CellKind::Character;
    format.flags = frame.IsBody() && pageBreak ? CellFlag::PageBreak : CellFlag::None;
    line.GetCells().AppendCell({doc.GetCharFormats().FindOrAdd(format), kParagraphEndCode});
    // A table cell too starts with the default paragraph: the format of new tables holds no alignment of its own,
    // since no setting or dialog gives one.
    line.SetParaFormatIndex(doc.GetParaFormats().FindOrAdd(doc.GetParaFormats().GetDefault()));
    line.SetAscent(format.GetLargerSize());
    line.SetDescent(0);
    line.SetFlag(LineFlag::ParagraphStart | LineFlag::ParagraphEnd | LineFlag::NeedsLayout);
}

int FitFrameToContent(CTavoWordDoc& doc, const CFrame& frame, bool includeUnplaced)
{
    const CLine* first = frame.GetFirstLine();
    if (!first || (!first->IsPlaced() && !includeUnplaced))
        return 0;
    const int spaceAbove = GetParaFormat(doc, *first).spaceBefore + first->GetAscent();
    // A line that is not placed has no y to measure from, so it gives its own whole height, space before included;
    // measured from the unset y it would give less than the line itself.
    if (!first->IsPlaced())
        return spaceAbove + GetLineBottom(frame, *first) - first->GetY();
    const int top = std::max(first->GetY() - spaceAbove, 0);
    return std::max(GetLineBottom(frame, GetLastPlacedLine(*first)), frame.GetFloatingObjectsBottom()) - top;
}
