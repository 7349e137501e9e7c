#include "ui/bars/RulerMarkers.h"

#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"
#include "model/Units.h"
#include "resources/ids/FrameIds.h"

namespace
{

// What the indents must leave of the line, in twips.
constexpr int kMinLineWidth = 600;
constexpr int kFallbackTabStep = 600;

struct MarkerLook
{
    UINT image;
    UINT mask;
    CSize size;
    int top;
};

// In the order of MarkerKind.
constexpr MarkerLook kLooks[] = {
    {IDB_RULER_TAB, IDB_RULER_LEFT_TAB_MASK, {8, 6}, 10},   {IDB_RULER_TAB, IDB_RULER_RIGHT_TAB_MASK, {8, 6}, 10},
    {IDB_RULER_TAB, IDB_RULER_CENTER_TAB_MASK, {8, 6}, 10}, {IDB_RULER_TAB, IDB_RULER_DECIMAL_TAB_MASK, {8, 6}, 10},
    {IDB_RULER_DOWN, IDB_RULER_DOWN_MASK, {9, 8}, 0},       {IDB_RULER_UP, IDB_RULER_UP_MASK, {9, 8}, 7},
    {IDB_RULER_UP, IDB_RULER_UP_MASK, {9, 8}, 7},           {IDB_RULER_BOX, IDB_RULER_BOX_MASK, {9, 6}, 15},
};

// In a frame too narrow for both limits, the lower one holds.
int Limit(int value, int lowest, int highest)
{
    return std::max(std::min(value, highest), lowest);
}

} // namespace

int RulerScale::ToPixels(int twips) const
{
    return MulDiv(twips, pixelsPerInch, kTwipsPerInch);
}

int RulerScale::ToTwips(int pixels) const
{
    return MulDiv(pixels, kTwipsPerInch, pixelsPerInch);
}

void DrawRulerMarker(CDC& dc, MarkerKind kind, CPoint top)
{
    const MarkerLook& look = kLooks[ToNumber(kind)];
    const CPoint corner = top - CSize(look.size.cx / 2, 0);
    CBitmap mask;
    CBitmap image;
    if (!mask.LoadBitmap(look.mask) || !image.LoadBitmap(look.image))
        return;
    RecolorBitmap(image, [](COLORREF color) {
        return color == kLightGray ? GetSysColor(COLOR_BTNFACE) : color == kGray ? GetSysColor(COLOR_BTNSHADOW) : color;
    });
    dc.DrawBitmap(corner, mask, SRCAND);
    dc.DrawBitmap(corner, image, SRCINVERT);
}

CRect CRulerMarker::GetRect(RulerScale scale) const
{
    const MarkerLook& look = kLooks[ToNumber(kind)];
    return CRect(CPoint(scale.ToPixels(position) - look.size.cx / 2, look.top), look.size);
}

void CRulerMarker::Draw(CDC& dc, RulerScale scale) const
{
    DrawRulerMarker(dc, kind, CPoint(scale.ToPixels(position), GetRect(scale).top));
}

CRulerMarkers::CRulerMarkers(const RulerParaInfo& paragraph, int textLeft, int textRight)
    : m_textLeft(textLeft), m_textRight(textRight), m_defaultTabStep(paragraph.defaultTabStep)
{
    const int firstLine = textLeft + paragraph.firstLineStart;
    m_markers[kLeftBox] = {MarkerKind::LeftIndentBox, firstLine + paragraph.followingLinesOffset};
    m_markers[kLeftIndent] = {MarkerKind::LeftIndent, firstLine + paragraph.followingLinesOffset};
    m_markers[kFirstLine] = {MarkerKind::FirstLine, firstLine};
    m_markers[kRightIndent] = {MarkerKind::RightIndent, textRight - paragraph.rightIndent};
    for (int tab = 0; tab < std::min(paragraph.tabCount, kMaxTabs); ++tab)
    {
        const TabKind kind = paragraph.tabKinds[tab] <= TabKind::Decimal ? paragraph.tabKinds[tab] : TabKind::Left;
        m_markers[kFirstTab + tab] = {static_cast<MarkerKind>(kind), textLeft + paragraph.tabPositions[tab]};
    }
}

