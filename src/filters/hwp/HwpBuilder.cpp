#include "filters/hwp/HwpBuilder.h"

#include "imaging/codecs/Picture.h"
#include "model/DocBody.h"
#include "model/frame/PictureFrame.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/Table.h"
#include "tables/TableFrames.h"

namespace
{
// Room that a table, text box or picture without a size of its own is given until layout measures it.
constexpr int kFallbackObjectSize = 1440;
// The padding of a cell whose file gives none.
constexpr int kDefaultCellPadding = 100;

ParaAlign ToParaAlign(HwpAlign align)
{
    switch (align)
    {
    case HwpAlign::Left: return ParaAlign::Left;
    case HwpAlign::Right: return ParaAlign::Right;
    case HwpAlign::Center: return ParaAlign::Center;
    case HwpAlign::Distribute: return ParaAlign::Distribute;
    case HwpAlign::Justify: break;
    }
    return ParaAlign::Justify;
}

LineSpacingKind ToSpacingKind(HwpSpacing kind)
{
    switch (kind)
    {
    case HwpSpacing::Fixed: return LineSpacingKind::Exact;
    case HwpSpacing::Gap: return LineSpacingKind::Gap;
    case HwpSpacing::AtLeast: return LineSpacingKind::AtLeast;
    case HwpSpacing::Percent: break;
    }
    return LineSpacingKind::Percent;
}

} // namespace

std::vector<int> SolveEdges(const std::vector<HwpCell>& cells, bool columns)
{
    int count = 0;
    for (const HwpCell& cell : cells)
        count = std::max(count, (columns ? cell.column + cell.columnSpan : cell.row + cell.rowSpan));
    std::vector<int> edges(static_cast<size_t>(count) + 1, 0);
    const int least = columns ? kMinColumnWidth : kMinCellHeight;
    for (int edge = 1; edge <= count; ++edge)
    {
        int at = edges[edge - 1] + least;
        for (const HwpCell& cell : cells)
        {
            const int first = columns ? cell.column : cell.row;
            const int span = columns ? cell.columnSpan : cell.rowSpan;
            if (first + span == edge)
                at = std::max(at, edges[first] + (columns ? cell.width : cell.height));
        }
        edges[edge] = at;
    }
    return edges;
}

HwpParagraph::HwpParagraph() = default;
HwpParagraph::HwpParagraph(const HwpParagraph&) = default;
HwpParagraph::HwpParagraph(HwpParagraph&&) noexcept = default;
HwpParagraph& HwpParagraph::operator=(const HwpParagraph&) = default;
HwpParagraph& HwpParagraph::operator=(HwpParagraph&&) noexcept = default;
HwpParagraph::~HwpParagraph() = default;

bool IsBlank(const HwpParagraphs& paragraphs)
{
    return std::ranges::all_of(paragraphs, [](const HwpParagraph& paragraph) {
        return paragraph.objects.empty() && IsBlank(paragraph.captions) &&
               std::ranges::all_of(paragraph.text, [](wchar_t code) { return code == kSpaceCode; });
    });
}

int HwpContent::AddCharShape(const HwpCharShape& shape)
{
    const auto found = std::ranges::find(charShapes, shape);
    if (found != charShapes.end())
        return static_cast<int>(found - charShapes.begin());
    charShapes.push_back(shape);
    return static_cast<int>(charShapes.size()) - 1;
}

CCharFormat CHwpBuilder::ToCharFormat(const HwpCharShape& shape, int font)
{
    CCharFormat format;
    format.SetFont(font);
    format.SetSize(std::clamp(shape.size, 20, 0xFFFF));
    format.attributes.Set(CharAttr::Bold, shape.bold);
    format.attributes.Set(CharAttr::Italic, shape.italic);
    format.attributes.Set(CharAttr::Underline, shape.underline);
    if (shape.underline)
        format.underlineShape = shape.underlineShape;
    format.attributes.Set(CharAttr::StrikeThrough, shape.strikeThrough);
    format.attributes.Set(CharAttr::Superscript, shape.superscript);
    format.attributes.Set(CharAttr::Subscript, shape.subscript && !shape.superscript);
    format.textColor = shape.color;
    return format;
}

