#pragma once

#include "filters/docx/DocxBuilder.h"
#include "filters/docx/DocxPackage.h"
#include "filters/docx/DocxStory.h"
#include "filters/docx/DocxXml.h"
#include "filters/word/import/WordConverter.h"
#include "filters/word/records/WordPropertySet.h"
#include "model/format/FontTable.h"
#include "model/format/ParaFormat.h"
#include "model/frame/FrameType.h"
#include "tables/CellBorder.h"

// How deep tables and text boxes may nest, and how long a chain of based-on styles may be.
constexpr int kMaxDocxNesting = 16;
constexpr int kMaxStyleChain = 32;
// How deep content controls, revisions and other wrappers may nest.
constexpr int kMaxWrapping = 64;

// Run properties, each one only where a level of the style cascade sets it.
struct DocxRunProps
{
    std::optional<CString> font;
    std::optional<int> size; // twips
    std::optional<bool> bold, italic, strike, superscript, subscript, capitals;
    std::optional<WordUnderline> underline;
    std::optional<COLORREF> color;
    std::optional<COLORREF> background; // of a highlight or a shading; kNoColor for none

    void Apply(const DocxRunProps& over);
};

// Paragraph properties, likewise.
struct DocxParaProps
{
    std::optional<std::uint8_t> jc; // Word's paragraph alignment
    std::optional<int> left, right, indent, before, after;
    // Word's line spacing: a multiple of 240 twips, or twips, exact when negative.
    struct LineSpacing
    {
        int value = 240;
        bool multiple = true;
    };
    std::optional<LineSpacing> line;
    std::optional<bool> pageBreakBefore, contextualSpacing;
    std::optional<int> numId, level;
    // Tab stops as Word's paragraph properties give them: a position, an alignment (jc) and a leader (tlc).
    struct Tab
    {
        int position = 0;
        std::uint8_t jc = 0;
        std::uint8_t leader = 0;
    };
    std::optional<std::vector<Tab>> tabs;
    // Top, left, bottom, right; a side without a border is not present.
    std::optional<std::array<CWordBrc, 4>> borders;
    std::optional<COLORREF> shading; // kNoColor for none

    void Apply(const DocxParaProps& over);
};

// A relationship of a part.
struct DocxRelationship
{
    CString type;
    CString target;  // the part name, resolved; empty for an external target
    CString address; // an external target as written
    bool external = false;
};
using DocxRelationships = std::unordered_map<std::wstring, DocxRelationship>;

enum class DocxStory
{
    Body,
    Header,
    Footer,
    FirstHeader, // of a title page
    FirstFooter,
};

// A place in the text of a story's paragraph: the unit of its text before which something stands; SIZE_MAX for the
// paragraph's end.
// A cell of a table that holds a nested table, and its paragraph that anchors it.
struct DocxCellStep
{
    int cell = 0;
    size_t paragraph = 0;
    bool operator==(const DocxCellStep&) const = default;
};
struct DocxTextPlace
{
    DocxStory story = DocxStory::Body;
    size_t paragraph = 0; // in a table: the story's paragraph that anchors the (outermost) table
    size_t unit = 0;
    int cell = -1; // in a table: the cell, in reading order, and its paragraph
    size_t cellParagraph = 0;
    std::vector<DocxCellStep> outer; // in a nested table: the cells around it, outermost first

    // Whether both places are in the same paragraph.
    bool SameParagraph(const DocxTextPlace& other) const
    {
        return story == other.story && paragraph == other.paragraph && cell == other.cell &&
               cellParagraph == other.cellParagraph && outer == other.outer;
    }
};

// What a link points at, as the argument of a Word link field: a web or mail address, or a bookmark's name.
struct DocxLinkTarget
{
    CString argument;
    bool bookmark = false; // the argument names a bookmark of the document
};
// The target of a HYPERLINK field's instruction, read as the Word importer reads it; empty for another field.
DocxLinkTarget FieldLinkTarget(std::wstring_view instruction);

