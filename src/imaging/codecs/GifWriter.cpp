#include "imaging/codecs/Gif.h"

#include "framework/core/ByteWriter.h"
#include "framework/core/File.h"
#include "imaging/codecs/Decoder.h"

using namespace GifFormat;

namespace
{
class CLzwEncoder
{
public:
    explicit CLzwEncoder(int literalBits) : m_literalBits(literalBits), m_codeBits(literalBits + 1) { Restart(); }

    void Add(int pixel)
    {
        if (m_prefix)
        {
            const auto [entry, isNew] = m_strings.try_emplace(*m_prefix << 8 | pixel, m_nextFree);
            if (!isNew)
            {
                m_prefix = entry->second;
                return;
            }
            PutPrefix();
            if (m_nextFree == CLzwTable::kCapacity)
                Restart();
        }
        m_prefix = pixel;
    }

    ByteVector Finish()
    {
        PutPrefix();
        Put(GetClearCode() + 1);
        if (m_buffered > 0)
            m_bytes.push_back(static_cast<uint8_t>(m_buffer));
        return std::move(m_bytes);
    }

private:
    int GetClearCode() const { return 1 << m_literalBits; }

    void Restart()
    {
        Put(GetClearCode());
        m_strings.clear();
        m_nextFree = GetClearCode() + 2;
        m_codeBits = m_literalBits + 1;
    }

    void PutPrefix()
    {
        Put(*m_prefix);
        if (m_nextFree++ == 1 << m_codeBits)
            ++m_codeBits;
    }

    void Put(int code)
    {
        m_buffer |= code << m_buffered;
        for (m_buffered += m_codeBits; m_buffered >= 8; m_buffered -= 8, m_buffer >>= 8)
            m_bytes.push_back(static_cast<uint8_t>(m_buffer));
    }

    int m_literalBits;
    int m_codeBits;
    int m_nextFree = 0;
    std::optional<int> m_prefix;
    std::unordered_map<int, int> m_strings; // the code of each prefix followed by a pixel
    uint32_t m_buffer = 0;
    int m_buffered = 0;
    ByteVector m_bytes;
};

void WriteSizeAndPalette(CByteWriter& out, const CDib& dib, int flags, size_t fillerBytes)
{
    out.WriteU16(static_cast<uint16_t>(dib.GetWidth()));
    out.WriteU16(static_cast<uint16_t>(dib.GetHeight()));
    out.WriteU8(static_cast<uint8_t>(kHasColourTable | flags | (dib.GetBitCount() - 1)));
    out.WriteZeros(fillerBytes);
    for (const RGBQUAD& colour : dib.GetPalette())
        out.WriteBytes(std::array{colour.rgbRed, colour.rgbGreen, colour.rgbBlue});
    out.WriteZeros(3 * ((size_t{1} << dib.GetBitCount()) - dib.GetPalette().size()));
}

void WriteGraphicControl(CByteWriter& out, const CDib& dib, int transparentColour)
{
    constexpr uint16_t kDelay = 100;
    const auto palette = dib.GetPalette();
    const auto found = std::ranges::find_if(palette, [&](RGBQUAD colour) {
        return (colour.rgbRed << 16 | colour.rgbGreen << 8 | colour.rgbBlue) == transparentColour;
    });
    out.WriteBytes(std::array{kExtensionIntroducer, kGraphicControlLabel, kGraphicControlSize});
    out.WriteU8(found != palette.end() ? kHasTransparency : 0);
    out.WriteU16(kDelay);
    out.WriteU8(static_cast<uint8_t>(found != palette.end() ? found - palette.begin() : 0));
    out.WriteU8(0);
}

void WritePixels(CByteWriter& out, const CDib& dib)
{
    const int literalBits = std::max(dib.GetBitCount(), 2);
    CLzwEncoder encoder(literalBits);
    for (int y = 0; y < dib.GetHeight(); ++y)
        for (int x = 0; x < dib.GetWidth(); ++x)
            encoder.Add(dib.GetIndex(x, y));

    out.WriteU8(static_cast<uint8_t>(literalBits));
    const ByteVector codes = encoder.Finish();
    for (CByteReader rest(codes); !rest.IsAtEnd();)
    {
        const ByteSpan block = rest.ReadAtMost(UINT8_MAX);
        out.WriteU8(static_cast<uint8_t>(block.size()));
        out.WriteBytes(block);
    }
    out.WriteU8(0);
}
} // namespace

bool SaveDibAsGif(const CString& path, HGLOBAL picture, int transparentColour, Placement placement)
{
    const CDib dib(picture);
    if (!dib || !dib.IsIndexed() || dib.GetWidth() > UINT16_MAX || dib.GetHeight() > UINT16_MAX)
        return false;

    constexpr size_t kBackgroundAndAspect = 2;
    CByteWriter out;
    out.WriteBytes(AsBytes("GIF89a"));
    WriteSizeAndPalette(out, dib, (dib.GetBitCount() - 1) << 4, kBackgroundAndAspect);
    WriteGraphicControl(out, dib, transparentColour);
    out.WriteU8(kImageIntroducer);
    out.WriteZeros(2 * sizeof(uint16_t)); // the position
    WriteSizeAndPalette(out, dib, 0, 0);
    WritePixels(out, dib);
    out.WriteU8(kTrailer);
    return WriteFileBytes(path, out.GetBytes(), placement);
}
