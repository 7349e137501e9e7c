#pragma once

#include "filters/word/records/Sprm.h"
#include "filters/word/records/WordRecords.h"

class CWordStshi;

// How a toggled character property is given: off, on, or relative to the style's value.
enum class SprmToggle : uint8_t
{
    Off = 0,
    On = 1,
    AsStyle = 0x80,
    AgainstStyle = 0x81,
};

// The value of a toggled property after a modifier with this operand, given the style's value.
int16_t ApplyToggle(uint8_t operand, int16_t styleValue);

// Values of a run's underline kind (kul).
enum class WordUnderline : uint8_t
{
    None = 0,
    Single = 1,
    Words = 2,
    Double = 3,
    Dotted = 4,
    Thick = 6,
    Dash = 7,
    DotDash = 9,
    DotDotDash = 10,
    Wave = 11,
    DottedHeavy = 20,
    DashHeavy = 23,
    DotDashHeavy = 25,
    DotDotDashHeavy = 26,
    WavyHeavy = 27,
    DashLong = 39,
    WavyDouble = 43,
    DashLongHeavy = 55,
};

// Character properties (CHP), as the modifiers of a run leave them.
class CWordChp
{
public:
    // The fonts default to the style sheet's standard fonts when a header is given.
    explicit CWordChp(const CWordStshi* header = nullptr);
    CWordChp(const CWordChp& other) { CopyFrom(other); }
    CWordChp& operator=(const CWordChp& other)
    {
        CopyFrom(other);
        return *this;
    }
    virtual ~CWordChp() = default;

    void Reset(const CWordStshi* header = nullptr);
    void CopyFrom(const CWordChp& other);
    // `style` holds the values that operands 0x80 and 0x81 of a toggle refer to; null: the current ones.
    void Apply(const CSprm& sprm, const CWordChp* style = nullptr);
    // Applies the character modifiers of a style's group; the others are stepped over.
    void ApplyGrpprl(ByteSpan grpprl);

    int16_t fBold = 0, fItalic = 0, fRMarkDel = 0, fOutline = 0, fFldVanish = 0, fSmallCaps = 0, fCaps = 0, fVanish = 0,
            fRMark = 0, fSpec = 0, fStrike = 0, fObj = 0, fShadow = 0, fData = 0, fOle2 = 0, fEmboss = 0, fImprint = 0,
            fDStrike = 0, fUsePgsuSettings = 0, fBoldBi = 0, fItalicBi = 0, fBiDi = 0;
    uint16_t ftcAscii = 0, ftcFE = 0, ftcOther = 0, ftcBi = 0;
    int16_t hps = 20; // half-points
    int16_t dxaSpace = 0;
    int16_t iss = 0; // 1 superscript, 2 subscript
    int16_t kul = 0; // a WordUnderline
    int16_t ico = 0, icoBi = 0;
    int16_t hpsPos = 0;
    uint16_t lid = 0x0400, lidDefault = 0, lidFE = 0;
    uint8_t idctHint = 0;
    uint16_t wCharScale = 100;
    uint32_t fcPic = 0, fcObj = 0;
    int16_t ibstRMark = 0;
    uint32_t dttmRMark = 0, dttmRMarkDel = 0;
    uint16_t istd = 10;
    uint16_t ftcSym = 0, xchSym = 0;
    int16_t idslRMReason = 0;
    int16_t hresi = 0;
    int16_t hpsKern = 0;
    int16_t icoHighlight = 0, fHighlight = 0;
    int16_t chse = 0;
    int16_t fPropRMark = 0;
    int16_t ibstRMarkDel = 0;
    uint8_t sfxtText = 0;
    uint8_t fDispFldRMark = 0;
    int16_t ibstDispFldRMark = 0;
    uint32_t dttmDispFldRMark = 0;
    std::array<uint16_t, 16> xstDispFldRMark{};
    uint32_t brc80 = 0;
    uint32_t cv = 0xFFFFFFFF; // none given
    int32_t fontGiven = 0;
    std::unique_ptr<CWordShd> shading;

private:
    struct DefaultsTag
    {
    };
    explicit CWordChp(DefaultsTag) {}

