#pragma once

#include "filters/word/import/FormatMapping.h"
#include "filters/word/parser/WordParser.h"
#include "filters/word/records/FieldClassifier.h"
#include "framework/core/Geometry.h"
#include "imaging/codecs/PictureType.h"
#include "model/frame/FrameList.h"
#include "model/frame/FrameType.h"
#include "model/text/CharCell.h"

class CBookmark;
class CDrawItem;
class CLine;
class CFrame;
class CLineList;
class CPage;
class CPictureFrame;
class CShape;
struct CPageNumberEntry;
class CProgressCtrl;
class CTable;
class CTableCell;
class CTavoWordDoc;
class CWordWriter;
struct CColumnSet;

enum class NumberingStyle : std::uint8_t;

// The largest page measure that a Word document may give: 22 inches.
constexpr int kMaxWordPageTwips = 31680;

// The editor's numbering style of a Word number format (nfc).
NumberingStyle NfcToNumberStyle(int nfc);

// Converts between a parsed Word document and the editor's model, one per import or export.
class CWordConverter : public CWordFormatMapper, public IWordParserClient
{
public:
    CWordConverter(CDocBody& body, CWordPropertySet& properties);
    ~CWordConverter() override;

    void SetParser(CWordParser* parser)
    {
        m_parser = parser;
        if (parser)
            SetListTables(parser->lists, parser->levels, parser->overrides);
    }
    void SetProgress(CProgressCtrl* progress) { m_progress = progress; }
    void SetDocument(CTavoWordDoc* document) { m_document = document; }
    void SetWriter(CWordWriter* writer) { m_writer = writer; }

    // Builds the staging body from the parser. False when the text could not be read whole.
    bool Import(CTavoWordDoc& document);
    // Walks the document into the writer's model.
    bool ExportDocument();

    // Fonts and styles of the parsed document.
    bool ImportFonts();
    void ImportStyles();

    int StyleIdFromIstd(int istd) override { return SetParagraphStyle(istd); }
    int CharFormatIndexFromChp(const CWordChp& chp) override { return CWordFormatMapper::CharFormatIndexFromChp(chp); }
    int ParaFormatIndexFromPap(const CWordPap& pap) override { return CWordFormatMapper::ParaFormatIndexFromPap(pap); }
    int GetCurrentPageNumber() override;

    // ---- The text walk

    // False when it stopped before the end of the text.
    bool ImportText();
    // That of the current frame, created when it has none.
    CLineList& CurrentLineList();
    // `count` codes of the main stream at `fc`; 8-bit text is read as Windows-1252. Fewer at the end of the stream.
    std::vector<wchar_t> ReadChars(uint32_t fc, int count, bool unicode) const;
    // Converts the characters of one stretch, which starts at `cp` and at the file position `fc`, run by run.
    // False when a character could not be placed.
    bool ImportRun(int32_t cp, uint32_t fc, bool unicode, std::span<const wchar_t> codes);
    // The cell that the character becomes, or none.
    std::optional<CCharCell> ImportChar(int32_t cp, wchar_t code);
    // A symbol character of the run (sprmCSymbol) as the character that its face shows there.
    wchar_t ImportSymbol(wchar_t code) const;
    void EndParagraph(const CCharCell& lastCell, int32_t cp);
    // Takes out the space between the paragraph that ends and the one before it in the same lines when they are of
    // one style and either asks for none between such neighbours; returns the space it took from the one before.
    int JoinSameStyleNeighbours(CLineList& lines);
    // Gives the cell a format of this kind and flags, added beside the cell's own one.
    int SetCellKind(CCharCell& cell, CellKind kind, CellFlags flags);
    // Twips that a paragraph of the format takes on a line of this size (half-points), and its gap above the text.
    int ParagraphExtent(int paraFormat, int halfPoints) const;
    int ParagraphGap(int paraFormat, int halfPoints) const;
    void AddUsedHeight(int64_t height);

    // ---- Lists, from the parser's tables or from those of another reader of Word's list records

