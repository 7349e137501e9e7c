// Character properties and their modifiers.

#include "filters/word/records/SectionRecords.h"

namespace
{
// The character modifiers by ispmd.
enum CharSprm : int
{
    kRMarkDel = 0,
    kRMark = 1,
    kFldVanish = 2,
    kPicLocation = 3,
    kIbstRMark = 4,
    kDttmRMark = 5,
    kData = 6,
    kIdslRMark = 7,
    kChse = 8,
    kSymbol = 9,
    kOle2 = 10,
    kHighlight = 12,
    kObjLocation = 14,
    kIstd = 48,
    kIstdPermute = 49,
    kBold = 53,
    kItalic = 54,
    kStrike = 55,
    kOutline = 56,
    kShadow = 57,
    kSmallCaps = 58,
    kCaps = 59,
    kVanish = 60,
    kUnderline = 62,
    kHpsPos = 63,
    kDxaSpace = 64,
    kLid = 65,
    kIco = 66,
    kHps = 67,
    kHpsInc = 68,
    kHpsPosSigned = 69,
    kHpsPosAdjust = 70,
    kIss = 72,
    kHpsNew50 = 73,
    kHpsInc1 = 74,
    kHpsKern = 75,
    kHpsMul = 77,
    kHresi = 78,
    kFontAscii = 79,
    kFontFarEast = 80,
    kFontOther = 81,
    kCharScale = 82,
    kDStrike = 83,
    kImprint = 84,
    kSpec = 85,
    kObj = 86,
    kPropRMark = 87,
    kEmboss = 88,
    kSfxText = 89,
    kBiDi = 90,
    kBoldBi = 92,
    kItalicBi = 93,
    kFontBi = 94,
    kLidBi = 95,
    kIcoBi = 96,
    kDispFldRMark = 98,
    kIbstRMarkDel = 99,
    kDttmRMarkDel = 100,
    kBrc80 = 101,
    kShd80 = 102,
    kIdslRMarkDel = 103,
    kUsePgsuSettings = 104,
    kLidDefault = 109,
    kLidFarEast = 110,
    kIdctHint = 111,
    kColor = 112,
};

constexpr int kDefaultHps = 20;
// Half-points: odd sizes below the limit are drawn a half-point smaller.
constexpr int kOddSizeLimit = 21;
constexpr int kSmallestHps = 2;
constexpr int kLargestHps = 3276;
constexpr size_t kDispFldRMarkLength = 39;
} // namespace

// 0 and 1 set the property whatever it was: a writer gives 1 for "bold" on text that may already be bold from its
// style, and flipping it there would take the bold away. Only 0x80 and 0x81 refer to the style's value.
int16_t ApplyToggle(uint8_t operand, int16_t styleValue)
{
    switch (static_cast<SprmToggle>(operand))
    {
    case SprmToggle::Off: return 0;
    case SprmToggle::On: return 1;
    case SprmToggle::AsStyle: return styleValue ? 1 : 0;
    case SprmToggle::AgainstStyle: return styleValue ? 0 : 1;
    }
    return styleValue;
}

CWordChp::CWordChp(const CWordStshi* header)
{
    Reset(header);
}

void CWordChp::Reset(const CWordStshi* header)
{
    CopyFrom(CWordChp(DefaultsTag{}));
    if (header)
    {
        ftcAscii = header->rgftcStandardChpStsh[0];
        ftcFE = header->rgftcStandardChpStsh[1];
        ftcOther = header->rgftcStandardChpStsh[2];
    }
}