// The edges of a table or a cell that a border may stand on.
enum DocxEdge : size_t
{
    kEdgeTop,
    kEdgeLeft,
    kEdgeBottom,
    kEdgeRight,
    kEdgeInsideH,
    kEdgeInsideV,
    kEdgeCount,
};
using DocxBorderSet = std::array<std::optional<CWordBrc>, kEdgeCount>;

// The parts of a table that a table style may format apart, in the order in which they apply: a later one
// overrides an earlier one in the cells that both cover.
enum DocxTableRegion : size_t
{
    kRegionWholeTable,
    kRegionOddRows,
    kRegionEvenRows,
    kRegionFirstColumn,
    kRegionLastColumn,
    kRegionFirstRow,
    kRegionLastRow,
    kRegionCount,
};

// A drawing's frame and where it stands in the text. Drawings inside text boxes and nested tables stand at the end of
// the story's paragraph before them.
struct DocxAnchoredFrame
{
    DocxTextPlace place;
    DocxPlacedFrame placed;
};

// What the text builder knows nothing of, to be given to the story paragraphs after it ran: hyperlinks, bookmarks and
// page-number fields.
struct DocxLink
{
    DocxTextPlace start;
    size_t end = 0;
    DocxLinkTarget target;
};
struct DocxBookmarkMark
{
    DocxTextPlace place;
    CString name; // empty for an end
    int id = 0;   // pairs the start and the end
};
// A PAGE or NUMPAGES field: its result is one cell that shows the page's number or the count of pages.
struct DocxPageField
{
    DocxTextPlace place;
    wchar_t code = 0;
};

struct DocxTextLooks
{
    std::vector<DocxPageField> pageFields;
    std::vector<DocxLink> links;
    std::vector<DocxBookmarkMark> bookmarks;
};

// A header's or footer's text for a page that the finishing step does not reach: the paragraphs (the reader's own, or
// a story of the content), their page fields and links by paragraph, and the depth of the text in twips. Its
// drawings and bookmarks stay with the story's first use.
struct DocxStoryCopy
{
    const DocxParagraphs* paragraphs = nullptr;
    std::unique_ptr<DocxParagraphs> own;
    DocxTextLooks looks;
    int depth = 0;
    // The part it was read from, and whether it has drawings, which each page's copy reads anew.
    CString part;
    bool drawings = false;
};

// A header or footer part read on its own: its paragraphs, their looks and the frames of its drawings, by paragraph.
struct DocxStoryRead
{
    DocxParagraphs paragraphs;
    DocxTextLooks looks;
    std::vector<DocxAnchoredFrame> frames;
};

// The stories of a section by the pages they serve.
enum DocxStoryUse : size_t
{
    kDefaultStory,
    kFirstStory, // of a title page
    kEvenStory,  // of even pages, where the settings ask for them
    kStoryUseCount,
};

// The sections that begin a page of their own and those that follow it on the same page: the page set-up of the
// first, the body paragraph it begins with, the stories of its pages (indexes of copies, -1 for none) and how many
// pages its text is estimated to fill.
struct DocxPageRun
{
    CWordSep sep;
    bool titlePage = false;
    CWordSep titleSep; // that of its first page, when that is a title page
    size_t firstParagraph = 0;
    int pages = 1;
    std::array<int, kStoryUseCount> headers{-1, -1, -1};
    std::array<int, kStoryUseCount> footers{-1, -1, -1};
};

// The pages after the first that the sections and the even-page stories ask for; empty when the reflow can make
// every page from the first.
struct DocxPageLayout
{
    std::vector<DocxPageRun> runs; // the first is that of the first page
    std::vector<DocxStoryCopy> stories;
    bool evenPages = false; // even pages show the even stories
};

// Reads the parts of a package into the stories that the text builder turns into a body, mapping their properties
// through the Word importer's records into the staging body's formats; the section properties become the Word
// importer's too. The drawings become frames of the body at once, and are anchored
// in the text after it is built.
class CDocxReader : public IDocxPartSource
{
public:
    CDocxReader(const CDocxPackage& package, CDocBody& body)
        : m_package(package), m_body(body), m_converter(body, m_properties), m_builder(body, m_converter, *this)
    {
    }

    // The Word importer's mapping and pages, over the reader's section.
    CWordConverter& GetConverter() { return m_converter; }

