#include "filters/hwp/Hwp3Reader.h"

#include "filters/hwp/Hchar.h"
#include "filters/hwp/Hwp3Format.h"
#include "filters/hwp/HwpBuilder.h"
#include "framework/core/ByteReader.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "framework/window/CommonControls.h"
#include "imaging/codecs/Compression.h"
#include "model/InputBudget.h"
#include "model/text/CellKind.h"

using namespace Hwp3;

namespace
{
constexpr UINT kJohabCodePage = 1361;

// The bytes of the controls of fixed size, code included, by code; 0 for the others.
constexpr std::array<std::uint8_t, 32> kFixedControlSizes = {0, 0, 0, 0, 0, 0, 0,  84, 96, 8, 0,   0, 0,  0, 0, 0,
                                                             0, 0, 8, 8, 8, 8, 24, 10, 6,  6, 246, 0, 64, 0, 4, 4};

CString ReadName(CByteReader& reader, size_t size)
{
    std::string_view bytes = AsChars(reader.ReadBytes(size));
    bytes = bytes.substr(0, bytes.find('\0'));
    return DecodeText(bytes, kJohabCodePage);
}

// Reads the body of an HWP 3.0 file in order: every size must be exact.
class CHwp3Parser
{
public:
    explicit CHwp3Parser(HwpContent& content) : m_content(content) {}

    void ReadBody(CByteReader& reader);

private:
    void ReadFonts(CByteReader& reader);
    void ReadList(CByteReader& reader, HwpParagraphs& out, int depth);
    bool ReadParagraph(CByteReader& reader, HwpParagraph& out, HwpParaShape& previous, int depth);
    int ReadCharShape(CByteReader& reader);
    static HwpParaShape ReadParaShape(CByteReader& reader);
    void ReadOpenControl(CByteReader& reader, std::uint16_t code, HwpParagraph& out, int depth);
    void ReadTable(CByteReader& reader, HwpParagraph& out, int depth);
    void ReadPicture(CByteReader& reader, HwpParagraph& out, int depth);
    void ReadCaption(CByteReader& reader, HwpParagraph& out, int depth);
    void ReadPageNumberPlace(CByteReader data);
    void ReadExtraBlocks(CByteReader& reader);
    void ResolvePictures(HwpParagraphs& paragraphs, int depth);