CParaFormat CHwpBuilder::ToParaFormat(const HwpParaShape& shape)
{
    CParaFormat format;
    format.alignment = ToParaAlign(shape.align);
    format.leftIndent = std::max(shape.leftMargin, 0);
    format.rightIndent = std::max(shape.rightMargin, 0);
    format.firstIndent = shape.indent;
    if (shape.indent < 0)
        format.leftIndent += -shape.indent;
    format.spaceBefore = std::max(shape.spaceBefore, 0);
    format.spaceAfter = std::max(shape.spaceAfter, 0);
    format.lineSpacingKind = ToSpacingKind(shape.spacingKind);
    format.lineSpacing = std::max(shape.spacing, 0);
    return format;
}

void CHwpBuilder::Build(const HwpContent& content)
{
    m_content = &content;
    m_formatOfShape.assign(content.charShapes.size(), std::nullopt);
    m_body.GetFlags() |= DF_FROM_HWP;
    CPage& page = AddPage(content.page);
    m_page = &page;
    CLineList& lines = page.GetBodyFrames().GetHead()->EnsureLines();
    lines.RemoveAll();
    FillLines(lines, content.body, 0);
    FillLines(lines, content.notes, 0);
    if (lines.IsEmpty())
        AddParagraph(lines, {}, 0);
    if (!content.titlePage)
    {
        AddMarginFrames(page, content.headers, content.footers);
        return;
    }
    AddMarginFrames(page, content.firstHeaders, content.firstFooters);
    // The second page waits empty for the text that the reflow carries on, and each page after it copies its header
    // and footer; the reflow drops it when the text ends on the first page.
    CPage& next = AddPage(content.page);
    for (CFrame& column : next.GetBodyFrames())
        column.EnsureLines().RemoveAll();
    AddMarginFrames(next, content.headers, content.footers);
}

void CHwpBuilder::AddMarginFrames(CPage& page, const HwpParagraphs& headers, const HwpParagraphs& footers)
{
    if (!headers.empty())
        AddMarginFrame(page, true, headers);
    if (!footers.empty())
        AddMarginFrame(page, false, footers);
}

CPage& CHwpBuilder::AddPage(const HwpPageSetup& setup)
{
    CPage& page = *m_body.GetBodyPages().AddPage(std::make_unique<CPage>());
    CPageSetup& paper = page.GetSetup();
    paper.paperWidth =
        std::clamp(setup.landscape ? setup.height : setup.width, kMinColumnWidth * 8, 20 * int{kA4Size.cx});
    paper.paperHeight =
        std::clamp(setup.landscape ? setup.width : setup.height, kMinColumnWidth * 8, 20 * int{kA4Size.cy});
    paper.orientation = setup.landscape ? PaperOrientation::Landscape : PaperOrientation::Portrait;
    paper.paperKind = paper.GetSize() == kA4Size || CSize(paper.paperHeight, paper.paperWidth) == kA4Size
                          ? PaperKind::A4
                          : PaperKind::Custom;
    // The body takes at least a quarter of each side; a file may give margins larger than its paper.
    const auto clampMargin = [](int margin, int side) { return std::clamp(margin, 0, side * 3 / 8); };
    const CRect margins(
        clampMargin(setup.left, paper.paperWidth), clampMargin(setup.top + setup.header, paper.paperHeight),
        clampMargin(setup.right, paper.paperWidth), clampMargin(setup.bottom + setup.footer, paper.paperHeight));
    page.GetColumns().SetMargins(paper, margins);
    page.GetHeaderOptions().edgeDistance = clampMargin(setup.top, paper.paperHeight);
    page.GetFooterOptions().edgeDistance = clampMargin(setup.bottom, paper.paperHeight);
    page.CreateBodyFrames();
    return page;
}

