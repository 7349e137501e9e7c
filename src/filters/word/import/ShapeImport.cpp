// Drawn objects of Word text: floating pictures and text boxes, anchored at their characters.

#include "filters/word/import/WordConverter.h"

#include "drawing/figure/DrawLine.h"
#include "drawing/figure/DrawPoly.h"
#include "drawing/shape/Shape.h"
#include "filters/word/import/CollectedText.h"
#include "filters/word/records/WordUnits.h"
#include "framework/core/ByteReader.h"
#include "framework/core/Handle.h"
#include "framework/core/ScopeGuard.h"
#include "imaging/store/PictureStore.h"
#include "model/DocBody.h"
#include "model/format/CharFormat.h"
#include "model/format/FontTable.h"
#include "model/format/FormatTable.h"
#include "model/format/ParaFormat.h"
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
constexpr int kLineShapeType = 20;
constexpr int kFreeformShapeType = 0;
constexpr int kProcessShapeType = 109;     // a flow-chart box, which is a rectangle
constexpr int kPictureIndexProperty = 260; // pib: 1-based index into the picture store
// Types that are not imported: connectors, action buttons and the host control.
constexpr std::pair<int, int> kSkippedShapeTypes[] = {{14, 14}, {17, 18}, {32, 40}, {100, 100}, {129, 129}, {189, 201}};
constexpr int kLastShapeType = 203;
constexpr int kMaxGroupDepth = 8;
constexpr CRect kTextInsets{142, 74, 142, 74};
constexpr CRect kWrapDistances{180, 0, 180, 0};

// Text effects: their text becomes the frame's text.
bool IsWordArtType(int type)
{
    return (type >= 24 && type <= 31) || (type >= 136 && type <= 175);
}

bool IsSkippedType(int type)
{
    if (type < 0 || type > kLastShapeType)
        return true;
    return std::ranges::any_of(kSkippedShapeTypes,
                               [&](auto range) { return type >= range.first && type <= range.second; });
}
} // namespace

const CWordConverter::ShapeAnchorIndex& CWordConverter::GetShapeAnchors(bool header)
{
    std::optional<ShapeAnchorIndex>& index = header ? m_headerShapeAnchors : m_mainShapeAnchors;
    if (index)
        return *index;
    index.emplace();
    ByteSpan table;
    try
    {
        table = m_parser->GetTable(header ? FibTable::PlcSpaHdr : FibTable::PlcSpaMom);
    }
    catch (const CArchiveException&)
    {
        return *index;
    }
    const size_t count = table.size() / kFspaEntrySize;
    for (size_t i = 0; i < count; ++i)
    {
        CByteReader reader(table.subspan(4 * (count + 1) + kFspaSize * i, kFspaSize));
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
        anchor.wrk = (flags >> 9) & 0xF;
        anchor.belowText = (flags & 0x4000) != 0;
        // The anchor lock is not read: a frame here has no locked anchor, and the frame's bits where such a lock
        // might go hold the side its text wraps on, which the wrap kind above gives.
        // A damaged rectangle is left out rather than drawn across the page.
        constexpr int kLimit = kMaxWordPageTwips * 4;
        const CRect& r = anchor.rect;
        if (r.left < -kLimit || r.right > kLimit || r.top < -kLimit || r.bottom > kLimit || r.right < r.left ||
            r.bottom < r.top)
            continue;
        // The first entry of a CP is the one that counts.
        index->anchors.try_emplace(static_cast<int32_t>(ReadLE32(table, i * 4)), anchor);
    }
    for (const auto& shape : m_parser->shapes)
    {
        if (shape)
            index->shapes.try_emplace(shape->shapeId, shape.get());
    }
    return *index;
}

std::optional<CWordConverter::ShapeAnchor> CWordConverter::FindShapeAnchor(int32_t cp)
{
    const bool header = headerTextMode;
    if (header)
        cp -= StoryStart(WordStory::Headers);
    const ShapeAnchorIndex& index = GetShapeAnchors(header);
    const auto found = index.anchors.find(cp);
    return found == index.anchors.end() ? std::nullopt : std::optional(found->second);
}

