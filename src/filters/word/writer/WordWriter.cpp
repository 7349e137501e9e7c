#include "filters/word/writer/WordWriter.h"

#include "document/TavoWordDoc.h"
#include "filters/word/records/WordFib.h"
#include "filters/word/records/WordUnits.h"
#include "filters/word/writer/EscherWriter.h"
#include "framework/core/Archive.h"
#include "framework/ole/StreamFile.h"
#include "model/format/CharFormat.h"
#include "model/format/FormatTable.h"
#include "model/format/ParaFormat.h"
#include "model/frame/Frame.h"

namespace
{
constexpr wchar_t kMainStreamName[] = L"WordDocument";
constexpr wchar_t kTableStreamName[] = L"1Table";
constexpr wchar_t kDataStreamName[] = L"Data";
constexpr size_t kMinimumStreamSize = 4096;
constexpr size_t kFibPadding = 120;
constexpr uint8_t kFibTail[] = {0x02, 0x00, 0xD9, 0x00, 0x00, 0x00};
constexpr int kDefaultCharSize = 200; // of a format code beyond the table
constexpr uint16_t kShapeContainer = 0xF004;
constexpr uint32_t kFirstInlineShapeId = 1025;
constexpr uint16_t kPropertyPictureBlip = 260;
constexpr uint16_t kPropertyLineBooleans = 511;
constexpr uint32_t kNoLine = 0x80000;
constexpr uint16_t kShapePicture = 0x64; // mm of a picture drawn as a shape
constexpr uint16_t kDrawingGroup = 0xF000;
constexpr uint16_t kBlipStore = 0xF001;
constexpr uint16_t kDrawingContainer = 0xF002;
constexpr uint16_t kGroupContainer = 0xF003;
constexpr uint16_t kDrawingGroupRecord = 0xF006;
constexpr uint16_t kDrawingRecord = 0xF008;
constexpr uint16_t kGroupBounds = 0xF009;
constexpr uint16_t kClientAnchor = 0xF010;
constexpr uint16_t kClientData = 0xF011;
constexpr uint32_t kMaxShapeId = 2050;
constexpr uint32_t kPatriarchShapeId = 1024;
constexpr uint32_t kBackgroundShapeId = 1025;
constexpr uint32_t kFirstShapeId = 1026;

void WriteStream(IStorage& storage, const wchar_t* name, ByteSpan bytes)
{
    COleStreamFile stream = COleStreamFile::CreateStream(storage, name);
    stream.WriteBytes(bytes);
    const HRESULT result = storage.Commit(STGC_ONLYIFCURRENT);
    if (FAILED(result))
        throw COleException(result);
}

uint32_t RoundedTextEnd(int textBytes)
{
    const uint32_t end = kTextStart + static_cast<uint32_t>(textBytes);
    return end + (kFkpBytes - end % kFkpBytes);
}
} // namespace

void FillToMinimum(CArchive& archive, size_t length)
{
    if (length < kMinimumStreamSize - 2)
        WriteZeroBytes(archive, kMinimumStreamSize - length);
}

CWordWriter::CWordWriter() = default;
CWordWriter::~CWordWriter() = default;

void CWordWriter::Reset()
{
    textCount = headerChars = footerChars = footnoteChars = endnoteChars = 0;
    sections = std::make_unique<CSectionTable>(m_document && m_document->IsWebLayout());
    chars.Clear();
    paragraphs.Clear();
    listRuns.Clear();
    footnoteRefs.clear();
    footnoteCps.clear();
    endnoteRefs.clear();
    endnoteCps.clear();
    bookmarkIds.clear();
    bookmarkStarts.clear();
    bookmarkEnds.clear();
    bookmarkEndIds.clear();
    headerCps.clear();
    footerCps.clear();
    rowModifiers.clear();
    lists.clear();
    fields.clear();
    m_fib.reset();
    m_pages.clear();
    m_nextRow = 0;
    m_inlinePictures = 0;
    m_floating.clear();
    m_floatingBlips.clear();
    m_data.clear();
}

void CWordWriter::SetDocument(CTavoWordDoc* document)
{
    m_document = document;
    chars.SetFormats(document ? &document->GetCharFormats() : nullptr);
}

const CParaFormatTable* CWordWriter::GetParaFormats() const
{
    return m_document ? &m_document->GetParaFormats() : nullptr;
}

void CWordWriter::AppendRowModifiers(ByteVector& bytes)
{
    if (m_nextRow >= rowModifiers.size())
        return;
    const ByteVector& row = rowModifiers[m_nextRow++];
    bytes.insert(bytes.end(), row.begin(), row.end());
}

