#include "filters/hwp/Hwp3Writer.h"

#include "document/TavoWordDoc.h"
#include "filters/hwp/Hchar.h"
#include "filters/hwp/Hwp3Format.h"
#include "filters/hwp/HwpContent.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "framework/window/CommonControls.h"
#include "model/format/CharFormat.h"
#include "model/format/FontTable.h"
#include "model/format/ParaFormat.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/Table.h"

using namespace Hwp3;

namespace
{
constexpr UINT kJohabCodePage = 1361;
constexpr wchar_t kDefaultFace[] = L"바탕";
constexpr wchar_t kDefaultStyleName[] = L"바탕글";
constexpr size_t kMostFonts = 256;
// A paragraph's length is a u16 that counts the final paragraph end too.
constexpr size_t kMostUnits = 60000;
constexpr std::uint32_t kTableControlBit = 1u << kCodeTable;
constexpr std::uint32_t kTabControlBit = 1u << kCodeTab;
constexpr std::uint8_t kEndMarkerByte = 1;
constexpr int kTableOuterMargin = 71;
constexpr std::array<std::uint16_t, 4> kTablePadding = {128, 128, 35, 35};
constexpr int kTableOuterGrowth = 142;
constexpr std::array<size_t, 3> kTableSerialFields = {60, 72, 76};
constexpr std::uint16_t kSixteenBitLimit = 32767;
constexpr int kUsualSpacing = 160; // percent
constexpr std::uint8_t kFullWidth = 100;
constexpr size_t kColumnFieldsSize = 7;
constexpr size_t kShadingFieldsSize = 3;

// ---- From the document to the content

class CContentExtractor
{
public:
    explicit CContentExtractor(CTavoWordDoc& document) : m_document(document) {}

    HwpContent Extract();

private:
    void ReadPageSetup(HwpContent& content) const;
    void ReadLines(const CLineList& lines, HwpParagraphs& out, int depth);
    int ShapeOf(const CCharCell& cell);
    static HwpParaShape ToParaShape(const CParaFormat& format);
    std::optional<HwpObject> ReadTable(const CTable& table, int position, int depth);

