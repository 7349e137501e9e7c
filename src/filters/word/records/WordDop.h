#pragma once

#include "framework/core/Bytes.h"

class CArchive;

// The document properties (DOP) and the records that it nests.

constexpr size_t kDop95Size = 84;
constexpr size_t kDop97Size = 500;

// East Asian typography (DopTypography, 310 bytes).
class CWordDopTypography
{
public:
    static constexpr size_t kSize = 310;
    static constexpr int kFollowingCapacity = 101;
    static constexpr int kLeadingCapacity = 51;

    CWordDopTypography();
    virtual ~CWordDopTypography() = default;
    void Parse(ByteSpan bytes, size_t offset);
    size_t Write(CArchive& archive) const;

    // Bit 0 fKerningPunct, bits 1-2 iJustification, 3-4 iLevelOfKinsoku, 5 f2on1, 6 fOldDefineLineBaseOnGrid,
    // 7-9 iCustomKsu, 10 fJapaneseUseLevel2.
    uint16_t flags = 0;
    int16_t cchFollowingPunct = 0;
    int16_t cchLeadingPunct = 0;
    std::array<uint16_t, kFollowingCapacity> followingPunct{};
    std::array<uint16_t, kLeadingCapacity> leadingPunct{};

    int GetJustification() const { return (flags >> 1) & 3; }
};

// The drawing grid (DOGRID, 10 bytes).
class CWordDogrid
{
public:
    static constexpr size_t kSize = 10;

    virtual ~CWordDogrid() = default;
    void Parse(ByteSpan bytes, size_t offset);
    size_t Write(CArchive& archive) const;

    int16_t xaGrid = 1701, yaGrid = 1984, dxaGrid = 180, dyaGrid = 180;
    uint16_t dyGridDisplay = 2, fTurnItOff = 1, dxGridDisplay = 0, fFollowMargins = 1;
};

// The AutoSummary state (ASUMYI, 12 bytes).
class CWordAsumyi
{
public:
    static constexpr size_t kSize = 12;

    virtual ~CWordAsumyi() = default;
    void Parse(ByteSpan bytes, size_t offset);
    size_t Write(CArchive& archive) const;

    uint16_t flags = 0; // fValid, fView, iViewBy (2 bits), fUpdateProps
    int16_t wDlgLevel = 0;
    int32_t lHighestLevel = 0, lCurrentLevel = 0;
};

// What follows the Word 97 part of a longer DOP; only read.
class CWordDop2000
{
public:
    virtual ~CWordDop2000() = default;
    // Reads what the stored length holds, from the end of the Word 97 part.
    void Parse(ByteSpan bytes, size_t offset);

    uint8_t ilvlLastBulletMain = 0, ilvlLastNumberMain = 0;
    uint16_t istdClickParaType = 0;
    uint8_t layoutFlags = 0; // fLADAllDone, fEnvelopeVis, fMaybeTentativeListInDoc, fMaybeFitText
    uint8_t webFlags = 0;    // fFCCAllDone, fRelyOnCSS, fRelyOnVML, fAllowPNG, screenSize
    uint16_t webOptions = 0; // fOrganizeInFolder, fUseLongFileNames, iPixelsPerInch, ...
    uint16_t copts60 = 0;    // the compatibility options of the Copts that follows
    uint16_t copts80High = 0;
    uint32_t coptsFlags = 0;
    uint16_t verCompatPre10 = 0;
    uint16_t laterFlags = 0;

    // "Do not balance single-byte and double-byte characters".
    bool DontBalanceWidths() const { return (copts60 & 0x8000) != 0; }
};

// The document properties.
class CWordDop
{
public:
    CWordDop();
    virtual ~CWordDop();
    CWordDop(const CWordDop&) = delete;
    CWordDop& operator=(const CWordDop&) = delete;

    // Reads what the stored length holds: the Word 6 part, the Word 97 part and the later extension.
    void Parse(ByteSpan bytes);
    // The Word 97 form; gives kDop97Size.
    size_t Write(CArchive& archive) const;

    // Word at 0: fFacingPages, fWidowControl, fPMHMainDoc, grfSuppression (2), fpc (2), grpfIhdt (8).
    uint16_t word0 = 0;
    // Word at 2: rncFtn (2), nFtn (14).
    uint16_t word2 = 0;
    uint16_t word4 = 0;
    uint16_t word6 = 0;
    uint16_t copts80 = 0;
    int16_t dxaTab = 0, wSpare = 0, dxaHotZ = 0, cConsecHypLim = 0, wSpare2 = 0;
    uint32_t dttmCreated = 0, dttmRevised = 0, dttmLastPrint = 0;
    int16_t nRevision = 0;
    int32_t tmEdited = 0, cWords = 0, cCh = 0;
    int16_t cPg = 0;
    int32_t cParas = 0;
    uint16_t word52 = 0; // rncEdn (2), nEdn (14)
    uint16_t word54 = 0; // epc (2), nfcFtnRef (4), nfcEdnRef (4), fPrintFormData, fSaveFormData, fShadeFormData, ...
    int32_t cLines = 0, cWordsFtnEdn = 0, cChFtnEdn = 0;
    int16_t cPgFtnEdn = 0;
    int32_t cParasFtnEdn = 0, cLinesFtnEdn = 0, lKeyProtDoc = 0;
    uint16_t word82 = 0; // wvkSaved (3), wScaleSaved (9), zkSaved (2), fRotateFontW6, iGutterPos
    uint32_t copts = 0;
    uint16_t adt = 0;
    std::unique_ptr<CWordDopTypography> typography;
    std::unique_ptr<CWordDogrid> grid;
    uint16_t word410 = 0; // reserved, lvl (4), fGramAllDone, ...
    uint16_t word412 = 0;
    std::unique_ptr<CWordAsumyi> summary;
    int32_t cChWS = 0, cChWSFtnEdn = 0, grfDocEvents = 0;
    uint32_t flags438 = 0;
    std::array<uint8_t, 30> spare{};
    std::array<int32_t, 5> values472{};
    std::array<uint16_t, 4> words492{}; // nfcFtnRef, nfcEdnRef, hpsZoonFontPag, dywDispPag
    std::unique_ptr<CWordDop2000> extension;

    bool FacingPages() const { return (word0 & 0x0001) != 0; }
    int GetFootnoteStart() const { return word2 >> 2; }
    int GetFootnoteRestart() const { return word2 & 3; }
    int GetEndnoteStart() const { return word52 >> 2; }
    int GetFootnoteNumberFormat() const { return (word54 >> 2) & 0xF; }
    int GetEndnoteNumberFormat() const { return (word54 >> 6) & 0xF; }
};
