#include "LayoutTest.h"

#include "framework/core/CodePage.h"
#include "layout/LayoutState.h"
#include "layout/measure/ContentWidths.h"
#include "layout/measure/LineGeometry.h"
#include "layout/measure/TextMeasure.h"
#include "layout/render/DrawContext.h"
#include "layout/render/RunAttributes.h"
#include "model/font/SystemFontList.h"
#include "model/format/FontTable.h"

namespace
{
using LineBreakingTest = CLayoutTest;

CParaFormat Aligned(ParaAlign alignment)
{
    return {.alignment = alignment};
}

CParaFormat WithTab(int position, TabKind kind)
{
    CParaFormat format;
    format.AddTab(position, 0, kind);
    return format;
}

// A line of this format holds exactly 42 syllables.
const CParaFormat kExactFit{.rightIndent = 104};
} // namespace

TEST_F(LineBreakingTest, AParagraphFillsLinesAtItsPitch)
{
    doc.LayOutText(Syllables(100));
    EXPECT_EQ(doc.GetCellCounts(), (std::vector{42, 42, 17}));
    for (int index = 0; index < 3; ++index)
    {
        const CLine& line = doc.Line(index);
        EXPECT_EQ(line.GetY(), 200 + 300 * index);
        EXPECT_EQ(line.StartsParagraph(), index == 0);
        EXPECT_EQ(line.EndsParagraph(), index == 2);
    }
    EXPECT_EQ(GetCharXInLine(doc, doc.Line(2), 99), 3200);
}

TEST_F(LineBreakingTest, AlignmentIndentsAndTabsPlaceTheCells)
{
    const struct
    {
        const char* name;
        std::wstring text;
        CParaFormat format;
        int line;
        int cell;
        int x;
    } cases[] = {
        {"centred", L"가", Aligned(ParaAlign::Center), 0, 0, 4152},
        {"right", L"가", Aligned(ParaAlign::Right), 0, 0, 8304},
        {"right, without the trailing blanks", L"가  ", Aligned(ParaAlign::Right), 0, 0, 8304},
        {"distributed", L"가 가", Aligned(ParaAlign::Distribute), 0, 2, 8304},
        {"spread", L"가가가", Aligned(ParaAlign::Spread), 0, 1, 4152},
        {"justified", Repeat(L"가가가 ", 13), {}, 0, 46, 8304},
        {"justified, last line", Repeat(L"가가가 ", 20), {}, 1, 4, 700},
        {"default tab", L"가\t가", {}, 0, 2, 800},
        {"right tab", L"\t가가", WithTab(4000, TabKind::Right), 0, 1, 3600},
        {"right tab beyond the margin", L"\t가가", WithTab(9000, TabKind::Right), 0, 1, 8600},
        {"centre tab", L"\t가가", WithTab(4000, TabKind::Center), 0, 1, 3800},
        {"decimal tab", L"\t가가.가", WithTab(4000, TabKind::Decimal), 0, 3, 4000},
        {"first-line indent", Syllables(50), {.firstIndent = 400, .leftIndent = 100}, 0, 0, 500},
        {"after a first-line indent", Syllables(50), {.firstIndent = 400, .leftIndent = 100}, 1, 0, 100},
        {"hanging indent", Syllables(50), {.firstIndent = -400, .leftIndent = 100}, 1, 0, 500},
        {"word spacing", L"가 가", {.wordSpacing = 50}, 0, 2, 350},
        {"blanks after a line break", L"가\v 가", {}, 1, 1, 100},
        {"a rule spans the line", L"가\f", {}, 1, 1, kBodyWidth},
        {"an optional hyphen takes no room", L"가\u00AD가", {}, 0, 2, 200},
    };
    for (const auto& test : cases)
    {
        doc.LayOutText(test.text, test.format);
        EXPECT_EQ(doc.Line(test.line).GetCellPosition(test.cell), test.x) << test.name;
    }
}