    // False when the package has no well-formed main part. Throws CDocxXmlError.
    bool Read(DocxContent& content);

    // The section that the Word importer's pages take their set-up from.
    CWordSep& GetSection() { return m_properties.sep; }
    const DocxPageLayout& GetPageLayout() const { return m_layout; }
    // The indexes of the body's paragraphs that begin a new page.
    const std::vector<size_t>& GetPageBreaks() const { return m_pageBreaks; }
    std::vector<DocxAnchoredFrame>& GetAnchoredFrames() { return m_frames; }
    const DocxTextLooks& GetTextLooks() const { return m_looks; }

    // A header's or footer's part read again, as a story apart from the first page's, for a page of the section;
    // none when it cannot be read.
    std::optional<DocxStoryRead> ReadStoryPart(const CString& part, bool header, const CWordSep& sep);
    // The lines of a text box paragraph, in the body's formats.
    void ParseParagraph(const CXmlNode& p, CLineList& lines) override;
    std::optional<ByteVector> ReadRelatedPart(const CString& id) const override;

    // Twips of a measure in twentieths of a point, clamped to what a page can use.
    static int TwipsValue(const CString& text);
    static std::optional<bool> OnOff(const CXmlNode& node);
    static std::optional<COLORREF> HexColor(const CString& text);

private:
    // What a table style gives the cells of one region: their edges and fill, and the paragraph and run properties
    // of their text, which stand under the paragraph's style.
    struct TableCellLook
    {
        std::array<std::optional<CWordBrc>, 4> borders; // top, left, bottom, right
        std::optional<COLORREF> shading;
        DocxRunProps run;
        DocxParaProps para;

        void Apply(const TableCellLook& over);
    };
    // A table style's own properties, along its based-on chain.
    struct TableStyleLook
    {
        std::array<int32_t, 4> margins{kNoCellPadding, kNoCellPadding, kNoCellPadding, kNoCellPadding};
        int rowBand = 1; // rows in each band
        std::array<TableCellLook, kRegionCount> regions;
    };
    struct Style
    {
        CString basedOn;
        DocxRunProps run;
        DocxParaProps para;
        DocxBorderSet tableBorders;
        std::array<int32_t, 4> cellMargins{kNoCellPadding, kNoCellPadding, kNoCellPadding, kNoCellPadding};
        std::optional<int> rowBand;
        std::array<std::optional<TableCellLook>, kRegionCount> regions;
    };
    // The cell whose paragraphs are being read, of a table in a story's paragraphs.
    struct CellContext
    {
        const DocxParagraphs* paragraphs = nullptr;
        DocxStory story = DocxStory::Body;
        size_t anchor = 0;
        int cell = 0;
        std::vector<DocxCellStep> outer;
    };
    struct Level
    {
        CString format = L"decimal";
        CString text = L"%1.";
        int start = 1;
        std::optional<wchar_t> suffix = L'\t'; // after the number; none for nothing
        std::optional<int> left, indent;       // the level's own indents
        CString symbolFace;                    // the font of its text, where that is a symbol font
    };
    struct Numbering
    {
        std::vector<Level> levels;
        int ilfo = 0; // its override among the Word importer's list records
    };

