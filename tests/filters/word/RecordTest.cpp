#include "WordTesting.h"
#include "filters/word/records/FieldClassifier.h"
#include "filters/word/records/WordDop.h"
#include "filters/word/records/WordFib.h"
#include "filters/word/records/WordPropertySet.h"
#include "filters/word/records/WordStd.h"
#include "filters/word/records/WordUnits.h"
#include "framework/core/Archive.h"
#include "framework/core/File.h"

namespace
{
template <class Record>
ByteVector Written(const Record& record)
{
    CMemFile file;
    CArchive archive(file, CArchive::Mode::Store);
    record.Write(archive);
    return file.Detach();
}

std::vector<uint16_t> Opcodes(const ByteVector& grpprl)
{
    std::vector<uint16_t> opcodes;
    WalkGrpprl(grpprl, [&](const CSprm& sprm) {
        opcodes.push_back(sprm.opcode);
        return true;
    });
    return opcodes;
}
} // namespace

TEST(WordUnitsTest, NumbersAndColours)
{
    EXPECT_DOUBLE_EQ(FixedToDouble(static_cast<int32_t>(0xFFFF0000)), -1.0);
    EXPECT_DOUBLE_EQ(FixedToDouble(static_cast<int32_t>(0xFFFE8000)), -1.5);
    EXPECT_DOUBLE_EQ(FixedToDouble(0x00018000), 1.5);
    EXPECT_EQ(HundredthsMmToTwips(100), 57);
    EXPECT_EQ(HundredthsMmToTwips(2540), 1440);
    EXPECT_EQ(RgbToWordColorIndex(0x000000), 0);
    EXPECT_EQ(RgbToWordColorIndex(0xC0C000), 3);
    EXPECT_EQ(RgbToWordColorIndex(0xFFFF00), 0);
    EXPECT_EQ(RgbToWordColorIndex(0x0000FF), 6);
    EXPECT_EQ(BorderStyleToBrcType(2), 7);
    EXPECT_EQ(BorderStyleToBrcType(10), 0);
    EXPECT_THROW(ReadLE16(Hex("01"), 0), CArchiveException);
    EXPECT_EQ(ReadLE32(Hex("00 78 56 34 12"), 1), 0x12345678u);
}

TEST(WordUnitsTest, PatternBitmapIsWhiteWithBlackBits)
{
    const CGlobalMemory dib = MakePatternDib(8);
    const CGlobalLock lock(dib.Get());
    const auto bytes = lock.GetBytes();
    ASSERT_GE(bytes.size(), 80u);
    EXPECT_EQ(ReadLE32(bytes, 0), 40u);
    EXPECT_EQ(ReadLE32(bytes, 40), 0x00FFFFFFu);
    EXPECT_EQ(ReadLE32(bytes, 44), 0u);
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(bytes[48 + 4 * row], row % 2 == 0 ? 0x22 : 0x88);
    EXPECT_FALSE(MakePatternDib(48));
}

TEST(WordUnitsTest, BlipsDropOnlyHeadersThatAreThere)
{
    ByteVector wmf = Hex("D7 CD C6 9A");
    wmf.resize(22 + 100, 7);
    const auto placeable = PrepareBlipData(wmf, PictureType::Wmf);
    ASSERT_TRUE(placeable);
    EXPECT_TRUE(placeable->compressed);
    EXPECT_EQ(placeable->uncompressedSize, 100u);

    // Random bytes do not shrink; they still come out whole.
    ByteVector noise(3000);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    const auto plain = PrepareBlipData(noise, PictureType::Emf);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->uncompressedSize, noise.size());
    EXPECT_GT(plain->bytes.size(), 0u);

    ByteVector bitmap = Hex("42 4D 00 00 00 00 00 00 00 00 36 00 00 00 28 00 00 00");
    bitmap.resize(14 + 40 + 4);
    const auto withHeader = PrepareBlipData(bitmap, PictureType::Bmp);
    ASSERT_TRUE(withHeader);
    EXPECT_EQ(withHeader->blipType, PictureType::Bmp);
    EXPECT_EQ(withHeader->bytes.size(), 44u);
    const ByteVector dib(bitmap.begin() + 14, bitmap.end());
    const auto withoutHeader = PrepareBlipData(dib, PictureType::Bmp);
    ASSERT_TRUE(withoutHeader);
    EXPECT_EQ(withoutHeader->bytes.size(), 44u);
}

