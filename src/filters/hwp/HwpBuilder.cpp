#include "filters/hwp/HwpBuilder.h"

#include "drawing/figure/DrawArc.h"
#include "drawing/figure/DrawLine.h"
#include "drawing/figure/DrawPoly.h"
#include "drawing/figure/DrawRoundRect.h"
#include "drawing/shape/Shape.h"
#include "drawing/style/FillPattern.h"
#include "editsvc/lists/ListDef.h"
#include "editsvc/lists/ListDefArray.h"
#include "framework/core/ScopeGuard.h"
#include "framework/gdi/DC.h"
#include "imaging/codecs/Picture.h"
#include "model/DocBody.h"
#include "model/font/HangulFaces.h"
#include "model/font/SystemFontList.h"
#include "model/frame/PictureFrame.h"
#include "model/page/ColumnSet.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "model/util/CharCodes.h"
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

// The fill patterns that draw the file's hatches, lines four pixels apart in the hatch's colour over the fill's, as the
// Word importer draws its light hatches. The diagonals that cross are eight pixels apart, the only crossing diagonals
// among the patterns: those four apart are a mesh of dots.
constexpr int kHorizontalLines = 19;
constexpr int kVerticalLines = 18;
constexpr int kBackSlashLines = 12;
constexpr int kSlashLines = 13;
constexpr int kCrossLines = 42;
constexpr int kDiagonalCrossLines = 46;

int ToFillPattern(HwpHatch hatch)
{
    switch (hatch)
    {
    case HwpHatch::Horizontal: return kHorizontalLines;
    case HwpHatch::Vertical: return kVerticalLines;
    case HwpHatch::BackSlash: return kBackSlashLines;
    case HwpHatch::Slash: return kSlashLines;
    case HwpHatch::Cross: return kCrossLines;
    case HwpHatch::DiagonalCross: break;
    }
    return kDiagonalCrossLines;
}

// The editor's gradient of each of the file's kinds. The file's first colour lies where the gradient starts: at the
// edge its angle starts from, or at its centre, which the editor's reversed kinds end at. A conical gradient goes
// round the centre from the first colour to the last and back to the first, for the editor's sweep has no seam where
// its last colour would meet its first; no file with such a gradient and a stored preview of its page was to hand to
// show whether the file's own program stops at the last colour instead.
GradientType ToGradientType(HwpGradientKind kind)
{
    switch (kind)
    {
    case HwpGradientKind::Radial: return GradientType::RadialReversed;
    case HwpGradientKind::Conical: return GradientType::Sweep;
    case HwpGradientKind::Square: return GradientType::RectangularReversed;
    case HwpGradientKind::Linear: break;
    }
    return GradientType::Linear;
}

void SetGradient(CFillStyle& target, const HwpGradient& source)
{
    target.SetColor(source.colours.front());
    target.SetBackColor(source.colours.back());
    if (source.colours.size() > 2)
    {
        target.SetStops(source.colours);
        target.SetUsesStops(true);
    }
    target.SetType(FillType::Gradient);
    GradientParams& gradient = target.GetGradient();
    gradient.gradientType = ToGradientType(source.kind);
    gradient.angle = NormalizeGradientAngle(source.angle);
    // A band gradient spans the box whatever its centre; the others spread from it.
    if (source.kind == HwpGradientKind::Linear)
        return;
    gradient.focusX = source.centreX;
    gradient.focusY = source.centreY;
}

void SetFill(CFillStyle& target, const std::optional<HwpFill>& fill)
{
    if (!fill)
    {
        target.SetType(FillType::None);
        return;
    }
    if (fill->gradient && fill->gradient->colours.size() >= 2)
    {
        SetGradient(target, *fill->gradient);
        return;
    }
    target.SetType(FillType::Solid);
    if (!fill->hatch)
    {
        target.SetColor(fill->colour);
        return;
    }
    // The pattern's clear bits show the fill colour, its set bits the back colour.
    target.SetColor(fill->hatchColour);
    target.SetBackColor(fill->colour);
    target.SetPattern(ToFillPattern(*fill->hatch));
}

void SetDrawingStyle(CDrawItem& item, const HwpDrawingStyle& style)
{
    if (style.lineColour)
        item.SetLineAttributes(*style.lineColour, style.lineType, style.lineWidth);
    else
        item.GetLine().SetColor(kNoColor);
    SetFill(item.GetFill(), style.fill);
}

CFrameType ToFrameType(HwpDrawingKind kind)
{
    switch (kind)
    {
    case HwpDrawingKind::Polygon: return CFrameType::Polygon;
    case HwpDrawingKind::Line: return CFrameType::Line;
    case HwpDrawingKind::Ellipse: return CFrameType::Ellipse;
    case HwpDrawingKind::Arc: return CFrameType::Arc;
    case HwpDrawingKind::Rectangle: break;
    }
    return CFrameType::RoundRect;
}

