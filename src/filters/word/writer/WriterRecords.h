#pragma once

#include "filters/word/records/WordRecords.h"
#include "filters/word/records/WordUnits.h"
#include "framework/core/Bytes.h"
#include "framework/core/String.h"

class CArchive;
class CFrame;
class CPage;
class CPictureEntry;

// The small records of the table stream that only the writer makes. Each Write gives the number of bytes written.

// The piece table of a text written as one piece of UTF-16 at byte 1024.
class CWordClx
{
public:
    virtual ~CWordClx() = default;
    void SetCharCount(uint32_t count) { m_charCount = count; }
    size_t Write(CArchive& archive) const;

private:
    uint32_t m_charCount = 0;
};

// The old page descriptor record.
class CWordPageDesc
{
public:
    virtual ~CWordPageDesc() = default;
    size_t Write(CArchive& archive) const;
};

// The text-box break table of a given capacity.
class CWordTxbxBreaks
{
public:
    explicit CWordTxbxBreaks(int capacity);
    virtual ~CWordTxbxBreaks() = default;
    void Add(uint32_t cp, uint16_t itxbxs);
    size_t Write(CArchive& archive) const;

private:
    struct Descriptor
    {
        uint16_t itxbxs = 0, dcpDepend = 0, flags = 0;
    };
    int m_count = 1;
    std::vector<uint32_t> m_cps;
    std::vector<Descriptor> m_descriptors;
};

// A PLC with 32-bit data: the bin tables.
class CWordPlc32
{
public:
    CWordPlc32(std::span<const uint32_t> cps, std::vector<uint32_t> data) : m_cps(cps), m_data(std::move(data)) {}
    virtual ~CWordPlc32() = default;
    size_t Write(CArchive& archive) const;

private:
    std::span<const uint32_t> m_cps; // n + 1
    std::vector<uint32_t> m_data;    // n
};

// One entry of the font table.
class CWordFfn
{
public:
    explicit CWordFfn(std::wstring_view name);
    virtual ~CWordFfn() = default;
    size_t Write(CArchive& archive) const;

    uint8_t cbFfnM1 = 0;
    uint8_t pitchAndFamily = 0x16;
    uint16_t wWeight = 400;
    uint8_t chs = 0;
    uint8_t ixchSzAlt = 0;
    std::array<uint8_t, 10> panose = {2, 2, 6, 3, 5, 4, 5, 2, 3, 4};
    std::array<uint32_t, 4> fsUsb = {0x00003A87, 0, 0, 0};
    std::array<uint32_t, 2> fsCsb = {0x000000FF, 0};

private:
    std::wstring m_name;
};
// Names longer than this do not fit cbFfnM1 and are cut.
constexpr size_t kMaxFontNameLength = 107;

// One section: its SED and SEPX.
struct CWordSed
{
    uint16_t fn = 4;
    uint32_t fcSepx = 3072;
    uint16_t fnMpr = 0;
    uint32_t fcMpr = 0xFFFFFFFF;
};

struct CWordSepx
{
    ByteVector grpprl;
    size_t Write(CArchive& archive) const;
    size_t GetSize() const { return 2 + grpprl.size(); }
};

// The sections of the text, with the CP at which each ends.
class CSectionTable
{
public:
    explicit CSectionTable(bool webLayout = false) : m_webLayout(webLayout) {}
    virtual ~CSectionTable() = default;

    // With a first number, the page numbers of the section start from it.
    void AddSection(const CPage& page, uint32_t endCp, std::optional<int> firstNumber = std::nullopt);
    void ExtendLastSection(uint32_t count);
    void SetLastSectionEnd(uint32_t cp);
    void SetSepxOffset(int index, uint32_t fc) { m_seds[static_cast<size_t>(index)].fcSepx = fc; }
    int GetCount() const { return static_cast<int>(m_seds.size()); }
    const CWordSepx& GetSepx(int index) const { return m_sepxs[static_cast<size_t>(index)]; }
    size_t Write(CArchive& archive) const;

    static ByteVector BuildSepx(const CPage& page, bool webLayout, std::optional<int> firstNumber);

private:
    bool m_webLayout;
    std::vector<CWordSed> m_seds;
    std::vector<uint32_t> m_cps;
    std::vector<CWordSepx> m_sepxs;
};

// The picture descriptor in front of an inline picture in the Data stream.
class CWordPicf
{
public:
    virtual ~CWordPicf() = default;
    void InitFromFrame(uint32_t cp, const CFrame& frame);
    void Parse(ByteSpan bytes, size_t offset);
    size_t Write(CArchive& archive) const;

