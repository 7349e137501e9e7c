#include "filters/word/records/WordRecords.h"
#include "filters/word/records/WordUnits.h"
#include "filters/word/writer/RunLists.h"
#include "filters/word/writer/WordWriter.h"
#include "filters/word/writer/WriterSprms.h"
#include "model/format/FormatTable.h"
#include "model/format/ParaFormat.h"

namespace
{

constexpr uint16_t kPHugePapx = 0x6646;
constexpr int kSingleLine = 240;
constexpr int kFallbackLeading = 99; // 1.75 mm in twips
constexpr int kPercent = 100;

uint8_t WordAlignment(ParaAlign alignment)
{
    switch (alignment)
    {
    case ParaAlign::Right: return 2;
    case ParaAlign::Center: return 1;
    case ParaAlign::Justify: return 3;
    case ParaAlign::Distribute: return 4;
    default: return 0;
    }
}

uint8_t TabDescriptor(const TabStop& tab)
{
    uint8_t alignment = 0;
    switch (tab.kind)
    {
    case TabKind::Right: alignment = 2; break;
    case TabKind::Center: alignment = 1; break;
    case TabKind::Decimal: alignment = 3; break;
    default: break;
    }
    uint8_t leader = 0;
    switch (tab.leader)
    {
    case 0x2D: leader = 2; break;
    case 0x2E: leader = 1; break;
    case 0x5F: leader = 3; break;
    case 0xA1A6: leader = 4; break;
    default: break;
    }
    return static_cast<uint8_t>(alignment | leader << 3);
}

// The line height as Word has it: negative for an exact height, positive with fMultLinespace 0 for at least.
std::pair<int16_t, uint16_t> LineSpacing(const CParaFormat& format, int largestSize, bool hasInlinePicture)
{
    if (largestSize <= 0)
        return {kSingleLine, 1};
    int height = 0;
    switch (format.lineSpacingKind)
    {
    case LineSpacingKind::Gap: height = largestSize + format.lineSpacing; break;
    // Rounded up, so that a reader that takes the percentage back in whole percent gets the same one.
    case LineSpacingKind::Percent: height = (largestSize * format.lineSpacing + kPercent - 1) / kPercent; break;
    case LineSpacingKind::Exact: height = format.lineSpacing; break;
    case LineSpacingKind::AtLeast: return {static_cast<int16_t>(std::clamp(format.lineSpacing, 0, 0x7FFF)), 0};
    }
    height = std::clamp(height, 1, 0x7FFF);
    // An exact height would clip an inline picture.
    return {static_cast<int16_t>(hasInlinePicture ? height : -height), 0};
}

// The paragraph's border, one line style, width and colour for each side that it has.
void AddBorders(CSprmWriter& out, const CParaFormat& format)
{
    constexpr int kEighthsPerPoint = 8; // of a line width
    constexpr int kThinnest = 2;
    const uint8_t type = BorderStyleToBrcType(format.borderStyle);
    if (type == 0 || format.borderColor == kNoColor)
        return;
    CWordBrc brc;
    brc.borderType = type;
    brc.lineWidth =
        static_cast<int16_t>(std::clamp(format.borderWidth * kEighthsPerPoint / kTwipsPerPoint, kThinnest, 0xFF));
    brc.color = RgbToWordColorIndex(format.borderColor);
    brc.shadow = format.borderSides.Has(BorderSide::Shadow) ? 1 : 0;
    struct Side
    {
        BorderSide side;
        uint16_t older, later;
    };
    static constexpr Side kSides[] = {{BorderSide::Top, Sprm::kPBrcTop80, Sprm::kPBrcTop},
                                      {BorderSide::Left, Sprm::kPBrcLeft80, Sprm::kPBrcLeft},
                                      {BorderSide::Bottom, Sprm::kPBrcBottom80, Sprm::kPBrcBottom},
                                      {BorderSide::Right, Sprm::kPBrcRight80, Sprm::kPBrcRight}};
    // The older form holds only the colours of the colour table; the later one, which readers prefer, holds any.
    for (const auto& [side, older, later] : kSides)
        if (format.borderSides.Has(side))
            out.Add32(older, brc.PackBrc80());
    CWordBrc full = brc;
    full.color = static_cast<int32_t>(format.borderColor & 0xFFFFFF);
    for (const auto& [side, older, later] : kSides)
        if (format.borderSides.Has(side))
            out.AddVariable(later, full.PackBrc());
}

// The paragraph's shading: one colour that fills it, or a pattern of two.
void AddShading(CSprmWriter& out, const CParaFormat& format)
{
    constexpr int16_t kClear = 0;
    CWordShd full; // the foreground is automatic
    if (format.shadingPattern == kNoShadingPattern || !ShadingIpatOf(format.shadingPattern))
    {
        // A pattern that no shading shows keeps at least its back colour.
        if (format.backColor == kNoColor)
            return;
        full.background = format.backColor & 0xFFFFFF;
        full.pattern = kClear;
    }
    else
    {
        full.foreground = (format.shadingColor == kNoColor ? kBlack : format.shadingColor) & 0xFFFFFF;
        full.background = (format.backColor == kNoColor ? kWhite : format.backColor) & 0xFFFFFF;
        full.pattern = static_cast<int16_t>(*ShadingIpatOf(format.shadingPattern));
    }
    CWordShd indexed = full;
    const auto index = [](uint32_t colour) -> uint32_t {
        return colour == kAutomaticShadingColor ? colour : RgbToWordColorIndex(colour);
    };
    indexed.foreground = index(full.foreground);
    indexed.background = index(full.background);
    out.Add16(Sprm::kPShd80, indexed.PackShd80());
    const std::array<uint8_t, 10> later = full.PackShd();
    out.AddVariable(Sprm::kPShd, later);
}

// How the paragraph's lines are aligned and broken, for a paragraph of the text and for the last one of a cell.
void AddAlignment(CSprmWriter& out, const CParaFormat& format)
{
    out.Add8(Sprm::kPJc, WordAlignment(format.alignment));
    if (format.flags.Has(ParaFlag::KeepKoreanWords))
        out.Add8(Sprm::kPFWordWrap, 1);
}

// How the paragraph breaks across pages. Each flag is written, as a reader takes some of them to be set when a file
// says nothing; the saved sections have a line grid, to which a paragraph without the flag then fits its lines.
void AddPagination(CSprmWriter& out, const CParaFormat& format)
{
    static constexpr std::pair<PaginationFlag, uint16_t> kFlags[] = {
        {PaginationFlag::FitEightyPercent, Sprm::kPFUsePgsuSettings},
        {PaginationFlag::WidowControl, Sprm::kPFWidowControl},
        {PaginationFlag::KeepWithNext, Sprm::kPFKeepFollow},
        {PaginationFlag::KeepTogether, Sprm::kPFKeep},
        {PaginationFlag::PageBreakBefore, Sprm::kPFPageBreakBefore},
    };
    for (const auto& [flag, opcode] : kFlags)
        out.Add8(opcode, format.pagination.Has(flag) ? 1 : 0);
}

void AddListAndTable(CSprmWriter& out, const PapxRun& run, bool afterList)
{
    if (run.list != 0)
    {
        out.Add8(Sprm::kPIlvl, run.listLevel);
        out.Add16(Sprm::kPIlfo, run.list);
    }
    else if (afterList)
        out.Add16(Sprm::kPIlfo, 0);
    if (run.story == kStoryTableCell)
    {
        out.Add8(Sprm::kPFInTable, 1);
        out.Add32(Sprm::kPItap, run.depth);
    }
}
} // namespace