    // The lists, their levels (one for a simple list, nine for another, in list order) and the overrides that list
    // paragraphs name by their ilfo (from 1). Levels count their use and keep their list definition's id.
    void SetListTables(const std::vector<CWordLstf>& lists, std::vector<std::unique_ptr<CWordLvl>>& levels,
                       const std::vector<CWordLfo>& overrides)
    {
        m_lists = &lists;
        m_levels = &levels;
        m_overrides = &overrides;
    }
    // The number of a list paragraph: its cells' codes and character format, counted in its override.
    struct ListNumber
    {
        CString text;
        int format = 0; // of the number's cells, without the numbering flag
        CWordPap pap;   // the paragraph's, with the level's properties
        int level = 0;
        std::optional<int> itemNumber; // of a numbered list: the start at the first paragraph of its level, else 0
        int listDefId = 0;
    };
    // The number of a paragraph of the PAP (its ilfo and ilvl) whose text is in `textFormat`; none when the
    // paragraph belongs to no list of the tables.
    std::optional<ListNumber> MakeListNumber(const CWordPap& pap, int textFormat);

    // ---- Tables whose rows another reader of Word's properties collected

    struct TableRowText
    {
        CWordTap tap;
        std::vector<std::unique_ptr<CLineList>> cells; // by cell of the row; null for an empty one
    };
    // The table frame of the rows on the current page, placed among the floating frames as the text's tables are;
    // null when the rows hold no cell.
    CFrame* BuildTable(std::vector<TableRowText> rows);

    // ---- Frames of pictures and drawn objects

    // A frame on the current page with a new id and, when asked, the content of its type.
    std::unique_ptr<CFrame> CreateFrame(CFrameType type, const CRect& rect, FramePlacement placement, bool withContent);
    // A frame of a picture of the staging body's store; it has no figure, so it draws no border.
    std::unique_ptr<CPictureFrame> CreatePictureFrame(int pictureId, const CRect& rect, FramePlacement placement);
    // The picture of a shape that it fills shows inside the shape's outline, which the picture fills.
    static void SetPictureFillOutline(CPictureFrame& frame, std::unique_ptr<CShape> outline);
    // A text effect: its text drawn in one line, in the face, size and colour that it gives.
    struct TextEffect
    {
        std::wstring text, face;
        ParaAlign align = ParaAlign::Center;
        int size = 360; // twips
        std::optional<COLORREF> color;
        bool bold = true, italic = true, outline = false, shadow = false;
        std::optional<int> fontIndex; // of the staging body's fonts, which the face then does not name
    };
    // The floating text frame of a text effect, its text centred down the rectangle.
    std::unique_ptr<CFrame> CreateTextEffectFrame(const CRect& rect, const TextEffect& effect);
    // A line frame across the rectangle, joining the corners that its flips say; null when none can be made.
    std::unique_ptr<CFrame> CreateLineFrame(const CRect& rect, bool flipH, bool flipV, FramePlacement placement);
    // What an anchored object's offset is measured from: across, the margin, the page or the column; down, the
    // margin, the page or the paragraph.
    enum class AnchorBase
    {
        Margin = 0,
        Page = 1,
        Text = 2,
    };
    // Floats the frame from the position base that `down` names, at the offset given from `across` and `down`;
    // returns the offset from that base.
    static CPoint PlaceAnchoredFrame(CFrame& frame, const CColumnSet& columns, AnchorBase across, AnchorBase down,
                                     CPoint offset);
    // How the text flows around an anchored frame, and whether it stands behind the text; a frame of a header or
    // footer keeps the body's text from wrapping around it.
    static void WrapAnchoredFrame(CFrame& frame, WrapMode wrap, bool behindText, bool headerText);
    // The distances that an inline picture keeps from the text, in a header or footer or elsewhere.
    static CRect InlinePictureMargins(bool headerText);

    // ---- Pages and sections

    // Header and footer frames on the pages of each section, from the header stories.
    void ImportHeadersAndFooters();
    // A header or footer frame of the section on the page, in place of the one that the page has, with no text yet;
    // `rect` receives where it starts.
    CFrame& AddHeaderFooterFrame(CPage& page, bool header, const CWordSep& sep, CRect& rect);
    // Once it holds its text: the frame takes the text's depth (twips) and the page its distance from the edge.
    static void FitHeaderFooterFrame(CPage& page, CFrame& frame, CRect rect, bool header, int textDepth);

    // A page of the current section, appended to the body pages or to the header and footer pages.
    CPage* AddPage(bool body);