    CTavoWordDoc& m_document;
    HwpContent* m_content = nullptr;
    std::unordered_map<std::uint16_t, int> m_shapeOfFormat;
};

HwpContent CContentExtractor::Extract()
{
    HwpContent content;
    m_content = &content;
    ReadPageSetup(content);
    const CPageArray& pages = m_document.GetBodyPages();
    for (int number = 1; number <= pages.GetCount(); ++number)
        for (const CFrame& frame : pages.GetPage(number)->GetBodyFrames())
            if (const CLineList* lines = frame.GetLines())
                ReadLines(*lines, content.body, 0);
    return content;
}

void CContentExtractor::ReadPageSetup(HwpContent& content) const
{
    const CPage* first = m_document.GetBodyPages().GetPage(1);
    if (!first)
        return;
    const CPageSetup& paper = first->GetSetup();
    const CRect body = first->GetBodyRect();
    HwpPageSetup& page = content.page;
    page.landscape = false; // the sizes are written as they are drawn
    page.width = paper.paperWidth;
    page.height = paper.paperHeight;
    page.left = std::max<int>(body.left, 0);
    page.top = std::max<int>(body.top, 0);
    page.right = std::max<int>(paper.paperWidth - body.right, 0);
    page.bottom = std::max<int>(paper.paperHeight - body.bottom, 0);
    page.header = page.footer = 0;
}

HwpParaShape CContentExtractor::ToParaShape(const CParaFormat& format)
{
    HwpParaShape shape;
    switch (format.alignment)
    {
    case ParaAlign::Left: shape.align = HwpAlign::Left; break;
    case ParaAlign::Right: shape.align = HwpAlign::Right; break;
    case ParaAlign::Center: shape.align = HwpAlign::Center; break;
    default: shape.align = HwpAlign::Justify; break;
    }
    shape.indent = format.firstIndent;
    shape.leftMargin = format.leftIndent;
    shape.rightMargin = format.rightIndent;
    shape.spaceBefore = format.spaceBefore;
    shape.spaceAfter = format.spaceAfter;
    // The format holds percent spacing only; the others become the usual spacing.
    shape.spacing = format.lineSpacingKind == LineSpacingKind::Percent ? format.lineSpacing : kUsualSpacing;
    return shape;
}

int CContentExtractor::ShapeOf(const CCharCell& cell)
{
    if (const auto known = m_shapeOfFormat.find(cell.formatIndex); known != m_shapeOfFormat.end())
        return known->second;
    const CCharFormat& format = m_document.GetCharFormats().GetAt(cell.formatIndex);
    HwpCharShape shape;
    shape.face = m_document.GetFonts().GetFaceName(format.wideFont);
    shape.size = format.wideSize;
    shape.bold = format.Has(CharAttr::Bold);
    shape.italic = format.Has(CharAttr::Italic);
    shape.underline = format.Has(CharAttr::Underline);
    shape.superscript = format.Has(CharAttr::Superscript);
    shape.subscript = format.Has(CharAttr::Subscript);
    shape.color = format.textColor;
    return m_shapeOfFormat[cell.formatIndex] = m_content->AddCharShape(shape);
}

void CContentExtractor::ReadLines(const CLineList& lines, HwpParagraphs& out, int depth)
{
    const CCharFormatTable& formats = m_document.GetCharFormats();
    HwpParagraph paragraph;
    bool open = false;
    for (const CLine& line : lines)
    {
        if (!open)
        {
            paragraph = {};
            paragraph.paraShape = ToParaShape(m_document.GetParaFormats().GetAt(line.GetParaFormatIndex()));
            open = true;
        }
        for (const CCharCell& cell : line.GetCells())
        {
            const CellKind kind = cell.GetKind(formats);
            if (kind == CellKind::Anchor)
            {
                const CFrame* frame = cell.GetObjectFrame(m_document);
                if (frame && frame->IsTable() && frame->GetTable() && depth < kMaxHwpNesting)
                    if (std::optional<HwpObject> table =
                            ReadTable(*frame->GetTable(), static_cast<int>(paragraph.text.size()), depth + 1))
                        paragraph.objects.push_back(std::move(*table));
                continue;
            }
            if (!cell.IsText(formats) || cell.code == kParagraphEndCode)
                continue;
            paragraph.Append(cell.code, ShapeOf(cell));
        }
        if (line.EndsParagraph() || !line.GetNext())
        {
            out.push_back(std::move(paragraph));
            open = false;
        }
    }
}

std::optional<HwpObject> CContentExtractor::ReadTable(const CTable& table, int position, int depth)
{
    struct Place
    {
        CRect rect;
        const CTableCell* cell;
    };
    std::vector<Place> places;
    for (const CTableCell& cell : table.Cells())
        if (cell.HasFrame())
            places.push_back({cell.GetRectInTable(), &cell});
    if (places.empty())
        return std::nullopt;
    std::vector<int> xs, ys;
    for (const Place& place : places)
    {
        xs.insert(xs.end(), {place.rect.left, place.rect.right});
        ys.insert(ys.end(), {place.rect.top, place.rect.bottom});
    }
    for (std::vector<int>* edges : {&xs, &ys})
    {
        std::ranges::sort(*edges);
        edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
    }
    const auto indexOf = [](const std::vector<int>& edges, int value) {
        return static_cast<int>(std::ranges::lower_bound(edges, value) - edges.begin());
    };
    std::ranges::stable_sort(places, [](const Place& a, const Place& b) {
        return std::pair(a.rect.top, a.rect.left) < std::pair(b.rect.top, b.rect.left);
    });
    HwpObject object;
    object.kind = HwpObjectKind::Table;
    object.position = position;
    for (const Place& place : places)
    {
        HwpCell cell;
        cell.column = indexOf(xs, place.rect.left);
        cell.row = indexOf(ys, place.rect.top);
        cell.columnSpan = std::max(indexOf(xs, place.rect.right) - cell.column, 1);
        cell.rowSpan = std::max(indexOf(ys, place.rect.bottom) - cell.row, 1);
        cell.width = place.rect.Width();
        cell.height = place.rect.Height();
        cell.centred = place.cell->GetFrame().GetVerticalAlign() == VerticalAlign::Center;
        ReadLines(place.cell->GetLines(), cell.paragraphs, depth);
        object.cells.push_back(std::move(cell));
    }
    return object;
}

// ---- From the content to the bytes

class CHwp3Encoder
{
public:
    explicit CHwp3Encoder(const HwpContent& content) : m_content(content) {}

