// The passes that the HTML reader runs after an import, and the HTML writer before an export.

#include "document/FrameWalks.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "layout/flow/Relayout.h"
#include "layout/frames/FrameMoves.h"
#include "model/frame/FrameList.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/page/PageSetup.h"
#include "model/text/LineList.h"
#include "tables/TableCell.h"

namespace
{
constexpr int kWholePercent = 100;
constexpr int kFillerLineHeight = 300;

std::optional<int> GetPercentage(int htmlSize)
{
    return htmlSize < 0 && htmlSize >= -kWholePercent ? std::optional(-htmlSize) : std::nullopt;
}

int TakePercent(int length, int percent)
{
    return static_cast<int>(int64_t{length} * percent / kWholePercent);
}

bool IsOnlyLine(const CLine& line)
{
    return !line.GetPrev() && !line.GetNext();
}

// A cell's table may be all that an outer cell holds; then that cell's spare height counts too.
int GetSpareHeightAround(const CFrame& container)
{
    const CFrame* table = container.GetTableCell() ? container.GetTableCell()->GetTableFrame() : nullptr;
    const CLine* anchor = table ? table->GetAnchorLine() : nullptr;
    const CFrame* outer = anchor && IsOnlyLine(*anchor) ? anchor->GetFrame() : nullptr;
    return outer && outer->IsTableCell() ? outer->GetHeight() - table->GetHeight() : 0;
}

// Settles the percent sizes and the no-break spaces of imported frames, from the outside in.
class CImportFixer
{
public:
    explicit CImportFixer(CTavoWordDoc& document) : m_document(document) {}

    void FixImportedFrames(CFrame& textFrame, CLine* first, CLine* last)
    {
        if (!textFrame.GetFirstLine())
            return;
        ReflowMarkedLines(first ? first : textFrame.GetFirstLine(), last);
        // Laying the text out can empty a page's frame and remove it.
        if (!CFrame::IsLive(&textFrame))
            return;
        if (!first || !CLine::IsLive(first))
            first = textFrame.GetFirstLine();

        // Resizing a frame lays text out, so the lines are dealt with first.
        std::vector<CFrame*> anchored;
        for (CLine* line = first; line; line = line == last ? nullptr : line->GetNext())
        {
            ReplaceNoBreakSpaces(*line);
            CollectAnchoredFrames(textFrame, *line, anchored);
        }
        for (CFrame* frame : anchored)
        {
            if (CFrame::IsLive(frame))
                FixFrame(*frame, textFrame);
        }
    }

    // The percent sizes only, of the frames in the text of `textFrame` and in their cells.
    void RefitPercentFrames(const CFrame& textFrame)
    {
        std::vector<CFrame*> anchored;
        for (const CLine* line = textFrame.GetFirstLine(); line; line = line->GetNext())
        {
            for (int index = 0; index < line->GetCellCount(); ++index)
            {
                const CCharCell& cell = line->GetCells()[index];
                if (CFrame* frame = cell.IsAnchor() ? m_document.GetFloatingFrames().FindByIdDeep(cell.code) : nullptr)
                    anchored.push_back(frame);
            }
        }
        for (CFrame* frame : anchored)
        {
            const CFirstVisit visit(m_visits, *frame);
            if (!visit || !CFrame::IsLive(frame))
                continue;
            FitFrameToContainer(*frame, textFrame);
            if (!frame->IsTable())
                continue;
            for (CFrame* cell : frame->GetInnerFrames(Propagate::TableCells))
            {
                if (CFrame::IsLive(cell))
                    RefitPercentFrames(*cell);
            }
        }
    }

private:
    void ReflowMarkedLines(CLine* first, CLine* last)
    {
        for (CLine* line = first; line; line = line == last ? nullptr : line->GetNext())
        {
            if (line->NeedsLayout())
            {
                RelayoutRange(m_document, line, last);
                return;
            }
        }
    }

    void ReplaceNoBreakSpaces(CLine& line)
    {
        CCharFormatTable& formats = m_document.GetCharFormats();
        const auto isNoBreakSpace = [&](CCharCell cell) {
            return cell.code == kNoBreakSpaceCode && cell.IsText(formats);
        };
        CCharCellArray& cells = line.GetCells();
        if (std::ranges::none_of(cells, isNoBreakSpace))
            return;
        line.MarkForLayout();

        // HTML has no other way to write an empty paragraph.
        if (cells.GetCount() == 2 && line.StartsParagraph() && line.EndsParagraph() && isNoBreakSpace(cells[0]))
            cells.RemoveAt(0);
        for (CCharCell& cell : cells)
        {
            if (!isNoBreakSpace(cell))
                continue;
            CCharFormat format = formats.GetAt(cell.formatIndex);
            format.attributes.Set(CharAttr::NoBreakSpace);
            cell = {formats.FindOrAdd(format), kSpaceCode};
        }
    }

    void CollectAnchoredFrames(const CFrame& container, CLine& line, std::vector<CFrame*>& anchored)
    {
        for (int index = 0; index < line.GetCellCount(); ++index)
        {
            const CCharCell& cell = line.GetCells()[index];
            CFrame* frame = cell.IsAnchor() ? m_document.GetFloatingFrames().FindByIdDeep(cell.code) : nullptr;
            if (!frame)
                continue;
            frame->SetAnchor(&line, index);
            anchored.push_back(frame);

            // With no text to flow around it, an aligned frame would leave its container without height.
            const bool isAligned = frame->IsFloating() && frame->GetPositionBase() == PositionBase::Paragraph &&
                                   frame->HasFlag(FrameFlag::FloatAlignBits);
            if (isAligned && !container.IsBody() && IsOnlyLine(line))
            {
                frame->SetPlacement(FramePlacement::Inline);
                line.MarkForLayout();
            }
        }
    }

