#include "LayoutTest.h"

#include "model/UpdateHints.h"
#include "model/frame/FrameUtilities.h"

#include <sstream>

std::wstring Syllables(int count)
{
    return std::wstring(count, L'가');
}

std::wstring Repeat(std::wstring_view text, int count)
{
    std::wstring repeated;
    while (count-- > 0)
        repeated += text;
    return repeated;
}

void CHintRecorder::OnUpdate(CView*, const CUpdateHint& hint)
{
    if (const auto* pages = dynamic_cast<const CPageArrayHint*>(&hint))
        pageCountChanges += pages->changes.Has(PageArrayChange::ScrollRange);
    if (const auto* page = dynamic_cast<const CPageHint*>(&hint); page && page->area)
        areas.emplace_back(page->page.GetNumber(), *page->area);
}

bool CHintRecorder::Repaints(int pageNumber, CPoint point) const
{
    return std::any_of(areas.begin(), areas.end(),
                       [&](const auto& area) { return area.first == pageNumber && area.second.PtInRect(point); });
}

CCharCell CLayoutDoc::MakeCell(int code, CellKind kind, CellFlags flags)
{
    return MakeCharCell(GetCharFormats(), code, 0, kind, flags);
}

CCharCellArray CLayoutDoc::MakeCells(std::wstring_view text)
{
    CCharCellArray cells;
    for (const wchar_t code : text)
    {
        const CellFlag flag = code == kPageBreakSign ? CellFlag::PageBreak : CellFlag::ColumnBreak;
        const bool breaks = code == kPageBreakSign || code == kColumnBreakSign;
        cells.AppendCell(breaks ? MakeCell(kParagraphEndCode, CellKind::Character, flag) : CCharCell{0, code});
    }
    return cells;
}

void CLayoutDoc::SetText(CFrame& frame, std::wstring_view text, const CParaFormat& format)
{
    CLineList& lines = frame.EnsureLines();
    lines.RemoveAll();
    CLine* line = nullptr;
    for (const CCharCell cell : MakeCells(std::wstring(text) + L'\n'))
    {
        if (!line)
            SetFormat(*(line = lines.AddTail(std::make_unique<CLine>())), format);
        line->GetCells().AppendCell(cell);
        if (cell.code == kParagraphEndCode)
            line = nullptr;
    }
}

void CLayoutDoc::SetText(std::wstring_view text, const CParaFormat& format)
{
    GetCaret().Reset();
    GetActivePages().RemovePages(2, GetPageCount());
    for (CFrame& column : Page(1).GetBodyFrames())
        column.SetLines(nullptr);
    SetText(*Page(1).GetBodyFrames().GetHead(), text, format);
}

void CLayoutDoc::LayOutText(std::wstring_view text, const CParaFormat& format)
{
    SetText(text, format);
    LayOut();
}

void CLayoutDoc::SetColumns(int count)
{
    constexpr int kGap = 504;
    GetCaret().Reset();
    CPage& page = Page(1);
    page.GetColumns().SetColumns(page.GetPaperSize(), std::nullopt, count, kGap);
    page.GetColumns().NumberColumns();
    page.GetBodyFrames().DeleteAll();
    CreateAndNumberBodyFrames(*this, page);
}

void CLayoutDoc::SetFormat(CLine& line, const CParaFormat& format)
{
    line.SetParaFormatIndex(GetParaFormats().FindOrAdd(format));
}

CFrame& CLayoutDoc::AddObject(CFrameType type, const CRect& rect, CTextPos anchor)
{
    constexpr int kFirstObjectId = 1000;
    auto frame = std::make_unique<CFrame>(type, kFirstObjectId + GetFloatingFrames().GetCount());
    frame->SetRect(rect);
    frame->SetOffset(rect.TopLeft());
    frame->SetOwner(&Page(1));
    CCharCell cell = MakeCell(0, CellKind::Anchor);
    CFrame& added = cell.SetObject(*this, std::move(frame));
    anchor.line->GetCells().InsertAt(anchor.offset, cell);
    anchor.line->MarkForLayout();
    added.SetAnchor(anchor.line, anchor.offset);
    return added;
}

CFrame& CLayoutDoc::AddInlineObject(CSize size, CTextPos anchor)
{
    CFrame& frame = AddObject(CFrameType::RoundRect, CRect(CPoint(), size), anchor);
    frame.SetPlacement(FramePlacement::Inline);
    return frame;
}

std::vector<CLine*> CLayoutDoc::GetLines() const
{
    std::vector<CLine*> lines;
    for (CLine* line = GetFirstLine(); line; line = line->GetNextInFlow())
        lines.push_back(line);
    return lines;
}

std::vector<int> CLayoutDoc::GetCellCounts() const
{
    std::vector<int> counts;
    for (const CLine* line : GetLines())
        counts.push_back(line->GetCellCount());
    return counts;
}

std::wstring CLayoutDoc::GetBodyText() const
{
    std::wstring text;
    for (const CLine* line : GetLines())
    {
        for (const CCharCell& cell : line->GetCells())
            text += cell.code;
    }
    return text;
}

CTextPos CLayoutDoc::PositionOf(int cell) const
{
    CLine* line = GetFirstLine();
    for (; cell >= line->GetCellCount(); line = line->GetNextInFlow())
        cell -= line->GetCellCount();
    return {line, cell};
}

std::vector<std::string> CLayoutDoc::DescribeLayout() const
{
    std::vector<std::string> layout;
    for (const CLine* line : GetLines())
    {
        std::ostringstream text;
        text << "page " << line->GetPage()->GetNumber() << " at " << line->GetFrame()->GetRect().left << " y "
             << line->GetY() << (line->HasValidPositions() ? "" : " not laid") << " cells " << line->GetCellCount()
             << " x";
        for (const int x : line->GetCellPositions())
            text << ' ' << x;
        layout.push_back(text.str());
    }
    layout.push_back(std::to_string(GetPageCount()) + " pages");
    return layout;
}