// A drawing's picture store has no kind for GIF or TIFF: such a picture is stored as a PNG of the same pixels.
TEST(WordUnitsTest, GifAndTiffBlipsBecomePng)
{
    const ByteVector gif =
        Hex("474946383961 0100 0100 80 00 00 000000 FFFFFF 2C 0000 0000 0100 0100 00 02 02 4401 00 3B");
    // One grey pixel, uncompressed, in a strip of its own.
    ByteVector tiff = Hex("4949 2A00 08000000 0900"
                          "0001 0300 01000000 0100 0000  0101 0300 01000000 0100 0000"
                          "0201 0300 01000000 0800 0000  0301 0300 01000000 0100 0000"
                          "0601 0300 01000000 0100 0000  1101 0400 01000000 7A000000"
                          "1501 0300 01000000 0100 0000  1601 0300 01000000 0100 0000"
                          "1701 0400 01000000 01000000  00000000  80");
    const std::pair<const ByteVector&, PictureType> cases[] = {{gif, PictureType::Gif}, {tiff, PictureType::Tiff}};
    for (const auto& [bytes, type] : cases)
    {
        const auto blip = PrepareBlipData(bytes, type);
        ASSERT_TRUE(blip) << int(type);
        EXPECT_EQ(blip->blipType, PictureType::Png);
        ASSERT_GE(blip->bytes.size(), 8u);
        EXPECT_EQ(ByteVector(blip->bytes.begin(), blip->bytes.begin() + 8), Hex("89504E470D0A1A0A"));
    }
}

TEST(WordRecordTest, FixedLayouts)
{
    CWordBrc border;
    border.Parse(Hex("08 01 05 FF"), 0);
    EXPECT_EQ(border.lineWidth, 8);
    EXPECT_EQ(border.borderType, 1);
    EXPECT_EQ(border.color, 5);
    EXPECT_EQ(border.spacing, 31);
    EXPECT_EQ(border.frame, 1);
    CWordBrc unset;
    unset.Reset(true);
    EXPECT_EQ(unset.PackBrc80(), 0xFF000000u);

    CWordShd shading;
    shading.ParseShd80(0);
    EXPECT_EQ(shading.foreground, kAutomaticShadingColor);
    EXPECT_EQ(shading.background, kAutomaticShadingColor);
    // Black is a colour in the long form; only the automatic value is automatic.
    shading.ParseShd(Hex("00 00 00 00  00 00 00 FF  01 00"), 0);
    EXPECT_EQ(shading.foreground, 0u);
    EXPECT_EQ(shading.background, kAutomaticShadingColor);
    EXPECT_EQ(shading.pattern, 1);

    CWordTlp tlp;
    tlp.Parse(Hex("05 00 3F 01"), 0);
    EXPECT_EQ(tlp.style, 5);
    EXPECT_EQ(std::vector<int>({tlp.borders, tlp.shading, tlp.font, tlp.color, tlp.bestFit, tlp.headerRows, tlp.lastRow,
                                tlp.headerColumns, tlp.lastColumn}),
              std::vector<int>({1, 1, 1, 1, 1, 1, 0, 0, 1}));

    CWordAnld anld;
    ByteVector anldBytes(56);
    anldBytes[5] = 0x0B;
    anld.Parse(anldBytes, 0);
    EXPECT_EQ(anld.underline, 3);
    EXPECT_EQ(anld.color, 1);

    CWordPcd piece;
    piece.Parse(Hex("00 00 00 08 00 40 34 12"), 0);
    EXPECT_EQ(piece.complex, 0);
    EXPECT_EQ(piece.modifierIndex, 0x1A);
    EXPECT_EQ(piece.modifierValue, 0x12);
    EXPECT_TRUE(piece.IsCompressed());
    EXPECT_EQ(piece.GetTextOffset(), 0x400u);
}

TEST(WordRecordTest, ListLevelAdvancesPastItsParts)
{
    ByteVector bytes(28);
    bytes.insert(bytes.end(), {2, 0, 0, 0, '.', 0}); // the text: placeholder 0 and a full stop
    size_t offset = 0;
    CWordLvl empty;
    empty.Parse(Hex("01000000 00 00 000000000000000000 00 00000000 00000000 00 00 0000 0000"), offset);
    EXPECT_EQ(offset, 30u);

    offset = 0;
    CWordLvl level;
    level.Parse(bytes, offset);
    EXPECT_EQ(offset, 28u + 2 + 4);
    EXPECT_EQ(level.text, std::wstring(L"\0.", 2));
    size_t cut = 0;
    EXPECT_THROW(level.Parse(ByteSpan(bytes).first(31), cut), CArchiveException);
}

