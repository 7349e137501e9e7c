#include "ModelTesting.h"

#include "framework/gdi/DC.h"

#include "model/util/CharCodes.h"
#include "model/util/Charset.h"
#include "model/util/DateText.h"
#include "model/util/DrawUtilities.h"
#include "model/util/NumberText.h"

TEST(NumberText, CountsInEachStyle)
{
    const std::tuple<int, int, const wchar_t*> cases[] = {
        {-5, 0, L"-5"},  {1994, 1, L"MCMXCIV"}, {4000, 1, L"MMMCMXCIX"}, {0, 1, L"0"},      {49, 2, L"xlix"},
        {0, 3, L""},     {52, 3, L"AZ"},        {703, 3, L"AAA"},        {27, 4, L"aa"},    {15, 5, L"가가"},
        {10, 7, L"一○"}, {16, 8, L"①①"},        {14, 14, L"㈍"},         {10, 15, L"일영"}, {1, 127, L""},
    };
    for (const auto& [value, style, text] : cases)
        EXPECT_EQ(FormatNumberText(value, static_cast<NumberingStyle>(style)), text);
}

TEST(DateText, FollowsThePattern)
{
    using enum DateClass;
    const std::tuple<const wchar_t*, DateClass, WORD, const wchar_t*> cases[] = {
        {L"a h", Korean, 13, L"오후 1"},
        {L"a h", Korean, 12, L"오후 12"},
        {L"hh:mm:s a", English, 9, L"09:30:5 AM"},
        {L"EEEE, MMMM d, yyyy AD", English, 0, L"Sunday, March 8, 2009 AD"},
        {L"yyMMdd (EEE) EEEE", Cjk, 0, L"090308 (日) 日曜日"},
        {L"MMM yyy", Korean, 0, L"Mar "},
        {L"aa h", Cjk, 9, L"午前午前 9"},
    };
    for (const auto& [pattern, dateClass, hour, text] : cases)
        EXPECT_EQ(FormatDateTime(pattern, dateClass, SYSTEMTIME{2009, 3, 0, 8, hour, 30, 5, 0}), text);
}

TEST(Charset, NamesAndPagesTellTheCodePage)
{
    for (const auto& [name, codePage] : {std::pair{L"ISO-8859-1", 28591u},
                                         {L"_iso-2022-jp$sio", 50222u},
                                         {L"cp500", 775u},
                                         {L"x-unicode-2-0-utf-8", 65001u},
                                         {L"klingon", 0u}})
        EXPECT_EQ(CharsetToCodePage(name), codePage);

    const std::pair<const char*, UINT> pages[] = {
        {"<HEAD><META name=a><META HTTP-EQUIV=Content-Type CONTENT=\"text/html; charset = EUC-KR;x\">", 51949},
        {"<head><meta charset=big5 http-equiv='content-type' content='a;charset=gbk'>", 936},
        {"<head><meta charset=\"shift_jis\"/>", 932},
        {"<meta charset=big5>\xC3\xA9", CP_UTF8},
        {"<head><meta charset=klingon>\xC3", CP_UTF8},
        {"\xC3\x41", 0},
        {"\x80", 0},
        {"\xF8\x80\x80\x80\x80", 0},
    };
    for (const auto& [page, codePage] : pages)
        EXPECT_EQ(DetectMetaCharset(page), codePage) << page;
}

TEST(Charset, MissingCodePagesUseARelative)
{
    EXPECT_EQ(CodePageToString("\xB0\xA1", 51949), L"가");
    EXPECT_EQ(WideToCodePage(51949, L"가"), "\xB0\xA1");
    EXPECT_EQ(CodePageToString("\xA4\xA2", 51932), L"あ");
    EXPECT_EQ(CodePageToString("plain", 12345), L"plain");
}

TEST(CharCodes, WalkTheKoreanTable)
{
    EXPECT_EQ(Cp949CodeToUnicode(0xB0A1), L'가');
    EXPECT_EQ(KsCodeAdvance(0xB0A1, 1), 0xB0A2);
    EXPECT_EQ(KsCodeAdvance(0xB0FE, 1), 0xB1A1);
    EXPECT_EQ(MultiByteToCodes("a\r\nb\r"), (std::vector<std::uint16_t>{97, 10, 98, 13}));
}

// A code without a lead byte is a character of a single-byte face, up to the face's last one.
TEST(CharCodes, SingleByteCodesPassAsTheyAre)
{
    for (const std::uint16_t code : {0x41, 0xA7, 0xFE, 0xFF})
    {
        EXPECT_EQ(Cp949CodeToUnicode(code), code);
        EXPECT_EQ(AnsiCodeToUnicode(code), code);
    }
}

TEST(PlaneGeometry, AnglesTurnCounterClockwiseOnTheScreen)
{
    for (const auto& [to, angle] : {std::pair{CPoint(10, -10), 45},
                                    {CPoint(-10, 10), 225},
                                    {CPoint(0, 5), 270},
                                    {CPoint(-5, 0), 180},
                                    {CPoint(10, 10), 315},
                                    {CPoint(), 0}})
        EXPECT_NEAR(GetLineAngle({}, to), angle, 1e-6);
    EXPECT_EQ(RotatePoint({}, {100, 0}, 90), CPoint(0, -100));
}

TEST(DrawUtilities, EmptyRectangleTakesTheSizeOfTheTextAndNullOneDrawsNothing)
{
    CBitmapDC dc(nullptr, CSize(200, 100));
    ASSERT_TRUE(dc.IsValid());
    const TextAppearance appearance{.faceName = L"Arial", .height = 20};
    CRect empty(10, 10, 10, 10);
    DrawFormattedText(dc, empty, L"measured", DT_LEFT | DT_SINGLELINE, appearance);
    EXPECT_EQ(empty.TopLeft(), CPoint(10, 10));
    EXPECT_GT(empty.Width(), 0);
    EXPECT_GT(empty.Height(), 0);

    CRect null;
    DrawFormattedText(dc, null, L"nothing", DT_LEFT | DT_SINGLELINE, appearance);
    EXPECT_TRUE(null.IsRectNull());
}
