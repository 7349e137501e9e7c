#pragma once

#include "framework/core/Bytes.h"

class CArchive;

// The file information block (FIB) at the start of the main stream.

constexpr uint16_t kWordIdent = 0xA5EC;
constexpr size_t kFibSize = 898;
constexpr size_t kFibFcLcbOffset = 154;

// Offsets of the FIB values that the reader uses.
namespace FibOffset
{
constexpr size_t kIdent = 0;
constexpr size_t kVersion = 2;
constexpr size_t kFlags = 10;
constexpr size_t kStoryLengths = 76; // eight 32-bit counts
constexpr size_t kMac = 64;
} // namespace FibOffset

enum class FibFlag : uint16_t
{
    Dot = 0x0001,
    Glossary = 0x0002,
    Complex = 0x0004,
    HasPic = 0x0008,
    Encrypted = 0x0100,
    WhichTableStream = 0x0200,
    ReadOnlyRecommended = 0x0400,
    WriteReservation = 0x0800,
    ExtChar = 0x1000,
    FarEast = 0x4000,
    Obfuscated = 0x8000,
};

// The stories of the text, in the order of their counts and of their characters.
enum class WordStory
{
    Main,
    Footnotes,
    Headers,
    Macros,
    Annotations,
    Endnotes,
    TextBoxes,
    HeaderTextBoxes,
};
constexpr int kWordStoryCount = 8;

// The fc/lcb pairs of FibRgFcLcb97, in their order.
enum class FibTable
{
    StshfOrig,
    Stshf,
    PlcffndRef,
    PlcffndTxt,
    PlcfandRef,
    PlcfandTxt,
    PlcfSed,
    PlcPad,
    PlcfPhe,
    SttbfGlsy,
    PlcfGlsy,
    PlcfHdd,
    PlcfBteChpx,
    PlcfBtePapx,
    PlcfSea,
    SttbfFfn,
    PlcfFldMom,
    PlcfFldHdr,
    PlcfFldFtn,
    PlcfFldAtn,
    PlcfFldMcr,
    SttbfBkmk,
    PlcfBkf,
    PlcfBkl,
    Cmds,
    Unused1,
    SttbfMcr,
    PrDrvr,
    PrEnvPort,
    PrEnvLand,
    Wss,
    Dop,
    SttbfAssoc,
    Clx,
    PlcfPgdFtn,
    AutosaveSource,
    GrpXstAtnOwners,
    SttbfAtnBkmk,
    Unused2,
    Unused3,
    PlcSpaMom,
    PlcSpaHdr,
    PlcfAtnBkf,
    PlcfAtnBkl,
    Pms,
    FormFldSttbs,
    PlcfendRef,
    PlcfendTxt,
    PlcfFldEdn,
    Unused4,
    DggInfo,
    SttbfRMark,
    SttbfCaption,
    SttbfAutoCaption,
    PlcfWkb,
    PlcfSpl,
    PlcftxbxTxt,
    PlcfFldTxbx,
    PlcfHdrtxbxTxt,
    PlcffldHdrTxbx,
    StwUser,
    SttbTtmbd,
    CookieData,
    PgdMotherOldOld,
    BkdMotherOldOld,
    PgdFtnOldOld,
    BkdFtnOldOld,
    PgdEdnOldOld,
    BkdEdnOldOld,
    SttbfIntlFld,
    RouteSlip,
    SttbSavedBy,
    SttbFnm,
    PlfLst,
    PlfLfo,
    PlcfTxbxBkd,
    PlcfTxbxHdrBkd,
    DocUndoWord9,
    RgbUse,
    Usp,
    Uskf,
    PlcupcRgbUse,
    PlcupcUsp,
    SttbGlsyStyle,
    Plgosl,
    Plcocx,
    PlcfBteLvc,
    Modified,
    PlcfLvcPre10,
    PlcfAsumy,
    PlcfGram,
    SttbListNames,
    SttbfUssr,
    Count
};
constexpr int kFibTableCount = static_cast<int>(FibTable::Count);

// Where the fc and the lcb of a table lie in the FIB.
constexpr size_t FibFcOffset(FibTable table)
{
    return kFibFcLcbOffset + 8 * static_cast<size_t>(table);
}
constexpr size_t FibLcbOffset(FibTable table)
{
    return FibFcOffset(table) + 4;
}

// A FIB as read: the bytes, with checked access by name.
class CWordFibView
{
public:
    explicit CWordFibView(ByteSpan bytes) : m_bytes(bytes) {}

    uint16_t GetIdent() const;
    uint16_t GetVersion() const;
    uint16_t GetFlags() const;
    bool Has(FibFlag flag) const { return (GetFlags() & static_cast<uint16_t>(flag)) != 0; }
    int32_t GetStoryLength(WordStory story) const;
    uint32_t GetFc(FibTable table) const;
    uint32_t GetLcb(FibTable table) const;

private:
    ByteSpan m_bytes;
};

// The FIB that the writer builds. The fcs follow the lengths: setting a table's length moves the tables that the
// writer lays out after it.
class CWordFib
{
public:
    struct FcLcb
    {
        uint32_t fc = 0;
        uint32_t lcb = 0;
    };

    CWordFib();
    virtual ~CWordFib() = default;

    // Stores the length and moves the later tables by the change.
    void SetLength(FibTable table, uint32_t lcb);
    // Places a table without moving others, for tables whose position the writer takes from the stream.
    void SetPlace(FibTable table, uint32_t fc, uint32_t lcb);
    const FcLcb& Get(FibTable table) const { return m_tables[static_cast<size_t>(table)]; }
    void SetStoryLength(WordStory story, int32_t length) { rgLw[3 + static_cast<int>(story)] = length; }
    // Gives the number of bytes written: kFibSize.
    size_t Write(CArchive& archive) const;

    uint16_t wIdent = kWordIdent;
    uint16_t nFib = 0x00C1;
    uint16_t unused = 0x004D;
    uint16_t lid = 0x0409;
    uint16_t pnNext = 0;
    uint16_t flags = 0x5200;
    uint16_t nFibBack = 0x00BF;
    uint32_t lKey = 0;
    uint8_t envr = 0;
    uint8_t flags2 = 0x30; // written with its two top bits moved down by one
    uint16_t reserved3 = 0, reserved4 = 0;
    uint32_t reserved5 = 0x400; // where the text starts
    uint32_t reserved6 = 0x401; // where it ends
    uint16_t csw = 14;
    std::array<uint16_t, 14> rgW{};
    uint16_t cslw = 22;
    std::array<int32_t, 22> rgLw{}; // cbMac first, then two reserved values and the eight story lengths
    uint16_t cbRgFcLcb = 0x006C;

private:
    std::array<FcLcb, kFibTableCount> m_tables{};
};
