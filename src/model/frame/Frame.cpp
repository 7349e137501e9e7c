// A frame's identity, content, copies and place among the pages.

#include "model/frame/Frame.h"

#include "document/TavoWordDoc.h"
#include "drawing/figure/DrawArc.h"
#include "drawing/figure/DrawEllipse.h"
#include "drawing/figure/DrawLine.h"
#include "drawing/figure/DrawPie.h"
#include "drawing/figure/DrawPoly.h"
#include "drawing/figure/DrawRoundRect.h"
#include "drawing/shape/Shape.h"
#include "engine/caret/Caret.h"
#include "html/forms/HtmlExtendTag.h"
#include "model/CurrentDocument.h"
#include "model/frame/FramePtrList.h"
#include "model/frame/PictureFrame.h"
#include "model/page/PageArray.h"
#include "model/record/RecordArchive.h"
#include "model/text/LineList.h"
#include "model/util/LiveSet.h"
#include "tables/Table.h"

namespace
{
using AnchorIdIndex = std::set<std::pair<std::uint16_t, CFrame*>>;

// Every frame that is in a list. Like the live set, it outlasts all static objects.
AnchorIdIndex& GetAnchorIdIndex()
{
    static AnchorIdIndex& index = *new AnchorIdIndex;
    return index;
}

std::unique_ptr<CDrawFigure> CreateFigure(CFrameType type)
{
    switch (type)
    {
    case CFrameType::Line: return std::make_unique<CDrawLine>();
    case CFrameType::RoundRect: return std::make_unique<CDrawRoundRect>();
    case CFrameType::Ellipse: return std::make_unique<CDrawEllipse>();
    case CFrameType::Polygon: return std::make_unique<CDrawPoly>();
    case CFrameType::Arc: return std::make_unique<CDrawArc>();
    case CFrameType::Pie: return std::make_unique<CDrawPie>();
    default: return nullptr;
    }
}

template <class Content>
FrameContent MakeContent(std::unique_ptr<Content> FrameContent::*member, std::unique_ptr<Content> object)
{
    FrameContent content;
    content.*member = std::move(object);
    return content;
}

template <class Visit>
void VisitAnchoredFrames(const CLineList& lines, CTavoWordDoc& document, const Visit& visit)
{
    for (const CLine& line : lines)
    {
        if (!line.IsDirty())
            continue;
        for (const CCharCell& cell : line.GetCells())
        {
            if (cell.GetKind(document.GetCharFormats()) != CellKind::Anchor)
                continue;
            if (CFrame* frame = cell.GetObjectFrame(document))
                visit(frame);
        }
    }
}

// The members of a group, the cell frames of a table, or the frames anchored in the text, without the frame itself.
// A walk that only passes something on to each needs no list of them: it runs for every cell of a table part that
// moves to another page.
template <class Visit>
void VisitInnerFrames(const CFrame& frame, Flags<Propagate> which, const Visit& visit)
{
    if (frame.GetMembers() && which.Has(Propagate::GroupMembers))
    {
        for (CFrame& member : *frame.GetMembers())
            visit(&member);
    }
    else if (frame.GetTable() && which.Has(Propagate::TableCells))
    {
        for (const CTableCell& cell : frame.GetTable()->Cells())
        {
            if (cell.HasFrame())
                visit(&cell.GetFrame());
        }
    }
    else if (frame.GetLines() && which.Has(Propagate::AnchoredFrames) && frame.GetDocument())
    {
        VisitAnchoredFrames(*frame.GetLines(), *frame.GetDocument(), [&](CFrame* inner) {
            if (inner != &frame)
                visit(inner);
        });
    }
}
} // namespace

FrameContent::FrameContent() = default;
FrameContent::FrameContent(FrameContent&&) noexcept = default;
FrameContent& FrameContent::operator=(FrameContent&&) noexcept = default;
FrameContent::~FrameContent() = default;

FrameContent CreateFrameContent(CFrameType type)
{
    FrameContent content;
    if (type == CFrameType::Group)
        content.members = std::make_unique<CFrameList>();
    else if (IsTextFrameType(type))
        content.lines = std::make_unique<CLineList>();
    else if (type == CFrameType::Table)
        content.table = std::make_unique<CTable>();
    else if (type == CFrameType::HtmlTag)
        content.htmlTag = std::make_unique<CHtmlExtendTag>();
    else
        content.figure = CreateFigure(type);
    return content;
}

CFrame::CFrame(CFrameType type, int id) : m_id(id)
{
    m_props.type = type;
    GetLiveSet<CFrame>().insert(this);
}