    ByteVector Encode();

private:
    void Put8(std::uint8_t value) { m_bytes.push_back(value); }
    void Put16(std::uint16_t value) { Put8(value & 0xFF), Put8(value >> 8); }
    void Put32(std::uint32_t value) { Put16(value & 0xFFFF), Put16(value >> 16); }
    void PutZeros(size_t count) { m_bytes.insert(m_bytes.end(), count, 0); }
    void PutName(std::wstring_view name, size_t size);
    void PutAt16(size_t at, std::uint16_t value);

    void PutSettings();
    void PutFonts();
    void PutStyle();
    void PutCharShape(const HwpCharShape& shape);
    void PutParaShape(const HwpParaShape& shape);
    void PutList(const HwpParagraphs& paragraphs, int depth);
    void PutEndMarker();
    void PutParagraph(const HwpParagraph& paragraph, int depth);
    void PutText(const std::vector<std::pair<wchar_t, int>>& units, const HwpParaShape& shape, int fallbackShape);
    void PutTable(const HwpObject& table, const HwpParaShape& shape, int charShape, int depth);
    int FontOf(const HwpCharShape& shape) const;

    const HwpContent& m_content;
    std::vector<CString> m_faces;
    ByteVector m_bytes;
};

ByteVector CHwp3Encoder::Encode()
{
    for (const HwpCharShape& shape : m_content.charShapes)
        if (!shape.face.IsEmpty() && m_faces.size() < kMostFonts &&
            std::ranges::find(m_faces, shape.face) == m_faces.end())
            m_faces.push_back(shape.face);
    if (m_faces.empty())
        m_faces.push_back(kDefaultFace);

    m_bytes.insert(m_bytes.end(), kVersionText.begin(), kVersionText.end());
    m_bytes.insert(m_bytes.end(), kSignatureTail.begin(), kSignatureTail.end());
    PutSettings();
    PutZeros(kSummarySize);
    PutFonts();
    PutStyle();
    PutList(m_content.body, 0);
    PutZeros(8); // no extra blocks
    m_bytes.insert(m_bytes.end(), kTrailer.begin(), kTrailer.end());
    return std::move(m_bytes);
}

void CHwp3Encoder::PutName(std::wstring_view name, size_t size)
{
    std::string bytes = EncodeText(name, kJohabCodePage);
    bytes.resize(size - 1, '\0');
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    Put8(0);
}

void CHwp3Encoder::PutAt16(size_t at, std::uint16_t value)
{
    m_bytes[at] = value & 0xFF;
    m_bytes[at + 1] = value >> 8;
}

void CHwp3Encoder::PutSettings()
{
    const size_t start = m_bytes.size();
    PutZeros(kSettingsSize);
    const HwpPageSetup& page = m_content.page;
    const auto length = [](int twips) { return static_cast<std::uint16_t>(std::clamp(FromTwips(twips), 0, 0xFFFF)); };
    m_bytes[start + kPaperKind] = 0; // custom: the sizes follow
    PutAt16(start + kPaperHeight, length(page.height));
    PutAt16(start + kPaperWidth, length(page.width));
    PutAt16(start + kTopMargin, length(page.top));
    PutAt16(start + kBottomMargin, length(page.bottom));
    PutAt16(start + kLeftMargin, length(page.left));
    PutAt16(start + kRightMargin, length(page.right));
    PutAt16(start + kHeaderHeight, length(page.header));
    PutAt16(start + kFooterHeight, length(page.footer));
    PutAt16(start + kFromConverter, 1);
    PutAt16(start + kFirstPageNumber, 1);
    PutAt16(start + kFirstFootnoteNumber, 1);
    for (size_t index = 0; index < kFootnoteGapValues.size(); ++index)
        PutAt16(start + kFootnoteGaps + 2 * index, kFootnoteGapValues[index]);
    m_bytes[start + kFootnoteGaps + 2 * kFootnoteGapValues.size()] = kNoteNumberSuffix;
    for (int index = 0; index < kPageBorderGapCount; ++index)
        PutAt16(start + kPageBorderGaps + 2 * index, kPageBorderGap);
    m_bytes[start + kRevision] = 1;
}

void CHwp3Encoder::PutFonts()
{
    for (int slot = 0; slot < kFontSlots; ++slot)
    {
        Put16(static_cast<std::uint16_t>(m_faces.size()));
        for (const CString& face : m_faces)
            PutName(face.c_str(), kFontNameSize);
    }
}

void CHwp3Encoder::PutStyle()
{
    Put16(1);
    PutName(kDefaultStyleName, kStyleNameSize);
    PutCharShape({});
    PutParaShape({});
}

int CHwp3Encoder::FontOf(const HwpCharShape& shape) const
{
    const auto found = std::ranges::find(m_faces, shape.face);
    return found == m_faces.end() ? 0 : static_cast<int>(found - m_faces.begin());
}

void CHwp3Encoder::PutCharShape(const HwpCharShape& shape)
{
    Put16(static_cast<std::uint16_t>(std::clamp(FromTwips(shape.size), 1, 0xFFFF)));
    for (int slot = 0; slot < kFontSlots; ++slot)
        Put8(static_cast<std::uint8_t>(FontOf(shape)));
    for (int slot = 0; slot < kFontSlots; ++slot)
        Put8(kFullWidth);
    PutZeros(kFontSlots);
    const auto distance = [&](std::uint32_t colour) {
        const auto channel = [](std::uint32_t value, int shift) { return static_cast<int>(value >> shift & 0xFF); };
        int sum = 0;
        for (const int shift : {0, 8, 16})
            sum += (channel(colour, shift) - channel(shape.color, shift)) *
                   (channel(colour, shift) - channel(shape.color, shift));
        return sum;
    };
    const auto nearest = std::ranges::min_element(kColours, {}, distance);
    Put8(0); // background colour, unused without strength
    Put8(static_cast<std::uint8_t>(nearest - kColours.begin()));
    Put8(0);
    std::uint8_t attributes = 0;
    attributes |= shape.italic ? kItalic : 0;
    attributes |= shape.bold ? kBold : 0;
    attributes |= shape.underline ? kUnderline : 0;
    attributes |= shape.superscript ? kSuperscript : 0;
    attributes |= shape.subscript && !shape.superscript ? kSubscript : 0;
    Put8(attributes);
    PutZeros(4);
}

void CHwp3Encoder::PutParaShape(const HwpParaShape& shape)
{
    const auto length = [](int twips) { return static_cast<std::uint16_t>(std::clamp(FromTwips(twips), 0, 0xFFFF)); };
    // The file's left margin is where the following lines begin.
    const int indent = std::clamp(FromTwips(shape.indent), -0x7FFF, 0x7FFF);
    const int left = FromTwips(shape.leftMargin) - std::min(indent, 0);
    Put16(static_cast<std::uint16_t>(std::clamp(left, 0, 0xFFFF)));
    Put16(length(shape.rightMargin));
    Put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(indent)));
    Put16(static_cast<std::uint16_t>(
        std::clamp(shape.spacingKind == HwpSpacing::Percent ? shape.spacing : kUsualSpacing, 1, 0x7FFF)));
    Put16(length(shape.spaceAfter));
    Put8(0);
    switch (shape.align)
    {
    case HwpAlign::Left: Put8(kAlignLeft); break;
    case HwpAlign::Right: Put8(kAlignRight); break;
    case HwpAlign::Center: Put8(kAlignCentre); break;
    default: Put8(kAlignJustify); break;
    }
    for (int tab = 0; tab < kTabCount; ++tab)
    {
        Put8(0);
        Put8(0);
        Put16(static_cast<std::uint16_t>(tab * kDefaultTabStep));
    }
    Put8(1); // one column
    PutZeros(kColumnFieldsSize + kShadingFieldsSize);
    Put16(length(shape.spaceBefore));
    PutZeros(2);
}