    // A note's marker: a reference in the text (FootnoteRef, EndnoteRef) or the number at the start of the note's
    // text (FootnoteNumber, EndnoteNumber), in the character format (-1 for the default) without its raising. A
    // reference counts one more note of its kind, shown in Word's number format `nfc`.
    CCharCell MakeNoteMarker(CellFlag kind, int number, int charFormat, int nfc);
    // A note area at the foot of a body frame of the page, which receives the page's footnotes.
    CFrame& AddNoteArea(CPage& page, CFrame& body);
    void SetColumnSet(CColumnSet& columns) const;
    void AddBodyFrames(CPage& page);
    // The columns of a section in one band of a column set.
    static void FillBandColumns(CColumnSet& columns, int band, const CWordSep& sep, int paperWidth);
    // At a continuous break to other columns: the page's last band ends below its text, and the new section's
    // columns fill a band below it. False when the page has no room for it.
    bool AddColumnBand(const CWordSep& previous);

private:
    // Where a CP lies in the document's text.
    enum class StoryPlace
    {
        Main,
        Footnotes,
        Headers,
        Macros,
        Annotations,
        Endnotes,
        TextBoxes,
        HeaderTextBoxes,
        Beyond,
    };

    // A field being read, and where its start marker is.
    struct OpenField
    {
        CWordOpenField field;
        CLine* startLine = nullptr;
        bool startPlaced = false;
    };

    // Where a list paragraph's level is in the parser's flat array of levels.
    struct ListLocation
    {
        size_t base = 0; // of the list's level 0
        int level = 0;
        int levelCount = 1;
    };

    // The counters of one list override (ilfo) that paragraphs have used.
    struct ListInstance
    {
        int ilfo = 0;
        std::array<int, 9> counters{};
        std::array<bool, 9> restarted{}; // the next paragraph of the level keeps the counter
        std::array<bool, 9> created{};   // no paragraph of the level has been numbered yet
    };

    struct ListText
    {
        CString text; // the cells
        CString prefix, suffix;
        wchar_t bullet = 0;
    };

    struct PendingBookmark
    {
        int id = 0;
        int32_t end = 0;
    };

    // The story of a CP, and the CP at which that story ends.
    std::pair<StoryPlace, int32_t> LocateCp(int32_t cp) const;
    bool ImportPiece(int pieceIndex);
    // The characters [from, to) of the piece; by story, those of stories that are read elsewhere are passed over.
    bool ImportPieceRange(int pieceIndex, int32_t from, int32_t to, bool byStory);
    // The characters [from, to) of the text, into the current frame.
    bool ImportCpRange(int32_t from, int32_t to);
    // The number of characters of the stretch at `cp`: to the end of its paragraph run or of the piece.
    int StretchLength(int32_t cp, uint32_t fc, int pieceIndex, int remaining, int bytesPerChar);
    bool EnterStory(StoryPlace place, int32_t cp);
    void ReportProgress(int32_t cp);

    bool ImportCharAt(int32_t cp, wchar_t code, bool firstOfRun);
    // A character of a deleted run that opening leaves out, as when the changes are accepted.
    bool IsLeftOutDeletion(int32_t cp, wchar_t code) const;
    CLine& LineForChar(wchar_t code);
    void AppendCell(CLine& line, const CCharCell& cell);
    int MeasureChar(wchar_t code);
    // In the face and size of the Latin slot, or of the wide one.
    void CreateMeasureFont(int formatIndex, bool wide = false);
    int CharWidth(wchar_t code, int formatIndex, bool wide = false);
    wchar_t MapCode(wchar_t code, bool& latinFont) const;
    // The paragraph being read has a cell on one of its lines.
    bool ParagraphHasCells();
    std::optional<CCharCell> ImportBreak(int32_t cp, wchar_t code);
    void StartNewPage();
    // A paragraph that asks for a page break before it starts a new page.
    void BreakPageBeforeParagraph();
    void AddOverflowPages();
    void FinishParagraph(const CCharCell& lastCell, int32_t cp);

    // Fields: every character from a field's begin to its end passes here.
    std::optional<CCharCell> ImportField(int32_t cp, wchar_t code);
    void SeparateField(OpenField& state);
    // An object in a field's instruction or result, which a link over it names.
    std::optional<CCharCell> ImportFieldObject(CWordOpenField& field, int32_t cp, wchar_t code);
    std::optional<CCharCell> ImportFieldResultChar(CWordOpenField& field, int32_t cp, wchar_t code);
    void EndField(OpenField& state);
    // A page number or count takes the room on its line of the text it shows.
    void CountPageFieldWidth(std::wstring_view shown);
    int NumberOfPageBeingRead() const;
    void FinishLinkField(OpenField& state, CLine& line);
    // The id of the hyperlink field made for a link field; none when it makes none.
    std::optional<int> ImportLinkField(const CWordOpenField& field);

