#include "tables/dialogs/CellPropsEdit.h"

#include <gtest/gtest.h>

namespace
{
// Cells with some borders on and some off, so that no preset is the current one.
CCellProps MakeMixedCells()
{
    CCellProps props;
    props.severalColumns = props.severalRows = true;
    for (const CellEdge edge : kCellEdges)
        props.states[edge] = BorderState::Mixed;
    return props;
}

// A fill chosen first applies All; after any preset the fill leaves the preset's borders as they are.
TEST(CellPropertiesChoices, AFillKeepsThePresetChosenBeforeIt)
{
    const struct
    {
        std::optional<BorderPreset> preset;
        Flags<CellEdge> on;
    } cases[] = {
        {std::nullopt, kAllEdges},
        {BorderPreset::None, {}},
        {BorderPreset::Box, kOuterEdges},
        {BorderPreset::Inside, kInsideEdges},
    };
    for (const auto& [preset, on] : cases)
    {
        CCellProps props = MakeMixedCells();
        CCellPropsEdit edit(props);
        if (preset)
            edit.ChoosePreset(*preset);
        edit.SetFillColor(RGB(255, 0, 0));
        edit.Commit();
        EXPECT_EQ(props.whichBorders, kAllEdges);
        EXPECT_TRUE(props.fillSet);
        for (const CellEdge edge : kCellEdges)
        {
            const bool isOn = on.Has(edge);
            EXPECT_EQ(props.states[edge], isOn ? BorderState::On : BorderState::Off) << static_cast<int>(edge);
            EXPECT_EQ(CCellProps::IsBorderSet(props.borders[edge]), isOn) << static_cast<int>(edge);
        }
    }
}

// A line chosen after a preset applies to that preset's borders only; after a toggle it adds no border.
TEST(CellPropertiesChoices, ALineAfterAPresetAppliesToThePresetsBordersOnly)
{
    const struct
    {
        std::optional<BorderPreset> preset;
        Flags<CellEdge> applied;
    } cases[] = {
        {BorderPreset::All, kAllEdges},
        {BorderPreset::Box, kOuterEdges},
        {BorderPreset::Inside, kInsideEdges},
        {std::nullopt, CellEdge::Top},
    };
    for (const auto& [preset, applied] : cases)
    {
        CCellProps props = MakeMixedCells();
        CCellPropsEdit edit(props);
        if (preset)
            edit.ChoosePreset(*preset);
        else
            edit.SetBorder(CellEdge::Top, true);
        edit.SetLineColor(RGB(255, 0, 0));
        edit.SetLineWidth(30);
        edit.Commit();
        EXPECT_EQ(props.whichBorders, applied) << static_cast<int>(preset.value_or(BorderPreset::Custom));
        for (const CellEdge edge : kCellEdges)
        {
            if (preset && applied.Has(edge) && props.states[edge] == BorderState::On)
            {
                EXPECT_EQ(props.borders[edge].color, RGB(255, 0, 0)) << static_cast<int>(edge);
            }
        }
    }
}
} // namespace