TEST(WordSprmTest, OperandSizes)
{
    // Fixed sizes by spra, a one-byte length, sprmTDefTable's 16-bit one and sprmPChgTabs' computed one.
    const std::pair<ByteVector, std::vector<uint16_t>> cases[] = {
        {Hex("3508 01  4A43 1800  0324 01"), {0x0835, 0x434A, 0x2403}},
        {Hex("0DC6 03 00 01 02  3508 01"), {0xC60D, 0x0835}},
        {Hex("08D6 0600 01 0000 0000  3508 01"), {0xD608, 0x0835}},
        {Hex("15C6 FF 01 1000 0500 01 2000 00  3508 01"), {0xC615, 0x0835}},
        {Hex("26D6 02 08010000  3508 01"), {0xD626, 0x0835}},
        // sprmTDefTable10's length is 16-bit, as sprmTDefTable's.
        {Hex("06D6 0400 01 02 03  3508 01"), {0xD606, 0x0835}},
        {Hex("3508 01  4A43 18"), {0x0835}}, // a trailing fragment is left out
    };
    for (const auto& [grpprl, opcodes] : cases)
        EXPECT_EQ(Opcodes(grpprl), opcodes);
}

TEST(WordSprmTest, TogglesFollowTheStyle)
{
    const std::tuple<int16_t, uint8_t, int16_t> cases[] = {
        {1, 1, 1}, {0, 1, 1}, {1, 0, 0}, {1, 0x80, 1}, {0, 0x80, 0}, {1, 0x81, 0}, {0, 0x81, 1},
    };
    for (const auto& [style, operand, expected] : cases)
    {
        CWordChp styleChp;
        styleChp.fBold = style;
        CWordChp chp(styleChp);
        chp.Apply(OneSprm({0x35, 0x08, operand}), &styleChp);
        EXPECT_EQ(chp.fBold, expected) << int(style) << " " << int(operand);
    }
}

TEST(WordSprmTest, CharacterModifiers)
{
    CWordChp chp;
    const std::pair<int, int> sizes[] = {{19, 18}, {21, 21}, {20, 20}, {48, 48}};
    for (const auto& [given, expected] : sizes)
    {
        chp.Apply(OneSprm({0x43, 0x4A, static_cast<uint8_t>(given), 0}));
        EXPECT_EQ(chp.hps, expected);
    }
    chp.Apply(OneSprm(Hex("4F4A 0300")));
    chp.Apply(OneSprm(Hex("7068 FF000000")));
    chp.Apply(OneSprm(Hex("6648 1241")));
    EXPECT_EQ(chp.ftcAscii, 3);
    EXPECT_EQ(chp.cv, 0xFFu);
    ASSERT_TRUE(chp.shading);
    EXPECT_EQ(chp.shading->foreground, 0x12u);
    EXPECT_EQ(chp.shading->pattern, 0x10);
    // sprmCHpsPos is a signed word: a raise beyond 127 half-points keeps its size and direction.
    const std::pair<ByteVector, int> positions[] = {
        {Hex("4548 FAFF"), -6}, {Hex("4548 C800"), 200}, {Hex("4548 38FF"), -200}};
    for (const auto& [sprm, expected] : positions)
    {
        chp.Apply(OneSprm(sprm));
        EXPECT_EQ(chp.hpsPos, expected);
    }
    // A paragraph modifier changes nothing in a character record.
    const CWordChp before(chp);
    chp.Apply(OneSprm(Hex("0324 01")));
    EXPECT_EQ(chp.hps, before.hps);
}

TEST(WordSprmTest, TabChangesStaySorted)
{
    CWordPap pap;
    // Adds 720 centred and 1440 right.
    pap.Apply(OneSprm(Hex("0DC6 08 00 02 D002 A005 01 02")));
    EXPECT_EQ(pap.itbdMac, 2);
    EXPECT_EQ(pap.rgdxaTab[0], 720);
    EXPECT_EQ(pap.rgdxaTab[1], 1440);
    EXPECT_EQ(pap.tabJc[0], 1);
    EXPECT_EQ(pap.tabJc[1], 2);
    // Deletes 720 and adds 360 and 1080.
    pap.Apply(OneSprm(Hex("0DC6 0A 01 D002 02 6801 3804 00 00")));
    EXPECT_EQ(pap.itbdMac, 3);
    EXPECT_EQ(std::vector<int>(pap.rgdxaTab.begin(), pap.rgdxaTab.begin() + 3), std::vector<int>({360, 1080, 1440}));
    // sprmPChgTabs deletes within a tolerance.
    pap.Apply(OneSprm(Hex("15C6 06 01 6E01 0A00 00")));
    EXPECT_EQ(pap.itbdMac, 2);
    EXPECT_EQ(pap.rgdxaTab[0], 1080);
}

