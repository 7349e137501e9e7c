#include "drawing/DrawItem.h"

#include "model/record/RecordArchive.h"

bool CDrawItem::SerializeRecord(CRecordArchive& archive)
{
    bool hasShadow = archive.IsStoring() && m_shadow;
    if (!archive.ExchangeRecord(RecordTag::DrawItem, hasShadow))
        return false;
    if (hasShadow)
    {
        if (archive.IsLoading())
            m_shadow = std::make_unique<CShadowStyle>();
        m_shadow->SerializeRecord(archive);
    }
    m_line.SerializeRecord(archive);
    return m_fill.Serialize(archive);
}

CShadowStyle& CDrawItem::GetShadow()
{
    if (!m_shadow)
        m_shadow = std::make_unique<CShadowStyle>();
    return *m_shadow;
}

void CDrawItem::CopyStyle(const CDrawItem& other)
{
    m_fill.Copy(other.m_fill);
    m_line.CopyFrom(other.m_line);
    if (other.m_shadow)
        GetShadow().CopyFrom(*other.m_shadow);
    else
        RemoveShadow();
}

void CDrawItem::TakeStyle(CDrawItem& other)
{
    if (&other == this)
        return;
    CopyStyle(other);
    other.RemoveShadow();
}

void CDrawItem::ResetStyle()
{
    m_fill.Reset();
    m_line.Reset();
    RemoveShadow();
}

void CDrawItem::SetLineAttributes(COLORREF color, LineType type, int width)
{
    if (color == kBlack && type == LineType::None && width == kKeepLineWidth)
    {
        m_line.SetColor(kBlack);
        m_line.SetLineType(LineType::Solid);
        m_line.SetWidth(0);
        return;
    }

    if (color != kBlack)
        m_line.SetColor(color);
    m_line.SetLineType(type != LineType::None ? type : m_line.GetLineType());
    if (width != kKeepLineWidth)
        m_line.SetWidth(width);

    if (m_line.GetColor() == kNoColor)
        m_line.SetColor(kBlack);
    if (m_line.GetWidth() == 0)
        m_line.SetWidth(1);
}

void CDrawItem::InflateByLine(CRect& rect) const
{
    if (m_line.GetColor() == kNoColor)
        return;
    const int reach = m_line.GetWidth() + (m_line.HasArrows() ? m_line.GetArrowHead()->GetExtent() : 0);
    rect.InflateRect(reach, reach);
}
