#pragma once

#include "filters/word/records/WordFib.h"
#include "filters/word/writer/FkpBuilder.h"
#include "filters/word/writer/RunLists.h"
#include "filters/word/writer/WriterRecords.h"

class CArchive;
class CMemFile;
class CParaFormatTable;
class CTavoWordDoc;
class CWordFib;

// Writes the model that the export walk fills as the streams of a Word 97-2003 document.
// Streams shorter than 4096 bytes are filled up to that size.
void FillToMinimum(CArchive& archive, size_t length);

class CWordWriter
{
public:
    CWordWriter();
    virtual ~CWordWriter();
    CWordWriter(const CWordWriter&) = delete;
    CWordWriter& operator=(const CWordWriter&) = delete;

    // Called by the walk before it starts.
    void Reset();
    // Writes the streams into the storage. False, or an exception, on failure.
    bool Write(IStorage* storage);

    void SetDocument(CTavoWordDoc* document);
    CTavoWordDoc* GetDocument() const { return m_document; }
    const CParaFormatTable* GetParaFormats() const;

    // The table modifiers of the next row record; nothing when there is none.
    void AppendRowModifiers(ByteVector& bytes);
    // Keeps a row's modifiers for the Data stream; gives their offset there.
    uint32_t AddHugePapx(const ByteVector& modifiers);

    // Filled by the export walk.
    int textCount = 0;
    int headerChars = 0;
    int footerChars = 0;
    int footnoteChars = 0;
    int endnoteChars = 0;
    std::unique_ptr<CSectionTable> sections;
    CChpxRunList chars;
    CPapxRunList paragraphs;
    CLvcRunList listRuns;
    std::vector<uint32_t> footnoteRefs, footnoteCps, endnoteRefs, endnoteCps;
    std::vector<uint16_t> bookmarkIds;
    std::vector<uint32_t> bookmarkStarts, bookmarkEnds;
    std::vector<uint16_t> bookmarkEndIds;
    std::vector<uint32_t> headerCps, footerCps;
    std::vector<ByteVector> rowModifiers; // one per table row, in the order of the row marks

    // The paragraph pass: groups the items into runs and paragraphs.
    void BuildParagraphs();

private:
    struct Counts
    {
        int32_t text = 0, footnotes = 0, headers = 0, endnotes = 0;
    };
    Counts CountStories();
    void LayOutPages();
    ByteVector WriteTableStream(const Counts& counts);
    ByteVector WriteMainStream();
    ByteVector WriteDataStream();
    void WriteStylesheet(CArchive& archive, CMemFile& stream);
    void WriteNotePlcs(CArchive& archive, CMemFile& stream, FibTable refTable, FibTable textTable,
                       const std::vector<uint32_t>& refs, const std::vector<uint32_t>& cps);
    void WriteHeaderPlc(CArchive& archive, CMemFile& stream);
    void WriteBinTables(CArchive& archive, CMemFile& stream);
    void WriteBookmarks(CArchive& archive, CMemFile& stream);
    void WriteFonts(CArchive& archive, CMemFile& stream);
    // Records a table written from `start` to the stream's position.
    void Place(FibTable table, CMemFile& stream, uint64_t start);
    uint32_t PlannedFirstSepx() const;

    CTavoWordDoc* m_document = nullptr;
    std::unique_ptr<CWordFib> m_fib;
    std::vector<std::unique_ptr<CFkpBuilder>> m_pages; // in stream order
    std::array<std::vector<uint32_t>, 3> m_binFcs;
    std::array<std::vector<uint32_t>, 3> m_binPages;
    int m_textBytes = 0;
    int m_fkpBytes = 0;
    size_t m_nextRow = 0;
    ByteVector m_hugePapx;
};
