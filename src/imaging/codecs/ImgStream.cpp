#include "imaging/codecs/ImgStream.h"

#include "imaging/codecs/Dib.h"

bool CImgStream::SetProgressRange(int steps) const
{
    if (!m_progress)
        return false;
    SendMessageW(m_progress, PBM_SETRANGE32, 0, steps);
    SendMessageW(m_progress, PBM_SETSTEP, 1, 0);
    return true;
}

void CImgStream::StepProgress(int delta) const
{
    if (!m_progress)
        return;
    if (delta == kStepOnce)
        SendMessageW(m_progress, PBM_STEPIT, 0, 0);
    else
        SendMessageW(m_progress, PBM_DELTAPOS, static_cast<WPARAM>(delta), 0);
}

CSize CImgStream::ComputeReduction(CSize source, CSize wanted)
{
    m_sourceSize = source;
    m_reduction = {1, 1};
    if (wanted.cx > 0 && wanted.cy > 0)
    {
        const CSize factors(source.cx / wanted.cx, source.cy / wanted.cy);
        if (factors.cx > 1 || factors.cy > 1)
            m_reduction = {std::max<int>(factors.cx, 1), std::max<int>(factors.cy, 1)};
    }
    return {source.cx / m_reduction.cx, source.cy / m_reduction.cy};
}

namespace
{
constexpr size_t kOutputPixelSize = 3;

// Averages blocks of `blockWidth` pixels of each row; `pixelsIn` is how many pixels a row holds and `colourAt` reads
// one.
template <class PixelsIn, class ColourAt>
void AverageBlocks(std::span<uint8_t> out, std::span<const ByteSpan> rows, int blockWidth, PixelsIn pixelsIn,
                   ColourAt colourAt)
{
    if (rows.empty() || blockWidth < 1)
        return;
    size_t count = out.size() / kOutputPixelSize;
    for (const ByteSpan& row : rows)
        count = std::min(count, pixelsIn(row) / static_cast<size_t>(blockWidth));
    const uint32_t blockSize = static_cast<uint32_t>(blockWidth) * static_cast<uint32_t>(rows.size());
    for (size_t k = 0; k < count; ++k)
    {
        std::array<uint32_t, kOutputPixelSize> sums;
        sums.fill(blockSize / 2);
        for (const ByteSpan& row : rows)
            for (size_t x = k * blockWidth; x < (k + 1) * blockWidth; ++x)
            {
                const RGBQUAD colour = colourAt(row, x);
                sums[0] += colour.rgbBlue;
                sums[1] += colour.rgbGreen;
                sums[2] += colour.rgbRed;
            }
        for (size_t c = 0; c < kOutputPixelSize; ++c)
            out[k * kOutputPixelSize + c] = static_cast<uint8_t>(sums[c] / blockSize);
    }
}

RGBQUAD PaletteEntry(std::span<const RGBQUAD> palette, size_t index)
{
    return index < palette.size() ? palette[index] : RGBQUAD{};
}
} // namespace

void CImgStream::AverageRow24(std::span<uint8_t> out, std::span<const ByteSpan> rows, int pixelStep) const
{
    if (pixelStep < 3)
        return;
    const size_t step = static_cast<size_t>(pixelStep);
    // The last pixel of a row needs only its three bytes, not the whole step.
    AverageBlocks(
        out, rows, m_reduction.cx,
        [step](const ByteSpan& row) { return row.size() < 3 ? size_t{0} : (row.size() - 3) / step + 1; },
        [step](const ByteSpan& row, size_t x) {
            return RGBQUAD{row[x * step], row[x * step + 1], row[x * step + 2], 0};
        });
}

void CImgStream::AverageRow8(std::span<uint8_t> out, std::span<const ByteSpan> rows) const
{
    if (m_palette.empty())
        return;
    AverageBlocks(
        out, rows, m_reduction.cx, [](const ByteSpan& row) { return row.size(); },
        [this](const ByteSpan& row, size_t x) { return PaletteEntry(m_palette, row[x]); });
}

void CImgStream::AverageRow4(std::span<uint8_t> out, std::span<const ByteSpan> rows) const
{
    if (m_palette.empty())
        return;
    AverageBlocks(
        out, rows, m_reduction.cx, [](const ByteSpan& row) { return row.size() * 2; },
        [this](const ByteSpan& row, size_t x) {
            return PaletteEntry(m_palette, static_cast<size_t>(GetPackedSample(row.data(), x, 4)));
        });
}

void CImgStream::AverageRow1(std::span<uint8_t> out, std::span<const ByteSpan> rows) const
{
    if (m_palette.empty())
        return;
    AverageBlocks(
        out, rows, m_reduction.cx, [](const ByteSpan& row) { return row.size() * 8; },
        [this](const ByteSpan& row, size_t x) {
            return PaletteEntry(m_palette, static_cast<size_t>(GetPackedSample(row.data(), x, 1)));
        });
}

CImgMemStream::~CImgMemStream()
{
    if (m_locked)
        GlobalUnlock(m_locked);
}

bool CImgMemStream::AttachGlobal(HGLOBAL data, int start)
{
    if (!data || m_locked || !m_data.empty())
        return false;
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(data));
    if (!bytes)
        return false;
    m_locked = data;
    return Attach({bytes, GlobalSize(data)}, start);
}

bool CImgMemStream::AttachBuffer(ByteSpan data, int start)
{
    return data.data() && !m_locked && m_data.empty() && Attach(data, start);
}

// Positions are ints, so larger data is refused.
bool CImgMemStream::Attach(ByteSpan data, int start)
{
    if (start < 0 || static_cast<size_t>(start) > data.size() || data.size() > INT32_MAX)
        return false;
    m_data = data;
    m_startOffset = start;
    m_reader = CByteReader(GetBytes());
    m_isAtEnd = false;
    return true;
}

bool CImgMemStream::Compare(ByteSpan expected) const
{
    return m_reader.CanRead(expected.size()) &&
           std::ranges::equal(m_reader.PeekRest().first(expected.size()), expected);
}

int CImgMemStream::Seek(int offset, int origin)
{
    int64_t base = 0;
    switch (static_cast<SeekOrigin>(origin))
    {
    case SeekOrigin::Begin: base = 0; break;
    case SeekOrigin::Current: base = Tell(); break;
    case SeekOrigin::End: base = static_cast<int64_t>(m_data.size()); break;
    default: return 0;
    }
    const int64_t position = std::clamp<int64_t>(base + offset, m_startOffset, static_cast<int64_t>(m_data.size()));
    m_reader.Seek(static_cast<uint64_t>(position - m_startOffset));
    return static_cast<int>(position);
}

size_t CImgMemStream::Read(std::span<uint8_t> buffer)
{
    const ByteSpan read = m_reader.ReadAtMost(buffer.size());
    std::ranges::copy(read, buffer.begin());
    m_isAtEnd = m_isAtEnd || m_reader.IsAtEnd();
    return read.size();
}

uint32_t CImgMemStream::ReadNumber(size_t size)
{
    uint8_t bytes[sizeof(uint32_t)] = {};
    Read(std::span(bytes, size));
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i)
        value |= uint32_t{bytes[i]} << 8 * (m_isLittleEndian ? i : size - 1 - i);
    return value;
}

uint16_t CImgMemStream::ReadU16()
{
    return static_cast<uint16_t>(ReadNumber(sizeof(uint16_t)));
}

uint32_t CImgMemStream::ReadU32()
{
    return ReadNumber(sizeof(uint32_t));
}

int CImgMemStream::Tell() const
{
    return m_startOffset + static_cast<int>(m_reader.GetPosition());
}
