#pragma once

// The opcodes of the property modifiers that the writer makes, by the record they change.
namespace Sprm
{
// Characters.
constexpr uint16_t kCIss = 0x2A48;
constexpr uint16_t kCFImprint = 0x0854;
constexpr uint16_t kCFEmboss = 0x0858;
constexpr uint16_t kCFOutline = 0x0838;
constexpr uint16_t kCFShadow = 0x0839;
constexpr uint16_t kCFStrike = 0x0837;
constexpr uint16_t kCKul = 0x2A3E;
constexpr uint16_t kCFItalic = 0x0836;
constexpr uint16_t kCFBold = 0x0835;
constexpr uint16_t kCDxaSpace = 0x8840;
constexpr uint16_t kCCharScale = 0x4852;
constexpr uint16_t kCCv = 0x6870;
constexpr uint16_t kCShd80 = 0x4866;
constexpr uint16_t kCRgFtc0 = 0x4A4F;
constexpr uint16_t kCRgFtc1 = 0x4A50;
constexpr uint16_t kCRgFtc2 = 0x4A51;
constexpr uint16_t kCHps = 0x4A43;
constexpr uint16_t kCIdctHint = 0x286F;
constexpr uint16_t kCPicLocation = 0x6A03;
constexpr uint16_t kCFSpec = 0x0855;
constexpr uint16_t kCRgLid0 = 0x486D;
constexpr uint16_t kCRgLid1 = 0x486E;
constexpr uint16_t kCFNoProof = 0x0875;
constexpr uint16_t kCIstd = 0x4A30;
// Paragraphs.
constexpr uint16_t kPJc = 0x2403;
constexpr uint16_t kPFWordWrap = 0x2434;
constexpr uint16_t kPDyaLine = 0x6412;
constexpr uint16_t kPDxaLeft80 = 0x840F;
constexpr uint16_t kPDxaRight80 = 0x840E;
constexpr uint16_t kPDyaBefore = 0xA413;
constexpr uint16_t kPDyaAfter = 0xA414;
constexpr uint16_t kPDxaLeft180 = 0x8411;
constexpr uint16_t kPDxaLeft1 = 0x8460;
constexpr uint16_t kPDxaLeft = 0x845E;
constexpr uint16_t kPChgTabsPapx = 0xC60D;
constexpr uint16_t kPChgTabs = 0xC615;
constexpr uint16_t kPIlvl = 0x260A;
constexpr uint16_t kPIlfo = 0x460B;
constexpr uint16_t kPFInTable = 0x2416;
constexpr uint16_t kPItap = 0x6649;
constexpr uint16_t kPFInnerTableCell = 0x244B;
constexpr uint16_t kPFTtp = 0x2417;
constexpr uint16_t kPFInnerTtp = 0x244C;
constexpr uint16_t kPBrcTop80 = 0x6424;
constexpr uint16_t kPBrcLeft80 = 0x6425;
constexpr uint16_t kPBrcBottom80 = 0x6426;
constexpr uint16_t kPBrcRight80 = 0x6427;
// The later border form, whose colour is RGB.
constexpr uint16_t kPBrcTop = 0xC64E;
constexpr uint16_t kPBrcLeft = 0xC64F;
constexpr uint16_t kPBrcBottom = 0xC650;
constexpr uint16_t kPBrcRight = 0xC651;
constexpr uint16_t kPFKeep = 0x2405;
constexpr uint16_t kPFKeepFollow = 0x2406;
constexpr uint16_t kPFPageBreakBefore = 0x2407;
constexpr uint16_t kPFWidowControl = 0x2431;
constexpr uint16_t kPFUsePgsuSettings = 0x2447;
constexpr uint16_t kPShd80 = 0x442D;
constexpr uint16_t kPShd = 0xC64D;
// Sections.
constexpr uint16_t kSDyaLinePitch = 0x9031;
constexpr uint16_t kSXaPage = 0xB01F;
constexpr uint16_t kSYaPage = 0xB020;
constexpr uint16_t kSDxaLeft = 0xB021;
constexpr uint16_t kSDxaRight = 0xB022;
constexpr uint16_t kSClm = 0x5032;
constexpr uint16_t kSDyaTop = 0x9023;
constexpr uint16_t kSDyaBottom = 0x9024;
constexpr uint16_t kSDzaGutter = 0xB025;
constexpr uint16_t kSDyaHdrTop = 0xB017;
constexpr uint16_t kSDyaHdrBottom = 0xB018;
constexpr uint16_t kSDxaColumns = 0x900C;
constexpr uint16_t kSCcolumns = 0x500B;
constexpr uint16_t kSFEvenlySpaced = 0x3005;
constexpr uint16_t kSDxaColWidth = 0xF203; // a column index, then a 16-bit width
constexpr uint16_t kSDxaColSpacing = 0xF204;
constexpr uint16_t kSLBetween = 0x3019;
constexpr uint16_t kSFPgnRestart = 0x3011;
constexpr uint16_t kSPgnStart = 0x501C;
// Table rows.
constexpr uint16_t kTDxaGapHalf = 0x9602;
constexpr uint16_t kTTableHeader = 0x3404;
constexpr uint16_t kTDyaRowHeight = 0x9407;
constexpr uint16_t kTFCantSplit = 0x3403;
constexpr uint16_t kTTableBorders80 = 0xD605;
constexpr uint16_t kTDefTable = 0xD608;
constexpr uint16_t kTPc = 0x360D;
constexpr uint16_t kTDxaAbs = 0x940E;
constexpr uint16_t kTDyaAbs = 0x940F;
constexpr uint16_t kTDxaFromText = 0x9410;
constexpr uint16_t kTDyaFromText = 0x9411;
constexpr uint16_t kTDyaFromTextBottom = 0x941F;
constexpr uint16_t kTDxaFromTextRight = 0x941E;
// Shading of cells 0-21, 22-43 and 44-62.
constexpr uint16_t kTDefTableShd[] = {0xD612, 0xD616, 0xD60C};
constexpr uint16_t kTCellPadding = 0xD632;
constexpr uint16_t kTCellPaddingDefault = 0xD634;
constexpr uint16_t kTSetBrc80 = 0xD620;
constexpr uint16_t kTSetBrc = 0xD62F;
constexpr uint16_t kTCellTopColor = 0xD61A;
constexpr uint16_t kTCellLeftColor = 0xD61B;
constexpr uint16_t kTCellBottomColor = 0xD61C;
constexpr uint16_t kTCellRightColor = 0xD61D;
} // namespace Sprm
