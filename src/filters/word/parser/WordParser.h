#pragma once

#include "filters/word/records/WordDop.h"
#include "filters/word/records/WordFib.h"
#include "filters/word/records/WordPropertySet.h"
#include "filters/word/records/WordStd.h"
#include "framework/ole/StreamFile.h"
#include "model/font/FaceKind.h"

// What the parser asks of the one who turns the document into the editor's model.
class IWordParserClient
{
public:
    virtual ~IWordParserClient() = default;
    // The editor's style id of the Word style istd.
    virtual int StyleIdFromIstd(int istd) = 0;
    // The format indexes of the current records.
    virtual int CharFormatIndexFromChp(const CWordChp& chp) = 0;
    virtual int ParaFormatIndexFromPap(const CWordPap& pap) = 0;
    // The number of the page being built.
    virtual int GetCurrentPageNumber() = 0;
};

// A paragraph or character run lookup that found nothing.
constexpr int32_t kNoRun = -1;
constexpr size_t kFkpSize = 512;
// Bit 30 of a piece's fc: 8-bit text at half the position.
constexpr uint32_t kCompressedPieceFlag = 0x40000000;
constexpr int kMaxFaceNameLength = LF_FACESIZE - 1;

// A table of character positions (PLC) with its data: n + 1 CPs, then n entries of a fixed size.
struct CWordPlc
{
    std::vector<int32_t> cps;
    ByteVector data;
    size_t entrySize = 0;

    size_t GetCount() const { return cps.empty() ? 0 : cps.size() - 1; }
    ByteSpan GetEntry(size_t index) const { return ByteSpan(data).subspan(index * entrySize, entrySize); }
    // Reads n = (lcb - 4) / (4 + entrySize) entries.
    static CWordPlc Parse(ByteSpan table, size_t entrySize);
};

// Reads a Word 97-2003 document from its compound file into records; the converter walks what it holds.
class CWordParser
{
public:
    CWordParser(IStorage& storage, CWordPropertySet& properties);
    virtual ~CWordParser();
    CWordParser(const CWordParser&) = delete;
    CWordParser& operator=(const CWordParser&) = delete;

    void SetClient(IWordParserClient* client) { m_client = client; }
    // Reads the streams and every table. False for a file that is not a Word 97-2003 document, is encrypted, or is
    // damaged; what was read stays until the parser goes.
    bool Open();

    // The table's bytes in the table stream; empty when its length is 0. Throws CArchiveException when it runs past
    // the stream.
    ByteSpan GetTable(FibTable table) const;
    // Up to `count` bytes of the main or the data stream from `position`; fewer at the end.
    ByteVector ReadMain(uint64_t position, size_t count) const;
    ByteVector ReadData(uint64_t position, size_t count) const;
    bool HasDataStream() const { return m_data.has_value(); }
    CWordFibView GetFib() const { return CWordFibView(fibBytes); }

    // Runs and paragraphs of the text.
    const LOGFONTW* GetFontDesc(int index);
    // What the font table says of a font's kind, and its other name (empty when it has none); none for a font that
    // the table does not hold.
    std::optional<FaceTraits> GetFaceTraits(int index, CString& otherName) const;
    const CWordStd* FindStyle(std::wstring_view name) const;
    // Where the paragraph run that holds the file position ends; kNoRun when no page covers it.
    int32_t FindParagraphRun(int32_t fc, int pieceIndex);
    // Finds the paragraph run that holds the mark of the paragraph whose text starts at `fc` in the piece, for
    // ApplyParagraphRun, and gives the index of the piece that holds the mark.
    int FindParagraphMark(int32_t fc, int pieceIndex);
    // With `onlyReport`, gives the converter's index of the current paragraph record. Otherwise loads the record
    // of the run that the last FindParagraphRun found: 0, or kNoRun when its properties cannot be read.
    int ApplyParagraphRun(bool onlyReport);
    // The piece's own modifier over the current records; toggles of character properties take their reference
    // value from `styleChp`, the run's style, when given.
    void ApplyPieceModifier(const CWordChp* styleChp = nullptr);
    int32_t FindCharacterRun(int32_t fc);
    // Loads the record of the run that the last FindCharacterRun found, and gives the converter's format index.
    int ApplyCharacterRun();
    // At a section break: true when a section starts after the CP.
    bool SwitchSection(int32_t cp);
    // A modifier held in a piece's descriptor itself.
    void ApplyPrm0(int isprm, uint8_t value, const CWordChp* styleChp = nullptr);

