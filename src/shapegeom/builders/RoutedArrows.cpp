// Block arrows whose adjust values are points in shape units: the tip, one or two points of the route, the neck where
// the shaft meets the head, and a wing of the head. Each is worked out with a horizontal first head; for a vertical one
// x and y are exchanged on the way in and out.
#include "shapegeom/builders/ShapeBuilder.h"

namespace
{
enum class Route
{
    Straight,
    Bent,
    Stepped,
    DoubleStraight, // "double" routes have a head at each end
    DoubleBent,
    DoubleStepped,
    BranchGoingOut, // a third head leaves the edge that runs away from the tip
    BranchComingBack,
    Cross,
};

// Where the first head's other wing lies across the shaft.
enum class Wing
{
    AtZero,
    AtFullSide,
    Mirrored,
    AtTwiceTheTip,
};

enum Axis
{
    Horizontal,
    Vertical
};

// The side, -1 or +1, on which the outgoing edge passes a point of the route.
using Turn = int;
constexpr Turn kMinus = -1, kPlus = 1;

struct RoutedArrow
{
    Route route;
    Axis axis;
    Wing wing;
    Turn bend = kPlus;
    Turn end = kPlus;
};

class CRoutedArrowBuilder
{
public:
    CRoutedArrowBuilder(const CShapeBuilder& shape, const RoutedArrow& arrow) : m_arrow(arrow)
    {
        const auto point = [&](int index) {
            const double x = shape.Raw(2 * index + 1), y = shape.Raw(2 * index + 2);
            return arrow.axis == Vertical ? ShapePoint{y, x} : ShapePoint{x, y};
        };
        const bool hasOneStop = arrow.route == Route::Straight || arrow.route == Route::Bent ||
                                arrow.route == Route::DoubleStraight || arrow.route == Route::DoubleBent;
        m_tip = point(0);
        m_bend = point(1);
        m_end = point(hasOneStop ? 1 : 2);
        m_neck = point(hasOneStop ? 2 : 3);
        m_wing = point(hasOneStop ? 3 : 4);
        m_half = m_tip.y - m_neck.y;
        m_length = m_tip.x - m_neck.x;
        m_spread = m_tip.y - m_wing.y;
        m_outEdge = m_tip.y + m_half;
    }

    Polygon2D Build()
    {
        Add({m_tip, m_wing, {m_wing.x, m_outEdge}});
        AddRoute();
        Add({m_neck, {m_neck.x, GetOtherWing()}});
        return m_arrow.axis == Vertical ? Transposed(m_points) : m_points;
    }

private:
    void Add(std::initializer_list<ShapePoint> points) { m_points.insert(m_points.end(), points); }

    double GetOtherWing() const
    {
        switch (m_arrow.wing)
        {
        case Wing::AtZero: return 0;
        case Wing::AtFullSide: return kShapeSpace;
        case Wing::AtTwiceTheTip: return 2 * m_tip.y;
        case Wing::Mirrored: break;
        }
        return m_tip.y + m_spread;
    }

    void AddRoute()
    {
        const double out = m_bend.x + m_arrow.bend * m_half, back = m_bend.x - m_arrow.bend * m_half;
        switch (m_arrow.route)
        {
        case Route::Straight: return Add({{m_bend.x, m_outEdge}, {m_bend.x, m_neck.y}});
        case Route::Bent: return Add({{out, m_outEdge}, {out, m_bend.y}, {back, m_bend.y}, {back, m_neck.y}});
        case Route::Stepped:
        case Route::DoubleStepped: return AddStep(out, back);
        case Route::DoubleStraight: return AddOppositeHead(m_end, m_wing.y, GetOtherWing(), m_neck.y);
        case Route::DoubleBent: return AddBentHead(out, back);
        case Route::BranchGoingOut:
            AddBranch(m_bend, m_arrow.bend, m_outEdge, m_outEdge);
            return AddOppositeHead(m_end, m_end.y - m_spread, m_end.y + m_spread, m_end.y - m_half);
        case Route::BranchComingBack:
        {
            const double backEdge = m_arrow.axis == Vertical ? m_neck.y : m_end.y - m_half;
            AddOppositeHead(m_end, m_wing.y, m_end.y + m_spread, backEdge);
            return AddBranch(m_bend, m_arrow.bend, backEdge, m_neck.y);
        }
        case Route::Cross:
            AddBranch({m_end.x, 0}, kPlus, m_outEdge, m_outEdge);
            AddOppositeHead(m_bend, m_wing.y, m_bend.y + m_spread, m_bend.y - m_half);
            return AddBranch(m_end, kMinus, m_bend.y - m_half, m_neck.y);
        }
    }

    void AddStep(double out, double back)
    {
        const double outY = m_end.y + m_arrow.end * m_half, backY = m_end.y - m_arrow.end * m_half;
        Add({{out, m_outEdge}, {out, outY}});
        if (m_arrow.route == Route::Stepped)
            Add({{m_end.x, outY}, {m_end.x, backY}});
        else
        {
            const double base = m_end.x + m_arrow.end * m_length, spread = m_arrow.end * m_spread;
            Add({{base, outY}, {base, m_end.y - spread}, m_end, {base, m_end.y + spread}, {base, backY}});
            // Two of these take the bend's y for its x on the way back; stored documents look that way.
            if (m_arrow.axis == Horizontal && m_arrow.end == kPlus)
                back += m_bend.y - m_bend.x;
        }
        Add({{back, backY}, {back, m_neck.y}});
    }