void CWordChp::CopyFrom(const CWordChp& other)
{
    if (this == &other)
        return;
    std::unique_ptr<CWordShd> keep = std::move(shading);
    // Every member but the shading is a plain value.
    fBold = other.fBold, fItalic = other.fItalic, fRMarkDel = other.fRMarkDel, fOutline = other.fOutline;
    fFldVanish = other.fFldVanish, fSmallCaps = other.fSmallCaps, fCaps = other.fCaps, fVanish = other.fVanish;
    fRMark = other.fRMark, fSpec = other.fSpec, fStrike = other.fStrike, fObj = other.fObj, fShadow = other.fShadow;
    fData = other.fData, fOle2 = other.fOle2, fEmboss = other.fEmboss, fImprint = other.fImprint;
    fDStrike = other.fDStrike, fUsePgsuSettings = other.fUsePgsuSettings, fBoldBi = other.fBoldBi;
    fItalicBi = other.fItalicBi, fBiDi = other.fBiDi;
    ftcAscii = other.ftcAscii, ftcFE = other.ftcFE, ftcOther = other.ftcOther, ftcBi = other.ftcBi;
    hps = other.hps, dxaSpace = other.dxaSpace, iss = other.iss, kul = other.kul, ico = other.ico;
    icoBi = other.icoBi, hpsPos = other.hpsPos, lid = other.lid, lidDefault = other.lidDefault;
    lidFE = other.lidFE, idctHint = other.idctHint, wCharScale = other.wCharScale, fcPic = other.fcPic;
    fcObj = other.fcObj, ibstRMark = other.ibstRMark, dttmRMark = other.dttmRMark;
    dttmRMarkDel = other.dttmRMarkDel, istd = other.istd, ftcSym = other.ftcSym, xchSym = other.xchSym;
    idslRMReason = other.idslRMReason, hresi = other.hresi, hpsKern = other.hpsKern;
    icoHighlight = other.icoHighlight, fHighlight = other.fHighlight, chse = other.chse;
    fPropRMark = other.fPropRMark, ibstRMarkDel = other.ibstRMarkDel, sfxtText = other.sfxtText;
    fDispFldRMark = other.fDispFldRMark, ibstDispFldRMark = other.ibstDispFldRMark;
    dttmDispFldRMark = other.dttmDispFldRMark, xstDispFldRMark = other.xstDispFldRMark, brc80 = other.brc80;
    cv = other.cv, fontGiven = other.fontGiven;
    if (other.shading)
    {
        shading = keep ? std::move(keep) : std::make_unique<CWordShd>();
        shading->CopyFrom(*other.shading);
    }
}

void CWordChp::ApplyToggleTo(int16_t CWordChp::*field, uint8_t operand, const CWordChp* style)
{
    this->*field = ApplyToggle(operand, (style ? style : this)->*field);
}

void CWordChp::SetSize(int size)
{
    // Odd small sizes are drawn a half-point smaller.
    if (size < kOddSizeLimit && size % 2 != 0)
        --size;
    hps = static_cast<int16_t>(std::clamp(size, kSmallestHps, kLargestHps));
}

