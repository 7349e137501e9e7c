#include "filters/word/writer/WriterRecords.h"

#include "filters/word/writer/EscherWriter.h"

#include "filters/word/records/WordUnits.h"
#include "filters/word/writer/RunLists.h"
#include "filters/word/writer/WriterSprms.h"
#include "framework/core/Archive.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/page/ColumnSet.h"
#include "model/page/Page.h"
#include "model/page/PageSetup.h"

namespace
{
constexpr uint32_t kPieceTextFc = 0x00000400;
constexpr uint16_t kPieceFlags = 0x0050;
constexpr uint16_t kWordWebPageWidth = 11906;
constexpr uint16_t kWordWebPageHeight = 16838;

} // namespace

size_t CWordClx::Write(CArchive& archive) const
{
    archive << uint8_t{2} << uint32_t{16} << uint32_t{0} << m_charCount << kPieceFlags << kPieceTextFc << uint16_t{0};
    return 21;
}

size_t CWordPageDesc::Write(CArchive& archive) const
{
    archive << uint32_t{1} << uint16_t{0x2004} << uint16_t{0xFFFF} << uint16_t{1} << uint32_t{0};
    return 14;
}

CWordTxbxBreaks::CWordTxbxBreaks(int capacity)
    : m_cps(static_cast<size_t>(capacity) + 1, 0), m_descriptors(static_cast<size_t>(capacity))
{
}

void CWordTxbxBreaks::Add(uint32_t cp, uint16_t itxbxs)
{
    if (itxbxs != 0 && !m_descriptors.empty())
        m_descriptors[static_cast<size_t>(std::clamp(m_count - 1, 0, static_cast<int>(m_descriptors.size()) - 1))]
            .itxbxs = itxbxs;
    if (static_cast<size_t>(m_count) < m_cps.size())
        m_cps[static_cast<size_t>(m_count)] = cp;
    ++m_count;
}

size_t CWordTxbxBreaks::Write(CArchive& archive) const
{
    for (const uint32_t cp : m_cps)
        archive << cp;
    for (const Descriptor& descriptor : m_descriptors)
        archive << descriptor.itxbxs << descriptor.dcpDepend << descriptor.flags;
    return 4 * m_cps.size() + 6 * m_descriptors.size();
}

size_t CWordPlc32::Write(CArchive& archive) const
{
    for (const uint32_t cp : m_cps)
        archive << cp;
    for (const uint32_t value : m_data)
        archive << value;
    return 4 * (m_cps.size() + m_data.size());
}

CWordFfn::CWordFfn(std::wstring_view name) : m_name(name.substr(0, kMaxFontNameLength))
{
    cbFfnM1 = static_cast<uint8_t>((2 * m_name.size() + 41) & 0xFF);
}

size_t CWordFfn::Write(CArchive& archive) const
{
    archive << cbFfnM1 << pitchAndFamily << wWeight << chs << ixchSzAlt;
    archive.Write(panose.data(), panose.size());
    for (const uint32_t value : fsUsb)
        archive << value;
    for (const uint32_t value : fsCsb)
        archive << value;
    for (const wchar_t c : m_name)
        archive << static_cast<uint16_t>(c);
    archive << uint16_t{0};
    return size_t{cbFfnM1} + 1;
}

size_t CWordSepx::Write(CArchive& archive) const
{
    archive << static_cast<uint16_t>(grpprl.size());
    archive.Write(grpprl.data(), grpprl.size());
    return GetSize();
}