    // Lists: the number of a list paragraph, in front of its first line.
    bool ImportListNumber(CLineList& lines);
    std::optional<ListLocation> LocateListLevel(int ilfo, int ilvl) const;
    // Null for a level that the file does not hold.
    CWordLvl* ListLevelAt(const ListLocation& where, int level) const;
    ListInstance& FindListInstance(int ilfo, const ListLocation& where);
    // The counters of an override at their start values.
    ListInstance& AddListInstance(int ilfo, const ListLocation& where);
    void CountListParagraph(ListInstance& instance, const ListLocation& where, int ilfo);
    int ListNumberFormat(const CWordLvl& lvl, int textFormat);
    static CWordPap ListParagraphPap(const CWordLvl& lvl, const CWordPap& current);
    wchar_t ShownBullet(wchar_t bullet, int numberFormat) const;
    // Whether a symbol face installed here draws the code of one byte, where such a face keeps it.
    static bool SymbolFaceDraws(std::wstring_view face, wchar_t code);
    // Whether the face of the run being read is such a face, and draws the code.
    bool DrawnInSymbolFace(wchar_t code) const;
    ListText ComposeListText(const ListInstance& instance, const ListLocation& where);
    int MakeListDef(const ListLocation& where, const ListText& text, int numberFormat, const CWordPap& pap);

    // Tables: rows are collected while in-table paragraphs go on, then built into a table frame.
    struct PendingTable;
    bool IsTableParagraph() const;
    // Starts and finishes tables until `depth` are open (0: none).
    void FollowTableDepth(int depth);
    void StartTable();
    bool IsCellEnd(wchar_t code) const;
    bool IsRowEnd(wchar_t code) const;
    // True when the character was a mark that ends a row, and nothing else is to be made of it.
    bool ImportTableMark(wchar_t code);
    // A row deleted as a whole, its end mark with all its text, is left out: true when it was.
    bool LeaveOutDeletedRow();
    void EndTableCell();
    void EndTableRow();
    // The table so far is built; the cells of the row being read go on in a new one.
    void StartTableAgain();
    void BuildPendingTable();
    // Builds the table of the collected rows and puts its anchor at the end of the lines; null when no table can be
    // made of them.
    CFrame* BuildTableAnchor(CLineList& lines, PendingTable& pending);
    int RowHeight(const CWordTap& tap, const std::vector<std::unique_ptr<CLineList>>& cells);
    // The rows' heights, with the text of each vertical merge spread over the rows that it spans.
    std::vector<int> RowHeights(PendingTable& pending, int tableLeft);
    // The height that a cell's text needs in its column, with its top and bottom padding.
    int MeasureCellHeight(const CLineList* lines, const CWordTap& tap, int index);
    CFrame* BuildTableFrame(PendingTable& pending);
    std::unique_ptr<CTableCell> MakeTableCell(std::unique_ptr<CLineList> text, const CRect& rect);
    // Which edges of the table a cell stands at.
    struct CellPlace
    {
        bool firstRow = false, lastRow = false, firstColumn = false, lastColumn = false;
        // A floating object stands in the row: its cells keep their text at the top.
        bool rowHoldsFloating = false;
    };
    struct CellToFill
    {
        CTableCell* cell = nullptr;
        const CWordTap* tap = nullptr;
        int index = 0;
        CellPlace place;
    };
    void FillTableCells(const std::vector<CellToFill>& cells);
    void FormatTableCell(CTableCell& cell, const CWordTap& tap, int index, CellPlace place);
    // A row that ends left of the table's right edge gets a cell up to it: no border but the row's right one, on its
    // left side.
    void AddFillerCells(CTable& table, int right);
    // The cell's vertical alignment and its margins, from its paddings.
    void ApplyCellLayout(CTableCell& cell, const CWordTap& tap, int index, bool rowHoldsFloating) const;
    // True when a line of the row's cells anchors a frame that floats.
    bool HoldsFloatingObject(const std::vector<std::unique_ptr<CLineList>>& cells) const;
    // A table whose first row has a position: it floats there, and the text wraps around it.
    void PlaceFloatingTable(const CWordTap& tap, CFrame& frame) const;
    CRect WrapDistances(const CWordTap& tap, PositionBase base, int x, int width, int paperWidth, int x0) const;
    void MakeAnchorLine(CLineList& lines, CFrame& frame, const CWordTap& tap, int paraFormat);