PapxRun& CPapxRunList::AddParagraph(const ChpxRun& last, int length, int largestSize, bool hasInlinePicture,
                                    CWordWriter& writer)
{
    PapxRun run;
    run.story = last.story;
    run.kind = last.kind;
    run.listLevel = last.listLevel;
    run.list = last.list;
    run.length = length;
    run.largestSize = largestSize;
    run.paraFormat = last.paraFormat;
    run.depth = last.key;
    run.hasInlinePicture = hasInlinePicture;
    BuildPapx(run, writer);
    m_runs.push_back(std::move(run));
    if (const CParaFormatTable* formats = writer.GetParaFormats())
        m_defaultTabStep = formats->GetAt(last.paraFormat).defaultTabStep;
    return m_runs.back();
}

namespace
{
// The paragraph's own format: alignment, line spacing, indents, spacing, tab stops, border, shading and pagination.
void AddParagraphFormat(CSprmWriter& out, const CParaFormat& format, const PapxRun& run)
{
    AddAlignment(out, format);
    {
        const auto [line, multiple] = LineSpacing(format, run.largestSize, run.hasInlinePicture);
        out.Add32(Sprm::kPDyaLine, static_cast<uint16_t>(line) | uint32_t{multiple} << 16);
    }
    // The editor's left indent is that of the following lines; Word's is that of the first line less a
    // negative first-line indent.
    out.Add16(Sprm::kPDxaLeft80, static_cast<uint16_t>(format.leftIndent - std::min(format.firstIndent, 0)));
    if (format.rightIndent != 0)
        out.Add16(Sprm::kPDxaRight80, static_cast<uint16_t>(format.rightIndent));
    if (format.spaceBefore != 0)
        out.Add16(Sprm::kPDyaBefore, static_cast<uint16_t>(std::max(format.spaceBefore, 0)));
    if (format.spaceAfter != 0)
        out.Add16(Sprm::kPDyaAfter, static_cast<uint16_t>(std::max(format.spaceAfter, 0)));
    if (format.firstIndent != 0)
    {
        out.Add16(Sprm::kPDxaLeft180, static_cast<uint16_t>(format.firstIndent));
        out.Add16(Sprm::kPDxaLeft1, static_cast<uint16_t>(format.firstIndent));
    }
    if (format.tabs[0].position != 0)
    {
        int count = 0;
        while (count < kMaxTabs && format.tabs[static_cast<size_t>(count)].position != 0)
            ++count;
        out.Put16(Sprm::kPChgTabsPapx);
        out.Put8(static_cast<uint8_t>(3 * count + 2));
        out.Put8(0); // nothing deleted
        out.Put8(static_cast<uint8_t>(count));
        for (int i = 0; i < count; ++i)
            out.Put16(static_cast<uint16_t>(format.tabs[static_cast<size_t>(i)].position));
        for (int i = 0; i < count; ++i)
            out.Put8(TabDescriptor(format.tabs[static_cast<size_t>(i)]));
    }
    AddBorders(out, format);
    AddShading(out, format);
    AddPagination(out, format);
}
} // namespace

