#include "filters/word/records/WordFib.h"

#include "filters/word/records/WordUnits.h"
#include "framework/core/Archive.h"

namespace
{
using enum FibTable;

// The order in which the writer lays the tables out. A length setter moves the fcs of its step and of every
// later step; each step is listed with the table whose setter enters it.
struct MovingStep
{
    std::optional<FibTable> enteredBy;
    std::initializer_list<FibTable> moved;
};

const MovingStep kMovingOrder[] = {
    {Stshf, {PlcffndRef}},
    {PlcffndRef, {PlcffndTxt}},
    {PlcffndTxt, {PlcfPgdFtn, BkdFtnOldOld, PlcfendRef}},
    {PlcfendRef, {PlcfendTxt}},
    {PlcfendTxt, {Unused4, BkdEdnOldOld, PlcftxbxTxt}},
    {PlcftxbxTxt, {PlcfTxbxBkd}},
    {PlcfTxbxBkd, {PlcfHdrtxbxTxt, PlcfTxbxHdrBkd, GrpXstAtnOwners, PlcfandRef, PlcfandTxt, PlcfSed}},
    {PlcfSed, {PgdMotherOldOld}},
    {PgdMotherOldOld, {BkdMotherOldOld}},
    {BkdMotherOldOld, {PlcfPhe, PlcfSea, PlcfLvcPre10, PlcfAsumy, SttbfGlsy, SttbGlsyStyle, PlcfGlsy}},
    {std::nullopt, {PlcfHdd}},
    {PlcfHdd, {PlcfBteChpx}},
    {PlcfBteChpx, {PlcfBtePapx}},
    {PlcfBtePapx, {PlcfBteLvc}},
    {PlcfBteLvc, {SttbfRMark, PlcfFldMom}},
    {PlcfFldMom, {PlcfFldHdr, PlcfFldFtn, PlcfFldAtn, PlcfFldEdn, PlcfFldTxbx, Plcocx, PlcffldHdrTxbx, DggInfo}},
    {DggInfo, {PlcSpaMom}},
    {PlcSpaMom, {SttbfBkmk}},
    {SttbfBkmk, {PlcfBkf}},
    {PlcfBkf, {PlcfBkl}},
    {PlcfBkl, {PlfLst}},
    {PlfLst, {PlfLfo}},
    {PlfLfo, {SttbListNames}},
    {SttbListNames,
     {SttbfAtnBkmk,     PlcSpaHdr, PlcfAtnBkf, PlcfAtnBkl, PlcfSpl, SttbfIntlFld, PlcfGram,  FormFldSttbs, SttbfCaption,
      SttbfAutoCaption, PlcfWkb,   SttbFnm,    Cmds,       StwUser, CookieData,   RouteSlip, Unused1,      SttbfMcr,
      PrDrvr,           PrEnvPort, PrEnvLand,  Wss,        Clx,     Pms,          SttbfFfn,  Plgosl}},
    {SttbfFfn, {Dop, SttbfAssoc}},
};

// The layout of an empty table stream: each position with the tables that start there and the non-zero lengths.
struct DefaultPlace
{
    uint32_t fc;
    std::initializer_list<FibTable> tables;
};

const DefaultPlace kDefaultPlaces[] = {
    {132,
     {PlcffndRef, PlcffndTxt, PlcfandRef, PlcfandTxt, PlcfSed, GrpXstAtnOwners, PlcfendRef, PlcfendTxt, PlcftxbxTxt,
      PlcfHdrtxbxTxt, PgdFtnOldOld, BkdFtnOldOld, PgdEdnOldOld, BkdEdnOldOld, PlcfTxbxBkd, PlcfTxbxHdrBkd}},
    {152,
     {SttbfGlsy, PlcfGlsy, PlcfHdd, PlcfBteChpx, PlcfSea, PgdMotherOldOld, BkdMotherOldOld, PlcfLvcPre10, PlcfAsumy}},
    {164, {PlcfBtePapx}},
    {176, {PlcfBteLvc}},
    {188, {PlcfFldMom,  PlcfFldHdr,     PlcfFldFtn,   PlcfFldAtn,   PlcfFldMcr,       SttbfBkmk,  PlcfBkf,
           PlcfBkl,     SttbfAtnBkmk,   PlcSpaMom,    PlcSpaHdr,    PlcfAtnBkf,       PlcfAtnBkl, FormFldSttbs,
           PlcfFldEdn,  DggInfo,        SttbfRMark,   SttbfCaption, SttbfAutoCaption, PlcfWkb,    PlcfSpl,
           PlcfFldTxbx, PlcffldHdrTxbx, SttbfIntlFld, SttbSavedBy,  SttbFnm,          Plcocx,     PlcfGram}},
    {236, {Cmds, StwUser, RouteSlip, PlfLst, PlfLfo, Plgosl, SttbListNames}},
    {238, {Unused1, SttbfMcr, PrDrvr, PrEnvPort, PrEnvLand, Wss}},
    {274, {Clx, Pms}},
    {295, {SttbfFfn}},
    {629, {Dop}},
    {1129, {SttbfAssoc}},
};

// Lengths of the empty table stream. SttbSavedBy is not written, so it has none.
const std::pair<FibTable, uint32_t> kDefaultLengths[] = {
    {StshfOrig, 132}, {Stshf, 132}, {PlcfSed, 20},   {PlcfBteChpx, 12}, {PlcfBtePapx, 12}, {PlcfBteLvc, 12},
    {Cmds, 2},        {Clx, 21},    {SttbfFfn, 334}, {Dop, 500},        {SttbfAssoc, 54},
};

// Indexes of the FIB's word and long arrays that have defaults.
constexpr std::pair<int, uint16_t> kDefaultWords[] = {{0, 0x6A62}, {1, 0x6A62}, {2, 0x3227}, {3, 0x3227}, {13, 0x0412}};
constexpr std::pair<int, int32_t> kDefaultLongs[] = {{0, 0x0C32},   {1, 0x5845},   {2, 0x5845},  {3, 1},
                                                     {11, 0xFFFFF}, {14, 0xFFFFF}, {17, 0xFFFFF}};
} // namespace