TEST(WordSprmTest, ParagraphModifiers)
{
    CWordPap pap;
    EXPECT_EQ(pap.ilvl, 0);
    pap.Apply(OneSprm(Hex("5B24 00")));
    EXPECT_EQ(pap.fDyaBeforeAuto, 0);
    pap.Apply(OneSprm(Hex("5B24 01")));
    EXPECT_EQ(pap.fDyaBeforeAuto, 1);
    pap.Apply(OneSprm(Hex("1264 1000 0000")));
    EXPECT_EQ(pap.dyaLine, 16);
    EXPECT_EQ(pap.fMultLinespace, 0);
    pap.Apply(OneSprm(Hex("5E84 D002")));
    pap.Apply(OneSprm(Hex("6084 98FE")));
    EXPECT_EQ(pap.dxaLeft, 720);
    EXPECT_EQ(pap.dxaLeft1, -360);
    // An old list description that is too short for its fields is left out.
    pap.ApplyGrpprl(Hex("3EC6 02 0101"));
    EXPECT_EQ(pap.anld.numberFormat, 0);
    // The later border and shading forms, which follow the older ones, give RGB colours; a short one changes nothing.
    pap.ApplyGrpprl(Hex("2664 0801 0600 50C6 08 99663300 0C03 2000 51C6 02 0102"));
    EXPECT_EQ(pap.brcBottom.color, 0x336699);
    EXPECT_EQ(pap.brcBottom.colorIsRgb, 1);
    EXPECT_EQ(pap.brcBottom.lineWidth, 12);
    EXPECT_EQ(pap.brcBottom.borderType, 3);
    EXPECT_EQ(pap.brcBottom.shadow, 1);
    EXPECT_FALSE(pap.brcRight.IsPresent());
    // A sunk line, which only the later form holds, keeps the stand-in of the older form.
    pap.ApplyGrpprl(Hex("2764 0612 0F01 51C6 08 000000FF 061A 0400"));
    EXPECT_EQ(pap.brcRight.borderType, 0x12);
    EXPECT_EQ(pap.brcRight.color, 15);
    EXPECT_EQ(pap.brcRight.colorIsRgb, 0);
    pap.ApplyGrpprl(Hex("2D44 0600 4DC6 0A 000000FF C0804000 0400"));
    ASSERT_TRUE(pap.shading);
    EXPECT_TRUE(pap.shading->rgb);
    EXPECT_EQ(pap.shading->foreground, 0xFF000000u);
    EXPECT_EQ(pap.shading->background, 0x4080C0u);
    EXPECT_EQ(pap.shading->pattern, 4);
}