    // Notes and comments.
    int32_t StoryStart(WordStory story) const;
    // The marker of a note reference or of the start of a note's text at the CP; none when there is none. A note's
    // number character may stand after other text of the note (the texts around the number that the editor writes).
    std::optional<CCharCell> ImportNoteReference(int32_t cp, bool isNumberCharacter);
    // The number of the note whose text holds the CP; 0 outside note text.
    int NoteNumberAt(int32_t cp) const;
    // A note area on the current page receives the footnotes; false when there is no body frame for it.
    bool MakeNoteArea();
    void StartEndnotes();
    void StartMemo(CLine& line);
    std::optional<CCharCell> ImportAnnotationMark();
    // The id of the memo field made of the next comment.
    int ImportMemo();
    std::wstring ReadStoryText(int32_t first, int32_t limit) const;

    // Headers and footers: kinds of the stories of a section, in their order.
    enum HeaderKind : unsigned
    {
        kEvenHeader = 0x1,
        kOddHeader = 0x2,
        kEvenFooter = 0x4,
        kOddFooter = 0x8,
        kFirstHeader = 0x10,
        kFirstFooter = 0x20,
    };
    struct HeaderStory
    {
        int32_t cp = 0;
        int32_t length = 0;
        bool met = false;
    };
    static HeaderStory SetupStory(int32_t cp, int32_t length, int32_t storiesEnd);
    // Converts a story into a header or footer frame on each page of [firstPage, endPage) that it serves.
    void ImportHeaderStory(unsigned kinds, const HeaderStory& story, int firstPage, int endPage);
    void ImportHeaderStoryOnPage(unsigned kinds, const HeaderStory& story, CPage& page);
    void KeepOnePageNumberCell(CLineList& lines);
    // The page numbering entry of the current page takes the look of a page number field, and the first such
    // field also its range and format.
    CPageNumberEntry* ApplyPageNumberField(int charFormat);
    void MovePageNumberToFooter(const CPage& page, const CFrame& footer);

    // Pictures: the bytes of a picture and the kind that the picture store keeps them as.
    struct PictureData
    {
        ByteVector bytes;
        PictureType type = PictureType::Unknown;
    };
    // Where a BLIP is: after an inline picture's descriptor, or at the delay offset of a store entry.
    enum class BlipStream
    {
        Data,
        Main,
    };
    // The BLIP of a picture store entry, at a position of its stream.
    std::optional<PictureData> ReadBlip(const CEscherBse& entry, uint64_t position, BlipStream stream) const;
    // The picture of an inline drawing; `shape` receives the properties of the shape in front of it.
    std::optional<PictureData> ReadDrawingPicture(uint64_t position, uint64_t end, CEscherShapeRecord& shape) const;
    // The picture frame of the current inline picture character; null when there is none.
    CFrame* ImportInlinePicture();
    // The frame of an inline picture character that names a shape but no picture.
    CFrame* ImportInlineShape(const CEscherShapeRecord& shape, ByteSpan picf);
    // The anchor cell of a picture or drawn object at the character; none when no frame is made.
    std::optional<CCharCell> ImportObjectAnchor(wchar_t code);

    void InitFrame(CFrame& frame, const CRect& rect, FramePlacement placement, bool withContent) const;

