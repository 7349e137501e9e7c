#pragma once

class CFrame;
class CLine;
class CTavoWordDoc;
struct CCharFormat;

struct CellMeasure
{
    int width = 0;   // along the line
    int spacing = 0; // added after the cell
    int height = 0;  // across the line
    CFrame* object = nullptr;

    int Advance() const { return width + spacing; }
};

struct LineHeight
{
    int text = 0;     // above the base line
    int depth = 0;    // how far hanging objects reach below it
    int fontSize = 0; // the largest wide size; line spacing starts from it in a line with objects
    bool hasAnchors = false;
    CFrame* inlineTable = nullptr; // the first

    int Total() const { return text + depth; }
};

// The sizes of the cells of a line. They are measured from the start and only as far as they are asked for, so that
// laying the first line of a very long paragraph costs no more than any other.
// What must not share a line is split off on the way: the text after a hard break, and that around an inline table.
class CCellMeasures
{
public:
    CCellMeasures(CTavoWordDoc& doc, CLine& line);
    CCellMeasures(const CCellMeasures&) = delete;
    CCellMeasures& operator=(const CCellMeasures&) = delete;
    ~CCellMeasures();

    // Starts again, and measures up to and including the first cell that overflows the width.
    void Measure(int availWidth);
    int GetCount() const { return static_cast<int>(m_cells.size()); }
    // Measures on as far as needed; false when the line has no such cell, or no longer has.
    bool Reach(int index);
    // The cell must have been reached.
    CellMeasure& operator[](int index) { return m_cells[index]; }
    const CellMeasure& operator[](int index) const { return m_cells[index]; }

    // Of the first cells, which must have been reached.
    LineHeight GetHeight(int count) const;

private:
    void MeasureNext();
    CellMeasure MeasureText(int index, const CCharFormat& format);
    int MeasureTextWidth(int index, const CCharFormat& format);
    int GetTextHeight(wchar_t code, const CCharFormat& format) const;
    void TurnText(CellMeasure& measure, int index, const CCharFormat& format) const;
    void PairUp(CellMeasure& measure, int index, const CCharFormat& format);
    CellMeasure MeasureObject(CFrame* object, const CCharFormat& format) const;
    CellMeasure MeasureNoteMark(int index, const CCharFormat& format) const;
    bool IsolateTable(const CFrame* object, int index);
    void SplitAfter(int index);

    // The widths of the characters met so far: a line repeats few of them, each in few formats. A space is not kept,
    // since its width depends on its neighbours, nor a page number or a date, whose text depends on the page.
    struct KnownWidth
    {
        std::uint32_t key = 0; // the format index and the code; 0 for none, since 0 is no character's code
        int width = 0;
    };
    static constexpr std::size_t kKnownWidths = 64;

    CTavoWordDoc& m_doc;
    CLine& m_line;
    std::vector<CellMeasure> m_cells;
    std::array<KnownWidth, kKnownWidths> m_knownWidths{};
    bool m_vertical = false;
    int m_availWidth = 0;
    int m_wordSpacing = 0;
    int64_t m_length = 0;
    int m_minHeight = 0; // the smallest so far that is not 0
    int m_maxHeight = 0; // the largest so far of those that stand on the base line
    bool m_inLeadingBlanks = false;
    bool m_pairOpen = false; // the last cell waits for a partner
};