void CHwp3Encoder::PutEndMarker()
{
    Put8(kEndMarkerByte);
    PutZeros(kParagraphHeadSize - 1);
}

void CHwp3Encoder::PutList(const HwpParagraphs& paragraphs, int depth)
{
    for (const HwpParagraph& paragraph : paragraphs)
        PutParagraph(paragraph, depth);
    PutEndMarker();
}

// The format has no line break and a table stands in a paragraph of its own, so both split a paragraph.
void CHwp3Encoder::PutParagraph(const HwpParagraph& paragraph, int depth)
{
    std::vector<const HwpObject*> tables;
    for (const HwpObject& object : paragraph.objects)
        if (object.kind == HwpObjectKind::Table && depth < kMaxHwpNesting)
            tables.push_back(&object);
    std::ranges::stable_sort(tables, {}, &HwpObject::position);
    const int fallback = paragraph.shapes.empty() ? -1 : paragraph.shapes.front();
    std::vector<std::pair<wchar_t, int>> units;
    size_t nextTable = 0;
    bool wroteAny = false;
    for (size_t index = 0; index <= paragraph.text.size(); ++index)
    {
        for (; nextTable < tables.size() && tables[nextTable]->position <= static_cast<int>(index); ++nextTable)
        {
            if (!units.empty())
                PutText(std::exchange(units, {}), paragraph.paraShape, fallback);
            const int shape = index < paragraph.shapes.size() ? paragraph.shapes[index] : fallback;
            PutTable(*tables[nextTable], paragraph.paraShape, shape, depth);
            wroteAny = true;
        }
        if (index == paragraph.text.size())
            break;
        const wchar_t code = paragraph.text[index];
        const int shape = index < paragraph.shapes.size() ? paragraph.shapes[index] : fallback;
        if (code == kLineBreakCode)
        {
            PutText(std::exchange(units, {}), paragraph.paraShape, shape);
            wroteAny = true;
            continue;
        }
        units.emplace_back(code, shape);
    }
    if (!units.empty() || !wroteAny)
        PutText(units, paragraph.paraShape, fallback);
    for (const HwpParagraph& caption : paragraph.captions)
        PutParagraph(caption, depth);
}

