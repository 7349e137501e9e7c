#include "filters/word/records/WordDop.h"

#include "filters/word/records/WordUnits.h"
#include "framework/core/Archive.h"
#include "framework/core/ByteReader.h"

namespace
{
constexpr uint16_t kFollowingPunct[] = {0x0021, 0x0025, 0x0029, 0x002C, 0x002E, 0x003A, 0x003B, 0x003F, 0x005D,
                                        0x007D, 0x00A2, 0x00B0, 0x2019, 0x201D, 0x2032, 0x2033, 0x2103, 0x3009,
                                        0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0xFF01, 0xFF05, 0xFF09, 0xFF0C,
                                        0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFFE0};
constexpr uint16_t kLeadingPunct[] = {0x0028, 0x005B, 0x005C, 0x007B, 0x00A3, 0x00A5, 0x2018, 0x201C, 0x3008, 0x300A,
                                      0x300C, 0x300E, 0x3010, 0x3014, 0xFF04, 0xFF08, 0xFF3B, 0xFF5B, 0xFFE6};

constexpr int kDefaultTabStepMillimetres = 14;
constexpr size_t kTypographyOffset = 90;
constexpr size_t kGridOffset = 400;
constexpr size_t kSummaryOffset = 414;
constexpr size_t kCoptsReservedSize = 24;

CByteReader ReaderAt(ByteSpan bytes, size_t offset)
{
    CByteReader reader(bytes);
    reader.Seek(offset);
    return reader;
}
} // namespace

CWordDopTypography::CWordDopTypography()
{
    cchFollowingPunct = static_cast<int16_t>(std::size(kFollowingPunct));
    std::ranges::copy(kFollowingPunct, followingPunct.begin());
    cchLeadingPunct = static_cast<int16_t>(std::size(kLeadingPunct));
    std::ranges::copy(kLeadingPunct, leadingPunct.begin());
}

void CWordDopTypography::Parse(ByteSpan bytes, size_t offset)
{
    CByteReader reader = ReaderAt(bytes, offset);
    flags = reader.ReadU16();
    cchFollowingPunct = reader.ReadI16();
    cchLeadingPunct = reader.ReadI16();
    for (uint16_t& character : followingPunct)
        character = reader.ReadU16();
    for (uint16_t& character : leadingPunct)
        character = reader.ReadU16();
}

size_t CWordDopTypography::Write(CArchive& archive) const
{
    archive << flags << cchFollowingPunct << cchLeadingPunct;
    for (const uint16_t character : followingPunct)
        archive << character;
    for (const uint16_t character : leadingPunct)
        archive << character;
    return kSize;
}

void CWordDogrid::Parse(ByteSpan bytes, size_t offset)
{
    CByteReader reader = ReaderAt(bytes, offset);
    xaGrid = reader.ReadI16();
    yaGrid = reader.ReadI16();
    dxaGrid = reader.ReadI16();
    dyaGrid = reader.ReadI16();
    const uint16_t display = reader.ReadU16();
    dyGridDisplay = display & 0x7F;
    fTurnItOff = (display >> 7) & 1;
    dxGridDisplay = (display >> 8) & 0x7F;
    fFollowMargins = (display >> 15) & 1;
}

size_t CWordDogrid::Write(CArchive& archive) const
{
    const auto display = static_cast<uint16_t>((dyGridDisplay & 0x7F) | fTurnItOff << 7 | (dxGridDisplay & 0x7F) << 8 |
                                               fFollowMargins << 15);
    archive << xaGrid << yaGrid << dxaGrid << dyaGrid << display;
    return kSize;
}

void CWordAsumyi::Parse(ByteSpan bytes, size_t offset)
{
    CByteReader reader = ReaderAt(bytes, offset);
    flags = reader.ReadU16();
    wDlgLevel = reader.ReadI16();
    lHighestLevel = reader.ReadI32();
    lCurrentLevel = reader.ReadI32();
}

size_t CWordAsumyi::Write(CArchive& archive) const
{
    archive << flags << wDlgLevel << lHighestLevel << lCurrentLevel;
    return kSize;
}

void CWordDop2000::Parse(ByteSpan bytes, size_t offset)
{
    // Each value is read only when the stored DOP holds all of it.
    CByteReader reader = ReaderAt(bytes, offset);
    const auto read = [&](auto& field) {
        if (reader.CanRead(sizeof field))
            field = reader.Read<std::remove_reference_t<decltype(field)>>();
        else
            reader.Seek(reader.GetSize());
    };
    read(ilvlLastBulletMain);
    read(ilvlLastNumberMain);
    read(istdClickParaType);
    read(layoutFlags);
    read(webFlags);
    read(webOptions);
    read(copts60);
    read(copts80High);
    read(coptsFlags);
    reader.Skip(std::min<size_t>(kCoptsReservedSize, reader.GetRemaining()));
    read(verCompatPre10);
    read(laterFlags);
}