TEST_F(LineBreakingTest, BreakRulesChooseTheEndOfTheLine)
{
    const CParaFormat koreanWords{.flags = ParaFlag::KeepKoreanWords};
    const struct
    {
        const char* name;
        std::wstring text;
        CParaFormat format;
        int firstLineCells;
    } cases[] = {
        {"a closing bracket takes a character along", Syllables(42) + L")가가", kExactFit, 41},
        {"an opening bracket goes down", Syllables(41) + L"(가가", kExactFit, 41},
        {"a full stop hangs", Syllables(42) + L".가가", kExactFit, 43},
        {"blanks hang", Syllables(42) + L"   가", kExactFit, 45},
        {"the paragraph end hangs", Syllables(42), kExactFit, 43},
        {"an English word stays whole", Syllables(40) + L" international x", {}, 41},
        {"but breaks after a hyphen", Syllables(40) + L"a-international x", {}, 42},
        {"or after an optional one", Syllables(40) + L"a\u00ADinternational x", {}, 42},
        {"or after a dash", Syllables(40) + L"a\u2014international x", {}, 42},
        {"so do words of other alphabets",
         Syllables(40) + L" \u043C\u0435\u0436\u0434\u0443\u043D\u0430\u0440\u043E\u0434\u043D\u044B\u0439 x",
         {},
         41},
        {"Greek",
         Syllables(40) + L" \u03B1\u03BD\u03C4\u03B9\u03C0\u03C1\u03BF\u03C3\u03C9\u03C0\u03B5\u03C5\u03C4\u03B9\u03BA"
                         L"\u03CC\u03C2 x",
         {},
         41},
        {"Latin beyond ASCII",
         Syllables(40) + L" \u017Elu\u0165ou\u010Dk\u00E9ho\u017Elu\u0165ou\u010Dk\u00E9ho x",
         {},
         41},
        {"Korean words break anywhere", Syllables(39) + L" " + Syllables(9), {}, 43},
        {"unless they are protected", Syllables(39) + L" " + Syllables(9), koreanWords, 40},
        {"a word longer than the line is broken", Syllables(60), koreanWords, 42},
    };
    for (const auto& test : cases)
    {
        doc.LayOutText(test.text, test.format);
        EXPECT_EQ(doc.Line(0).GetCellCount(), test.firstLineCells) << test.name;

        // Laying the broken lines again must not move the break.
        const std::vector<std::string> first = doc.DescribeLayout();
        doc.LayOut();
        EXPECT_EQ(doc.DescribeLayout(), first) << test.name;
    }
}

TEST_F(LineBreakingTest, ALineShortenedByAnEditTakesWhatFitsFromTheNextLine)
{
    const CParaFormat koreanWords{.flags = ParaFlag::KeepKoreanWords};
    const CParaFormat englishWords{.flags = ParaFlag::KeepEnglishWords};
    const struct
    {
        const char* name;
        std::wstring text;
        CParaFormat format;
        int cut;
        int firstLineCells;
    } cases[] = {
        {"single characters", Syllables(100), {}, 5, 42},
        {"whole protected words", Repeat(L"가가가 ", 40), koreanWords, 2, 46},
        {"whole English words", Repeat(L"abcdefg ", 40), englishWords, 2, 94},
        {"blanks that now hang", Syllables(42) + L"     " + Syllables(60), {}, 3, 45},
        {"a closing bracket with its character", Syllables(43) + L")" + Syllables(50), kExactFit, 1, 41},
    };
    for (const auto& test : cases)
    {
        doc.LayOutText(test.text, test.format);
        doc.Line(0).GetCells().RemoveAt(0, test.cut);
        doc.Line(0).MarkForLayout();
        doc.LayOut();
        EXPECT_EQ(doc.Line(0).GetCellCount(), test.firstLineCells) << test.name;

        // The lines are broken as if the shorter text had been laid afresh.
        const std::vector<std::string> edited = doc.DescribeLayout();
        doc.LayOutText(std::wstring(test.text).erase(0, test.cut), test.format);
        EXPECT_EQ(edited, doc.DescribeLayout()) << test.name;
    }
}