void CHwpBuilder::AddMarginFrame(CPage& page, bool header, const HwpParagraphs& paragraphs)
{
    const CRect bodyRect = page.GetBodyRect();
    const int edge = (header ? page.GetHeaderOptions() : page.GetFooterOptions()).edgeDistance;
    const CRect rect = header ? CRect(bodyRect.left, edge, bodyRect.right, std::max<int>(edge, bodyRect.top))
                              : CRect(bodyRect.left, std::min<int>(bodyRect.bottom, page.GetPaperHeight() - edge),
                                      bodyRect.right, page.GetPaperHeight() - edge);
    auto frame = std::make_unique<CFrame>(header ? CFrameType::Header : CFrameType::Footer, m_body.NewFrameId());
    frame->SetRect(rect);
    frame->CreateContent();
    FillLines(frame->EnsureLines(), paragraphs, 0);
    CFrame* added = page.GetPageFrames().AddTail(std::move(frame));
    added->SetOwner(&page);
}

void CHwpBuilder::FillLines(CLineList& lines, const HwpParagraphs& paragraphs, int depth)
{
    for (const HwpParagraph& paragraph : paragraphs)
        AddParagraph(lines, paragraph, depth);
}

std::uint16_t CHwpBuilder::GetFormatIndex(int shape)
{
    if (shape < 0 || shape >= static_cast<int>(m_formatOfShape.size()))
        return 0;
    std::optional<std::uint16_t>& index = m_formatOfShape[shape];
    if (!index)
    {
        const HwpCharShape& source = m_content->charShapes[shape];
        const int font = source.face.IsEmpty() ? 0 : m_body.GetFonts().AddFont(source.face);
        index = m_body.GetCharFormats().FindOrAdd(ToCharFormat(source, font));
    }
    return *index;
}

void CHwpBuilder::AddParagraph(CLineList& lines, const HwpParagraph& paragraph, int depth)
{
    auto line = std::make_unique<CLine>();
    line->SetParaFormatIndex(m_body.GetParaFormats().FindOrAdd(ToParaFormat(paragraph.paraShape)));
    line->SetFlag(LineFlag::ParagraphStart | LineFlag::ParagraphEnd);
    CCharCellArray& cells = line->GetCells();
    int lastShape = m_content->charShapes.empty() ? -1 : 0;
    for (size_t unit = 0; unit < paragraph.text.size(); ++unit)
    {
        lastShape = unit < paragraph.shapes.size() ? paragraph.shapes[unit] : lastShape;
        cells.AppendCell({GetFormatIndex(lastShape), paragraph.text[unit]});
    }
    cells.AppendCell({GetFormatIndex(lastShape), kParagraphEndCode});
    CLine& added = *lines.AddTail(std::move(line));

    // Each anchor moves the text after it on by one cell.
    std::vector<const HwpObject*> objects;
    for (const HwpObject& object : paragraph.objects)
        objects.push_back(&object);
    std::ranges::stable_sort(objects, [](const HwpObject* a, const HwpObject* b) { return a->position < b->position; });
    int placed = 0;
    for (const HwpObject* object : objects)
        if (std::unique_ptr<CFrame> frame = depth < kMaxHwpNesting ? MakeObject(*object, depth + 1) : nullptr)
            AnchorObject(added, std::clamp(object->position, 0, static_cast<int>(paragraph.text.size())) + placed++,
                         std::move(frame));
        else
            for (const HwpCell& cell : object->cells)
                FillLines(lines, cell.paragraphs, kMaxHwpNesting); // too deep for a frame: keep the text
    FillLines(lines, paragraph.captions, depth);
}

std::unique_ptr<CFrame> CHwpBuilder::MakeObject(const HwpObject& object, int depth)
{
    switch (object.kind)
    {
    case HwpObjectKind::Table: return MakeTable(object, depth);
    case HwpObjectKind::Picture: return MakePicture(object);
    case HwpObjectKind::TextBox: return MakeTextBox(object, depth);
    }
    return nullptr;
}

