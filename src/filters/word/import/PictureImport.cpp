// Inline pictures of Word text: the picture descriptor in the data stream, its BLIP and the editor's picture frame.

#include "filters/word/import/WordConverter.h"

#include "filters/word/records/WordUnits.h"
#include "framework/core/ByteReader.h"
#include "framework/core/Handle.h"
#include "imaging/codecs/Compression.h"
#include "imaging/store/PictureStore.h"
#include "model/DocBody.h"
#include "model/frame/FrameList.h"
#include "model/frame/PictureFrame.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"

namespace
{
// The picture descriptor (PICF) in front of an inline picture.
constexpr size_t kPicfSize = 68;
constexpr size_t kPicfHeaderSizeAt = 4;
constexpr size_t kPicfMappingModeAt = 6;
constexpr size_t kPicfGoalWidthAt = 28;
constexpr size_t kPicfGoalHeightAt = 30;
constexpr size_t kPicfScaleXAt = 32;
constexpr size_t kPicfScaleYAt = 34;
// Twips cut from the left, top, right and bottom.
constexpr size_t kPicfCropLeftAt = 36;
constexpr size_t kPicfCropTopAt = 38;
constexpr uint16_t kDrawingPicture = 0x64;
constexpr uint16_t kDrawingPictureWithName = 0x66;
// The header of a plain metafile after the descriptor: its kind, its header size in words and its version.
constexpr size_t kMetaHeaderProbeSize = 10;
constexpr size_t kMetaHeaderWordsAt = 2;
constexpr size_t kMetaVersionAt = 4;
constexpr uint16_t kMetaHeaderWords = 9;
constexpr uint16_t kMetaVersion = 0x300;
constexpr int kScaleUnit = 1000; // per mille

constexpr int32_t kShapeContainer = 0xF004;
constexpr int32_t kShapeRecord = 0xF00A;
constexpr size_t kFspSize = 8; // the shape's id and flags
constexpr int32_t kShapeProperties = 0xF00B;
// A shape container larger than this is not a picture's.
constexpr uint32_t kLargestShapeContainer = 1 << 20;
constexpr int32_t kBlipStoreEntry = 0xF007;
constexpr int32_t kFirstBlip = 0xF018;
constexpr int32_t kLastBlip = 0xF117;
constexpr size_t kUidSize = 16;
constexpr size_t kMetafileHeaderSize = 34;
constexpr size_t kMetafileSizeAt = 0;
constexpr size_t kMetafileSavedSizeAt = 28;
constexpr size_t kMetafileCompressionAt = 32;
constexpr uint8_t kDeflated = 0;
constexpr size_t kBlipTagSize = 1;
// BLIP instances that carry one UID; the others have a second.
constexpr int32_t kSingleUidInstances[] = {0, 0x216, 0x3D4, 0x46A, 0x542, 0x6E0, 0x7A8, 0x800};

// The kinds of a picture store entry (btWin32).
constexpr uint8_t kBlipEmf = 2;
constexpr uint8_t kBlipWmf = 3;
constexpr uint8_t kBlipJpeg = 5;
constexpr uint8_t kBlipPng = 6;
constexpr uint8_t kBlipDib = 7;

constexpr size_t kBmpFileHeaderSize = 14;
constexpr uint32_t kBitFields = 3;
constexpr size_t kBitFieldMasksSize = 12;
constexpr size_t kInfoHeaderSize = 40;
constexpr int kPictureBottomDistance = 50; // twips below an inline picture

struct Blip
{
    ByteVector bytes;
    PictureType type = PictureType::Unknown;
};

// A BMP file of a packed DIB.
std::optional<ByteVector> DibToBmpFile(ByteSpan dib)
{
    if (dib.size() < kInfoHeaderSize)
        return std::nullopt;
    CByteReader reader(dib);
    const uint32_t headerSize = reader.ReadU32();
    reader.Skip(8);
    reader.Skip(2);
    const uint16_t bitCount = reader.ReadU16();
    const uint32_t compression = reader.ReadU32();
    reader.Skip(12);
    const uint32_t usedColors = reader.ReadU32();
    const uint64_t colors = usedColors != 0 ? usedColors : bitCount <= 8 ? uint64_t{1} << bitCount : 0;
    const uint64_t bitsAt = kBmpFileHeaderSize + uint64_t{headerSize} + colors * 4 +
                            (compression == kBitFields && headerSize == kInfoHeaderSize ? kBitFieldMasksSize : 0);
    if (headerSize < kInfoHeaderSize || bitsAt > kBmpFileHeaderSize + dib.size())
        return std::nullopt;
    ByteVector file = {'B', 'M'};
    const uint32_t fileSize = static_cast<uint32_t>(kBmpFileHeaderSize + dib.size());
    for (const uint32_t value : {fileSize, 0u, static_cast<uint32_t>(bitsAt)})
    {
        for (int shift = 0; shift < 32; shift += 8)
            file.push_back(static_cast<uint8_t>(value >> shift));
    }
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

// The shape (FSP) and its properties (FOPT) with their complex data, from a shape container.
void ReadShapeProperties(ByteSpan container, CEscherShapeRecord& shape)
{
    for (size_t at = 0; container.size() - at >= CEscherRecordHeader::kSize;)
    {
        CEscherRecordHeader header;
        header.Parse(container, at);
        const size_t body = at + CEscherRecordHeader::kSize;
        if (header.length < 0 || static_cast<size_t>(header.length) > container.size() - body)
            return;
        if (header.type == kShapeRecord && static_cast<size_t>(header.length) >= kFspSize)
        {
            shape.ParseFsp(container, body);
            shape.shapeType = header.instance;
        }
        if (header.type == kShapeProperties)
        {
            const size_t count =
                std::min<size_t>(header.instance, static_cast<size_t>(header.length) / CEscherPropEntry::kSize);
            shape.properties.clear();
            for (size_t i = 0; i < count; ++i)
            {
                auto property = std::make_unique<CEscherPropEntry>();
                property->Parse(container, body + i * CEscherPropEntry::kSize);
                shape.properties.push_back(std::move(property));
            }
            const ByteSpan complex =
                container.subspan(body + count * CEscherPropEntry::kSize,
                                  static_cast<size_t>(header.length) - count * CEscherPropEntry::kSize);
            shape.complexData = complex.empty() ? nullptr : std::make_unique<CWordBlob>(complex);
        }
        at = body + static_cast<size_t>(header.length);
    }
}

PictureType StoreTypeOf(uint8_t blipKind)
{
    switch (blipKind)
    {
    case kBlipEmf: return PictureType::Emf;
    case kBlipWmf: return PictureType::Wmf;
    case kBlipJpeg: return PictureType::Jpeg;
    case kBlipPng: return PictureType::Png;
    case kBlipDib: return PictureType::Bmp;
    default: return PictureType::Unknown;
    }
}
} // namespace

std::optional<CWordConverter::PictureData> CWordConverter::ReadBlip(const CEscherBse& entry, uint64_t position,
                                                                    BlipStream stream) const
{
    const auto read = [&](uint64_t at, size_t count) {
        return stream == BlipStream::Data ? m_parser->ReadData(at, count) : m_parser->ReadMain(at, count);
    };
    const ByteVector headerBytes = read(position, CEscherRecordHeader::kSize);
    if (headerBytes.size() < CEscherRecordHeader::kSize)
        return std::nullopt;
    CEscherRecordHeader header;
    header.Parse(headerBytes, 0);
    if (header.type < kFirstBlip || header.type > kLastBlip || header.length < 0)
        return std::nullopt;
    const size_t uids =
        std::ranges::find(kSingleUidInstances, header.instance) != std::end(kSingleUidInstances) ? 1 : 2;
    const PictureType type = StoreTypeOf(entry.windowsType);
    const bool metafile = entry.windowsType == kBlipEmf || entry.windowsType == kBlipWmf;
    const size_t prefix = uids * kUidSize + (metafile ? kMetafileHeaderSize : kBlipTagSize);
    if (type == PictureType::Unknown || static_cast<size_t>(header.length) < prefix)
        return std::nullopt;
    const uint64_t body = position + CEscherRecordHeader::kSize;
    const size_t length = static_cast<size_t>(header.length) - prefix;
    ByteVector bytes = read(body + prefix, length);
    if (bytes.size() != length)
        return std::nullopt;
    if (metafile)
    {
        const ByteVector metafileHeader = read(body + uids * kUidSize, kMetafileHeaderSize);
        if (metafileHeader.size() < kMetafileHeaderSize || ReadLE32(metafileHeader, kMetafileSavedSizeAt) != length)
            return std::nullopt;
        // A metafile that the writer left uncompressed (its compression byte says so) is kept as it is: inflating
        // bytes that were never deflated could only fail and lose the picture.
        if (metafileHeader[kMetafileCompressionAt] == kDeflated)
        {
            const uint32_t size = ReadLE32(metafileHeader, kMetafileSizeAt);
            std::optional<ByteVector> inflated = ZUncompressBuffer(bytes, size);
            if (!inflated || inflated->empty())
                return std::nullopt;
            bytes = std::move(*inflated);
        }
    }
    else if (entry.windowsType == kBlipDib)
    {
        // The store holds packed bitmaps only as the cache of a picture decoded at a size; what a document loads is
        // a file, and every writer saves it as one, so a packed bitmap gets the header that makes it a BMP file.
        std::optional<ByteVector> file = DibToBmpFile(bytes);
        if (!file)
            return std::nullopt;
        bytes = std::move(*file);
    }
    return PictureData{std::move(bytes), type};
}

std::optional<CWordConverter::PictureData> CWordConverter::ReadDrawingPicture(uint64_t position, uint64_t end,
                                                                              CEscherShapeRecord& shape) const
{
    // A shape container, then the picture's store entry with its BLIP.
    while (position + CEscherRecordHeader::kSize <= end)
    {
        const ByteVector bytes = m_parser->ReadData(position, CEscherRecordHeader::kSize);
        if (bytes.size() < CEscherRecordHeader::kSize)
            return std::nullopt;
        CEscherRecordHeader header;
        header.Parse(bytes, 0);
        if (header.length < 0)
            return std::nullopt;
        const uint64_t body = position + CEscherRecordHeader::kSize;
        if (header.type == kBlipStoreEntry)
        {
            const ByteVector entryBytes = m_parser->ReadData(body, CEscherBse::kSize);
            if (entryBytes.size() < CEscherBse::kSize)
                return std::nullopt;
            CEscherBse entry;
            entry.Parse(entryBytes, 0);
            return ReadBlip(entry, body + CEscherBse::kSize + entry.nameLength, BlipStream::Data);
        }
        if (header.type != kShapeContainer && !header.IsContainer())
            return std::nullopt;
        if (header.type == kShapeContainer && static_cast<uint32_t>(header.length) <= kLargestShapeContainer)
            ReadShapeProperties(m_parser->ReadData(body, static_cast<size_t>(header.length)), shape);
        position = body + static_cast<uint32_t>(header.length);
    }
    return std::nullopt;
}

CFrame* CWordConverter::ImportInlinePicture()
{
    if (!m_parser->HasDataStream() || !m_currentPage || !m_currentFrame)
        return nullptr;
    const uint64_t location = m_properties.chp.fcPic;
    const ByteVector picf = m_parser->ReadData(location, kPicfSize);
    if (picf.size() < kPicfSize)
        return nullptr;
    const uint32_t size = ReadLE32(picf, 0);
    const uint16_t headerSize = ReadLE16(picf, kPicfHeaderSizeAt);
    const uint16_t mappingMode = ReadLE16(picf, kPicfMappingModeAt);
    if (headerSize > size || headerSize < kPicfSize)
        return nullptr;
    std::optional<PictureData> picture;
    CEscherShapeRecord shape;
    uint64_t position = location + headerSize;
    const uint64_t end = location + size;
    // The mapping mode names the form that follows the header: drawing records, the same after the picture's file
    // name, or else a metafile drawn in that mode. It alone tells a name's length byte from a record's header.
    if (mappingMode == kDrawingPicture || mappingMode == kDrawingPictureWithName)
    {
        if (mappingMode == kDrawingPictureWithName)
        {
            const ByteVector nameLength = m_parser->ReadData(position, 1);
            position += 1 + (nameLength.empty() ? 0 : nameLength[0]);
        }
        picture = ReadDrawingPicture(position, end, shape);
    }
    else
    {
        // A plain metafile follows the descriptor; older writers put bitmaps in the same place, and those are not
        // metafiles, so only what begins with a metafile header is taken. The metafile is stored whole, from its
        // header to the descriptor's end, as the picture store's metafile kind expects it.
        ByteVector bytes = m_parser->ReadData(position, size - headerSize);
        if (bytes.size() == size - headerSize && bytes.size() >= kMetaHeaderProbeSize &&
            ReadLE16(bytes, kMetaHeaderWordsAt) == kMetaHeaderWords && ReadLE16(bytes, kMetaVersionAt) == kMetaVersion)
            picture = PictureData{std::move(bytes), PictureType::Wmf};
    }
    if (!picture)
    {
        // Without a picture of its own the character shows its shape, drawn at the picture's size.
        if (shape.properties.empty() || (mappingMode != kDrawingPicture && mappingMode != kDrawingPictureWithName))
            return nullptr;
        return ImportInlineShape(shape, picf);
    }
    // The frame shows what the crops of the descriptor leave, at the picture's scale.
    const auto scaled = [&](size_t goalAt, size_t scaleAt, size_t cropAt) {
        const int goal = ReadLE16(picf, goalAt);
        const int shown = goal - ReadLE16Signed(picf, cropAt) - ReadLE16Signed(picf, cropAt + 4);
        const int scale = ReadLE16(picf, scaleAt);
        return std::max(1, (shown > 0 ? shown : goal) * (scale > 0 ? scale : kScaleUnit) / kScaleUnit);
    };
    const int width = scaled(kPicfGoalWidthAt, kPicfScaleXAt, kPicfCropLeftAt);
    const int height = scaled(kPicfGoalHeightAt, kPicfScaleYAt, kPicfCropTopAt);
    const int id =
        m_body.GetPictures().AddPicture(CopyToGlobalMemory(picture->bytes), picture->type, PictureUse::Document);
    if (id == 0)
        return nullptr;

    // The picture keeps its own size inside a group too: a group's members are made within the group's own import,
    // and a group frame has no text margins to take off (a grouped text box that holds this picture has its own).
    const CWordSep& sep = m_properties.sep;
    const int left = static_cast<int>(std::clamp<int64_t>(int64_t{sep.dxaLeft} + sep.dzaGutter, 0, 31680));
    const int top = m_currentFrame->GetRect().top + std::clamp(m_usedHeight, 0, 1 << 24);
    std::unique_ptr<CPictureFrame> frame =
        CreatePictureFrame(id, CRect(left, top, left + width, top + height), FramePlacement::Inline);
    frame->SetMargins(InlinePictureMargins(headerTextMode));
    ApplyPictureCrop(shape, *frame);
    return m_body.GetFloatingFrames().AddTail(std::move(frame));
}

CFrame* CWordConverter::ImportInlineShape(const CEscherShapeRecord& shape, ByteSpan picf)
{
    const auto scaled = [&](size_t goalAt, size_t scaleAt) {
        const int64_t size = int64_t{ReadLE16(picf, goalAt)} * ReadLE16(picf, scaleAt) / kScaleUnit;
        return static_cast<int>(std::clamp<int64_t>(size, 1, 31680 * 4));
    };
    const CWordSep& sep = m_properties.sep;
    const int left = static_cast<int>(std::clamp<int64_t>(int64_t{sep.dxaLeft} + sep.dzaGutter, 0, 31680));
    const int top = m_currentFrame->GetRect().top + std::clamp(m_usedHeight, 0, 1 << 24);
    const CRect rect(left, top, left + scaled(kPicfGoalWidthAt, kPicfScaleXAt),
                     top + scaled(kPicfGoalHeightAt, kPicfScaleYAt));
    // A group has no members here, and a picture without a store entry nothing to show.
    CRect wrap;
    std::unique_ptr<CFrame> frame = shape.group ? nullptr : ImportShape(shape, rect, wrap, 0);
    if (!frame)
        return nullptr;
    frame->SetPlacement(FramePlacement::Inline);
    frame->SetMargins(InlinePictureMargins(headerTextMode));
    return AddShapeFrame(std::move(frame));
}

CRect CWordConverter::InlinePictureMargins(bool headerText)
{
    return CRect(0, 0, 0, headerText ? 0 : kPictureBottomDistance);
}

std::optional<CCharCell> CWordConverter::ImportObjectAnchor(wchar_t code)
{
    CFrame* frame = code == 1 ? ImportInlinePicture() : ImportShapeAtAnchor(m_anchorCp);
    if (!frame)
        return std::nullopt;
    m_anchoredFrameId = frame->GetId();
    if (frame->IsFloating())
        return MakeCharCell(m_body.GetCharFormats(), ToAnchorId(frame->GetId()), m_charFormat, CellKind::Anchor);
    const int frameHeight = frame->GetRect().Height();
    const int frameWidth = frame->GetRect().Width();
    m_usedHeight += frameHeight;
    if (frameHeight > m_inlineHeight)
    {
        m_linePosition += frameWidth + std::max(0, m_properties.pap.dxaLeft);
        if (m_linePosition <= m_columnWidth)
            m_inlineHeight = frameHeight;
    }
    if (CLine* line = CurrentLineList().GetTail())
        line->SetFlag(LineFlag::HasAnchors);
    return MakeCharCell(m_body.GetCharFormats(), ToAnchorId(frame->GetId()), m_charFormat, CellKind::Anchor);
}