CFrame* CWordConverter::ImportShapeAtAnchor(int32_t cp)
{
    if (!m_currentPage || !m_currentFrame)
        return nullptr;
    const std::optional<ShapeAnchor> anchor = FindShapeAnchor(cp);
    if (!anchor)
        return nullptr;
    const ShapeAnchorIndex& index = GetShapeAnchors(headerTextMode);
    const auto found = index.shapes.find(anchor->spid);
    if (found == index.shapes.end())
        return nullptr;
    const CEscherShapeRecord& shape = *found->second;
    const CWordSep& sep = m_properties.sep;
    const int x0 = static_cast<int>(std::clamp<int64_t>(int64_t{sep.dxaLeft} + sep.dzaGutter, 0, kMaxWordPageTwips));
    const int y0 = m_currentFrame->GetRect().top + std::clamp(m_usedHeight, 0, 1 << 24);
    CRect rect = anchor->rect;
    if (shape.shapeType == kLineShapeType && !shape.group)
        rect.OffsetRect(LineAnchorBase(*anchor, x0, y0));
    else
        rect.OffsetRect(x0, y0);
    CRect wrap = kWrapDistances;
    std::unique_ptr<CFrame> frame = ImportShape(shape, rect, wrap, 0);
    if (!frame)
        return nullptr;
    PlaceShapeFrame(*frame, *anchor, wrap);
    if (m_lastShapeFlags != 0)
        frame->SetFlag(FrameFlag::BehindText);
    return AddShapeFrame(std::move(frame));
}

// A line's rectangle is in the page's twips from the start of what its anchor names: the margin, the column or the
// page across; the margin, the paragraph or the page down.
CPoint CWordConverter::LineAnchorBase(const ShapeAnchor& anchor, int x0, int y0) const
{
    constexpr int kMarginBase = 0, kColumnBase = 2, kParagraphBase = 2;
    CPoint base;
    if (anchor.bx == kMarginBase)
        base.x = x0;
    else if (anchor.bx == kColumnBase)
        base.x = m_currentFrame->GetRect().left;
    if (anchor.by == kMarginBase)
        base.y =
            static_cast<int>(std::clamp<int64_t>(std::abs(int64_t{m_properties.sep.dyaTop}), 0, kMaxWordPageTwips));
    else if (anchor.by == kParagraphBase)
        base.y = y0;
    return base;
}

