// Drawn objects of Word text: floating pictures and text boxes, anchored at their characters.

#include "filters/word/import/WordConverter.h"

#include "drawing/shape/Shape.h"
#include "filters/word/import/CollectedText.h"
#include "filters/word/records/WordUnits.h"
#include "framework/core/ByteReader.h"
#include "framework/core/Handle.h"
#include "framework/core/ScopeGuard.h"
#include "imaging/store/PictureStore.h"
#include "model/DocBody.h"
#include "model/frame/FrameList.h"
#include "model/frame/PictureFrame.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"

namespace
{
constexpr size_t kFspaSize = 26;
constexpr size_t kFspaEntrySize = kFspaSize + 4;
constexpr int kPictureShapeType = 75;
constexpr int kTextBoxShapeType = 202;
constexpr int kRectangleShapeType = 1;
constexpr int kPictureIndexProperty = 260; // pib: 1-based index into the picture store
// Types that are not imported: connectors, action buttons and the host control.
constexpr std::pair<int, int> kSkippedShapeTypes[] = {{14, 14}, {17, 18}, {32, 40}, {100, 100}, {129, 129}, {189, 201}};
constexpr int kLastShapeType = 203;
constexpr CRect kTextInsets{142, 74, 142, 74};
constexpr CRect kWrapDistances{180, 0, 180, 0};

bool IsSkippedType(int type)
{
    if (type < 0 || type > kLastShapeType)
        return true;
    return std::ranges::any_of(kSkippedShapeTypes,
                               [&](auto range) { return type >= range.first && type <= range.second; });
}
} // namespace

std::optional<CWordConverter::ShapeAnchor> CWordConverter::FindShapeAnchor(int32_t cp) const
{
    const bool header = headerTextMode;
    ByteSpan table;
    try
    {
        table = m_parser->GetTable(header ? FibTable::PlcSpaHdr : FibTable::PlcSpaMom);
    }
    catch (const CArchiveException&)
    {
        return std::nullopt;
    }
    if (header)
        cp -= StoryStart(WordStory::Headers);
    const size_t count = table.size() / kFspaEntrySize;
    if (count == 0)
        return std::nullopt;
    size_t index = 0;
    while (index < count && ReadLE32(table, index * 4) != static_cast<uint32_t>(cp))
        ++index;
    if (index == count)
        return std::nullopt;
    CByteReader reader(table.subspan(4 * (count + 1) + kFspaSize * index, kFspaSize));
    ShapeAnchor anchor;
    anchor.spid = reader.ReadI32();
    anchor.rect.left = reader.ReadI32();
    anchor.rect.top = reader.ReadI32();
    anchor.rect.right = reader.ReadI32();
    anchor.rect.bottom = reader.ReadI32();
    const uint16_t flags = reader.ReadU16();
    anchor.bx = (flags >> 1) & 0x3;
    anchor.by = (flags >> 3) & 0x3;
    anchor.wr = (flags >> 5) & 0xF;
    anchor.belowText = (flags & 0x4000) != 0;
    // A damaged rectangle is left out rather than drawn across the page.
    constexpr int kLimit = 31680 * 4;
    const CRect& r = anchor.rect;
    if (r.left < -kLimit || r.right > kLimit || r.top < -kLimit || r.bottom > kLimit || r.right < r.left ||
        r.bottom < r.top)
        return std::nullopt;
    return anchor;
}