void CPapxRunList::BuildPapx(PapxRun& run, CWordWriter& writer)
{
    ByteVector bytes = {0, 0, 0, 0}; // cb, cb', istd
    CSprmWriter out(bytes);
    // Readers carry a list on to a later paragraph that does not end it, even past a table, so every plain
    // paragraph after the first list says that it has none.
    const bool afterList = m_listSeen;
    m_listSeen = m_listSeen || run.list != 0;
    const CParaFormatTable* formats = writer.GetParaFormats();
    const CParaFormat* format =
        formats && run.paraFormat < formats->GetCount() ? &formats->GetAt(run.paraFormat) : nullptr;
    switch (run.kind)
    {
    case RunKind::Special:
    case RunKind::Paragraph:
        if (!format)
        {
            out.Add8(Sprm::kPJc, 0);
            out.Add32(Sprm::kPDyaLine, static_cast<uint16_t>(-(run.largestSize + kFallbackLeading)));
            AddListAndTable(out, run, afterList);
            break;
        }
        AddParagraphFormat(out, *format, run);
        AddListAndTable(out, run, afterList);
        break;
    case RunKind::CellEnd:
        // A cell's last paragraph is a paragraph like the others: its spacing places the cell's text.
        if (format)
            AddParagraphFormat(out, *format, run);
        AddListAndTable(out, run, afterList);
        if (run.story == kStoryTableCell && run.depth > 1)
            out.Add8(Sprm::kPFInnerTableCell, 1);
        break;
    case RunKind::RowEnd:
    {
        ByteVector table;
        CSprmWriter rowOut(table);
        AddListAndTable(rowOut, run, afterList);
        if (run.story != kStoryTableCell)
        {
            rowOut.Add8(Sprm::kPFInTable, 1);
            rowOut.Add32(Sprm::kPItap, run.depth);
        }
        if (run.depth <= 1)
            rowOut.Add8(Sprm::kPFTtp, 1);
        else
        {
            rowOut.Add8(Sprm::kPFInnerTableCell, 1);
            rowOut.Add8(Sprm::kPFInnerTtp, 1);
        }
        writer.AppendRowModifiers(table);
        // A row that does not fit a page goes to the Data stream as a huge PAPX, whose reference must be the
        // block's only modifier.
        if (table.size() / 2 + 17 >= 255)
        {
            const uint32_t offset = writer.AddHugePapx(table);
            out.Add32(kPHugePapx, offset);
            run.huge = true;
        }
        else
            bytes.insert(bytes.end(), table.begin(), table.end());
        break;
    }
    default: break;
    }
    if (run.huge)
    {
        bytes[1] = static_cast<uint8_t>((bytes.size() - 2) / 2);
        run.block = std::move(bytes);
        return;
    }
    // Padding keeps the block whole words long; the page builder takes all but the last two bytes.
    bytes.insert(bytes.end(), out.GetCount() % 2 == 0 ? 2 : 3, 0);
    if (bytes.size() % 2 != 0)
        bytes.push_back(0);
    bytes[1] = static_cast<uint8_t>((bytes.size() - 4) / 2);
    bytes.resize(bytes.size() - 2);
    run.block = std::move(bytes);
}

