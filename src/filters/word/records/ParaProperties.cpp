// Paragraph properties and their modifiers.

#include "filters/word/records/WordProperties.h"

namespace
{
// The paragraph modifiers by ispmd.
enum ParaSprm : int
{
    kIstd = 0,
    kIstdPermute = 1,
    kIncLevel = 2,
    kJc80 = 3,
    kSideBySide = 4,
    kKeep = 5,
    kKeepFollow = 6,
    kPageBreakBefore = 7,
    kBrcl = 8,
    kBrcp = 9,
    kIlvl = 10,
    kIlfo = 11,
    kNoLineNumbers = 12,
    kChgTabsPapx = 13,
    kDxaRight80 = 14,
    kDxaLeft80 = 15,
    kNest80 = 16,
    kDxaLeft180 = 17,
    kDyaLine = 18,
    kDyaBefore = 19,
    kDyaAfter = 20,
    kChgTabs = 21,
    kInTable = 22,
    kTtp = 23,
    kDxaAbs = 24,
    kDyaAbs = 25,
    kDxaWidth = 26,
    kPc = 27,
    // The oldest border forms are two bytes of a different layout; read as the four-byte form they would draw
    // wrong borders, so they are left unapplied and the later forms that follow them in the file are used.
    kBrcTop10 = 28,
    kBrcBar10 = 33,
    kDxaFromText10 = 34,
    kWr = 35,
    kBrcTop80 = 36,
    kBrcLeft80 = 37,
    kBrcBottom80 = 38,
    kBrcRight80 = 39,
    kBrcBetween80 = 40,
    kBrcBar80 = 41,
    kNoAutoHyph = 42,
    kHeightAbs = 43,
    kDcs = 44,
    kShd80 = 45,
    kDyaFromText = 46,
    kDxaFromText = 47,
    kLocked = 48,
    kWidowControl = 49,
    kKinsoku = 51,
    kWordWrap = 52,
    kOverflowPunct = 53,
    kTopLinePunct = 54,
    kAutoSpaceDE = 55,
    kAutoSpaceDN = 56,
    kAlignFont = 57,
    kFrameTextFlow = 58,
    kAnld80 = 62,
    kPropRMark = 63,
    kOutlineLevel = 64,
    kBiDi = 65,
    kNumRMIns = 67,
    kNumRM = 69,
    kUsePgsuSettings = 71,
    kAdjustRight = 72,
    kItap = 73,
    kDtap = 74,
    kInnerTableCell = 75,
    kInnerTtp = 76,
    kShd = 77,
    kBrcTop = 78,
    kBrcBar = 83,
    kDxcLeft = 86,
    kDyaBeforeAuto = 91,
    kDyaAfterAuto = 92,
    kDxaRight = 93,
    kDxaLeft = 94,
    kDxaLeft1 = 96,
    kJc = 97,
    kContextualSpacing = 109,
};

constexpr int kLastOlderBorderType = 0x19; // the later types, raised and sunk, have stand-ins
constexpr uint16_t kHeightMask = 0x7FFF;
constexpr uint16_t kMinHeightFlag = 0x8000;
constexpr int kMaxItap = 64;
} // namespace

void CWordPap::Reset()
{
    CopyFrom(CWordPap(DefaultsTag{}));
}