    // One wing of this head lies on a side of the box: the first one when `end` is kPlus.
    void AddBentHead(double out, double back)
    {
        const double base = m_bend.y - m_arrow.bend * m_length;
        const int side = m_arrow.bend * m_arrow.end;
        const double onBox = side > 0 ? kShapeSpace : 0;
        const double free = m_bend.x + side * m_spread;
        Add({{out, m_outEdge}, {out, base}, {m_arrow.end == kPlus ? onBox : free, base}, m_bend});
        Add({{m_arrow.end == kPlus ? free : onBox, base}, {back, base}, {back, m_neck.y}});
    }

    void AddOppositeHead(ShapePoint tip, double firstWing, double secondWing, double backEdge)
    {
        const double base = tip.x + m_length;
        Add({{base, m_outEdge}, {base, firstWing}, tip, {base, secondWing}, {base, backEdge}});
    }

    // A shaft and its head that leave the main shaft at right angles.
    void AddBranch(ShapePoint tip, Turn turn, double fromY, double toY)
    {
        const double half = turn * m_half, spread = turn * m_spread, base = tip.y - turn * m_length;
        Add({{tip.x + half, fromY}, {tip.x + half, base}, {tip.x - spread, base}, tip});
        Add({{tip.x + spread, base}, {tip.x - half, base}, {tip.x - half, toY}});
    }

    RoutedArrow m_arrow;
    ShapePoint m_tip, m_bend, m_end, m_neck, m_wing;
    // Signed: half the shaft's width, and the length and half the width of a head.
    double m_half, m_length, m_spread;
    double m_outEdge;
    Polygon2D m_points;
};

using enum Route;
using enum Wing;

// In the order of their type numbers.
constexpr RoutedArrow kArrows[] = {
    {Straight, Vertical, AtFullSide},
    {Straight, Horizontal, AtZero},
    {Straight, Vertical, AtFullSide},
    {Straight, Horizontal, AtZero},
    {Bent, Horizontal, AtZero, kMinus},
    {Bent, Horizontal, AtZero, kPlus},
    {Bent, Horizontal, Mirrored, kPlus},
    {Bent, Horizontal, Mirrored, kMinus},
    {Bent, Vertical, AtTwiceTheTip, kMinus},
    {Bent, Vertical, AtFullSide, kPlus},
    {Bent, Vertical, AtTwiceTheTip, kPlus},
    {Bent, Vertical, AtFullSide, kMinus},
    {Stepped, Horizontal, AtZero, kMinus, kPlus},
    {Stepped, Horizontal, AtZero, kPlus, kPlus},
    {Stepped, Horizontal, Mirrored, kPlus, kPlus},
    {Stepped, Horizontal, Mirrored, kMinus, kPlus},
    {Stepped, Vertical, Mirrored, kMinus, kPlus},
    {Stepped, Vertical, Mirrored, kPlus, kPlus},
    {Stepped, Vertical, Mirrored, kPlus, kPlus},
    {Stepped, Vertical, Mirrored, kMinus, kPlus},
    {Stepped, Horizontal, AtZero, kMinus, kMinus},
    {Stepped, Horizontal, AtZero, kPlus, kMinus},
    {Stepped, Horizontal, Mirrored, kPlus, kMinus},
    {Stepped, Horizontal, Mirrored, kMinus, kMinus},
    {Stepped, Vertical, Mirrored, kMinus, kMinus},
    {Stepped, Vertical, Mirrored, kPlus, kMinus},
    {Stepped, Vertical, Mirrored, kPlus, kMinus},
    {Stepped, Vertical, Mirrored, kMinus, kMinus},
    {DoubleStraight, Horizontal, AtZero},
    {DoubleStraight, Vertical, AtFullSide},
    {DoubleBent, Horizontal, Mirrored, kPlus, kPlus},
    {DoubleBent, Horizontal, Mirrored, kMinus, kPlus},
    {DoubleBent, Horizontal, AtZero, kMinus, kMinus},
    {DoubleBent, Horizontal, Mirrored, kPlus, kMinus},
    {DoubleStepped, Horizontal, Mirrored, kMinus, kPlus},
    {DoubleStepped, Horizontal, Mirrored, kPlus, kPlus},
    {DoubleStepped, Vertical, Mirrored, kMinus, kPlus},
    {DoubleStepped, Vertical, Mirrored, kPlus, kPlus},
    {DoubleStepped, Horizontal, Mirrored, kMinus, kMinus},
    {DoubleStepped, Horizontal, Mirrored, kPlus, kMinus},
    {DoubleStepped, Vertical, Mirrored, kMinus, kMinus},
    {DoubleStepped, Vertical, Mirrored, kPlus, kMinus},
    {BranchGoingOut, Vertical, Mirrored, kPlus},
    {BranchComingBack, Vertical, Mirrored, kMinus},
    {BranchComingBack, Horizontal, Mirrored, kPlus},
    {BranchGoingOut, Horizontal, Mirrored, kMinus},
    {Cross, Vertical, Mirrored},
};
constexpr int kFirstType = static_cast<int>(ShapeType::FirstRoutedArrow);
static_assert(kFirstType + std::size(kArrows) - 1 == static_cast<int>(ShapeType::LastRoutedArrow));

template <int index>
void BuildRoutedArrow(CShapeBuilder& shape)
{
    shape.Polygon(CRoutedArrowBuilder(shape, kArrows[index]).Build());
}

template <int... index>
constexpr std::array<ShapeRecipe, sizeof...(index)> MakeRecipes(std::integer_sequence<int, index...>)
{
    return {ShapeRecipe{static_cast<ShapeType>(kFirstType + index), BuildRoutedArrow<index>}...};
}

constexpr auto kRecipes = MakeRecipes(std::make_integer_sequence<int, std::size(kArrows)>());
} // namespace

ShapeRecipes GetRoutedArrowRecipes()
{
    return kRecipes;
}
