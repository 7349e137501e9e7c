#include "imaging/codecs/Metafile.h"

#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"
#include "imaging/codecs/Decoder.h"

namespace
{
constexpr size_t kPlaceableHeaderSize = 22;
constexpr CRect kUnplacedBounds{0, 0, 6000, 6000};
// The steps by which a load moves the progress bar: the records read, the handle made and the picture wrapped; an
// enhanced metafile's header is read first.
constexpr int kWmfStages = 3;
constexpr int kEmfStages = 4;

CRect ReadPlaceableBounds(CByteReader header)
{
    header.Skip(sizeof(kPlaceableMetafileKey) + sizeof(uint16_t));
    return {header.ReadI16(), header.ReadI16(), header.ReadI16(), header.ReadI16()};
}

CRect ToScreenPixels(const RECTL& frame)
{
    constexpr int kHundredthMillimetresPerInch = 2540;
    const CClientDC screen;
    const auto convert = [&](int64_t length, int axis) {
        return SaturateTo<int>(length * screen.GetDeviceCaps(axis) / kHundredthMillimetresPerInch);
    };
    return {convert(frame.left, LOGPIXELSX), convert(frame.top, LOGPIXELSY), convert(frame.right, LOGPIXELSX),
            convert(frame.bottom, LOGPIXELSY)};
}

// The bytes of parameters that a record's own counts ask for; 0 for a record without counts.
uint64_t GetCountedSize(uint16_t function, CByteReader parameters)
{
    constexpr uint64_t kWord = sizeof(WORD), kPoint = 2 * kWord, kColour = sizeof(PALETTEENTRY);
    const auto padded = [](uint64_t bytes) { return bytes + bytes % 2; };
    switch (function)
    {
    case META_TEXTOUT: return kWord + padded(parameters.ReadU16()) + kPoint;
    case META_EXTTEXTOUT:
    {
        parameters.Skip(kPoint);
        const uint64_t count = parameters.ReadU16();
        const bool hasRectangle = parameters.ReadU16() & (ETO_OPAQUE | ETO_CLIPPED);
        return 2 * kPoint + (hasRectangle ? 2 * kPoint : 0) + padded(count);
    }
    case META_POLYGON:
    case META_POLYLINE: return kWord + parameters.ReadU16() * kPoint;
    case META_POLYPOLYGON:
    {
        const uint64_t polygons = parameters.ReadU16();
        uint64_t points = 0;
        for (uint64_t i = 0; i < polygons; ++i)
            points += parameters.ReadU16();
        return kWord + polygons * kWord + points * kPoint;
    }
    case META_ESCAPE: parameters.Skip(kWord); return 2 * kWord + parameters.ReadU16();
    case META_CREATEPALETTE:
    case META_SETPALENTRIES:
    case META_ANIMATEPALETTE: parameters.Skip(kWord); return 2 * kWord + parameters.ReadU16() * kColour;
    default: return 0;
    }
}

// Whether the counts inside a record stay inside it.
bool HasFittingCounts(ByteSpan record)
{
    constexpr size_t kRecordHead = sizeof(DWORD) + sizeof(WORD);
    try
    {
        CByteReader head(record);
        head.Skip(sizeof(DWORD));
        const uint16_t function = head.ReadU16();
        return GetCountedSize(function, CByteReader(record.subspan(kRecordHead))) <= record.size() - kRecordHead;
    }
    catch (const CArchiveException&)
    {
        return false;
    }
}

// The header and the whole records. The system walks the records by their lengths, and reads what their counts
// say, without checking either: a record whose counts overrun it is left out.
ByteVector GetWholeRecords(ByteSpan metafile)
{
    constexpr uint64_t kLeastRecordSize = 6;
    CByteReader records(metafile);
    const ByteSpan header = records.ReadBytes(sizeof(METAHEADER));
    ByteVector whole(header.begin(), header.end());
    while (records.CanRead(kLeastRecordSize))
    {
        const uint64_t size = uint64_t{records.Peek<uint32_t>()} * sizeof(WORD);
        if (size < kLeastRecordSize || !records.CanRead(size))
            break;
        const ByteSpan record = records.ReadBytes(size);
        if (HasFittingCounts(record))
            whole.insert(whole.end(), record.begin(), record.end());
    }
    return whole;
}

// The header and the records that lie whole inside it, ended by an end record: the system would trust the lengths.
ByteVector GetWholeEnhancedRecords(ByteSpan metafile, const ENHMETAHEADER& header)
{
    constexpr uint32_t kLeastRecordSize = sizeof(EMR), kAlignment = 4;
    CByteReader records(metafile.first(header.nBytes));
    records.Seek(header.nSize);
    uint32_t count = 1; // the header is a record too
    bool isEnded = false;
    while (!isEnded && records.CanRead(kLeastRecordSize))
    {
        CByteReader record(records.PeekRest());
        const uint32_t type = record.ReadU32(), size = record.ReadU32();
        if (size < kLeastRecordSize || size % kAlignment != 0 || !records.CanRead(size))
            break;
        records.Skip(size);
        ++count;
        isEnded = type == EMR_EOF;
    }

    ByteVector whole(metafile.begin(), metafile.begin() + records.GetPosition());
    if (!isEnded)
    {
        const EMREOF end{{EMR_EOF, sizeof(EMREOF)}, 0, offsetof(EMREOF, nSizeLast), sizeof(EMREOF)};
        const auto* endBytes = reinterpret_cast<const uint8_t*>(&end);
        whole.insert(whole.end(), endBytes, endBytes + sizeof end);
        ++count;
    }
    auto* wholeHeader = reinterpret_cast<ENHMETAHEADER*>(whole.data());
    wholeHeader->nBytes = static_cast<DWORD>(whole.size());
    wholeHeader->nRecords = count;
    return whole;
}
} // namespace

