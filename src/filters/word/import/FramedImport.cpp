// Positioned paragraphs of Word text: consecutive paragraphs with a frame size become one floating text frame.

#include "filters/word/import/WordConverter.h"

#include "drawing/shape/Shape.h"
#include "filters/word/import/FormatMapping.h"

#include "filters/word/import/CollectedText.h"
#include "model/DocBody.h"
#include "model/frame/FrameList.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"

namespace
{
constexpr int kFrameAllowance = 283; // twips added to a positioned paragraph's size: half a millimetre each side
constexpr int kNarrowestFrame = 300;
constexpr CRect kFramedTextInsets{20, 20, 20, 20};

// Word's named horizontal positions (dxaAbs) and vertical ones (dyaAbs).
constexpr int kAlignLeft = 0;
constexpr int kAlignCenter = -4;
constexpr int kAlignRight = -8;
constexpr int kAlignInside = -12;
constexpr int kAlignOutside = -16;
constexpr int kAlignTop = -4;
constexpr int kAlignMiddle = -8;
constexpr int kAlignBottom = -12;
constexpr int kAlignTopInside = -16;
constexpr int kAlignBottomOutside = -20;
// From the top of the page to a frame placed inside, and from an outside frame's bottom to the page's bottom.
constexpr int kPageEdgeDistance = 512;

// Whether two paragraphs stand in the same frame: positioned paragraphs with another place or size start a frame of
// their own, as the file shows them apart.
bool SameFrame(const CWordPap& a, const CWordPap& b)
{
    return a.dxaAbs == b.dxaAbs && a.dyaAbs == b.dyaAbs && a.pcVert == b.pcVert && a.pcHorz == b.pcHorz &&
           a.dxaWidth == b.dxaWidth && a.wHeightAbs == b.wHeightAbs;
}
} // namespace

bool CWordConverter::IsPositionedParagraph() const
{
    const CWordPap& pap = m_properties.pap;
    // A header's or footer's positioned paragraph (a page number set at a margin) floats as the body's does. A frame
    // sized to its text gives no size, only its place.
    return (m_story == StoryPlace::Main || m_story == StoryPlace::Headers) && !IsTableParagraph() &&
           (pap.dxaWidth != 0 || pap.wHeightAbs != 0 || pap.dxaAbs != 0 || pap.dyaAbs != 0);
}

void CWordConverter::FollowPositionedParagraphs()
{
    const bool positioned = IsPositionedParagraph();
    if (m_framed && (!positioned || !SameFrame(m_framed->pap, m_properties.pap)))
        FinishFramedParagraphs();
    if (positioned && !m_framed)
        StartFramedParagraphs();
}

void CWordConverter::StartFramedParagraphs()
{
    auto framed = std::make_unique<FramedParagraphs>();
    framed->pap = m_properties.pap;
    framed->usedHeight = std::exchange(m_usedHeight, 0);
    framed->paragraphFirstLine = std::exchange(m_paragraphFirstLine, 0);
    framed->columnWidth = std::exchange(m_columnWidth, INT_MAX);
    // A list in the frame counts from its own first paragraph there.
    framed->lastListIlfo = std::exchange(m_lastListIlfo, -1);
    framed->lastListLevel = std::exchange(m_lastListLevel, -1);
    m_framed = std::move(framed);
    m_inlineHeight = 0;
    noBorder = true;
}

void CWordConverter::NoteFramedLineWidth()
{
    if (m_framed)
        m_framed->widest = std::max(m_framed->widest, m_linePosition);
}