    int32_t lcb = 68;
    uint16_t cbHeader = 68;
    uint16_t mm = 100;
    uint16_t xExt = 0, yExt = 0, swHMF = 0;
    uint16_t blockWord = 2;
    std::array<uint32_t, 3> blockRest{};
    int16_t dxaGoal = 0, dyaGoal = 0;
    uint16_t mx = 1000, my = 1000;
    int16_t dxaCropLeft = 0, dyaCropTop = 0, dxaCropRight = 0, dyaCropBottom = 0;
    uint16_t brcl = 0, fFrameEmpty = 0, fBitmap = 0, fDrawHatch = 0, fError = 0, bpp = 0;
    std::array<CWordBrc, 4> borders; // top, left, bottom, right
    int16_t dxaOrigin = 0, dyaOrigin = 0;
    uint16_t cProps = 0;
    uint32_t cp = 0;
    CString name;
};
constexpr size_t kPicfSize = 68;

// One shape anchor (FSPA).
struct CWordFspaEntry
{
    int32_t spid = 0, xaLeft = 0, yaTop = 0, xaRight = 0, yaBottom = 0;
    uint16_t bx = 0, by = 0, wr = 0, fHdr = 0, wrk = 0, fRcaSimple = 0, fBelowText = 0, fAnchorLock = 0;
    int32_t cTxbx = 0;

    void Parse(ByteSpan bytes, size_t offset);
    uint16_t PackFlags() const;
};
constexpr size_t kFspaSize = 26;

// The shape anchors of the main text (PlcSpaMom).
class CWordFspa
{
public:
    virtual ~CWordFspa() = default;
    // One anchor per floating frame, at the CP before `anchorCps[i]`.
    // The shapes are numbered from `firstSpid`, a group before its members, as the drawing numbers them. A frame
    // whose `onPage` is set is placed at its rectangle on the page, whatever it is placed from.
    void BuildFromAnchors(std::span<CFrame* const> frames, std::span<const uint32_t> anchorCps,
                          int32_t firstSpid = 0x402, std::span<const uint8_t> onPage = {});
    size_t WritePlcfSpa(CArchive& archive) const;
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const CWordFspaEntry& operator[](int index) const { return m_entries[static_cast<size_t>(index)]; }

    // Shapes that a frame takes in the drawing: a group counts its members.
    static int ShapeCount(const CFrame& frame);

private:
    std::vector<CWordFspaEntry> m_entries;
    std::vector<uint32_t> m_cps;
};

// A picture of the drawing's store: its prepared bytes and its record, which goes to the main stream.
struct CDrawingBlip
{
    CPreparedBlip blip;
    ByteVector record;
    size_t entryRecord = 0;   // the index of its store entry among the drawing's records
    size_t delayPosition = 0; // of that entry's foDelay in the table stream
    uint32_t fc = 0;          // of its record in the main stream
};

// The floating objects of the main text, each with the CP after its anchor character, and the pictures of the
// drawing in the order of the shapes that name them.
class CDrawingAnchorList
{
public:
    struct DrawingAnchor
    {
        uint32_t cp = 0;
        const CFrame* frame = nullptr;
        bool onPage = false; // anchored away from the text it stands in, so placed on the page
    };
    virtual ~CDrawingAnchorList() = default;
    void AddAnchor(uint32_t cp, const CFrame& frame, bool onPage = false) { anchors.push_back({cp, &frame, onPage}); }
    void Clear()
    {
        anchors.clear();
        blips.clear();
    }
    bool IsEmpty() const { return anchors.empty(); }

    std::vector<DrawingAnchor> anchors;
    std::vector<CDrawingBlip> blips;
};

// The MD4 digest (RFC 1320), fed in whole 64-byte blocks and one last partial block.
struct Md4State
{
    std::array<uint32_t, 4> buffer{};
    uint64_t bitCount = 0;
    bool done = false;
};

void Md4Init(Md4State& state);
void Md4Block(Md4State& state, const uint8_t* block);
// Feeds `bits` bits: 512 for a whole block, fewer for the last one, which finishes the digest; of a last byte that
// is only partly counted, its high bits are taken. False for a call after the end or with more than one block.
bool MDupdate(Md4State& state, const uint8_t* data, size_t bits);

// A picture's identifier in the drawing: the MD4 of all its bytes, so that different pictures never share one.
std::array<uint8_t, 16> ComputePictureUid(ByteSpan data);
