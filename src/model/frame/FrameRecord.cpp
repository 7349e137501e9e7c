// A frame in the native format: its record, then those of its shape and its content.

#include "document/TavoWordDoc.h"
#include "drawing/shape/Shape.h"
#include "framework/core/Numeric.h"
#include "html/forms/HtmlExtendTag.h"
#include "model/frame/PictureFrame.h"
#include "model/page/PageArray.h"
#include "model/record/RecordArchive.h"
#include "model/text/LineList.h"
#include "tables/Table.h"

namespace
{
// The stored page number tells the array too: master pages are negative, and the web page is this.
constexpr int kStoredWebPage = 0;

int EncodePageNumber(const CPage* page, const CRecordArchive& archive)
{
    if (!CPage::IsLive(page))
        return 1;
    RecordPageArrays arrays = archive.GetPageArrays();
    if (const CTavoWordDoc* document = page->GetDocument())
        arrays = {&document->GetBodyPages(), &document->GetMasterPages(), &document->GetWebPages()};
    if (page->GetOwner() && page->GetOwner() == arrays.web)
        return kStoredWebPage;
    return page->GetOwner() && page->GetOwner() == arrays.master ? -page->GetNumber() : page->GetNumber();
}
} // namespace

std::unique_ptr<CFrame> CFrame::ReadFrame(CRecordArchive& archive)
{
    std::unique_ptr<CFrame> frame;
    if (archive.PeekTag() == RecordTag::PictureFrame)
        frame = std::make_unique<CPictureFrame>();
    else
        frame = std::make_unique<CFrame>();
    frame->SerializeRecord(archive);
    return frame;
}

// Lengths that were read stay within what a page could hold, so that the sums of layout cannot overflow. The body of
// an open-ended page keeps its rectangle, which is as tall as the numbers go.
void CFrame::KeepGeometryInBounds()
{
    const auto bound = [](LONG& value) {
        constexpr LONG kLongestLength = 1 << 24;
        value = std::clamp(value, -kLongestLength, kLongestLength);
    };
    for (CRect* rect : {&m_props.margins, &m_props.insets, IsBody() ? nullptr : &m_props.rect})
    {
        if (!rect)
            continue;
        bound(rect->left);
        bound(rect->top);
        bound(rect->right);
        bound(rect->bottom);
    }
    if (!IsBody())
    {
        bound(m_props.offset.x);
        bound(m_props.offset.y);
    }
}

void CFrame::SerializeRecord(CRecordArchive& archive)
{
    const CRecordArchive::CNesting nesting(archive);
    int pageNumber = EncodePageNumber(m_props.page, archive);
    int id = m_id;
    int shapeType = GetShapeType();
    bool hasContent = HasContent();
    CRecordText name(m_props.name);

    const auto exchange = [&](auto&... fields) {
        const int version = archive.GetVersion();
        if (archive.IsLoading() && version >= kFirstFrameNameVersion && version < kFirstCountedTextVersion)
            return archive.ExchangeRecordWithTexts(RecordTag::Frame, {&name}, StoredEncoding::Utf16, fields...);
        if (!archive.ExchangeRecord(RecordTag::Frame, fields...))
            return false;
        if (archive.IsStoring() || version >= kFirstCountedTextVersion)
            archive.ExchangeText(name);
        return true;
    };
    if (!exchange(pageNumber, id, m_props.linkedId, m_props.type, m_props.direction, m_props.positionBase,
                  m_props.flags, m_props.offset, m_props.rect, m_props.margins, m_props.insets, shapeType, hasContent,
                  name))
        return;

    if (archive.IsLoading())
    {
        KeepGeometryInBounds();
        SetId(id);
        // Only a picture object may say it is one; a record that sets the bit on any other frame loads as
        // the plain figure, so that IsPicture() never promises a picture that is not there.
        if (!AsPicture())
            ClearFlag(FrameFlag::Picture);
        TakeStoredPage(archive, pageNumber);
    }
    if (shapeType >= 0)
        ExchangeShape(archive, shapeType);
    if (hasContent)
        ExchangeContent(archive);
}

// A number beyond the pages gives the last one, so that the frame is not lost.
void CFrame::TakeStoredPage(const CRecordArchive& archive, int storedNumber)
{
    m_props.storedPageNumber = std::max(SaturateTo<int>(std::abs(std::int64_t{storedNumber})), 1);
    const RecordPageArrays arrays = archive.GetPageArrays();
    const CPageArray* pages = storedNumber == kStoredWebPage ? arrays.web
                              : storedNumber < 0             ? arrays.master
                                                             : arrays.body;
    if (pages && !m_props.page)
    {
        m_props.page = pages->GetPage(std::min(m_props.storedPageNumber, pages->GetCount()));
        NotePlacementChange();
    }
}

void CFrame::ExchangeShape(CRecordArchive& archive, int shapeType)
{
    if (archive.IsStoring())
    {
        m_shape->SerializeRecord(archive);
        return;
    }
    m_shape = CreateShape(shapeType, GetRect());
    if (!m_shape)
        m_shape = CreateShape(ShapeType::Rectangle, GetRect());
    m_shape->SerializeRecord(archive);
    m_shape->Update3D(GetRect());
    if (HasFlag(FrameFlag::InsetsFromShape))
        UpdateShapeTextRect();
    ClearFlag(FrameFlag::AutoHeight | FrameFlag::InsetsFromShape);
    // A vertical frame's lines are not relaid here: they are read after the shape, in the content record,
    // so at this point the frame has no lines to relay.
}

void CFrame::ExchangeContent(CRecordArchive& archive)
{
    if (archive.IsLoading())
        CreateContent();

    if (GetMembers())
        GetMembers()->Serialize(archive);
    else if (GetLines())
        GetLines()->Serialize(archive);
    else if (GetFigure())
        GetFigure()->SerializeRecord(archive);
    else if (GetTable())
        GetTable()->Serialize(archive);
    else if (GetHtmlTag())
        GetHtmlTag()->Serialize(archive);
    else if (archive.IsStoring())
        archive.WriteWholeRecord(*m_content.raw);
    else
        m_content.raw = std::make_unique<RawRecord>(archive.ReadWholeRecord());
}