std::unique_ptr<CFrame> CHwpBuilder::MakeTable(const HwpObject& object, int depth)
{
    if (object.cells.empty() || object.cells.size() > static_cast<size_t>(kMaxTableCells))
        return nullptr;
    const std::vector<int> columns = SolveEdges(object.cells, true);
    const std::vector<int> rows = SolveEdges(object.cells, false);
    const CPoint origin = m_page->GetBodyRect().TopLeft();

    auto table = std::make_unique<CTable>();
    table->SetId(m_body.NewTableId());
    for (const HwpCell& source : object.cells)
    {
        const CRect rect(origin.x + columns[source.column], origin.y + rows[source.row],
                         origin.x + columns[source.column + source.columnSpan],
                         origin.y + rows[source.row + source.rowSpan]);
        auto frame = std::make_unique<CFrame>(CFrameType::TableCell, m_body.NewFrameId());
        frame->SetRect(rect);
        frame->SetInsets(
            CRect(kDefaultCellPadding, kDefaultCellPadding / 2, kDefaultCellPadding, kDefaultCellPadding / 2));
        frame->SetVerticalAlign(source.centred ? VerticalAlign::Center : VerticalAlign::Top);
        frame->CreateContent();
        CLineList& lines = frame->EnsureLines();
        FillLines(lines, source.paragraphs, depth);
        if (lines.IsEmpty())
            AddParagraph(lines, {}, depth);
        // A cell is as high as the file says, or higher when its text needs it.
        CTableCell& cell = table->PlaceCell(std::make_unique<CTableCell>(std::move(frame)));
        cell.SetSetHeight(rect.Height());
    }
    const CRect extent(origin, CSize(columns.back(), rows.back()));
    table->SetExtent(extent);
    auto frame = std::make_unique<CFrame>(CFrameType::Table, m_body.NewFrameId());
    frame->SetRect(extent);
    frame->SetTable(std::move(table));
    return frame;
}

std::unique_ptr<CFrame> CHwpBuilder::MakePicture(const HwpObject& object)
{
    const PictureType type = DetectPictureType(object.picture);
    if (type == PictureType::Unknown)
        return nullptr;
    auto frame = std::make_unique<CPictureFrame>(m_body.NewFrameId());
    frame->CreateContent();
    if (frame->SetPictureData(m_body.GetPictures(), type, object.picture) <= 0)
        return nullptr;
    const CPoint origin = m_page->GetBodyRect().TopLeft();
    frame->SetRect(CRect(origin, CSize(object.width > 0 ? object.width : kFallbackObjectSize,
                                       object.height > 0 ? object.height : kFallbackObjectSize)));
    return frame;
}

std::unique_ptr<CFrame> CHwpBuilder::MakeTextBox(const HwpObject& object, int depth)
{
    auto frame = std::make_unique<CFrame>(CFrameType::TextBox, m_body.NewFrameId());
    const CPoint origin = m_page->GetBodyRect().TopLeft();
    frame->SetRect(CRect(origin, CSize(object.width > 0 ? object.width : kFallbackObjectSize,
                                       object.height > 0 ? object.height : kFallbackObjectSize)));
    frame->CreateContent();
    CLineList& lines = frame->EnsureLines();
    FillLines(lines, object.text, depth);
    if (lines.IsEmpty())
        AddParagraph(lines, {}, depth);
    return frame;
}

void CHwpBuilder::AnchorObject(CLine& line, int index, std::unique_ptr<CFrame> frame)
{
    const std::uint16_t format = line.GetCells().IsEmpty() ? 0 : line.GetCells()[index].formatIndex;
    const CCharCell anchor =
        MakeCharCell(m_body.GetCharFormats(), ToAnchorId(frame->GetId()), format, CellKind::Anchor);
    frame->SetPlacement(FramePlacement::Inline);
    frame->SetOwner(m_page);
    CFrame* added = m_body.GetFloatingFrames().AddTail(std::move(frame));
    line.GetCells().InsertAt(index, anchor);
    line.SetFlag(LineFlag::HasAnchors);
    added->SetAnchor(&line, index);
}
