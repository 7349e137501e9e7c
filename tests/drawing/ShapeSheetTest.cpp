// Every autoshape on one sheet: each must paint something, plain, mirrored and as a solid. Set
// SKRIVO_SHAPE_SHEET to a folder to keep the sheets as bitmap files and look at them.
#include "drawing/DrawingTesting.h"
#include "shapegeom/extrusion/Shape3D.h"

namespace
{
constexpr int kColumns = 14;
constexpr int kCell = 64;
constexpr int kMargin = 8;

// Our own types have no defaults: these are values such as a document would give them. The callouts' points lie in
// a drawing of 1000 by 1000; the block shapes' are shape units; a star's second value is the depth of its points.
struct SampleAdjustValues
{
    int type;
    std::array<int, kShapeAdjustCount> values;
};
constexpr SampleAdjustValues kSamples[] = {
    {500, {300, 100, 400, 0, 800, 600, 1000, 700, 1000, 1000}},
    {501, {0, 0, 300, 700, 200, 1000, 500, 1000, 1000, 1000}},
    {502, {0, 0, 700, 700, 500, 1000, 900, 300, 1000, 1000}},
    {503, {0, 300, 1000, 1000, 700, 800, 0, 400, 1000, 1000}},
    {504, {250, 0, 340, 0, 950, 410, 1000, 750, 1000, 1000}},
    {505, {0, 0, 340, 200, 1000, 410, 750, 750, 1000, 1000}},
    {506, {0, 0, 750, 750, 410, 1000, 900, 340, 1000, 1000}},
    {507, {0, 250, 750, 1000, 410, 900, 0, 340, 1000, 1000}},
    {508, {0, 750, 300, 0, 1000, 700, 0, 0, 1000, 1000}},
    {509, {200, 1000, 0, 0, 800, 700, 0, 0, 1000, 1000}},
    {510, {1000, 750, 0, 0, 700, 700, 0, 0, 1000, 1000}},
    {511, {250, 0, 0, 300, 800, 1000, 0, 0, 1000, 1000}},
    {512, {300, 0, 1000, 700, 350, 0, 1000, 0, 1000, 1000}},
    {513, {0, 0, 1000, 700, 500, 150, 1000, 0, 1000, 1000}},
    {514, {0, 0, 700, 700, 350, 1000, 1000, 0, 1000, 1000}},
    {515, {0, 300, 1000, 1000, 500, 850, 0, 0, 1000, 1000}},
    {516, {0, 200, 1000, 200, 0, 800, 1000, 800, 1000, 1000}},
    {521, {500, 0, 0, 850, 600, 300, 0, 300}},
    {522, {0, 500, 850, 0, 300, 400, 300, 1000}},
    {523, {500, 1000, 0, 0, 700, 700, 0, 700}},
    {524, {1000, 500, 0, 0, 700, 300, 700, 1000}},
    {525, {0, 500, 850, 1000, 300, 400, 300, 1000}},
    {526, {0, 500, 850, 0, 300, 400, 300, 1000}},
    {527, {0, 500, 850, 0, 300, 400, 300, 1000}},
    {528, {0, 500, 850, 1000, 300, 400, 300, 1000}},
    {529, {500, 0, 1000, 850, 600, 300, 0, 300}},
    {530, {500, 0, 0, 850, 600, 300, 0, 300}},
    {531, {500, 0, 0, 850, 600, 300, 0, 300}},
    {532, {500, 0, 1000, 850, 600, 300, 0, 300}},
    {533, {0, 500, 500, 0, 1000, 850, 300, 400, 300, 1000}},
    {534, {0, 500, 850, 0, 850, 150, 300, 350, 300, 1000}},
    {535, {0, 500, 500, 0, 1000, 150, 300, 400, 300, 1000}},
    {536, {0, 500, 500, 0, 1000, 850, 300, 400, 300, 1000}},
    {537, {500, 0, 0, 500, 850, 1000, 400, 300, 1000, 300}},
    {538, {500, 0, 0, 500, 150, 1000, 400, 300, 1000, 300}},
    {539, {500, 0, 0, 850, 150, 850, 350, 300, 1000, 300}},
    {540, {500, 0, 0, 500, 850, 1000, 400, 300, 1000, 300}},
    {541, {0, 500, 850, 0, 500, 850, 300, 400, 300, 1000}},
    {542, {0, 500, 850, 0, 500, 150, 300, 400, 300, 1000}},
    {543, {0, 500, 850, 0, 500, 150, 300, 400, 300, 1000}},
    {544, {0, 500, 850, 0, 500, 850, 300, 400, 300, 1000}},
    {545, {500, 0, 0, 850, 850, 500, 400, 300, 1000, 300}},
    {546, {500, 0, 0, 850, 150, 500, 400, 300, 1000, 300}},
    {547, {500, 0, 0, 850, 150, 500, 400, 300, 1000, 300}},
    {548, {500, 0, 0, 850, 850, 500, 400, 300, 1000, 300}},
    {549, {0, 500, 850, 500, 300, 400, 300, 1000}},
    {550, {500, 0, 500, 850, 600, 300, 0, 300}},
    {551, {0, 700, 500, 0, 250, 600, 250, 1000}},
    {552, {0, 300, 500, 1000, 250, 200, 250, 600}},
    {553, {0, 300, 500, 1000, 250, 200, 250, 600}},
    {554, {0, 700, 500, 0, 250, 600, 250, 1000}},
    {555, {0, 250, 500, 500, 1000, 750, 250, 350, 250}},
    {556, {0, 750, 500, 500, 1000, 250, 250, 650, 250, 1000}},
    {557, {250, 0, 0, 500, 750, 1000, 350, 250, 0, 250}},
    {558, {750, 0, 0, 500, 250, 1000, 650, 250, 1000, 250}},
    {559, {0, 200, 850, 0, 0, 800, 250, 300, 250}},
    {560, {0, 800, 850, 0, 0, 200, 250, 700, 250, 1000}},
    {561, {200, 0, 0, 850, 800, 0, 300, 250, 0, 250}},
    {562, {800, 0, 0, 850, 200, 0, 700, 250, 1000, 250}},
    {563, {500, 0, 0, 500, 500, 1000, 600, 250, 300, 250}},
    {564, {500, 0, 1000, 500, 500, 1000, 600, 250, 300, 250}},
    {565, {0, 500, 500, 0, 1000, 500, 250, 400, 250, 700}},
    {566, {0, 500, 500, 1000, 1000, 500, 250, 400, 250, 700}},
    {567, {500, 0, 500, 1000, 1000, 500, 600, 200, 300, 200}},
    {601, {1, 300}},
    {602, {1, 300}},
    {603, {1, 250}},
    {604, {1, 200}},
    {605, {1, 150}},
    {606, {1, 100}},
};

std::vector<ShapeType> GetAllTypes()
{
    std::vector<ShapeType> types;
    for (int type = 0; type < 1000; ++type)
    {
        if (CreateShape(type, {0, 0, 1500, 1500}))
            types.push_back(static_cast<ShapeType>(type));
    }
    return types;
}

std::unique_ptr<CShape> MakeSample(ShapeType type, const CRect& rect, bool solid)
{
    std::unique_ptr<CShape> shape = CreateShape(type, rect);
    shape->SetFillColor(RGB(255, 160, 64));
    for (const auto& [number, values] : kSamples)
    {
        if (number == ToNumber(type))
            std::ranges::transform(values, shape->GetGeometry().GetAdjustValues().begin(), [](int value) {
                return ShapeAdjust{value, true};
            });
    }
    if (solid)
        shape->Create3DProps().flags = kShape3DOn;
    shape->Update3D(rect);
    return shape;
}

CRect GetCell(size_t index)
{
    const int left = int(index % kColumns) * kCell, top = int(index / kColumns) * kCell;
    return {left, top, left + kCell, top + kCell};
}
} // namespace