uint32_t CWordWriter::AddHugePapx(const ByteVector& modifiers)
{
    const uint32_t offset = static_cast<uint32_t>(m_data.size());
    // The length word holds at most 16 bits of modifiers.
    const uint16_t length = static_cast<uint16_t>(modifiers.size());
    m_data.push_back(static_cast<uint8_t>(length));
    m_data.push_back(static_cast<uint8_t>(length >> 8));
    m_data.insert(m_data.end(), modifiers.begin(), modifiers.begin() + length);
    return offset;
}

void CWordWriter::BuildParagraphs()
{
    const CCharFormatTable* formats = m_document ? &m_document->GetCharFormats() : nullptr;
    const auto sizeOf = [&](uint16_t format) {
        return !formats || format >= formats->GetCount() ? kDefaultCharSize : formats->GetAt(format).latinSize;
    };
    int runStart = -1;
    int paragraphStart = 0;
    int largest = 0;
    bool picture = false;
    for (int i = 0; i < chars.GetCount(); ++i)
    {
        ChpxRun& item = chars[i];
        if (item.format == SpecialFormat::kPrevious && runStart >= 0 && chars[runStart].format < SpecialFormat::kFirst)
            item.format = chars[runStart].format;
        const bool startsPicture =
            item.character == WordChar::kPicture && !(i > 0 && chars[i - 1].character == WordChar::kFieldSeparator);
        const bool joins = runStart >= 0 && i > paragraphStart && !startsPicture && chars[runStart].kind == item.kind &&
                           chars[runStart].format == item.format;
        if (joins)
            ++chars[runStart].runLength;
        else
        {
            runStart = i;
            item.runLength = 1;
            if (item.format < SpecialFormat::kFirst)
                largest = std::max(largest, sizeOf(item.format));
        }
        picture = picture || item.format == SpecialFormat::kInlinePicture;
        const uint16_t c = item.character;
        const bool ends = c == WordChar::kPageBreak || c == WordChar::kParagraphMark || c == WordChar::kColumnBreak ||
                          c == WordChar::kCellMark;
        if (!ends)
            continue;
        const int length = i + 1 - paragraphStart;
        paragraphs.AddParagraph(item, length, largest, picture, *this);
        listRuns.AddRun(item, length);
        paragraphStart = i + 1;
        largest = 0;
        picture = false;
    }
    // Text after the last mark still needs a paragraph of its own.
    if (paragraphStart < chars.GetCount())
    {
        const int length = chars.GetCount() - paragraphStart;
        paragraphs.AddParagraph(*chars.GetLast(), length, largest, picture, *this);
        listRuns.AddRun(*chars.GetLast(), length);
    }
}

CWordWriter::Counts CWordWriter::CountStories()
{
    Counts counts;
    counts.text = chars.GetCount();
    if (footnoteChars != 0)
    {
        counts.footnotes = footnoteChars + 1;
        counts.text -= counts.footnotes;
    }
    if (endnoteChars != 0)
    {
        counts.endnotes = endnoteChars + 1;
        counts.text -= counts.endnotes;
    }
    if (headerChars != 0 || footerChars != 0)
    {
        counts.headers = headerChars + footerChars + 1;
        counts.text -= counts.headers;
    }
    if (counts.footnotes != 0 || counts.endnotes != 0 || counts.headers != 0)
        counts.text -= 1; // the mark after the last story
    counts.text = std::max(counts.text, 0);
    return counts;
}

std::unique_ptr<CFkpBuilder> CWordWriter::NewPage(FkpKind kind)
{
    switch (kind)
    {
    case FkpKind::Chpx: return std::make_unique<CChpxFkpBuilder>(chars, paragraphs, listRuns);
    case FkpKind::Papx: return std::make_unique<CPapxFkpBuilder>(chars, paragraphs, listRuns);
    case FkpKind::Lvc: break;
    }
    return std::make_unique<CLvcFkpBuilder>(chars, paragraphs, listRuns);
}

void CWordWriter::LayOutPages()
{
    m_pages.clear();
    std::array<int, 3> next{};
    std::array<uint32_t, 3> fcStart = {kTextStart, kTextStart, kTextStart};
    static constexpr FkpKind kKinds[] = {FkpKind::Chpx, FkpKind::Papx, FkpKind::Lvc};
    for (auto& fcs : m_binFcs)
        fcs.clear();
    for (auto& pages : m_binPages)
        pages.clear();
    const uint32_t firstPage = RoundedTextEnd(m_textBytes) / kFkpBytes;
    bool any = true;
    while (any)
    {
        any = false;
        for (size_t k = 0; k < 3; ++k)
        {
            std::unique_ptr<CFkpBuilder> builder = NewPage(kKinds[k]);
            if (!builder->HasRunsAt(next[k]))
                continue;
            any = true;
            builder->fcStart = fcStart[k];
            int used = 0, properties = 0;
            builder->SelectRuns(next[k], used, properties);
            builder->LayOut(next[k], used, properties);
            fcStart[k] = builder->fcStart;
            m_binFcs[k].push_back(builder->fcs.front());
            m_binPages[k].push_back(firstPage + static_cast<uint32_t>(m_pages.size()));
            m_pages.push_back(std::move(builder));
        }
    }
    for (size_t k = 0; k < 3; ++k)
    {
        if (!m_binFcs[k].empty())
            m_binFcs[k].push_back(fcStart[k]);
    }
    m_fkpBytes = kFkpBytes * static_cast<int>(m_pages.size());
}