// The outline of the drawing's kind that a picture or a text can fill; none for the kinds that have none.
std::optional<ShapeType> ToShapeOutline(const HwpDrawing& drawing)
{
    switch (drawing.kind)
    {
    case HwpDrawingKind::Rectangle: return drawing.roundness > 0 ? ShapeType::RoundRectangle : ShapeType::Rectangle;
    case HwpDrawingKind::Ellipse: return ShapeType::Ellipse;
    case HwpDrawingKind::Polygon:
    case HwpDrawingKind::Line:
    case HwpDrawingKind::Arc: break;
    }
    return std::nullopt;
}

// The points of the drawing, in the figure of its kind: a line runs from the first to the last, an arc is the quarter
// that it names, an ellipse fills the frame.
void SetOutline(CDrawFigure& figure, const HwpDrawing& drawing)
{
    if (auto* poly = dynamic_cast<CDrawPoly*>(&figure))
    {
        poly->SetVertices(drawing.points);
        poly->SetClosed(!drawing.open);
        poly->SetSmoothed(drawing.smooth);
    }
    else if (auto* rectangle = dynamic_cast<CDrawRoundRect*>(&figure))
        rectangle->SetRoundRatio(drawing.roundness);
    else if (auto* line = dynamic_cast<CDrawLine*>(&figure))
        line->SetPoints(drawing.points.front(), drawing.points.back());
    else if (auto* arc = dynamic_cast<CDrawArc*>(&figure))
        arc->SetQuadrant(drawing.quarter);
}

VerticalAlign ToVerticalAlign(HwpVerticalAlign align)
{
    switch (align)
    {
    case HwpVerticalAlign::Centre: return VerticalAlign::Center;
    case HwpVerticalAlign::Bottom: return VerticalAlign::Bottom;
    case HwpVerticalAlign::Top: break;
    }
    return VerticalAlign::Top;
}

// Where an object of that size stands along a side of its base: from the start, the middle or the end, moved by
// the offset away from the edge it is aligned to.
int AlignWithin(int extent, int size, int offset, HwpObjectAlign align)
{
    switch (align)
    {
    case HwpObjectAlign::Centre: return (extent - size) / 2 + offset;
    case HwpObjectAlign::End: return extent - size - offset;
    case HwpObjectAlign::Start: break;
    }
    return offset;
}

WrapMode ToWrapMode(HwpWrap wrap)
{
    switch (wrap)
    {
    case HwpWrap::Square: return WrapMode::Around;
    case HwpWrap::TopAndBottom: return WrapMode::TopAndBottom;
    case HwpWrap::BehindText:
    case HwpWrap::InFrontOfText: break;
    }
    return WrapMode::None;
}

WrapSide ToWrapSide(HwpWrapSide side)
{
    switch (side)
    {
    case HwpWrapSide::Left: return WrapSide::Left;
    case HwpWrapSide::Right: return WrapSide::Right;
    case HwpWrapSide::Larger: return WrapSide::Larger;
    case HwpWrapSide::Both: break;
    }
    return WrapSide::Both;
}

// How far down its column the file's own layout set the paragraph's lines; none when it did not say, or when they
// went on into another column or page.
std::optional<int> MeasureInColumn(const HwpParagraph& paragraph, int& lastTop)
{
    if (paragraph.lines.empty())
        return std::nullopt;
    int bottom = 0;
    for (const HwpLinePlace& line : paragraph.lines)
    {
        if (line.top < lastTop)
            return std::nullopt;
        lastTop = line.top;
        bottom = std::max(bottom, line.bottom);
    }
    return bottom;
}

// Of the format of a numbering level: "^" and a digit from 1 to 7 stand for the number of that level.
constexpr wchar_t kLevelMark = L'^';
// The two settings of a list definition made by an import after its level count.
constexpr int kImportedListStyleFlags = 11;
// Bullets in this range are codes of the symbol face that the writing program draws them from.
constexpr wchar_t kFirstSymbolBullet = 0xF000;
constexpr wchar_t kLastSymbolBullet = 0xF0FF;
constexpr std::wstring_view kBulletSymbolFace = L"Wingdings";
constexpr int kWholePercent = 100;

// The level (from 0) whose number stands at `at` of a format; none for a literal character.
std::optional<int> PlaceholderAt(std::wstring_view format, size_t at)
{
    if (format[at] != kLevelMark || at + 1 >= format.size())
        return std::nullopt;
    const int level = format[at + 1] - L'1';
    return level >= 0 && level < kHwpListLevels ? std::optional(level) : std::nullopt;
}

bool IsSymbolBullet(wchar_t bullet)
{
    return bullet >= kFirstSymbolBullet && bullet <= kLastSymbolBullet;
}

// The bullet as its cell holds it: a bullet of the symbol face's range as that face's own code, which its cell is set
// in, and any other as its character.
wchar_t BulletCellCode(wchar_t bullet)
{
    return IsSymbolBullet(bullet) ? static_cast<wchar_t>(bullet - kFirstSymbolBullet) : bullet;
}