RulerParaInfo CRulerMarkers::ToRulerInfo() const
{
    RulerParaInfo paragraph;
    paragraph.firstLineStart = GetPosition(kFirstLine) - m_textLeft;
    paragraph.followingLinesOffset = GetPosition(kLeftIndent) - GetPosition(kFirstLine);
    paragraph.rightIndent = m_textRight - GetPosition(kRightIndent);
    paragraph.defaultTabStep = m_defaultTabStep;

    std::map<int, MarkerKind> tabs;
    for (const CRulerMarker& tab : GetTabs())
    {
        if (!tab.IsUnused() && tab.position != m_textLeft)
            tabs.try_emplace(tab.position, tab.kind);
    }
    for (const auto& [position, kind] : tabs)
    {
        paragraph.tabPositions[paragraph.tabCount] = position - m_textLeft;
        paragraph.tabKinds[paragraph.tabCount++] = static_cast<TabKind>(kind);
    }
    return paragraph;
}

std::optional<int> CRulerMarkers::HitTest(CPoint point, RulerScale scale) const
{
    for (int index = 0; index < CountOf(m_markers); ++index)
    {
        if (!m_markers[index].IsUnused() && m_markers[index].GetRect(scale).PtInRect(point))
            return index;
    }
    return std::nullopt;
}

std::optional<int> CRulerMarkers::AddTab(TabKind kind)
{
    const auto unused = std::ranges::find_if(m_markers, &CRulerMarker::IsUnused);
    if (unused == m_markers.end())
        return std::nullopt;
    unused->kind = static_cast<MarkerKind>(kind);
    return static_cast<int>(unused - m_markers.begin());
}

void CRulerMarkers::TrackPos(int index, int position)
{
    const int lastStart = GetPosition(kRightIndent) - kMinLineWidth;
    const int hanging = GetPosition(kLeftIndent) - GetPosition(kFirstLine);
    int& moved = m_markers[index].position;
    switch (index)
    {
    case kLeftBox:
        SetLeftIndent(Limit(position, m_textLeft + std::max(hanging, 0), lastStart + std::min(hanging, 0)));
        m_markers[kFirstLine].position = moved - hanging;
        break;
    case kLeftIndent: SetLeftIndent(Limit(position, m_textLeft, lastStart)); break;
    case kFirstLine: moved = Limit(position, m_textLeft, lastStart); break;
    case kRightIndent:
        moved = std::max(position, std::max(GetPosition(kFirstLine), GetPosition(kLeftIndent)) + kMinLineWidth);
        moved = std::min(moved, m_textRight);
        break;
    default: moved = Limit(position, m_textLeft, m_textRight); break;
    }
}

void CRulerMarkers::DrawTabs(CDC& dc, RulerScale scale) const
{
    constexpr int kMarkTop = 16;
    constexpr int kMarkHeight = 2;
    for (const CRulerMarker& tab : GetTabs())
    {
        if (tab.position > m_textLeft)
            tab.Draw(dc, scale);
    }

    // Marks that are less than a pixel apart need not all be drawn.
    const int step = std::max(m_defaultTabStep > 0 ? m_defaultTabStep : kFallbackTabStep, scale.ToTwips(1));
    const int64_t end = std::min<int64_t>(m_textRight, scale.ToTwips(dc.GetClipBox().right));
    for (int64_t previous = m_textLeft; previous < end; previous += step)
        dc.FillSolidRect(scale.ToPixels(SaturateTo<int>(previous + step)), kMarkTop, 1, kMarkHeight,
                         GetSysColor(COLOR_WINDOWFRAME));
}

void CRulerMarkers::DrawIndents(CDC& dc, RulerScale scale) const
{
    for (int index = 0; index < kFirstTab; ++index)
        m_markers[index].Draw(dc, scale);
}