uint16_t CWordFibView::GetIdent() const
{
    return ReadLE16(m_bytes, FibOffset::kIdent);
}

uint16_t CWordFibView::GetVersion() const
{
    return ReadLE16(m_bytes, FibOffset::kVersion);
}

uint16_t CWordFibView::GetFlags() const
{
    return ReadLE16(m_bytes, FibOffset::kFlags);
}

int32_t CWordFibView::GetStoryLength(WordStory story) const
{
    return ReadLE32Signed(m_bytes, FibOffset::kStoryLengths + 4 * static_cast<size_t>(story));
}

uint32_t CWordFibView::GetFc(FibTable table) const
{
    return ReadLE32(m_bytes, FibFcOffset(table));
}

uint32_t CWordFibView::GetLcb(FibTable table) const
{
    return ReadLE32(m_bytes, FibLcbOffset(table));
}

CWordFib::CWordFib()
{
    for (const auto& [index, value] : kDefaultWords)
        rgW[index] = value;
    for (const auto& [index, value] : kDefaultLongs)
        rgLw[index] = value;
    for (const auto& [fc, tables] : kDefaultPlaces)
    {
        for (const FibTable table : tables)
            m_tables[static_cast<size_t>(table)].fc = fc;
    }
    for (const auto& [table, lcb] : kDefaultLengths)
        m_tables[static_cast<size_t>(table)].lcb = lcb;
}

void CWordFib::SetLength(FibTable table, uint32_t lcb)
{
    FcLcb& entry = m_tables[static_cast<size_t>(table)];
    const uint32_t delta = lcb - entry.lcb; // wraps for a shorter length, which moves the fcs back
    entry.lcb = lcb;
    bool moving = false;
    for (const MovingStep& step : kMovingOrder)
    {
        moving = moving || step.enteredBy == table;
        if (!moving)
            continue;
        for (const FibTable moved : step.moved)
            m_tables[static_cast<size_t>(moved)].fc += delta;
    }
}

void CWordFib::SetPlace(FibTable table, uint32_t fc, uint32_t lcb)
{
    m_tables[static_cast<size_t>(table)] = {fc, lcb};
}

size_t CWordFib::Write(CArchive& archive) const
{
    const auto storedFlags2 = static_cast<uint8_t>((flags2 & 0x1F) | ((flags2 >> 1) & 0x60));
    archive << wIdent << nFib << unused << lid << pnNext << flags << nFibBack << lKey << envr << storedFlags2
            << reserved3 << reserved4 << reserved5 << reserved6 << csw;
    for (const uint16_t word : rgW)
        archive << word;
    archive << cslw;
    for (const int32_t value : rgLw)
        archive << value;
    archive << cbRgFcLcb;
    for (const FcLcb& table : m_tables)
        archive << table.fc << table.lcb;
    return kFibSize;
}