void CHwp3Encoder::PutText(const std::vector<std::pair<wchar_t, int>>& units, const HwpParaShape& paraShape,
                           int fallbackShape)
{
    const auto shapeOf = [&](int index) {
        return index >= 0 && index < static_cast<int>(m_content.charShapes.size()) ? m_content.charShapes[index]
                                                                                   : HwpCharShape{};
    };
    size_t start = 0;
    do
    {
        // Cut where the units of the piece would pass the limit.
        size_t end = start;
        size_t count = 0;
        std::uint32_t controls = 0;
        int tallest = 0;
        for (; end < units.size(); ++end)
        {
            const size_t width = units[end].first == kTabCode ? kTabSize / 2 : 1;
            if (count + width + 1 > kMostUnits)
                break;
            count += width;
            controls |= units[end].first == kTabCode ? kTabControlBit : 0;
            tallest = std::max(tallest, shapeOf(units[end].second).size);
        }
        const int firstShape = start < units.size() ? units[start].second : fallbackShape;
        tallest = std::max(tallest, shapeOf(firstShape).size);

        Put8(0);
        Put16(static_cast<std::uint16_t>(count + 1));
        Put16(1);
        Put8(1);
        Put8(0);
        Put32(controls);
        Put8(0);
        PutCharShape(shapeOf(firstShape));
        PutParaShape(paraShape);
        Put16(0);
        Put16(0);
        Put16(static_cast<std::uint16_t>(std::clamp(FromTwips(tallest), 0, 0xFFFF)));
        PutZeros(kLineEntrySize - 6);

        int previous = -2;
        for (size_t index = start; index < end; ++index)
        {
            const int shape = units[index].second;
            if (shape == previous)
                Put8(1);
            else
            {
                Put8(0);
                PutCharShape(shapeOf(shape));
                previous = shape;
            }
            if (units[index].first == kTabCode)
                for (size_t more = 1; more < kTabSize / 2; ++more)
                    Put8(1);
        }
        if (previous == -2)
        {
            Put8(0);
            PutCharShape(shapeOf(firstShape));
        }
        else
            Put8(1);

        for (size_t index = start; index < end; ++index)
        {
            const wchar_t code = units[index].first;
            if (code == kTabCode)
            {
                Put16(kCodeTab);
                Put16(0);
                Put16(0);
                Put16(kCodeTab);
                continue;
            }
            Put16(UnicodeToHchar(code == kNoBreakSpaceCode ? kSpaceCode : code).value_or(u'?'));
        }
        Put16(kCodeParagraphEnd);
        start = end;
    } while (start < units.size());
}