namespace
{

// The columns of the page's first band; a section of Word has no bands. One column keeps the usual gap.
void AddColumns(CSprmWriter& out, const CColumnSet& columns)
{
    constexpr uint16_t kSingleColumnGap = 425;
    const int count = std::clamp<int>(columns.columnCounts[0], 1, CColumnSet::kMaxColumns);
    if (count == 1)
    {
        out.Add16(Sprm::kSDxaColumns, kSingleColumnGap);
        return;
    }
    const auto& widths = columns.columnWidths[0];
    const auto& gaps = columns.columnGaps[0];
    const auto toWord = [](int twips) { return static_cast<uint16_t>(std::clamp(twips, 0, int{INT16_MAX})); };
    bool even = true;
    for (int column = 1; column < count; ++column)
        even = even && widths[column] == widths[0] && (column + 1 == count || gaps[column] == gaps[0]);
    out.Add16(Sprm::kSCcolumns, static_cast<uint16_t>(count - 1));
    out.Add16(Sprm::kSDxaColumns, toWord(gaps[0]));
    out.Add8(Sprm::kSFEvenlySpaced, even ? 1 : 0);
    if (!even)
    {
        for (int column = 0; column < count; ++column)
        {
            for (const auto& [opcode, value] :
                 {std::pair{Sprm::kSDxaColWidth, widths[column]},
                  std::pair{Sprm::kSDxaColSpacing, column + 1 < count ? gaps[column] : 0}})
            {
                out.Put16(opcode);
                out.Put8(static_cast<uint8_t>(column));
                out.Put16(toWord(value));
            }
        }
    }
    if (columns.columnRule.color != kNoColor)
        out.Add8(Sprm::kSLBetween, 1);
}

} // namespace

ByteVector CSectionTable::BuildSepx(const CPage& page, bool webLayout, std::optional<int> firstNumber)
{
    ByteVector bytes;
    CSprmWriter out(bytes);
    const CPageSetup& setup = page.GetSetup();
    const CColumnSet& columns = page.GetColumns();
    out.Add16(Sprm::kSDyaLinePitch, 360);
    out.Add16(Sprm::kSXaPage, webLayout ? kWordWebPageWidth : static_cast<uint16_t>(setup.paperWidth));
    out.Add16(Sprm::kSYaPage, webLayout ? kWordWebPageHeight : static_cast<uint16_t>(setup.paperHeight));
    if (!webLayout)
    {
        out.Add16(Sprm::kSDxaLeft, static_cast<uint16_t>(columns.leftMargin));
        out.Add16(Sprm::kSDxaRight, static_cast<uint16_t>(columns.rightMargin));
    }
    out.Add16(Sprm::kSClm, 2);
    if (!webLayout)
    {
        out.Add16(Sprm::kSDyaTop, static_cast<uint16_t>(columns.topMargin));
        out.Add16(Sprm::kSDyaBottom, static_cast<uint16_t>(columns.bottomMargin));
        out.Add16(Sprm::kSDzaGutter, static_cast<uint16_t>(setup.gutter));
    }
    // The header's and footer's distances from the paper's edges, as the page lays them out.
    const auto edge = [&](int distance) {
        return static_cast<uint16_t>(std::clamp(distance, 0, std::max(0, setup.paperHeight / 2)));
    };
    out.Add16(Sprm::kSDyaHdrTop, edge(page.GetHeaderOptions().edgeDistance));
    out.Add16(Sprm::kSDyaHdrBottom, edge(page.GetFooterOptions().edgeDistance));
    AddColumns(out, columns);
    if (firstNumber)
    {
        out.Add8(Sprm::kSFPgnRestart, 1);
        out.Add16(Sprm::kSPgnStart, static_cast<uint16_t>(std::clamp(*firstNumber, 0, int{UINT16_MAX})));
    }
    return bytes;
}

void CSectionTable::AddSection(const CPage& page, uint32_t endCp, std::optional<int> firstNumber)
{
    if (m_cps.empty())
        m_cps.push_back(0);
    m_seds.emplace_back();
    m_sepxs.push_back({BuildSepx(page, m_webLayout, firstNumber)});
    m_cps.push_back(endCp);
}

void CSectionTable::ExtendLastSection(uint32_t count)
{
    if (m_cps.size() > 1)
        m_cps.back() += count;
}

void CSectionTable::SetLastSectionEnd(uint32_t cp)
{
    if (m_cps.size() > 1)
        m_cps.back() = cp;
}

size_t CSectionTable::Write(CArchive& archive) const
{
    for (const uint32_t cp : m_cps)
        archive << cp;
    for (const CWordSed& sed : m_seds)
        archive << sed.fn << sed.fcSepx << sed.fnMpr << sed.fcMpr;
    return 4 * m_cps.size() + 12 * m_seds.size();
}