CFrame::~CFrame()
{
    GetLiveSet<CFrame>().erase(this);
}

bool CFrame::IsLive(const CFrame* frame)
{
    return GetLiveSet<CFrame>().contains(frame);
}

void CFrame::SetId(int id)
{
    CFrameList* list = m_list;
    SetList(nullptr);
    m_id = id;
    SetList(list);
}

void CFrame::SetList(CFrameList* list)
{
    if (list)
        GetAnchorIdIndex().emplace(ToAnchorId(m_id), this);
    else if (m_list)
        GetAnchorIdIndex().erase({ToAnchorId(m_id), this});
    m_list = list;
}

std::vector<CFrame*> CFrame::FindLinkedFrames(std::uint16_t anchorId)
{
    std::vector<CFrame*> frames;
    const AnchorIdIndex& index = GetAnchorIdIndex();
    for (auto entry = index.lower_bound({anchorId, nullptr}); entry != index.end() && entry->first == anchorId; ++entry)
        frames.push_back(entry->second);
    return frames;
}

CPictureFrame* CFrame::AsPicture()
{
    return dynamic_cast<CPictureFrame*>(this);
}

const CPictureFrame* CFrame::AsPicture() const
{
    return dynamic_cast<const CPictureFrame*>(this);
}

CString CFrame::GetPictureSource() const
{
    const CPictureFrame* picture = AsPicture();
    return picture ? picture->GetSource() : CString();
}

CLine* CFrame::GetFirstLine() const
{
    return m_content.lines ? m_content.lines->GetHead() : nullptr;
}

CLine* CFrame::GetLastLine() const
{
    return m_content.lines ? m_content.lines->GetTail() : nullptr;
}

CLineList& CFrame::EnsureLines()
{
    if (!m_content.lines)
        SetLines(std::make_unique<CLineList>());
    return *m_content.lines;
}

void CFrame::SetContent(FrameContent content)
{
    m_content = std::move(content);
    PointContentTo(this);
}

void CFrame::PointContentTo(CFrame* frame)
{
    if (m_content.members)
        m_content.members->m_group = frame;
    if (m_content.lines)
        m_content.lines->SetFrame(frame);
    if (m_content.table)
        m_content.table->SetFrame(frame);
}

void CFrame::SetMembers(std::unique_ptr<CFrameList> members)
{
    SetContent(MakeContent(&FrameContent::members, std::move(members)));
}

void CFrame::SetLines(std::unique_ptr<CLineList> lines)
{
    SetContent(MakeContent(&FrameContent::lines, std::move(lines)));
}

void CFrame::SetFigure(std::unique_ptr<CDrawFigure> figure)
{
    SetContent(MakeContent(&FrameContent::figure, std::move(figure)));
}

void CFrame::SetTable(std::unique_ptr<CTable> table)
{
    SetContent(MakeContent(&FrameContent::table, std::move(table)));
}

void CFrame::SetHtmlTag(std::unique_ptr<CHtmlExtendTag> tag)
{
    SetContent(MakeContent(&FrameContent::htmlTag, std::move(tag)));
}

FrameContent CFrame::ReleaseContent()
{
    PointContentTo(nullptr);
    return std::exchange(m_content, {});
}

void CFrame::TakeContent(CFrame& source)
{
    if (!HasContent())
        SetContent(source.ReleaseContent());
    else if (GetLines() && source.GetLines())
        GetLines()->AddTailList(*source.GetLines());
}

void CFrame::SetShape(std::unique_ptr<CShape> shape)
{
    m_shape = std::move(shape);
}

std::unique_ptr<CShape> CFrame::ReleaseShape()
{
    return std::move(m_shape);
}

int CFrame::GetShapeType() const
{
    return m_shape ? static_cast<int>(m_shape->GetType()) : kNoShapeType;
}

std::vector<CFrame*> CFrame::GetInnerFrames(Flags<Propagate> which) const
{
    std::vector<CFrame*> frames;
    VisitInnerFrames(*this, which, [&](CFrame* inner) { frames.push_back(inner); });
    return frames;
}

std::unique_ptr<CFrame> CFrame::Clone() const
{
    auto clone = std::make_unique<CFrame>();
    clone->CopySettingsFrom(*this);
    return clone;
}

void CFrame::CopySettingsFrom(const CFrame& source)
{
    m_props = source.m_props;
    NotePlacementChange();
    SetFlag(FrameFlag::Picture, AsPicture() != nullptr);
    SetId(source.m_id);
}

