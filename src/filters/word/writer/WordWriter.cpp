#include "filters/word/writer/WordWriter.h"

#include "document/TavoWordDoc.h"
#include "drawing/style/FillStyle.h"
#include "filters/word/records/WordFib.h"
#include "filters/word/records/WordUnits.h"
#include "filters/word/writer/EscherWriter.h"
#include "framework/core/Archive.h"
#include "framework/ole/StreamFile.h"
#include "imaging/store/PictureStore.h"
#include "model/format/CharFormat.h"
#include "model/format/FormatTable.h"
#include "model/format/ParaFormat.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/frame/PictureFrame.h"

namespace
{
constexpr wchar_t kMainStreamName[] = L"WordDocument";
constexpr wchar_t kTableStreamName[] = L"1Table";
constexpr wchar_t kDataStreamName[] = L"Data";
constexpr size_t kMinimumStreamSize = 4096;
constexpr size_t kFibPadding = 120;
constexpr uint8_t kFibTail[] = {0x02, 0x00, 0xD9, 0x00, 0x00, 0x00};
constexpr int kDefaultCharSize = 200; // of a format code beyond the table
constexpr int kTwipsPerHalfPoint = 10;
constexpr uint32_t kFirstInlineShapeId = 1025;
constexpr uint16_t kPropertyPictureBlip = 260;
constexpr uint16_t kPropertyLineBooleans = 511;
constexpr uint32_t kNoLine = 0x80000;
constexpr uint16_t kShapePicture = 0x64; // mm of a picture drawn as a shape
constexpr uint32_t kMaxShapeId = 2050;   // of the drawing's one cluster of ids
constexpr uint32_t kPatriarchShapeId = 1024;
constexpr uint32_t kBackgroundShapeId = 1025;
constexpr int kRectangleShapeType = 1;
constexpr uint32_t kTextBoxReserved = 0xFFFFFFFF;
constexpr uint16_t kTextBoxBreakFlags = 0x0800;
constexpr uint16_t kLastTextBoxBreak = 0xFFFF;
constexpr uint32_t kLastTextBox = 0xFFFFFFFF;

void WriteStream(IStorage& storage, const wchar_t* name, ByteSpan bytes)
{
    COleStreamFile stream = COleStreamFile::CreateStream(storage, name);
    stream.WriteBytes(bytes);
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
    textCount = headerChars = footerChars = footnoteChars = endnoteChars = textBoxChars = headerTextBoxChars = 0;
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
    chpxPages.clear();
    papxPages.clear();
    lvcPages.clear();
    textBytes = fkpBytes = 0;
    m_nextRow = 0;
    dataItems.clear();
    drawing.Clear();
    headerDrawing.Clear();
    ownedFrames.clear();
    textBoxes.clear();
    headerTextBoxes.clear();
    m_prepared.clear();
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
    dataItems.push_back({offset, static_cast<uint32_t>(m_data.size()), DataKind::HugePapx});
    return offset;
}

int CWordWriter::CountInlinePictures() const
{
    return static_cast<int>(
        std::ranges::count_if(dataItems, [](const DataItem& item) { return item.kind == DataKind::InlinePicture; }));
}

void CWordWriter::BuildParagraphs()
{
    const CCharFormatTable* formats = m_document ? &m_document->GetCharFormats() : nullptr;
    // The size a reader takes for the paragraph's line spacing: that of its characters as written, in whole
    // half-points, leaving out the characters that readers do not measure (anchors, line breaks and spaces).
    const auto sizeOf = [&](uint16_t format) {
        const int size =
            !formats || format >= formats->GetCount() ? kDefaultCharSize : formats->GetAt(format).latinSize;
        return size / kTwipsPerHalfPoint * kTwipsPerHalfPoint;
    };
    const std::vector<uint16_t>& text = chars.GetText();
    const auto endsParagraph = [](uint16_t c) {
        return c == WordChar::kPageBreak || c == WordChar::kParagraphMark || c == WordChar::kColumnBreak ||
               c == WordChar::kCellMark;
    };
    int paragraphStart = 0;
    int largest = 0;
    bool picture = false;
    ChpxRun last;
    chars.JoinRuns([&](ChpxRun& run, int first, const ChpxRun* open) {
        if (run.format == SpecialFormat::kPrevious && open && open->format < SpecialFormat::kFirst)
            run.format = open->format;
        const size_t at = static_cast<size_t>(first);
        const bool startsPicture =
            text[at] == WordChar::kPicture && !(at > 0 && text[at - 1] == WordChar::kFieldSeparator);
        const bool joins =
            open && first > paragraphStart && !startsPicture && open->kind == run.kind && open->format == run.format;
        if (run.format < SpecialFormat::kFirst && run.measured)
            largest = std::max(largest, sizeOf(run.format));
        picture = picture || run.format == SpecialFormat::kInlinePicture;
        last = run;
        const int end = first + run.length;
        // Only a run of its own ends a paragraph.
        if (endsParagraph(text[static_cast<size_t>(end - 1)]))
        {
            const int length = end - paragraphStart;
            paragraphs.AddParagraph(run, length, largest, picture, *this);
            listRuns.AddRun(run, length);
            paragraphStart = end;
            largest = 0;
            picture = false;
        }
        return joins;
    });
    // Text after the last mark still needs a paragraph of its own.
    if (paragraphStart < chars.GetCharCount())
    {
        const int length = chars.GetCharCount() - paragraphStart;
        paragraphs.AddParagraph(last, length, largest, picture, *this);
        listRuns.AddRun(last, length);
    }
}

CWordWriter::Counts CWordWriter::CountStories()
{
    Counts counts;
    counts.text = chars.GetCharCount();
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
    if (!textBoxes.empty())
    {
        counts.textBoxes = textBoxChars + 1;
        counts.text -= counts.textBoxes;
    }
    if (!headerTextBoxes.empty())
    {
        counts.headerTextBoxes = headerTextBoxChars + 1;
        counts.text -= counts.headerTextBoxes;
    }
    if (counts.footnotes != 0 || counts.endnotes != 0 || counts.headers != 0 || counts.textBoxes != 0 ||
        counts.headerTextBoxes != 0)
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

std::vector<std::unique_ptr<CFkpBuilder>>& CWordWriter::PagesOf(FkpKind kind)
{
    switch (kind)
    {
    case FkpKind::Chpx: return chpxPages;
    case FkpKind::Papx: return papxPages;
    case FkpKind::Lvc: break;
    }
    return lvcPages;
}

// One page of each kind in turn, until every kind's runs are placed.
void CWordWriter::LayOutPages()
{
    chpxPages.clear();
    papxPages.clear();
    lvcPages.clear();
    uint32_t pageCount = 0;
    std::array<int, 3> next{};
    std::array<uint32_t, 3> fcStart = {kTextStart, kTextStart, kTextStart};
    static constexpr FkpKind kKinds[] = {FkpKind::Chpx, FkpKind::Papx, FkpKind::Lvc};
    for (auto& fcs : m_binFcs)
        fcs.clear();
    for (auto& pages : m_binPages)
        pages.clear();
    const uint32_t firstPage = RoundedTextEnd(textBytes) / kFkpBytes;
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
            m_binPages[k].push_back(firstPage + pageCount++);
            PagesOf(kKinds[k]).push_back(std::move(builder));
        }
    }
    for (size_t k = 0; k < 3; ++k)
    {
        if (!m_binFcs[k].empty())
            m_binFcs[k].push_back(fcStart[k]);
    }
    fkpBytes = kFkpBytes * static_cast<int>(pageCount);
}