void CWordPicf::InitFromFrame(uint32_t position, const CFrame& frame)
{
    *this = CWordPicf();
    cp = position;
    dxaGoal = static_cast<int16_t>(frame.GetRect().Width());
    dyaGoal = static_cast<int16_t>(frame.GetRect().Height());
    name = frame.GetPictureSource();
}

void CWordPicf::Parse(ByteSpan bytes, size_t offset)
{
    lcb = ReadLE32Signed(bytes, offset);
    cbHeader = ReadLE16(bytes, offset + 4);
    mm = ReadLE16(bytes, offset + 6);
    xExt = ReadLE16(bytes, offset + 8);
    yExt = ReadLE16(bytes, offset + 10);
    swHMF = ReadLE16(bytes, offset + 12);
    blockWord = ReadLE16(bytes, offset + 14);
    for (size_t i = 0; i < blockRest.size(); ++i)
        blockRest[i] = ReadLE32(bytes, offset + 16 + 4 * i);
    dxaGoal = ReadLE16Signed(bytes, offset + 28);
    dyaGoal = ReadLE16Signed(bytes, offset + 30);
    mx = ReadLE16(bytes, offset + 32);
    my = ReadLE16(bytes, offset + 34);
    dxaCropLeft = ReadLE16Signed(bytes, offset + 36);
    dyaCropTop = ReadLE16Signed(bytes, offset + 38);
    dxaCropRight = ReadLE16Signed(bytes, offset + 40);
    dyaCropBottom = ReadLE16Signed(bytes, offset + 42);
    const uint16_t flags = ReadLE16(bytes, offset + 44);
    brcl = flags & 0xF;
    fFrameEmpty = flags >> 4 & 1;
    fBitmap = flags >> 5 & 1;
    fDrawHatch = flags >> 6 & 1;
    fError = flags >> 7 & 1;
    bpp = flags >> 8;
    for (size_t i = 0; i < borders.size(); ++i)
        borders[i].Parse(bytes, offset + 46 + 4 * i);
    dxaOrigin = ReadLE16Signed(bytes, offset + 62);
    dyaOrigin = ReadLE16Signed(bytes, offset + 64);
    cProps = ReadLE16(bytes, offset + 66);
}

size_t CWordPicf::Write(CArchive& archive) const
{
    archive << lcb << cbHeader << mm << xExt << yExt << swHMF << blockWord;
    for (const uint32_t value : blockRest)
        archive << value;
    archive << dxaGoal << dyaGoal << mx << my << dxaCropLeft << dyaCropTop << dxaCropRight << dyaCropBottom;
    archive << static_cast<uint16_t>(brcl | fFrameEmpty << 4 | fBitmap << 5 | fDrawHatch << 6 | fError << 7 | bpp << 8);
    for (const CWordBrc& border : borders)
        archive << border.PackBrc80();
    archive << dxaOrigin << dyaOrigin << cProps;
    return kPicfSize;
}

void CWordFspaEntry::Parse(ByteSpan bytes, size_t offset)
{
    spid = ReadLE32Signed(bytes, offset);
    xaLeft = ReadLE32Signed(bytes, offset + 4);
    yaTop = ReadLE32Signed(bytes, offset + 8);
    xaRight = ReadLE32Signed(bytes, offset + 12);
    yaBottom = ReadLE32Signed(bytes, offset + 16);
    const uint16_t flags = ReadLE16(bytes, offset + 20);
    fHdr = flags & 1;
    bx = flags >> 1 & 3;
    by = flags >> 3 & 3;
    wr = flags >> 5 & 0xF;
    wrk = flags >> 9 & 0xF;
    fRcaSimple = flags >> 13 & 1;
    fBelowText = flags >> 14 & 1;
    fAnchorLock = flags >> 15 & 1;
    cTxbx = ReadLE32Signed(bytes, offset + 22);
}

uint16_t CWordFspaEntry::PackFlags() const
{
    return static_cast<uint16_t>(fHdr | bx << 1 | by << 3 | wr << 5 | wrk << 9 | fRcaSimple << 13 | fBelowText << 14 |
                                 fAnchorLock << 15);
}

