#include "TableFixture.h"
#include "document/native/MemRecordArchive.h"
#include "drawing/ObjectProps.h"
#include "tables/CellProps.h"
#include "tables/TableFrames.h"

namespace
{
constexpr COLORREF kRed = RGB(255, 0, 0);

class PropertiesTest : public CTableTest
{
protected:
    void SelectRow(int row)
    {
        std::vector<CTableCell*> cells;
        for (CTableCell& cell : Table().GetRowAt(row)->Cells())
            cells.push_back(&cell);
        tables.PutCaretAway();
        tables.SetSelectedCells(cells);
    }
};

TEST_F(PropertiesTest, OkWithoutAChangeKeepsMarginsThatDiffer)
{
    InsertTable(1, 2);
    CRect first = Cell(0, 0).GetFrame().GetInsets();
    first.top = 200;
    Cell(0, 0).GetFrame().SetInsets(first);
    const CRect second = Cell(0, 1).GetFrame().GetInsets();
    ASSERT_NE(first.top, second.top);
    SelectRow(0);
    dialogs.Answer(IDOK);
    tables.TableProperties();
    ASSERT_EQ(dialogs.GetSeen().size(), 1U);
    EXPECT_EQ(Cell(0, 0).GetFrame().GetInsets(), first);
    EXPECT_EQ(Cell(0, 1).GetFrame().GetInsets(), second);
}

TEST_F(PropertiesTest, AFillAndBothDiagonalsAreStoredAndUndoneOneByOne)
{
    InsertTable(1, 2);
    SelectRow(0);
    ASSERT_TRUE(tables.SetFillColor(kRed));
    SelectRow(0);
    ASSERT_TRUE(tables.SetDiagonals(Flags<Diagonal>(Diagonal::Up) | Diagonal::Down));
    EXPECT_TRUE(doc.IsModified());
    for (const CTableCell& cell : Table().GetRowAt(0)->Cells())
    {
        ASSERT_TRUE(cell.GetDiagonals());
        EXPECT_TRUE(cell.GetDiagonals()->shown.Has(Diagonal::Up));
        EXPECT_TRUE(cell.GetDiagonals()->shown.Has(Diagonal::Down));
    }

    CMemRecordArchive store(&doc);
    Table().Serialize(store);
    CMemRecordArchive load(store.GetBytes(), &doc);
    CTable loaded;
    loaded.Serialize(load);
    CTableCell& reloaded = *loaded.GetFirstCell();
    ASSERT_TRUE(reloaded.GetDiagonals());
    EXPECT_EQ(*reloaded.GetDiagonals(), *Cell(0, 0).GetDiagonals());
    ASSERT_NE(reloaded.GetFrame().GetShape(), nullptr);
    CObjectProps fill;
    fill.ReadFromFrame(reloaded.GetFrame());
    EXPECT_EQ(fill.fillColor, kRed);
    EXPECT_NE(fill.fillType, FillType::None);

    editor.Press('Z', Modifier::Ctrl);
    for (const CTableCell& cell : Table().GetRowAt(0)->Cells())
        EXPECT_TRUE(!cell.GetDiagonals() || cell.GetDiagonals()->shown.IsEmpty());
}

TEST_F(PropertiesTest, NoDiagonalsLeavesNoBlockThroughUndoAndRedo)
{
    InsertTable(1, 2);
    Cell(0, 0).SetDiagonals(CCellDiagonals{.shown = Flags<Diagonal>(Diagonal::Up)});
    SelectRow(0);
    ASSERT_TRUE(tables.SetDiagonals({}));
    const auto blocks = [&] { return std::pair{Cell(0, 0).GetDiagonals(), Cell(0, 1).GetDiagonals()}; };
    EXPECT_FALSE(blocks().first);
    EXPECT_FALSE(blocks().second);

    editor.Press('Z', Modifier::Ctrl);
    ASSERT_TRUE(blocks().first);
    EXPECT_EQ(blocks().first->shown, Flags<Diagonal>(Diagonal::Up));
    EXPECT_FALSE(blocks().second);

    editor.Press('Y', Modifier::Ctrl);
    EXPECT_FALSE(blocks().first);
    EXPECT_FALSE(blocks().second);
}

TEST_F(PropertiesTest, AFillColourLeavesEachCellItsOwnShadow)
{
    InsertTable(1, 3);
    SelectRow(0);
    ASSERT_TRUE(tables.SetFillColor(RGB(0, 0, 255)));
    const auto shadowOf = [](CTableCell& cell) {
        CObjectProps props;
        props.ReadFromFrame(cell.GetFrame());
        return props.shadowDirection;
    };
    const auto giveShadow = [](CTableCell& cell, ShadowDirection direction) {
        CObjectProps props;
        props.ReadFromFrame(cell.GetFrame());
        props.shadowDirection = direction;
        props.shadowColor = RGB(128, 128, 128);
        EXPECT_EQ(props.ApplyToFrame(cell.GetFrame(), nullptr), nullptr);
    };
    giveShadow(Cell(0, 0), ShadowDirection::DownRight);
    giveShadow(Cell(0, 2), ShadowDirection::UpRight);
    ASSERT_EQ(shadowOf(Cell(0, 0)), ShadowDirection::DownRight);

    SelectRow(0);
    const std::optional<CObjectProps> old = tables.GetFillProps();
    ASSERT_TRUE(old);
    CObjectProps edited;
    edited.CopyFrom(*old);
    edited.fillColor = kRed;
    ASSERT_TRUE(tables.ApplyFill(edited, *old));

    const ShadowDirection expected[] = {ShadowDirection::DownRight, ShadowDirection::None, ShadowDirection::UpRight};
    for (int column = 0; column < 3; ++column)
    {
        CObjectProps now;
        now.ReadFromFrame(Cell(0, column).GetFrame());
        EXPECT_EQ(now.fillColor, kRed) << column;
        EXPECT_EQ(now.shadowDirection, expected[column]) << column;
    }
}

TEST_F(PropertiesTest, DeletingTheOnlyRowDeletesTheTable)
{
    CTable& table = InsertTable(1, 3);
    const int id = table.GetId();
    ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(0, 1)));
    ASSERT_TRUE(tables.DeleteCells(CellDeletion::Rows));
    EXPECT_EQ(tables.GetCurrentTable(), nullptr);
    for (const CLine* line = doc.GetFirstLine(); line; line = line->GetNextInFlow())
    {
        for (const CCharCell& cell : line->GetCells())
        {
            const CFrame* frame = cell.GetObjectFrame(doc);
            EXPECT_FALSE(frame && frame->GetTable() && frame->GetTable()->GetId() == id);
        }
    }
    editor.Press('Z', Modifier::Ctrl);
    const CFrame* restored = FindTableFrameById(doc, id);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetTable()->GetRowAt(0)->GetCellCount(), 3);
}
} // namespace
