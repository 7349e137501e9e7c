#include "filters/docx/DocxImporter.h"

#include "filters/docx/DocxReader.h"
#include "filters/hwp/HwpBuilder.h"
#include "framework/core/File.h"
#include "framework/window/CommonControls.h"
#include "model/DocBody.h"
#include "model/frame/FrameList.h"
#include "model/page/Page.h"
#include "model/text/CharCell.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"

namespace
{
constexpr int kProgressRead = 30;
constexpr int kProgressParsed = 70;
constexpr int kProgressBuilt = 100;

// Marks the paragraph ends after which a new page begins; the body's lines are its paragraphs, in order, until layout
// breaks them.
void MarkPageBreaks(CDocBody& body, const std::vector<size_t>& breaks)
{
    if (breaks.empty() || body.GetBodyPages().IsEmpty())
        return;
    CFrame* frame = body.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead();
    if (!frame || !frame->GetLines())
        return;
    std::vector<CLine*> lines;
    for (CLine& line : *frame->GetLines())
        lines.push_back(&line);
    for (const size_t index : breaks)
        if (CCharCell* mark = index < lines.size() ? lines[index]->GetLastCell() : nullptr;
            mark && mark->IsParagraphEnd())
            mark->SetKindAndFlags(body.GetCharFormats(), CellKind::Character, CellFlag::PageBreak);
}

// Where a base's corner lies on the page, before layout places the frame exactly.
CPoint BaseCorner(const CPage& page, DocxPlaceBase base)
{
    const CColumnSet& columns = page.GetColumns();
    return base == DocxPlaceBase::Page ? CPoint(0, 0) : CPoint(columns.leftMargin, columns.topMargin);
}

CLineList* StoryLines(CPage& page, DocxStory story)
{
    if (story == DocxStory::Body)
    {
        CFrame* frame = page.GetBodyFrames().GetHead();
        return frame ? frame->GetLines() : nullptr;
    }
    const CFrameType type = story == DocxStory::Header ? CFrameType::Header : CFrameType::Footer;
    for (CFrame& frame : page.GetPageFrames())
        if (frame.Is(type))
            return frame.GetLines();
    return nullptr;
}

// The index of the cell before which the unit of the paragraph's text stands: anchors that stand in the line already
// are no text. The paragraph end for a unit beyond the text.
int CellOfUnit(const CLine& line, const CCharFormatTable& formats, size_t unit)
{
    const CCharCellArray& cells = line.GetCells();
    const int last = std::max(0, cells.GetCount() - 1);
    size_t text = 0;
    for (int index = 0; index < last; ++index)
    {
        if (cells[index].GetKind(formats) == CellKind::Anchor)
            continue;
        if (text++ == unit)
            return index;
    }
    return last;
}

// Gives the drawings' frames their anchors in the text and their places, and hands them to the body.
void AnchorFrames(CDocBody& body, std::vector<DocxAnchoredFrame>& frames)
{
    if (frames.empty() || body.GetBodyPages().IsEmpty())
        return;
    CPage& page = *body.GetBodyPages().GetPage(1);
    std::vector<CLine*> touched;
    std::map<DocxStory, std::vector<CLine*>> storyLines;
    for (DocxAnchoredFrame& anchored : frames)
    {
        auto [found, added] = storyLines.try_emplace(anchored.story);
        if (added)
            if (CLineList* lines = StoryLines(page, anchored.story))
                for (CLine& line : *lines)
                    found->second.push_back(&line);
        if (found->second.empty() || !anchored.placed.frame)
            continue;
        CLine* line = found->second[std::min(anchored.paragraph, found->second.size() - 1)];
        DocxPlacedFrame& placed = anchored.placed;
        std::unique_ptr<CFrame> frame = std::move(placed.frame);
        const CRect rect = frame->GetRect();
        if (placed.floating)
        {
            const DocxPlaceBase base = placed.vertical;
            CPoint offset = placed.offset;
            offset.x +=
                BaseCorner(page, placed.horizontal == DocxPlaceBase::Page ? DocxPlaceBase::Page : DocxPlaceBase::Margin)
                    .x -
                BaseCorner(page, base).x;
            frame->SetPlacement(FramePlacement::Floating);
            frame->SetPositionBase(base == DocxPlaceBase::Page     ? PositionBase::Page
                                   : base == DocxPlaceBase::Margin ? PositionBase::Margin
                                                                   : PositionBase::Paragraph);
            frame->SetOffset(offset);
            frame->MoveTo(CRect(BaseCorner(page, base) + offset, rect.Size()));
        }
        else
        {
            frame->SetPlacement(FramePlacement::Inline);
            frame->MoveTo(CRect(page.GetBodyRect().TopLeft(), rect.Size()));
        }
        const int index = CellOfUnit(*line, body.GetCharFormats(), anchored.position);
        const std::uint16_t format = line->GetCells().IsEmpty() ? 0 : line->GetCells()[index].formatIndex;
        line->GetCells().InsertAt(
            index, MakeCharCell(body.GetCharFormats(), ToAnchorId(frame->GetId()), format, CellKind::Anchor));
        line->SetFlag(LineFlag::HasAnchors);
        frame->SetOwner(&page);
        body.GetFloatingFrames().AddTail(std::move(frame));
        touched.push_back(line);
    }
    // Every anchor of a line that received one has moved: each frame learns its cell again.
    for (CLine* line : touched)
    {
        const CCharCellArray& cells = line->GetCells();
        for (int index = 0; index < cells.GetCount(); ++index)
            if (cells[index].GetKind(body.GetCharFormats()) == CellKind::Anchor)
                if (CFrame* frame = body.GetFloatingFrames().FindById(cells[index].code))
                    frame->SetAnchor(line, index);
    }
}

} // namespace

void CDocxImporter::ReportProgress(int percent) const
{
    if (m_progress)
        m_progress->SetPos(percent);
}

bool CDocxImporter::Import(const CString& path, CTavoWordDoc&)
{
    return ImportFile(path);
}

bool CDocxImporter::ImportFile(const CString& path)
{
    try
    {
        const std::optional<ByteVector> bytes = ReadFileBytes(path);
        if (!bytes)
            return false;
        ReportProgress(kProgressRead);
        CDocxPackage package;
        if (!package.Open(*bytes))
            return false;
        HwpContent content;
        CDocxReader reader(package, m_body);
        if (!reader.Read(content))
            return false;
        ReportProgress(kProgressParsed);
        CHwpBuilder(m_body).Build(content);
        // The text is laid out as a Word document's is.
        m_body.GetFlags().Clear(DF_FROM_HWP);
        MarkPageBreaks(m_body, reader.GetPageBreaks());
        AnchorFrames(m_body, reader.GetAnchoredFrames());
        ReportProgress(kProgressBuilt);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}
