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

// What a ROW or COLINFO record says of a run of rows or columns.
struct CColumnRowEntry
{
    static constexpr int kPlainXf = 15;

    std::optional<int> size; // twips; none follows the default
    int xfIndex = kPlainXf;
    int outlineLevel = 0;
    bool isCollapsed = false;
    bool isHidden = false;
};

// The heights of a sheet's rows or the widths of its columns, in twips. A hidden one has size 0, as has one of size 0.
class CColumnRowInfo
{
public:
    CColumnRowInfo(int count, int defaultSize) : m_count(count), m_defaultSize(defaultSize) {}

    int GetCount() const { return m_count; }
    int GetDefaultSize() const { return m_defaultSize; }
    const CColumnRowEntry& GetEntry(int index) const;
    int GetSize(int index) const;
    int GetPixels(int index) const { return TwipsToPixels(GetSize(index)); }
    bool IsHidden(int index) const { return GetSize(index) == 0; }

    // What lies outside the sheet is ignored.
    void SetRange(int first, int last, const CColumnRowEntry& entry);
    // For all that have no size of their own. Zero is ignored.
    void SetDefault(int size);

private:
    int m_count;
    int m_defaultSize;
    std::vector<CColumnRowEntry> m_entries; // those past the end are plain
};

// A block of cells; the last row and column belong to it.
struct CCellRect
{
    int firstRow = 0;
    int lastRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;
};
