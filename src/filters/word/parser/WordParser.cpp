// Opening a document: the streams, the FIB and the tables that the converter needs.

#include "filters/word/parser/WordParser.h"

#include "filters/word/records/WordUnits.h"
#include "framework/core/ByteReader.h"
#include "framework/core/CodePage.h"

namespace
{
constexpr size_t kCpSize = 4;
constexpr size_t kFootnoteRefEntry = 2;    // FRD
constexpr size_t kAnnotationRefEntry = 30; // ATRD
constexpr size_t kSectionEntry = 12;       // SED
constexpr size_t kSepxPositionInSed = 2;
constexpr uint32_t kNoSepx = 0xFFFFFFFF;
constexpr size_t kBookmarkStartEntry = 4; // BKF
constexpr size_t kTextBoxEntry = CWordFtxbxs::kSize;
constexpr uint16_t kExtendedSttb = 0xFFFF;
constexpr uint8_t kClxPropertyGroup = 1;
constexpr uint8_t kClxPieceTable = 2;
constexpr int kStiFootnoteReference = 38;
constexpr wchar_t kFootnoteReferenceName[] = L"각주 참조";

[[noreturn]] void Fail()
{
    throw CArchiveException(CArchiveException::Cause::BadFormat);
}

std::vector<int32_t> ReadCps(ByteSpan bytes, size_t count)
{
    CByteReader reader(bytes);
    std::vector<int32_t> cps;
    cps.reserve(std::min(count, bytes.size() / kCpSize));
    for (size_t i = 0; i < count; ++i)
        cps.push_back(reader.ReadI32());
    return cps;
}

// Every CP of a table of positions, without its data.
std::vector<int32_t> ReadAllCps(ByteSpan table)
{
    return ReadCps(table, table.size() / kCpSize);
}
} // namespace

CWordPlc CWordPlc::Parse(ByteSpan table, size_t entrySize)
{
    CWordPlc plc;
    plc.entrySize = entrySize;
    if (table.size() < kCpSize)
        return plc;
    const size_t count = (table.size() - kCpSize) / (kCpSize + entrySize);
    plc.cps = ReadCps(table, count + 1);
    const ByteSpan data = table.subspan((count + 1) * kCpSize, count * entrySize);
    plc.data.assign(data.begin(), data.end());
    return plc;
}

CWordParser::CWordParser(IStorage& storage, CWordPropertySet& properties)
    : m_storage(&storage), m_properties(properties)
{
}

CWordParser::~CWordParser()
{
    m_properties.readHugePapx = nullptr;
}