TEST_F(LineBreakingTest, AFieldIsLaidAsOneUnitUnlessItMayBreak)
{
    const auto layOut = [&](int before, int inside, CellFlags flags) {
        doc.SetText(Syllables(before) + L"가가가");
        CCharCellArray& cells = doc.Line(0).GetCells();
        cells.InsertAt(before, doc.MakeCell(1, CellKind::Field, flags | CellFlag::FieldEnd));
        cells.InsertAt(before, doc.MakeCell(L'가', CellKind::Field, flags | CellFlag::FieldText), inside);
        cells.InsertAt(before, doc.MakeCell(1, CellKind::Field, flags | CellFlag::FieldStart));
        doc.LayOut();
        return doc.GetCellCounts();
    };
    EXPECT_EQ(layOut(40, 5, {}), (std::vector{40, 11}));
    EXPECT_EQ(layOut(0, 50, {}), (std::vector{52, 4}));
    EXPECT_EQ(layOut(40, 5, CellFlag::FieldCanBreak), (std::vector{43, 8}));
}

TEST_F(LineBreakingTest, ParagraphSpacingSeparatesParagraphs)
{
    doc.LayOutText(L"가\n\n가", {.spaceBefore = 300, .spaceAfter = 50});
    EXPECT_EQ(doc.Line(0).GetY(), 500);
    EXPECT_EQ(doc.Line(1).GetY(), 1150);
    EXPECT_EQ(doc.Line(1).GetAscent(), 200);
    EXPECT_EQ(GetLineBoxRect(doc, *doc.Line(0).GetFrame(), doc.Line(0)),
              CRect(kBodyLeft, kBodyTop + 300, kBodyLeft + kBodyWidth, kBodyTop + 650));
}

TEST_F(LineBreakingTest, VerticalLinesRunDownAndFollowLeftwards)
{
    CFrame& body = *doc.Page(1).GetBodyFrames().GetHead();
    body.SetDirection(TextDirection::Vertical);
    doc.SetText(L"abc" + Syllables(80));
    CCharFormat paired;
    paired.verticalFlags = VerticalTextFlag::PairLatin;
    for (int index = 0; index < 3; ++index)
        doc.Line(0).GetCells()[index].formatIndex = doc.GetCharFormats().FindOrAdd(paired);
    doc.LayOut();

    EXPECT_EQ(doc.Line(0).GetCellPosition(1), 0);
    EXPECT_EQ(doc.Line(0).GetCellPosition(3), 400);
    EXPECT_EQ(doc.GetCellCounts(), (std::vector{75, 9}));
    const CRect first = *GetLineBoxRect(doc, body, doc.Line(0));
    EXPECT_EQ(first.right, body.GetRect().right);
    EXPECT_EQ(first.Height(), body.GetHeight());
    EXPECT_EQ(GetLineBoxRect(doc, body, doc.Line(1))->right, first.left);
}

TEST_F(LineBreakingTest, WidthsFollowTheRulesOfEachLayout)
{
    CCharFormat format;
    const CCharCellArray latin = doc.MakeCells(L"a b");
    const CCharCellArray mixed = doc.MakeCells(L"가 b");
    const int fontSpace = GetCharWidthTwips(doc, format, L' ', &latin, 1);
    EXPECT_GT(fontSpace, 0);
    EXPECT_EQ(GetCharWidthTwips(doc, format, L' ', &mixed, 1), 100);
    doc.SetFlag(DF_FROM_WORD);
    EXPECT_EQ(GetCharWidthTwips(doc, format, L' ', &mixed, 1), fontSpace);

    format.attributes = CharAttr::Subscript;
    format.widthRatio = 75;
    EXPECT_EQ(GetCharWidthTwips(doc, format, L'漢'), 75);

    doc.SetFlag(DF_WEB_LAYOUT);
    doc.GetEngine().SetDpi(96, 96);
    const int onScreen = GetCharWidthTwips(doc, {}, L'W');
    EXPECT_GT(onScreen, 0);
    EXPECT_EQ(onScreen % 15, 0);
}

