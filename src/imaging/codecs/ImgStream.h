#pragma once

#include "framework/core/ByteReader.h"
#include "framework/core/Geometry.h"
#include "framework/core/Handle.h"

// What every decoder reads a picture through: its bytes, the progress bar that it steps, and the whole factors by
// which a picture shrinks towards a wanted size.
class CImgStream
{
public:
    enum class SeekOrigin
    {
        Begin = 0,
        Current = 1,
        End = 2
    };
    // A stream of this kind lends its bytes through DataPointer.
    static constexpr int kMemoryKind = 2;

    CImgStream() = default;
    CImgStream(const CImgStream&) = delete;
    CImgStream& operator=(const CImgStream&) = delete;
    virtual ~CImgStream() = default;

    // Whether the next bytes are these; the position stays. False when fewer are left.
    virtual bool Compare(ByteSpan expected) const = 0;
    // The new position, held within the picture's bytes; an unknown origin changes nothing and gives 0.
    virtual int Seek(int offset, int origin) = 0;
    // As many bytes as are left of those asked for; the count.
    virtual size_t Read(std::span<uint8_t> buffer) = 0;
    // In the stream's byte order; missing bytes at the end count as zeros.
    virtual uint16_t ReadU16() = 0;
    virtual uint32_t ReadU32() = 0;
    virtual int Tell() const = 0;
    virtual int Kind() const = 0;
    // The picture's first byte.
    virtual const uint8_t* DataPointer() const = 0;

    void SetLittleEndian(bool isLittleEndian) { m_isLittleEndian = isLittleEndian; }
    // Whether a read has reached the end of the data.
    bool IsAtEnd() const { return m_isAtEnd; }

    // The bar is borrowed, and may be null.
    void SetProgressWindow(HWND bar) { m_progress = bar; }
    // Makes the bar count from 0 to `steps` one at a time; false without a bar.
    bool SetProgressRange(int steps) const;
    // Moves the bar by `delta`, or by its step for kStepOnce.
    static constexpr int kStepOnce = -1;
    void StepProgress(int delta) const;

    // Keeps the factors by which the source shrinks towards the wanted size, each direction on its own, and gives the
    // size that they leave. Only whole factors, and only when the source is at least twice the wanted size in one
    // direction; otherwise both are 1.
    CSize ComputeReduction(CSize source, CSize wanted);
    CSize GetReduction() const { return m_reduction; }
    CSize GetSourceSize() const { return m_sourceSize; }

    // Block averaging for the reduction: each pixel of `out` (blue, green, red) is the rounded average of one block
    // of x-reduction pixels of each of `rows`, the block of output pixel k starting at source pixel k times the x
    // reduction. A row lends only the blocks that it holds whole; the pixels of `out` beyond them stay as they were.
    // 24 bits: `pixelStep` bytes from one pixel to the next, blue, green and red first.
    void AverageRow24(std::span<uint8_t> out, std::span<const ByteSpan> rows, int pixelStep = 3) const;
    // Palette indices of 8, 4 (high nibble first) and 1 bits (highest bit first); without a palette they write
    // nothing, and an index beyond it is black.
    void AverageRow8(std::span<uint8_t> out, std::span<const ByteSpan> rows) const;
    void AverageRow4(std::span<uint8_t> out, std::span<const ByteSpan> rows) const;
    void AverageRow1(std::span<uint8_t> out, std::span<const ByteSpan> rows) const;
    // The colour table of indexed pixels; borrowed.
    void SetPalette(std::span<const RGBQUAD> palette) { m_palette = palette; }

protected:
    CSize m_reduction{1, 1};
    CSize m_sourceSize;
    std::span<const RGBQUAD> m_palette;
    HWND m_progress = nullptr;
    int m_startOffset = 0;
    bool m_isLittleEndian = true;
    bool m_isAtEnd = false;
};

// A stream over memory that it never copies: a global block that it keeps locked while it lives, or the caller's.
class CImgMemStream final : public CImgStream
{
public:
    CImgMemStream() = default;
    ~CImgMemStream() override;

    // The picture starts `start` bytes into the data. False for no data or a start beyond it.
    bool AttachGlobal(HGLOBAL data, int start = 0);
    bool AttachBuffer(ByteSpan data, int start = 0);

    bool Compare(ByteSpan expected) const override;
    int Seek(int offset, int origin) override;
    size_t Read(std::span<uint8_t> buffer) override;
    uint16_t ReadU16() override;
    uint32_t ReadU32() override;
    int Tell() const override;
    int Kind() const override { return kMemoryKind; }
    const uint8_t* DataPointer() const override { return m_data.data() + m_startOffset; }

    // The picture's bytes, from the start offset to the end.
    ByteSpan GetBytes() const { return m_data.subspan(static_cast<size_t>(m_startOffset)); }
    // The stream's own cursor, over the picture's bytes, for the decoders' reads that throw CArchiveException at the
    // end of the data.
    CByteReader& GetReader() { return m_reader; }

private:
    bool Attach(ByteSpan data, int start);
    uint32_t ReadNumber(size_t size);

    ByteSpan m_data;
    CByteReader m_reader;
    HGLOBAL m_locked = nullptr;
};
