#include "model/page/Page.h"

#include "document/TavoWordDoc.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "model/page/NoteSettings.h"
#include "model/page/PageArray.h"
#include "model/record/RecordArchive.h"
#include "model/text/LineList.h"
#include "model/util/LiveSet.h"

namespace
{
void BindToPage(CFrame& frame, CPage& page)
{
    frame.SetOwner(&page, Propagate::None);
    for (CFrame* inner : frame.GetInnerFrames(Propagate::TableCells | Propagate::GroupMembers))
        BindToPage(*inner, page);
}
} // namespace

CPage::CPage(CPageArray* owner) : m_owner(owner)
{
    m_headerOptions.SetEdgeFromMargin(m_columns.topMargin);
    m_footerOptions.SetEdgeFromMargin(m_columns.bottomMargin);
    GetLiveSet<CPage>().insert(this);
}

CPage::~CPage()
{
    GetLiveSet<CPage>().erase(this);
}

bool CPage::IsLive(const CPage* page)
{
    return GetLiveSet<CPage>().contains(page);
}

CTavoWordDoc* CPage::GetDocument() const
{
    return m_owner ? m_owner->GetDocument() : nullptr;
}

CPage* CPage::GetNextPage() const
{
    return m_owner ? m_owner->GetPage(m_number + 1) : nullptr;
}

CPage* CPage::GetPrevPage() const
{
    return m_owner ? m_owner->GetPage(m_number - 1) : nullptr;
}

CPage* CPage::GetHeaderFooterPage() const
{
    const CTavoWordDoc* document = GetDocument();
    return document && !document->IsMasterPageView() ? document->GetMasterPages().GetPage(m_masterPageNumber) : nullptr;
}

void CPage::ClearHeaderFooterPage()
{
    m_masterPageNumber = 0;
    ShowMasterObjects(false);
}

CFrame* CPage::FindNoteFrame(int id) const
{
    for (CFrame& frame : m_pageFrames)
    {
        if (id > 0 && frame.IsNoteArea() && frame.GetId() == id)
            return &frame;
    }
    return nullptr;
}

CFrame* CPage::FindFrameById(int id) const
{
    CFrame* frame = m_bodyFrames.FindById(id);
    return frame ? frame : m_pageFrames.FindById(id);
}

CLine* CPage::GetFirstLine() const
{
    for (const CFrame& frame : m_bodyFrames)
    {
        if (CLine* line = frame.GetFirstLine())
            return line;
    }
    return nullptr;
}

CLine* CPage::GetLastLine() const
{
    for (const CFrame* frame = m_bodyFrames.GetTail(); frame; frame = frame->GetPrev())
    {
        if (CLine* line = frame->GetLastLine())
            return line;
    }
    return nullptr;
}

bool CPage::IsEmpty(EmptyPageTest test) const
{
    if (std::ranges::any_of(m_pageFrames,
                            [](const CFrame& frame) { return frame.IsNoteArea() && frame.GetFirstLine(); }))
        return false;
    const CLine* first = GetFirstLine();
    if (!first || test == EmptyPageTest::NoLines)
        return !first;
    if (first->GetCellCount() == 0)
        return true;
    return first->GetCellCount() == 1 && first->GetFirstCell()->IsParagraphEnd() && first == GetLastLine();
}

CRect CPage::GetBodyRect() const
{
    CRect body(CPoint(), GetPaperSize());
    body.DeflateRect(m_columns.GetMargins());
    if (const CFrame* header = GetHeaderFrame())
    {
        if (m_columns.IsVertical())
            body.right = std::min(body.right, header->GetMarginRect().left);
        else
            body.top = std::max(body.top, header->GetMarginRect().bottom);
    }
    if (const CFrame* footer = GetFooterFrame())
    {
        if (m_columns.IsVertical())
            body.left = std::max(body.left, footer->GetMarginRect().right);
        else
            body.bottom = std::min(body.bottom, footer->GetMarginRect().top);
    }
    return body;
}

