// Pages of the sections of a Word document, and its page, section and column breaks.

#include "filters/word/import/WordConverter.h"

#include "filters/word/import/WordText.h"
#include "model/DocBody.h"
#include "model/frame/Frame.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"

namespace
{
// Section break kinds (bkc).
constexpr uint8_t kContinuousBreak = 0;
constexpr uint8_t kNewColumnBreak = 1;
constexpr uint8_t kLastPageBreakKind = 4; // new page, even page, odd page
// A header that reaches within this of the text's top takes its room from the body.
constexpr int kHeaderRoom = 284;

// The editor's paper of Word's paper code (dmPaperReq).
PaperKind PaperKindOf(int paperCode)
{
    switch (paperCode)
    {
    case 0:
    case 9: return PaperKind::A4;
    case 1: return PaperKind::Letter;
    case 5: return PaperKind::Legal;
    case 8: return PaperKind::A3;
    case 11: return PaperKind::A5;
    case 12: return PaperKind::B4;
    case 13: return PaperKind::B5;
    default: return PaperKind::Custom;
    }
}

// Word allows what the editor cannot draw: keep lengths within a sheet of a few metres.
constexpr int kMaxPaperSide = 31680 * 4;
constexpr int kMinPaperSide = 720;

int PaperSide(uint32_t value, int fallback)
{
    const auto side = static_cast<int64_t>(value);
    return side < kMinPaperSide || side > kMaxPaperSide ? fallback : static_cast<int>(side);
}
} // namespace

CPage* CWordConverter::AddPage(bool body)
{
    const CWordSep& sep = m_properties.sep;
    CPageArray& pages = body ? m_body.GetBodyPages() : m_body.GetMasterPages();
    auto page = std::make_unique<CPage>();
    CPageSetup& setup = page->GetSetup();
    setup.paperWidth = PaperSide(sep.xaPage, kA4Size.cx);
    setup.paperHeight = PaperSide(sep.yaPage, kA4Size.cy);
    setup.paperKind = PaperKindOf(sep.dmPaperReq);
    setup.orientation = setup.paperHeight < setup.paperWidth ? PaperOrientation::Landscape : PaperOrientation::Portrait;
    setup.spare = 0;
    setup.gutter = static_cast<int>(std::min<uint32_t>(sep.dzaGutter, static_cast<uint32_t>(setup.paperWidth / 2)));
    SetColumnSet(page->GetColumns());
    CPage* added = pages.AddPage(std::move(page));
    if (body)
    {
        m_currentPage = added;
        AddBodyFrames(*added);
    }
    return added;
}

void CWordConverter::SetColumnSet(CColumnSet& columns) const
{
    const CWordSep& sep = m_properties.sep;
    const int paperWidth = PaperSide(sep.xaPage, kA4Size.cx);
    const int paperHeight = PaperSide(sep.yaPage, kA4Size.cy);
    const auto margin = [](int64_t value, int limit) {
        return static_cast<int>(std::min<int64_t>(std::abs(value), limit));
    };
    columns.Reset();
    columns.topMargin = margin(sep.dyaTop, paperHeight / 3);
    columns.bottomMargin = margin(sep.dyaBottom, paperHeight / 3);
    columns.leftMargin = margin(int64_t{sep.dxaLeft} + sep.dzaGutter, paperWidth / 3);
    columns.rightMargin = margin(sep.dxaRight, paperWidth / 3);
    columns.direction = TextDirection::Horizontal;
    columns.bandSizes[0] = paperHeight - columns.topMargin - columns.bottomMargin;
    columns.bandGaps[0] = 0;

    columns.columnCounts = {};
    FillBandColumns(columns, 0, sep, paperWidth);
    columns.columnRule.color = sep.fLBetween ? kBlack : kNoColor;
}

void CWordConverter::FillBandColumns(CColumnSet& columns, int band, const CWordSep& sep, int paperWidth)
{
    const int extent = std::max(1, paperWidth - columns.leftMargin - columns.rightMargin);
    const int count = std::clamp<int>(sep.ccolM1 + 1, 1, CColumnSet::kMaxColumns);
    columns.columnCounts[band] = static_cast<uint8_t>(count);
    const int gap = std::clamp<int>(sep.dxaColumns, 0, extent / count);
    for (int column = 0; column < count; ++column)
    {
        // Evenly spaced widths go to the page alone: the section's own widths are read only for uneven columns, and
        // the next section brings its own record.
        int width = (extent - gap * (count - 1)) / count;
        int after = gap;
        if (count > 1 && !sep.fEvenlySpaced)
        {
            width = sep.rgdxaColumnWidthSpacing[2 * column];
            after = column + 1 < count ? sep.rgdxaColumnWidthSpacing[2 * column + 1] : 0;
        }
        if (count == 1)
            width = extent;
        columns.columnWidths[band][column] = std::clamp(width, 1, extent);
        columns.columnGaps[band][column] = std::clamp(after, 0, extent);
        columns.columnOrder[band][column] = static_cast<uint8_t>(column + 1);
    }
}

