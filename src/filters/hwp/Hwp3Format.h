#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The fixed sizes and offsets of an HWP 3.0 file. Lengths in the file are 1/1800 inch.

namespace Hwp3
{
constexpr std::string_view kVersionText = "HWP Document File V3.00";
constexpr std::array<std::uint8_t, 7> kSignatureTail = {0x20, 0x1A, 0x01, 0x02, 0x03, 0x04, 0x05};
constexpr size_t kSignatureSize = 30;
constexpr size_t kSettingsSize = 128;
constexpr size_t kSummarySize = 1008;
constexpr size_t kBodyStart = kSignatureSize + kSettingsSize + kSummarySize;

// Offsets in the settings.
constexpr size_t kPaperKind = 4;
constexpr size_t kLandscape = 5;
constexpr size_t kPaperHeight = 6;
constexpr size_t kPaperWidth = 8;
constexpr size_t kTopMargin = 10;
constexpr size_t kBottomMargin = 12;
constexpr size_t kLeftMargin = 14;
constexpr size_t kRightMargin = 16;
constexpr size_t kHeaderHeight = 18;
constexpr size_t kFooterHeight = 20;
constexpr size_t kFromConverter = 28;
constexpr size_t kPassword = 96;
constexpr size_t kFirstPageNumber = 98;
constexpr size_t kFirstFootnoteNumber = 100;
constexpr size_t kFootnoteGaps = 104;
constexpr size_t kPageBorderGaps = 112;
constexpr size_t kCompressed = 124;
constexpr size_t kRevision = 125;
constexpr size_t kBookmarkSize = 126;

constexpr int kFontSlots = 7;
constexpr size_t kFontNameSize = 40;
constexpr size_t kStyleSize = 238;
constexpr size_t kStyleNameSize = 20;
constexpr size_t kParagraphHeadSize = 43;
constexpr size_t kCharShapeSize = 31;
constexpr size_t kParaShapeSize = 187;
constexpr size_t kLineEntrySize = 14;
constexpr size_t kHeadCharShape = 12;

// Offsets in a character shape.
constexpr size_t kCharSize = 0;
constexpr size_t kCharFonts = 2;
constexpr size_t kCharWidths = 9;
constexpr size_t kCharTextColour = 24;
constexpr size_t kCharAttributes = 26;

enum CharBit : std::uint8_t
{
    kItalic = 0x1,
    kBold = 0x2,
    kUnderline = 0x4,
    kSuperscript = 0x20,
    kSubscript = 0x40,
};

// Offsets in a paragraph shape.
constexpr size_t kParaLeft = 0;
constexpr size_t kParaRight = 2;
constexpr size_t kParaIndent = 4;
constexpr size_t kParaSpacing = 6;
constexpr size_t kParaSpaceAfter = 8;
constexpr size_t kParaAlign = 11;
constexpr size_t kParaTabs = 12;
constexpr int kTabCount = 40;
constexpr int kDefaultTabStep = 1000;
constexpr size_t kParaColumns = 172;
constexpr size_t kParaSpaceBefore = 183;
constexpr std::uint16_t kFixedSpacingBit = 0x8000;

enum Align : std::uint8_t
{
    kAlignLeft = 1,
    kAlignRight = 2,
    kAlignCentre = 3,
    kAlignJustify = 6,
};

// Control codes.
constexpr std::uint16_t kCodeParagraphEnd = 13;
constexpr std::uint16_t kCodeTable = 10;
constexpr std::uint16_t kCodePicture = 11;
constexpr std::uint16_t kCodeLine = 14;
constexpr std::uint16_t kCodeHidden = 15;
constexpr std::uint16_t kCodeHeaderFooter = 16;
constexpr std::uint16_t kCodeNote = 17;
constexpr std::uint16_t kCodeAutoNumber = 18;      // then what it counts and the number the writing program showed
constexpr std::uint16_t kCodePageNumberPlace = 20; // then where the number stands and its shape
constexpr std::uint16_t kCodeTab = 9;
constexpr std::uint16_t kCodeHyphen = 24;
constexpr std::uint16_t kCodeNoBreakSpace = 30;
constexpr std::uint16_t kCodeFixedSpace = 31;
constexpr std::uint16_t kFirstCharacter = 32;
constexpr size_t kOpenerSize = 8;
constexpr int kOpenerUnits = 4;
constexpr size_t kTabSize = 8;

// What follows the opener of the controls that hold a list, before it.
constexpr size_t kHiddenDataSize = 8;
constexpr size_t kHeaderFooterDataSize = 10;
constexpr size_t kHeaderFooterKind = 8;
constexpr std::uint8_t kFooterKind = 1;
constexpr size_t kNoteDataSize = 14;

// What an automatic number counts.
constexpr std::uint16_t kPageNumberKind = 0;

// The shapes of a page number at its place: arabic, upper and lower roman numerals, then the same between dashes.
constexpr std::uint16_t kPageNumberShapes = 3;
constexpr std::uint16_t kDashedPageNumberShapes = 6;

// Values of the settings that a new file carries.
constexpr std::array<std::uint16_t, 3> kFootnoteGapValues = {213, 142, 71};
constexpr std::uint8_t kNoteNumberSuffix = 41; // ')'
constexpr std::uint16_t kPageBorderGap = 354;
constexpr int kPageBorderGapCount = 4;

// The frame of a table or picture, and a cell.
constexpr size_t kTableFrameSize = 84;
constexpr size_t kPictureFrameSize = 348;
constexpr size_t kCellSize = 27;
constexpr size_t kFrameCode = 16;
constexpr size_t kFrameOuterMargins = 18;
constexpr size_t kFramePadding = 34;
constexpr size_t kFrameWidth = 42;
constexpr size_t kFrameHeight = 44;
constexpr size_t kFrameOuterWidth = 52;
constexpr size_t kFrameOuterHeight = 54;
constexpr size_t kFrameKind = 78;
constexpr size_t kFrameCellCount = 80;
constexpr size_t kPictureKind = 74;
constexpr size_t kPictureName = 83;
constexpr size_t kPictureNameSize = 256;
constexpr std::uint8_t kEmbeddedPicture = 2;
constexpr std::uint16_t kTableKind = 0;
constexpr std::uint16_t kTextBoxKind = 1;
constexpr size_t kCellX = 4;
constexpr size_t kCellY = 6;
constexpr size_t kCellWidth = 8;
constexpr size_t kCellHeight = 10;
constexpr size_t kCellTextHeight = 12;
constexpr size_t kCellLeastHeight = 14;
constexpr size_t kCellCentred = 19;
constexpr size_t kCellEdgeStyles = 20;

constexpr size_t kPictureBlockNameSize = 16;
constexpr std::uint32_t kPictureBlock = 1;
constexpr std::array<std::uint8_t, 12> kTrailer = {0, 0, 0, 0x80, 4, 0, 0, 0, 0, 0, 0, 0};

// Twips from file units and back, rounded to the nearest, so that a length comes back from a file as it went in.
constexpr int RoundedRatio(int value, int numerator, int denominator)
{
    const long long scaled = static_cast<long long>(value) * numerator * 2;
    const long long halves = scaled >= 0 ? scaled + denominator : scaled - denominator;
    return static_cast<int>(halves / (2LL * denominator));
}
constexpr int ToTwips(int units)
{
    return RoundedRatio(units, 4, 5);
}
constexpr int FromTwips(int twips)
{
    return RoundedRatio(twips, 5, 4);
}
static_assert(ToTwips(FromTwips(165)) == 165 && ToTwips(FromTwips(570)) == 570 && ToTwips(FromTwips(-7)) == -7);

// The eight colours of the format.
constexpr std::array<std::uint32_t, 8> kColours = {0x000000, 0xFF0000, 0x00FF00, 0xFFFF00,
                                                   0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF}; // as COLORREF
} // namespace Hwp3