uint32_t CWordWriter::PlannedFirstSepx() const
{
    return RoundedTextEnd(m_textBytes) + static_cast<uint32_t>(m_fkpBytes);
}

void CWordWriter::Place(FibTable table, CMemFile& stream, uint64_t start)
{
    m_fib->SetPlace(table, static_cast<uint32_t>(start), static_cast<uint32_t>(stream.GetPosition() - start));
}

bool CWordWriter::Write(IStorage* storage)
{
    if (!storage)
        return false;
    m_fib = std::make_unique<CWordFib>();
    // Every table is placed as it is written; those that are not written have no length.
    for (int i = 0; i < kFibTableCount; ++i)
        m_fib->SetPlace(static_cast<FibTable>(i), 0, 0);
    m_textBytes = 2 * chars.GetCount();
    const Counts counts = CountStories();
    m_fib->SetStoryLength(WordStory::Main, counts.text);
    m_fib->SetStoryLength(WordStory::Footnotes, counts.footnotes);
    m_fib->SetStoryLength(WordStory::Headers, counts.headers);
    m_fib->SetStoryLength(WordStory::Endnotes, counts.endnotes);
    if (m_inlinePictures > 0)
        m_fib->flags |= static_cast<uint16_t>(FibFlag::HasPic);
    m_fib->reserved5 = kTextStart;
    m_fib->reserved6 = kTextStart + static_cast<uint32_t>(m_textBytes);
    LayOutPages();
    ByteVector table = WriteTableStream(counts);
    const ByteVector main = WriteMainStream();
    // The drawing's store entries learn where their pictures went.
    for (const FloatingPicture& picture : m_floating)
    {
        if (picture.delayPosition + 4 <= table.size())
            PutUInt32LE(&table[picture.delayPosition], picture.fc);
    }
    WriteStream(*storage, kTableStreamName, table);
    WriteStream(*storage, kMainStreamName, main);
    if (!m_data.empty())
        WriteStream(*storage, kDataStreamName, WriteDataStream());
    return true;
}

ByteVector CWordWriter::WriteMainStream()
{
    CMemFile stream;
    CArchive archive(stream, CArchive::Mode::Store);
    m_fib->Write(archive);
    WriteZeroBytes(archive, kFibPadding);
    archive.Write(kFibTail, sizeof kFibTail);
    for (int i = 0; i < chars.GetCount(); ++i)
        archive << chars[i].character;
    WriteZeroBytes(archive, RoundedTextEnd(m_textBytes) - stream.GetPosition());
    for (const auto& page : m_pages)
        stream.WriteBytes(page->Serialize());
    for (int i = 0; i < sections->GetCount(); ++i)
        sections->GetSepx(i).Write(archive);
    for (FloatingPicture& picture : m_floating)
    {
        picture.fc = static_cast<uint32_t>(stream.GetPosition());
        stream.WriteBytes(picture.record);
    }
    const uint32_t cbMac = static_cast<uint32_t>(stream.GetPosition());
    FillToMinimum(archive, stream.GetPosition());
    stream.Seek(FibOffset::kMac);
    archive << cbMac;
    return stream.Detach();
}

std::optional<uint32_t> CWordWriter::AddInlinePicture(const CFrame& frame, const CPictureEntry& entry)
{
    const std::optional<CPreparedBlip> blip = PrepareBlipData(entry);
    if (!blip)
        return std::nullopt;
    CEscherWriter drawing;
    drawing.BeginContainer(kShapeContainer);
    drawing.AddShape(kPictureFrameShape, kFirstInlineShapeId + static_cast<uint32_t>(m_inlinePictures),
                     kShapeHaveAnchor | kShapeHaveSpt);
    drawing.AddProperties({{kPropertyPictureBlip, true, 1}, {kPropertyLineBooleans, false, kNoLine}});
    drawing.EndContainer();
    if (!drawing.AddBlipEntryWithBlip(*blip, CSize(frame.GetWidth(), frame.GetHeight())))
        return std::nullopt;
    const ByteVector records = drawing.Serialize();
    CWordPicf picf;
    picf.InitFromFrame(static_cast<uint32_t>(textCount), frame);
    picf.mm = kShapePicture;
    picf.lcb = static_cast<int32_t>(kPicfSize + records.size());
    CMemFile bytes;
    CArchive archive(bytes, CArchive::Mode::Store);
    picf.Write(archive);
    bytes.WriteBytes(records);
    const uint32_t offset = static_cast<uint32_t>(m_data.size());
    const ByteSpan written = bytes.GetBytes();
    m_data.insert(m_data.end(), written.begin(), written.end());
    ++m_inlinePictures;
    return offset;
}

