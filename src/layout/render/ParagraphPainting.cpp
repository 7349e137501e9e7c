#include "layout/render/ParagraphPainting.h"

#include "drawing/style/FillPattern.h"
#include "drawing/style/FillStyle.h"
#include "drawing/style/LineStyle.h"
#include "layout/flow/LineTraits.h"
#include "layout/measure/Coordinates.h"
#include "layout/measure/LineGeometry.h"
#include "layout/render/DrawContext.h"
#include "model/format/ParaFormat.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"

namespace
{
// Pixels.
constexpr int kMinShadowWidth = 2;

// What makes paragraphs a group.
struct GroupRule
{
    bool (*applies)(const CParaFormat&);
    bool (*alike)(const CParaFormat&, const CParaFormat&);
};

constexpr GroupRule kShading{[](const CParaFormat& format) { return format.backColor != kNoColor; },
                             [](const CParaFormat& a, const CParaFormat& b) {
                                 return a.shadingPattern == b.shadingPattern && a.backColor == b.backColor &&
                                        a.shadingColor == b.shadingColor;
                             }};
constexpr GroupRule kBorders{[](const CParaFormat& format) { return !format.borderSides.IsEmpty(); },
                             [](const CParaFormat& a, const CParaFormat& b) {
                                 return a.borderSides == b.borderSides && a.borderStyle == b.borderStyle &&
                                        a.borderColor == b.borderColor;
                             }};

struct LineGroup
{
    const CLine* first;
    const CLine* last;
    CRect box; // device units
};

std::vector<LineGroup> FindGroups(const CDrawContext& context, const CFrame& frame, const CLine& first,
                                  const CLine* end, const GroupRule& rule)
{
    const CTavoWordDoc& doc = *context.document;
    std::vector<LineGroup> groups;
    for (const CLine* line = &first; line != end;)
    {
        const CParaFormat& format = GetParaFormat(doc, *line);
        const auto belongs = [&](const CLine* other) {
            return other && other->GetY() > 0 && rule.alike(format, GetParaFormat(doc, *other));
        };
        if (!rule.applies(format) || !belongs(line))
        {
            line = line->GetNext();
            continue;
        }
        LineGroup group{line, line, {}};
        while (belongs(group.first->GetPrev()))
            group.first = group.first->GetPrev();
        for (line = line->GetNext(); belongs(group.last->GetNext()); group.last = group.last->GetNext())
            line = line == end ? end : line->GetNext();
        group.box = context.TwipsToDevice(
            UnionRectValues(*GetLineDrawRect(doc, frame, *group.first), *GetLineDrawRect(doc, frame, *group.last)));
        groups.push_back(group);
    }
    return groups;
}

class CBorderPainter
{
public:
    CBorderPainter(CDC& dc, const CDrawContext& context, const CFrame& frame, const LineGroup& group)
        : m_dc(dc), m_context(context), m_frame(frame), m_group(group),
          m_format(GetParaFormat(*context.document, *group.last)),
          m_width(std::max(context.LengthToDeviceX(m_format.borderWidth), 1))
    {
    }

    void Draw() const
    {
        const bool isBox = m_format.borderSides.Without(BorderSide::Shadow) == BorderSide::Box;
        if (isBox && m_format.borderSides.Has(BorderSide::Shadow) && m_format.shadowWidth != 0)
            DrawShadow();
        if (m_format.borderColor == kNoColor)
            return;
        if (isBox)
            return PaintStyledRect(m_dc, m_group.box, GetLineType(), m_width, m_format.borderColor);
        DrawSides();
        if (m_format.borderSides.Has(BorderSide::Rules))
            DrawRulesUnderLines();
    }

private:
    LineType GetLineType() const { return static_cast<LineType>(m_format.borderStyle); }

