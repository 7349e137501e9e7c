#include "shapegeom/builders/ShapeBuilder.h"

namespace
{
constexpr double kDefaultCurl = 250.0 / 3;
constexpr int kNodesPerArc = 3;

using ArcAdder = std::function<void(CShapeSubPath&)>;

// The area is filled without a stroke, so that its closing line is not seen.
void AddFilledLine(CShapeBuilder& shape, const ArcAdder& addArcs)
{
    addArcs(shape.Face());
    addArcs(shape.Edge());
}

// Appends an arc of a left bracket or brace, or its mirror image for a right one.
void AddSideArc(CShapeSubPath& path, bool isRight, ShapeBox box, bool clockwise, int start, int end)
{
    if (isRight)
    {
        box.x = 1000 - box.x - box.width;
        start = (540 - start) % 360;
        end = (540 - end) % 360;
    }
    if (clockwise != isRight)
        path.ArcCw(box, start, end);
    else
        path.ArcCcw(box, start, end);
}

void SetSideText(CShapeBuilder& shape, bool isRight, double width, double curl)
{
    shape.SetText(isRight ? 0 : 1000 - width, curl / 2, isRight ? width : 1000, 1000 - curl / 2);
}

template <bool isRight>
void BuildPathBracket(CShapeBuilder& shape)
{
    const double curl = shape.Length(1, kDefaultCurl);
    AddFilledLine(shape, [&](CShapeSubPath& path) {
        AddSideArc(path, isRight, {0, 0, 2000, 2 * curl}, false, 90, 180);
        AddSideArc(path, isRight, {0, 1000 - 2 * curl, 2000, 2 * curl}, false, 180, 270);
    });
    SetSideText(shape, isRight, 700, curl);
}

template <bool isRight>
void BuildPathBrace(CShapeBuilder& shape)
{
    const double curl = shape.Length(1, kDefaultCurl), point = shape.Length(2, 500);
    AddFilledLine(shape, [&](CShapeSubPath& path) {
        AddSideArc(path, isRight, {500, 0, 1000, 2 * curl}, false, 90, 180);
        AddSideArc(path, isRight, {-500, point - 2 * curl, 1000, 2 * curl}, true, 0, 270);
        AddSideArc(path, isRight, {-500, point, 1000, 2 * curl}, true, 90, 0);
        AddSideArc(path, isRight, {500, 1000 - 2 * curl, 1000, 2 * curl}, false, 180, 270);
    });
    SetSideText(shape, isRight, 350, curl);
}

void BuildPathBracketPair(CShapeBuilder& shape)
{
    const ShapePoint share = shape.Squared(shape.Share(1, 1.0 / 6));
    const ShapePoint radius{1000 * share.x, 1000 * share.y};
    AddRoundCorners(shape.Face(), radius);
    AddRoundCorners(shape.Edge(), radius, 0, 2);
    AddRoundCorners(shape.Edge(), radius, 2, 2);
    shape.SetTextInset(500 * share.x, 500 * share.y);
}

void BuildPathBracePair(CShapeBuilder& shape)
{
    constexpr double kNarrowing = 0.9584905660377359;
    const ShapePoint share = shape.Squared(shape.Share(1, 1.0 / 12));
    const double rx = 1000 * (share.x * kNarrowing), ry = 1000 * share.y;
    const auto curlAt = [&](double x, double y) { return ShapeBox{x, y, 2 * rx, 2 * ry}; };
    const auto addLeft = [&](CShapeSubPath& path) -> CShapeSubPath& {
        return path.ArcCcw(curlAt(rx, 0), 90, 180)
            .ArcCw(curlAt(-rx, 500 - 2 * ry), 0, 270)
            .ArcCw(curlAt(-rx, 500), 90, 0)
            .ArcCcw(curlAt(rx, 1000 - 2 * ry), 180, 270);
    };
    const auto addRight = [&](CShapeSubPath& path) {
        path.ArcCcw(curlAt(1000 - 3 * rx, 1000 - 2 * ry), 270, 0)
            .ArcCw(curlAt(1000 - rx, 500), 180, 90)
            .ArcCw(curlAt(1000 - rx, 500 - 2 * ry), 270, 180)
            .ArcCcw(curlAt(1000 - 3 * rx, 0), 0, 90);
    };
    addRight(addLeft(shape.Face()));
    addLeft(shape.Edge());
    addRight(shape.Edge());
    shape.SetText(1.5 * rx, ry / 2, 1000 - rx / 2, 1000 - ry / 2);
}

constexpr ShapeRecipe kRecipes[] = {
    {ShapeType::LeftBracket, BuildPathBracket<false>, kNodesPerArc},
    {ShapeType::RightBracket, BuildPathBracket<true>, kNodesPerArc},
    {ShapeType::LeftBrace, BuildPathBrace<false>, 3 * kNodesPerArc},
    {ShapeType::RightBrace, BuildPathBrace<true>, 3 * kNodesPerArc},
    {ShapeType::BracketPair, BuildPathBracketPair},
    {ShapeType::BracePair, BuildPathBracePair},
};
} // namespace

ShapeRecipes GetBracketRecipes()
{
    return kRecipes;
}