CFrame* CWordConverter::ImportShapeAtAnchor(int32_t cp)
{
    if (!m_currentPage || !m_currentFrame)
        return nullptr;
    const std::optional<ShapeAnchor> anchor = FindShapeAnchor(cp);
    if (!anchor)
        return nullptr;
    const auto shape = std::ranges::find_if(
        m_parser->shapes, [&](const auto& record) { return record && record->shapeId == anchor->spid; });
    if (shape == m_parser->shapes.end() || (*shape)->group || IsSkippedType((*shape)->shapeType))
        return nullptr;
    const CWordSep& sep = m_properties.sep;
    const int x0 = static_cast<int>(std::clamp<int64_t>(int64_t{sep.dxaLeft} + sep.dzaGutter, 0, 31680));
    const int y0 = m_currentFrame->GetRect().top + std::clamp(m_usedHeight, 0, 1 << 24);
    CRect rect = anchor->rect;
    rect.OffsetRect(x0, y0);
    std::unique_ptr<CFrame> frame =
        (*shape)->shapeType == kPictureShapeType ? ImportPictureShape(**shape, rect) : ImportTextShape(**shape, rect);
    if (!frame)
        return nullptr;
    frame->SetImportKey(anchor->spid);
    CRect wrap = kWrapDistances;
    CRect insets = kTextInsets;
    if (CShape* autoShape = frame->GetShape())
        ApplyShapeProperties(**shape, *autoShape, frame->IsTextBox() ? &insets : nullptr, wrap);
    if (frame->IsTextBox())
        frame->SetInsets(insets);
    PlaceShapeFrame(*frame, *anchor, wrap);
    return m_body.GetFloatingFrames().AddTail(std::move(frame));
}

std::unique_ptr<CFrame> CWordConverter::ImportPictureShape(const CEscherShapeRecord& shape, const CRect& rect)
{
    const CEscherPropEntry* index = shape.FindProperty(kPictureIndexProperty);
    if (!index || m_parser->blips.empty())
        return nullptr;
    const size_t entryIndex = std::clamp<size_t>(static_cast<uint32_t>(index->value), 1, m_parser->blips.size()) - 1;
    const CEscherBse* entry = m_parser->blips[entryIndex].get();
    if (!entry)
        return nullptr;
    std::optional<PictureData> picture = ReadBlip(*entry, static_cast<uint32_t>(entry->delayOffset), BlipStream::Main);
    if (!picture)
        return nullptr;
    const int id =
        m_body.GetPictures().AddPicture(CopyToGlobalMemory(picture->bytes), picture->type, PictureUse::Document);
    if (id == 0)
        return nullptr;
    auto frame = std::make_unique<CPictureFrame>(m_body.NewFrameId());
    frame->CreateContent();
    frame->SetPictureId(id);
    frame->SetOwner(m_currentPage, Propagate::None);
    frame->SetRect(rect);
    return frame;
}

std::unique_ptr<CFrame> CWordConverter::ImportTextShape(const CEscherShapeRecord& shape, const CRect& rect)
{
    auto frame = std::make_unique<CFrame>(CFrameType::TextBox, m_body.NewFrameId());
    frame->SetOwner(m_currentPage, Propagate::None);
    frame->SetRect(rect);
    const int type = shape.shapeType == kTextBoxShapeType ? kRectangleShapeType : shape.shapeType;
    if (std::unique_ptr<CShape> autoShape = CreateShape(type, rect))
        frame->SetShape(std::move(autoShape));
    frame->SetInsets(kTextInsets);
    frame->EnsureLines();
    if (!ImportTextBoxStory(shape.shapeId, *frame))
    {
        // A shape without text keeps an empty paragraph.
        CLine& line = *frame->GetLines()->AddTail(std::make_unique<CLine>());
        line.GetCells().AppendCell({0, kParagraphEndCode});
        line.SetFlags(LineFlag::NeedsLayout | LineFlag::ParagraphStart | LineFlag::ParagraphEnd);
    }
    return frame;
}

