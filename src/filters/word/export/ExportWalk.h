#pragma once

#include "filters/word/writer/WordWriter.h"

class CFrame;
class CLine;
class CLineList;
class CPage;
class CPageArray;
struct CPageNumberEntry;
class CProgressCtrl;
class CTable;
class CTableCell;
class CTavoWordDoc;
struct CCharCell;
class CCharFormatTable;

// Walks the editor's document into the writer's character list, in the order of Word's stories. The document is
// only read.
class CExportWalk
{
public:
    CExportWalk(CTavoWordDoc& document, CWordWriter& writer) : m_document(document), m_writer(writer) {}

    void Run(CProgressCtrl* progress);

private:
    // One cell's share of a grid row of a table.
    struct Segment
    {
        int left = 0, top = 0, right = 0, bottom = 0;
        const CTableCell* cell = nullptr;
        bool continuation = false;
        bool continues = false; // the cell reaches into the next grid row
    };
    // The pending numbering text of a listed paragraph.
    struct PendingNumber
    {
        std::vector<wchar_t> codes;
        uint16_t format = 0;
        int listIndex = 0;
        int level = 0;
    };

    CCharFormatTable& Formats();
    void Add(RunKind kind, uint16_t character, uint16_t format, int level, uint32_t value1 = 0, uint32_t value2 = 0);
    uint16_t LastFormat() const;
    uint16_t LastCharacter() const;
    void WalkMainText();
    bool StartsSection(const CPage& page, const CPage& previous) const;
    // Ends the current section with a section break.
    void AddSectionBreak();
    void WalkFrame(const CFrame& frame, int level, const CFrame* outerCell = nullptr);
    void WalkLines(const CLineList& lines, int level);
    void EmitLine(const CLine& line, int level, bool lastInCell);
    // Whether the cell anchors a table that the walk writes at this level.
    bool WritesTable(const CCharCell& cell, int level) const;
    // `next` is the cell after this one in its line, if any.
    void EmitCell(const CCharCell& cell, int level, const CCharCell* next = nullptr);
    void EmitNoteMark(const CCharCell& cell, int level, const CCharCell* next);
    void EmitPicture(const CFrame& frame, int level);
    void EmitDrawingObject(const CFrame& frame, int level);
    static bool IsDrawingObject(const CFrame& frame);
    void EmitUnanchoredObjects(const CPage& page);
    // Finds each page's floating objects that have no anchor in the text, once for the whole walk.
    void CollectUnanchoredObjects();
    void EmitObjectsInBoxes(const CFrame& frame, int level);
    void CollectHeaderObjects();
    void EmitRule(int level);
    void WalkTextBoxes();
    void WalkTextBoxStories(CWordWriter::DrawingStory story, std::vector<CWordWriter::TextBox>& boxes, int& count);
    // The drawing that takes a floating object met here: none in notes, in text boxes and past the table depth.
    std::optional<CWordWriter::DrawingStory> DrawingHere(int level) const;
    // The CP of the next character, counted from the start of its drawing's story.
    uint32_t StoryCp() const;
    void EmitPageField(wchar_t code, uint16_t format, int level);
    void EmitField(WordFieldType type, std::wstring_view instruction, uint16_t format, int level);
    // A hyperlink in the text is a field whose result is the link's text, between the marks of its start and end.
    void EmitLinkStart(const CCharCell& cell, int level);
    void EmitLinkEnd(const CCharCell& cell, int level);
    // The numbering entry whose number the page shows; null for none.
    const CPageNumberEntry* GetShownPageNumber(const CPage& page) const;
    // The number from which a section that starts with the page counts, when its pages show numbers.
    std::optional<int> GetFirstPageNumber(const CPage& page) const;
    // The page number as a paragraph of a header or footer.
    void EmitPageNumber(const CPageNumberEntry& entry);
    void WalkFootnotes();
    void WalkNotes(const std::vector<const CLine*>& lines, size_t references, int& count, std::vector<uint32_t>& cps);
    void WalkHeadersAndFooters();
    CPageArray& Pages();

    // Tables.
    void ExportTable(const CFrame& frame, int level, const CFrame* outerCell);
    std::vector<std::vector<Segment>> BuildGrid(const CTable& table) const;
    void WriteRow(const CFrame& frame, std::span<const Segment> row, int rowIndex, int left, int level, bool merges);
    // Whether the segment is a later piece of a cell that a page cut, whose text went out with its first piece.
    bool WrittenBefore(const Segment& segment);
    void WalkCellText(const CTableCell& cell, int level);
    // The modifiers of one written row. `merges` is false in a table whose rows go out in parts, where the cell
    // above a continuation is not the one it continues.
    ByteVector BuildRowModifiers(const CFrame& tableFrame, std::span<const Segment> row, int rowIndex, int headerRows,
                                 int left, bool merges) const;

    // Lists.
    void MakeListFromNumbering(const CLine& line);
    // Gives the listed paragraph being written a left tab stop at the position, when it has one and room for it.
    void StopTabAt(const CLine& line, std::optional<int> position);

    CTavoWordDoc& m_document;
    CWordWriter& m_writer;
    bool m_footnoteSeen = false;
    bool m_endnoteSeen = false;
    int m_pageLeft = 0;
    int m_depth = 0;
    PendingNumber m_pending;
    std::optional<uint16_t> m_listParaFormat; // the format of the listed paragraph being written, when it gained a stop
    const CLine* m_currentLine = nullptr;
    std::vector<int> m_openLinks; // the field ids of the links whose result is being written, innermost last
    std::vector<const CLine*> m_endnoteLines;
    bool m_inMainText = false;
    bool m_inTextBox = false;
    bool m_inHeaders = false;
    bool m_onPage = false; // the objects met are anchored away from their text, so placed on the page
    int m_boxDepth = 0;
    int m_headerStoryStart = 0;
    std::unordered_set<const CFrame*> m_exported;      // objects of the text, each written once
    std::unordered_set<const CFrame*> m_headerObjects; // anchored in a header or footer, which writes them
    // The floating objects of each page that have no anchor in the text, in the document's order.
    std::unordered_map<const CPage*, std::vector<const CFrame*>> m_unanchored;
};
