#pragma once

#include "filters/docx/DocxStory.h"

class CDocBody;
class CFrame;
class CLine;
class CLineList;
class CPage;
class CWordConverter;

// Turns the stories that the reader collected into the staging body, with the Word importer's pages and paragraph
// mapping: the text in the first page's body frame (the reflow pages it), one line a paragraph, tables standing alone
// in theirs, and the header and footer frames.
class CDocxTextBuilder
{
public:
    CDocxTextBuilder(CDocBody& body, CWordConverter& converter) : m_body(body), m_converter(converter) {}

    // `sep` of the content is the converter's section already.
    void Build(const DocxContent& content);
    // The line of one paragraph, without its tables.
    std::unique_ptr<CLine> MakeLine(const DocxParagraph& paragraph);
    // The staging body's paragraph format of a paragraph, for the largest size of its text.
    int ParaFormatOf(const DocxParagraph& paragraph);

private:
    CPage& AddPage();
    // `depth` is that of the story's text, in twips.
    void AddMarginFrames(CPage& page, const DocxParagraphs& headers, const DocxParagraphs& footers, int headerDepth,
                         int footerDepth);
    void AddMarginFrame(CPage& page, bool header, const DocxParagraphs& paragraphs, int depth);
    void FillLines(CLineList& lines, const DocxParagraphs& paragraphs, int depth);
    void AddParagraph(CLineList& lines, const DocxParagraph& paragraph, int depth);
    // The table's frame, among the body's floating frames; null when it cannot be made.
    CFrame* MakeTable(const DocxTable& table, int depth);
    void AnchorTable(CLine& line, CFrame& frame);

    CDocBody& m_body;
    CWordConverter& m_converter;
    const DocxContent* m_content = nullptr;
    CPage* m_page = nullptr;
};