void CHwp3Encoder::PutTable(const HwpObject& table, const HwpParaShape& paraShape, int charShape, int depth)
{
    const std::vector<int> columns = SolveEdges(table.cells, true);
    const std::vector<int> rows = SolveEdges(table.cells, false);
    const auto position = [](int twips) {
        return static_cast<std::uint16_t>(std::clamp(FromTwips(twips), 0, int{kSixteenBitLimit}));
    };
    const HwpCharShape shape = charShape >= 0 && charShape < static_cast<int>(m_content.charShapes.size())
                                   ? m_content.charShapes[charShape]
                                   : HwpCharShape{};
    Put8(0);
    Put16(kOpenerUnits + 1);
    Put16(1);
    Put8(1);
    Put8(0);
    Put32(kTableControlBit);
    Put8(0);
    PutCharShape(shape);
    PutParaShape(paraShape);
    Put16(0);
    Put16(0);
    Put16(static_cast<std::uint16_t>(std::clamp(FromTwips(shape.size), 0, 0xFFFF)));
    PutZeros(kLineEntrySize - 6);
    Put8(0);
    PutCharShape(shape);
    for (int unit = 1; unit <= kOpenerUnits; ++unit)
        Put8(1);

    Put16(kCodeTable);
    Put32(0);
    Put16(kCodeTable);
    const size_t frame = m_bytes.size();
    PutZeros(kTableFrameSize);
    PutAt16(frame + kFrameCode, kCodeTable);
    for (size_t side = 0; side < 4; ++side)
    {
        PutAt16(frame + kFrameOuterMargins + 2 * side, kTableOuterMargin);
        PutAt16(frame + kFramePadding + 2 * side, kTablePadding[side]);
    }
    const std::uint16_t width = position(columns.back());
    const std::uint16_t height = position(rows.back());
    PutAt16(frame + kFrameWidth, width);
    PutAt16(frame + kFrameHeight, height);
    PutAt16(frame + kFrameOuterWidth, static_cast<std::uint16_t>(width + kTableOuterGrowth));
    PutAt16(frame + kFrameOuterHeight, static_cast<std::uint16_t>(height + kTableOuterGrowth));
    for (const size_t field : kTableSerialFields)
        PutAt16(frame + field, 1);
    PutAt16(frame + kFrameKind, kTableKind);
    PutAt16(frame + kFrameCellCount, static_cast<std::uint16_t>(table.cells.size()));

    for (const HwpCell& cell : table.cells)
    {
        const size_t at = m_bytes.size();
        PutZeros(kCellSize);
        const std::uint16_t x = position(columns[cell.column]);
        const std::uint16_t y = position(rows[cell.row]);
        const std::uint16_t cellHeight = static_cast<std::uint16_t>(position(rows[cell.row + cell.rowSpan]) - y);
        PutAt16(at + kCellX, x);
        PutAt16(at + kCellY, y);
        PutAt16(at + kCellWidth, static_cast<std::uint16_t>(position(columns[cell.column + cell.columnSpan]) - x));
        PutAt16(at + kCellHeight, cellHeight);
        PutAt16(at + kCellTextHeight, cellHeight);
        PutAt16(at + kCellLeastHeight, cellHeight);
        m_bytes[at + kCellCentred] = cell.centred ? 1 : 0;
        for (size_t side = 0; side < 4; ++side)
            m_bytes[at + Hwp3::kCellEdgeStyles + side] = 1;
    }
    for (const HwpCell& cell : table.cells)
    {
        if (cell.paragraphs.empty())
            PutParagraph({}, depth + 1);
        for (const HwpParagraph& paragraph : cell.paragraphs)
            PutParagraph(paragraph, depth + 1);
        PutEndMarker();
    }
    PutEndMarker(); // no caption
    Put16(kCodeParagraphEnd);
}
} // namespace

ByteVector WriteHwp3File(const HwpContent& content)
{
    return CHwp3Encoder(content).Encode();
}

bool CHwp3Writer::Save(const CString& path, CTavoWordDoc& document, CProgressCtrl* progress)
{
    try
    {
        const HwpContent content = CContentExtractor(document).Extract();
        if (progress)
            progress->SetPos(50);
        const ByteVector bytes = WriteHwp3File(content);
        CReplacementFile file(path);
        file.Write(bytes.data(), bytes.size());
        file.Commit();
        if (progress)
            progress->SetPos(100);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}
