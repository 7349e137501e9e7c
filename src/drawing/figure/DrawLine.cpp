#include "drawing/figure/DrawLine.h"

#include "drawing/DrawGeometry.h"
#include "layout/render/DrawContext.h"
#include "model/frame/Frame.h"
#include "model/record/RecordArchive.h"

namespace
{
// The pixels that a compound line needs to show its strokes.
int GetLeastWidth(LineType type)
{
    switch (type)
    {
    case LineType::Double: return 3;
    case LineType::ThickThin:
    case LineType::ThinThick: return 4;
    case LineType::Triple: return 6;
    default: return 0;
    }
}

void FitEnds(LONG& start, LONG& end, int extent)
{
    if (extent == 0)
        return;
    const bool isReversed = end < start;
    start = isReversed ? extent : 0;
    end = isReversed ? 0 : extent;
}
} // namespace

void CDrawLine::CopyFrom(const CDrawLine& other)
{
    CopyStyle(other);
    SetPoints(other.m_start, other.m_end);
}

void CDrawLine::FitToRect(const CRect& rect)
{
    FitEnds(m_start.x, m_end.x, rect.Width());
    FitEnds(m_start.y, m_end.y, rect.Height());
}

bool CDrawLine::SerializeRecord(CRecordArchive& archive)
{
    CDrawItem::SerializeRecord(archive);
    return archive.ExchangeRecord(RecordTag::DrawLine, m_start, m_end);
}

void CDrawLine::Draw(CDC& dc, const CRect& rect, const CDrawContext& context, bool /*pictureBorder*/)
{
    Paint(dc, rect.TopLeft() + m_start, rect.TopLeft() + m_end, &context);
}

void CDrawLine::DrawOnDC(CDC& dc, const CDrawContext* context)
{
    Paint(dc, m_start, m_end, context);
}

void CDrawLine::Paint(CDC& dc, CPoint from, CPoint to, const CDrawContext* context)
{
    constexpr int kLeastBandWidth = 2;
    CLineStyle line = GetLine();
    GetLine().SetJoinExtensions({}, {});
    const int pixels = context ? line.GetDeviceWidth() : line.GetPrintWidth();
    if (pixels < GetLeastWidth(line.GetLineType()))
        line.SetLineType(LineType::Solid);

    const bool isDiagonal = from.x != to.x && from.y != to.y;
    if (!isDiagonal && pixels >= kLeastBandWidth && !line.HasArrows())
    {
        line.PaintAxisLine(dc, from, to, context);
    }
    else if (context)
    {
        line.PaintLine(dc, context->TwipsToDevice(from), context->TwipsToDevice(to));
    }
    else
    {
        line.SetWidth(pixels);
        line.SetDeviceWidthMode(true);
        line.PaintLine(dc, from, to);
    }
}

void CDrawLine::DrawShadow(CDC&, const CRect&, const CDrawContext&) {}

bool CDrawLine::HitTest(CPoint point, const CFrame& frame) const
{
    const CPoint origin = frame.GetRect().TopLeft();
    return HitTestSegment(origin + m_start, origin + m_end, point, GetLineHitTolerance(GetLine().GetWidth()));
}

FigureOutline CDrawLine::GetOutline(const CRect&) const
{
    return {};
}

std::unique_ptr<CDrawFigure> CDrawLine::Clone() const
{
    auto copy = std::make_unique<CDrawLine>();
    copy->CopyFrom(*this);
    return copy;
}

void CDrawLine::FlipVertical(int /*extent*/)
{
    std::swap(m_start.y, m_end.y);
}

void CDrawLine::FlipHorizontal(int /*extent*/)
{
    std::swap(m_start.x, m_end.x);
}