CRect CPage::GetFrameTextArea(const CFrame& frame, bool includeNotes) const
{
    CRect area = frame.GetRect();
    if (frame.GetList() != &m_bodyFrames)
        return area;
    const CTavoWordDoc* document = GetDocument();
    const int noteDistance = document ? document->GetNoteSettings().GetFootnotes().bodyDistance : 0;
    for (const CFrame& other : m_pageFrames)
    {
        const CRect& rect = other.GetRect();
        if (other.Is(CFrameType::Header) && rect.bottom > area.top)
            area.top = rect.bottom + m_headerOptions.bodyDistance;
        else if (other.Is(CFrameType::Footer) && rect.top < area.bottom)
            area.bottom = rect.top - m_footerOptions.bodyDistance;
        else if (includeNotes && other.IsNoteArea() && rect.top < area.bottom)
            area.bottom = rect.top - noteDistance;
    }
    return area;
}

// Columns without a proper order number follow the others, so that none is left without a frame.
CFrame* CPage::CreateBodyFrames()
{
    if (m_columns.GetBandCount() == 0)
        return nullptr;
    const CColumnSet::PerColumn<CRect> rects = m_columns.GetColumnRects(GetPaperWidth());
    std::multimap<int, CRect> inFlowOrder;
    for (int band = 0; band < m_columns.GetBandCount(); ++band)
    {
        for (int column = 0; column < m_columns.GetColumnCount(band); ++column)
        {
            const int order = m_columns.columnOrder[band][column];
            inFlowOrder.emplace(order > 0 ? order : INT_MAX, rects[band][column]);
        }
    }
    for (const auto& [order, rect] : inFlowOrder)
    {
        CFrame* frame = m_bodyFrames.AddTail(std::make_unique<CFrame>(CFrameType::Body));
        frame->SetOwner(this, Propagate::None);
        frame->SetDirection(m_columns.direction);
        frame->SetRect(rect);
    }
    return m_bodyFrames.GetHead();
}

void CPage::Relayout()
{
    CTavoWordDoc* document = GetDocument();
    if (!document || !GetFirstLine())
        return;
    CLine* stop = RelayoutRange(*document, GetFirstLine(), GetLastLine());
    if (IsLive(this)) // a page that has lost its text is deleted
        RedrawLineRangeEx(*document, GetFirstLine(), stop, RedrawFlag::Full);
}

void CPage::MoveTextTo(CPage& other)
{
    CFrame* source = m_bodyFrames.GetHead();
    CFrame* target = other.m_bodyFrames.GetHead();
    if (!source || !target || !source->GetLines())
        return;

    CLineList& lines = *source->GetLines();
    for (CLine* next = lines.IsEmpty() ? GetFirstLine() : lines.GetTail()->GetNextInFlow(); next;)
    {
        CLineList& following = *next->GetList();
        next = following.GetTail()->GetNextInFlow();
        lines.AddTailList(following);
    }
    target->SetContent(source->ReleaseContent());
    if (CTavoWordDoc* document = other.GetDocument())
        RelayoutRange(*document, lines.GetHead());
}

void CPage::RebindFrames()
{
    for (CFrameList* frames : {&m_bodyFrames, &m_pageFrames})
    {
        for (CFrame& frame : *frames)
            BindToPage(frame, *this);
    }
}

void CPage::SerializeRecord(CRecordArchive& archive)
{
    bool hasPageFrames = !m_pageFrames.IsEmpty();
    bool hasHeader = GetHeaderFrame() != nullptr;
    bool hasFooter = GetFooterFrame() != nullptr;
    if (!archive.ExchangeRecord(RecordTag::Page, m_masterPageNumber, m_flags, hasPageFrames, hasHeader, hasFooter))
        return;
    if (hasPageFrames)
        m_pageFrames.Serialize(archive);
    if (hasHeader)
        m_headerOptions.SerializeRecord(archive);
    if (hasFooter)
        m_footerOptions.SerializeRecord(archive);
    m_bodyFrames.Serialize(archive);
    m_setup.SerializeRecord(archive);
    m_columns.SerializeRecord(archive);
    if (archive.IsLoading())
        RebindFrames();
}