// A face that is not installed is shown in an installed Hangul face of the kind that its name tells (a gothic face for
// 돋움, a myeongjo face for 명조), as the writing program would show a face of that kind, rather than in the fallback
// face; a name that tells none keeps the fallback.
CString ShownFace(const CString& face)
{
    if (GetSystemFontList().FindInstalled(face.View()))
        return face;
    const std::optional<FaceKind> kind = KindOfFace(face.View());
    return (kind ? InstalledHangulFace(*kind) : std::nullopt).value_or(face);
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

std::optional<HwpPageNumberPlace> MakePageNumberPlace(std::uint32_t code, NumberingStyle style, bool dashes)
{
    static constexpr std::array kPlaces = {
        std::pair{true, PageNumberHorizontal::Left},    std::pair{true, PageNumberHorizontal::Center},
        std::pair{true, PageNumberHorizontal::Right},   std::pair{false, PageNumberHorizontal::Left},
        std::pair{false, PageNumberHorizontal::Center}, std::pair{false, PageNumberHorizontal::Right},
        std::pair{true, PageNumberHorizontal::Outside}, std::pair{false, PageNumberHorizontal::Outside},
        std::pair{true, PageNumberHorizontal::Inside},  std::pair{false, PageNumberHorizontal::Inside},
    };
    if (code == 0 || code > kPlaces.size())
        return std::nullopt;
    HwpPageNumberPlace place;
    std::tie(place.top, place.horizontal) = kPlaces[code - 1];
    place.style = style;
    place.dashes = dashes;
    return place;
}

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
    // The first line begins at the left margin, and a negative indent moves the following lines in, as the format has
    // it.
    format.leftIndent = std::max(shape.leftMargin, 0);
    format.rightIndent = std::max(shape.rightMargin, 0);
    format.firstIndent = shape.indent;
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
    const int bodyHeight = std::max(content.page.landscape ? content.page.width : content.page.height, 0) -
                           content.page.top - content.page.header - content.page.bottom - content.page.footer;
    const PagePlan plan = PlanColumns(content.body, bodyHeight);
    CPage& page = AddPage(content.page, plan.firstPage);
    m_page = &page;
    for (CFrame& column : page.GetBodyFrames())
        column.EnsureLines().RemoveAll();
    CLineList& lines = *page.GetBodyFrames().GetHead()->GetLines();
    FillBody(lines, content.body, plan.firstPage);
    FillLines(lines, content.notes, 0);
    if (lines.IsEmpty())
        AddParagraph(lines, {}, 0);
    if (content.pageNumber)
        PlacePageNumber(page, *content.pageNumber);
    if (!content.titlePage && !plan.following)
    {
        AddMarginFrames(page, content.headers, content.footers);
        return;
    }
    AddMarginFrames(page, content.titlePage ? content.firstHeaders : content.headers,
                    content.titlePage ? content.firstFooters : content.footers);
    // The second page waits empty for the text that the reflow carries on, and each page after it copies its
    // columns, header and footer; the reflow drops it when the text ends on the first page.
    CPage& next = AddPage(content.page, {{plan.following.value_or(plan.firstPage.back().columns)}});
    for (CFrame& column : next.GetBodyFrames())
        column.EnsureLines().RemoveAll();
    AddMarginFrames(next, content.headers, content.footers);
}

CHwpBuilder::PagePlan CHwpBuilder::PlanColumns(const HwpParagraphs& body, int bodyHeight)
{
    PagePlan plan;
    plan.firstPage.push_back({body.empty() ? HwpColumns() : body.front().columns.value_or(HwpColumns())});
    // Each set of columns that starts on the first page, below the text before it, gets a band as high as the
    // file's layout made that text; when that is not known, or the text went on to another page, the first page
    // ends with the band it has.
    int above = 0;
    int bandBottom = 0;
    int lastTop = 0;
    for (size_t index = 0; index < body.size(); ++index)
    {
        const HwpParagraph& paragraph = body[index];
        if (index > 0 && paragraph.pageBreakBefore)
        {
            if (paragraph.columns)
                plan.following = paragraph.columns;
            break;
        }
        if (index > 0 && paragraph.columns)
        {
            if (plan.firstPage.size() >= CColumnSet::kMaxBands || bandBottom <= 0 || above + bandBottom >= bodyHeight)
            {
                plan.following = paragraph.columns;
                break;
            }
            plan.firstPage.back().height = bandBottom;
            above += bandBottom;
            plan.firstPage.push_back({*paragraph.columns, 0, index});
            bandBottom = 0;
            lastTop = 0;
        }
        const std::optional<int> bottom = MeasureInColumn(paragraph, lastTop);
        if (!bottom)
            break;
        bandBottom = std::max(bandBottom, *bottom);
    }
    // The pages after a first page of several bands are set in the columns of its last one.
    if (!plan.following && plan.firstPage.size() > 1)
        plan.following = plan.firstPage.back().columns;
    return plan;
}

