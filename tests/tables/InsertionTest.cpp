#include "TableFixture.h"
#include "control/TavoXCtrl.h"
#include "document/ControlOptions.h"
#include "document/EditorOptions.h"
#include "engine/pages/PageSetupValues.h"
#include "framework/core/ScopeGuard.h"
#include "model/Units.h"
#include "model/format/ParaFormat.h"
#include "model/frame/FrameList.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "tables/TableFrames.h"

namespace
{
using TableInsertionTest = CTableTest;

TEST_F(TableInsertionTest, TabInTheLastCellAddsARowAndUndoTakesItAway)
{
    CTable& table = InsertTable(2, 2, MillimetresToTwips(100));
    EXPECT_EQ(Cell(0, 0).GetWidth(), 2834);
    editor.Type(L"a\tb\tc\td\t");
    ASSERT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(CellText(0, 0), L"a\n");
    EXPECT_EQ(CellText(1, 1), L"d\n");
    EXPECT_EQ(tables.GetCaretCell(), &Cell(2, 0));
    editor.Press('Z', Modifier::Ctrl);
    EXPECT_EQ(Table().GetRowCount(), 2);
}
} // namespace

namespace
{
CString GetBodyText(const CTavoWordDoc& doc)
{
    CString text;
    for (const CLine* line = doc.GetFirstLine(); line; line = line->GetNextInFlow())
    {
        for (const CCharCell& cell : line->GetCells())
            text += cell.IsText(doc.GetCharFormats()) ? cell.code : L'#';
    }
    return text;
}

// Only a table at the end of a paragraph gets an empty paragraph after it; the anchor starts a line of its own.
TEST_F(TableInsertionTest, AParagraphFollowsATableInsertedAtTheEndOfOne)
{
    const struct
    {
        UINT key;
        const wchar_t* text;
    } cases[] = {{VK_END, L"xy#\n\n"}, {VK_HOME, L"#xy\n"}, {VK_LEFT, L"x#y\n"}};
    for (const auto& [key, text] : cases)
    {
        editor.Press('A', Modifier::Ctrl);
        editor.Press(VK_DELETE);
        editor.Type(L"xy");
        editor.Press(key);
        InsertTable(1, 1);
        EXPECT_EQ(GetBodyText(doc), text) << text;
        const CTextPos anchor = FindTableFrameAnchor(doc, Table().GetFrame());
        EXPECT_EQ(anchor.offset, 0) << text;
        editor.Press('Z', Modifier::Ctrl);
        EXPECT_EQ(GetBodyText(doc), L"xy\n") << text;
    }
}
} // namespace

namespace
{
using RowHeightTest = CTableTest;

TEST_F(TableInsertionTest, WithTheApplicationOptionTabAddsNoRow)
{
    editor.GetControl().GetOptions().IsWithApp = true;
    CTable& table = InsertTable(1, 2);
    editor.Type(L"a\tb\t");
    EXPECT_EQ(table.GetRowCount(), 1);
}

// A table that fitted the page body fits its column once the page has two; one that was wider before keeps its width.
TEST_F(TableInsertionTest, ATableThatFittedThePageFitsItsColumnWhenThePageGetsTwo)
{
    const int fitting = InsertTable(2, 2).GetId();
    editor.Type(L"left\tright");
    CPage& page = *doc.GetBodyPages().GetPage(1);
    const int bodyWidth = page.GetBodyFrames().GetHead()->GetWidth();
    editor.Press(VK_END, Modifier::Ctrl);
    const int wide = InsertTable(1, 3, bodyWidth + 600).GetId();
    const int wideWidth = Table().GetFrameRect().Width();
    ASSERT_GT(wideWidth, bodyWidth);

    PageSetupValues values = engine.GetPageSetup();
    for (CColumnSet* columns : {&values.matchingColumns, &values.otherColumns})
        columns->SetColumns(page.GetPaperSize(), 0, 2, 400);
    engine.ApplyPageSetup(values, PageSetupScope::AllPages);
    const int columnWidth = page.GetBodyFrames().GetHead()->GetWidth();
    ASSERT_LT(columnWidth, bodyWidth / 2);

    ASSERT_TRUE(tables.SetCurrentTable(*FindTableFrameById(doc, fitting)));
    EXPECT_EQ(Table().GetFrameRect().Width(), columnWidth);
    EXPECT_EQ(Cell(0, 0).GetWidth(), columnWidth / 2);
    EXPECT_EQ(CellText(0, 1), L"right\n");
    ExpectCellsTileThePart(Table());
    ASSERT_TRUE(tables.SetCurrentTable(*FindTableFrameById(doc, wide)));
    EXPECT_EQ(Table().GetFrameRect().Width(), wideWidth);
}

TEST_F(RowHeightTest, EnterMakesTheWholeRowHigherAndBackspaceTakesItBack)
{
    InsertTable(2, 2);
    const int height = Cell(0, 1).GetHeight();
    const int below = Cell(1, 0).GetTop();
    editor.Type(L"a\n");
    EXPECT_GT(Cell(0, 0).GetHeight(), height);
    EXPECT_EQ(Cell(0, 1).GetHeight(), Cell(0, 0).GetHeight());
    EXPECT_EQ(Cell(1, 0).GetTop(), below + Cell(0, 0).GetHeight() - height);
    EXPECT_EQ(Table().GetFrameRect().bottom, Cell(1, 0).GetBottom());

    editor.Press(VK_BACK);
    EXPECT_EQ(Cell(0, 0).GetHeight(), height);
    EXPECT_EQ(Cell(0, 1).GetHeight(), height);
    EXPECT_EQ(Cell(1, 0).GetTop(), below);
    EXPECT_EQ(CellText(0, 0), L"a\n");
}
} // namespace

namespace
{
// The option decides whether an inline table's cells start with the caret paragraph's format or the document's.
class TableFormatTest : public CTableTest
{
protected:
    int GetFirstCellSpaceBefore(bool takesCaretFormat)
    {
        const CScopedValue option(GetEditorOptions().table.caretFormatInNewTables, takesCaretFormat);
        CParaFormat spaced = doc.GetParaFormats().GetDefault();
        spaced.spaceBefore = kSpaceBefore;
        caret.GetLine()->SetParaFormatIndex(doc.GetParaFormats().FindOrAdd(spaced));
        const CTable& table = InsertTable(1, 2);
        return doc.GetParaFormats().GetAt(table.GetFirstCell()->GetLines().GetHead()->GetParaFormatIndex()).spaceBefore;
    }

    static constexpr int kSpaceBefore = 300;
};

TEST_F(TableFormatTest, CellsTakeTheCaretParagraphFormatWhileTheOptionIsOn)
{
    EXPECT_EQ(GetFirstCellSpaceBefore(true), kSpaceBefore);
}

TEST_F(TableFormatTest, CellsTakeTheDocumentsParagraphFormatWhileTheOptionIsOff)
{
    EXPECT_EQ(GetFirstCellSpaceBefore(false), doc.GetParaFormats().GetDefault().spaceBefore);
}
} // namespace