    // Drawn objects anchored in the text: floating pictures and text boxes.
    struct ShapeAnchor
    {
        int32_t spid = 0;
        CRect rect; // xaLeft, yaTop, xaRight, yaBottom
        int bx = 0, by = 0, wr = 0;
        int wrk = 0; // the sides where text may stand: both, left, right or the larger
        bool belowText = false;
    };
    // The anchors of a drawing by CP, and its top-level shapes by spid.
    struct ShapeAnchorIndex
    {
        std::unordered_map<int32_t, ShapeAnchor> anchors;
        std::unordered_map<int32_t, const CEscherShapeRecord*> shapes;
    };
    const ShapeAnchorIndex& GetShapeAnchors(bool header);
    std::optional<ShapeAnchor> FindShapeAnchor(int32_t cp);
    CFrame* ImportShapeAtAnchor(int32_t cp);
    CRect WrapDistancesNearMargins(const ShapeAnchor& anchor, CPoint offset, const CRect& wrap) const;
    // Where a line's anchor rectangle is measured from, in page twips; x0 is the section's left margin and y0 the
    // anchor paragraph's top.
    CPoint LineAnchorBase(const ShapeAnchor& anchor, int x0, int y0) const;
    // The frame of a shape, by its kind; `wrap` takes the wrap distances of its properties.
    std::unique_ptr<CFrame> ImportShape(const CEscherShapeRecord& shape, const CRect& rect, CRect& wrap, int depth);
    std::unique_ptr<CFrame> ImportGroupShape(const CEscherShapeRecord& group, const CRect& rect, int depth);
    std::unique_ptr<CFrame> ImportPictureShape(const CEscherShapeRecord& shape, const CRect& rect);
    static void ApplyPictureCrop(const CEscherShapeRecord& shape, CPictureFrame& frame);
    std::unique_ptr<CFrame> ImportLineShape(const CEscherShapeRecord& shape, const CRect& rect);
    std::unique_ptr<CFrame> ImportTextShape(const CEscherShapeRecord& shape, const CRect& rect);
    std::unique_ptr<CFrame> ImportFreeformShape(const CEscherShapeRecord& shape, const CRect& rect);
    // A text effect as a frame of its text, in one bold italic format.
    std::unique_ptr<CFrame> ImportWordArtShape(const CEscherShapeRecord& shape, const CRect& rect);
    // A picture frame of the store entry, in the outline of the shape that it fills.
    std::unique_ptr<CFrame> ImportPictureFill(const CEscherShapeRecord& shape, const CRect& rect, int entryIndex,
                                              CRect& wrap);
    // The text box story of the shape into the frame; false when the shape has none.
    bool ImportTextBoxStory(int32_t spid, CFrame& frame);
    // Wrap distances default to 180 twips at the sides; `wrap` is set by the shape's properties.
    void PlaceShapeFrame(CFrame& frame, const ShapeAnchor& anchor, const CRect& wrap);
    // A floating frame made from a drawn object goes beside those of its neighbours in the drawing's order.
    CFrame* AddShapeFrame(std::unique_ptr<CFrame> frame);
    // The shape's line, fill, text insets (when asked for) and wrap distances.
    void ApplyShapeProperties(const CEscherShapeRecord& shape, CDrawItem& item, CRect* insets, CRect& wrap) const;
    // What a shape's properties say beyond its look and margins.
    struct ShapeLook
    {
        bool flipH = false, flipV = false; // from its rotation
        int32_t shapeFlags = 0;            // non-zero: behind the text
        int pendingPicture = -1;           // the store entry (from 0) of a picture fill
        int32_t textFlow = 0;              // 1 and 5 run from the top down
        bool fitToText = false;            // the shape grows and shrinks with its text
    };
    // As above; an autoshape item also takes its adjust values, perspective and 3-D blocks.
    void ApplyShapeProperties(const CEscherShapeRecord& shape, CDrawItem& item, CRect* insets, CRect& wrap,
                              ShapeLook& look) const;
    // The 8 x 8 pattern of a pattern fill's picture; none when it matches no pattern.
    std::optional<int> ReadFillPattern(uint32_t blipIndex) const;

    // Positioned paragraphs: collected into a line list of their own while they share a frame.
    struct FramedParagraphs;
    bool IsPositionedParagraph() const;
    void ApplyFramedBorder(CFrame& frame, const CWordPap& pap);
    // At each paragraph start: ends a collection that this paragraph does not continue, and starts one.
    void FollowPositionedParagraphs();
    void StartFramedParagraphs();
    void NoteFramedLineWidth();
    void FinishFramedParagraphs();
    void PlaceFramedParagraph(CFrame& frame, const CWordPap& pap);
    int HalfWidthSpaceExcess(const CLineList& lines);
    // Gives the frames that a header's or footer's positioned paragraphs made their place on the page.
    void PlaceStoryFramedParagraphs(const CFrame& story);

    void PlaceBookmarkEnds(CLine& line, int32_t cp);
    void PlaceBookmarkStarts(CLine& line, int32_t cp);
    void CloseBookmarks();

