#include "layout/notes/NoteAreas.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "framework/core/Module.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Overflow.h"
#include "layout/flow/TextWrap.h"
#include "layout/frames/AutoSize.h"
#include "layout/frames/FrameMoves.h"
#include "layout/measure/FlowAxes.h"
#include "layout/measure/LineGeometry.h"
#include "layout/notes/FootnoteLayout.h"
#include "layout/notes/Notes.h"
#include "layout/page/NewPages.h"
#include "model/format/StyleSheet.h"
#include "model/page/NoteSettings.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "resources/ids/ModelIds.h"

namespace
{
// Every note area is sized by the Footnote style under this build's name for it, the style its lines use; a
// style of another language's name, or one with no name, would be made for nothing else.
StyleIndexes EnsureFootnoteStyle(CTavoWordDoc& doc)
{
    return EnsureStyleByName(doc, LoadText(IDS_STYLE_FOOTNOTE));
}

// How far down a column its notes may reach, in its flow coordinates.
int GetNoteFoot(const CFrame& column)
{
    const CPage* page = column.GetPage();
    const CFrame* footer = page && page->GetColumns().GetBandCount() == 1 ? page->GetFooterFrame() : nullptr;
    if (!footer)
        return GetFlowHeight(column);
    const CHDFTOptions& options = page->GetFooterOptions();
    const int gap = options.bodyDistance + (options.useSeparator ? options.separator.GetLine().GetWidth() : 0);
    return std::min<int>(GetFlowHeight(column), PageToFlow(column, footer->GetRect()).top - gap);
}

void Link(CFrame& column, CFrame& area)
{
    area.SetDirection(column.GetDirection());
    area.SetLinkedId(column.GetId());
    column.SetLinkedId(area.GetId());
}
} // namespace

void LayoutNoteFrames(CPage& page, int limit)
{
    if (page.GetColumns().GetBandCount() != 1)
        return;
    for (CFrame& area : page.GetPageFrames())
    {
        const CFrame* column = area.IsNoteArea() ? page.GetBodyFrames().FindById(area.GetLinkedId()) : nullptr;
        if (!column)
            continue;
        const bool vertical = page.GetColumns().IsVertical();
        limit =
            vertical ? std::max<int>(limit, column->GetRect().left) : std::min<int>(limit, column->GetRect().bottom);
        const CSize offset = vertical ? CSize(limit - area.GetRect().left, 0) : CSize(0, limit - area.GetRect().bottom);
        area.SetRect(area.GetRect() + offset);
        if (CTavoWordDoc* doc = page.GetDocument())
            OffsetFrameContent(*doc, area, offset.cx, offset.cy);
    }
}

void MergeNoteAreas(CPage& page)
{
    CFrame* first = page.GetNoteFrame();
    if (!first)
        return;
    for (CFrame& area : page.GetPageFrames())
    {
        if (!area.IsNoteArea() || &area == first)
            continue;
        // The later areas' notes join the first one, so that no note text is lost when the areas merge.
        first->EnsureLines().AddTailList(area.EnsureLines());
        DeleteNoteArea(area);
    }
    for (CFrame& column : page.GetBodyFrames())
        column.SetLinkedId(0);
    if (CFrame* column = page.GetBodyFrames().GetHead())
    {
        Link(*column, *first);
        // The area keeps its depth and takes the breadth of its column, which may have changed.
        CRect rect = first->GetRect();
        const CRect& across = column->GetRect();
        if (column->IsVertical())
            std::tie(rect.top, rect.bottom) = std::pair(across.top, across.bottom);
        else
            std::tie(rect.left, rect.right) = std::pair(across.left, across.right);
        first->SetDirection(column->GetDirection());
        first->SetRect(rect);
    }
    for (CLine& line : first->EnsureLines())
        line.MarkForLayout();
}

CRect ComputeNoteAreaRect(const CFrame& frame, bool first)
{
    CTavoWordDoc& doc = *frame.GetDocument();
    const StyleIndexes style = EnsureFootnoteStyle(doc);
    const int size = doc.GetCharFormats().GetAt(style.charFormatIndex).GetLargerSize();
    if (first)
        return GetFlowBand(frame, GetNoteFoot(frame) - size, GetNoteFoot(frame));

    const CParaFormat& format = doc.GetParaFormats().GetAt(style.paraFormatIndex);
    const int gap = frame.GetFirstLine() ? format.GetLineGap(*frame.GetFirstLine(), false) : format.GetLineGap(size);
    return GetFlowBand(frame, -(format.spaceBefore + size + format.spaceAfter + gap), GetFlowHeight(frame));
}