std::unique_ptr<CFrame> CWordConverter::ImportShape(const CEscherShapeRecord& shape, const CRect& rect, CRect& wrap,
                                                    int depth)
{
    m_shapeHasStory = false;
    if (shape.group)
        return ImportGroupShape(shape, rect, depth);
    if (IsSkippedType(shape.shapeType))
        return nullptr;
    std::unique_ptr<CFrame> frame;
    switch (shape.shapeType)
    {
    case kPictureShapeType: frame = ImportPictureShape(shape, rect); break;
    case kLineShapeType: frame = ImportLineShape(shape, rect); break;
    case kFreeformShapeType: frame = ImportFreeformShape(shape, rect); break;
    // Text effects are read for the shapes that are made for them; another shape keeps its own text and look.
    default:
        frame = IsWordArtType(shape.shapeType) ? ImportWordArtShape(shape, rect) : ImportTextShape(shape, rect);
        break;
    }
    if (!frame)
        return nullptr;
    frame->SetImportKey(shape.shapeId);
    CRect insets = kTextInsets;
    ShapeLook look;
    if (CShape* autoShape = frame->GetShape())
    {
        ApplyShapeProperties(shape, *autoShape, frame->IsTextBox() ? &insets : nullptr, wrap, look);
        // A picture's outline is filled with the picture, whatever fill its properties name.
        if (frame->IsPicture())
            autoShape->GetFill().SetType(FillType::Picture);
    }
    else if (CDrawFigure* figure = frame->GetFigure();
             figure && (frame->Is(CFrameType::Line) || frame->Is(CFrameType::Polygon)))
        ApplyShapeProperties(shape, *figure, nullptr, wrap, look);
    // A shape filled with a picture is that picture, in the shape's outline.
    if (look.pendingPicture >= 0 && frame->IsTextBox())
    {
        if (std::unique_ptr<CFrame> picture = ImportPictureFill(shape, rect, look.pendingPicture, wrap))
            frame = std::move(picture);
    }
    if (frame->IsTextBox())
    {
        frame->SetInsets(insets);
        constexpr int32_t kTopToBottom = 1;
        constexpr int32_t kVertical = 5;
        if (look.textFlow == kTopToBottom || look.textFlow == kVertical)
            frame->SetDirection(TextDirection::Vertical);
        // A box with text of its own follows its text only when the file says so; otherwise it keeps the size
        // that the file gives it.
        if (m_shapeHasStory && look.fitToText)
            frame->SetFlag(FrameFlag::AutoHeight | FrameFlag::AutoWidth);
    }
    m_lastShapeFlags = look.shapeFlags;
    const bool flipV = shape.flipV || look.flipV;
    const bool flipH = shape.flipH || look.flipH;
    if (CShape* autoShape = frame->GetShape())
    {
        autoShape->Update3D(rect);
        if (frame->IsPicture())
        {
            // The editor draws a picture as it is stored; its outline keeps the flips, which go out again when the
            // document is saved.
            if (flipV)
                autoShape->MirrorVertical();
            if (flipH)
                autoShape->MirrorHorizontal();
        }
        else
        {
            if (flipV)
                frame->FlipVertical();
            if (flipH)
                frame->FlipHorizontal();
        }
    }
    else if (frame->Is(CFrameType::Polygon))
    {
        if (flipV)
            frame->FlipVertical();
        if (flipH)
            frame->FlipHorizontal();
    }
    return frame;
}

std::unique_ptr<CFrame> CWordConverter::ImportPictureFill(const CEscherShapeRecord& shape, const CRect& rect,
                                                          int entryIndex, CRect& wrap)
{
    if (m_parser->blips.empty())
        return nullptr;
    const size_t index = std::min<size_t>(static_cast<size_t>(entryIndex), m_parser->blips.size() - 1);
    const CEscherBse* entry = m_parser->blips[index].get();
    if (!entry)
        return nullptr;
    std::optional<PictureData> picture = ReadBlip(*entry, static_cast<uint32_t>(entry->delayOffset), BlipStream::Main);
    if (!picture)
        return nullptr;
    const int id =
        m_body.GetPictures().AddPicture(CopyToGlobalMemory(picture->bytes), picture->type, PictureUse::Document);
    if (id == 0)
        return nullptr;
    std::unique_ptr<CPictureFrame> frame = CreatePictureFrame(id, rect, FramePlacement::Floating);
    frame->SetImportKey(shape.shapeId);
    const int type = shape.shapeType == kTextBoxShapeType ? kRectangleShapeType : shape.shapeType;
    if (std::unique_ptr<CShape> outline = CreateShape(type, rect))
    {
        ShapeLook look;
        ApplyShapeProperties(shape, *outline, nullptr, wrap, look);
        SetPictureFillOutline(*frame, std::move(outline));
    }
    return frame;
}

void CWordConverter::SetPictureFillOutline(CPictureFrame& frame, std::unique_ptr<CShape> outline)
{
    outline->GetFill().SetType(FillType::Picture);
    frame.SetShape(std::move(outline));
}

