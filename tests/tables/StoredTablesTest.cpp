#include "TableFixture.h"
#include "document/native/MemRecordArchive.h"
#include "framework/core/Exception.h"
#include "support/TempFolder.h"
#include "tables/TableFrames.h"
#include "tables/paging/TableParts.h"

namespace
{
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr size_t kHeaderSize = 8;
constexpr size_t kTableRowCountOffset = kHeaderSize + 4;

class StoredTablesTest : public CTableTest
{
protected:
    ByteVector Store(CTable& table)
    {
        CMemRecordArchive archive(&doc);
        table.Serialize(archive);
        return ByteVector(archive.GetBytes().begin(), archive.GetBytes().end());
    }

    std::unique_ptr<CTable> Load(ByteSpan bytes)
    {
        CMemRecordArchive archive(bytes, &doc);
        auto table = std::make_unique<CTable>();
        table->Serialize(archive);
        return table;
    }

    static size_t Find(ByteSpan bytes, std::initializer_list<uint8_t> pattern)
    {
        const auto found = std::ranges::search(bytes, pattern);
        return found.empty() ? std::string::npos : static_cast<size_t>(found.begin() - bytes.begin());
    }

    static void PutNumber(ByteVector& bytes, size_t offset, uint32_t number)
    {
        std::memcpy(&bytes[offset], &number, sizeof number);
    }

    // A 2 × 2 table with a red top border, a diagonal and a formula in its cells.
    CTable& MakeTable()
    {
        CTable& table = InsertTable(2, 2);
        Cell(0, 0).GetBorders().top = CCellBorder(kRed, LineType::Solid, 20);
        CCellDiagonals diagonals;
        diagonals.down = CCellBorder(kRed, LineType::Dash, 10);
        diagonals.shown = Diagonal::Down;
        Cell(0, 1).SetDiagonals(diagonals);
        Cell(1, 1).SetFormula(CCellFormula{.kind = FormulaKind::VerticalSum, .first = {0, -1}});
        tables.MoveCaretIntoCell(Cell(1, 0));
        editor.Type(L"text");
        return table;
    }
};

TEST_F(StoredTablesTest, RecordsComeBackWithBordersDiagonalsFormulasAndText)
{
    CTable& table = MakeTable();
    const ByteVector bytes = Store(table);
    EXPECT_EQ(Find(bytes, {0x16, 0, 0, 0, 0x10, 0, 0, 0}), 0U);
    EXPECT_NE(Find(bytes, {0x37, 0, 0, 0, 0x04, 0, 0, 0}), std::string::npos);
    EXPECT_NE(Find(bytes, {0x24, 0, 0, 0, 0x3B, 0, 0, 0}), std::string::npos);

    const std::unique_ptr<CTable> loaded = Load(bytes);
    EXPECT_EQ(loaded->GetId(), table.GetId());
    ASSERT_EQ(loaded->GetRowCount(), 2);
    const CTableCell& first = *loaded->GetRowAt(0)->GetFirstCell();
    EXPECT_EQ(first.GetBorders(), Cell(0, 0).GetBorders());
    EXPECT_EQ(first.GetRect(), Cell(0, 0).GetRect());
    EXPECT_EQ(loaded->GetRowAt(0)->GetCellAt(1)->GetDiagonals(), Cell(0, 1).GetDiagonals());
    ASSERT_TRUE(loaded->GetRowAt(1)->GetCellAt(1)->GetFormula());
    EXPECT_EQ(loaded->GetRowAt(1)->GetCellAt(1)->GetFormula()->kind, FormulaKind::VerticalSum);
    EXPECT_EQ(CellText(*loaded->GetRowAt(1)->GetFirstCell(), doc), L"text\n");
}

TEST_F(StoredTablesTest, ALongerCellRecordLoadsAndItsSurplusIsSkipped)
{
    ByteVector bytes = Store(MakeTable());
    const size_t cell = Find(bytes, {0x24, 0, 0, 0, 0x3B, 0, 0, 0});
    ASSERT_NE(cell, std::string::npos);
    PutNumber(bytes, cell + 4, 70);
    bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(cell + kHeaderSize + 59), 11, uint8_t{0xAB});
    const std::unique_ptr<CTable> loaded = Load(bytes);
    ASSERT_EQ(loaded->GetRowCount(), 2);
    EXPECT_EQ(loaded->GetRowAt(0)->GetFirstCell()->GetBorders(), Cell(0, 0).GetBorders());
    EXPECT_EQ(CellText(*loaded->GetRowAt(1)->GetFirstCell(), doc), L"text\n");
}