std::unique_ptr<CFrame> CFrame::Duplicate() const
{
    std::unique_ptr<CFrame> duplicate = Clone();
    duplicate->CopyDrawingFrom(*this);
    return duplicate;
}

void CFrame::CopyDrawingFrom(const CFrame& source)
{
    if (source.GetFigure())
        SetFigure(source.GetFigure()->Clone());
    m_shape = source.m_shape ? source.m_shape->CloneShape(GetRect()) : nullptr;
}

std::unique_ptr<CPictureFrame> CFrame::CreatePictureReplacement(const CString& picturePath, bool tile) const
{
    CTavoWordDoc* document = GetDocument();
    auto picture = std::make_unique<CPictureFrame>();
    picture->CopySettingsFrom(*this);
    if (!document || !picture->ReplacePicture(picturePath, document->GetPictures()))
        return nullptr;
    picture->CopyDrawingFrom(*this);
    picture->SetTiled(tile);
    return picture;
}

std::unique_ptr<CFrame> CFrame::Unlink()
{
    return CFrameList::Unlink(*this);
}

CPage* CFrame::SetOwner(CPage* page, Flags<Propagate> propagate)
{
    CPage* former = m_props.page;
    PassOwnerOn(page, propagate, 0);
    return former;
}

// A frame that has the page already ends the walk, so frames that anchor each other do no harm.
void CFrame::PassOwnerOn(CPage* page, Flags<Propagate> propagate, int depth)
{
    if (std::exchange(m_props.page, page) == page || depth >= kMaxFrameNesting)
        return;
    NotePlacementChange();
    const Flags<Propagate> onward = IsTable() ? propagate | Propagate::AnchoredFrames : propagate;
    VisitInnerFrames(*this, propagate, [&](CFrame* inner) { inner->PassOwnerOn(page, onward, depth + 1); });
}

CTavoWordDoc* CFrame::GetDocument() const
{
    return m_props.page ? m_props.page->GetDocument() : g_pCurrentDoc;
}

PageArrayKind CFrame::GetPageArrayKind() const
{
    const CTavoWordDoc* document = m_props.page ? m_props.page->GetDocument() : nullptr;
    if (!document)
        return PageArrayKind::None;
    const CPageArray* pages = m_props.page->GetOwner();
    if (pages == &document->GetBodyPages())
        return PageArrayKind::Body;
    if (pages == &document->GetMasterPages())
        return PageArrayKind::Master;
    return pages == &document->GetWebPages() ? PageArrayKind::Web : PageArrayKind::None;
}

// A frame without a usable number keeps a page that it has, or else goes to the nearest one.
void CFrame::ResolveOwnerPage(const CPageArray& pages)
{
    NotePlacementChange();
    if (CPage* page = pages.GetPage(m_props.storedPageNumber))
        m_props.page = page;
    else if (!CPage::IsLive(m_props.page))
        m_props.page = m_props.storedPageNumber > 0 ? pages.GetLastPage() : pages.GetPage(1);

    for (CFrame* inner : GetInnerFrames(Propagate::TableCells | Propagate::GroupMembers))
    {
        inner->m_props.page = m_props.page;
        inner->ResolveOwnerPage(pages);
    }
}

CLine* CFrame::GetAnchorLine() const
{
    return CLine::IsLive(m_anchorLine) ? m_anchorLine : nullptr;
}

std::unique_ptr<CFrame> ReplaceFrame(CFrame& oldFrame, std::unique_ptr<CFrame> newFrame, CFramePtrList* selection)
{
    // A frame that is in neither a list nor a cell has no place that another could take.
    if (!newFrame || (!oldFrame.GetList() && !oldFrame.GetTableCell()))
        return nullptr;
    CFrame& successor = *newFrame;
    if (!successor.HasContent())
        successor.SetContent(oldFrame.ReleaseContent());
    successor.SetOwner(oldFrame.GetPage(), Propagate::None);
    successor.SetAnchor(oldFrame.GetAnchorLine(), oldFrame.GetAnchorIndex());
    if (selection)
        selection->Replace(&oldFrame, &successor);
    if (CTavoWordDoc* document = oldFrame.GetDocument(); document && document->GetCaret().GetFrame() == &oldFrame)
        document->GetCaret().SetFrame(&successor);

    if (!oldFrame.GetList())
        return oldFrame.GetTableCell()->SetFrame(std::move(newFrame));
    oldFrame.GetList()->InsertBefore(&oldFrame, std::move(newFrame));
    return oldFrame.Unlink();
}