// A ".doc" that balances the widths of its scripts sets a blank in East Asian text at half the wide size, and one
// among words of an alphabet at the Latin face's own width. The text nearest before the blank decides, else the text
// after it; further blanks, punctuation and symbols are passed over.
TEST_F(LineBreakingTest, BlanksTakeTheWidthOfTheScriptAroundThem)
{
    CCharFormat format;
    format.latinFont = doc.GetFonts().AddFont(L"Times New Roman");
    const CCharCellArray latin = doc.MakeCells(L"a b");
    const int fontSpace = GetCharWidthTwips(doc, format, L' ', &latin, 1);
    ASSERT_LT(fontSpace, format.wideSize / 2 * 3 / 4) << "else the case shows nothing";
    const struct
    {
        std::wstring_view text;
        int blank;
        bool eastAsian;
    } cases[] = {
        {L"\u00E9 \u00E0", 1, false},  {L"\u0430 \u0431", 1, false}, {L"\u03B1 \u03B2", 1, false},
        {L"\u0416 b", 1, false},       {L"a.  B", 2, false},         {L"a.  B", 3, false},
        {L"a \u2013 b", 1, false},     {L"a \u2013 b", 3, false},    {L"\u201Ca\u201D (b", 3, false},
        {L"2016 \uAC00", 4, false},    {L"\u0430 \u6F22", 1, false}, {L"\uAC00 b", 1, true},
        {L"\uAC00:  \uAC01", 3, true}, {L" \u6F22", 0, true},        {L"\u00D7 \uAC00", 1, true},
        {L"\u3001 a", 1, true},
    };
    doc.SetFlag(DF_FROM_WORD);
    doc.SetFlag(DF_HALF_WIDTH_SPACES);
    for (const auto& test : cases)
    {
        SCOPED_TRACE(ToUtf8(test.text) + " at " + std::to_string(test.blank));
        const CCharCellArray cells = doc.MakeCells(test.text);
        EXPECT_EQ(GetCharWidthTwips(doc, format, L' ', &cells, test.blank),
                  test.eastAsian ? format.wideSize / 2 : fontSpace);
    }
    // HWP sets each blank at half the size, unless the face's own was asked for.
    doc.GetFlags().Set(DF_FROM_WORD | DF_HALF_WIDTH_SPACES, false);
    doc.SetFlag(DF_FROM_HWP);
    EXPECT_EQ(GetCharWidthTwips(doc, format, L' ', &latin, 1), format.wideSize / 2);
    format.backgroundFlags.Set(BackgroundFlag::UseFontSpace);
    EXPECT_EQ(GetCharWidthTwips(doc, format, L' ', &latin, 1), fontSpace);
}

// Letters of the alphabets beyond the single-byte range are set in the Latin face, as ASCII letters are: the wide face
// of fixed-pitch text is an East Asian one, which would give each of them a cell of the wide size. Hangul keeps the
// wide face.
TEST_F(LineBreakingTest, LettersOfAlphabetsAreSetInTheLatinFace)
{
    CCharFormat format;
    SetFixedPitch(format, doc.GetFonts());
    const int letter = GetCharWidthTwips(doc, format, L'a');
    ASSERT_LT(letter, format.wideSize * 3 / 4) << "else the case shows nothing";
    for (const wchar_t code : {L'\u0430', L'\u0416', L'\u03B1', L'\u0151'})
    {
        SCOPED_TRACE(static_cast<int>(code));
        EXPECT_EQ(GetCharWidthTwips(doc, format, code), letter);
        // And drawn in it.
        const CCharCell cell{doc.GetCharFormats().FindOrAdd(format), code};
        const std::optional<RunAttributes> run = BuildRunAttributes(CDrawContext(&doc), cell, format, false);
        ASSERT_TRUE(run);
        EXPECT_EQ(run->font.fontId, format.latinFont);
    }
    EXPECT_EQ(GetCharWidthTwips(doc, format, L'\uAC00'), format.wideSize);
}

// Widths are kept for each font of a document's table; they follow the face that the table names at that place now,
// and in another document the same place may name another face.
TEST_F(LineBreakingTest, WidthsFollowTheFaceThatTheFontTableNames)
{
    const CFontEntry& fixed = GetSystemFontList().FindByName(L"Courier New");
    const CFontEntry& proportional = GetSystemFontList().FindByName(L"Arial");
    CCharFormat format;
    format.SetFont(kLatinFontIndex);
    const auto narrowerThanM = [&](CTavoWordDoc& document) {
        return GetCharWidthTwips(document, format, L'i') < GetCharWidthTwips(document, format, L'm');
    };

    doc.GetFonts().SetAt(kLatinFontIndex, fixed);
    EXPECT_FALSE(narrowerThanM(doc));
    doc.GetFonts().SetAt(kLatinFontIndex, proportional);
    EXPECT_TRUE(narrowerThanM(doc));

    CLayoutDoc other;
    other.GetFonts().SetAt(kLatinFontIndex, fixed);
    EXPECT_FALSE(narrowerThanM(other));
    EXPECT_TRUE(narrowerThanM(doc));
}