std::unique_ptr<CFrame> CWordConverter::ImportWordArtShape(const CEscherShapeRecord& shape, const CRect& rect)
{
    constexpr int kFirstTextEffectProperty = 192;
    constexpr int kLastTextEffectProperty = 255;
    constexpr int kTextProperty = 192;
    constexpr int kAlignProperty = 194;
    constexpr int kSizeProperty = 195;
    constexpr int kFontProperty = 197;
    constexpr int kFillColorProperty = 385;
    constexpr int kLineColorProperty = 448;
    constexpr int kShadowColorProperty = 513;
    constexpr size_t kMaxTextLength = 4096;
    // The complex data holds the values of the complex properties one after another.
    const ByteSpan complex = shape.complexData ? shape.complexData->GetBytes() : ByteSpan{};
    const auto text = [&](size_t offset, size_t bytes) {
        std::wstring value;
        bytes = std::min({bytes, complex.size() - std::min(offset, complex.size()), 2 * kMaxTextLength});
        for (size_t i = 0; i + 1 < bytes; i += 2)
        {
            const wchar_t c = static_cast<wchar_t>(ReadLE16(complex, offset + i));
            if (c == 0)
                break;
            value += c;
        }
        return value;
    };
    TextEffect effect;
    size_t complexOffset = 0;
    bool effects = false;
    for (const std::unique_ptr<CEscherPropEntry>& property : shape.properties)
    {
        if (!property)
            continue;
        const int id = property->propertyId;
        const uint32_t value = static_cast<uint32_t>(property->value);
        const size_t at = complexOffset;
        if (property->complex)
            complexOffset += value;
        effects = effects || (id >= kFirstTextEffectProperty && id <= kLastTextEffectProperty);
        if (!effects)
            continue;
        switch (id)
        {
        case kTextProperty: effect.text = property->complex ? text(at, value) : std::wstring(); break;
        case kFontProperty: effect.face = property->complex ? text(at, value) : std::wstring(); break;
        case kAlignProperty:
            effect.align = value == 0   ? ParaAlign::Left
                           : value == 2 ? ParaAlign::Right
                           : value == 3 ? ParaAlign::Justify
                                        : ParaAlign::Center;
            break;
        case kSizeProperty: effect.size = std::clamp(MulDiv(static_cast<int>(value >> 16), 20, 2), 20, 32000); break;
        case kFillColorProperty:
            if ((value & 0xFF000000) == 0)
                effect.color = static_cast<COLORREF>(value);
            break;
        case kLineColorProperty: effect.outline = true; break;
        case kShadowColorProperty: effect.shadow = true; break;
        default: break;
        }
    }
    return CreateTextEffectFrame(rect, effect);
}

std::unique_ptr<CFrame> CWordConverter::CreateTextEffectFrame(const CRect& rect, const TextEffect& effect)
{
    std::unique_ptr<CFrame> frame = CreateFrame(CFrameType::TextBox, rect, FramePlacement::Floating, false);
    frame->SetInsets(kTextInsets);
    frame->SetVerticalAlign(VerticalAlign::Center);
    CLine& line = *frame->EnsureLines().AddTail(std::make_unique<CLine>());
    CCharFormat format;
    if (effect.fontIndex)
        format.SetFont(*effect.fontIndex);
    else if (!effect.face.empty())
    {
        CFontEntry font;
        font.SetToSystemDefault();
        font.SetFaceName(effect.face);
        // Nothing tells the pitch and family of the effect's face: a face missing here is known by its name alone.
        font.logFont.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
        format.SetFont(m_body.GetFonts().FindOrAdd(font));
    }
    format.SetSize(effect.size);
    if (effect.bold)
        format.attributes.Set(CharAttr::Bold);
    if (effect.italic)
        format.attributes.Set(CharAttr::Italic);
    if (effect.outline)
        format.attributes.Set(CharAttr::Outline);
    if (effect.shadow)
        format.attributes.Set(CharAttr::Shadow);
    if (effect.color)
        format.textColor = *effect.color;
    const uint16_t index = m_body.GetCharFormats().FindOrAdd(format);
    for (const wchar_t c : effect.text)
    {
        if (c >= L' ')
            line.GetCells().AppendCell({index, static_cast<uint16_t>(c)});
    }
    line.GetCells().AppendCell({index, kParagraphEndCode});
    line.SetFlags(LineFlag::NeedsLayout | LineFlag::ParagraphStart | LineFlag::ParagraphEnd);
    CParaFormat paragraph;
    paragraph.alignment = effect.align;
    line.SetParaFormatIndex(m_body.GetParaFormats().FindOrAdd(paragraph));
    return frame;
}

