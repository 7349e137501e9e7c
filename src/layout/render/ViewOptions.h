#pragma once

// The options are switches, but for the three that are marked as numbers (0..15).
enum class ViewOption
{
    Ruler = 1,
    ParagraphMarks = 4,
    Pictures = 5,
    Animation = 6,
    ShowGrid = 9,
    SnapToGrid = 10,
    GridSpacing = 11, // a number: millimetres
    ManyPages = 12,
    PagesAcross = 13, // a number
    ZoomFit = 14,     // a number: ZoomFitMode
    Spaces = 18,      // and tabs
};

enum class ZoomFitMode
{
    Fixed = 0,
    TextWidth = 1,
    PageWidth = 2,
    WholePage = 3,
};

// What a view shows, packed into the one word that is stored with a document.
class CViewOptions
{
public:
    static constexpr int kDefaultGridSpacing = 2;

    CViewOptions() { SetDefaults(); }

    void SetDefaults();
    void Reset() { SetDefaults(); }
    // Pictures on and everything else off.
    void SetForImageExport();

    int GetOptionBit(ViewOption option) const;
    void SetOptionBit(ViewOption option, int value);
    bool IsOn(ViewOption option) const { return GetOptionBit(option) != 0; }

    ZoomFitMode GetZoomFit() const { return static_cast<ZoomFitMode>(GetOptionBit(ViewOption::ZoomFit)); }
    void SetZoomFit(ZoomFitMode mode) { SetOptionBit(ViewOption::ZoomFit, static_cast<int>(mode)); }

    uint32_t GetWord() const { return m_word; }
    void SetWord(uint32_t word) { m_word = word; }

private:
    uint32_t m_word = 0;
};