CWordDop::CWordDop()
    : typography(std::make_unique<CWordDopTypography>()), grid(std::make_unique<CWordDogrid>()),
      summary(std::make_unique<CWordAsumyi>())
{
    constexpr uint16_t kFootnotesAtPageBottom = 1 << 5;
    constexpr uint16_t kFirstNote = 1 << 2;
    constexpr uint16_t kHyphenateCapitals = 0x0800;
    constexpr uint16_t kDefaultFlags6 = 0x0008 | 0x0080 | 0x0800 | 0x1000; // page results, TrueType, marks
    constexpr uint16_t kEndnotesAtEnd = 3;
    constexpr uint16_t kShadeFormData = 0x1000;
    constexpr uint16_t kPageView = 1;
    constexpr uint16_t kFullScale = 100 << 3;
    constexpr uint16_t kOutlineLevels = 9 << 1;
    constexpr uint16_t kLowerRomanEndnotes = 2;
    word0 = kFootnotesAtPageBottom;
    word2 = kFirstNote;
    word4 = kHyphenateCapitals;
    word6 = kDefaultFlags6;
    dxaTab = static_cast<int16_t>(MulDiv(kDefaultTabStepMillimetres, 14400, 254));
    dxaHotZ = 360;
    nRevision = 1;
    cPg = 1;
    cParas = cLines = 1;
    cPgFtnEdn = 1;
    cParasFtnEdn = cLinesFtnEdn = 1;
    word52 = kFirstNote;
    word54 = kEndnotesAtEnd | kShadeFormData;
    word82 = kPageView | kFullScale;
    word410 = kOutlineLevels;
    words492[1] = kLowerRomanEndnotes;
}

CWordDop::~CWordDop() = default;

void CWordDop::Parse(ByteSpan bytes)
{
    CByteReader reader(bytes.first(std::min(bytes.size(), kDop95Size)));
    if (bytes.size() < kDop95Size)
        return;
    word0 = reader.ReadU16();
    word2 = reader.ReadU16();
    word4 = reader.ReadU16();
    word6 = reader.ReadU16();
    copts80 = reader.ReadU16();
    dxaTab = reader.ReadI16();
    wSpare = reader.ReadI16();
    dxaHotZ = reader.ReadI16();
    cConsecHypLim = reader.ReadI16();
    wSpare2 = reader.ReadI16();
    dttmCreated = reader.ReadU32();
    dttmRevised = reader.ReadU32();
    dttmLastPrint = reader.ReadU32();
    nRevision = reader.ReadI16();
    tmEdited = reader.ReadI32();
    cWords = reader.ReadI32();
    cCh = reader.ReadI32();
    cPg = reader.ReadI16();
    cParas = reader.ReadI32();
    word52 = reader.ReadU16();
    word54 = reader.ReadU16();
    cLines = reader.ReadI32();
    cWordsFtnEdn = reader.ReadI32();
    cChFtnEdn = reader.ReadI32();
    cPgFtnEdn = reader.ReadI16();
    cParasFtnEdn = reader.ReadI32();
    cLinesFtnEdn = reader.ReadI32();
    lKeyProtDoc = reader.ReadI32();
    word82 = reader.ReadU16();
    if (bytes.size() < kDop97Size)
        return;

    CByteReader later(bytes.first(kDop97Size));
    later.Seek(kDop95Size);
    copts = later.ReadU32();
    adt = later.ReadU16();
    typography->Parse(bytes, kTypographyOffset);
    grid->Parse(bytes, kGridOffset);
    later.Seek(kGridOffset + CWordDogrid::kSize);
    word410 = later.ReadU16();
    word412 = later.ReadU16();
    summary->Parse(bytes, kSummaryOffset);
    later.Seek(kSummaryOffset + CWordAsumyi::kSize);
    cChWS = later.ReadI32();
    cChWSFtnEdn = later.ReadI32();
    grfDocEvents = later.ReadI32();
    flags438 = later.ReadU32();
    std::ranges::copy(later.ReadBytes(spare.size()), spare.begin());
    for (int32_t& value : values472)
        value = later.ReadI32();
    for (uint16_t& word : words492)
        word = later.ReadU16();
    if (bytes.size() > kDop97Size)
    {
        extension = std::make_unique<CWordDop2000>();
        extension->Parse(bytes, kDop97Size);
    }
}

// The words of flags are written back as they were read, spare bits and all: a file read and written again keeps
// what its writer put there.
size_t CWordDop::Write(CArchive& archive) const
{
    archive << word0 << word2 << word4 << word6 << copts80 << dxaTab << wSpare << dxaHotZ << cConsecHypLim << wSpare2
            << dttmCreated << dttmRevised << dttmLastPrint << nRevision << tmEdited << cWords << cCh << cPg << cParas
            << word52 << word54 << cLines << cWordsFtnEdn << cChFtnEdn << cPgFtnEdn << cParasFtnEdn << cLinesFtnEdn
            << lKeyProtDoc << word82 << copts << adt;
    typography->Write(archive);
    grid->Write(archive);
    archive << word410 << word412;
    summary->Write(archive);
    archive << cChWS << cChWSFtnEdn << grfDocEvents << flags438;
    archive.Write(spare.data(), spare.size());
    for (const int32_t value : values472)
        archive << value;
    for (const uint16_t word : words492)
        archive << word;
    return kDop97Size;
}