void CWordPap::CopyFrom(const CWordPap& other)
{
    if (this == &other)
        return;
    std::unique_ptr<CWordShd> keep = std::move(shading);
    istd = other.istd, jc = other.jc, fKeep = other.fKeep, fKeepFollow = other.fKeepFollow;
    fPageBreakBefore = other.fPageBreakBefore, pcVert = other.pcVert, pcHorz = other.pcHorz, brcp = other.brcp;
    brcl = other.brcl, fBiDi = other.fBiDi, ilvl = other.ilvl, fNoLnn = other.fNoLnn, ilfo = other.ilfo;
    fSideBySide = other.fSideBySide, fNoAutoHyph = other.fNoAutoHyph, fWidowControl = other.fWidowControl;
    dxaRight = other.dxaRight, dxaLeft = other.dxaLeft, dxaLeft1 = other.dxaLeft1, dxcLeft = other.dxcLeft;
    dyaLine = other.dyaLine, fMultLinespace = other.fMultLinespace, dyaBefore = other.dyaBefore;
    dyaAfter = other.dyaAfter, fUsePgsuSettings = other.fUsePgsuSettings, fAdjustRight = other.fAdjustRight;
    fKinsoku = other.fKinsoku, fWordWrap = other.fWordWrap, fOverflowPunct = other.fOverflowPunct;
    wordWrapGiven = other.wordWrapGiven, leftGiven = other.leftGiven, firstLineGiven = other.firstLineGiven;
    fTopLinePunct = other.fTopLinePunct, fAutoSpaceDE = other.fAutoSpaceDE, fAutoSpaceDN = other.fAutoSpaceDN;
    wAlignFont = other.wAlignFont, frameTextFlow = other.frameTextFlow, fInTable = other.fInTable;
    fTtp = other.fTtp, wr = other.wr, fLocked = other.fLocked, dxaAbs = other.dxaAbs, dyaAbs = other.dyaAbs;
    dxaWidth = other.dxaWidth, dxaFromText = other.dxaFromText, dyaFromText = other.dyaFromText;
    wHeightAbs = other.wHeightAbs, fMinHeight = other.fMinHeight, dcs = other.dcs, lvl = other.lvl;
    fNumRMIns = other.fNumRMIns, fPropRMark = other.fPropRMark, itap = other.itap;
    fInnerTableCell = other.fInnerTableCell, fInnerTtp = other.fInnerTtp;
    fDyaBeforeAuto = other.fDyaBeforeAuto, fDyaAfterAuto = other.fDyaAfterAuto;
    fContextualSpacing = other.fContextualSpacing;
    brcTop = other.brcTop, brcLeft = other.brcLeft, brcBottom = other.brcBottom, brcRight = other.brcRight;
    brcBetween = other.brcBetween, brcBar = other.brcBar, anld = other.anld, numrm = other.numrm;
    itbdMac = std::clamp<int16_t>(other.itbdMac, 0, kMaxTabStops);
    rgdxaTab = {};
    tabJc = {};
    tabTlc = {};
    std::copy_n(other.rgdxaTab.begin(), itbdMac, rgdxaTab.begin());
    std::copy_n(other.tabJc.begin(), itbdMac, tabJc.begin());
    std::copy_n(other.tabTlc.begin(), itbdMac, tabTlc.begin());
    if (other.shading)
    {
        shading = keep ? std::move(keep) : std::make_unique<CWordShd>();
        shading->CopyFrom(*other.shading);
    }
}

void CWordPap::DeleteTabs(std::span<const int16_t> positions, std::span<const int16_t> tolerances)
{
    for (size_t i = 0; i < positions.size(); ++i)
    {
        const int tolerance = i < tolerances.size() ? std::abs(tolerances[i]) : 0;
        int kept = 0;
        for (int stop = 0; stop < itbdMac; ++stop)
        {
            if (std::abs(rgdxaTab[stop] - positions[i]) <= tolerance)
                continue;
            rgdxaTab[kept] = rgdxaTab[stop];
            tabJc[kept] = tabJc[stop];
            tabTlc[kept] = tabTlc[stop];
            ++kept;
        }
        itbdMac = static_cast<int16_t>(kept);
    }
}

void CWordPap::AddTab(int16_t position, uint8_t tbd)
{
    const auto end = rgdxaTab.begin() + itbdMac;
    const int at = static_cast<int>(std::lower_bound(rgdxaTab.begin(), end, position) - rgdxaTab.begin());
    if (at < itbdMac && rgdxaTab[at] == position)
    {
        tabJc[at] = tbd & 7;
        tabTlc[at] = (tbd >> 3) & 7;
        return;
    }
    if (itbdMac >= kMaxTabStops)
        return;
    for (int stop = itbdMac; stop > at; --stop)
    {
        rgdxaTab[stop] = rgdxaTab[stop - 1];
        tabJc[stop] = tabJc[stop - 1];
        tabTlc[stop] = tabTlc[stop - 1];
    }
    rgdxaTab[at] = position;
    tabJc[at] = tbd & 7;
    tabTlc[at] = (tbd >> 3) & 7;
    ++itbdMac;
}