TEST(WordSprmTest, SectionAndTableModifiers)
{
    CWordSep sep;
    sep.ApplySepx(Hex("03F2 02 E803  04F2 02 6801  03F2 63 0100  03F2 2C 6400  04F2 2C 3200"));
    EXPECT_EQ(sep.rgdxaColumnWidthSpacing[4], 1000);
    EXPECT_EQ(sep.rgdxaColumnWidthSpacing[5], 360);
    EXPECT_EQ(sep.rgdxaColumnWidthSpacing.back(), 100); // the last column's width; no space follows it

    CWordTap tap;
    // Three cells of 1000 twips from 0, each with a TC80.
    ByteVector define = Hex("08D6 4600 03 0000 E803 D007 B80B");
    define.resize(define.size() + 3 * 20);
    define[13 + 20] = 0x01; // the second cell is the first of a horizontal merge
    tap.Apply(OneSprm(define));
    EXPECT_EQ(tap.itcMac, 3);
    EXPECT_EQ(tap.rgdxaCenter[3], 3000);
    EXPECT_EQ(tap.rgtc[1].firstMerged, 1);

    tap.Apply(OneSprm(Hex("2BD6 02 02 03")));
    EXPECT_EQ(tap.rgtc[2].verticalRestart, 1);
    tap.Apply(OneSprm(Hex("20D6 07 00 02 21 08010000")));
    EXPECT_EQ(tap.cellBorders[0][0].borderType, 1);
    EXPECT_EQ(tap.cellBorders[1][0].borderType, 1);
    EXPECT_EQ(tap.cellDiagonals[0][1].borderType, 1);
    EXPECT_EQ(tap.cellDiagonals[0][0].borderType, 0);
    EXPECT_EQ(tap.cellBorders[0][1].borderType, 0);
    EXPECT_EQ(tap.cellBorders[2][0].borderType, 0);
    tap.Apply(OneSprm(Hex("32D6 06 01 03 02 03 6400")));
    EXPECT_EQ(tap.cellPadding[1][1], 100);
    EXPECT_EQ(tap.cellPadding[1][0], kNoCellPadding);
    EXPECT_EQ(tap.cellPadding[0][1], kNoCellPadding);
    // sprmTSetBrc10: a cell index, then a BRC80 for that cell's top border.
    tap.Apply(OneSprm(Hex("26D6 02 08010000")));
    EXPECT_EQ(tap.rgtc[2].top.borderType, 1);
    EXPECT_EQ(tap.rgtc[1].top.borderType, 0);
    tap.Apply(OneSprm(Hex("2256 00 01")));
    EXPECT_EQ(tap.itcMac, 2);
    EXPECT_EQ(tap.rgdxaCenter[1], 1000);
    EXPECT_EQ(tap.rgdxaCenter[2], 2000);
    // Cell indexes beyond the row change nothing.
    tap.Apply(OneSprm(Hex("2456 40 FF")));
    EXPECT_EQ(tap.itcMac, 2);
}

TEST(WordSprmTest, CellsMoveOnlyInARowEnd)
{
    // sprmTInsert and sprmTDxaCol act in the paragraph that ends a row, once the row has cells.
    const ByteVector define = Hex("08D6 0A00 03 0000 E803 D007 B80B");
    const ByteVector insert = Hex("2176 01 01 F401"), width = Hex("2376 00 02 F401");
    struct Case
    {
        bool defined, rowEnd;
        ByteVector sprm;
        int itcMac;
        std::vector<int16_t> boundaries;
    };
    const Case cases[] = {
        {true, true, insert, 4, {0, 1000, 1500, 2500, 3500}},
        {true, false, insert, 3, {0, 1000, 2000, 3000}},
        {false, true, insert, 0, {0}},
        // Boundary 2 = boundary 0 + 500; the later ones stay.
        {true, true, width, 3, {0, 1000, 500, 3000}},
        {true, false, width, 3, {0, 1000, 2000, 3000}},
    };
    for (const Case& test : cases)
    {
        CWordPropertySet set;
        set.pap.fTtp = test.rowEnd ? 1 : 0;
        if (test.defined)
            set.ApplyPapx(define);
        set.ApplyPapx(test.sprm);
        EXPECT_EQ(set.tap.itcMac, test.itcMac);
        for (size_t i = 0; i < test.boundaries.size(); ++i)
            EXPECT_EQ(set.tap.rgdxaCenter[i], test.boundaries[i]) << i;
    }
}

