#include "layout/print/PrintedSelection.h"

#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "layout/LayoutState.h"
#include "layout/flow/LineTraits.h"
#include "layout/flow/Overflow.h"
#include "layout/flow/Relayout.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"

namespace
{
int GetPageNumber(const CPage* page)
{
    return page ? page->GetNumber() : 1;
}

void InsertPageBreak(const CTextPos& pos)
{
    const CCharCell* model = pos.GetCell() ? pos.GetCell() : pos.line->GetLastCell();
    pos.line->GetCells().InsertAt(pos.offset, MakeCharCell(kParagraphEndCode, model ? model->formatIndex : 0,
                                                           CellKind::Character, CellFlag::PageBreak));
    pos.line->MarkForLayout();
}

void RemovePageBreak(const CTextPos& pos)
{
    if (!pos.GetCell() || !pos.GetCell()->Is(CellKind::Character, CellFlag::PageBreak))
        return;
    pos.line->GetCells().RemoveAt(pos.offset);
    pos.line->ClearFlag(LineFlag::ParagraphEnd);
    pos.line->MarkForLayout();
}
} // namespace

bool CPrintedSelection::Exists(const CTavoWordDoc& doc)
{
    const CFrame* frame = doc.GetCaret().IsSelection() ? doc.GetCaret().GetFrame() : nullptr;
    return !doc.GetSelectedFrames().IsEmpty() || (frame && (frame->IsBody() || frame->IsTextBox()));
}

CPrintedSelection::CPrintedSelection(CTavoWordDoc& doc) : m_doc(doc), m_redrawSuspended(g_bRedrawSuspended, true)
{
    const CFramePtrList& frames = doc.GetSelectedFrames();
    CFrame& frame = frames.IsEmpty() ? *doc.GetCaret().GetFrame() : *frames.GetHeadFrame();
    m_firstPage = m_lastPage = GetPageNumber(frame.GetPage());
    if (frames.IsEmpty() && frame.IsBody())
        IsolateBodyText();
    else if (frames.IsEmpty())
        IsolateBoxText(frame);
}

CPrintedSelection::~CPrintedSelection()
{
    if (m_bodyText && m_doc.GetFirstLine())
        RestoreBodyText();
    if (CFrame::IsLive(m_box))
        RestoreBoxText();
}

CTextPos CPrintedSelection::Resolve(ParagraphOffset place) const
{
    const CTextPos pos = ParagraphOffsetToLine(*m_doc.GetFirstLine(), place, true).value_or(CTextPos());
    CLine* next = pos.line && !pos.GetCell() ? pos.line->GetNextInFlow() : nullptr;
    return next ? CTextPos(next, 0) : pos;
}

// Where the break behind the selection stands, once the one before it has begun a new paragraph.
ParagraphOffset CPrintedSelection::GetClosingBreak() const
{
    const auto& [start, end, caretAtStart] = *m_bodyText;
    return {end.paragraph + 1, end.paragraph == start.paragraph ? end.offset - start.offset : end.offset};
}

void CPrintedSelection::LayOutBodyFrom(const CLine& line) const
{
    const CScopedValue running(g_bRelayoutRunning, true);
    CLine* first = line.GetParagraphStart();
    RelayoutRange(m_doc, first->GetPrevInFlow() ? first->GetPrevInFlow() : first);
}

void CPrintedSelection::IsolateBodyText()
{
    const CCaret& caret = m_doc.GetCaret();
    const CFrame& firstColumn = *m_doc.GetFirstLine()->GetFrame();
    const auto anchor = LineToParagraphOffset(m_doc, firstColumn, *caret.GetAnchorLine(), caret.GetAnchorOffset());
    const auto position = LineToParagraphOffset(m_doc, firstColumn, *caret.GetLine(), caret.GetOffset());
    if (!anchor || !position)
        return;
    const auto [start, end] = std::minmax(*anchor, *position);
    m_bodyText = {start, end, *position < *anchor};
    const CTextPos from = Resolve(start);
    InsertPageBreak(Resolve(end));
    InsertPageBreak(from);
    LayOutBodyFrom(*from.line);
    m_firstPage = GetPageNumber(Resolve({start.paragraph + 1, 0}).line->GetPage());
    m_lastPage = GetPageNumber(Resolve(GetClosingBreak()).line->GetPage());
}

void CPrintedSelection::RestoreBodyText()
{
    const CTextPos opening = Resolve(m_bodyText->start);
    RemovePageBreak(Resolve(GetClosingBreak()));
    RemovePageBreak(opening);
    LayOutBodyFrom(*opening.line);

    CTextPos start = Resolve(m_bodyText->start);
    CTextPos end = Resolve(m_bodyText->end);
    if (m_bodyText->caretAtStart)
        std::swap(start, end);
    CCaret& caret = m_doc.GetCaret();
    caret.MoveTo(end, CaretMode::Selection);
    caret.SetAnchorPosition(start.line, start.offset);
}

void CPrintedSelection::IsolateBoxText(CFrame& box)
{
    auto lines = std::make_unique<CLineList>();
    m_doc.GetCaret().CopySelectedLines(*lines);
    if (CLine* last = lines->GetTail(); last && !EndsWithParagraphEnd(*last))
        last->GetCells().AppendCell(
            MakeCharCell(kParagraphEndCode, last->GetLastCell()->formatIndex, CellKind::Character));
    for (CLine& line : *lines)
        line.MarkForLayout();

    m_box = &box;
    m_boxContent = box.ReleaseContent();
    box.SetLines(std::move(lines));
    ReflowFrameLines(m_doc, box);
    m_doc.GetSelectedFrames().AddTail(&box);
}

void CPrintedSelection::RestoreBoxText()
{
    m_doc.GetSelectedFrames().Remove(m_box);
    m_box->SetContent(std::move(m_boxContent));
    RelayoutFrame(m_doc, *m_box);
}
