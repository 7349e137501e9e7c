#include "TableFixture.h"
#include "tables/paging/TableParts.h"

#include <random>

namespace
{
constexpr unsigned kSeed = 20261228;
constexpr int kSteps = 150;

class RandomEditsTest : public CTableTest
{
protected:
    CTableCell& AnyCell()
    {
        std::vector<CTableCell*> cells = GetAllTableCells(doc, Table());
        std::erase_if(cells, [](const CTableCell* cell) { return cell->IsContinuation(); });
        return *cells[std::uniform_int_distribution<size_t>(0, cells.size() - 1)(random)];
    }

    int CountLetters() const
    {
        int letters = 0;
        for (CTableCell* cell : GetAllTableCells(doc, Table()))
        {
            for (const wchar_t code : std::wstring_view(CellText(*cell, doc).c_str()))
                letters += code != L'\n';
        }
        return letters;
    }

    // Each piece of a cut cell has a first piece, and a first piece has a last.
    void ExpectPiecesAreConsistent()
    {
        for (CTableCell* cell : GetAllTableCells(doc, Table()))
        {
            if (!cell->IsSplit())
                continue;
            const std::vector<CTableCell*> pieces = GetCellPieces(doc, *cell);
            ASSERT_GE(pieces.size(), 2U);
            EXPECT_EQ(pieces.front()->GetSplitState(), SplitState::First);
            EXPECT_EQ(pieces.back()->GetSplitState(), SplitState::Last);
        }
    }

    std::mt19937 random{kSeed};
};

TEST_F(RandomEditsTest, TablesSurviveASeededRunOfEdits)
{
    InsertTable(4, 4);
    int typed = 0;
    for (int step = 0; step < kSteps; ++step)
    {
        CTableCell& cell = AnyCell();
        ASSERT_TRUE(tables.MoveCaretIntoCell(cell)) << step;
        switch (std::uniform_int_distribution(0, 5)(random))
        {
        case 0:
        case 1:
            editor.Type(L"x");
            ++typed;
            break;
        case 2: editor.Type(L"\n"); break;
        case 3:
            if (CTableCell* next = cell.GetNext();
                next && next->GetTop() == cell.GetTop() && next->GetBottom() == cell.GetBottom())
            {
                tables.PutCaretAway();
                tables.SetSelectedCells({&cell, next});
                tables.MergeCells();
            }
            break;
        case 4:
            if (cell.GetWidth() >= 4 * kMinColumnWidth)
                tables.SplitCells({1, 2});
            break;
        case 5: tables.InsertCells(CellInsertion::RowsBelow, 1); break;
        }
        ASSERT_NE(tables.GetCurrentTable(), nullptr) << step;
        for (const CTable* part : GetTableParts(doc, Table()))
            ExpectCellsTileThePart(*part);
        ExpectPiecesAreConsistent();
        ASSERT_EQ(CountLetters(), typed) << step;
        if (HasFailure())
            FAIL() << "after step " << step;
    }
    EXPECT_GT(Table().GetRowCount(), 4);
    EXPECT_GT(typed, 0);
}
} // namespace