    CWordParser* m_parser = nullptr;
    CProgressCtrl* m_progress = nullptr;
    CTavoWordDoc* m_document = nullptr;
    CWordWriter* m_writer = nullptr;

    // The page and frame that receive the text, and how much of the page is used (twips).
    CPage* m_currentPage = nullptr;
    CFrame* m_currentFrame = nullptr;
    int m_columnWidth = 0;
    int m_pageBodyHeight = 0;
    int m_usedHeight = 0;

    // The paragraph and line being built.
    int m_paragraphFirstLine = 0; // lines of the current frame before the paragraph
    int m_paraFormat = 0;
    int m_numberedFootnotes = 0; // the notes whose texts have their number marks so far
    int m_numberedEndnotes = 0;
    int m_linePosition = 0;
    int m_inlineHeight = 0;
    bool m_paragraphStart = true;
    bool m_pageBreak = false;
    // The paragraph that ended last: where its lines end, and what its neighbour of the same style must know.
    struct EndedParagraph
    {
        const CLineList* lines = nullptr;
        const CLine* last = nullptr;
        int lineCount = 0;
        uint16_t istd = 0;
        bool contextual = false;
    };
    EndedParagraph m_ended;
    bool m_latinFont = false;
    int m_charFormat = -1;
    int m_measuredFormat = -1;
    bool m_upperCase = false;  // the run is in capitals or small capitals
    bool m_special = false;    // the run's characters are special (fSpec)
    bool m_deletedRun = false; // the run is a deleted revision
    wchar_t m_symbol = 0;      // the run's symbol character

    StoryPlace m_story = StoryPlace::Main;
    int m_progressStep = 1; // characters
    int m_progressShown = -1;
    bool m_annotationInRun = false;
    int m_annotationCount = 0;

    // Lists: the last numbered level and override.
    std::vector<ListInstance> m_listInstances;
    const std::vector<CWordLstf>* m_lists = nullptr;
    std::vector<std::unique_ptr<CWordLvl>>* m_levels = nullptr;
    const std::vector<CWordLfo>* m_overrides = nullptr;
    int m_lastListLevel = -1;
    int m_lastListIlfo = -1;
    bool m_pageBreakPending = false; // a page is to be started at the paragraph end
    int32_t m_paragraphRunEnd = -1;  // the CP after the file's current paragraph, or -1

    // Fields and header text.
    std::vector<std::unique_ptr<OpenField>> m_fieldStack;
    bool m_inField = false;
    bool m_pageNumberState = false;
    bool m_suppressState = false;
    bool m_stopState = false;
    int m_tabCount = 0;

    // Bookmarks: the next start not yet reached, and those started and not yet ended.
    size_t m_nextBookmark = 0;
    std::vector<PendingBookmark> m_pendingBookmarks;
    std::vector<size_t> m_bookmarkOrder; // by start CP

    std::unique_ptr<PendingTable> m_table; // the innermost open table
    static constexpr int kMaxTableDepth = 8;
    std::unique_ptr<FramedParagraphs> m_framed;
    // The frames that the header or footer being read made of its positioned paragraphs.
    std::vector<int> m_storyFramedIds;
    int32_t m_anchorCp = 0;     // of the object anchor being converted
    int m_anchoredFrameId = -1; // of the frame that the last object anchor made
    std::optional<ShapeAnchorIndex> m_mainShapeAnchors;
    int32_t m_lastShapeFlags = 0; // of the last shape imported
    bool m_shapeHasStory = false; // the shape being imported found its text box story
    bool m_firstPageNumberField = true;
    // A page number of the story being read went to the page numbering rather than into the text.
    bool m_storyPageNumberApplied = false;
    std::optional<ShapeAnchorIndex> m_headerShapeAnchors;
    std::optional<CImportOrder> m_drawingOrder; // the keys of the drawing's shapes, once a frame is placed by them

    // The body page on which each section's text begins.
    std::vector<int> m_sectionFirstPages{1};
    bool m_sectionStartPending = false;
    // Column bands: the used height at which the page's last band begins, and the section whose band is to end at
    // the paragraph end.
    int m_bandTop = 0;
    std::optional<CWordSep> m_pendingBand;

    // The screen context that characters are measured in, and its font.
    struct MeasureContext;
    std::unique_ptr<MeasureContext> m_measure;
};
