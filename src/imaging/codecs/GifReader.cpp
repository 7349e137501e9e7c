#include "imaging/codecs/Gif.h"

#include "framework/core/Numeric.h"
#include "imaging/codecs/Decoder.h"

using namespace GifFormat;

namespace
{
constexpr size_t kSignatureSize = 6;
constexpr int kThreeBits = 7;

struct GifPalette
{
    std::vector<RGBQUAD> colours;
    int bits = 8;
};

// Up to `count` pixels; fewer when the data ends or breaks.
ByteVector DecodeLzw(ByteSpan data, int literalBits, size_t count)
{
    ByteVector pixels;
    if (literalBits < 1 || literalBits >= CLzwTable::kMostBits)
        return pixels;
    CLzwTable table(literalBits);
    int codeBits = literalBits + 1;
    uint32_t buffer = 0;
    int buffered = 0;
    for (const uint8_t byte : data)
    {
        buffer |= uint32_t{byte} << buffered;
        for (buffered += 8; buffered >= codeBits;)
        {
            const int code = buffer & ((1 << codeBits) - 1);
            buffer >>= codeBits;
            buffered -= codeBits;
            if (code == table.GetClearCode())
            {
                table.Clear();
                codeBits = literalBits + 1;
            }
            else if (code == table.GetEndCode() || !table.Expand(code, pixels) || pixels.size() >= count)
                return pixels;
            else if (table.GetNextFreeCode() >= 1 << codeBits && codeBits < CLzwTable::kMostBits)
                ++codeBits;
        }
    }
    return pixels;
}

std::vector<int> GetRowOrder(int height, bool isInterlaced)
{
    struct Pass
    {
        int first;
        int step;
    };
    std::vector<int> rows;
    for (const Pass pass : isInterlaced ? std::vector<Pass>{{0, 8}, {4, 8}, {2, 4}, {1, 2}} : std::vector<Pass>{{0, 1}})
        for (int y = pass.first; y < height; y += pass.step)
            rows.push_back(y);
    return rows;
}

class CGifReader
{
public:
    explicit CGifReader(CImgMemStream& stream)
        : m_stream(stream), m_data(stream.GetReader()), m_screen(GetGifSize(m_data.PeekRest()))
    {
        const std::string_view signature = AsChars(m_data.ReadBytes(kSignatureSize));
        if (signature != "GIF87a" && signature != "GIF89a")
            throw CArchiveException();
        m_data.Skip(2 * sizeof(uint16_t)); // the screen's size
        const uint8_t flags = m_data.ReadU8();
        m_background = m_data.ReadU8();
        m_data.Skip(1); // aspect ratio
        if (flags & kHasColourTable)
        {
            m_globalPalette = ReadPalette(flags);
            m_globalPalette.bits = std::max(m_globalPalette.bits, (flags >> 4 & kThreeBits) + 1);
        }
    }

    std::optional<GifImage> ReadNextImage()
    {
        GifImage image;
        while (!m_data.IsAtEnd())
        {
            const uint8_t introducer = m_data.ReadU8();
            if (introducer == kTrailer)
                break;
            if (introducer == kExtensionIntroducer && !m_data.IsAtEnd())
                ReadExtension(image);
            else if (introducer == kImageIntroducer)
            {
                ReadImage(image);
                return image;
            }
        }
        return std::nullopt;
    }

    void PlaceOnScreen(GifImage& image) const
    {
        CDecodedPicture placed;
        {
            const CDib source(image.picture.Get());
            if (source.GetBitCount() != 8 || source.GetSize() == m_screen || m_screen.cx == 0 || m_screen.cy == 0)
                return;
            CDib::CheckPlausible(m_screen, 8, m_data.GetSize());
            CDib screen(m_screen, 8, source.GetHeader().biClrUsed);
            std::ranges::copy(source.GetPalette(), screen.GetPalette().begin());
            const CRect covered = CRect(image.position, source.GetSize()) & CRect(CPoint(), m_screen);
            for (int y = 0; y < m_screen.cy; ++y)
            {
                std::fill_n(screen.GetRow(y).begin(), m_screen.cx, m_background);
                if (y >= covered.top && y < covered.bottom)
                    std::copy_n(source.GetRow(y - covered.top).begin(), covered.Width(),
                                &screen.GetRow(y)[covered.left]);
            }
            placed = screen.Detach();
        }
        image.picture = std::move(placed);
    }

private:
    GifPalette ReadPalette(uint8_t flags)
    {
        GifPalette palette{{}, (flags & kThreeBits) + 1};
        for (int i = 0; i < 1 << palette.bits; ++i)
        {
            const ByteSpan colour = m_data.ReadBytes(3);
            palette.colours.push_back(MakeQuad(colour[0], colour[1], colour[2]));
        }
        return palette;
    }