    CString FindMainPart() const;
    DocxRelationships ReadRelationships(const CString& part) const;
    std::optional<CXmlPart> ParseOptionalPart(const CString& part) const;
    CString PartOfType(std::wstring_view typeEnd) const;
    void ReadTheme();
    // What the font table says of each face that is missing here, by its name.
    void ReadFontTable();
    // The font-table entry of a face: the installed face's own; for a face missing here, one that keeps its name
    // with what the file's font table says of it (pitch, family, character set, PANOSE number, other name), so that
    // the document is saved with the author's face and shows it in an installed face of its kind.
    CFontEntry FontEntryOf(const CString& face) const;
    void ReadStyles();
    void ReadNumbering();
    static Level ReadLevel(const CXmlNode& lvl);
    // Appends a list of nine levels to Word's list records.
    void AddWordList(int32_t listId, const std::vector<Level>& levels);
    // The level overrides of a w:num, applied to its levels; false when it has none.
    static bool ApplyLevelOverrides(const CXmlNode& num, std::vector<Level>& levels);
    static DocxRunProps ReadRunProps(const CXmlNode& rPr);
    static DocxParaProps ReadParaProps(const CXmlNode& pPr);
    CString ThemeFont(const CXmlNode& fonts) const;
    void ResolveStyle(const CString& id, DocxRunProps& run, DocxParaProps* para, int depth) const;
    // The body's edges and the distances of the header and footer from the paper's edge, as the file gives them.
    struct DocxMarginBands
    {
        int top = 0;
        int headerDistance = 0;
        int bottom = 0;
        int footerDistance = 0;
    };
    struct SectionProps
    {
        CWordSep sep;
        bool titlePage = false;
        bool continuous = false; // it begins on the page of the section before it
        std::optional<DocxMarginBands> bands;
        // The relationship ids of its header and footer stories by use, where it gives them.
        std::array<CString, kStoryUseCount> headers, footers;
    };
    static SectionProps ReadSectionProps(const CXmlNode& sectPr);
    void ReadSection(const CXmlNode& sectPr, DocxContent& content);
    // The w:sectPr of each body paragraph that ends a section, in order, then the body's own.
    static void CollectSections(const CXmlNode& parent, std::vector<CXmlNode>& into, int depth);
    // What of the body CollectSections needs: the elements it walks through, and each w:sectPr whole.
    static DocxXml::Keep SectionPathUse(std::wstring_view name);
    static void CollectSectionsOf(const CXmlNode& node, std::vector<CXmlNode>& into, int depth);
    // Those of the main part, copied into the tree, the body's own last (null when it has none); false when the part
    // is missing or has no body. Throws CDocxXmlError for a part that is not well formed.
    bool CollectBodySections(DocxXml::CTree& tree, std::vector<CXmlNode>& sections) const;
    // The body of the main part, read one child at a time.
    bool ReadBody(DocxParagraphs& paragraphs);
    void ReadSettings();
    // Moves on to the section after the one that the paragraph of the body ends.
    void EndSection(const DocxParagraphs& paragraphs);
    // The page runs after the first, the stories of each page and the pages that the text is estimated to fill.
    void BuildPageLayout(DocxContent& content);
    // The copy of a story for the later pages: of a story of the content, or of the part that the id names, read once.
    int StoryCopy(const CString& id, bool header, const DocxContent& content, const CWordSep& sep);
    static void MakeRoom(CWordSep& sep, const std::optional<DocxMarginBands>& bands, int headerDepth, int footerDepth);