// The row modifiers whose operands name a range of cells or a side mask are read by the layout that their opcodes
// give them in the file, so that the cells of a stored row keep their places.
TEST(WordSprmTest, CellRangeModifiersFollowTheStoredLayout)
{
    const ByteVector define = Hex("08D6 0A00 03 0000 E803 D007 B80B");
    CWordTap tap;
    tap.Apply(OneSprm(define));
    // sprmTDxaLeft moves the whole row so that its first cell starts there; the widths stay.
    tap.Apply(OneSprm(Hex("0196 F401")));
    EXPECT_EQ(std::vector<int16_t>(tap.rgdxaCenter.begin(), tap.rgdxaCenter.begin() + 4),
              std::vector<int16_t>({500, 1500, 2500, 3500}));
    // sprmTMerge and sprmTSplit: the first cell of the range and the ones merged into it.
    tap.Apply(OneSprm(Hex("2456 01 03")));
    EXPECT_EQ(std::vector<int>({tap.rgtc[0].firstMerged, tap.rgtc[1].firstMerged, tap.rgtc[2].merged}),
              std::vector<int>({0, 1, 1}));
    tap.Apply(OneSprm(Hex("2556 01 03")));
    EXPECT_EQ(tap.rgtc[1].firstMerged + tap.rgtc[2].merged, 0);
    // sprmTSetShd80 shades a range; sprmTSetShdOdd80 every other cell of one.
    tap.Apply(OneSprm(Hex("2776 01 02 0004")));
    EXPECT_EQ(std::vector<int>({tap.rgshd[0].pattern != 0, tap.rgshd[1].pattern != 0, tap.rgshd[2].pattern != 0}),
              std::vector<int>({0, 1, 0}));
    tap.Apply(OneSprm(Hex("2876 00 03 0004")));
    EXPECT_EQ(std::vector<int>({tap.rgshd[0].pattern != 0, tap.rgshd[2].pattern != 0}), std::vector<int>({0, 0}));
    // sprmTTextFlow and sprmTVertAlign: a range, then the value.
    tap.Apply(OneSprm(Hex("2976 02 03 0100")));
    EXPECT_EQ(std::vector<int>({tap.rgtc[0].vertical, tap.rgtc[2].vertical}), std::vector<int>({0, 1}));
    tap.Apply(OneSprm(Hex("2CD6 03 00 02 01")));
    EXPECT_EQ(std::vector<int>({tap.rgtc[0].verticalAlign, tap.rgtc[1].verticalAlign, tap.rgtc[2].verticalAlign}),
              std::vector<int>({1, 1, 0}));
    // sprmTCellPaddingDefault: the side mask is top 1, left 2, bottom 4, right 8, as for a cell's own padding.
    tap.Apply(OneSprm(Hex("34D6 06 00 01 0A 03 6400")));
    EXPECT_EQ(std::vector<int>(tap.defaultPadding.begin(), tap.defaultPadding.end()),
              std::vector<int>({kNoCellPadding, 100, kNoCellPadding, 100}));
}

// The page-number place, the paper trays and the column count are 16-bit in the file; a byte would cut 720 to 208.
TEST(WordSprmTest, SectionWordsAreReadWhole)
{
    CWordSep sep;
    sep.ApplySepx(Hex("0750 0F01  0850 0701  0B50 0200  0FB0 6801  10B0 A005  27D2 07 01 0000 00000000"));
    EXPECT_EQ(sep.dmBinFirst, 0x010F);
    EXPECT_EQ(sep.dmBinOther, 0x0107);
    EXPECT_EQ(sep.ccolM1, 2);
    EXPECT_EQ(sep.dyaPgn, 360);
    EXPECT_EQ(sep.dxaPgn, 1440);
    EXPECT_EQ(sep.fPropRMark, 1);
}

TEST(WordSprmTest, LineNumberStepSharesTheHeaderFlags)
{
    CWordSep sep;
    sep.ApplySepx(Hex("1430 05  1550 0300"));
    EXPECT_EQ(sep.grpfIhdt, 3);
}

TEST(WordPropertySetTest, HugePapxIsReadOnce)
{
    CWordPropertySet set;
    int reads = 0;
    set.readHugePapx = [&](uint32_t position) {
        ++reads;
        EXPECT_EQ(position, 0x10u);
        return Hex("0324 02  4666 10000000"); // justified, then itself again
    };
    set.ApplyPapx(Hex("4666 10000000"));
    EXPECT_EQ(set.pap.jc, 2);
    EXPECT_EQ(reads, 1);
}

TEST(WordFibTest, DefaultsAndMovingTables)
{
    CWordFib fib;
    const ByteVector bytes = Written(fib);
    ASSERT_EQ(bytes.size(), kFibSize);
    EXPECT_EQ(ReadLE16(bytes, 0), 0xA5ECu);
    EXPECT_EQ(ReadLE16(bytes, 2), 193u);
    EXPECT_EQ(ReadLE16(bytes, 10), 0x5200u);
    EXPECT_EQ(bytes[19], 0x10);
    EXPECT_EQ(ReadLE16(bytes, 152), 108u);
    EXPECT_EQ(ReadLE32(bytes, FibFcOffset(FibTable::Dop)), 629u);
    EXPECT_EQ(ReadLE32(bytes, FibLcbOffset(FibTable::Dop)), 500u);
    EXPECT_EQ(ReadLE32(bytes, FibLcbOffset(FibTable::SttbSavedBy)), 0u);
    const CWordFibView view(bytes);
    EXPECT_TRUE(view.Has(FibFlag::WhichTableStream));
    EXPECT_EQ(view.GetStoryLength(WordStory::Main), 1);

    fib.SetLength(FibTable::PlcffndRef, 10);
    fib.SetLength(FibTable::PlcffndRef, 14);
    EXPECT_EQ(fib.Get(FibTable::PlcffndTxt).fc, 146u);
    EXPECT_EQ(fib.Get(FibTable::PlcffndRef).fc, 132u);
    EXPECT_EQ(fib.Get(FibTable::Dop).fc, 643u);
    fib.SetLength(FibTable::SttbfFfn, 300);
    EXPECT_EQ(fib.Get(FibTable::Dop).fc, 609u);
    EXPECT_EQ(fib.Get(FibTable::Clx).fc, 288u);
}