int CWordFspa::ShapeCount(const CFrame& frame)
{
    if (frame.GetType() != CFrameType::Group || !frame.GetMembers())
        return 1;
    int count = 1;
    for (const CFrame& member : *frame.GetMembers())
        count += ShapeCount(member);
    return count;
}

void CWordFspa::BuildFromAnchors(std::span<CFrame* const> frames, std::span<const uint32_t> anchorCps,
                                 int32_t firstSpid, std::span<const uint8_t> onPage)
{
    m_entries.clear();
    m_cps.clear();
    int32_t spid = firstSpid;
    for (size_t i = 0; i < frames.size() && i < anchorCps.size(); ++i)
    {
        const CFrame* frame = frames[i];
        if (!frame)
            continue;
        CWordFspaEntry entry;
        entry.spid = spid;
        spid += ShapeCount(*frame);
        // A group covers its members, as its drawing does.
        const CRect rect = DrawingBounds(*frame);
        if (frame->IsInline())
        {
            // An object that stands in line stays in its paragraph, at the start of the column, and the text
            // goes on below it.
            constexpr uint8_t kFromColumnOrParagraph = 2;
            constexpr uint8_t kTopAndBottom = 1;
            entry.bx = entry.by = kFromColumnOrParagraph;
            entry.xaRight = rect.Width();
            entry.yaBottom = rect.Height();
            entry.wr = kTopAndBottom;
            entry.fAnchorLock = 1;
        }
        else
        {
            // A frame placed from its margin or paragraph keeps its offset from there; one placed on the page
            // has its rectangle in page twips.
            const PositionBase base =
                i < onPage.size() && onPage[i] != 0 ? PositionBase::Page : frame->GetPositionBase();
            const CPoint origin = base == PositionBase::Page
                                      ? rect.TopLeft()
                                      : frame->GetOffset() + (rect.TopLeft() - frame->GetRect().TopLeft());
            entry.xaLeft = origin.x;
            entry.yaTop = origin.y;
            entry.xaRight = origin.x + rect.Width();
            entry.yaBottom = origin.y + rect.Height();
            switch (static_cast<int>(base))
            {
            case 0: entry.bx = entry.by = 1; break;
            case 1: entry.bx = entry.by = 0; break;
            default: entry.bx = entry.by = 2; break;
            }
            switch (static_cast<int>(frame->GetWrapMode()))
            {
            case 1: entry.wr = 2; break;
            case 2: entry.wr = 1; break;
            default: entry.wr = 3; break;
            }
            // A picture behind the text stays behind it when the file is opened again.
            entry.fBelowText = frame->HasFlag(FrameFlag::BehindText) ? 1 : 0;
        }
        m_entries.push_back(entry);
        m_cps.push_back(anchorCps[i] > 0 ? anchorCps[i] - 1 : 0);
    }
    if (!m_cps.empty())
        m_cps.push_back(m_cps.back() + 2);
}

size_t CWordFspa::WritePlcfSpa(CArchive& archive) const
{
    for (const uint32_t cp : m_cps)
        archive << cp;
    for (const CWordFspaEntry& entry : m_entries)
        archive << entry.spid << entry.xaLeft << entry.yaTop << entry.xaRight << entry.yaBottom << entry.PackFlags()
                << entry.cTxbx;
    return 4 * m_cps.size() + kFspaSize * m_entries.size();
}

// ---- MD4 ----

namespace
{
constexpr uint32_t RotateLeft(uint32_t value, int bits)
{
    return value << bits | value >> (32 - bits);
}
} // namespace

void Md4Init(Md4State& state)
{
    state = Md4State();
    state.buffer = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
}