    HwpContent& m_content;
    std::array<std::vector<CString>, kFontSlots> m_faces;
    std::map<std::string, ByteVector> m_pictures;
    bool m_headerRead = false;
    bool m_footerRead = false;
    bool m_pageNumberRead = false;
};

void CHwp3Parser::ReadBody(CByteReader& reader)
{
    ReadFonts(reader);
    const std::uint16_t styles = reader.ReadU16();
    reader.Skip(std::uint64_t{styles} * kStyleSize);
    ReadList(reader, m_content.body, 0);
    if (!reader.IsAtEnd())
        ReadExtraBlocks(reader);
    ResolvePictures(m_content.body, 0);
}

void CHwp3Parser::ReadFonts(CByteReader& reader)
{
    for (std::vector<CString>& faces : m_faces)
    {
        const std::uint16_t count = reader.ReadU16();
        if (!reader.CanRead(std::uint64_t{count} * kFontNameSize))
            throw CArchiveException();
        for (std::uint16_t index = 0; index < count; ++index)
            faces.push_back(ReadName(reader, kFontNameSize));
    }
}

void CHwp3Parser::ReadList(CByteReader& reader, HwpParagraphs& out, int depth)
{
    if (depth > kMaxHwpNesting)
        throw CArchiveException(); // deeper than any real document
    HwpParaShape previous;
    for (;;)
    {
        HwpParagraph paragraph;
        if (!ReadParagraph(reader, paragraph, previous, depth))
            return;
        out.push_back(std::move(paragraph));
    }
}

int CHwp3Parser::ReadCharShape(CByteReader& reader)
{
    CByteReader shape = reader.ReadSection(kCharShapeSize);
    HwpCharShape result;
    result.size = std::max(ToTwips(shape.ReadU16()), 20);
    const std::uint8_t font = shape.ReadU8();
    if (font < m_faces[0].size())
        result.face = m_faces[0][font];
    shape.Seek(kCharTextColour);
    result.color = kColours[shape.ReadU8() % kColours.size()];
    shape.Seek(kCharAttributes);
    const std::uint8_t attributes = shape.ReadU8();
    result.italic = attributes & kItalic;
    result.bold = attributes & kBold;
    result.underline = attributes & kUnderline;
    result.superscript = attributes & kSuperscript;
    result.subscript = attributes & kSubscript;
    return m_content.AddCharShape(result);
}

HwpParaShape CHwp3Parser::ReadParaShape(CByteReader& reader)
{
    CByteReader shape = reader.ReadSection(kParaShapeSize);
    HwpParaShape result;
    const int left = ToTwips(shape.ReadU16());
    result.rightMargin = ToTwips(shape.ReadU16());
    result.indent = ToTwips(shape.ReadI16());
    // The file's left margin is where the following lines begin.
    result.leftMargin = result.indent < 0 ? std::max(left + result.indent, 0) : left;
    const std::uint16_t spacing = shape.ReadU16();
    if (spacing & kFixedSpacingBit)
    {
        result.spacingKind = HwpSpacing::Fixed;
        result.spacing = ToTwips(spacing & ~kFixedSpacingBit);
    }
    else
        result.spacing = spacing;
    result.spaceAfter = ToTwips(shape.ReadU16());
    shape.Seek(kParaAlign);
    switch (shape.ReadU8())
    {
    case kAlignLeft: result.align = HwpAlign::Left; break;
    case kAlignRight: result.align = HwpAlign::Right; break;
    case kAlignCentre: result.align = HwpAlign::Center; break;
    default: result.align = HwpAlign::Justify; break;
    }
    shape.Seek(kParaSpaceBefore);
    result.spaceBefore = ToTwips(shape.ReadU16());
    return result;
}

// False at the end marker of the list.
bool CHwp3Parser::ReadParagraph(CByteReader& reader, HwpParagraph& out, HwpParaShape& previous, int depth)
{
    CByteReader head = reader.ReadSection(kParagraphHeadSize);
    const bool sameShape = head.ReadU8() != 0;
    const std::uint16_t length = head.ReadU16();
    const std::uint16_t lineCount = head.ReadU16();
    const bool hasRuns = head.ReadU8() != 0;
    if (length == 0)
        return false;
    head.Seek(kHeadCharShape);
    const int headShape = ReadCharShape(head);
    if (!sameShape)
        previous = ReadParaShape(reader);
    out.paraShape = previous;
    reader.Skip(std::uint64_t{lineCount} * kLineEntrySize);

    std::vector<int> shapes;
    shapes.reserve(std::min<size_t>(length, reader.GetRemaining()));
    int shape = headShape;
    if (hasRuns)
        for (std::uint16_t unit = 0; unit < length; ++unit)
        {
            if (reader.ReadU8() == 0)
                shape = ReadCharShape(reader);
            shapes.push_back(shape);
        }
    const auto shapeAt = [&](int unit) { return unit < static_cast<int>(shapes.size()) ? shapes[unit] : headShape; };

    for (int unit = 0; unit < length;)
    {
        const int here = unit;
        const std::uint16_t code = reader.ReadU16();
        if (code >= kFirstCharacter)
        {
            out.Append(HcharToUnicode(code), shapeAt(here));
            ++unit;
            continue;
        }
        if (code == kCodeParagraphEnd)
        {
            ++unit;
            break;
        }
        if (const std::uint8_t size = kFixedControlSizes[code])
        {
            CByteReader data = reader.ReadSection(size - 2u);
            if (data.GetSection(size - 4u, 2).ReadU16() != code)
                throw CArchiveException(); // every control repeats its code
            unit += size / 2;
            if (code == kCodeTab)
                out.Append(kTabCode, shapeAt(here));
            else if (code == kCodeHyphen)
                out.Append(L'-', shapeAt(here));
            else if (code == kCodeNoBreakSpace)
                out.Append(kNoBreakSpaceCode, shapeAt(here));
            else if (code == kCodeFixedSpace)
                out.Append(kSpaceCode, shapeAt(here));
            else if (code == kCodeAutoNumber && data.GetSection(0, 2).ReadU16() == kPageNumberKind)
            {
                // The number of the page it is drawn on; those of notes, pictures and tables are left out.
                out.pageNumbers.push_back(static_cast<int>(out.text.size()));
                out.Append(kArabicPageCode, shapeAt(here));
            }
            else if (code == kCodePageNumberPlace && !std::exchange(m_pageNumberRead, true))
                ReadPageNumberPlace(data);
            continue;
        }
        unit += kOpenerUnits;
        ReadOpenControl(reader, code, out, depth);
    }
    return true;
}

void CHwp3Parser::ReadOpenControl(CByteReader& reader, std::uint16_t code, HwpParagraph& out, int depth)
{
    const std::uint32_t size = reader.ReadU32();
    if (reader.ReadU16() != code)
        throw CArchiveException();
    HwpParagraphs dropped;
    switch (code)
    {
    case kCodeTable: ReadTable(reader, out, depth); break;
    case kCodePicture: ReadPicture(reader, out, depth); break;
    case kCodeLine: reader.Skip(kTableFrameSize); break;
    case kCodeHidden:
        reader.Skip(kHiddenDataSize);
        ReadList(reader, dropped, depth + 1);
        break;
    case kCodeHeaderFooter:
    {
        CByteReader data = reader.ReadSection(kHeaderFooterDataSize);
        data.Seek(kHeaderFooterKind);
        const bool footer = data.ReadU8() == kFooterKind;
        ReadList(reader, dropped, depth + 1);
        if (!std::exchange(footer ? m_footerRead : m_headerRead, true))
            std::ranges::move(dropped, std::back_inserter(footer ? m_content.footers : m_content.headers));
        break;
    }
    case kCodeNote:
        reader.Skip(kNoteDataSize);
        ReadList(reader, m_content.notes, depth + 1);
        break;
    default: reader.Skip(size); break;
    }
}

// The first place that the file gives counts for the whole document, as its first header and footer do.
void CHwp3Parser::ReadPageNumberPlace(CByteReader data)
{
    const std::uint16_t place = data.ReadU16();
    const std::uint16_t shape = data.ReadU16();
    static constexpr std::array kStyles = {NumberingStyle::Decimal, NumberingStyle::UpperRoman,
                                           NumberingStyle::LowerRoman};
    static_assert(kStyles.size() == kPageNumberShapes);
    const bool known = shape < kDashedPageNumberShapes;
    m_content.pageNumber = MakePageNumberPlace(place, known ? kStyles[shape % kPageNumberShapes] : kStyles.front(),
                                               known && shape >= kPageNumberShapes);
}

void CHwp3Parser::ReadTable(CByteReader& reader, HwpParagraph& out, int depth)
{
    CByteReader frame = reader.ReadSection(kTableFrameSize);
    const std::uint16_t kind = frame.GetSection(kFrameKind, 2).ReadU16();
    const std::uint16_t count = frame.GetSection(kFrameCellCount, 2).ReadU16();
    if (!reader.CanRead(std::uint64_t{count} * kCellSize))
        throw CArchiveException();
    struct Place
    {
        int x, y, width, height;
        bool centred;
    };
    std::vector<Place> places;
    for (std::uint16_t index = 0; index < count; ++index)
    {
        CByteReader cell = reader.ReadSection(kCellSize);
        cell.Seek(kCellX);
        Place place{cell.ReadI16(), cell.ReadI16(), cell.ReadI16(), cell.ReadI16(), false};
        place.centred = cell.GetSection(kCellCentred, 1).ReadU8() == 1;
        places.push_back(place);
    }
    const int position = static_cast<int>(out.text.size());
    std::vector<HwpParagraphs> lists(count);
    for (HwpParagraphs& list : lists)
        ReadList(reader, list, depth + 1);

    if (kind == kTableKind && count > 0)
    {
        // Rows and columns are the places of the distinct edges.
        std::vector<int> xs, ys;
        for (const Place& place : places)
        {
            xs.insert(xs.end(), {place.x, place.x + std::max(place.width, 0)});
            ys.insert(ys.end(), {place.y, place.y + std::max(place.height, 0)});
        }
        std::ranges::sort(xs);
        std::ranges::sort(ys);
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
        const auto indexOf = [](const std::vector<int>& edges, int value) {
            return static_cast<int>(std::ranges::lower_bound(edges, value) - edges.begin());
        };
        std::vector<size_t> order(count);
        std::iota(order.begin(), order.end(), size_t{0});
        std::ranges::stable_sort(order, [&](size_t a, size_t b) {
            return std::pair(places[a].y, places[a].x) < std::pair(places[b].y, places[b].x);
        });
        HwpObject table{HwpObjectKind::Table, position, 0, 0, {}, {}, {}, {}};
        for (const size_t index : order)
        {
            const Place& place = places[index];
            HwpCell cell;
            cell.column = indexOf(xs, place.x);
            cell.row = indexOf(ys, place.y);
            cell.columnSpan = std::max(indexOf(xs, place.x + std::max(place.width, 0)) - cell.column, 1);
            cell.rowSpan = std::max(indexOf(ys, place.y + std::max(place.height, 0)) - cell.row, 1);
            // From the edges, so that cells that share one meet in the editor too.
            cell.width = ToTwips(place.x + std::max(place.width, 0)) - ToTwips(place.x);
            cell.height = ToTwips(place.y + std::max(place.height, 0)) - ToTwips(place.y);
            cell.centred = place.centred;
            cell.paragraphs = std::move(lists[index]);
            table.cells.push_back(std::move(cell));
        }
        out.objects.push_back(std::move(table));
    }
    else if (kind == kTextBoxKind && count > 0)
        out.objects.push_back({HwpObjectKind::TextBox,
                               position,
                               ToTwips(places[0].width),
                               ToTwips(places[0].height),
                               {},
                               {},
                               std::move(lists[0]),
                               {}});
    ReadCaption(reader, out, depth);
}

void CHwp3Parser::ReadPicture(CByteReader& reader, HwpParagraph& out, int depth)
{
    CByteReader frame = reader.ReadSection(kPictureFrameSize);
    const std::uint32_t extra = frame.ReadU32();
    const int width = ToTwips(frame.GetSection(kFrameWidth, 2).ReadU16());
    const int height = ToTwips(frame.GetSection(kFrameHeight, 2).ReadU16());
    const std::uint8_t kind = frame.GetSection(kPictureKind, 1).ReadU8();
    CByteReader nameBytes = frame.GetSection(kPictureName, kPictureNameSize);
    std::string_view name = AsChars(nameBytes.ReadBytes(kPictureNameSize));
    name = name.substr(0, name.find('\0'));
    reader.Skip(extra);
    const int position = static_cast<int>(out.text.size());
    if (kind == kEmbeddedPicture && !name.empty())
        out.objects.push_back({HwpObjectKind::Picture, position, width, height, {}, {}, {}, std::string(name)});
    ReadCaption(reader, out, depth);
}

void CHwp3Parser::ReadCaption(CByteReader& reader, HwpParagraph& out, int depth)
{
    HwpParagraphs caption;
    ReadList(reader, caption, depth + 1);
    if (!IsBlank(caption))
        std::ranges::move(caption, std::back_inserter(out.captions));
}

void CHwp3Parser::ReadExtraBlocks(CByteReader& reader)
{
    while (reader.CanRead(8))
    {
        const std::uint32_t kind = reader.ReadU32();
        const std::uint32_t size = reader.ReadU32();
        if (kind == 0)
            return;
        CByteReader block = reader.ReadSection(size);
        if (kind != kPictureBlock || size < 2 * kPictureBlockNameSize)
            continue;
        std::string_view name = AsChars(block.ReadBytes(kPictureBlockNameSize));
        name = name.substr(0, name.find('\0'));
        block.Skip(kPictureBlockNameSize);
        const ByteSpan image = block.PeekRest();
        m_pictures.emplace(std::string(name), ByteVector(image.begin(), image.end()));
    }
}

void CHwp3Parser::ResolvePictures(HwpParagraphs& paragraphs, int depth)
{
    if (depth > kMaxHwpNesting + 1)
        return;
    for (HwpParagraph& paragraph : paragraphs)
    {
        for (HwpObject& object : paragraph.objects)
        {
            if (object.kind == HwpObjectKind::Picture)
                if (const auto found = m_pictures.find(object.pictureName); found != m_pictures.end())
                    object.picture = found->second;
            for (HwpCell& cell : object.cells)
                ResolvePictures(cell.paragraphs, depth + 1);
            ResolvePictures(object.text, depth + 1);
        }
        ResolvePictures(paragraph.captions, depth + 1);
        std::erase_if(paragraph.objects, [](const HwpObject& object) {
            return object.kind == HwpObjectKind::Picture && object.picture.empty();
        });
    }
}

HwpPageSetup ReadPageSetup(CByteReader settings)
{
    HwpPageSetup page;
    const auto at = [&](size_t offset) { return ToTwips(settings.GetSection(offset, 2).ReadU16()); };
    page.landscape = settings.GetSection(kLandscape, 1).ReadU8() == 1;
    page.height = at(kPaperHeight);
    page.width = at(kPaperWidth);
    page.top = at(kTopMargin);
    page.bottom = at(kBottomMargin);
    page.left = at(kLeftMargin);
    page.right = at(kRightMargin);
    page.header = at(kHeaderHeight);
    page.footer = at(kFooterHeight);
    return page;
}
} // namespace

