#include "WordTesting.h"
#include "filters/word/import/FormatMapping.h"
#include "filters/word/records/WordDop.h"
#include "filters/word/records/WordPropertySet.h"
#include "model/DocBody.h"
#include "model/font/FontLineClass.h"
#include "model/font/SystemFontList.h"

namespace
{
LOGFONTW Font(std::wstring_view face)
{
    LOGFONTW font{};
    std::ranges::copy(face, font.lfFaceName);
    return font;
}

struct Mapping
{
    CDocBody body;
    CWordPropertySet properties;
    CWordFormatMapper mapper{body, properties};

    CParaFormat Paragraph(const CWordPap& pap)
    {
        CParaFormat format;
        mapper.ConvertPap(format, pap);
        return format;
    }
    CCharFormat Character(const CWordChp& chp)
    {
        CCharFormat format;
        mapper.ConvertChp(format, chp);
        return format;
    }
};
} // namespace

TEST(WordMappingTest, FontsResolveByName)
{
    Mapping mapping;
    const std::optional<LOGFONTW> fonts[] = {Font(L"Arial"), Font(L"Serif"), Font(L"바탕"), std::nullopt};
    ASSERT_TRUE(mapping.mapper.ImportFonts(fonts));
    EXPECT_EQ(mapping.body.GetFonts().GetCount(), 2);
    EXPECT_EQ(mapping.mapper.FontIndexFromFtc(0), 0);
    EXPECT_EQ(mapping.mapper.FontIndexFromFtc(1), 0);
    EXPECT_EQ(mapping.mapper.FontIndexFromFtc(2), 1);
    EXPECT_EQ(mapping.mapper.FontIndexFromFtc(3), 0);
    EXPECT_EQ(mapping.mapper.FontIndexFromFtc(40), 0);
    EXPECT_FALSE(mapping.mapper.ImportFonts({}));
}

// Latin text of a face that is missing here takes an installed face of the kind that the font table gives it; its
// East Asian text and the line height of its paragraph keep the face that the file names.
TEST(WordMappingTest, AMissingFaceKeepsItsNameAndDrawsInAFaceOfItsKind)
{
    Mapping mapping;
    const std::optional<LOGFONTW> fonts[] = {Font(L"Times New Roman"), Font(L"Calibri")};
    const CWordFormatMapper::FaceInfo faces[] = {{}, {CString(), {2, 15, 5, 2, 2, 2, 4, 3, 2, 4}}};
    ASSERT_TRUE(mapping.mapper.ImportFonts(fonts, faces));
    CWordChp chp;
    chp.ftcAscii = chp.ftcFE = 1;
    chp.hps = 22;
    const CCharFormat format = mapping.Character(chp);
    const CFontTable& table = mapping.body.GetFonts();
    EXPECT_EQ(table.GetFaceName(format.wideFont), L"Calibri");
    EXPECT_EQ(table.GetFaceName(format.latinFont), L"Calibri");
    const LOGFONTW drawn = table.GetLogFont(format.latinFont, {.height = 20});
    const CFontEntry* shown = GetSystemFontList().FindInstalled(drawn.lfFaceName);
    ASSERT_TRUE(shown) << drawn.lfFaceName;
    EXPECT_EQ(shown->logFont.lfPitchAndFamily & 0xF0, FF_SWISS) << drawn.lfFaceName;
    EXPECT_EQ(drawn.lfHeight, -20);
    // An installed face is its own.
    EXPECT_EQ(std::wstring(table.GetLogFont(mapping.mapper.FontIndexFromFtc(0), {.height = 20}).lfFaceName),
              L"Times New Roman");

    // On a document grid, a paragraph without its own line height takes the face's.
    mapping.properties.sep.clm = 1;
    mapping.properties.sep.dyaLinePitch = 360;
    mapping.mapper.paragraphCharFormat = format;
    mapping.mapper.latinOnly = true;
    CWordPap pap;
    pap.fUsePgsuSettings = 1;
    pap.fMultLinespace = 0;
    pap.dyaLine = 0;
    EXPECT_EQ(mapping.Paragraph(pap).lineSpacing, GetLineHeightPercent(GetFontLineClass(L"Calibri", kLatinLineClass)));
}