// More fonts than the widths are kept for: the cache starts again, and gives the widths that it gave before.
TEST_F(LineBreakingTest, WidthsStayTheSameWhenMoreFontsAreMeasuredThanAreKept)
{
    const auto widthAt = [&](int size) {
        CCharFormat format;
        format.SetSize(size);
        return GetCharWidthTwips(doc, format, L'W');
    };
    // A pixel apart on the screen each, which text is measured on.
    constexpr int kStep = 15;
    constexpr int kSizes = 300;
    std::vector<int> first;
    for (int index = 0; index < kSizes; ++index)
        first.push_back(widthAt(kStep * (10 + index)));
    for (int index = 0; index < kSizes; ++index)
        ASSERT_EQ(widthAt(kStep * (10 + index)), first[index]) << index;
    EXPECT_LT(first.front(), first.back());
}

TEST_F(LineBreakingTest, PageNumbersAreWrittenInTheirForm)
{
    doc.LayOutText(Repeat(std::wstring(1, kPageBreakSign), 4));
    EXPECT_EQ(FormatPageNumberText(doc, 4, kUpperRomanPageCode), L"IV");
    EXPECT_EQ(FormatPageNumberText(doc, 4, kLowerRomanPageCode), L"iv");
    EXPECT_EQ(FormatPageNumberText(doc, 4, kPageCountCode), L"5");
    EXPECT_EQ(FormatRomanNumeral(1999), L"MCMXCIX");
    EXPECT_EQ(FormatRomanNumeral(5000), L"MMMCMXCIX");
}

TEST_F(LineBreakingTest, ContentWidthsAreTheLongestRunAndTheLongestLine)
{
    doc.SetText(Syllables(5) + L"\n" + Syllables(3), {.leftIndent = 30});
    const CFrame& body = *doc.Line(0).GetFrame();
    EXPECT_EQ(MeasureContentWidths(doc, body).minimum, 245);
    EXPECT_EQ(MeasureContentWidths(doc, body).maximum, 1045);

    doc.AddInlineObject({700, 100}, {&doc.Line(1), 1});
    EXPECT_EQ(MeasureContentWidths(doc, body).minimum, 745);
    EXPECT_EQ(MeasureContentWidths(doc, body).maximum, 1345);

    // A word of another alphabet is one run, as an English one is; it is no narrower than both its halves.
    const std::wstring halves[] = {L"\u043C\u0435\u0436\u0434\u0443", L"\u043D\u0430\u0440\u043E\u0434"};
    int widest = 0;
    for (const std::wstring& half : halves)
    {
        doc.SetText(half);
        widest = std::max(widest, MeasureContentWidths(doc, *doc.Line(0).GetFrame()).minimum);
    }
    doc.SetText(halves[0] + halves[1]);
    EXPECT_GT(MeasureContentWidths(doc, *doc.Line(0).GetFrame()).minimum, widest);
}

TEST_F(LineBreakingTest, AListNumberTakesTheSizeOfItsParagraphsFirstCharacter)
{
    // List text made while the paragraph was empty has the size of the paragraph end, here a larger one.
    doc.LayOutText(L"l 가나\n가나");
    CCharFormat large = doc.GetCharFormats().GetAt(0);
    large.wideSize = large.latinSize = 2 * large.wideSize;
    const int largeIndex = doc.GetCharFormats().FindOrAdd(large);
    CLine& listed = doc.Line(0);
    listed.SetListDefNumber(1);
    for (const int index : {0, 1})
    {
        CCharCell& cell = listed.GetCells()[index];
        cell = MakeCharCell(doc.GetCharFormats(), cell.code, index == 0 ? largeIndex : 0, CellKind::Character,
                            CellFlag::ListNumber);
    }
    listed.MarkForLayout();
    doc.LayOut();

    const CCharFormat& bullet = listed.GetCells()[0].GetFormat();
    EXPECT_EQ(bullet.wideSize, large.wideSize / 2);
    EXPECT_EQ(bullet.latinSize, large.latinSize / 2);
    EXPECT_TRUE(listed.GetCells()[0].IsListNumber());
    EXPECT_EQ(listed.GetAscent(), doc.Line(1).GetAscent());
}