// The reader's first step, which the tests call alone.
std::optional<HwpContent> ParseHwp3File(ByteSpan bytes)
{
    CByteReader reader(bytes);
    if (!reader.CanRead(kBodyStart))
        return std::nullopt;
    const std::string_view version = AsChars(reader.ReadBytes(kVersionText.size()));
    if (version != kVersionText)
        return std::nullopt;
    reader.Seek(kSignatureSize);
    CByteReader settings = reader.ReadSection(kSettingsSize);
    if (settings.GetSection(kPassword, 2).ReadU16() != 0)
        return std::nullopt;
    const bool compressed = settings.GetSection(kCompressed, 1).ReadU8() != 0;
    const std::uint16_t bookmarks = settings.GetSection(kBookmarkSize, 2).ReadU16();
    reader.Seek(kBodyStart);
    reader.Skip(bookmarks);

    HwpContent content;
    content.page = ReadPageSetup(settings);
    // One byte beyond the budget tells a body that would pass it, without inflating more of it.
    const ByteVector inflated =
        compressed ? InflateRawBuffer(reader.PeekRest(), InputBudget::kMaxInflatedBytes + 1) : ByteVector();
    CheckInputBound(inflated.size(), InputBudget::kMaxInflatedBytes, InputBound::InflatedBytes);
    CByteReader body = compressed ? CByteReader(inflated) : CByteReader(reader.PeekRest());
    CHwp3Parser(content).ReadBody(body);
    return content;
}

bool CHwp3Reader::Read(const CString& path)
{
    try
    {
        const std::optional<ByteVector> bytes = ReadFileBytes(path);
        if (!bytes)
            return false;
        if (m_progress)
            m_progress->SetPos(10);
        std::optional<HwpContent> content = ParseHwp3File(*bytes);
        if (!content)
            return false;
        if (m_progress)
            m_progress->SetPos(60);
        CHwpBuilder(m_body).Build(*content);
        if (m_progress)
            m_progress->SetPos(100);
        return true;
    }
    catch (const CInputTooLarge&)
    {
        throw; // the caller tells why
    }
    catch (const std::exception&)
    {
        return false;
    }
}
