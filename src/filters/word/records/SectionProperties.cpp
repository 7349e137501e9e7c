// Section properties, the style sheet header and the properties of styles.

#include "filters/word/records/SectionRecords.h"
#include "filters/word/records/WordUnits.h"
#include "framework/core/Archive.h"
#include "framework/core/ByteReader.h"

namespace
{
// The section modifiers by ispmd. The paper trays, the column count and the page-number place are 16-bit operands.
enum SectionSprm : int
{
    kCnsPgn = 0,
    kHeadingPgn = 1,
    kOlstAnm = 2,
    kColumnWidth = 3,
    kColumnSpacing = 4,
    kEvenlySpaced = 5,
    kProtected = 6,
    kBinFirst = 7,
    kBinOther = 8,
    kBkc = 9,
    kTitlePage = 10,
    kColumns = 11,
    kColumnGap = 12,
    kAutoPgn = 13,
    kNfcPgn = 14,
    kDyaPgn = 15,
    kDxaPgn = 16,
    kPgnRestart = 17,
    kEndnote = 18,
    kLnc = 19,
    kHeaderFlags = 20,
    kHeaderFlagsToo = 21,
    kDxaLnn = 22,
    kHeaderTop = 23,
    kHeaderBottom = 24,
    kLBetween = 25,
    kVjc = 26,
    kLnnMin = 27,
    kPgnStart = 28,
    kOrientation = 29,
    kPageWidth = 31,
    kPageHeight = 32,
    kLeft = 33,
    kRight = 34,
    kTop = 35,
    kBottom = 36,
    kGutter = 37,
    kPaperReq = 38,
    kPropRMark = 39,
    kBiDi = 40,
    kFacingCol = 41,
    kRtlGutter = 42,
    kBrcTop80 = 43,
    kBrcRight80 = 46,
    kPgbProp = 47,
    kCharSpace = 48,
    kLinePitch = 49,
    kClm = 50,
    kTextFlow = 51,
};
} // namespace

void CWordSep::Reset()
{
    *this = CWordSep();
}

void CWordSep::CopyFrom(const CWordSep& other)
{
    if (this != &other)
        *this = other;
}

void CWordSep::Apply(const CSprm& sprm)
{
    if (sprm.GetGroup() != SprmGroup::Section)
        return;
    const int ispmd = sprm.GetIspmd();
    if (ispmd >= kBrcTop80 && ispmd <= kBrcRight80)
    {
        CWordBrc* const borders[] = {&brcTop, &brcLeft, &brcBottom, &brcRight};
        borders[ispmd - kBrcTop80]->Parse(sprm.operand, 0);
        return;
    }
    const auto byte = [&](uint8_t& target) { target = sprm.Byte(); };
    switch (ispmd)
    {
    case kCnsPgn: return byte(cnsPgn);
    case kHeadingPgn: iHeadingPgn = sprm.Byte(); return;
    case kColumnWidth:
    case kColumnSpacing:
        // The last column has a width and no space after it.
        if (const size_t entry = 2 * size_t{sprm.Byte()} + (ispmd == kColumnSpacing ? 1 : 0);
            entry < rgdxaColumnWidthSpacing.size())
            rgdxaColumnWidthSpacing[entry] = sprm.SignedWord(1);
        return;
    case kEvenlySpaced: return byte(fEvenlySpaced);
    case kProtected: return byte(fUnlocked);
    case kBinFirst: dmBinFirst = sprm.Word(); return;
    case kBinOther: dmBinOther = sprm.Word(); return;
    case kBkc: return byte(bkc);
    case kTitlePage: return byte(fTitlePage);
    case kColumns: ccolM1 = sprm.Word(); return;
    case kColumnGap: dxaColumns = sprm.SignedWord(); return;
    case kAutoPgn: return byte(fAutoPgn);
    case kNfcPgn: return byte(nfcPgn);
    case kDyaPgn: dyaPgn = sprm.Word(); return;
    case kDxaPgn: dxaPgn = sprm.Word(); return;
    case kPgnRestart: return byte(fPgnRestart);
    case kEndnote: return byte(fEndNote);
    case kLnc: return byte(lnc);
    case kHeaderFlags:
    case kHeaderFlagsToo: return byte(grpfIhdt);
    case kDxaLnn: dxaLnn = sprm.SignedWord(); return;
    case kHeaderTop: dyaHdrTop = sprm.Word(); return;
    case kHeaderBottom: dyaHdrBottom = sprm.Word(); return;
    case kLBetween: return byte(fLBetween);
    case kVjc: return byte(vjc);
    case kLnnMin: lnnMin = sprm.Word(); return;
    case kPgnStart: pgnStart = sprm.Word(); return;
    case kOrientation: dmOrientPage = sprm.Byte(); return;
    case kPageWidth: xaPage = sprm.Word(); return;
    case kPageHeight: yaPage = sprm.Word(); return;
    case kLeft: dxaLeft = sprm.Word(); return;
    case kRight: dxaRight = sprm.Word(); return;
    case kTop: dyaTop = sprm.SignedWord(); return;
    case kBottom: dyaBottom = sprm.SignedWord(); return;
    case kGutter: dzaGutter = sprm.Word(); return;
    case kPaperReq: dmPaperReq = sprm.Word(); return;
    case kPropRMark: fPropRMark = sprm.Byte(1); return;
    case kBiDi: return byte(fBiDi);
    case kFacingCol: return byte(fFacingCol);
    case kRtlGutter: return byte(fRTLGutter);
    case kPgbProp: pgbProp = sprm.Word(); return;
    case kCharSpace: dxtCharSpace = sprm.Long(); return;
    case kLinePitch: dyaLinePitch = sprm.SignedWord(); return;
    case kClm: clm = sprm.Word(); return;
    case kTextFlow: wTextFlow = sprm.Word(); return;
    case kOlstAnm:
    default: return;
    }
}