bool HasMetafileHeader(ByteSpan bytes)
{
    constexpr WORD kInMemory = 1, kOnDisk = 2, kVersion1 = 0x0100, kVersion3 = 0x0300;
    METAHEADER header;
    if (bytes.size() < sizeof header)
        return false;
    std::memcpy(&header, bytes.data(), sizeof header);
    return (header.mtType == kInMemory || header.mtType == kOnDisk) &&
           header.mtHeaderSize == sizeof header / sizeof(WORD) &&
           (header.mtVersion == kVersion1 || header.mtVersion == kVersion3);
}

CDecodedPicture LoadWmfPicture(CImgMemStream& stream)
{
    return TryDecode([&] {
        CByteReader& data = stream.GetReader();
        const bool isPlaceable = data.Peek<uint32_t>() == kPlaceableMetafileKey;
        const CRect bounds =
            isPlaceable ? ReadPlaceableBounds(data.ReadSection(kPlaceableHeaderSize)) : kUnplacedBounds;
        if (!HasMetafileHeader(data.PeekRest()))
            throw CArchiveException();
        CDecodeProgress progress(&stream, kWmfStages);
        const uint64_t words = CByteReader(data.PeekRest().subspan(offsetof(METAHEADER, mtSize))).ReadU32();
        ByteVector metafile = GetWholeRecords(data.ReadAtMost(words * sizeof(WORD)));
        progress.Reach(1);
        reinterpret_cast<METAHEADER*>(metafile.data())->mtSize = CountOf(metafile) / sizeof(WORD);
        const HMETAFILE handle = SetMetaFileBitsEx(CountOf(metafile), metafile.data());
        progress.Reach(2);
        CDecodedPicture picture = WrapMetafile(handle, bounds, CountOf(metafile));
        progress.Reach(kWmfStages);
        return picture;
    });
}

CDecodedPicture LoadEmfPicture(CImgMemStream& stream, EmfBounds bounds)
{
    const ByteSpan bytes = stream.GetReader().PeekRest();
    ENHMETAHEADER header{};
    if (bytes.size() < offsetof(ENHMETAHEADER, cbPixelFormat))
        return {};
    std::memcpy(&header, bytes.data(), std::min(bytes.size(), sizeof header));
    // The header is a record, so its size is a whole number of double words, as every record's is.
    if (header.nBytes > bytes.size() || header.nSize > header.nBytes ||
        header.nSize < offsetof(ENHMETAHEADER, cbPixelFormat) || header.nSize % sizeof(DWORD) != 0)
        return {};
    CDecodeProgress progress(&stream, kEmfStages);
    progress.Reach(1);
    const RECTL& drawn = header.rclBounds;
    const bool useDrawing = bounds == EmfBounds::Drawing && drawn.left == 0 && drawn.top == 0;
    const ByteVector whole = TryDecode([&] { return GetWholeEnhancedRecords(bytes, header); });
    if (whole.empty())
        return {};
    progress.Reach(2);
    const HENHMETAFILE handle = SetEnhMetaFileBits(CountOf(whole), whole.data());
    progress.Reach(3);
    CDecodedPicture picture =
        WrapMetafile(handle, useDrawing ? CRect(0, 0, drawn.right, drawn.bottom) : ToScreenPixels(header.rclFrame));
    progress.Reach(kEmfStages);
    return picture;
}
