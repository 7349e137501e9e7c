#pragma once

#include "filters/docx/DocxStory.h"

class CDocBody;
class CFrame;
class CLine;
class CLineList;
class CPage;
class CDocxReader;
class CWordConverter;
struct DocxPageLayout;
struct DocxPageRun;
struct DocxStoryCopy;

class CCharFormatTable;

// The format of a paragraph's end: that of its last unit of text, as a note's marker is no text; `endFormat` when
// there is none.
std::uint16_t ParagraphEndFormat(const CCharFormatTable& formats, const DocxParagraph& paragraph);

// Turns the stories that the reader collected into the staging body, with the Word importer's pages and paragraph
// mapping: the text in the first page's body frame (the reflow pages it), one line a paragraph, tables standing alone
// in theirs, and the header and footer frames.
class CDocxTextBuilder
{
public:
    // `section` is the one that the converter's pages take their set-up from; the builder sets it for the pages of
    // later sections.
    CDocxTextBuilder(CDocBody& body, CWordConverter& converter, CWordSep* section = nullptr)
        : m_body(body), m_converter(converter), m_section(section)
    {
    }

    // `sep` of the content is the converter's section already.
    void Build(const DocxContent& content);
    // After the first page's text is finished: the pages that the layout's runs begin and are estimated to fill, each
    // with its set-up and the headers and footers of its place, and each run's text moved to its first page. The
    // reader reads again the stories whose drawings each page needs of its own.
    void AddLaterPages(const DocxContent& content, const DocxPageLayout& layout, CDocxReader& reader);
    // The line of one paragraph, without its tables.
    std::unique_ptr<CLine> MakeLine(const DocxParagraph& paragraph);
    // The staging body's paragraph format of a paragraph, for the largest size of its text.
    int ParaFormatOf(const DocxParagraph& paragraph);

private:
    CPage& AddPage(const CWordSep& sep);
    // The text of the notes, on the page that the body's text begins on.
    void AddNotes(CPage& page, const DocxContent& content);
    // `depth` is that of the story's text, in twips.
    void AddMarginFrames(CPage& page, const DocxParagraphs& headers, const DocxParagraphs& footers, int headerDepth,
                         int footerDepth);
    CFrame& AddMarginFrame(CPage& page, bool header, const DocxParagraphs& paragraphs, int depth, const CWordSep& sep);
    // The header and footer of a page of the run that serve pages of that use, with their page fields and links.
    void AddStoryCopies(CPage& page, const DocxPageRun& run, size_t use, const DocxPageLayout& layout,
                        const std::array<bool, 2>& skip);
    // Moves the body paragraphs [first, end), given by their first lines, to the first body frame of the page, with
    // the objects anchored in them.
    void MoveLines(const std::vector<CLine*>& lines, size_t first, size_t end, CPage& page);
    void MoveAnchoredFrames(CLine& line, CPage& page, int depth);
    void FillLines(CLineList& lines, const DocxParagraphs& paragraphs, int depth);
    void AddParagraph(CLineList& lines, const DocxParagraph& paragraph, int depth);
    // The table's frame, among the body's floating frames; null when it cannot be made.
    CFrame* MakeTable(const DocxTable& table, int depth);
    void AnchorTable(CLine& line, CFrame& frame);

    CDocBody& m_body;
    CWordConverter& m_converter;
    const DocxContent* m_content = nullptr;
    CPage* m_page = nullptr;
    CWordSep* m_section;
    CDocxReader* m_reader = nullptr;
};