    int GetStoryLength(WordStory story) const { return storyLengths[static_cast<size_t>(story)]; }
    // The piece that holds the CP, or -1.
    int FindPiece(int32_t cp) const;

    ByteVector fibBytes;
    ByteVector tableBytes;
    uint16_t fileVersion = 0;
    std::array<int32_t, kWordStoryCount> storyLengths{};

    // Notes: the CPs of the references and of the texts.
    CWordPlc footnoteRefs;
    std::vector<int32_t> footnoteTexts;
    CWordPlc endnoteRefs;
    std::vector<int32_t> endnoteTexts;
    CWordPlc annotationRefs;
    std::vector<int32_t> annotationTexts;

    // Sections: their start CPs (one more than sections), their records, the converter's page of each and the
    // section whose properties apply.
    std::vector<int32_t> sectionCps;
    std::vector<std::unique_ptr<CWordSep>> sections;
    std::vector<int> sectionPages;
    std::vector<int> sectionMap;
    int currentSection = -1;

    // Bin tables: n FCs, then n - 1 page numbers.
    std::vector<uint32_t> chpxBins;
    size_t chpxFcCount = 0;
    std::vector<uint32_t> papxBins;
    size_t papxFcCount = 0;

    std::vector<std::unique_ptr<CWordBlob>> fonts;
    CWordStdArray styles;
    int footnoteRefStyle = -1;
    std::vector<std::unique_ptr<CWordBlob>> propertyGroups;

    std::vector<int32_t> pieceCps;
    std::vector<CWordPcd> pieces;
    int currentPiece = 0;

    std::vector<std::unique_ptr<CEscherBse>> blips;
    std::vector<std::unique_ptr<CEscherShapeRecord>> shapes;
    std::vector<CWordFtxbxs> textBoxes;
    std::vector<CWordFtxbxs> headerTextBoxes;

    std::vector<CString> bookmarkNames;
    std::vector<int32_t> bookmarkStarts;
    std::vector<int32_t> bookmarkEnds;

    std::vector<CWordLstf> lists;
    std::vector<std::unique_ptr<CWordLvl>> levels;
    std::vector<CWordLfo> overrides;

    CWordDop dop;

    // The page state of the run lookups.
    std::array<uint8_t, kFkpSize> chpxPage{};
    int chpxEntry = -1;
    std::array<uint8_t, kFkpSize> papxPage{};
    int papxEntry = -1;
    int paragraphStyleFormat = 0;
    int paragraphStyle = 0;

private:
    void OpenStreams();
    void ReadNotes();
    void ReadSections();
    void ReadBinTables();
    void ReadFonts();
    void ReadStyles();
    void ReadPieceTable();
    void ReadDrawing();
    void ReadTextBoxes();
    void ReadBookmarks();
    void ReadLists();
    void ReadDocumentProperties();

    static std::vector<uint32_t> ReadBinTable(ByteSpan table, size_t& fcCount);
    // Reads the page into `page` and gives the entry that holds the position, or -1.
    int LoadPage(const std::vector<uint32_t>& bins, size_t fcCount, uint32_t fc, std::array<uint8_t, kFkpSize>& page,
                 bool includeEnd);
    void ReadShapeGroup(ByteSpan bytes, int depth, CEscherShapeRecord* parent);
    void ReadShapeContainer(ByteSpan bytes, CEscherShapeRecord*& parent, bool& parentIsGroup);
    CEscherShapeRecord* AddShape(const CEscherRecordHeader& header, ByteSpan body, CEscherShapeRecord* parent);
    CWordPap StylePap(int istd) const;
    // A character style named in a run's modifiers.
    void ApplyCharacterStyle(int istd);
    CWordChp StyleChp(int istd) const;

    CComPtr<IStorage> m_storage;
    CWordPropertySet& m_properties;
    IWordParserClient* m_client = nullptr;
    std::optional<COleStreamFile> m_main;
    std::optional<COleStreamFile> m_table;
    std::optional<COleStreamFile> m_data;
    uint64_t m_mainLength = 0;
    uint32_t m_loadedChpxPage = UINT32_MAX;
    uint32_t m_loadedPapxPage = UINT32_MAX;
    LOGFONTW m_fontDesc{};
};