    void FixFrame(CFrame& frame, const CFrame& container)
    {
        const CFirstVisit visit(m_visits, frame);
        if (!visit)
            return;
        FitFrameToContainer(frame, container);
        if (frame.IsGroup())
            FixImportedGroup(frame);
        else if (frame.IsTable())
            FixImportedTable(frame);
        else
            FixImportedFrames(frame, nullptr, nullptr);
    }

    void FixImportedGroup(const CFrame& group)
    {
        for (CFrame* member : group.GetInnerFrames(Propagate::GroupMembers))
            FixFrame(*member, *member);
    }

    void FixImportedTable(const CFrame& table)
    {
        for (CFrame* cell : table.GetInnerFrames(Propagate::TableCells))
        {
            if (CFrame::IsLive(cell))
                FixImportedFrames(*cell, nullptr, nullptr);
        }
    }

    void FitFrameToContainer(CFrame& frame, const CFrame& container)
    {
        if (!frame.IsInline() || !frame.GetPage())
            return;
        const CRect& insets = container.GetInsets();
        const int innerWidth = container.GetWidth() - insets.left - insets.right;
        CSize size = frame.GetRect().Size();

        if (const std::optional<int> percent = GetPercentage(frame.GetHtmlSize().cx))
            size.cx = TakePercent(innerWidth, *percent);
        else if (container.IsTableCell() && innerWidth < size.cx)
            size.cx = innerWidth;

        if (const std::optional<int> percent = GetPercentage(frame.GetHtmlSize().cy))
            size.cy = TakePercent(GetVisibleHeight(container) - insets.top - insets.bottom, *percent) +
                      GetSpareHeightAround(container);

        if (size != frame.GetRect().Size())
            SetFrameRect(m_document, *frame.GetPage(), frame, CRect(frame.GetRect().TopLeft(), size));
    }

    // The body of the web page is endless; its height is that of the window.
    int GetVisibleHeight(const CFrame& container) const
    {
        if (!container.IsBody())
            return container.GetHeight();
        const CCmdEngine& engine = m_document.GetEngine();
        return engine.PixelsToTwipsY(engine.GetClientArea().Height());
    }

    CTavoWordDoc& m_document;
    FrameVisits m_visits;
};

void CountUse(std::vector<int>& counts, int index)
{
    if (index < 0 || index > UINT16_MAX)
        return;
    if (static_cast<size_t>(index) >= counts.size())
        counts.resize(index + 1);
    ++counts[index];
}
} // namespace

void CTavoWordDoc::FixImportedFrames(CFrame& textFrame, CLine* first, CLine* last)
{
    CImportFixer(*this).FixImportedFrames(textFrame, first, last);
}

void CTavoWordDoc::RefitPercentFrames()
{
    CImportFixer fixer(*this);
    const CPageArray& pages = GetActivePages();
    for (int number = 1; number <= pages.GetCount(); ++number)
    {
        for (CFrame& body : pages.GetPage(number)->GetBodyFrames())
            fixer.RefitPercentFrames(body);
    }
}

int CTavoWordDoc::GetFloatingFramesBottom() const
{
    int bottom = 0;
    for (const CFrame& frame : *m_floatingFrames)
    {
        if (frame.IsFloating())
            bottom = std::max<int>(bottom, frame.GetRect().bottom);
    }
    return bottom;
}

void CTavoWordDoc::PadTextBelowFrames()
{
    const int bottom = GetFloatingFramesBottom();
    const CLine* firstLine = GetFirstLine();
    if (bottom == 0 || !firstLine)
        return;
    CLine& lastLine = *firstLine->GetFlowEnd();
    const int textBottom = lastLine.GetFrame()->GetRect().top + lastLine.GetY();
    const CCharCell* lastCell = lastLine.GetLastCell();
    const bool endsWithPageBreak =
        lastCell && lastCell->code == kParagraphEndCode && lastCell->Is(CellKind::Character, CellFlag::PageBreak);
    if (textBottom >= bottom || endsWithPageBreak)
        return;

    // A frame stored far below the endless page would otherwise ask for millions of filler lines; none of the page
    // lies below its height.
    const int breakCount = (std::min(bottom, kWebPageHeight) - textBottom) / kFillerLineHeight;
    CLineList& lines = *lastLine.GetList();
    for (int index = 0; index <= breakCount; ++index)
    {
        CLine& line = *lines.AddTail(std::make_unique<CLine>());
        line.GetCells().AppendCell({0, index < breakCount ? kLineBreakCode : kParagraphEndCode});
        line.SetFlag(LineFlag::ParagraphStart, index == 0);
        line.SetFlag(LineFlag::ParagraphEnd, index == breakCount);
    }
    RelayoutRange(*this, lastLine.GetNext(), lines.GetTail());
}

void CTavoWordDoc::CountFormatUses(const CFrame& frame, FormatUseCounts& counts) const
{
    ForEachNestedFrame(frame, Propagate::All, [&](const CFrame& inner) {
        for (const CLine* line = inner.GetFirstLine(); line; line = line->GetNext())
        {
            CountUse(counts.paraFormats, line->GetParaFormatIndex());
            for (const CCharCell& cell : line->GetCells())
            {
                if (cell.IsText(*m_charFormats))
                    CountUse(counts.charFormats, cell.formatIndex);
            }
        }
    });
}