void CHwpBuilder::SetColumns(CColumnSet& columns, CSize paper, const std::vector<Band>& bands)
{
    const int extent = paper.cx - columns.leftMargin - columns.rightMargin;
    int rest = paper.cy - columns.topMargin - columns.bottomMargin;
    columns.columnCounts = {};
    for (size_t band = 0; band < bands.size() && band < CColumnSet::kMaxBands; ++band)
    {
        const HwpColumns& source = bands[band].columns;
        const int count = std::clamp(source.count, 1, CColumnSet::kMaxColumns);
        const int gap = std::clamp(source.gap, 0, extent / count);
        columns.SetBandColumns(static_cast<int>(band), count, extent, gap);
        if (static_cast<int>(source.widths.size()) == count)
        {
            // Unequal columns share the width that the gaps leave by their stored widths.
            const std::int64_t total = std::accumulate(source.widths.begin(), source.widths.end(), std::int64_t{0});
            const int shared = std::max(extent - gap * (count - 1), count);
            for (int column = 0; column < count; ++column)
                columns.columnWidths[band][column] =
                    std::max(static_cast<int>(source.widths[column] * shared / total), 1);
        }
        const bool last = band + 1 == bands.size() || band + 1 == CColumnSet::kMaxBands;
        columns.bandSizes[band] = last ? rest : std::clamp(bands[band].height, 1, rest);
        columns.bandGaps[band] = 0;
        rest = std::max(rest - columns.bandSizes[band], 1);
    }
    columns.columnDirection = bands.front().columns.fromRight ? ColumnDirection::FromRight : ColumnDirection::FromLeft;
    columns.columnRule.color = bands.front().columns.rule.value_or(kNoColor);
    columns.NumberColumns();
}

void CHwpBuilder::FillBody(CLineList& lines, const HwpParagraphs& body, const std::vector<Band>& bands)
{
    const CScopedValue inBody(m_inBody, true);
    auto nextBand = bands.begin() + 1;
    for (size_t index = 0; index < body.size(); ++index)
    {
        const HwpParagraph& paragraph = body[index];
        if (paragraph.pageBreakBefore)
            BreakBefore(lines, true);
        else if (paragraph.columnBreakBefore)
            BreakBefore(lines, false);
        else if (nextBand != bands.end() && nextBand->firstParagraph == index && (nextBand - 1)->columns.count == 1)
            BreakBefore(lines, false); // the band of one column ends here even where its text is shorter
        if (nextBand != bands.end() && nextBand->firstParagraph == index)
            ++nextBand;
        if (paragraph.newPageNumber)
            m_body.GetPageNumberRestarts().push_back({lines.CountParagraphEnds(), *paragraph.newPageNumber});
        AddParagraph(lines, paragraph, 0);
    }
}

void CHwpBuilder::BreakBefore(CLineList& lines, bool newPage)
{
    CLine* last = lines.GetTail();
    CCharCell* end = last ? last->GetLastCell() : nullptr;
    if (!end || end->code != kParagraphEndCode)
        return;
    *end = MakeCharCell(m_body.GetCharFormats(), kParagraphEndCode, end->formatIndex, CellKind::Character,
                        newPage ? CellFlag::PageBreak : CellFlag::ColumnBreak);
}

// Every page shows its number at the outer edge of the header's or the footer's area, where the file draws it.
void CHwpBuilder::PlacePageNumber(const CPage& page, const HwpPageNumberPlace& place)
{
    constexpr int kNumberBoxLeading = 40; // twips that the number's box has above its text
    CPageNumberEntry* entry = m_body.GetPageNumbering().GetEntry(0);
    if (!entry)
        return;
    entry->SetShown(true);
    entry->vertical = place.top ? PageNumberVertical::Top : PageNumberVertical::Bottom;
    entry->horizontal = place.horizontal;
    entry->numberFormat = place.style;
    entry->separator = place.dashes ? L"-" : L"";
    const CRect margins = page.GetColumns().GetMargins();
    const int area = place.top ? margins.top - page.GetHeaderOptions().edgeDistance
                               : margins.bottom - page.GetFooterOptions().edgeDistance;
    entry->bodyDistance = std::max(area - entry->fontSize - kNumberBoxLeading, 0);
}

void CHwpBuilder::AddMarginFrames(CPage& page, const HwpParagraphs& headers, const HwpParagraphs& footers)
{
    if (!headers.empty())
        AddMarginFrame(page, true, headers);
    if (!footers.empty())
        AddMarginFrame(page, false, footers);
}

CPage& CHwpBuilder::AddPage(const HwpPageSetup& setup, const std::vector<Band>& bands)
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
    SetColumns(page.GetColumns(), paper.GetSize(), bands);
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
    frame->SetVerticalAlign(ToVerticalAlign(header ? m_content->headerAlign : m_content->footerAlign));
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
        const int font = source.face.IsEmpty() ? 0 : m_body.GetFonts().AddFont(ShownFace(source.face));
        index = m_body.GetCharFormats().FindOrAdd(ToCharFormat(source, font));
    }
    return *index;
}

