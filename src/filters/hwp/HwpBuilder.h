#pragma once

#include "filters/hwp/HwpContent.h"

class CDocBody;
class CFrame;
class CLine;
class CLineList;
class CPage;
class CPictureFrame;
enum class ShapeType;
struct CColumnSet;
struct CCharFormat;
struct CParaFormat;

// Turns what an HWP reader found into a staging body: one page setup, the text in the first page's body frame (layout
// pages it), tables, pictures and text boxes standing in the text or floating, and the header and footer texts.
// The first page has a band for each set of columns that the file sets on it; the pages after it take the columns in
// force where the first one ends. The paragraphs from which the page numbers count again are left in the body for the
// document, which knows their pages once it has laid them out.
class CHwpBuilder
{
public:
    explicit CHwpBuilder(CDocBody& body) : m_body(body) {}

    void Build(const HwpContent& content);

    static CCharFormat ToCharFormat(const HwpCharShape& shape, int font);
    static CParaFormat ToParaFormat(const HwpParaShape& shape);

private:
    // One band of columns, of that height (0: the rest of the page).
    struct Band
    {
        HwpColumns columns;
        int height = 0;
        size_t firstParagraph = 0;
    };
    struct PagePlan
    {
        std::vector<Band> firstPage;
        std::optional<HwpColumns> following; // the columns of the pages after it; none when they are the same
    };
    static PagePlan PlanColumns(const HwpParagraphs& body, int bodyHeight);

    CPage& AddPage(const HwpPageSetup& setup, const std::vector<Band>& bands);
    static void SetColumns(CColumnSet& columns, CSize paper, const std::vector<Band>& bands);
    void FillBody(CLineList& lines, const HwpParagraphs& body, const std::vector<Band>& bands);
    void BreakBefore(CLineList& lines, bool newPage);
    void PlacePageNumber(const CPage& page, const HwpPageNumberPlace& place);
    void AddMarginFrames(CPage& page, const HwpParagraphs& headers, const HwpParagraphs& footers);
    void AddMarginFrame(CPage& page, bool header, const HwpParagraphs& paragraphs);
    void FillLines(CLineList& lines, const HwpParagraphs& paragraphs, int depth);
    void AddParagraph(CLineList& lines, const HwpParagraph& paragraph, int depth);
    std::uint16_t GetFormatIndex(int shape);
    std::unique_ptr<CFrame> MakeObject(const HwpObject& object, int depth);
    std::unique_ptr<CFrame> MakeTable(const HwpObject& object, int depth);
    std::unique_ptr<CFrame> MakePicture(const HwpObject& object);
    std::unique_ptr<CFrame> MakeTextBox(const HwpObject& object, int depth);
    std::unique_ptr<CFrame> MakeDrawing(const HwpObject& object);
    // A picture in the outline, which takes the style's line; the style's fill holds the picture.
    std::unique_ptr<CPictureFrame> MakePictureFill(const CRect& rect, ShapeType outline, const HwpDrawingStyle& style);
    void Float(CFrame& frame, const HwpFloat& place, const HwpParaShape& paragraph) const;
    void AnchorObject(CLine& line, int index, std::unique_ptr<CFrame> frame);

    // How far a numbering, or the bullets of one id, has counted; the levels share the list definition made at its
    // first paragraph.
    struct ListCount
    {
        std::array<int, kHwpListLevels> counters{};
        std::array<bool, kHwpListLevels> started{};
        int listDefId = 0;
    };
    struct ListNumber
    {
        std::wstring text; // the bullet or number, without its head
        int level = 0;
        std::optional<int> itemNumber; // of the first paragraph of a level
    };
    static constexpr wchar_t kHeadMark = 0xFFFF; // in a head's text, where the bullet or number stands
    // Counts the paragraph in its numbering.
    std::optional<ListNumber> MakeListNumber(const HwpParaShape& shape);
    const HwpBullet* FindBullet(const HwpParaShape& shape) const;
    // The head of the paragraph's numbering level; null for a paragraph without a number.
    const HwpParaHead* FindNumberHead(const HwpParaShape& shape) const;
    // The format of a bullet's cell: its own char shape's, or else that of the text after it, in the symbol face for a
    // bullet of that face.
    std::uint16_t GetBulletFormat(const HwpBullet& bullet, int textShape);
    // The width in twips that the text takes in cells of the format.
    int MeasureText(std::wstring_view text, int formatIndex);
    // Sets the tab stops that place a bullet or number in its head, `width` twips before the head's adjustment, and
    // the text after the head's gap, which a percentage takes of `size`; and the indents of a head that hangs the
    // following lines. Returns the head's text, with kHeadMark for the bullet or number.
    static std::wstring SetHead(const HwpParaHead& head, int width, int size, CParaFormat& format);
    static std::wstring FormatListNumber(const HwpNumbering& numbering, const ListCount& count, int level);
    int MakeListDef(const HwpParaShape& shape, const CParaFormat& paragraph, int format) const;
    void AddListNumber(CLine& line, const HwpParagraph& paragraph, CParaFormat& format, int shape);

    CDocBody& m_body;
    const HwpContent* m_content = nullptr;
    CPage* m_page = nullptr;
    bool m_inBody = false; // objects float only in the body's own paragraphs
    std::vector<std::optional<std::uint16_t>> m_formatOfShape;
    std::map<std::pair<HwpHeading, int>, ListCount> m_lists; // by heading kind and id
    std::map<std::pair<int, wchar_t>, int> m_charWidths;     // of the characters of numbers, by format and code
};