void CWordConverter::FinishFramedParagraphs()
{
    std::unique_ptr<FramedParagraphs> framed = std::move(m_framed);
    const int collectedHeight = m_usedHeight;
    m_usedHeight = framed->usedHeight;
    m_paragraphFirstLine = framed->paragraphFirstLine;
    m_columnWidth = framed->columnWidth;
    m_lastListIlfo = framed->lastListIlfo;
    m_lastListLevel = framed->lastListLevel;
    noBorder = false;

    CLineList& lines = *framed->lines;
    // A last line of nothing but a paragraph end adds nothing to the frame.
    if (CLine* last = lines.GetTail();
        last && last->GetCellCount() == 1 && last->GetCellAt(0)->code == kParagraphEndCode && lines.GetCount() > 1)
    {
        last->UnlinkAndDelete();
        if (CLine* end = lines.GetTail())
            end->SetFlag(LineFlag::ParagraphEnd);
    }
    if (lines.IsEmpty() || !m_currentPage)
        return;
    const CWordPap& pap = framed->pap;
    // A frame sized to its text holds its widest line within the insets, as the layout measures the line.
    const int width = pap.dxaWidth > 0     ? pap.dxaWidth + kFrameAllowance
                      : framed->widest > 0 ? framed->widest + HalfWidthSpaceExcess(lines) + kFramedTextInsets.left +
                                                 kFramedTextInsets.right
                                           : kNarrowestFrame;
    const int height = pap.wHeightAbs != 0 && static_cast<int>(pap.wHeightAbs & 0x7FFF) >= collectedHeight
                           ? (pap.wHeightAbs & 0x7FFF) + kFrameAllowance
                           : std::max(collectedHeight, 1);
    std::unique_ptr<CFrame> frame = CreateFrame(
        CFrameType::TextBox, CRect(0, 0, std::min(width, kMaxWordPageTwips), std::min(height, kMaxWordPageTwips)),
        FramePlacement::Inline, false);
    frame->SetLines(std::move(framed->lines));
    frame->SetFlag(FrameFlag::AutoHeight);
    frame->SetInsets(kFramedTextInsets);
    PlaceFramedParagraph(*frame, pap);
    CFrame& added = *m_body.GetFloatingFrames().AddTail(std::move(frame));
    if (m_story == StoryPlace::Headers)
        m_storyFramedIds.push_back(added.GetId());

    CLineList& body = CurrentLineList();
    CLine& anchor = *body.AddTail(std::make_unique<CLine>());
    const uint16_t format = static_cast<uint16_t>(std::max(m_charFormat, 0));
    anchor.GetCells().AppendCell(
        MakeCharCell(m_body.GetCharFormats(), ToAnchorId(added.GetId()), format, CellKind::Anchor));
    anchor.GetCells().AppendCell({format, kParagraphEndCode});
    anchor.SetFlags(LineFlag::NeedsLayout | LineFlag::ParagraphStart | LineFlag::ParagraphEnd | LineFlag::HasAnchors);
    anchor.SetY(m_usedHeight + added.GetRect().Height());
    m_paragraphFirstLine = body.GetCount();
}

// In a document that balances its widths, the layout gives a space set in East Asian text half the wide slot's size,
// where the reader counted it in the Latin face: the most that a line's spaces so add.
int CWordConverter::HalfWidthSpaceExcess(const CLineList& lines)
{
    if (!m_body.GetFlags().Has(DF_HALF_WIDTH_SPACES))
        return 0;
    const CCharFormatTable& formats = m_body.GetCharFormats();
    int largest = 0;
    for (const CLine& line : lines)
    {
        const CCharCellArray& cells = line.GetCells();
        int excess = 0;
        for (int index = 0; index < cells.GetCount(); ++index)
        {
            const CCharCell& cell = cells[index];
            if (cell.code != kSpaceCode || !cell.IsText(formats) || !cells.IsInEastAsianText(index, &formats))
                continue;
            const int half = formats.GetAt(cell.formatIndex).wideSize / 2;
            excess += std::max(0, half - CharWidth(kSpaceCode, cell.formatIndex));
        }
        largest = std::max(largest, excess);
    }
    return largest;
}

// The layout places a floating frame where it lays the line that anchors it, but an opened document's headers and
// footers keep the lines that the reader laid. Their frames are placed here by the layout's own rule, once the story's
// frame has its height; unplaced, they would stand at the corner of the page.
void CWordConverter::PlaceStoryFramedParagraphs(const CFrame& story)
{
    const std::vector<int> ids = std::exchange(m_storyFramedIds, {});
    if (ids.empty() || !story.GetLines())
        return;
    const CCharFormatTable& formats = m_body.GetCharFormats();
    for (const CLine& line : *story.GetLines())
    {
        for (const CCharCell& cell : line.GetCells())
        {
            const auto id = std::ranges::find_if(ids, [&](int framed) { return ToAnchorId(framed) == cell.code; });
            if (id == ids.end() || cell.GetKind(formats) != CellKind::Anchor)
                continue;
            if (CFrame* frame = m_body.GetFloatingFrames().FindById(*id))
                frame->SetRect(line.GetAnchoredFrameRect(*frame));
        }
    }
}