TEST(ShapeSheetTest, EveryTypePaintsInsideItsCell)
{
    const std::vector<ShapeType> types = GetAllTypes();
    const int rows = int(types.size() + kColumns - 1) / kColumns;
    const CRect pixels = CRect(0, 0, kCell, kCell).Inflated(-kMargin, -kMargin);
    const CRect rect(CPoint(), CCanvas::ToTwips(pixels).Size());
    for (const auto& [name, mirrored, solid] :
         {std::tuple("plain", false, false), std::tuple("mirrored", true, false), std::tuple("solid", false, true)})
    {
        CCanvas sheet({kColumns * kCell, rows * kCell});
        for (size_t index = 0; index < types.size(); ++index)
        {
            const std::unique_ptr<CShape> shape = MakeSample(types[index], rect, solid);
            if (mirrored)
            {
                shape->MirrorHorizontal();
                shape->MirrorVertical();
            }
            // A solid reaches beyond its cell, so each is also drawn alone.
            CCanvas alone({kCell, kCell});
            EXPECT_FALSE(alone.Draw(*shape, pixels).GetInkBounds().IsRectEmpty())
                << name << " " << ToNumber(types[index]);
            const CRect cell = GetCell(index);
            sheet.Draw(*shape, pixels + cell.TopLeft());
        }
        if (const char* folder = std::getenv("SKRIVO_SHAPE_SHEET"))
            sheet.Save(std::filesystem::path(folder) / (std::string("shapes-") + name + ".bmp"));
    }
}