bool CWordParser::Open()
{
    try
    {
        OpenStreams();
        ReadNotes();
        ReadSections();
        ReadBinTables();
        ReadFonts();
        ReadStyles();
        ReadPieceTable();
        ReadDrawing();
        ReadTextBoxes();
        ReadBookmarks();
        ReadLists();
        ReadDocumentProperties();
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

void CWordParser::OpenStreams()
{
    m_main = COleStreamFile::OpenStream(*m_storage, L"WordDocument");
    if (!m_main)
        Fail();
    m_mainLength = m_main->GetLength();
    fibBytes = m_main->ReadAtMost(kFibSize);
    if (fibBytes.size() < kFibSize)
        Fail();
    const CWordFibView fib = GetFib();
    // Encrypted text would read as garbage; older versions have another layout.
    if (fib.GetIdent() != kWordIdent || fib.Has(FibFlag::Encrypted))
        Fail();
    fileVersion = fib.GetVersion();
    m_table = COleStreamFile::OpenStream(*m_storage, fib.Has(FibFlag::WhichTableStream) ? L"1Table" : L"0Table");
    if (!m_table)
        Fail();
    m_data = COleStreamFile::OpenStream(*m_storage, L"Data");
    tableBytes = m_table->ReadToEnd();
    for (int story = 0; story < kWordStoryCount; ++story)
    {
        storyLengths[story] = fib.GetStoryLength(static_cast<WordStory>(story));
        if (storyLengths[story] < 0)
            Fail();
    }
    m_properties.readHugePapx = [this](uint32_t position) {
        const ByteVector count = ReadData(position, 2);
        if (count.size() < 2)
            return ByteVector();
        return ReadData(uint64_t{position} + 2, ReadLE16(count, 0));
    };
}

ByteSpan CWordParser::GetTable(FibTable table) const
{
    const CWordFibView fib = GetFib();
    const uint32_t fc = fib.GetFc(table);
    const uint32_t lcb = fib.GetLcb(table);
    if (lcb == 0)
        return {};
    if (fc > tableBytes.size() || lcb > tableBytes.size() - fc)
        Fail();
    return ByteSpan(tableBytes).subspan(fc, lcb);
}

ByteVector CWordParser::ReadMain(uint64_t position, size_t count) const
{
    if (!m_main || position >= m_mainLength)
        return {};
    COleStreamFile stream = *m_main;
    stream.Seek(position);
    return stream.ReadAtMost(count);
}

ByteVector CWordParser::ReadData(uint64_t position, size_t count) const
{
    if (!m_data || position >= m_data->GetLength())
        return {};
    COleStreamFile stream = *m_data;
    stream.Seek(position);
    return stream.ReadAtMost(count);
}

void CWordParser::ReadNotes()
{
    footnoteRefs = CWordPlc::Parse(GetTable(FibTable::PlcffndRef), kFootnoteRefEntry);
    footnoteTexts = ReadAllCps(GetTable(FibTable::PlcffndTxt));
    endnoteRefs = CWordPlc::Parse(GetTable(FibTable::PlcfendRef), kFootnoteRefEntry);
    endnoteTexts = ReadAllCps(GetTable(FibTable::PlcfendTxt));
    annotationRefs = CWordPlc::Parse(GetTable(FibTable::PlcfandRef), kAnnotationRefEntry);
    annotationTexts = ReadAllCps(GetTable(FibTable::PlcfandTxt));
}

void CWordParser::ReadSections()
{
    const CWordPlc plc = CWordPlc::Parse(GetTable(FibTable::PlcfSed), kSectionEntry);
    if (plc.GetCount() == 0)
        Fail();
    sectionCps = plc.cps;
    for (size_t i = 0; i < plc.GetCount(); ++i)
    {
        auto section = std::make_unique<CWordSep>();
        const uint32_t fcSepx = ReadLE32(plc.GetEntry(i), kSepxPositionInSed);
        if (fcSepx != kNoSepx)
        {
            const ByteVector count = ReadMain(fcSepx, 2);
            if (count.size() == 2)
            {
                const int16_t length = ReadLE16Signed(count, 0);
                if (length > 0)
                    section->ApplySepx(ReadMain(uint64_t{fcSepx} + 2, static_cast<size_t>(length)));
            }
        }
        sections.push_back(std::move(section));
    }
    sectionPages.assign(sections.size() + 1, 0);
    sectionMap.resize(sections.size() + 1);
    std::iota(sectionMap.begin(), sectionMap.end(), 0);
    m_properties.sep = *sections.front();
}

std::vector<uint32_t> CWordParser::ReadBinTable(ByteSpan table, size_t& fcCount)
{
    if (table.size() < 3 * kCpSize)
        Fail();
    fcCount = table.size() / 8 + 1;
    CByteReader reader(table);
    std::vector<uint32_t> words(table.size() / 4);
    for (uint32_t& word : words)
        word = reader.ReadU32();
    return words;
}

void CWordParser::ReadBinTables()
{
    chpxBins = ReadBinTable(GetTable(FibTable::PlcfBteChpx), chpxFcCount);
    papxBins = ReadBinTable(GetTable(FibTable::PlcfBtePapx), papxFcCount);
}

void CWordParser::ReadFonts()
{
    const CWordFibView fib = GetFib();
    const uint32_t fc = fib.GetFc(FibTable::SttbfFfn);
    if (fc > tableBytes.size())
        Fail();
    CByteReader reader(ByteSpan(tableBytes).subspan(fc));
    // The font table's count is 16 bits, followed by the per-entry extra size; reading both as one 32-bit count
    // would refuse any file whose extra size is not zero.
    const uint16_t count = reader.ReadU16();
    reader.Skip(2); // cbExtra
    if (count == 0)
        Fail();
    for (uint16_t i = 0; i < count; ++i)
    {
        const size_t length = size_t{reader.Peek<uint8_t>()} + 1;
        fonts.push_back(std::make_unique<CWordBlob>(reader.ReadBytes(length)));
    }
}

void CWordParser::ReadStyles()
{
    const ByteSpan sheet = GetTable(FibTable::Stshf);
    if (sheet.size() < 2)
        return;
    const uint16_t headerLength = ReadLE16(sheet, 0);
    // A short header leaves the rest at zero; a longer one has more than is used.
    std::array<uint8_t, 18> header{};
    const ByteSpan stored = sheet.subspan(2, std::min<size_t>(headerLength, sheet.size() - 2));
    std::copy_n(stored.begin(), std::min(stored.size(), header.size()), header.begin());
    m_properties.stshi.Read(header, 0);
    m_properties.stshi.cbStshi = headerLength;

    CByteReader reader(sheet);
    reader.Seek(std::min<size_t>(2 + size_t{headerLength}, sheet.size()));
    while (reader.CanRead(2))
    {
        const uint16_t length = reader.ReadU16();
        if (length == 0 || !reader.CanRead(length))
        {
            styles.push_back(nullptr);
            reader.Skip(std::min<size_t>(length, reader.GetRemaining()));
            continue;
        }
        const ByteSpan bytes = reader.ReadBytes(length);
        auto style = std::make_unique<CWordStd>();
        try
        {
            style->Parse(bytes, styles, m_properties.stshi);
            style->SetStoredLength(length);
        }
        catch (const CArchiveException&)
        {
            style.reset(); // a damaged style is left out
        }
        // The built-in identifier finds the footnote reference style whatever language its name is in; the name alone
        // would miss it in documents made in other languages.
        if (style && footnoteRefStyle < 0 &&
            (style->GetName().View().find(kFootnoteReferenceName) != std::wstring_view::npos ||
             style->sti == kStiFootnoteReference))
            footnoteRefStyle = static_cast<int>(styles.size());
        styles.push_back(std::move(style));
    }
}

void CWordParser::ReadPieceTable()
{
    const ByteSpan clx = GetTable(FibTable::Clx);
    CByteReader reader(clx);
    // Property groups come first when the first byte says so; the piece table follows the byte 2.
    if (reader.Peek<uint8_t>() == kClxPropertyGroup)
    {
        while (reader.ReadU8() != kClxPieceTable)
        {
            const uint16_t length = reader.ReadU16();
            propertyGroups.push_back(std::make_unique<CWordBlob>(reader.ReadBytes(length)));
        }
    }
    else
        reader.Skip(1);
    const uint32_t length = reader.ReadU32();
    if (length < kCpSize || length > reader.GetRemaining())
        Fail();
    const ByteSpan plc = reader.ReadBytes(length);
    const size_t count = (plc.size() - kCpSize) / (kCpSize + CWordPcd::kSize);
    if (count == 0)
        Fail();
    pieceCps = ReadCps(plc, count + 1);
    // Pieces in order; a piece that runs backwards would stall the text walk.
    if (!std::ranges::is_sorted(pieceCps) || pieceCps.front() < 0)
        Fail();
    pieces.resize(count);
    for (size_t i = 0; i < count; ++i)
        pieces[i].Parse(plc, (count + 1) * kCpSize + i * CWordPcd::kSize);
}

void CWordParser::ReadTextBoxes()
{
    const auto read = [&](FibTable table, std::vector<CWordFtxbxs>& boxes) {
        const CWordPlc plc = CWordPlc::Parse(GetTable(table), kTextBoxEntry);
        boxes.resize(plc.GetCount());
        for (size_t i = 0; i < boxes.size(); ++i)
            boxes[i].Parse(plc.GetEntry(i), 0);
    };
    read(FibTable::PlcftxbxTxt, textBoxes);
    read(FibTable::PlcfHdrtxbxTxt, headerTextBoxes);
}

void CWordParser::ReadBookmarks()
{
    const ByteSpan names = GetTable(FibTable::SttbfBkmk);
    if (names.empty())
        return;
    CByteReader reader(names);
    const bool extended = reader.Peek<uint16_t>() == kExtendedSttb;
    if (extended)
        reader.Skip(2);
    const uint16_t count = reader.ReadU16();
    const uint16_t extraBytes = reader.ReadU16();
    for (uint16_t i = 0; i < count && !reader.IsAtEnd(); ++i)
    {
        const size_t length = extended ? reader.ReadU16() : reader.ReadU8();
        // Names stored as UTF-16 are kept so: a round trip through the code page would turn the characters it lacks
        // into question marks, and bookmarks that differ only there into one.
        bookmarkNames.push_back(extended ? reader.ReadUtf16(length)
                                         : CString(DecodeText(AsChars(reader.ReadBytes(length)), CP_ACP)));
        reader.Skip(extraBytes);
    }

    const CWordPlc starts = CWordPlc::Parse(GetTable(FibTable::PlcfBkf), kBookmarkStartEntry);
    const std::vector<int32_t> ends = ReadAllCps(GetTable(FibTable::PlcfBkl));
    if (starts.cps.empty() || ends.empty())
        Fail();
    const size_t marked = std::min(bookmarkNames.size(), starts.GetCount());
    bookmarkNames.resize(marked);
    // Each start names its end, so nested bookmarks keep their own ends.
    for (size_t i = 0; i < marked; ++i)
    {
        const int16_t endIndex = ReadLE16Signed(starts.GetEntry(i), 0);
        bookmarkStarts.push_back(starts.cps[i]);
        const bool valid =
            endIndex >= 0 && static_cast<size_t>(endIndex) < ends.size() && ends[endIndex] >= starts.cps[i];
        bookmarkEnds.push_back(valid ? ends[endIndex] : starts.cps[i]);
    }
}

void CWordParser::ReadLists()
{
    const CWordFibView fib = GetFib();
    if (fib.GetLcb(FibTable::PlfLst) == 0)
        return;
    const uint32_t fc = fib.GetFc(FibTable::PlfLst);
    if (fc > tableBytes.size())
        Fail();
    size_t position = fc;
    size_t levelCount = 0;
    try
    {
        const int16_t count = ReadLE16Signed(tableBytes, position);
        position += 2;
        for (int16_t i = 0; i < count; ++i)
        {
            CWordLstf list;
            list.Parse(tableBytes, position);
            levelCount += list.simpleList ? 1 : 9;
            lists.push_back(list);
        }
    }
    catch (const CArchiveException&)
    {
        lists.clear(); // damaged lists are left out: their levels could not be told apart
        return;
    }
    // The levels follow the lists; a damaged level ends them.
    const uint32_t overridesAt = fib.GetFc(FibTable::PlfLfo);
    try
    {
        for (size_t i = 0; i < levelCount && (position < overridesAt || overridesAt <= fc); ++i)
        {
            auto level = std::make_unique<CWordLvl>();
            level->Parse(tableBytes, position);
            levels.push_back(std::move(level));
        }
    }
    catch (const CArchiveException&)
    {
    }
    if (fib.GetLcb(FibTable::PlfLfo) == 0 || overridesAt > tableBytes.size())
        return;
    try
    {
        position = overridesAt;
        const uint32_t overrideCount = ReadLE32(tableBytes, position);
        position += 4;
        for (uint32_t i = 0; i < overrideCount; ++i)
        {
            CWordLfo entry;
            entry.Parse(tableBytes, position);
            overrides.push_back(entry);
        }
    }
    catch (const CArchiveException&)
    {
    }
}

void CWordParser::ReadDocumentProperties()
{
    const ByteSpan bytes = GetTable(FibTable::Dop);
    if (bytes.empty())
        Fail();
    dop.Parse(bytes);
}

int CWordParser::FindPiece(int32_t cp) const
{
    if (pieceCps.size() < 2 || cp < pieceCps.front() || cp >= pieceCps.back())
        return -1;
    const auto after = std::ranges::upper_bound(pieceCps, cp);
    return static_cast<int>(after - pieceCps.begin()) - 1;
}