std::unique_ptr<CFrame> CWordConverter::ImportFreeformShape(const CEscherShapeRecord& shape, const CRect& rect)
{
    if (!shape.complexData)
        return nullptr;
    const ByteSpan data = shape.complexData->GetBytes();
    constexpr size_t kArrayHeader = 6;
    constexpr size_t kPointSize = 4;
    constexpr uint16_t kCurveTo = 0x2001;
    constexpr uint16_t kClose = 0x6001;
    std::vector<CPoint> points;
    bool curved = false;
    bool closed = false;
    try
    {
        // Fewer than two vertices make no outline and no area: such a frame would draw nothing, yet take room from
        // the text wrapped round it and be found by no click, so the figure is left out as one without data.
        const int count = ReadLE16Signed(data, 0);
        if (count < 2)
            return nullptr;
        const size_t c = static_cast<size_t>(count);
        if (kArrayHeader + kPointSize * c > data.size())
            return nullptr;
        points.reserve(c);
        for (size_t i = 0; i < c; ++i)
        {
            const size_t at = kArrayHeader + kPointSize * i;
            const int x = std::max<int>(0, ReadLE16Signed(data, at));
            const uint16_t y = ReadLE16(data, at + 2);
            points.emplace_back(x, (y & 0x8000) ? 0 : y);
        }
        const size_t s = kArrayHeader + kPointSize * c;
        if (s + kArrayHeader <= data.size())
        {
            const int d = ReadLE16Signed(data, s);
            for (int j = 0; j < (d - 3) / 2 && !curved; ++j)
            {
                const size_t at = s + 10 + 4 * static_cast<size_t>(j);
                if (at + 2 > data.size())
                    break;
                curved = ReadLE16(data, at) == kCurveTo;
            }
            const size_t closeAt = s + 2 * static_cast<size_t>(std::max(d, 0)) + 2;
            closed = d > 0 && closeAt + 2 <= data.size() && ReadLE16(data, closeAt) == kClose;
        }
    }
    catch (const CArchiveException&)
    {
        return nullptr;
    }
    std::unique_ptr<CFrame> frame = CreateFrame(CFrameType::Polygon, rect, FramePlacement::Floating, true);
    auto* poly = dynamic_cast<CDrawPoly*>(frame->GetFigure());
    if (!poly)
        return nullptr;
    poly->SetVertices(std::move(points));
    poly->SetClosed(closed);
    poly->SetSmoothed(curved);
    return frame;
}

std::unique_ptr<CFrame> CWordConverter::CreateFrame(CFrameType type, const CRect& rect, FramePlacement placement,
                                                    bool withContent)
{
    auto frame = std::make_unique<CFrame>(type, m_body.NewFrameId());
    InitFrame(*frame, rect, placement, withContent);
    return frame;
}

std::unique_ptr<CPictureFrame> CWordConverter::CreatePictureFrame(int pictureId, const CRect& rect,
                                                                  FramePlacement placement)
{
    auto frame = std::make_unique<CPictureFrame>(m_body.NewFrameId());
    // As the editor's own pictures: without a figure, whose line would draw a border that the file does not give.
    InitFrame(*frame, rect, placement, false);
    frame->SetPictureId(pictureId);
    return frame;
}

void CWordConverter::InitFrame(CFrame& frame, const CRect& rect, FramePlacement placement, bool withContent) const
{
    if (withContent)
        frame.CreateContent();
    frame.SetOwner(m_currentPage, Propagate::None);
    frame.SetRect(rect);
    frame.SetPlacement(placement);
}