bool CWordWriter::AddFloatingPicture(const CFrame& frame, const CPictureEntry& entry, uint32_t anchorCp)
{
    const std::optional<CPreparedBlip> blip = PrepareBlipData(entry);
    if (!blip)
        return false;
    ByteVector record = CEscherWriter::BuildBlipRecord(*blip, CSize(frame.GetWidth(), frame.GetHeight()));
    if (record.empty())
        return false;
    m_floating.push_back({&frame, std::move(record), anchorCp});
    m_floatingBlips.push_back(*blip);
    return true;
}

void CWordWriter::WriteDrawing(CArchive& archive, CMemFile& stream)
{
    const uint32_t count = static_cast<uint32_t>(m_floating.size());
    CEscherWriter drawing;
    drawing.BeginContainer(kDrawingGroup);
    ByteVector group;
    for (const uint32_t value : {kMaxShapeId, 2u, count + 2, 1u, 1u, count + 2})
        for (int i = 0; i < 4; ++i)
            group.push_back(static_cast<uint8_t>(value >> (8 * i)));
    drawing.AddRecord(0, 0, kDrawingGroupRecord, std::move(group));
    drawing.BeginContainer(kBlipStore);
    std::vector<size_t> entries;
    for (size_t i = 0; i < m_floating.size(); ++i)
        entries.push_back(drawing.AddBlipEntry(m_floatingBlips[i], m_floating[i].record.size()));
    drawing.EndContainer();
    drawing.AddSplitMenuColors();
    drawing.EndContainer();
    ByteVector bytes;
    std::vector<size_t> offsets;
    const ByteVector groupBytes = drawing.Serialize(&offsets);
    const uint64_t start = stream.GetPosition();
    for (size_t i = 0; i < m_floating.size(); ++i)
        m_floating[i].delayPosition = static_cast<size_t>(start) + offsets[entries[i]] + kDelayFieldOffset;
    stream.WriteBytes(groupBytes);
    archive << uint8_t{0}; // the drawing of the main document follows

    CEscherWriter main;
    main.BeginContainer(kDrawingContainer);
    ByteVector header;
    for (const uint32_t value : {count + 2, kFirstShapeId + count + 1})
        for (int i = 0; i < 4; ++i)
            header.push_back(static_cast<uint8_t>(value >> (8 * i)));
    main.AddRecord(0, 1, kDrawingRecord, std::move(header));
    main.BeginContainer(kGroupContainer);
    main.BeginContainer(kShapeContainer);
    main.AddRecord(1, 0, kGroupBounds, ByteVector(16, 0));
    main.AddShape(0, kPatriarchShapeId, kShapeGroup | kShapePatriarch);
    main.EndContainer();
    for (uint32_t i = 0; i < count; ++i)
    {
        main.BeginContainer(kShapeContainer);
        main.AddShape(kPictureFrameShape, kFirstShapeId + i, kShapeHaveAnchor | kShapeHaveSpt);
        main.AddProperties({{kPropertyPictureBlip, true, i + 1}, {kPropertyLineBooleans, false, kNoLine}});
        ByteVector anchor(4, 0), data(4, 0);
        PutUInt32LE(anchor.data(), count - 1 - i);
        PutUInt32LE(data.data(), 1);
        main.AddRecord(0, 0, kClientAnchor, std::move(anchor));
        main.AddRecord(0, 0, kClientData, std::move(data));
        main.EndContainer();
    }
    main.EndContainer();
    main.BeginContainer(kShapeContainer);
    main.AddShape(1, kBackgroundShapeId, kShapeBackground | kShapeHaveSpt);
    main.EndContainer();
    main.EndContainer();
    stream.WriteBytes(main.Serialize());
    Place(FibTable::DggInfo, stream, start);

    const uint64_t anchors = stream.GetPosition();
    std::vector<CFrame*> frames;
    std::vector<uint32_t> cps;
    for (const FloatingPicture& picture : m_floating)
    {
        frames.push_back(const_cast<CFrame*>(picture.frame));
        cps.push_back(picture.anchorCp);
    }
    CWordFspa fspa;
    fspa.BuildFromAnchors(frames, cps);
    fspa.WritePlcfSpa(archive);
    Place(FibTable::PlcSpaMom, stream, anchors);
}

ByteVector CWordWriter::WriteDataStream()
{
    CMemFile stream;
    CArchive archive(stream, CArchive::Mode::Store);
    stream.WriteBytes(m_data);
    FillToMinimum(archive, stream.GetPosition());
    return stream.Detach();
}