TEST(WordMappingTest, IndentsAndLineSpacing)
{
    Mapping mapping;
    CWordPap pap;
    pap.dxaLeft = 720;
    pap.dxaLeft1 = -360;
    CParaFormat format = mapping.Paragraph(pap);
    EXPECT_EQ(format.leftIndent, 360);
    EXPECT_EQ(format.firstIndent, -360);
    pap.dxaLeft = 400;
    EXPECT_EQ(mapping.Paragraph(pap).leftIndent, 0);

    struct Case
    {
        int16_t dyaLine;
        int16_t multiple;
        int16_t hps;
        int percent;
    };
    const Case cases[] = {{240, 1, 20, 130},  {480, 1, 20, 260}, {360, 1, 20, 195},
                          {-240, 0, 24, 100}, {480, 0, 24, 200}, {0, 0, 24, 130}};
    for (const Case& test : cases)
    {
        CWordPap spacing;
        spacing.dyaLine = test.dyaLine;
        spacing.fMultLinespace = test.multiple;
        mapping.properties.chp.hps = test.hps;
        const CParaFormat result = mapping.Paragraph(spacing);
        EXPECT_EQ(result.lineSpacingKind, LineSpacingKind::Percent);
        EXPECT_EQ(result.lineSpacing, test.percent) << test.dyaLine;
    }
    // A grid without a pitch is no grid.
    mapping.properties.sep.clm = 3;
    mapping.properties.sep.dyaLinePitch = 0;
    mapping.properties.chp.hps = 20;
    EXPECT_EQ(mapping.Paragraph(CWordPap()).lineSpacing, 130);
    mapping.properties.sep.dyaLinePitch = 360;
    EXPECT_GT(mapping.Paragraph(CWordPap()).lineSpacing, 0);
}

TEST(WordMappingTest, AlignmentTabsAndBorders)
{
    Mapping mapping;
    CWordPap pap;
    const std::pair<int, ParaAlign> alignments[] = {{0, ParaAlign::Left},   {1, ParaAlign::Center},
                                                    {2, ParaAlign::Right},  {3, ParaAlign::Justify},
                                                    {4, ParaAlign::Spread}, {9, ParaAlign::Left}};
    for (const auto& [jc, alignment] : alignments)
    {
        pap.jc = static_cast<uint8_t>(jc);
        EXPECT_EQ(mapping.Paragraph(pap).alignment, alignment);
    }
    pap.AddTab(1440, 2 | 1 << 3); // right, dotted
    pap.AddTab(720, 1);           // centre
    const CParaFormat tabs = mapping.Paragraph(pap);
    EXPECT_EQ(tabs.tabs[0].position, 720);
    EXPECT_EQ(tabs.tabs[0].kind, TabKind::Center);
    EXPECT_EQ(tabs.tabs[1].position, 1440);
    EXPECT_EQ(tabs.tabs[1].kind, TabKind::Right);
    EXPECT_EQ(tabs.tabs[1].leader, '.');
    EXPECT_EQ(tabs.GetTabCount(), 2);

    const std::pair<int16_t, int> widths[] = {{4, 0}, {12, 20}, {24, 60}};
    for (const auto& [eighths, twips] : widths)
    {
        CWordPap bordered;
        bordered.brcBottom.borderType = 3;
        bordered.brcBottom.lineWidth = eighths;
        bordered.brcBottom.color = 6;
        const CParaFormat format = mapping.Paragraph(bordered);
        EXPECT_EQ(format.borderWidth, twips);
        EXPECT_EQ(format.borderSides, BorderSide::Bottom);
        EXPECT_EQ(format.borderStyle, 6);
        EXPECT_EQ(format.borderColor, RGB(255, 0, 0));
    }
    mapping.mapper.noBorder = true;
    CWordPap shaded;
    shaded.brcTop.borderType = 1;
    EXPECT_TRUE(mapping.Paragraph(shaded).borderSides.IsEmpty());
}