TEST_F(StoredTablesTest, DamagedCountsAndLengthsFailTheLoad)
{
    dialogs.AllowUnexpected(); // the reader names a damaged record
    const ByteVector good = Store(MakeTable());
    const size_t row = Find(good, {0x37, 0, 0, 0, 0x04, 0, 0, 0});
    const size_t cell = Find(good, {0x24, 0, 0, 0, 0x3B, 0, 0, 0});
    const struct
    {
        const char* what;
        size_t offset;
        uint32_t value;
    } damages[] = {
        {"table length", 4, 0x7FFFFFFF},
        {"row count", kTableRowCountOffset, 0x7FFFFFFF},
        {"negative rows", kTableRowCountOffset, 0xFFFFFFFF},
        {"cells in a row", row + kHeaderSize, 0x7FFFFFFF},
        {"cell length", cell + 4, 0x7FFFFFFF},
        {"wrong cell tag", cell, 0x37},
    };
    for (const auto& [what, offset, value] : damages)
    {
        ByteVector bytes = good;
        PutNumber(bytes, offset, value);
        EXPECT_THROW(Load(bytes), CArchiveException) << what;
    }
    EXPECT_THROW(Load(ByteSpan(good).first(good.size() / 2)), CArchiveException);
}

TEST_F(StoredTablesTest, TheIdCounterTakesTheBytesThatCameAndSkipsTheRest)
{
    const struct
    {
        ByteVector bytes;
        int before;
        int after;
    } cases[] = {
        {{5, 0, 0, 0, 2, 0, 0, 0, 0x34, 0x12}, 0x00AB0000, 0x00AB1234},
        {{5, 0, 0, 0, 12, 0, 0, 0, 16, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, 3, 16},
    };
    for (const auto& [bytes, before, after] : cases)
    {
        ByteVector stream = bytes;
        // A second counter record follows, and must be read whole.
        stream.insert(stream.end(), {5, 0, 0, 0, 4, 0, 0, 0, 7, 0, 0, 0});
        CMemRecordArchive archive(stream, &doc);
        int counter = before;
        CTableEditor::SerializeIdCounter(archive, counter);
        EXPECT_EQ(counter, after) << before;
        CTableEditor::SerializeIdCounter(archive, counter);
        EXPECT_EQ(counter, 7) << before;
    }
}

TEST_F(StoredTablesTest, ADocumentBringsBackBordersDiagonalsFormulasAndANestedTable)
{
    CTable& table = MakeTable();
    const int id = table.GetId();
    ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(0, 0)));
    CTable& nested = InsertTable(2, 1);
    const int nestedId = nested.GetId();
    editor.Type(L"inner");
    const CTempFolder folder;
    const CString path = folder.PathOf(L"tables.tvd");
    ASSERT_TRUE(doc.DoSave(path));
    ASSERT_TRUE(doc.OpenFile(path));

    CFrame* outerFrame = FindTableFrameById(doc, id);
    CFrame* nestedFrame = FindTableFrameById(doc, nestedId);
    ASSERT_NE(outerFrame, nullptr);
    ASSERT_NE(nestedFrame, nullptr);
    const CTable& outer = *outerFrame->GetTable();
    EXPECT_EQ(outer.GetFirstCell()->GetBorders().top, CCellBorder(kRed, LineType::Solid, 20));
    ASSERT_TRUE(outer.GetRowAt(0)->GetCellAt(1)->GetDiagonals());
    EXPECT_TRUE(outer.GetRowAt(0)->GetCellAt(1)->GetDiagonals()->shown.Has(Diagonal::Down));
    ASSERT_TRUE(outer.GetRowAt(1)->GetCellAt(1)->GetFormula());
    EXPECT_EQ(CellText(*outer.GetRowAt(1)->GetFirstCell(), doc), L"text\n");
    EXPECT_EQ(GetContainingTable(doc, *nestedFrame->GetTable()), &outer);
    EXPECT_EQ(CellText(*nestedFrame->GetTable()->GetFirstCell(), doc), L"inner\n");
}
} // namespace