void CHwpBuilder::AddParagraph(CLineList& lines, const HwpParagraph& paragraph, int depth)
{
    auto line = std::make_unique<CLine>();
    CParaFormat paraFormat = ToParaFormat(paragraph.paraShape);
    line->SetFlag(LineFlag::ParagraphStart | LineFlag::ParagraphEnd);
    CCharCellArray& cells = line->GetCells();
    int lastShape = m_content->charShapes.empty() ? -1 : 0;
    AddListNumber(*line, paragraph, paraFormat, paragraph.shapes.empty() ? lastShape : paragraph.shapes.front());
    line->SetParaFormatIndex(m_body.GetParaFormats().FindOrAdd(paraFormat));
    const int numberCells = cells.GetCount();
    auto pageNumber = paragraph.pageNumbers.begin(); // in the order of the text
    for (size_t unit = 0; unit < paragraph.text.size(); ++unit)
    {
        lastShape = unit < paragraph.shapes.size() ? paragraph.shapes[unit] : lastShape;
        const std::uint16_t format = GetFormatIndex(lastShape);
        if (pageNumber != paragraph.pageNumbers.end() && *pageNumber == static_cast<int>(unit))
        {
            ++pageNumber;
            cells.AppendCell(MakeCharCell(m_body.GetCharFormats(), paragraph.text[unit], format, CellKind::Character,
                                          CellFlag::PageNumber));
        }
        else
            cells.AppendCell({format, paragraph.text[unit]});
    }
    cells.AppendCell({GetFormatIndex(lastShape), kParagraphEndCode});
    CLine& added = *lines.AddTail(std::move(line));

    // Each anchor moves the text after it on by one cell.
    std::vector<const HwpObject*> objects;
    for (const HwpObject& object : paragraph.objects)
        objects.push_back(&object);
    std::ranges::stable_sort(objects, [](const HwpObject* a, const HwpObject* b) { return a->position < b->position; });
    int placed = numberCells;
    for (const HwpObject* object : objects)
        if (std::unique_ptr<CFrame> frame = depth < kMaxHwpNesting ? MakeObject(*object, depth + 1) : nullptr)
        {
            if (object->floating && m_inBody && depth == 0)
                Float(*frame, *object->floating, paragraph.paraShape);
            else
                frame->SetPlacement(FramePlacement::Inline);
            AnchorObject(added, std::clamp(object->position, 0, static_cast<int>(paragraph.text.size())) + placed++,
                         std::move(frame));
        }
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
    case HwpObjectKind::Drawing: return MakeDrawing(object);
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
        // A cell filled with a picture is a picture that holds the cell's text.
        std::unique_ptr<CFrame> frame;
        if (source.fill && source.fill->picture)
            frame = MakePictureFill(rect, ShapeType::Rectangle, {.fill = source.fill});
        if (frame)
            frame->SetType(CFrameType::TableCell);
        else
            frame = std::make_unique<CFrame>(CFrameType::TableCell, m_body.NewFrameId());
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
        // A cell's fill is that of a rectangle without an outline.
        if (source.fill && !frame->IsPicture())
        {
            frame->SetShape(CreateShape(ShapeType::Rectangle, rect));
            if (CShape* shape = frame->GetShape())
            {
                shape->GetLine().SetColor(kNoColor);
                SetFill(shape->GetFill(), source.fill);
            }
        }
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
    // Its outline and fill are those of its drawing's kind, a rectangle where the editor has no outline of that kind,
    // with the text inside.
    if (object.drawing)
    {
        frame->SetShape(CreateShape(ToShapeOutline(*object.drawing).value_or(ShapeType::Rectangle), frame->GetRect()));
        if (CShape* shape = frame->GetShape())
            SetDrawingStyle(*shape, object.drawing->style);
    }
    CLineList& lines = frame->EnsureLines();
    FillLines(lines, object.text, depth);
    if (lines.IsEmpty())
        AddParagraph(lines, {}, depth);
    return frame;
}

// Each kind of drawing is the editor's own figure of that kind. One filled with a picture is that picture, in the
// outline of its kind, where the editor has one.
std::unique_ptr<CFrame> CHwpBuilder::MakeDrawing(const HwpObject& object)
{
    const HwpDrawing& drawing = *object.drawing;
    const CRect rect(m_page->GetBodyRect().TopLeft(), CSize(object.width, object.height));
    if (const std::optional<ShapeType> outline = ToShapeOutline(drawing);
        outline && drawing.style.fill && drawing.style.fill->picture)
        if (std::unique_ptr<CPictureFrame> picture = MakePictureFill(rect, *outline, drawing.style))
            return picture;
    auto frame = std::make_unique<CFrame>(ToFrameType(drawing.kind), m_body.NewFrameId());
    frame->SetRect(rect);
    frame->CreateContent();
    CDrawFigure* figure = frame->GetFigure();
    if (!figure || drawing.points.empty())
        return nullptr;
    SetOutline(*figure, drawing);
    SetDrawingStyle(*figure, drawing.style);
    if (auto* poly = dynamic_cast<CDrawPoly*>(figure))
        poly->SetNoFillIfOpen();
    return frame;
}

