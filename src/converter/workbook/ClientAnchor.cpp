#include "converter/workbook/ClientAnchor.h"

#include "framework/core/Numeric.h"

namespace
{
constexpr int kRowOffsetUnits = 256;
constexpr int kColumnOffsetUnits = 1024;
} // namespace

CSheetMetrics::CSheetMetrics(const CColumnRowInfo& rows, const CColumnRowInfo& columns)
    : m_rows(rows, kRowOffsetUnits), m_columns(columns, kColumnOffsetUnits)
{
}

CRect CSheetMetrics::AnchorToSheetRect(const CClientAnchor& anchor) const
{
    return CRect(m_columns.ToNearEdge(anchor.left), m_rows.ToNearEdge(anchor.top), m_columns.ToFarEdge(anchor.right),
                 m_rows.ToFarEdge(anchor.bottom))
        .Normalized();
}

CClientAnchor CSheetMetrics::RectToAnchor(const CRect& rect) const
{
    return {m_columns.ToAnchor(rect.left), m_rows.ToAnchor(rect.top), m_columns.ToAnchor(rect.right),
            m_rows.ToAnchor(rect.bottom)};
}

CSheetMetrics::CAxis::CAxis(const CColumnRowInfo& sizes, int offsetUnits)
    : m_sizes(sizes), m_offsetUnits(offsetUnits), m_starts{0}
{
    for (int index = 0; index < sizes.GetCount(); ++index)
        m_starts.push_back(m_starts.back() + sizes.GetSize(index));
}

int CSheetMetrics::CAxis::GetStart(int index) const
{
    return TwipsToPixels(SaturateTo<int>(m_starts[std::min(index, m_sizes.GetCount())]));
}

int CSheetMetrics::CAxis::ToFarEdge(AnchorEdge edge) const
{
    return GetStart(edge.index + 1) - m_sizes.GetPixels(edge.index) + GetOffsetPixels(edge);
}

int CSheetMetrics::CAxis::GetOffsetPixels(AnchorEdge edge) const
{
    return static_cast<int>((int64_t{m_sizes.GetPixels(edge.index)} * edge.offset + m_offsetUnits / 2) / m_offsetUnits);
}

AnchorEdge CSheetMetrics::CAxis::ToAnchor(int pixels) const
{
    const int64_t position = int64_t{pixels} * kTwipsPerPixel;
    const auto next = std::upper_bound(m_starts.begin(), m_starts.end() - 1, std::max<int64_t>(position, 0));
    const int index = static_cast<int>(next - m_starts.begin()) - 1;
    const int size = std::max(m_sizes.GetSize(index), 1);
    return {index, SaturateTo<int16_t>((m_offsetUnits * (position - m_starts[index]) + size / 2) / size)};
}