ByteVector CPapxRunList::BuildListLevelPapx(int level, bool outline, int* count)
{
    struct Indents
    {
        int left, first, tab;
    };
    static constexpr Indents kSimple[] = {{800, -400, 800},   {1200, -400, 1200}, {1600, -400, 1600},
                                          {2000, -400, 2000}, {2400, -400, 2400}, {2800, -400, 2800},
                                          {3200, -400, 3200}, {3600, -400, 3600}, {4000, -400, 4000}};
    static constexpr Indents kOutline[] = {{425, -425, 425},    {992, -567, 992},    {1418, -567, 1571},
                                           {1984, -708, 2356},  {2551, -850, 2781},  {3260, -1134, 3566},
                                           {3827, -1276, 4351}, {4394, -1418, 4776}, {5102, -1700, 5562}};
    // The row is a value of its own: a reference from std::clamp into the choice of table was read uninitialised.
    const int row = std::clamp(level, 0, static_cast<int>(std::size(kSimple)) - 1);
    const Indents& indents = (outline ? kOutline : kSimple)[row];
    ByteVector bytes;
    CSprmWriter out(bytes);
    out.Add16(Sprm::kPDxaLeft80, static_cast<uint16_t>(indents.left));
    out.Add16(Sprm::kPDxaLeft180, static_cast<uint16_t>(indents.first));
    out.Put16(Sprm::kPChgTabs);
    out.Put8(5);
    out.Put8(1);
    out.Put8(0);
    out.Put16(static_cast<uint16_t>(indents.tab));
    out.Put8(6);
    out.Add16(Sprm::kPDxaLeft, static_cast<uint16_t>(indents.left));
    out.Add16(Sprm::kPDxaLeft1, static_cast<uint16_t>(indents.first));
    if (count)
        *count = out.GetCount() + 1;
    return bytes;
}

void CLvcRunList::AddRun(const ChpxRun& last, int length)
{
    m_runs.push_back({static_cast<uint16_t>(static_cast<int>(last.kind) - 258), length});
}