bool CWordConverter::AddColumnBand(const CWordSep& previous)
{
    if (!m_currentPage || m_story != StoryPlace::Main || m_table || m_framed || m_pageBodyHeight <= 0)
        return false;
    CPage& page = *m_currentPage;
    CColumnSet& columns = page.GetColumns();
    const int band = columns.GetBandCount();
    if (band <= 0 || band >= CColumnSet::kMaxBands)
        return false;
    // The finished band's text stands in its columns side by side.
    const int usedOnPage = m_usedHeight % m_pageBodyHeight;
    const int previousColumns = std::clamp<int>(previous.ccolM1 + 1, 1, CColumnSet::kMaxColumns);
    const int bandHeight = std::max(1, (usedOnPage - m_bandTop) / previousColumns);
    const int bodyHeight = page.GetPaperHeight() - columns.topMargin - columns.bottomMargin;
    int above = 0;
    for (int earlier = 0; earlier + 1 < band; ++earlier)
        above += columns.bandSizes[earlier];
    if (above + bandHeight >= bodyHeight)
        return false;
    columns.bandSizes[band - 1] = bandHeight;
    columns.bandGaps[band - 1] = 0;
    FillBandColumns(columns, band, m_properties.sep, page.GetPaperWidth());
    columns.bandSizes[band] = bodyHeight - above - bandHeight;

    const int top = columns.topMargin + above + bandHeight;
    for (CFrame& frame : page.GetBodyFrames())
    {
        if (frame.GetRect().top >= columns.topMargin + above)
        {
            CRect rect = frame.GetRect();
            rect.bottom = top;
            frame.SetRect(rect);
        }
    }
    int left = columns.leftMargin;
    CFrame* first = nullptr;
    for (int column = 0; column < columns.GetColumnCount(band); ++column)
    {
        auto frame = std::make_unique<CFrame>(CFrameType::Body, m_body.NewFrameId());
        frame->SetOwner(&page, Propagate::None);
        const int width = columns.columnWidths[band][column];
        frame->SetRect(CRect(left, top, left + width, top + columns.bandSizes[band]));
        frame->EnsureLines();
        left += width + columns.columnGaps[band][column];
        m_columnWidth = width;
        CFrame* added = page.GetBodyFrames().AddTail(std::move(frame));
        first = first ? first : added;
    }
    m_currentFrame = first;
    m_paragraphFirstLine = 0;
    m_usedHeight += m_bandTop + bandHeight - usedOnPage;
    m_bandTop += bandHeight;
    return true;
}

void CWordConverter::AddBodyFrames(CPage& page)
{
    CFrame* first = page.CreateBodyFrames();
    if (!first)
        return;
    int height = 0;
    for (CFrame& frame : page.GetBodyFrames())
    {
        frame.SetId(m_body.NewFrameId());
        frame.EnsureLines();
        height += frame.GetRect().Height();
        m_columnWidth = frame.GetRect().Width();
    }
    const CWordSep& sep = m_properties.sep;
    if (sep.dyaHdrBottom + kHeaderRoom > std::abs(sep.dyaBottom))
        height -= std::clamp<int>(sep.dyaHdrBottom, 0, height / 2);
    m_pageBodyHeight = std::max(height, 1);
    m_currentFrame = first;
    m_bandTop = 0;
}

void CWordConverter::StartNewPage()
{
    m_pageBreak = true;
    m_pageBreakPending = true;
    // A damaged file may have run the height up to the end of the numbers; it stays there.
    if (m_pageBodyHeight > 0)
        m_usedHeight = static_cast<int>(
            std::min<int64_t>(int64_t{m_usedHeight} - m_usedHeight % m_pageBodyHeight + m_pageBodyHeight, INT_MAX));
}

bool CWordConverter::ParagraphHasCells()
{
    for (const CLine* line = CurrentLineList().GetLineByNumber(m_paragraphFirstLine + 1); line; line = line->GetNext())
    {
        if (line->GetCellCount() > 0)
            return true;
    }
    return false;
}

std::optional<CCharCell> CWordConverter::ImportBreak(int32_t cp, wchar_t code)
{
    CCharCell cell{static_cast<uint16_t>(m_charFormat), kParagraphEndCode};
    if (code == WordChar::kColumnBreak)
    {
        SetCellKind(cell, CellKind::Character, CellFlag::ColumnBreak);
        return cell;
    }
    const CWordSep previous = m_properties.sep;
    if (!m_parser->SwitchSection(cp))
    {
        // A page break.
        if (inTable)
            return std::nullopt;
        SetCellKind(cell, CellKind::Character, CellFlag::PageBreak);
        StartNewPage();
        return cell;
    }
    m_paragraphStart = true;
    m_sectionStartPending = true;
    const uint8_t kind = m_properties.sep.bkc;
    if (kind == kContinuousBreak)
    {
        m_linePosition = 0;
        // A continuous break keeps the page; other columns start a band of their own on it, or a new page when
        // the page has no room for another band.
        // The section mark still ends the paragraph it closes; a break standing alone adds no empty paragraph.
        if (inTable)
            return std::nullopt;
        if (m_properties.sep.ccolM1 == previous.ccolM1)
            return ParagraphHasCells() ? std::optional(cell) : std::nullopt;
        if (m_currentPage && m_currentPage->GetColumns().GetBandCount() >= CColumnSet::kMaxBands)
        {
            SetCellKind(cell, CellKind::Character, CellFlag::PageBreak);
            StartNewPage();
            return cell;
        }
        // Each change of the column count makes its band here, so the text before the break keeps the columns it
        // was written in. No line break is added to even out an odd line count: it would stay in the text.
        // The paragraph before the break ends in the band it belongs to.
        if (CLine* last = CurrentLineList().GetTail(); last && last->GetCellCount() > 0)
        {
            m_pendingBand = previous;
            return cell;
        }
        AddColumnBand(previous);
        return std::nullopt;
    }
    if (kind == kNewColumnBreak)
    {
        SetCellKind(cell, CellKind::Character, CellFlag::ColumnBreak);
        if (m_currentPage && m_currentPage->GetBodyFrames().GetCount() <= 1)
            StartNewPage();
        return cell;
    }
    if (kind > kLastPageBreakKind)
        return CCharCell{static_cast<uint16_t>(m_charFormat), code};
    SetCellKind(cell, CellKind::Character, CellFlag::PageBreak);
    StartNewPage();
    return cell;
}
