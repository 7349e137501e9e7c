#include "shapegeom/ShapeGeometry.h"

#include "framework/core/Numeric.h"
#include "shapegeom/builders/ShapeBuilder.h"

namespace
{
const ShapeRecipe* FindRecipe(ShapeType type)
{
    for (const auto family :
         {GetBasicShapeRecipes, GetBlockArrowRecipes, GetCurvedArrowRecipes, GetCalloutRecipes, GetStarRecipes,
          GetBannerRecipes, GetBracketRecipes, GetFlowChartRecipes, GetPointerShapeRecipes, GetRoutedArrowRecipes})
    {
        for (const ShapeRecipe& recipe : family())
            if (recipe.type == type)
                return &recipe;
    }
    return nullptr;
}
} // namespace

bool CShapeGeometry::HasBuilder(ShapeType type)
{
    return FindRecipe(type) != nullptr;
}

std::optional<ShapeLeaderData> CShapeGeometry::GetLeaderData(ShapeType type)
{
    constexpr int kLeaderSubPath = 1;
    const ShapeRecipe* recipe = FindRecipe(type);
    if (!recipe || !recipe->leaderEndNode)
        return std::nullopt;
    return ShapeLeaderData{kLeaderSubPath, kLeaderSubPath, 0, *recipe->leaderEndNode};
}

void CShapeGeometry::BuildPath(ShapeType type, CSize size)
{
    m_subPaths.clear();
    const ShapeRecipe* recipe = FindRecipe(type);
    const bool hasNoDefaults = type >= ShapeType::PointerBoxLeft;
    if (!recipe || (hasNoDefaults && !m_adjust[0].isSet))
        return;
    CShapeBuilder builder(*this, size);
    recipe->build(builder);
}

CShapeSubPath& CShapeGeometry::AddSubPath(ShapeStrokeMode strokeMode, ShapeFillMode fillMode)
{
    return m_subPaths.emplace_back(strokeMode, fillMode);
}

CRect CShapeGeometry::GetWholeTextRect() const
{
    return {SaturateTo<int>(m_textRect.left), SaturateTo<int>(m_textRect.top), SaturateTo<int>(m_textRect.right),
            SaturateTo<int>(m_textRect.bottom)};
}
