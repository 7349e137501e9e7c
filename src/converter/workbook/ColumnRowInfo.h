#pragma once

constexpr int kSheetRows = 65536;
constexpr int kSheetColumns = 256;
constexpr int kTwipsPerPoint = 20;
constexpr int kTwipsPerPixel = 15;

// At 96 dots per inch, halves rounded up.
constexpr int TwipsToPixels(int twips)
{
    return static_cast<int>((twips * int64_t{10} / kTwipsPerPixel + 5) / 10);
}

// The heights of a sheet's rows or the widths of its columns, in twips. A hidden one has size 0.
class CColumnRowInfo
{
public:
    CColumnRowInfo(int count, int defaultSize) : m_count(count), m_defaultSize(defaultSize) {}

    int GetCount() const { return m_count; }
    int GetSize(int index) const;
    int GetPixels(int index) const { return TwipsToPixels(GetSize(index)); }
    bool IsHidden(int index) const { return GetSize(index) == 0; }

    // What lies outside the sheet is ignored.
    void SetRange(int first, int last, int size);
    // For all that have no size of their own. Zero is ignored.
    void SetDefault(int size);

private:
    int m_count;
    int m_defaultSize;
    std::vector<std::optional<int>> m_sizes;
};

// A block of cells; the last row and column belong to it.
struct CCellRect
{
    int firstRow = 0;
    int lastRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;
};