    void ReadBlocks(const CXmlNode& parent, DocxParagraphs& paragraphs, int depth);
    void ReadBlock(const CXmlNode& node, DocxParagraphs& paragraphs, int depth);
    // Makes the paragraphs the story being read when they are the body, the header or the footer.
    void NoteStory(DocxParagraphs& paragraphs);
    void ReadParagraph(const CXmlNode& p, DocxParagraphs& paragraphs, int depth);
    // Whether the paragraph stands in a frame of its own (a frame property, not a drop capital) in a header or footer.
    bool IsFramedStoryParagraph(const CXmlNode& p, DocxParagraphs& paragraphs);
    // The paragraphs from p on that share its frame properties become one floating text frame, anchored at the start
    // of the paragraph after them; returns the last element read.
    CXmlNode ReadFramedParagraphs(const CXmlNode& p, DocxParagraphs& paragraphs, int depth);
    // The size of a frame of paragraphs: as its properties give it, or as its text is estimated to need.
    CSize FramedParagraphsSize(const CXmlNode& properties, const DocxParagraphs& framed);
    // The floating text frame of the paragraphs, placed as the frame properties ask; none for paragraphs of no lines.
    DocxPlacedFrame FramedParagraphsFrame(const CXmlNode& properties, const DocxParagraphs& framed,
                                          const DocxTextLooks& looks);
    // Reads one paragraph as a text box's, into paragraphs of its own, with their looks.
    void ReadBoxParagraph(const CXmlNode& p, DocxParagraphs& paragraphs, DocxTextLooks& looks);
    // Counts one more paragraph of the document against the input budget.
    void CountParagraph();
    // The properties of a paragraph and of its text, through its style, over the defaults.
    void ResolveParagraph(const CXmlNode& pPr, DocxParaProps& para, DocxRunProps& run) const;
    void ReadRuns(const CXmlNode& parent, DocxParagraphs& paragraphs, const DocxRunProps& paraRun, int depth);
    void ReadRun(const CXmlNode& r, DocxParagraphs& paragraphs, const DocxRunProps& paraRun, int depth);
    // The text that a run's element stands for, with no format chosen; none for an element that is not text.
    static std::optional<CDocxRunText> RunTextOf(const CXmlNode& node);
    // Appends a run's text in its own format, or in `shape` when it chose none.
    void AppendRunText(DocxParagraph& paragraph, const CDocxRunText& run, std::uint16_t format) const;
    void ReadRunContent(const CXmlNode& node, DocxParagraphs& paragraphs, std::uint16_t format, int depth);
    void ReadTable(const CXmlNode& tbl, DocxParagraphs& paragraphs, int depth);
    // Whether the paragraphs are the body's text, in a table or not; notes are referred to from there alone.
    bool InBodyText(const DocxParagraphs& paragraphs) const;
    // A w:footnoteReference or w:endnoteReference: the note's numbered marker, the first time its id is referred to.
    void AddNoteReference(const CXmlNode& reference, DocxParagraphs& paragraphs, std::uint16_t format, bool footnote);
    // The text of the referred notes of one kind, from their part, each numbered as its reference is.
    void ReadNotes(bool footnotes, DocxParagraphs& into);
    void AddFrames(std::vector<DocxPlacedFrame> frames, DocxParagraphs& paragraphs);
    // The place of the next unit of a story's paragraph; none in a table or a text box.
    std::optional<DocxTextPlace> StoryPlace(const DocxParagraphs& paragraphs) const;
    // The target of a w:hyperlink: the bookmark its anchor names, or its external target; empty for none.
    DocxLinkTarget HyperlinkTarget(const CXmlNode& hyperlink) const;
    void ReadLink(const CXmlNode& node, DocxParagraphs& paragraphs, const DocxRunProps& paraRun, int depth,
                  const DocxLinkTarget& target);
    void AddLink(const std::optional<DocxTextPlace>& start, const std::optional<DocxTextPlace>& end,
                 const DocxLinkTarget& target);
    // A field's begin, separator or end: a HYPERLINK field's result becomes a link.
    void ReadFieldChar(const CXmlNode& fieldChar, const DocxParagraphs& paragraphs);
    void ReadBookmark(const CXmlNode& node, const DocxParagraphs& paragraphs, bool start);
    DocxBorderSet TableBorders(const CXmlNode& tblPr) const;
    TableStyleLook ResolveTableStyle(const CString& id) const;
    // What a table style's regions give a cell, as the table's look switches them on.
    static TableCellLook CellLook(const TableStyleLook& style, const CXmlNode& tblLook, int row, int rows, int column,
                                  int columnEnd, int columns);
    // A run's properties as a style or a table style region gives them, with the face of a theme font.
    DocxRunProps ReadStyleRun(const CXmlNode& rPr) const;
    void ReadTableStyle(const CXmlNode& node, Style& style) const;
    void AddListNumber(DocxParagraph& paragraph, const DocxParaProps& props, std::uint16_t format);
    // The staging body's character format of the properties, through the Word importer's mapping.
    std::uint16_t FormatOf(const DocxRunProps& props);
    static CWordPap ToPap(const DocxParaProps& props);
    void ReadHeaderFooter(const CXmlNode& sectPr, DocxContent& content);
    // The depth of a header's or footer's text, in twips, estimating the lines of each paragraph from its text.
    int EstimateStoryDepth(const DocxContent& content, const DocxParagraphs& paragraphs, DocxStory story);
    // The same for the paragraphs [first, end) of a story on a page of the section, without a limit.
    // Text narrower than a wide character is counted as `narrowPercent` of its size wide.
    int64_t EstimateDepth(const CWordSep& sep, const DocxParagraphs& paragraphs, size_t first, size_t end,
                          DocxStory story, int narrowPercent);
    void MakeRoomForHeaderFooter(DocxContent& content);

