#pragma once

#include "imaging/codecs/Dib.h"
#include "imaging/codecs/ImgStream.h"

// What the decoders share.

constexpr double kInchesPerMetre = 39.37;
constexpr int kCentimetresPerMetre = 100;

// Moves the stream's progress bar, when there is one, forward in at most a hundred steps over the rows. A null
// stream shows nothing.
class CDecodeProgress
{
public:
    CDecodeProgress(const CImgStream* stream, int rows);
    void Reach(int row);

private:
    const CImgStream* m_stream;
    int m_rows;
    int m_shown = 0;
};

// Runs a decoder that throws at data it cannot honour, and gives an empty result then.
template <typename Decode>
auto TryDecode(Decode decode) -> decltype(decode())
{
    try
    {
        return decode();
    }
    catch (const std::exception&)
    {
        return {};
    }
}

// The string table of the LZW coding that GIF and TIFF share.
class CLzwTable
{
public:
    static constexpr int kMostBits = 12;
    static constexpr int kCapacity = 1 << kMostBits;

    explicit CLzwTable(int literalBits) : m_clearCode(1 << literalBits) { Clear(); }

    int GetClearCode() const { return m_clearCode; }
    int GetEndCode() const { return m_clearCode + 1; }
    int GetNextFreeCode() const { return m_nextFree; }
    void Clear();
    // Appends the code's string; false for a code that the table cannot have.
    bool Expand(int code, ByteVector& output);

private:
    // Every string has stood in the output before.
    struct Run
    {
        size_t start = 0;
        size_t length = 0;
    };

    int m_clearCode;
    int m_nextFree = 0;
    Run m_previous;
    std::vector<Run> m_runs = std::vector<Run>(kCapacity);
};