void CWordChp::Apply(const CSprm& sprm, const CWordChp* style)
{
    if (sprm.GetGroup() != SprmGroup::Character)
        return;
    // The right-to-left bold and italic take the toggle operands 0x80 and 0x81 as their left-to-right twins do:
    // stored as plain values, a toggle would come out as bold or italic whatever the style says.
    static constexpr std::pair<int, int16_t CWordChp::*> kToggles[] = {
        {kBold, &CWordChp::fBold},         {kItalic, &CWordChp::fItalic}, {kStrike, &CWordChp::fStrike},
        {kOutline, &CWordChp::fOutline},   {kShadow, &CWordChp::fShadow}, {kSmallCaps, &CWordChp::fSmallCaps},
        {kCaps, &CWordChp::fCaps},         {kVanish, &CWordChp::fVanish}, {kBoldBi, &CWordChp::fBoldBi},
        {kItalicBi, &CWordChp::fItalicBi},
    };
    const int ispmd = sprm.GetIspmd();
    for (const auto& [code, field] : kToggles)
    {
        if (code == ispmd)
            return ApplyToggleTo(field, sprm.Byte(), style);
    }
    const auto flag = [&](int16_t& target) { target = sprm.Byte() ? 1 : 0; };
    switch (ispmd)
    {
    case kRMarkDel: return flag(fRMarkDel);
    case kRMark: return flag(fRMark);
    case kFldVanish: fFldVanish = sprm.Byte() & 1; return;
    case kPicLocation: fcPic = sprm.Long(); return;
    case kIbstRMark: ibstRMark = sprm.SignedWord(); return;
    case kDttmRMark: dttmRMark = sprm.Long(); return;
    case kData: return flag(fData);
    case kIdslRMark:
    case kIdslRMarkDel: idslRMReason = sprm.SignedWord(); return;
    case kChse: chse = sprm.Byte(); return;
    case kSymbol:
        ftcSym = sprm.Word(0);
        xchSym = sprm.Word(2);
        fSpec = 1;
        return;
    case kOle2: return flag(fOle2);
    case kHighlight:
        icoHighlight = sprm.Byte() & 0x1F;
        fHighlight = (sprm.Byte() >> 5) & 1;
        return;
    case kObjLocation: fcObj = sprm.Long(); return;
    // The style permutation renumbers styles through a table in its operand, not a style index, so it is not taken
    // as one; doing so would give the run an unrelated style.
    case kIstd: istd = sprm.Word(); return;
    case kUnderline: kul = sprm.Byte(); return;
    case kHpsPos:
    case kHpsPosAdjust: hpsPos = static_cast<int8_t>(sprm.Byte()); return;
    // A raise or drop of up to 3168 half-points: the whole word counts.
    case kHpsPosSigned: hpsPos = sprm.SignedWord(); return;
    case kDxaSpace: dxaSpace = sprm.SignedWord(); return;
    case kLid: lid = sprm.Word(); return;
    case kIco: ico = sprm.Byte(); return;
    case kHps:
    case kHpsMul: return SetSize(sprm.SignedWord());
    case kHpsInc: return SetSize(sprm.Byte() == 0 ? kDefaultHps : sprm.Byte());
    case kHpsNew50:
        if (sprm.SignedWord(1) > 0)
            SetSize(sprm.SignedWord(1));
        return;
    // This form carries a signed change to the current size, not a new size.
    case kHpsInc1: return SetSize(hps + sprm.SignedWord(1));
    case kIss: iss = sprm.Byte(); return;
    case kHpsKern: hpsKern = sprm.SignedWord(); return;
    case kHresi: hresi = sprm.SignedWord(); return;
    case kFontAscii:
        ftcAscii = sprm.Word();
        fontGiven = 1;
        return;
    case kFontFarEast: ftcFE = sprm.Word(); return;
    case kFontOther: ftcOther = sprm.Word(); return;
    case kCharScale: wCharScale = sprm.Word(); return;
    case kDStrike: return flag(fDStrike);
    case kImprint: return flag(fImprint);
    case kSpec: return flag(fSpec);
    case kObj: return flag(fObj);
    case kPropRMark: fPropRMark = sprm.Byte(1); return;
    case kEmboss: return flag(fEmboss);
    case kSfxText: sfxtText = sprm.Byte(); return;
    case kBiDi: return flag(fBiDi);
    // A font index of 16 bits, as for the other font modifiers: a byte would take a font past 255 for another.
    case kFontBi: ftcBi = sprm.Word(); return;
    case kLidBi: lidFE = sprm.Byte(); return;
    case kIcoBi: icoBi = sprm.SignedWord(); return;
    case kDispFldRMark:
        if (sprm.Byte(0) != kDispFldRMarkLength)
            return;
        fDispFldRMark = sprm.Byte(1);
        ibstDispFldRMark = sprm.SignedWord(2);
        dttmDispFldRMark = sprm.Long(4);
        for (size_t i = 0; i < xstDispFldRMark.size(); ++i)
            xstDispFldRMark[i] = sprm.Word(8 + 2 * i);
        return;
    case kIbstRMarkDel: ibstRMarkDel = sprm.SignedWord(); return;
    case kDttmRMarkDel: dttmRMarkDel = sprm.Long(); return;
    case kBrc80: brc80 = sprm.Long(); return;
    case kShd80:
        if (!shading)
            shading = std::make_unique<CWordShd>();
        shading->ParseShd80(sprm.Word());
        return;
    case kUsePgsuSettings: return flag(fUsePgsuSettings);
    case kLidDefault: lidDefault = sprm.Word(); return;
    case kLidFarEast: lidFE = sprm.Word(); return;
    case kIdctHint: idctHint = sprm.Byte(); return;
    case kColor: cv = sprm.Long(); return;
    // The further flag (91) and proofing (117) mean nothing to the layout or the writer, and are passed over.
    default: return;
    }
}

void CWordChp::ApplyGrpprl(ByteSpan grpprl)
{
    const CWordChp style(*this);
    WalkGrpprl(grpprl, [&](const CSprm& sprm) {
        if (sprm.GetGroup() == SprmGroup::Character)
            Apply(sprm, &style);
        return true;
    });
}