uint32_t CWordWriter::PlannedFirstSepx() const
{
    return RoundedTextEnd(textBytes) + static_cast<uint32_t>(fkpBytes);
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
    textBytes = 2 * chars.GetCharCount();
    const Counts counts = CountStories();
    m_fib->SetStoryLength(WordStory::Main, counts.text);
    m_fib->SetStoryLength(WordStory::Footnotes, counts.footnotes);
    m_fib->SetStoryLength(WordStory::Headers, counts.headers);
    m_fib->SetStoryLength(WordStory::Endnotes, counts.endnotes);
    m_fib->SetStoryLength(WordStory::TextBoxes, counts.textBoxes);
    m_fib->SetStoryLength(WordStory::HeaderTextBoxes, counts.headerTextBoxes);
    if (CountInlinePictures() > 0)
        m_fib->flags |= static_cast<uint16_t>(FibFlag::HasPic);
    m_fib->reserved5 = kTextStart;
    m_fib->reserved6 = kTextStart + static_cast<uint32_t>(textBytes);
    LayOutPages();
    ByteVector table = WriteTableStream(counts);
    const ByteVector main = WriteMainStream();
    // The drawing's store entries learn where their pictures went.
    for (const CDrawingBlip& picture : drawing.blips)
    {
        if (picture.delayPosition != 0 && picture.delayPosition + 4 <= table.size())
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
    for (const uint16_t character : chars.GetText())
        archive << character;
    WriteZeroBytes(archive, RoundedTextEnd(textBytes) - stream.GetPosition());
    // The pages in the order in which they were laid out: one of each kind in turn, a kind that has run out skipped.
    for (size_t i = 0; i < std::max({chpxPages.size(), papxPages.size(), lvcPages.size()}); ++i)
        for (const auto* pages : {&chpxPages, &papxPages, &lvcPages})
            if (i < pages->size())
                stream.WriteBytes((*pages)[i]->Serialize());
    for (int i = 0; i < sections->GetCount(); ++i)
        sections->GetSepx(i).Write(archive);
    for (CDrawingBlip& picture : drawing.blips)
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

// Each picture goes into the data stream as it is met, at the stream's length then, so its place is known exactly
// rather than estimated from the sizes of those before it.
std::optional<uint32_t> CWordWriter::AddInlinePicture(const CFrame& frame, const CPictureEntry& entry)
{
    const std::optional<CPreparedBlip> blip = PrepareBlipData(entry);
    if (!blip)
        return std::nullopt;
    CEscherWriter drawing;
    drawing.BeginSpContainer();
    CEscherWriter::ShapeFlags flags;
    flags.haveAnchor = flags.haveSpt = true;
    drawing.AddShape(kPictureFrameShape, kFirstInlineShapeId + static_cast<uint32_t>(CountInlinePictures()), flags);
    // Each inline picture carries its own store holding just its one entry, so the first entry is always its own.
    drawing.SetPropertyTable({{{kPropertyPictureBlip, true, 1}, {kPropertyLineBooleans, false, kNoLine}}, {}});
    drawing.AddClientAnchor(0);
    drawing.CloseContainers(false);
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
    dataItems.push_back({offset, static_cast<uint32_t>(m_data.size()), DataKind::InlinePicture});
    return offset;
}

bool CWordWriter::AddFloatingPicture(const CFrame& frame, const CPictureEntry& entry, uint32_t anchorCp,
                                     DrawingStory story, bool onPage)
{
    std::optional<CPreparedBlip> blip = PrepareBlipData(entry);
    if (!blip || CEscherWriter::BuildBlipRecord(*blip, CSize(1, 1)).empty())
        return false;
    m_prepared.insert_or_assign(&frame, std::move(*blip));
    AddFloatingObject(frame, anchorCp, story, onPage);
    return true;
}

void CWordWriter::AddFloatingObject(const CFrame& frame, uint32_t anchorCp, DrawingStory story, bool onPage)
{
    (story == DrawingStory::Main ? drawing : headerDrawing).AddAnchor(anchorCp, frame, onPage);
}

uint32_t CWordWriter::HeaderPatriarchId() const
{
    constexpr uint32_t kClusterSize = 1024;
    uint32_t shapes = 0;
    ForEachDrawingShape([&](const CFrame&, uint32_t) { ++shapes; });
    // The main drawing takes its group, its background and its shapes from 1024 on.
    const uint32_t mainClusters = (shapes + 2 + kClusterSize - 1) / kClusterSize;
    return kClusterSize * (1 + mainClusters);
}

void CWordWriter::ForEachDrawingShape(const std::function<void(const CFrame&, uint32_t spid)>& visit,
                                      DrawingStory story) const
{
    uint32_t spid = story == DrawingStory::Main ? kFirstDrawingShapeId : HeaderPatriarchId() + 1;
    const std::function<void(const CFrame&)> walk = [&](const CFrame& frame) {
        visit(frame, spid++);
        if (frame.IsGroup() && frame.GetMembers())
        {
            for (const CFrame& member : *frame.GetMembers())
                walk(member);
        }
    };
    for (const CDrawingAnchorList::DrawingAnchor& anchor : Drawing(story).anchors)
        walk(*anchor.frame);
}

uint32_t CWordWriter::AddDrawingBlip(const CPreparedBlip& blip, CSize size)
{
    ByteVector record = CEscherWriter::BuildBlipRecord(blip, size);
    if (record.empty())
        return 0;
    drawing.blips.push_back({blip, std::move(record)});
    return static_cast<uint32_t>(drawing.blips.size());
}

// Each shape that names a picture gets an entry of its own, numbered as the store holds them.
class CWordWriter::BlipSource : public CEscherBlipSource
{
public:
    explicit BlipSource(CWordWriter& writer) : m_writer(writer) {}

    uint32_t AddPictureBlip(const CFrame& frame) override
    {
        const CSize size(frame.GetWidth(), frame.GetHeight());
        if (const auto prepared = m_writer.m_prepared.find(&frame); prepared != m_writer.m_prepared.end())
            return m_writer.AddDrawingBlip(prepared->second, size);
        const CPictureFrame* picture = frame.AsPicture();
        const CPictureEntry* entry = picture && m_writer.m_document
                                         ? m_writer.m_document->GetPictures().FindById(picture->GetPictureId())
                                         : nullptr;
        std::optional<CPreparedBlip> blip = entry ? PrepareBlipData(*entry) : std::nullopt;
        if (!blip)
            return 0;
        const uint32_t index = m_writer.AddDrawingBlip(*blip, size);
        m_writer.m_prepared.insert_or_assign(&frame, std::move(*blip));
        return index;
    }

    uint32_t AddPatternBlip(const CFrame& frame, const CFillStyle& fill) override
    {
        const CGlobalMemory dib = MakePatternDib(fill.GetPattern());
        const CGlobalLock lock(dib.Get());
        if (!lock)
            return 0;
        const std::optional<CPreparedBlip> blip = PrepareBlipData(lock.GetBytes(), PictureType::Bmp);
        return blip ? m_writer.AddDrawingBlip(*blip, CSize(frame.GetWidth(), frame.GetHeight())) : 0;
    }

private:
    CWordWriter& m_writer;
};

namespace
{
// The group that holds a drawing's shapes, and its shapes in their anchors' order.
void WriteDrawingShapes(CEscherWriter& writer, const CDrawingAnchorList& list, uint32_t patriarch)
{
    writer.BeginSpgrContainer();
    writer.BeginSpContainer();
    writer.AddGroupBounds(CRect());
    CEscherWriter::ShapeFlags flags;
    flags.group = flags.patriarch = true;
    writer.AddShape(0, patriarch, flags);
    const uint32_t anchors = static_cast<uint32_t>(list.anchors.size());
    int shapeSpidCount = 0; // shapes numbered so far, after the group
    for (uint32_t i = 0; i < anchors; ++i)
    {
        const CFrame& frame = *list.anchors[i].frame;
        if (frame.IsGroup())
            writer.WriteGroup(frame, shapeSpidCount, false);
        else
        {
            writer.CloseContainers(false);
            writer.WriteFrameShape(frame, shapeSpidCount, false, static_cast<int32_t>(anchors - 1 - i));
        }
    }
    writer.CloseContainers(true);
}

void WriteAnchors(CArchive& archive, const CDrawingAnchorList& list, int32_t firstSpid)
{
    std::vector<CFrame*> frames;
    std::vector<uint32_t> cps;
    std::vector<uint8_t> onPage;
    for (const CDrawingAnchorList::DrawingAnchor& anchor : list.anchors)
    {
        frames.push_back(const_cast<CFrame*>(anchor.frame));
        cps.push_back(anchor.cp);
        onPage.push_back(anchor.onPage ? 1 : 0);
    }
    CWordFspa fspa;
    fspa.BuildFromAnchors(frames, cps, firstSpid, onPage);
    fspa.WritePlcfSpa(archive);
}
} // namespace

void CWordWriter::WriteDrawing(CArchive& archive, CMemFile& stream)
{
    constexpr uint8_t kHeaderDrawingLabel = 1;
    constexpr int kHeaderDrawingId = 2;
    uint32_t shapes = 0;
    ForEachDrawingShape([&](const CFrame&, uint32_t) { ++shapes; });
    uint32_t headerShapes = 0;
    ForEachDrawingShape([&](const CFrame&, uint32_t) { ++headerShapes; }, DrawingStory::Headers);
    const uint32_t headerPatriarch = HeaderPatriarchId();
    drawing.blips.clear();

    // The shapes first, as they name the pictures that the store then holds.
    BlipSource source(*this);
    CEscherWriter main;
    main.SetBlipSource(&source);
    main.BeginDgContainer();
    // The drawing's shape count takes in the patriarch and the background shape as well as the shapes written.
    main.AddDg(shapes + 2, kBackgroundShapeId + shapes);
    WriteDrawingShapes(main, drawing, kPatriarchShapeId);
    main.BeginSpContainer();
    CEscherWriter::ShapeFlags background;
    background.haveAnchor = background.background = background.haveSpt = true;
    main.AddShape(kRectangleShapeType, kBackgroundShapeId, background);
    main.SetPropertyTable(
        {{{447, false, 0x100000}, {459, false, 0}, {511, false, 0x80000}, {772, false, 9}, {831, false, 0x10001}}, {}});
    main.AddClientData(1);

    // The headers' drawing has its group and no background.
    CEscherWriter header;
    header.SetBlipSource(&source);
    header.SetFirstShapeId(headerPatriarch + 1);
    if (!headerDrawing.IsEmpty())
    {
        header.BeginDgContainer();
        header.AddDg(headerShapes + 1, headerPatriarch + headerShapes, kHeaderDrawingId);
        WriteDrawingShapes(header, headerDrawing, headerPatriarch);
    }

    CEscherWriter group;
    group.BeginDggContainer();
    if (headerDrawing.IsEmpty())
        group.AddDgg(std::max(kMaxShapeId, kFirstDrawingShapeId + shapes), 2, shapes + 2, 1, 1, shapes + 2);
    else
    {
        // Each drawing's ids come in clusters of 1024, filled in turn.
        constexpr uint32_t kClusterSize = 1024;
        std::vector<CEscherWriter::IdCluster> clusters;
        for (uint32_t used = shapes + 2; used > 0; used -= std::min(used, kClusterSize))
            clusters.push_back({1, std::min(used, kClusterSize)});
        for (uint32_t used = headerShapes + 1; used > 0; used -= std::min(used, kClusterSize))
            clusters.push_back({static_cast<uint32_t>(kHeaderDrawingId), std::min(used, kClusterSize)});
        group.AddDgg(headerPatriarch + headerShapes + 1, shapes + headerShapes + 3, 2, clusters);
    }
    group.AddBStore(drawing);
    group.AddSplitMenuColors();

    const uint64_t start = stream.GetPosition();
    group.WriteRecordsWithBlipOffsets(archive, drawing, static_cast<size_t>(start));
    main.WriteRecords(archive);
    if (!headerDrawing.IsEmpty())
    {
        archive << kHeaderDrawingLabel;
        header.WriteRecords(archive);
    }
    Place(FibTable::DggInfo, stream, start);

    uint64_t placed = stream.GetPosition();
    WriteAnchors(archive, drawing, static_cast<int32_t>(kFirstDrawingShapeId));
    Place(FibTable::PlcSpaMom, stream, placed);
    if (!headerDrawing.IsEmpty())
    {
        placed = stream.GetPosition();
        WriteAnchors(archive, headerDrawing, static_cast<int32_t>(headerPatriarch + 1));
        Place(FibTable::PlcSpaHdr, stream, placed);
    }
}

void CWordWriter::WriteTextBoxPlcs(CArchive& archive, CMemFile& stream, const std::vector<TextBox>& boxes,
                                   FibTable texts, FibTable breaks)
{
    uint64_t start = stream.GetPosition();
    uint32_t cp = 0;
    std::vector<uint32_t> cps = {0};
    for (const TextBox& box : boxes)
        cps.push_back(cp += static_cast<uint32_t>(box.chars));
    for (const uint32_t value : cps)
        archive << value;
    archive << static_cast<uint32_t>(chars.GetCharCount());
    for (const TextBox& box : boxes)
    {
        CWordFtxbxs entry;
        entry.countOrNext = 1;
        entry.reserved = static_cast<int32_t>(kTextBoxReserved);
        entry.language = static_cast<int32_t>(box.spid);
        entry.Write(archive);
    }
    CWordFtxbxs last;
    last.countOrNext = static_cast<int32_t>(kLastTextBox);
    last.Write(archive);
    Place(texts, stream, start);

    start = stream.GetPosition();
    for (const uint32_t value : cps)
        archive << value;
    archive << cp + 3;
    for (size_t i = 0; i < boxes.size(); ++i)
        archive << static_cast<uint16_t>(i) << uint16_t{0} << kTextBoxBreakFlags;
    archive << kLastTextBoxBreak << uint16_t{0} << uint16_t{0};
    Place(breaks, stream, start);
}

ByteVector CWordWriter::WriteDataStream()
{
    CMemFile stream;
    CArchive archive(stream, CArchive::Mode::Store);
    stream.WriteBytes(m_data);
    FillToMinimum(archive, stream.GetPosition());
    return stream.Detach();
}