void CWordSep::ApplySepx(ByteSpan grpprl)
{
    WalkGrpprl(grpprl, [&](const CSprm& sprm) {
        Apply(sprm);
        return true;
    });
}

void CWordStshi::Read(ByteSpan bytes, size_t offset)
{
    CByteReader reader(bytes);
    reader.Seek(offset);
    cstd = reader.ReadU16();
    cbSTDBaseInFile = reader.ReadU16();
    const uint16_t flags = reader.ReadU16();
    fStdStylenamesWritten = flags & 1;
    reserved = flags >> 1;
    stiMaxWhenSaved = reader.ReadU16();
    istdMaxFixedWhenSaved = reader.ReadU16();
    nVerBuiltInNamesWhenSaved = reader.ReadU16();
    for (uint16_t& font : rgftcStandardChpStsh)
        font = reader.ReadU16();
}

void CWordStshi::SetWriterValues()
{
    cbStshi = 18;
    cstd = 0;
    cbSTDBaseInFile = 10;
    fStdStylenamesWritten = 1;
    reserved = 0;
    stiMaxWhenSaved = 91;
    istdMaxFixedWhenSaved = 15;
    nVerBuiltInNamesWhenSaved = 2;
    rgftcStandardChpStsh = {0, 3, 0};
}

size_t CWordStshi::Write(CArchive& archive) const
{
    archive << cbStshi << cstd << cbSTDBaseInFile << static_cast<uint16_t>(fStdStylenamesWritten | reserved << 1)
            << stiMaxWhenSaved << istdMaxFixedWhenSaved << nVerBuiltInNamesWhenSaved;
    for (const uint16_t font : rgftcStandardChpStsh)
        archive << font;
    return size_t{cbStshi} + 2;
}

void CWordStyleProps::SetBuiltIn(int sti)
{
    const auto addPapx = [&](uint16_t opcode, ByteVector operand) {
        papxOpcodes.push_back(opcode);
        papxOperands.push_back(std::move(operand));
    };
    const auto addChpx = [&](uint16_t opcode, ByteVector operand) {
        chpxOpcodes.push_back(opcode);
        chpxOperands.push_back(std::move(operand));
    };
    switch (sti)
    {
    case kStiNormal:
    {
        papxUpxLength = 11;
        papxIstd = 0;
        addPapx(0x2403, {3});
        addPapx(0x2431, {0});
        addPapx(0x2434, {0, 0});
        chpxUpxLength = 16;
        addChpx(0x484B, {2, 0});
        addChpx(0x4A50, {0, 0});
        addChpx(0x486D, {9, 4});
        ByteVector lastOperand = {0x12, 0x04};
        lastOperand.resize(19);
        addChpx(0x486E, std::move(lastOperand));
        return;
    }
    case kStiHeader:
    case kStiFooter:
        papxUpxLength = 16;
        papxIstd = sti == kStiHeader ? 15 : 16;
        addPapx(0x2447, {0});
        // No deletions; a centred stop at 4252 twips and a right one at 8504.
        addPapx(0xC60D, {0x08, 0x00, 0x02, 0x9C, 0x10, 0x38, 0x21, 0x01, 0x02});
        chpxUpxLength = 0;
        return;
    default: return;
    }
}

size_t CWordStyleProps::WriteUpx(CArchive& archive) const
{
    size_t written = 0;
    const auto writeModifiers = [&](const std::vector<uint16_t>& opcodes, const std::vector<ByteVector>& operands) {
        for (size_t i = 0; i < opcodes.size(); ++i)
        {
            archive << opcodes[i];
            archive.Write(operands[i].data(), operands[i].size());
            written += 2 + operands[i].size();
        }
    };
    archive << papxUpxLength << papxIstd;
    written += 4;
    writeModifiers(papxOpcodes, papxOperands);
    archive << chpxUpxLength;
    written += 2;
    if (chpxUpxLength == 0)
        return written;
    writeModifiers(chpxOpcodes, chpxOperands);
    const uint8_t pad = 0;
    archive << pad;
    return written + 1;
}

void CWordTableRow::Reset()
{
    firstCp = limitCp = 0;
    tap.Reset();
    pap.Reset();
    cells.reset();
    cellTexts.clear();
}

void CWordTable::Reset()
{
    rows.clear();
    firstCp = limitCp = left = top = right = bottom = 0;
}