std::unique_ptr<CFrame> CWordConverter::ImportGroupShape(const CEscherShapeRecord& group, const CRect& rect, int depth)
{
    if (depth >= kMaxGroupDepth || !group.children || group.children->empty())
        return nullptr;
    std::unique_ptr<CFrame> frame = CreateFrame(CFrameType::Group, rect, FramePlacement::Floating, true);
    if (!frame->GetMembers())
        return nullptr;
    frame->SetImportKey(group.shapeId);
    // The members' anchors are in the group's own units: their union is mapped onto the group's rectangle, and each
    // member keeps the place that this gives it inside the group. Taking the section's margins off and adding the
    // current frame's top and the header's distance back would give the same place only in the body text, whose
    // frame starts at the top margin; in a header or footer, whose frame starts elsewhere, it would set the members
    // apart from the group that holds them.
    int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    for (const auto& member : *group.children)
    {
        if (!member)
            continue;
        left = std::min<int64_t>(left, member->childAnchor[0]);
        top = std::min<int64_t>(top, member->childAnchor[1]);
        right = std::max<int64_t>(right, member->childAnchor[2]);
        bottom = std::max<int64_t>(bottom, member->childAnchor[3]);
    }
    if (right <= left || bottom <= top)
        return nullptr;
    const auto mapX = [&](int64_t x) {
        return rect.left + static_cast<int>((x - left) * rect.Width() / (right - left));
    };
    const auto mapY = [&](int64_t y) {
        return rect.top + static_cast<int>((y - top) * rect.Height() / (bottom - top));
    };
    for (const auto& member : *group.children)
    {
        if (!member)
            continue;
        const CRect memberRect(mapX(member->childAnchor[0]), mapY(member->childAnchor[1]), mapX(member->childAnchor[2]),
                               mapY(member->childAnchor[3]));
        if (memberRect.right < memberRect.left || memberRect.bottom < memberRect.top)
            continue;
        CRect memberWrap = kWrapDistances;
        if (std::unique_ptr<CFrame> child = ImportShape(*member, memberRect, memberWrap, depth + 1))
            frame->GetMembers()->AddTail(std::move(child));
    }
    if (frame->GetMembers()->IsEmpty())
        return nullptr;
    return frame;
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
    // The picture's name in the file is not taken as its source: it names a file of the machine that wrote the
    // document, and a source would make the editor and its web pages refer to that file instead of to the picture
    // stored here.
    std::unique_ptr<CPictureFrame> frame = CreatePictureFrame(id, rect, FramePlacement::Floating);
    ApplyPictureCrop(shape, *frame);
    // The picture stands in a rectangle without a line, which takes the shape's properties (its border, wrap
    // distances, flips and place before or behind the text) as any shape does.
    if (std::unique_ptr<CShape> outline = CreateShape(kRectangleShapeType, rect))
    {
        CLineStyle& line = outline->GetLine();
        line.SetColor(kNoColor);
        line.SetLineType(LineType::Solid);
        line.SetWidth(1);
        SetPictureFillOutline(*frame, std::move(outline));
    }
    return frame;
}

void CWordConverter::ApplyPictureCrop(const CEscherShapeRecord& shape, CPictureFrame& frame)
{
    // The crops of the four sides, as 16.16 fractions of the picture.
    constexpr int kCropTop = 256;
    constexpr int kCropBottom = 257;
    constexpr int kCropLeft = 258;
    constexpr int kCropRight = 259;
    constexpr double kFixedOne = 65536.0;
    constexpr double kPerMille = 1000.0;
    const auto crop = [&](int id) {
        const CEscherPropEntry* property = shape.FindProperty(id);
        return property ? std::clamp(property->value / kFixedOne, -1.0, 1.0) : 0.0;
    };
    if (!shape.FindProperty(kCropTop) && !shape.FindProperty(kCropBottom) && !shape.FindProperty(kCropLeft) &&
        !shape.FindProperty(kCropRight))
        return;
    const double top = crop(kCropTop), bottom = crop(kCropBottom), left = crop(kCropLeft), right = crop(kCropRight);
    // Left and top crop, then the visible width and height, each in thousandths of the picture.
    frame.SetSourceRect(CRect(static_cast<int>(left * kPerMille), static_cast<int>(top * kPerMille),
                              static_cast<int>((1 - (right + left)) * kPerMille),
                              static_cast<int>((1 - (top + bottom)) * kPerMille)));
}