    ByteVector ReadSubBlocks()
    {
        ByteVector bytes;
        for (uint8_t size; !m_data.IsAtEnd() && (size = m_data.ReadU8()) != 0;)
        {
            const ByteSpan block = m_data.ReadAtMost(size);
            bytes.insert(bytes.end(), block.begin(), block.end());
        }
        return bytes;
    }

    void ReadExtension(GifImage& image)
    {
        const uint8_t label = m_data.ReadU8();
        const ByteVector bytes = ReadSubBlocks();
        if (label != kGraphicControlLabel || bytes.size() < kGraphicControlSize)
            return;
        CByteReader control(bytes);
        const uint8_t flags = control.ReadU8();
        image.disposal = static_cast<GifDisposal>(flags >> 2 & kThreeBits);
        image.delay = control.ReadU16();
        image.transparent = flags & kHasTransparency ? MakeTransparentIndex(control.ReadU8()) : kNoTransparency;
    }

    void ReadImage(GifImage& image)
    {
        image.position = {m_data.ReadU16(), m_data.ReadU16()};
        const CSize size{m_data.ReadU16(), m_data.ReadU16()};
        const uint8_t flags = m_data.ReadU8();
        const GifPalette palette = flags & kHasColourTable ? ReadPalette(flags) : m_globalPalette;
        const int bits = palette.bits == 1 ? 1 : palette.bits <= 4 ? 4 : 8;

        // All images of a file count together, so that many small headers cannot ask for much memory.
        m_rowsSoFar = SaturateTo<int>(int64_t{m_rowsSoFar} + size.cy);
        m_widest = std::max<int>(m_widest, size.cx);
        CDib::CheckPlausible({m_widest, m_rowsSoFar}, 8, m_data.GetSize());
        CDib dib(size, bits, CountOf(palette.colours) % (1 << bits));
        if (palette.colours.empty())
            dib.SetGreyPalette(1 << bits);
        std::ranges::copy(palette.colours, dib.GetPalette().begin());

        const int literalBits = m_data.IsAtEnd() ? 0 : m_data.ReadU8();
        const ByteVector pixels = DecodeLzw(ReadSubBlocks(), literalBits, static_cast<size_t>(size.cx) * size.cy);
        CDecodeProgress progress(&m_stream, size.cy);
        size_t next = 0;
        for (const int y : GetRowOrder(size.cy, flags & kIsInterlaced))
        {
            for (int x = 0; x < size.cx && next < pixels.size(); ++x)
                dib.SetIndex(x, y, pixels[next++]);
            progress.Reach(static_cast<int>(next / size.cx));
        }
        image.picture = dib.Detach();
    }

    const CImgMemStream& m_stream;
    CByteReader& m_data;
    CSize m_screen;
    uint8_t m_background = 0;
    GifPalette m_globalPalette;
    int m_rowsSoFar = 0;
    int m_widest = 0;
};
} // namespace

DecodeResult LoadGifDib(CImgMemStream& stream)
{
    return TryDecode([&]() -> DecodeResult {
        CGifReader reader(stream);
        GifImage image = reader.ReadNextImage().value();
        reader.PlaceOnScreen(image);
        return {std::move(image.picture), image.transparent};
    });
}

std::vector<GifImage> LoadGifFrames(CImgMemStream& stream)
{
    return TryDecode([&] {
        CGifReader reader(stream);
        std::vector<GifImage> images;
        while (std::optional<GifImage> image = reader.ReadNextImage())
            images.push_back(std::move(*image));
        return images;
    });
}

CSize GetGifSize(ByteSpan bytes)
{
    constexpr size_t kHeaderSize = 13;
    if (bytes.size() < kHeaderSize || !(AsChars(bytes).starts_with("GIF87a") || AsChars(bytes).starts_with("GIF89a")))
        return {};
    CByteReader screen(bytes.subspan(kSignatureSize));
    return {screen.ReadU16(), screen.ReadU16()};
}