void Md4Block(Md4State& state, const uint8_t* block)
{
    std::array<uint32_t, 16> x;
    for (size_t i = 0; i < 16; ++i)
        x[i] = uint32_t{block[4 * i]} | uint32_t{block[4 * i + 1]} << 8 | uint32_t{block[4 * i + 2]} << 16 |
               uint32_t{block[4 * i + 3]} << 24;
    uint32_t a = state.buffer[0], b = state.buffer[1], c = state.buffer[2], d = state.buffer[3];
    const auto f = [](uint32_t x1, uint32_t y, uint32_t z) { return (x1 & y) | (~x1 & z); };
    const auto g = [](uint32_t x1, uint32_t y, uint32_t z) { return (x1 & y) | (x1 & z) | (y & z); };
    const auto h = [](uint32_t x1, uint32_t y, uint32_t z) { return x1 ^ y ^ z; };
    static constexpr int kShifts1[] = {3, 7, 11, 19};
    static constexpr int kShifts2[] = {3, 5, 9, 13};
    static constexpr int kShifts3[] = {3, 9, 11, 15};
    static constexpr int kOrder2[] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
    static constexpr int kOrder3[] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    // Step i changes the word r0 from the other three, which follow it in turn.
    uint32_t* words[] = {&a, &d, &c, &b};
    const auto word = [&](int i, int role) { return words[(i % 4 + 4 - role) % 4]; };
    for (int i = 0; i < 16; ++i)
        *word(i, 0) = RotateLeft(*word(i, 0) + f(*word(i, 1), *word(i, 2), *word(i, 3)) + x[static_cast<size_t>(i)],
                                 kShifts1[i % 4]);
    for (int i = 0; i < 16; ++i)
        *word(i, 0) = RotateLeft(*word(i, 0) + g(*word(i, 1), *word(i, 2), *word(i, 3)) +
                                     x[static_cast<size_t>(kOrder2[i])] + 0x5A827999,
                                 kShifts2[i % 4]);
    for (int i = 0; i < 16; ++i)
        *word(i, 0) = RotateLeft(*word(i, 0) + h(*word(i, 1), *word(i, 2), *word(i, 3)) +
                                     x[static_cast<size_t>(kOrder3[i])] + 0x6ED9EBA1,
                                 kShifts3[i % 4]);
    state.buffer[0] += a;
    state.buffer[1] += b;
    state.buffer[2] += c;
    state.buffer[3] += d;
}

bool MDupdate(Md4State& state, const uint8_t* data, size_t bits)
{
    constexpr size_t kBlockBits = 512;
    // A misused call is refused with false and leaves the state whole, its bits uncounted: a control has no console
    // to print a complaint to, and bits that were never hashed must not change the count of those that were.
    if (state.done || bits > kBlockBits)
        return false;
    state.bitCount += bits;
    if (bits == kBlockBits)
    {
        Md4Block(state, data);
        return true;
    }
    std::array<uint8_t, 64> block{};
    const size_t bytes = bits / 8;
    const size_t extraBits = bits % 8;
    std::copy(data, data + bytes, block.begin());
    // The end mark is the bit right after the last one hashed, in a partial last byte too; the bits below it clear.
    const uint8_t mark = static_cast<uint8_t>(0x80 >> extraBits);
    block[bytes] = static_cast<uint8_t>(((extraBits != 0 ? data[bytes] : 0) | mark) & ~(mark - 1));
    const auto putCount = [&](std::array<uint8_t, 64>& into) {
        for (size_t i = 0; i < 8; ++i)
            into[56 + i] = static_cast<uint8_t>(state.bitCount >> (8 * i));
    };
    if (bytes <= 55)
        putCount(block);
    Md4Block(state, block.data());
    if (bytes > 55)
    {
        std::array<uint8_t, 64> last{};
        putCount(last);
        Md4Block(state, last.data());
    }
    state.done = true;
    return true;
}

std::array<uint8_t, 16> ComputePictureUid(ByteSpan data)
{
    Md4State state;
    Md4Init(state);
    size_t at = 0;
    for (; data.size() - at >= 64; at += 64)
        MDupdate(state, data.data() + at, 512);
    MDupdate(state, data.data() + at, 8 * (data.size() - at));
    std::array<uint8_t, 16> digest;
    for (size_t i = 0; i < 16; ++i)
        digest[i] = static_cast<uint8_t>(state.buffer[i / 4] >> (8 * (i % 4)));
    return digest;
}