std::unique_ptr<CPictureFrame> CHwpBuilder::MakePictureFill(const CRect& rect, ShapeType outline,
                                                            const HwpDrawingStyle& style)
{
    const HwpPictureFill& fill = *style.fill->picture;
    const PictureType type = DetectPictureType(*fill.bytes);
    if (type == PictureType::Unknown)
        return nullptr;
    // As the editor's own pictures: without a figure, whose line would draw a border that the file does not give.
    auto frame = std::make_unique<CPictureFrame>(m_body.NewFrameId());
    frame->SetRect(rect);
    if (frame->SetPictureData(m_body.GetPictures(), type, *fill.bytes) <= 0)
        return nullptr;
    frame->SetTiled(fill.tiled);
    if (std::unique_ptr<CShape> shape = CreateShape(outline, rect))
    {
        SetDrawingStyle(*shape, style);
        shape->GetFill().SetType(FillType::Picture);
        frame->SetShape(std::move(shape));
    }
    return frame;
}

// The file places the object from the paper, the page's text area, the column or the paragraph, across and down;
// the frame keeps one base, that of the place down the page, and an offset from it.
void CHwpBuilder::Float(CFrame& frame, const HwpFloat& place, const HwpParaShape& paragraph) const
{
    const CSize size = frame.GetRect().Size();
    const CRect text = m_page->GetBodyRect();
    const CRect column = m_page->GetBodyFrames().GetHead()->GetRect();
    int x = 0; // from the paper's left edge
    switch (place.horizontalBase)
    {
    case HwpObjectBase::Paper:
        x = AlignWithin(m_page->GetPaperWidth(), size.cx, place.horizontalOffset, place.horizontalAlign);
        break;
    case HwpObjectBase::Page:
        x = text.left + AlignWithin(text.Width(), size.cx, place.horizontalOffset, place.horizontalAlign);
        break;
    case HwpObjectBase::Column:
        x = column.left + AlignWithin(column.Width(), size.cx, place.horizontalOffset, place.horizontalAlign);
        break;
    case HwpObjectBase::Paragraph:
    {
        const int left = std::max(paragraph.leftMargin, 0);
        const int width = column.Width() - left - std::max(paragraph.rightMargin, 0);
        x = column.left + left + AlignWithin(width, size.cx, place.horizontalOffset, place.horizontalAlign);
        break;
    }
    }
    CPoint corner;
    switch (place.verticalBase)
    {
    case HwpObjectBase::Paper:
        frame.SetPositionBase(PositionBase::Page);
        corner = CPoint(x, AlignWithin(m_page->GetPaperHeight(), size.cy, place.verticalOffset, place.verticalAlign));
        frame.SetOffset(corner);
        break;
    case HwpObjectBase::Page:
    case HwpObjectBase::Column:
        frame.SetPositionBase(PositionBase::Margin);
        corner = CPoint(x, text.top + AlignWithin(text.Height(), size.cy, place.verticalOffset, place.verticalAlign));
        frame.SetOffset(CPoint(corner.x - text.left, corner.y - text.top));
        break;
    case HwpObjectBase::Paragraph:
        // Down from the top of its paragraph, across from the left of the text frame that holds it.
        frame.SetPositionBase(PositionBase::Paragraph);
        corner = CPoint(x, text.top + place.verticalOffset);
        frame.SetOffset(CPoint(x - column.left, place.verticalOffset));
        break;
    }
    frame.SetPlacement(FramePlacement::Floating);
    frame.SetRect(CRect(corner, size));
    frame.SetWrapMode(ToWrapMode(place.wrap));
    frame.SetWrapSide(ToWrapSide(place.side));
    frame.SetFlag(FrameFlag::BehindText, place.wrap == HwpWrap::BehindText);
    frame.SetMargins(place.margins);
}

void CHwpBuilder::AnchorObject(CLine& line, int index, std::unique_ptr<CFrame> frame)
{
    const std::uint16_t format = line.GetCells().IsEmpty() ? 0 : line.GetCells()[index].formatIndex;
    const CCharCell anchor =
        MakeCharCell(m_body.GetCharFormats(), ToAnchorId(frame->GetId()), format, CellKind::Anchor);
    frame->SetOwner(m_page);
    CFrame* added = m_body.GetFloatingFrames().AddTail(std::move(frame));
    line.GetCells().InsertAt(index, anchor);
    line.SetFlag(LineFlag::HasAnchors);
    added->SetAnchor(&line, index);
}

void CHwpBuilder::AddListNumber(CLine& line, const HwpParagraph& paragraph, CParaFormat& format, int shape)
{
    const HwpParaShape& paraShape = paragraph.paraShape;
    const HwpBullet* bullet = FindBullet(paraShape);
    const HwpParaHead* head = bullet ? &bullet->head : FindNumberHead(paraShape);
    if (!head)
        return;
    const int numberFormat =
        bullet ? GetBulletFormat(*bullet, shape) : GetFormatIndex(head->charShape >= 0 ? head->charShape : shape);
    std::optional<ListNumber> number = MakeListNumber(paraShape);
    if (!number)
        return;
    // A bullet's head is as wide as a full-width character of its size, whatever the bullet's own advance; a number's
    // is as wide as the number.
    const int size = m_body.GetCharFormats().GetAt(numberFormat).wideSize;
    const int width = bullet ? size : MeasureText(number->text, numberFormat);
    std::wstring text;
    std::ranges::for_each(SetHead(*head, width, size, format), [&](wchar_t code) {
        if (code == kHeadMark)
            text += number->text;
        else
            text += code;
    });
    ListCount& count = m_lists[{paraShape.heading, paraShape.headingId}];
    if (!count.listDefId)
        count.listDefId = MakeListDef(paraShape, format, numberFormat);
    for (const wchar_t code : text)
        line.GetCells().AppendCell(
            MakeCharCell(m_body.GetCharFormats(), code, numberFormat, CellKind::Character, CellFlag::ListNumber));
    line.SetOwnListLevel(number->level);
    if (number->itemNumber)
        line.SetListItemNumber(*number->itemNumber);
    line.SetListDefNumber(count.listDefId);
}