bool CWordConverter::ImportTextBoxStory(int32_t spid, CFrame& frame)
{
    const bool header = headerTextMode;
    const std::vector<CWordFtxbxs>& boxes = header ? m_parser->headerTextBoxes : m_parser->textBoxes;
    const auto box = std::ranges::find_if(boxes, [&](const CWordFtxbxs& entry) { return entry.language == spid; });
    if (box == boxes.end())
        return false;
    CWordPlc plc;
    try
    {
        plc = CWordPlc::Parse(m_parser->GetTable(header ? FibTable::PlcfHdrtxbxTxt : FibTable::PlcftxbxTxt),
                              CWordFtxbxs::kSize);
    }
    catch (const CArchiveException&)
    {
        return false;
    }
    const size_t index = static_cast<size_t>(box - boxes.begin());
    if (index + 1 >= plc.cps.size() || plc.cps[index + 1] < plc.cps[index])
        return false;
    const int32_t base = StoryStart(header ? WordStory::HeaderTextBoxes : WordStory::TextBoxes);
    const int32_t length = plc.cps[index + 1] - plc.cps[index];
    const int32_t first = base + plc.cps[index];
    // The story's closing paragraph mark is not text of the box.
    const int32_t limit = first + (length > 1 ? length - 1 : length);

    // The walk goes on in the body afterwards, in the paragraph that it was in.
    const CWordPap pap = m_properties.pap;
    const CWordChp chp = m_properties.chp;
    const CWordTap tap = m_properties.tap;
    const int charFormat = m_charFormat;
    const int paraFormat = m_paraFormat;
    const bool paragraphStart = m_paragraphStart;
    const int linePosition = m_linePosition;
    const int16_t savedLargest = largestSize;
    const bool savedLatin = latinOnly;
    const std::optional<CCharFormat> savedCharFormat = paragraphCharFormat;
    std::unique_ptr<PendingTable> table = std::move(m_table);
    std::unique_ptr<FramedParagraphs> framed = std::move(m_framed);
    const bool savedInTable = std::exchange(inTable, false);
    {
        const CScopedValue frameScope(m_currentFrame, &frame);
        const CScopedValue used(m_usedHeight, 0);
        const CScopedValue firstLine(m_paragraphFirstLine, 0);
        const CScopedValue width(m_columnWidth, std::max(1, frame.GetRect().Width()));
        const CScopedValue bodyHeight(m_pageBodyHeight, INT_MAX);
        const CScopedValue place(m_story, StoryPlace::TextBoxes);
        const CScopedValue piece(m_parser->currentPiece, m_parser->currentPiece);
        m_paragraphStart = true;
        m_linePosition = 0;
        StartParagraph();
        ImportCpRange(first, limit);
        if (m_table)
            FinishTable();
        if (m_framed)
            FinishFramedParagraphs();
        m_fieldStack.clear();
        m_inField = false;
    }
    m_table = std::move(table);
    m_framed = std::move(framed);
    inTable = savedInTable;
    m_properties.pap = pap;
    m_properties.chp = chp;
    m_properties.tap = tap;
    m_charFormat = charFormat;
    m_paraFormat = paraFormat;
    m_paragraphStart = paragraphStart;
    m_linePosition = linePosition;
    largestSize = savedLargest;
    latinOnly = savedLatin;
    paragraphCharFormat = savedCharFormat;
    return !frame.GetLines()->IsEmpty();
}

void CWordConverter::PlaceShapeFrame(CFrame& frame, const ShapeAnchor& anchor, const CRect& wrap)
{
    frame.SetPlacement(FramePlacement::Floating);
    frame.SetFlag(FrameFlag::BehindText, anchor.belowText);
    switch (anchor.wr)
    {
    case 0:
    case 2:
    case 4: frame.SetWrapMode(headerTextMode ? WrapMode::None : WrapMode::Around); break;
    case 1:
    case 5: frame.SetWrapMode(WrapMode::TopAndBottom); break;
    default: frame.SetWrapMode(WrapMode::None); break;
    }
    if (headerTextMode)
        frame.SetFlag(FrameFlag::BehindText, false);
    const CColumnSet& columns = m_currentPage->GetColumns();
    CPoint offset = anchor.rect.TopLeft();
    switch (anchor.by)
    {
    case 0:
        frame.SetPositionBase(PositionBase::Margin);
        if (anchor.bx == 1)
            offset.x -= columns.leftMargin;
        break;
    case 1:
        frame.SetPositionBase(PositionBase::Page);
        if (anchor.bx != 1)
            offset.x += columns.leftMargin;
        break;
    default:
        frame.SetPositionBase(PositionBase::Paragraph);
        if (anchor.bx == 1)
            offset.x -= columns.leftMargin;
        if (offset.x < -columns.leftMargin && anchor.bx == 2)
            offset.x = 0;
        break;
    }
    frame.SetOffset(offset);
    frame.SetMargins(wrap);
}