TEST(WordDopTest, DefaultsWriteTheirWordsAndReadBack)
{
    const CWordDop dop;
    const ByteVector bytes = Written(dop);
    ASSERT_EQ(bytes.size(), kDop97Size);
    const std::pair<size_t, uint16_t> words[] = {{0, 0x0020},  {2, 0x0004},   {4, 0x0800},  {6, 0x1888},
                                                 {10, 794},    {14, 360},     {52, 0x0004}, {54, 0x1003},
                                                 {82, 0x0321}, {410, 0x0012}, {494, 2},     {400, 1701}};
    for (const auto& [offset, value] : words)
        EXPECT_EQ(ReadLE16(bytes, offset), value) << offset;
    EXPECT_EQ(ReadLE16(bytes, 92), 34u);
    EXPECT_EQ(ReadLE16(bytes, 96), 0x21u);

    ByteVector changed = bytes;
    changed[20] = 0x55;
    changed[480] = 0x66;
    CWordDop read;
    read.Parse(changed);
    EXPECT_EQ(Written(read), changed);
    EXPECT_FALSE(read.extension);

    CWordDop shortDop;
    ByteVector old(kDop95Size);
    old[10] = 0x40;
    shortDop.Parse(old);
    EXPECT_EQ(shortDop.dxaTab, 0x40);
    EXPECT_EQ(shortDop.grid->xaGrid, 1701);

    changed.resize(kDop97Size + 10);
    changed[kDop97Size + 9] = 0x80; // fDntBlnSbDbWid of the later options
    read.Parse(changed);
    ASSERT_TRUE(read.extension);
    EXPECT_TRUE(read.extension->DontBalanceWidths());
}

TEST(WordStdTest, ReadsTheStoredBaseSize)
{
    CWordStshi header;
    header.cbSTDBaseInFile = 18;
    // A paragraph style based on nothing, named "Ab", with bold and centred text.
    ByteVector bytes = Hex("0000 F1FF 0200 0000 0000 0000 0000 0000 0000");
    bytes.insert(bytes.end(), {2, 0, 'A', 0, 'b', 0, 0, 0});
    const ByteVector upxs = Hex("0500 0000 0324 01 00  0300 3508 01 00");
    bytes.insert(bytes.end(), upxs.begin(), upxs.end());
    CWordStdArray earlier;
    CWordStd style;
    style.Parse(bytes, earlier, header);
    EXPECT_EQ(style.GetName(), L"Ab");
    ASSERT_TRUE(style.props);
    EXPECT_EQ(style.props->pap.jc, 1);
    EXPECT_EQ(style.props->chp.fBold, 1);

    // The same style in the 10-byte form, based on the first.
    header.cbSTDBaseInFile = 10;
    ByteVector shortForm = Hex("0000 0100 0200 0000 0000");
    shortForm.insert(shortForm.end(), {1, 0, 'C', 0, 0, 0});
    earlier.push_back(std::make_unique<CWordStd>());
    CWordStshi longHeader;
    longHeader.cbSTDBaseInFile = 18;
    earlier.back()->Parse(bytes, {}, longHeader);
    CWordStd derived;
    derived.Parse(shortForm, earlier, header);
    EXPECT_EQ(derived.GetName(), L"C");
    EXPECT_EQ(derived.props->chp.fBold, 1);

    CWordStd bare;
    bare.Parse(Hex("0000 0100 0000 0000 0000"), earlier, header);
    EXPECT_TRUE(bare.GetName().IsEmpty());
    EXPECT_EQ(bare.props->chp.fBold, 1); // nameless, and still based on the first

    CWordStd written;
    written.SetDefaults(0);
    const std::wstring name = L"Normal12";
    written.SetName(name.c_str(), name.size());
    auto props = std::make_unique<CWordStyleProps>();
    props->SetBuiltIn(kStiNormal);
    written.SetProperties(std::move(props));
    const ByteVector out = Written(written);
    EXPECT_EQ(ReadLE16(out, 10), 0x000Cu);
    EXPECT_EQ(ReadLE16(out, 32), 11u); // the paragraph UPX follows the 32 bytes of the STD
}

