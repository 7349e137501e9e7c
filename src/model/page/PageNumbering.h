#pragma once

#include "framework/core/Geometry.h"
#include "model/format/CharFormat.h"
#include "model/util/NumberText.h"

class CDC;
class CTavoWordDoc;

// Page numbers are followed by " / " and the number of pages. It is not stored in documents.
inline bool g_bShowTotalPages = false;

// With any but OnePage, odd and even pages have their own columns and master pages.
enum class Bookbinding : std::uint8_t
{
    OnePage,
    FacingPages,
    Top,
};

enum class PageParity : std::uint8_t
{
    Even,
    Odd,
};

// Every stored value but Bottom counts as Top.
enum class PageNumberVertical : std::uint8_t
{
    Top = 0,
    Bottom = 2,
};

enum class PageNumberHorizontal : std::uint8_t
{
    Left,
    Center,
    Right,
    Outside,
    Inside,
};

enum class PageNumberFlag : std::uint32_t
{
    Shown = 0x1,
};

// How a range of pages is numbered.
struct CPageNumberEntry
{
    int firstPage = 1; // less than 1 ends the list
    int pageCount = 0; // 0: to the end of the document
    int startNumber = 1;
    PageNumberVertical vertical = PageNumberVertical::Bottom;
    PageNumberHorizontal horizontal = PageNumberHorizontal::Center;
    NumberingStyle numberFormat = NumberingStyle::Decimal;
    std::array<std::uint8_t, 3> spare{1, 6, 2}; // only carried
    CharAttrs fontStyle;
    int bodyDistance = 113; // twips
    Flags<PageNumberFlag> flags;
    int fontSize = kDefaultFontSize;
    COLORREF backColor = kWhite; // white: none
    COLORREF textColor = kBlack;
    CString separator;       // one character; "-" sets the number between dashes
    CString secondCharacter; // only carried
    CString fontFace;        // empty: the default face

    bool operator==(const CPageNumberEntry&) const = default;

    bool IsShown() const { return flags.Has(PageNumberFlag::Shown); }
    void SetShown(bool shown) { flags.Set(PageNumberFlag::Shown, shown); }
    // Empty for a number below 1. The dashes need a separator.
    CString FormatText(const CTavoWordDoc& document, int number, bool withDashes) const;
    void SerializeRecord(CRecordArchive& archive);
};

// The binding of a document and the ranges of its page numbers.
class CPageNumbering
{
public:
    bool operator==(const CPageNumbering&) const = default;

    Bookbinding GetBookbinding() const { return m_bookbinding; }
    void SetBookbinding(Bookbinding bookbinding) { m_bookbinding = bookbinding; }
    bool HasOddAndEvenPages() const { return m_bookbinding != Bookbinding::OnePage; }
    PageParity GetParity() const { return m_parity; }
    // Never true while odd and even pages are alike.
    bool MatchesParity(int page) const;

    std::vector<CPageNumberEntry>& GetEntries() { return m_entries; }
    const std::vector<CPageNumberEntry>& GetEntries() const { return m_entries; }
    // Null beyond the entries.
    CPageNumberEntry* GetEntry(int index);
    // The first entry when no range holds the page; null without entries.
    CPageNumberEntry* FindEntryForPage(int page);
    const CPageNumberEntry* FindEntryForPage(int page) const;
    // The number that the page shows; 0 for none.
    int GetNumberForPage(int page, int totalPages) const;

    void Reset() { *this = {}; }
    void Serialize(CRecordArchive& archive);

private:
    static constexpr int kStoredEntrySize = 112;

    Bookbinding m_bookbinding = Bookbinding::OnePage;
    PageParity m_parity = PageParity::Even;
    int m_entrySize = kStoredEntrySize; // only written back
    std::vector<CPageNumberEntry> m_entries{1};
};

// Draws text in the selected font, with the letter spacing of the format.
void TextOutSpaced(CDC& dc, CTavoWordDoc& document, const CCharFormat& format, std::wstring_view text, CPoint origin);