void CWordConverter::PlaceFramedParagraph(CFrame& frame, const CWordPap& pap)
{
    const CWordSep& sep = m_properties.sep;
    const int w = frame.GetRect().Width();
    const int h = frame.GetRect().Height();
    const int marginLeft =
        static_cast<int>(std::clamp<int64_t>(int64_t{sep.dxaLeft} + sep.dzaGutter, 0, kMaxWordPageTwips));
    const int marginRight = std::clamp<int>(sep.dxaRight, 0, kMaxWordPageTwips);
    const int paperWidth = m_currentPage->GetPaperWidth();
    const int paperHeight = m_currentPage->GetPaperHeight();
    const bool evenPage = m_currentPage->GetNumber() % 2 == 0;

    PositionBase base = PositionBase::Margin;
    if (pap.pcVert == 1)
        base = PositionBase::Page;
    else if (pap.pcVert >= 2)
        base = PositionBase::Paragraph;
    frame.SetPositionBase(base);
    frame.SetPlacement(FramePlacement::Floating);

    // Inside and outside are left or right by the parity of the page.
    int horizontal = pap.dxaAbs;
    if (horizontal == kAlignInside)
        horizontal = evenPage ? kAlignRight : kAlignLeft;
    else if (horizontal == kAlignOutside)
        horizontal = evenPage ? kAlignLeft : kAlignRight;
    // The place is found across the page or across the margins, then measured from the corner of the base. A side of
    // the margins is a side of the text between them, so a centred frame stays centred on the text when the left and
    // right margins differ; the left of the page is its edge, so that the frame stands on the page and not in or
    // beyond its left margin.
    const bool fromPage = pap.pcHorz == 2;
    const int across = fromPage ? paperWidth : paperWidth - marginLeft - marginRight;
    int x = pap.dxaAbs;
    switch (horizontal)
    {
    case kAlignLeft: x = 0; break;
    case kAlignCenter: x = (across - w) / 2; break;
    case kAlignRight: x = across - w; break;
    default: break;
    }
    if (fromPage && base != PositionBase::Page)
        x -= marginLeft;
    else if (!fromPage && base == PositionBase::Page)
        x += marginLeft;

    int y = pap.dyaAbs;
    // Against the margins the frame stands within the text area, whatever the horizontal base: both margins come off,
    // so that a frame at the bottom stands on the bottom margin and not below it.
    const int margins = std::abs(sep.dyaTop) + std::abs(sep.dyaBottom);
    if (base == PositionBase::Page)
    {
        // Inside and outside keep the frame a fixed distance from the page's top or bottom edge; the outside one
        // is measured to its own bottom, so that a tall frame does not run off the page.
        switch (pap.dyaAbs)
        {
        case kAlignTop: y = 0; break;
        case kAlignMiddle: y = (paperHeight - h) / 2; break;
        case kAlignBottom: y = paperHeight - h; break;
        case kAlignTopInside: y = kPageEdgeDistance; break;
        case kAlignBottomOutside: y = paperHeight - kPageEdgeDistance - h; break;
        default: break;
        }
    }
    else if (base == PositionBase::Margin)
    {
        // The top of the margins is offset 0: the frame stands at the margin, not its own height below it. Inside is
        // the top on odd pages and the bottom on even ones, outside the other way round.
        const int bottom = paperHeight - margins - h;
        switch (pap.dyaAbs)
        {
        case kAlignTop: y = 0; break;
        case kAlignMiddle: y = bottom / 2; break;
        case kAlignBottom: y = bottom; break;
        case kAlignTopInside: y = evenPage ? bottom : 0; break;
        case kAlignBottomOutside: y = evenPage ? 0 : bottom; break;
        default: break;
        }
    }
    frame.SetOffset(CPoint(x, y));
    frame.SetWrapMode(pap.wr == 1 ? WrapMode::TopAndBottom : WrapMode::Around);
    if (pap.wr == 1)
        m_usedHeight += h;
    frame.SetMargins(CRect(pap.dxaFromText, pap.dyaFromText, pap.dxaFromText, pap.dyaFromText));
    ApplyFramedBorder(frame, pap);
}

// A bordered positioned paragraph outside a table is drawn in a rectangle with the line of its top border. The
// border's width (eighths of a point), kind and colour index are turned into the line's twips, line type and colour,
// as every other Word border is: taken as they stand they would draw another line.
void CWordConverter::ApplyFramedBorder(CFrame& frame, const CWordPap& pap)
{
    constexpr int kEighthsPerPoint = 8;
    constexpr int kNoBorderWidth = 255;
    if (inTable)
        return;
    // The line is that of the first side that has one, from the top.
    const CWordBrc* border = nullptr;
    for (const CWordBrc* side : {&pap.brcTop, &pap.brcLeft, &pap.brcBottom, &pap.brcRight})
    {
        if (!border && side->IsPresent())
            border = side;
    }
    if (!border)
        return;
    std::unique_ptr<CShape> outline = CreateShape(static_cast<int>(ShapeType::Rectangle), frame.GetRect());
    if (!outline)
        return;
    const CWordBrc& top = *border;
    CLineStyle& line = outline->GetLine();
    const int eighths = top.lineWidth > 0 && top.lineWidth != kNoBorderWidth ? top.lineWidth : kEighthsPerPoint;
    line.SetWidth(MulDiv(eighths, kTwipsPerPoint, kEighthsPerPoint));
    line.SetLineType(ClampLineType(static_cast<LineType>(BrcTypeToLineStyle(top.borderType))));
    line.SetColor(top.colorIsRgb ? static_cast<COLORREF>(top.color) : IcoToColor(top.color));
    outline->GetFill().SetType(FillType::None);
    outline->GetFill().SetColor(kNoColor);
    frame.SetShape(std::move(outline));
}