const HwpBullet* CHwpBuilder::FindBullet(const HwpParaShape& shape) const
{
    const size_t id = static_cast<size_t>(shape.headingId);
    return shape.heading == HwpHeading::Bullet && id >= 1 && id <= m_content->bullets.size()
               ? &m_content->bullets[id - 1]
               : nullptr;
}

const HwpParaHead* CHwpBuilder::FindNumberHead(const HwpParaShape& shape) const
{
    const size_t id = static_cast<size_t>(shape.headingId);
    if (shape.heading == HwpHeading::None || shape.heading == HwpHeading::Bullet || id < 1 ||
        id > m_content->numberings.size())
        return nullptr;
    return &m_content->numberings[id - 1][std::clamp(shape.headingLevel, 0, kHwpListLevels - 1)].head;
}

std::uint16_t CHwpBuilder::GetBulletFormat(const HwpBullet& bullet, int textShape)
{
    const std::uint16_t index = GetFormatIndex(bullet.head.charShape >= 0 ? bullet.head.charShape : textShape);
    if (!IsSymbolBullet(bullet.code))
        return index;
    CCharFormat format = m_body.GetCharFormats().GetAt(index);
    format.latinFont = m_body.GetFonts().AddFont(kBulletSymbolFace);
    return static_cast<std::uint16_t>(m_body.GetCharFormats().FindOrAdd(format));
}

int CHwpBuilder::MeasureText(std::wstring_view text, int formatIndex)
{
    const CCharFormat& format = m_body.GetCharFormats().GetAt(formatIndex);
    // As the page draws it at full size: each character at the screen's resolution, in the face and at the size that
    // set it, a space at half the size unless the text asks for the face's own, and a Hangul or ideographic character
    // in a full-width cell.
    std::optional<CClientDC> screen; // made for the first character not measured yet
    const int ratio = format.widthRatio == 0 ? kWholePercent : format.widthRatio;
    int width = 0;
    for (const wchar_t code : text)
    {
        if (code == kSpaceCode && !format.backgroundFlags.Has(BackgroundFlag::UseFontSpace))
        {
            width += format.wideSize / 2 * ratio / kWholePercent;
            continue;
        }
        if (IsHangul(code) || IsIdeograph(code))
        {
            width += format.wideSize * ratio / kWholePercent;
            continue;
        }
        const auto [known, isNew] = m_charWidths.try_emplace({formatIndex, code}, 0);
        if (!isNew)
        {
            width += known->second;
            continue;
        }
        if (!screen)
            screen.emplace();
        const int dpi = std::max(screen->GetDeviceCaps(LOGPIXELSX), 1);
        const bool latin = IsSetInLatinFont(code);
        const int size = latin ? format.latinSize : format.wideSize;
        const LOGFONTW logFont =
            m_body.GetFonts().GetLogFont(latin ? format.latinFont : format.wideFont,
                                         {.height = std::max(MulDiv(size, dpi, kTwipsPerInch), 1),
                                          .attributes = format.attributes & (CharAttr::Bold | CharAttr::Italic),
                                          .widthPercent = format.widthRatio});
        const CFont font(logFont);
        const CScopedSelect selected(*screen, font.GetSafeHandle());
        SIZE extent{};
        if (::GetTextExtentPoint32W(screen->GetSafeHdc(), &code, 1, &extent))
            known->second = MulDiv(extent.cx, kTwipsPerInch, dpi);
        width += known->second;
    }
    return width;
}

std::wstring CHwpBuilder::SetHead(const HwpParaHead& head, int width, int size, CParaFormat& format)
{
    width = std::max(width + head.widthAdjust, 0);
    const int gap = std::max(head.distanceIsLength ? head.distance : head.distance * size / kWholePercent, 0);
    // Stops are counted from the frame's edge, and a centred or right-aligned line does not start there: its bullet or
    // number is followed by a space.
    if (format.alignment == ParaAlign::Center || format.alignment == ParaAlign::Right)
        return {kHeadMark, kSpaceCode};
    const int start = format.leftIndent + std::max(format.firstIndent, 0); // of the first line, from the inner edge
    std::wstring text;
    const auto stop = [&](int position, TabKind kind) {
        // A stop at the line's start would not move the pen; the bullet or number then stands there.
        if (position > 0 && format.AddTab(position, 0, kind))
            text += kTabCode;
    };
    if (head.align == HwpAlign::Center)
        stop(start + width / 2, TabKind::Center);
    else if (head.align == HwpAlign::Right)
        stop(start + width, TabKind::Right);
    text += kHeadMark;
    stop(start + width + gap, TabKind::Left);
    if (text.back() != kTabCode)
        text += kSpaceCode;
    if (head.autoIndent && format.firstIndent == 0)
        format.firstIndent = -(width + gap); // the following lines start under the text
    return text;
}