TEST(WordStshiTest, WriterValues)
{
    CWordStshi header;
    header.SetWriterValues();
    const ByteVector bytes = Written(header);
    EXPECT_EQ(bytes, Hex("1200 0000 0A00 0100 5B00 0F00 0200 0000 0300 0000"));
}

TEST(WordFieldTest, Classifies)
{
    struct Case
    {
        std::wstring_view instruction;
        WordFieldKind kind;
        std::wstring_view argument;
        bool bookmark;
    };
    const Case cases[] = {
        {L" hyperlink _target", WordFieldKind::Hyperlink, L"_target", false},
        {L"HYPERLINK \"https://example.test/a_b.html\" \\o \"tip\"", WordFieldKind::Hyperlink,
         L"https://example.test/a_b.html", false},
        {L"HYPERLINK \\l \"mark\"", WordFieldKind::Hyperlink, L"mark", true},
        {L"HYPERLINK \\lmark", WordFieldKind::Hyperlink, L"mark", true},
        // The mark of the link's data object after the arguments.
        {L" HYPERLINK  \\l \"mark\"\x01", WordFieldKind::Hyperlink, L"mark", true},
        {L" HYPERLINK \"https://example.test/\"\x01", WordFieldKind::Hyperlink, L"https://example.test/", false},
        // A quoted argument is never a switch, and its doubled backslashes stand for one.
        {L"HYPERLINK \"\\\\\\\\server\\\\share\\\\file.doc\"", WordFieldKind::Hyperlink, L"\\\\server\\share\\file.doc",
         false},
        {L"HYPERLINK \\o \"\\\\tip\" \"C:\\\\Docs\\\\a b.doc\"", WordFieldKind::Hyperlink, L"C:\\Docs\\a b.doc", false},
        // A place in another document.
        {L"HYPERLINK \"other.doc\" \\l \"part2\"", WordFieldKind::Hyperlink, L"other.doc#part2", false},
        {L"toc \\o", WordFieldKind::Unknown, L"toc \\o", false},
        {L"TOC \\o", WordFieldKind::Toc, L"", false},
        {L"PAGE", WordFieldKind::Page, L"", false},
        {L"NUMPAGES \\* Arabic", WordFieldKind::NumPages, L"", false},
        {L"REF _Ref123 \\h", WordFieldKind::Ref, L"_Ref123", false},
        {L"INCLUDEPICTURE \"C:\\\\a b.png\" \\* MERGEFORMAT", WordFieldKind::IncludePicture, L"C:\\a b.png", false},
        {L"INCLUDEPICTURE \"\\\\\\\\pc\\\\a.png\"", WordFieldKind::IncludePicture, L"\\\\pc\\a.png", false},
        {L"eq \\o(a,b)", WordFieldKind::Unknown, L"eq \\o(a,b)", false},
    };
    for (const Case& test : cases)
    {
        const WordFieldClass found = ClassifyFieldInstruction(test.instruction);
        EXPECT_EQ(found.kind, test.kind) << CString(test.instruction).c_str();
        EXPECT_EQ(found.argument, CString(test.argument)) << CString(test.instruction).c_str();
        EXPECT_EQ(found.bookmarkLink, test.bookmark);
    }

    const std::tuple<std::wstring_view, bool, WordLinkKind> links[] = {
        {L"http://example.test/", false, WordLinkKind::Web},
        {L"https://example.test/a_b.html", false, WordLinkKind::Web},
        {L"MAILTO:someone@example.test", false, WordLinkKind::Mail},
        {L"mark", true, WordLinkKind::Bookmark},
        {L"_top", false, WordLinkKind::Bookmark},
        {L"\\\\server\\share\\file.doc", false, WordLinkKind::File},
        {L"other.doc#part2", false, WordLinkKind::File},
        {L"pages/a", false, WordLinkKind::File},
        {L"C:\\a", false, WordLinkKind::File},
        {L"other.doc", true, WordLinkKind::Bookmark},
    };
    for (const auto& [argument, bookmark, kind] : links)
        EXPECT_EQ(GetLinkKind(argument, bookmark), kind) << CString(argument).c_str();

    CWordOpenField field;
    field.instruction = L"PAGE ";
    EXPECT_EQ(field.ClassifyField(), static_cast<int>(WordFieldKind::Page));
    field.instruction = L"garbage";
    EXPECT_EQ(field.ClassifyField(), static_cast<int>(WordFieldKind::Page));
}