// The change is read whole, with its kinds of stop, so that the stops added keep their alignment and leader and the
// modifiers after it are read from where it ends.
void CWordPap::ApplyTabChange(const CSprm& sprm, bool withTolerances)
{
    size_t at = 1; // after the length byte
    const size_t deleted = sprm.Byte(at++);
    std::vector<int16_t> positions, tolerances;
    for (size_t i = 0; i < deleted; ++i, at += 2)
        positions.push_back(sprm.SignedWord(at));
    if (withTolerances)
    {
        for (size_t i = 0; i < deleted; ++i, at += 2)
            tolerances.push_back(sprm.SignedWord(at));
    }
    const size_t added = sprm.Byte(at++);
    std::vector<std::pair<int16_t, uint8_t>> additions;
    for (size_t i = 0; i < added; ++i)
        additions.emplace_back(sprm.SignedWord(at + 2 * i), sprm.Byte(at + 2 * added + i));
    DeleteTabs(positions, tolerances);
    for (const auto& [position, tbd] : additions)
        AddTab(position, tbd);
}

void CWordPap::Apply(const CSprm& sprm)
{
    if (sprm.GetGroup() != SprmGroup::Paragraph)
        return;
    const auto byte = [&](uint8_t& target) { target = sprm.Byte(); };
    const int ispmd = sprm.GetIspmd();
    CWordBrc* const borders[] = {&brcTop, &brcLeft, &brcBottom, &brcRight, &brcBetween, &brcBar};
    if (ispmd >= kBrcTop80 && ispmd <= kBrcBar80)
    {
        borders[ispmd - kBrcTop80]->Parse(sprm.operand, 0);
        return;
    }
    // The later form of each side, which files write after the older one, holds the colour as RGB. A line type
    // that the older form cannot hold is drawn by no reader here, and the older form then holds the file's stand-in.
    if (ispmd >= kBrcTop && ispmd <= kBrcBar)
    {
        CWordBrc parsed; // a short one changes nothing
        parsed.ParseBrc(sprm.operand, 1);
        CWordBrc& border = *borders[ispmd - kBrcTop];
        if (parsed.borderType <= kLastOlderBorderType || !border.IsPresent())
            border = parsed;
        return;
    }
    switch (ispmd)
    {
    case kIstd:
    case kIstdPermute: istd = sprm.Word(ispmd == kIstd ? 0 : 1); return;
    // This modifier steps the outline level by a signed amount; taking the byte as a style index would give the
    // paragraph an unrelated style.
    case kIncLevel: lvl = static_cast<uint8_t>(std::clamp(lvl + static_cast<int8_t>(sprm.Byte()), 0, 9)); return;
    // The later forms of justification, right indent and table depth are what newer files write; ignoring them
    // would lose the alignment, indent and nesting those files ask for.
    case kJc80:
    case kJc: return byte(jc);
    case kSideBySide: return byte(fSideBySide);
    case kKeep: return byte(fKeep);
    case kKeepFollow: return byte(fKeepFollow);
    case kPageBreakBefore: return byte(fPageBreakBefore);
    case kBrcl: return byte(brcl);
    case kBrcp: return byte(brcp);
    case kIlvl: return byte(ilvl);
    case kIlfo: ilfo = sprm.SignedWord(); return;
    case kNoLineNumbers: return byte(fNoLnn);
    case kChgTabsPapx: return ApplyTabChange(sprm, false);
    case kChgTabs: return ApplyTabChange(sprm, true);
    case kDxaRight80:
    case kDxaRight: dxaRight = sprm.SignedWord(); return;
    // The later indent forms hold the same twips as the older ones, so they share one field and the last written wins.
    case kDxaLeft80:
    case kDxaLeft: leftGiven = true, dxaLeft = sprm.SignedWord(); return;
    // Nesting moves the current left indent by the operand, so it adds rather than sets.
    case kNest80: leftGiven = true, dxaLeft = std::max(0, dxaLeft + sprm.SignedWord()); return;
    case kDxaLeft180:
    case kDxaLeft1: firstLineGiven = true, dxaLeft1 = sprm.SignedWord(); return;
    case kDxcLeft: dxcLeft = -sprm.SignedWord(); return;
    case kDyaLine:
        dyaLine = sprm.SignedWord(0);
        fMultLinespace = sprm.SignedWord(2);
        return;
    case kDyaBefore: dyaBefore = sprm.Word(); return;
    case kDyaAfter: dyaAfter = sprm.Word(); return;
    case kInTable: return byte(fInTable);
    case kTtp: return byte(fTtp);
    case kDxaAbs: dxaAbs = sprm.SignedWord(); return;
    case kDyaAbs: dyaAbs = sprm.SignedWord(); return;
    case kDxaWidth: dxaWidth = sprm.SignedWord(); return;
    case kPc:
        pcVert = (sprm.Byte() >> 4) & 3;
        pcHorz = sprm.Byte() >> 6;
        return;
    case kWr: return byte(wr);
    case kNoAutoHyph: return byte(fNoAutoHyph);
    case kHeightAbs:
        wHeightAbs = sprm.Word() & kHeightMask;
        fMinHeight = (sprm.Word() & kMinHeightFlag) ? 1 : 0;
        return;
    case kDcs: dcs = sprm.Word(); return;
    case kShd80:
        if (!shading)
            shading = std::make_unique<CWordShd>();
        shading->ParseShd80(sprm.Word());
        return;
    case kShd:
    {
        // The later form, with RGB colours, follows the older one in the files that have both.
        CWordShd parsed;
        parsed.ParseShd(sprm.operand, 1);
        shading = std::make_unique<CWordShd>(parsed);
        return;
    }
    case kDyaFromText: dyaFromText = sprm.SignedWord(); return;
    case kDxaFromText:
    case kDxaFromText10: dxaFromText = sprm.SignedWord(); return;
    case kLocked: return byte(fLocked);
    case kWidowControl: return byte(fWidowControl);
    case kKinsoku: return byte(fKinsoku);
    case kWordWrap: wordWrapGiven = true; return byte(fWordWrap);
    case kOverflowPunct: return byte(fOverflowPunct);
    case kTopLinePunct: return byte(fTopLinePunct);
    case kAutoSpaceDE: return byte(fAutoSpaceDE);
    case kAutoSpaceDN: return byte(fAutoSpaceDN);
    case kAlignFont: wAlignFont = sprm.Word(); return;
    case kFrameTextFlow: frameTextFlow = sprm.Word(); return;
    case kAnld80:
    {
        CWordAnld parsed; // a short one changes nothing
        parsed.Parse(sprm.operand, 1);
        anld = parsed;
        return;
    }
    case kPropRMark: fPropRMark = sprm.Byte(1); return;
    case kOutlineLevel: return byte(lvl);
    case kBiDi: return byte(fBiDi);
    case kNumRMIns: return byte(fNumRMIns);
    case kNumRM:
    {
        CWordNumrm parsed;
        parsed.Parse(sprm.operand, 1);
        numrm = parsed;
        return;
    }
    case kUsePgsuSettings: return byte(fUsePgsuSettings);
    case kAdjustRight: return byte(fAdjustRight);
    case kItap: itap = static_cast<uint8_t>(std::clamp<uint32_t>(sprm.Long(), 0, kMaxItap)); return;
    case kDtap: itap = static_cast<uint8_t>(std::clamp(itap + static_cast<int32_t>(sprm.Long()), 0, kMaxItap)); return;
    case kInnerTableCell: return byte(fInnerTableCell);
    case kInnerTtp: return byte(fInnerTtp);
    // The operand says whether the space is automatic: a file that writes 0 keeps its own space.
    case kDyaBeforeAuto: fDyaBeforeAuto = sprm.Byte(); return;
    case kDyaAfterAuto: fDyaAfterAuto = sprm.Byte(); return;
    case kContextualSpacing: return byte(fContextualSpacing);
    default: return;
    }
}

void CWordPap::ApplyGrpprl(ByteSpan grpprl)
{
    WalkGrpprl(grpprl, [&](const CSprm& sprm) {
        if (sprm.GetGroup() == SprmGroup::Paragraph)
            Apply(sprm);
        return true;
    });
}
