#pragma once

#include "filters/word/records/SectionRecords.h"
#include "framework/core/String.h"

#include <optional>

// The text of a package's stories as the reader collects it, with the Word importer's records: each paragraph keeps
// its paragraph properties and each unit of its text the staging body's character format it was mapped to. The text
// builder turns it into lines, one a paragraph, which the finishing step breaks where a paragraph is longer than a line
// may be.

struct DocxParagraph;
using DocxParagraphs = std::vector<DocxParagraph>;

struct DocxCell
{
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    int width = 0; // twips
    int height = 0;
    int16_t verticalAlign = 0; // Word's: top, centre, bottom
    // Top, left, bottom, right, where the cell gives them; a side that it leaves open takes the table's.
    std::array<CWordBrc, 4> borders;
    std::optional<CWordShd> shading;
    // Top, left, bottom, right; kNoCellPadding where the cell takes the table's.
    std::array<int32_t, 4> padding{kNoCellPadding, kNoCellPadding, kNoCellPadding, kNoCellPadding};
    DocxParagraphs paragraphs;
};

// A table, which stands alone in a paragraph of its own.
struct DocxTable
{
    std::vector<DocxCell> cells; // in reading order
    // Of the table's edges and its inside lines, in the order of the Word importer's row properties.
    std::array<CWordBrc, kTableBorderCount> borders;
    std::vector<int> rowHeights;      // twips; negative for an exact height, 0 for one that follows the text
    std::array<int32_t, 4> padding{}; // of its cells: top, left, bottom, right
};

struct DocxParagraph
{
    DocxParagraph();
    DocxParagraph(const DocxParagraph&);
    DocxParagraph(DocxParagraph&&) noexcept;
    DocxParagraph& operator=(const DocxParagraph&);
    DocxParagraph& operator=(DocxParagraph&&) noexcept;
    ~DocxParagraph();

    // Text in the editor's codes; a line break is kLineBreakCode, a tab kTabCode.
    std::wstring text;
    // The staging body's character format of each unit of the text; the paragraph end takes the last one, or
    // `endFormat` when there is no text.
    std::vector<std::uint16_t> formats;
    std::uint16_t endFormat = 0;
    std::vector<DocxTable> tables;
    // Its style, and whether the space between it and a neighbour of the same style is left out.
    CString style;
    bool contextualSpacing = false;
    // A list paragraph's level, first-of-level number and list definition, as the Word importer marks its first line.
    struct ListMark
    {
        int level = 0;
        std::optional<int> itemNumber;
        int listDefId = 0;
    };
    std::optional<ListMark> list;
    // The number of the footnote or endnote whose text it is; 0 outside a note.
    int note = 0;

    void Append(wchar_t code, std::uint16_t format)
    {
        text.push_back(code);
        formats.push_back(format);
    }
    std::uint16_t LastFormat() const { return formats.empty() ? endFormat : formats.back(); }

    // Its paragraph properties. Paragraphs of the same properties share one record, which is large; a change copies
    // it first.
    const CWordPap& Pap() const;
    CWordPap& EditPap();
    // The record is shared; neither holder changes it but through EditPap.
    void SetPap(std::shared_ptr<CWordPap> shared) { m_pap = std::move(shared); }
    const std::shared_ptr<CWordPap>& SharedPap() const { return m_pap; }

private:
    std::shared_ptr<CWordPap> m_pap; // null for the defaults
};

// The stories of the package's first section, and its section properties; the pages of later sections and of even
// pages come from the reader's page layout.
struct DocxContent
{
    CWordSep sep;
    DocxParagraphs body;
    // The text of the notes that the body refers to, in the order of their numbers.
    DocxParagraphs footnotes;
    DocxParagraphs endnotes;
    DocxParagraphs headers;
    DocxParagraphs footers;
    // A title page shows these instead of the header and footer above, which serve the pages after it.
    bool titlePage = false;
    DocxParagraphs firstHeaders;
    DocxParagraphs firstFooters;
    // The depth of each of those stories' text, in twips, estimated from the text.
    int headerDepth = 0, footerDepth = 0, firstHeaderDepth = 0, firstFooterDepth = 0;
    // The title page's set-up: its margins make room for its own stories, not for those of the pages after it.
    CWordSep titleSep;
};