std::unique_ptr<CFrame> CWordConverter::ImportLineShape(const CEscherShapeRecord& shape, const CRect& rect)
{
    return CreateLineFrame(rect, shape.flipH, shape.flipV, FramePlacement::Floating);
}

std::unique_ptr<CFrame> CWordConverter::CreateLineFrame(const CRect& rect, bool flipH, bool flipV,
                                                        FramePlacement placement)
{
    std::unique_ptr<CFrame> frame = CreateFrame(CFrameType::Line, rect, placement, true);
    auto* line = dynamic_cast<CDrawLine*>(frame->GetFigure());
    if (!line)
        return nullptr;
    // The flips say which corners the line joins, and its arrowheads stay with its ends.
    const int width = rect.Width();
    const int height = rect.Height();
    line->SetPoints(CPoint(flipH ? width : 0, flipV ? height : 0), CPoint(flipH ? 0 : width, flipV ? 0 : height));
    return frame;
}

std::unique_ptr<CFrame> CWordConverter::ImportTextShape(const CEscherShapeRecord& shape, const CRect& rect)
{
    std::unique_ptr<CFrame> frame = CreateFrame(CFrameType::TextBox, rect, FramePlacement::Floating, false);
    const int type = shape.shapeType == kTextBoxShapeType ? kRectangleShapeType : shape.shapeType;
    if (std::unique_ptr<CShape> autoShape = CreateShape(type, rect))
        frame->SetShape(std::move(autoShape));
    frame->SetInsets(kTextInsets);
    frame->EnsureLines();
    m_shapeHasStory = ImportTextBoxStory(shape.shapeId, *frame);
    // A decision box centres its text.
    constexpr int kDecisionShapeType = 110;
    if (m_shapeHasStory && shape.shapeType == kDecisionShapeType)
        frame->SetVerticalAlign(VerticalAlign::Center);
    if (!m_shapeHasStory)
    {
        // A shape without text keeps an empty paragraph, in its middle; an outline of its own sets its insets. Every
        // outline comes back as a shape that text can be typed into, as the editor's own shapes are, and shows that
        // paragraph's mark as they do when the marks are shown. So does a rectangle or an oval that the editor drew as
        // a figure: the file sets it apart by giving it no text id and no text box story, as other writers do for a
        // shape without text, but it is read as the shape of its outline, as every other shape is.
        CLine& line = *frame->GetLines()->AddTail(std::make_unique<CLine>());
        line.GetCells().AppendCell({0, kParagraphEndCode});
        line.SetFlags(LineFlag::NeedsLayout | LineFlag::ParagraphStart | LineFlag::ParagraphEnd);
        CParaFormat centred;
        centred.alignment = ParaAlign::Center;
        line.SetParaFormatIndex(m_body.GetParaFormats().FindOrAdd(centred));
        frame->SetVerticalAlign(VerticalAlign::Center);
        if (shape.shapeType != kRectangleShapeType && shape.shapeType != kProcessShapeType &&
            shape.shapeType != kTextBoxShapeType)
            frame->SetFlag(FrameFlag::InsetsFromShape);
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
    // A text box may stand in the result of a field of the text around it: that field stays open behind the box's own.
    std::vector<std::unique_ptr<OpenField>> outerFields = std::exchange(m_fieldStack, {});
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
        FollowTableDepth(0);
        if (m_framed)
            FinishFramedParagraphs();
        m_inField = false;
    }
    m_fieldStack = std::move(outerFields);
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
    WrapMode wrapMode = WrapMode::None;
    switch (anchor.wr)
    {
    case 0:
    case 2:
    case 4: wrapMode = WrapMode::Around; break;
    case 1:
    case 5: wrapMode = WrapMode::TopAndBottom; break;
    default: break;
    }
    WrapAnchoredFrame(frame, wrapMode, anchor.belowText, headerTextMode);
    constexpr WrapSide kSides[] = {WrapSide::Both, WrapSide::Left, WrapSide::Right, WrapSide::Larger};
    frame.SetWrapSide(anchor.wrk >= 0 && anchor.wrk < static_cast<int>(std::size(kSides)) ? kSides[anchor.wrk]
                                                                                          : WrapSide::Both);
    const CPoint offset = PlaceAnchoredFrame(frame, m_currentPage->GetColumns(), static_cast<AnchorBase>(anchor.bx),
                                             static_cast<AnchorBase>(anchor.by), anchor.rect.TopLeft());
    frame.SetMargins(WrapDistancesNearMargins(anchor, offset, wrap));
}

