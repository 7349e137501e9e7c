#pragma once

#include "filters/word/records/WordFib.h"
#include "filters/word/records/WordUnits.h"
#include "filters/word/writer/FkpBuilder.h"
#include "filters/word/writer/RunLists.h"
#include "filters/word/writer/WriterRecords.h"
#include "framework/core/Geometry.h"

class CArchive;
class CMemFile;
class CParaFormatTable;
class CTavoWordDoc;
class CWordFib;
class CFrame;
class CPictureEntry;

// Writes the model that the export walk fills as the streams of a Word 97-2003 document.
// Streams shorter than 4096 bytes are filled up to that size.
void FillToMinimum(CArchive& archive, size_t length);

// One level of a list as the list table holds it.
struct CWordListLevel
{
    int32_t iStartAt = 1;
    uint8_t nfc = 0;
    uint8_t flags = 0;
    std::array<uint8_t, 9> rgbxchNums{};
    uint8_t ixchFollow = 0;
    int32_t dxaIndentSav = 0;
    int32_t reserved = 0;
    ByteVector grpprlPapx;
    ByteVector grpprlChpx;
    std::wstring text; // the placeholders are the level numbers 0 to 8
};

constexpr int kWordListLevels = 9;

struct CWordList
{
    int sourceIndex = 0; // the editor's list definition
    bool bullet = false;
    std::array<CWordListLevel, kWordListLevels> levels;
    std::array<bool, kWordListLevels> started{}; // a paragraph of the level has given it its start number
    std::array<int, kWordListLevels> shown{};    // the last number of each level; 0 until it counts again
};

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
    // Puts the picture's descriptor and drawing records into the Data stream; gives their offset there, or nothing
    // for a picture that cannot be written.
    std::optional<uint32_t> AddInlinePicture(const CFrame& frame, const CPictureEntry& entry);
    // The main text and the header and footer stories each have a drawing of their own.
    enum class DrawingStory
    {
        Main,
        Headers,
    };
    // A picture placed by the drawing, anchored at the character before `anchorCp` (counted from the start of the
    // drawing's story); false when it cannot be. `onPage` places it at its rectangle on the page.
    bool AddFloatingPicture(const CFrame& frame, const CPictureEntry& entry, uint32_t anchorCp,
                            DrawingStory story = DrawingStory::Main, bool onPage = false);
    // Any other floating object: a figure, an autoshape, a text box or a group.
    void AddFloatingObject(const CFrame& frame, uint32_t anchorCp, DrawingStory story = DrawingStory::Main,
                           bool onPage = false);
    // The shapes of the drawing in their order, each with its id: a group, then its members.
    void ForEachDrawingShape(const std::function<void(const CFrame&, uint32_t spid)>& visit,
                             DrawingStory story = DrawingStory::Main) const;

    // Filled by the export walk.
    int textCount = 0;
    int headerChars = 0;
    int footerChars = 0;
    int footnoteChars = 0;
    int endnoteChars = 0;
    int textBoxChars = 0;
    int headerTextBoxChars = 0;
    std::unique_ptr<CSectionTable> sections;
    CChpxRunList chars;
    CPapxRunList paragraphs;
    CLvcRunList listRuns;
    std::vector<uint32_t> footnoteRefs, footnoteCps, endnoteRefs, endnoteCps;
    std::vector<uint16_t> bookmarkIds;
    std::vector<uint32_t> bookmarkStarts, bookmarkEnds;
    std::vector<uint16_t> bookmarkEndIds;
    std::vector<uint32_t> headerCps, footerCps;
    std::vector<ByteVector> rowModifiers;
    std::vector<CWordList> lists; // one per table row, in the order of the row marks
    CDrawingAnchorList drawing;   // of the main text; it also holds the pictures of both drawings
    CDrawingAnchorList headerDrawing;
    std::vector<std::unique_ptr<CFrame>> ownedFrames; // drawn for the file only, such as horizontal rules
    // One per text box story: its character count, with its closing mark, and its shape's id.
    struct TextBox
    {
        int chars = 0;
        uint32_t spid = 0;
    };
    std::vector<TextBox> textBoxes;
    std::vector<TextBox> headerTextBoxes; // of the shapes of the headers and footers

    // A field character at a CP of the text: its character and its type or flags.
    void AddField(uint32_t cp, uint16_t character, uint8_t value) { fields.push_back({cp, character, value}); }
    struct FieldMark
    {
        uint32_t cp = 0;
        uint16_t character = 0;
        uint8_t value = 0;
    };
    std::vector<FieldMark> fields;

    // The paragraph pass: groups the items into runs and paragraphs.
    void BuildParagraphs();

    // The records of the Data stream, in order.
    enum class DataKind
    {
        HugePapx,
        InlinePicture,
    };
    struct DataItem
    {
        uint32_t offset = 0;
        uint32_t end = 0;
        DataKind kind = DataKind::HugePapx;
    };
    std::vector<DataItem> dataItems;
    int CountInlinePictures() const;

    // Worked out by Write: the bytes of the text, the formatted disk pages of each kind in their order, and the bytes
    // of all of them.
    int textBytes = 0;
    std::vector<std::unique_ptr<CFkpBuilder>> chpxPages, papxPages, lvcPages;
    int fkpBytes = 0;

private:
    struct Counts
    {
        int32_t text = 0, footnotes = 0, headers = 0, endnotes = 0, textBoxes = 0, headerTextBoxes = 0;
    };
    Counts CountStories();
    void LayOutPages();
    std::unique_ptr<CFkpBuilder> NewPage(FkpKind kind);
    std::vector<std::unique_ptr<CFkpBuilder>>& PagesOf(FkpKind kind);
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
    void WriteLists(CArchive& archive, CMemFile& stream);
    void WriteFields(CArchive& archive, CMemFile& stream, const Counts& counts);
    void WriteTextBoxPlcs(CArchive& archive, CMemFile& stream, const std::vector<TextBox>& boxes, FibTable texts,
                          FibTable breaks);
    // Records a table written from `start` to the stream's position.
    void Place(FibTable table, CMemFile& stream, uint64_t start);
    uint32_t PlannedFirstSepx() const;

    CTavoWordDoc* m_document = nullptr;
    std::unique_ptr<CWordFib> m_fib;
    std::array<std::vector<uint32_t>, 3> m_binFcs;
    std::array<std::vector<uint32_t>, 3> m_binPages;
    size_t m_nextRow = 0;
    void WriteDrawing(CArchive& archive, CMemFile& stream);
    // The spid of the header drawing's group, in the first cluster after those of the main drawing.
    uint32_t HeaderPatriarchId() const;
    const CDrawingAnchorList& Drawing(DrawingStory story) const
    {
        return story == DrawingStory::Main ? drawing : headerDrawing;
    }
    // The store entries of the drawing's pictures, made as the shapes name them.
    class BlipSource;
    uint32_t AddDrawingBlip(const CPreparedBlip& blip, CSize size);

    std::unordered_map<const CFrame*, CPreparedBlip> m_prepared; // of floating pictures, prepared once
    ByteVector m_data;                                           // the Data stream
};
