#include "converter/shapes/PictureObject.h"

#include "converter/shapes/RenderContext.h"
#include "converter/workbook/BiffReader.h"
#include "imaging/codecs/Bmp.h"
#include "imaging/codecs/Compression.h"
#include "imaging/codecs/Decoder.h"
#include "imaging/codecs/Jpeg.h"
#include "imaging/codecs/Metafile.h"
#include "imaging/codecs/Png.h"
#include "imaging/tools/DibDrawing.h"

namespace
{
// The next odd number is the same kind with a second identifier.
enum BlipKind
{
    Wmf = 0x216,
    Emf = 0x3D4,
    Jpeg = 0x46A,
    Png = 0x6E0,
    Dib = 0x7A8
};

ByteVector ReadMetafile(CByteReader blip)
{
    constexpr size_t kSizesAndBounds = 28;
    constexpr uint8_t kUncompressed = 0xFE;
    const uint32_t size = blip.ReadU32();
    blip.Skip(kSizesAndBounds);
    const bool isCompressed = blip.ReadU8() != kUncompressed;
    blip.Skip(1); // the filter
    const ByteSpan data = blip.PeekRest();
    return isCompressed ? ZUncompressBuffer(data, std::min<size_t>(size, kLargestInflatedSize)).value()
                        : ByteVector(data.begin(), data.end());
}

CDecodedPicture DecodeBlip(const BlipStoreEntry& entry)
{
    constexpr size_t kIdentifierSize = 16;
    const int kind = entry.instance & ~1;
    CByteReader blip(entry.data);
    blip.Skip(kIdentifierSize * (entry.instance == kind ? 1 : 2));
    CImgMemStream stream;
    if (kind == Wmf || kind == Emf)
    {
        const ByteVector metafile = ReadMetafile(blip);
        if (!stream.AttachBuffer(metafile))
            return {};
        return kind == Wmf ? LoadWmfPicture(stream) : LoadEmfPicture(stream);
    }
    blip.Skip(1); // the tag
    if (!stream.AttachBuffer(entry.data, static_cast<int>(blip.GetPosition())))
        return {};
    switch (kind)
    {
    case Jpeg: return LoadJpegDib(stream);
    case Png: return LoadPngDib(stream).picture;
    case Dib: return LoadBmpDib(stream);
    default: return {};
    }
}
} // namespace

bool CPictureObject::Load(CBiffReader& reader, const COfficeArtReader* art)
{
    CAutoShapeObject::Load(reader, art);
    m_blip = art ? art->GetBlip() : nullptr;
    return !art || m_blip;
}

bool CPictureObject::ReadImageData(CBiffReader& reader)
{
    constexpr uint16_t kBitmapFormat = 9;
    if (reader.ReadUInt16() != kBitmapFormat)
        return false;
    reader.Skip(2); // the environment
    const uint32_t length = reader.ReadUInt32();
    reader.ReadRest(m_bitmap);
    m_bitmap.resize(std::min<size_t>(m_bitmap.size(), length));
    return true;
}

CDecodedPicture CPictureObject::DecodeBlipToDib() const
{
    if (m_blip)
        return TryDecode([&] { return DecodeBlip(*m_blip); });
    CImgMemStream stream;
    return stream.AttachBuffer(m_bitmap) ? LoadBmpDib(stream) : CDecodedPicture();
}

void CPictureObject::Draw(CRenderContext& context, const CRect& rect) const
{
    const CSize size = rect.Size();
    context.fill = GetFill();
    context.line = GetLine();
    context.Rectangle(CRect(0, 0, size.cx + 1, size.cy + 1));
    if (DrawPicture(context.GetDC(), DecodeBlipToDib().Get(), CRect(CPoint(), size)))
        return;
    context.Line({0, 0}, CPoint(size));
    context.Line(CPoint(size.cx, 0), CPoint(0, size.cy));
}