std::unique_ptr<CFrame> CreateLinkedFrame(CFrame& bodyFrame, const CRect& rect)
{
    CTavoWordDoc& doc = *bodyFrame.GetDocument();
    auto area = std::make_unique<CFrame>(CFrameType::NoteArea, doc.NewFrameId());
    area->SetFlag(FrameFlag::Fixed);
    area->SetWrapMode(WrapMode::TopAndBottom);
    area->SetRect(rect);
    area->SetOwner(bodyFrame.GetPage());
    Link(bodyFrame, *area);

    const CNoteOptions& options = GetFootnoteList(doc);
    const int gap = options.bodyDistance +
                    (options.useSeparator ? options.lineDistance + options.separator.GetLine().GetWidth() : 0);
    area->SetMargins(area->IsVertical() ? CRect(0, 0, gap, 0) : CRect(0, gap, 0, 0));
    return area;
}

std::unique_ptr<CLine> CreateNoteLine(const CFrame& frame, int number)
{
    CTavoWordDoc& doc = *frame.GetDocument();
    CCharFormatTable& formats = doc.GetCharFormats();
    const StyleIndexes style = EnsureFootnoteStyle(doc);
    auto line = std::make_unique<CLine>();
    line->SetStyleId(style.styleId);
    line->SetParaFormatIndex(style.paraFormatIndex);
    line->GetCells().AppendCell(
        MakeCharCell(formats, number, style.charFormatIndex, CellKind::NoteMark, CellFlag::FootnoteNumber));
    line->GetCells().AppendCell(MakeCharCell(formats, kParagraphEndCode, style.charFormatIndex, CellKind::Character));
    line->SetNoteNumber(number);
    line->SetAscent(formats.GetAt(style.charFormatIndex).GetLargerSize());
    line->SetFlag(LineFlag::ParagraphStart | LineFlag::ParagraphEnd);
    return line;
}

std::unique_ptr<CFrame> CreateNoteFrame(CFrame& bodyFrame, const CRect& rect, int number)
{
    std::unique_ptr<CFrame> area = CreateLinkedFrame(bodyFrame, rect);
    CLine& line = *AddNoteLineTail(area.get(), CreateNoteLine(*area, number));
    line.SetY(line.GetAscent());
    return area;
}

CLine* InsertNoteTextAndResize(CFrame& noteArea, const CRect& rect, int number)
{
    CLine* line = InsertNoteText(noteArea, number);
    noteArea.SetRect(rect);
    return line;
}

CFrame* FindLinkedNoteFrame(const CFrame& bodyFrame)
{
    for (const CFrame* column = bodyFrame.GetPrev(); column; column = column->GetPrev())
    {
        if (CFrame* area = GetNoteArea(*column))
            return area;
    }
    return nullptr;
}

// Past an overflowing line, the place is sought among the lines before it, in number order as without one: the
// lines after it have higher numbers and no longer fit. The note text itself is placed by the insertion of notes.
CLine* FindNoteInsertLine(const CFrame& noteArea, int number)
{
    const CLine* overflowing = FindFirstOverflowLine(noteArea);
    CLine* line = overflowing ? overflowing->GetPrev() : noteArea.GetLastLine();
    while (line && line->GetNoteNumber() > number)
        line = line->GetPrev();
    return line;
}

void MoveNoteToNextColumn(CTavoWordDoc& doc, CPage& page, CFrame& bodyFrame, int number)
{
    CFrame* area = GetNoteArea(bodyFrame);
    CLine* note = area ? FindNoteLine(doc, NoteKind::Footnote, number) : nullptr;
    if (!note || note->GetFrame() != area)
        return;
    CFrame* next = GetNextFlowFrame(bodyFrame);
    if (!next && !(next = InsertPageAfter(doc, page.GetNumber())))
        return;
    MoveLinesToFrame(*note, EnsureNoteArea(*next));
    FitNoteAreaToText(*area);
}

void RemoveEmptyNoteFrames(CFrame& noteArea)
{
    for (CFrame* next = &noteArea; next;)
    {
        CFrame& area = *std::exchange(next, GetNextFlowFrame(*next));
        if (!area.GetFirstLine())
            DeleteNoteArea(area);
    }
}

bool NoteOverflowStep(CTavoWordDoc& doc, CFrame& noteArea, int number)
{
    if (!noteArea.GetPage() || !FindFirstOverflowLine(noteArea))
        return false;
    doc.GetEngine().RelayoutFootnoteReference(*noteArea.GetPage(), number);
    return true;
}

bool NoteShrinkStep(CTavoWordDoc& doc, CFrame& noteArea, int number)
{
    const CLine* last = noteArea.GetLastLine();
    if (!noteArea.GetPage() || !last ||
        GetLineBottom(noteArea, *last) >= GetFlowHeight(noteArea) - GetLineSpacingBelow(doc, *last))
        return false;
    doc.GetEngine().RelayoutFootnoteReference(*noteArea.GetPage(), number);
    return true;
}