std::optional<CHwpBuilder::ListNumber> CHwpBuilder::MakeListNumber(const HwpParaShape& shape)
{
    const bool bullet = shape.heading == HwpHeading::Bullet;
    const size_t id = static_cast<size_t>(shape.headingId);
    if (shape.heading == HwpHeading::None || id < 1 ||
        id > (bullet ? m_content->bullets.size() : m_content->numberings.size()))
        return std::nullopt;
    ListCount& count = m_lists[{shape.heading, shape.headingId}];
    ListNumber number;
    number.level = bullet ? 0 : std::clamp(shape.headingLevel, 0, kHwpListLevels - 1);
    if (bullet)
    {
        if (const wchar_t code = BulletCellCode(m_content->bullets[id - 1].code))
            number.text = code;
    }
    else
    {
        // A level counts on from its last paragraph until a paragraph of a level above it starts it again.
        const HwpNumbering& numbering = m_content->numberings[id - 1];
        const int level = number.level;
        if (!count.started[level])
            number.itemNumber = count.counters[level] = numbering[level].start;
        else
            ++count.counters[level];
        count.started[level] = true;
        for (int deeper = level + 1; deeper < kHwpListLevels; ++deeper)
            count.started[deeper] = false;
        number.text = FormatListNumber(numbering, count, level);
    }
    if (number.text.empty())
        return std::nullopt;
    return number;
}

std::wstring CHwpBuilder::FormatListNumber(const HwpNumbering& numbering, const ListCount& count, int level)
{
    const std::wstring_view format = numbering[level].format;
    std::wstring text;
    for (size_t at = 0; at < format.size(); ++at)
    {
        const std::optional<int> named = PlaceholderAt(format, at);
        if (!named)
        {
            text += format[at];
            continue;
        }
        // A level above that no paragraph has counted yet shows the number it starts at.
        const int value = count.started[*named] ? count.counters[*named] : numbering[*named].start;
        text += FormatNumberText(value, numbering[*named].style).View();
        ++at;
    }
    return text;
}

int CHwpBuilder::MakeListDef(const HwpParaShape& shape, const CParaFormat& paragraph, int format) const
{
    CListDef def;
    CCharFormat numberFormat = m_body.GetCharFormats().GetAt(format);
    def.SetFaceName(m_body.GetFonts().GetFaceName(numberFormat.wideFont).View());
    def.SetCharFaceName(m_body.GetFonts().GetFaceName(numberFormat.latinFont).View());
    numberFormat.wideFont = numberFormat.latinFont = 0;
    numberFormat.kind = CellKind::Character;
    numberFormat.flags = {};
    def.GetCharFormat() = numberFormat;
    def.SetTemplateNumber(kImportedListStyleFlags);
    // The cells of the list take its faces, as those of the editor's own lists do.
    def.SetFormatMask(CListDef::kTemplateMask);
    if (shape.heading == HwpHeading::Bullet)
    {
        CListLevel entry;
        entry.firstIndent = paragraph.firstIndent;
        entry.leftIndent = paragraph.leftIndent;
        entry.style = NumberingStyle::Bullet;
        entry.bulletChar = ListBulletCode(BulletCellCode(m_content->bullets[shape.headingId - 1].code));
        def.SetLevel(0, entry);
        return m_body.GetListDefs().Add(std::move(def)) + 1;
    }
    const HwpNumbering& numbering = m_content->numberings[shape.headingId - 1];
    for (int level = 0; level < kHwpListLevels; ++level)
    {
        const std::wstring_view text = numbering[level].format;
        CListLevel entry;
        entry.firstIndent = paragraph.firstIndent;
        entry.leftIndent = paragraph.leftIndent;
        // The level's own number, and the texts before the first number and after the last.
        std::optional<size_t> first;
        size_t afterLast = 0;
        bool ownShown = false;
        bool aboveShown = false;
        for (size_t at = 0; at < text.size(); ++at)
            if (const std::optional<int> named = PlaceholderAt(text, at))
            {
                first = first.value_or(at);
                afterLast = at + 2;
                ownShown |= *named == level;
                aboveShown |= *named == level - 1;
                ++at;
            }
        entry.style = ownShown ? numbering[level].style : NumberingStyle::None;
        entry.continuesPrevious = ownShown && aboveShown;
        entry.prefix = CString(text.substr(0, first.value_or(text.size())));
        if (first)
            entry.suffix = CString(text.substr(afterLast));
        def.SetLevel(level, entry);
    }
    return m_body.GetListDefs().Add(std::move(def)) + 1;
}