TEST(WordMappingTest, TextColours)
{
    Mapping mapping;
    CWordChp chp;
    chp.ico = 6;
    EXPECT_EQ(mapping.Character(chp).textColor, RGB(255, 0, 0));
    chp.cv = RGB(1, 2, 3);
    EXPECT_EQ(mapping.Character(chp).textColor, RGB(1, 2, 3));
    chp.cv = 0xFF000000; // automatic
    chp.ico = 0;
    EXPECT_EQ(mapping.Character(chp).textColor, kBlack);

    // Automatic text on a dark paragraph is white, on a light one black.
    mapping.properties.pap.shading = std::make_unique<CWordShd>();
    mapping.properties.pap.shading->ParseShd80(9 << 5); // dark blue behind, clear
    EXPECT_EQ(mapping.Character(chp).textColor, kWhite);
    mapping.properties.pap.shading->ParseShd80(16 << 5);
    EXPECT_EQ(mapping.Character(chp).textColor, kBlack);

    chp.icoHighlight = 7;
    const CCharFormat highlighted = mapping.Character(chp);
    EXPECT_TRUE(highlighted.HasBackColor());
    EXPECT_EQ(highlighted.backColor, RGB(255, 255, 0));

    CWordChp sized;
    sized.hps = 21;
    sized.fBold = 1;
    sized.kul = 3;
    sized.iss = 1;
    const CCharFormat format = mapping.Character(sized);
    EXPECT_EQ(format.wideSize, 210);
    EXPECT_TRUE(format.Has(CharAttr::Bold));
    EXPECT_TRUE(format.Has(CharAttr::Underline));
    EXPECT_EQ(format.underlineShape, UnderlineShape::Double);
    EXPECT_TRUE(format.Has(CharAttr::Superscript));
    EXPECT_EQ(mapping.mapper.CharFormatIndexFromChp(sized), mapping.mapper.CharFormatIndexFromChp(sized));

    EXPECT_EQ(IcoToColor(3), 0xC0C000u);
    EXPECT_EQ(IcoToColor(0x123456), 0x123456u);
}

// A symbol face's code becomes the character it shows; one that the table lacks stays for the face to draw.
TEST(WordMappingTest, SymbolCodesShowTheirCharacters)
{
    const std::tuple<wchar_t, std::wstring_view, bool, std::optional<wchar_t>> cases[] = {
        {0xF0FC, L"Wingdings", true, L'\u2714'},     {0xF0B7, L"Symbol", true, L'\u2022'},
        {0xF061, L"Symbol", false, L'\u03B1'},       {0xF0A7, L"Symbol", true, L'\u2663'},
        {0xF0B3, L"Symbol", true, L'\u2265'},        {0xF030, L"Wingdings", true, L'\x30'},
        {0xF030, L"Wingdings", false, std::nullopt}, {0xF0FC, L"Arial", true, std::nullopt},
        {0x00B7, L"Symbol", true, std::nullopt},
    };
    for (const auto& [code, face, drawnInFace, shown] : cases)
        EXPECT_EQ(CWordFormatMapper::MapSymbolChar(code, face, drawnInFace), shown) << static_cast<int>(code);
}

TEST(WordMappingTest, StylesKeepTheirBases)
{
    Mapping mapping;
    const std::optional<LOGFONTW> fonts[] = {Font(L"Arial")};
    mapping.mapper.ImportFonts(fonts);
    CWordStdArray styles;
    const auto add = [&](std::wstring_view name, uint16_t base, int16_t next) {
        auto style = std::make_unique<CWordStd>();
        style->sgc = 1;
        style->SetName(name.data(), name.size());
        style->istdBase = base;
        style->istdNext = next;
        styles.push_back(std::move(style));
    };
    add(L"Normal", kNoBaseStyle, 0);
    styles.push_back(nullptr);
    add(L"Heading", 0, 0);
    styles.back()->props->pap.jc = 1;
    CWordStshi header;
    header.cstd = 3;
    mapping.mapper.ImportStyles(styles, header);
    const CStyleSheet& sheet = mapping.body.GetStyles();
    ASSERT_EQ(sheet.GetCount(), 2);
    const CStyle* heading = sheet.FindByName(L"Heading");
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->basedOnId, mapping.mapper.StyleIdFromIstd(0));
    EXPECT_EQ(heading->paraFormat.alignment, ParaAlign::Center);
    EXPECT_EQ(mapping.mapper.StyleIdFromIstd(1), kNormalStyleId);
    EXPECT_EQ(mapping.mapper.StyleIdFromIstd(2), heading->id);
}

TEST(WordMappingTest, DocumentOptions)
{
    Mapping mapping;
    CWordDop dop;
    dop.typography->flags = 2 << 1;
    mapping.mapper.SetDocumentProperties(&dop);
    mapping.mapper.SetDocumentOptions();
    EXPECT_EQ(mapping.body.GetFlags().GetField(DF_IMPORT_OPTIONS), 2);
    EXPECT_TRUE(mapping.body.GetFlags().Has(DF_HALF_WIDTH_SPACES));
}