void CWordConverter::WrapAnchoredFrame(CFrame& frame, WrapMode wrap, bool behindText, bool headerText)
{
    // The body's text does not wrap around an object of a header; an object in front of or behind the text, such as
    // a header's watermark, stays where it is.
    const bool headerAround = headerText && wrap == WrapMode::Around;
    frame.SetWrapMode(headerAround ? WrapMode::None : wrap);
    frame.SetFlag(FrameFlag::BehindText, behindText && !headerAround);
}

CPoint CWordConverter::PlaceAnchoredFrame(CFrame& frame, const CColumnSet& columns, AnchorBase across, AnchorBase down,
                                          CPoint offset)
{
    frame.SetPlacement(FramePlacement::Floating);
    switch (down)
    {
    case AnchorBase::Margin:
        frame.SetPositionBase(PositionBase::Margin);
        if (across == AnchorBase::Page)
            offset.x -= columns.leftMargin;
        break;
    case AnchorBase::Page:
        frame.SetPositionBase(PositionBase::Page);
        if (across != AnchorBase::Page)
            offset.x += columns.leftMargin;
        break;
    default:
        frame.SetPositionBase(PositionBase::Paragraph);
        if (across == AnchorBase::Page)
            offset.x -= columns.leftMargin;
        if (offset.x < -columns.leftMargin && across == AnchorBase::Text)
            offset.x = 0;
        break;
    }
    frame.SetOffset(offset);
    return offset;
}

// An object that square or tight wrapping leaves only a sliver short of a margin keeps the text out of that sliver.
CRect CWordConverter::WrapDistancesNearMargins(const ShapeAnchor& anchor, CPoint offset, const CRect& wrap) const
{
    constexpr int kSquareWrap = 2, kTightWrap = 4;
    constexpr int kSquareLimit = 370, kTightLimit = 200;
    constexpr int kPageBase = 1;
    const int limit = anchor.wr == kSquareWrap ? kSquareLimit : anchor.wr == kTightWrap ? kTightLimit : 0;
    CRect distances = wrap;
    if (limit == 0 || !m_currentPage)
        return distances;
    const CColumnSet& columns = m_currentPage->GetColumns();
    const auto widen = [](int64_t gap) { return MulDiv(static_cast<int>(gap), 14400, 2540); };
    if (anchor.by == kPageBase)
    {
        // Only a frame placed on the page has a right limit: the page's width less its right margin.
        const int64_t rightLimit = int64_t{m_currentPage->GetPaperWidth()} - columns.rightMargin;
        const int64_t gap = rightLimit - (int64_t{offset.x} + anchor.rect.right - anchor.rect.left);
        if (gap > 0 && gap > distances.right && gap < limit)
            distances.right = widen(gap);
    }
    const int64_t x =
        anchor.by == kPageBase && offset.x > columns.leftMargin ? int64_t{offset.x} - columns.leftMargin : offset.x;
    if (x > distances.left && x < limit)
        distances.left = widen(x);
    return distances;
}

CFrame* CWordConverter::AddShapeFrame(std::unique_ptr<CFrame> frame)
{
    if (!m_drawingOrder)
    {
        std::vector<int32_t> keys;
        for (const auto& shape : m_parser->shapes)
        {
            if (shape)
                keys.push_back(shape->shapeId);
        }
        m_drawingOrder.emplace(std::move(keys));
    }
    return m_body.GetFloatingFrames().InsertByImportOrder(std::move(frame), *m_drawingOrder);
}