    // Every side and rule runs along one axis.
    void DrawLine(CPoint from, CPoint to) const
    {
        const std::vector<CompoundStroke> strokes = GetCompoundStrokes(ClampLineType(GetLineType()), m_width);
        if (strokes.empty())
            return PaintStyledLine(m_dc, from, to, GetLineType(), m_width, m_format.borderColor);

        // The strokes of a double or thick-thin rule are laid in whole pixels, centred on the line, so that a thin
        // one still shows its gap.
        const bool vertical = from.x == to.x;
        const CRect ends = CRect(from, to).Normalized();
        const int extent = strokes.back().offset + strokes.back().size;
        const int start = (vertical ? from.x : from.y) - extent / 2;
        for (const CompoundStroke& stroke : strokes)
        {
            const int across = start + stroke.offset;
            const CRect band = vertical ? CRect(across, ends.top, across + stroke.size, ends.bottom)
                                        : CRect(ends.left, across, ends.right, across + stroke.size);
            PaintFilledRect(m_dc, band, kNoFillPattern, m_format.borderColor);
        }
    }

    void DrawShadow() const
    {
        const int width =
            std::max<int>(static_cast<uint8_t>(m_context.LengthToDeviceX(m_format.shadowWidth)), kMinShadowWidth);
        const CRect& box = m_group.box;
        const CRect shadow = box + CSize(m_frame.IsVertical() ? -width : width, width);
        const CRect side = m_frame.IsVertical() ? CRect(shadow.left, shadow.top, box.left, shadow.bottom)
                                                : CRect(box.right, shadow.top, shadow.right, shadow.bottom);
        for (const CRect& strip : {CRect(shadow.left, box.bottom, shadow.right, shadow.bottom), side})
            PaintFilledRect(m_dc, strip, kNoFillPattern, m_format.shadowColor);
    }

    // The sides turn with the text.
    void DrawSides() const
    {
        using enum BorderSide;
        const auto has = [this](BorderSide horizontal, BorderSide vertical) {
            return m_format.borderSides.Has(m_frame.IsVertical() ? vertical : horizontal);
        };
        const CRect& box = m_group.box;
        const CPoint topRight(box.right, box.top);
        const CPoint bottomLeft(box.left, box.bottom);
        if (has(Top, Left))
            DrawLine(box.TopLeft(), topRight);
        if (has(Bottom, Right))
            DrawLine(bottomLeft, box.BottomRight());
        if (has(Left, Bottom))
            DrawLine(box.TopLeft(), bottomLeft);
        if (has(Right, Top))
            DrawLine(topRight, box.BottomRight());
    }

    void DrawRulesUnderLines() const
    {
        for (const CLine* line = m_group.first; line != m_group.last->GetNext(); line = line->GetNext())
        {
            const CRect band = m_context.TwipsToDevice(*GetLineDrawRect(*m_context.document, m_frame, *line));
            const int x = band.left + m_width / 2;
            const int y = band.bottom - m_width / 2 - 1;
            if (m_frame.IsVertical())
                DrawLine(CPoint(x, band.top), CPoint(x, band.bottom));
            else
                DrawLine(CPoint(band.left, y), CPoint(band.right, y));
        }
    }

    CDC& m_dc;
    const CDrawContext& m_context;
    const CFrame& m_frame;
    const LineGroup& m_group;
    const CParaFormat& m_format;
    int m_width;
};
} // namespace

void DrawParagraphShading(CDC& dc, const CDrawContext& context, const CFrame& frame, const CLine& first,
                          const CLine* end)
{
    for (const LineGroup& group : FindGroups(context, frame, first, end, kShading))
    {
        const CParaFormat& format = GetParaFormat(*context.document, *group.first);
        const int pattern = format.shadingPattern == kNoShadingPattern ? kNoFillPattern : format.shadingPattern;
        PaintFilledRect(dc, group.box, pattern, format.backColor);
    }
}

void DrawParagraphBorders(CDC& dc, const CDrawContext& context, const CFrame& frame, const CLine& first,
                          const CLine* end)
{
    for (const LineGroup& group : FindGroups(context, frame, first, end, kBorders))
        CBorderPainter(dc, context, frame, group).Draw();
}