    void ApplyToggleTo(int16_t CWordChp::*field, uint8_t operand, const CWordChp* style);
    void SetSize(int size);
};

constexpr int kMaxTabStops = 64;
// A list level of "no list".
constexpr uint8_t kDefaultListLevel = 0;

// Paragraph properties (PAP).
class CWordPap
{
public:
    CWordPap() { Reset(); }
    CWordPap(const CWordPap& other) { CopyFrom(other); }
    CWordPap& operator=(const CWordPap& other)
    {
        CopyFrom(other);
        return *this;
    }
    virtual ~CWordPap() = default;

    void Reset();
    void CopyFrom(const CWordPap& other);
    void Apply(const CSprm& sprm);
    void ApplyGrpprl(ByteSpan grpprl);

    uint16_t istd = 0;
    uint8_t jc = 0, fKeep = 0, fKeepFollow = 0, fPageBreakBefore = 0;
    uint8_t pcVert = 0, pcHorz = 0;
    uint8_t brcp = 0, brcl = 0;
    uint8_t fBiDi = 0;
    uint8_t ilvl = kDefaultListLevel;
    uint8_t fNoLnn = 0;
    int16_t ilfo = 0;
    uint8_t fSideBySide = 0, fNoAutoHyph = 0;
    uint8_t fWidowControl = 1;
    int32_t dxaRight = 0, dxaLeft = 0, dxaLeft1 = 0;
    // Hundredths of a character, negated. Nothing places text by it, so none given and none at all are the same 0.
    int32_t dxcLeft = 0;
    int16_t dyaLine = 240;
    int16_t fMultLinespace = 1;
    int32_t dyaBefore = 0, dyaAfter = 0;
    uint8_t fUsePgsuSettings = 1;
    uint8_t fAdjustRight = 0;
    uint8_t fKinsoku = 1, fWordWrap = 1, fOverflowPunct = 1, fTopLinePunct = 0, fAutoSpaceDE = 1, fAutoSpaceDN = 1;
    bool wordWrapGiven = false; // a modifier of the file set fWordWrap, which is otherwise the default
    bool leftGiven = false, firstLineGiven = false; // a modifier set the left or the first-line indent
    uint16_t wAlignFont = 4;
    uint16_t frameTextFlow = 0;
    uint8_t fInTable = 0, fTtp = 0, wr = 0, fLocked = 0;
    int32_t dxaAbs = 0, dyaAbs = 0, dxaWidth = 0, dxaFromText = 0, dyaFromText = 0;
    uint16_t wHeightAbs = 0, fMinHeight = 0;
    uint16_t dcs = 0;
    uint8_t lvl = 0;
    uint8_t fNumRMIns = 0;
    uint16_t fPropRMark = 0;
    int16_t itbdMac = 0;
    std::array<int16_t, kMaxTabStops> rgdxaTab{};
    std::array<uint8_t, kMaxTabStops> tabJc{};  // alignment of each stop
    std::array<uint8_t, kMaxTabStops> tabTlc{}; // leader of each stop
    uint8_t itap = 1;
    uint8_t fInnerTableCell = 0, fInnerTtp = 0;
    int32_t fDyaBeforeAuto = 0, fDyaAfterAuto = 0;
    // No space between this paragraph and a neighbour of the same style.
    uint8_t fContextualSpacing = 0;
    CWordBrc brcTop, brcLeft, brcBottom, brcRight, brcBetween, brcBar;
    CWordAnld anld;
    CWordNumrm numrm;
    std::unique_ptr<CWordShd> shading;

    // Deletes the stops at the given positions (each within its tolerance), then adds the new ones in order.
    void DeleteTabs(std::span<const int16_t> positions, std::span<const int16_t> tolerances);
    void AddTab(int16_t position, uint8_t tbd);

private:
    struct DefaultsTag
    {
    };
    explicit CWordPap(DefaultsTag) {}

    void ApplyTabChange(const CSprm& sprm, bool withTolerances);
};