    const CDocxPackage& m_package;
    CDocBody& m_body;
    CWordPropertySet m_properties;
    CWordConverter m_converter;
    CDocxBuilder m_builder;
    DocxContent* m_content = nullptr;
    // The last paragraph list of a story that a paragraph was read into, and its story.
    DocxParagraphs* m_storyParagraphs = nullptr;
    DocxStory m_story = DocxStory::Body;
    std::vector<DocxAnchoredFrame> m_frames;
    DocxTextLooks m_looks;
    std::optional<DocxMarginBands> m_bands;
    // The sections of the body in order, the one being read, and where the page runs after the first begin.
    std::vector<SectionProps> m_sections;
    size_t m_section = 0;
    std::vector<std::pair<size_t, size_t>> m_runStarts; // section, first body paragraph
    std::vector<size_t> m_sectionStarts{0};             // the first body paragraph of each section
    bool m_evenAndOddHeaders = false;
    DocxPageLayout m_layout;
    // The story copies already made, by the part they were read from.
    std::unordered_map<std::wstring, int> m_copiesByPart;
    std::optional<CellContext> m_cell;
    // The notes that the body refers to, by their ids in their part, numbered in the order of their references, and
    // Word's number format (nfc) of each kind.
    std::unordered_map<std::wstring, int> m_footnoteNumbers, m_endnoteNumbers;
    int m_footnoteFormat = 0;
    int m_endnoteFormat = 2; // lower-case Roman, Word's default for endnotes
    // The note whose text is being read: the kind of the marker that starts it, and its number.
    struct NoteText
    {
        CellFlag kind = CellFlag::None;
        int number = 0;
    };
    std::optional<NoteText> m_noteText;
    // What the table style gives the text of the cell being read; none outside a table.
    const TableCellLook* m_cellLook = nullptr;
    const DocxParagraphs* m_boxParagraphs = nullptr; // of the text box paragraph being read
    // The drawings in the line of the text box paragraph being read, which stand in that line.
    std::vector<DocxAnchoredFrame>* m_boxFrames = nullptr;
    struct OpenField
    {
        CString instruction;
        std::optional<DocxTextPlace> start; // of its result
        bool separated = false;
        bool pageField = false; // its result is being replaced by a page-number cell
    };
    // The page-number field whose result text is being read, and whether its cell stands already.
    struct PageFieldResult
    {
        wchar_t code = 0;
        bool placed = false;
    };
    std::optional<PageFieldResult> m_pageField;
    std::vector<OpenField> m_fields;
    size_t m_lostFields = 0;                                   // begun beyond the nesting limit
    std::unordered_map<std::wstring, std::uint16_t> m_formats; // by the key of their run properties
    bool m_capitals = false;                                   // the run being read is shown in capitals
    int m_depth = 0;
    CString m_mainPart;
    DocxRelationships m_relationships;
    std::unordered_map<std::wstring, Style> m_styles;
    CString m_defaultParagraphStyle;
    DocxRunProps m_defaultRun;
    DocxParaProps m_defaultPara;
    CString m_majorFont, m_minorFont, m_majorEastAsia, m_minorEastAsia;
    // The faces that the font table describes, by name, as entries of a face missing here.
    std::unordered_map<std::wstring, CFontEntry> m_faces;
    std::unordered_map<int, Numbering> m_numbering; // by numId
    // The numbering as Word's list records, which the Word importer's list code counts and numbers: a list of nine
    // levels for each abstract numbering, an override for each numbering.
    std::vector<CWordLstf> m_lists;
    std::vector<std::unique_ptr<CWordLvl>> m_listLevels;
    std::vector<CWordLfo> m_listOverrides;
    std::vector<size_t> m_pageBreaks;
    int m_wrapping = 0;
    size_t m_paragraphCount = 0;
    // The properties of every paragraph that gives none.
    std::shared_ptr<CWordPap> m_plainPap;
};
