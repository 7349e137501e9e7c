#pragma once

class CBrush;

constexpr int kFillPatternCount = 48;
constexpr int kNoFillPattern = -1;

// An 8 x 8 pattern, bottom row first, bit 7 leftmost. A 0 bit shows the fill colour, a 1 bit the back colour.
using FillPatternRows = std::array<uint8_t, 8>;

extern const std::array<FillPatternRows, kFillPatternCount> FillPatternTable;

// The brush has no handle when the number names no pattern.
CBrush CreateFillPatternBrush(int pattern);

// The pattern equal to a packed 8 x 8 one-bit bitmap, or kNoFillPattern.
int FindPatternIndex(std::span<const std::byte> dib);
