#include "EngineFixture.h"
#include "layout/flow/Navigation.h"
#include "model/frame/FrameList.h"
#include "model/frame/FramePtrList.h"
#include "resources/ids/CommandIds.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/TableEditor.h"

using FormatTest = CEngineTest;

TEST_F(FormatTest, ACaretChangesWhatIsTypedAndTheEndOfAnEmptyParagraph)
{
    engine.SetStyleBits(CharAttr::Bold, true);
    EXPECT_TRUE(FormatAt(0, 0).Has(CharAttr::Bold));
    Type(L"a");
    engine.SetStyleBits(CharAttr::Bold, false);
    Type(L"b");
    EXPECT_TRUE(FormatAt(0, 0).Has(CharAttr::Bold));
    EXPECT_FALSE(FormatAt(0, 1).Has(CharAttr::Bold));
}

TEST_F(FormatTest, TypingAtTheStartOfAWordTakesThatWordsFormat)
{
    Put(L"one two");
    Select(At(0, 4), At(0, 7));
    engine.SetStyleBits(CharAttr::Italic, true);
    Place(0, 4);
    EXPECT_TRUE(engine.GetStyleBits().Has(CharAttr::Italic));
    Place(0, 3);
    EXPECT_FALSE(engine.GetStyleBits().Has(CharAttr::Italic));
}

TEST_F(FormatTest, SizesStepOneByOneAndUndoIncludesTheParagraphEnd)
{
    Put(L"ab");
    Select(At(0, 0), At(0, 1));
    engine.SetFontSize(210);
    Select(At(0, 1), At(0, 2));
    engine.SetFontSize(240);
    caret.SelectFlow();

    CMaskedCharFormat common;
    common.mask = CharFormatMask::All;
    engine.GetCaretCharFormat(common, FormatScope::Selection);
    EXPECT_FALSE(common.mask.Has(CharFormatMask::WideSize));
    EXPECT_TRUE(common.mask.Has(CharFormatMask::Bold));

    const auto sizes = [&] {
        return std::array<int, 3>{FormatAt(0, 0).latinSize, FormatAt(0, 1).latinSize, FormatAt(0, 2).latinSize};
    };
    engine.SetFontSize(0, FontScript::Both, FormatStep::Up);
    EXPECT_EQ(sizes(), (std::array{220, 260, 260}));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(sizes(), (std::array{210, 240, 240}));
}

TEST_F(FormatTest, NoColorRemovesABackgroundButLeavesTheTextColour)
{
    Put(L"a");
    caret.SelectFlow();
    for (const ColorTarget target : {ColorTarget::Text, ColorTarget::Background})
    {
        engine.SetTextColor(RGB(255, 0, 0), target);
        engine.SetTextColor(kNoColor, target);
    }
    EXPECT_EQ(FormatAt(0, 0).textColor, RGB(255, 0, 0));
    EXPECT_FALSE(FormatAt(0, 0).HasBackColor());
}

TEST_F(FormatTest, WholeParagraphsChangeAndKeepWhatTheMaskLeavesOut)
{
    Put(L"one\ntwo\nthree");
    Place(1, 1);
    engine.SetParagraphAlign(ParaAlign::Center);
    Select(At(0, 2), At(1, 1));
    EXPECT_EQ(engine.GetParagraphAlign(), std::nullopt);

    const int thirdLineY = Line(2).GetY();
    engine.SetLineSpacing(200);
    EXPECT_EQ(engine.GetLineSpacing(), 200);
    EXPECT_NE(ParagraphAt(0).alignment, ParagraphAt(1).alignment);
    EXPECT_GT(Line(2).GetY(), thirdLineY);
    caret.SelectFlow();
    EXPECT_EQ(engine.GetLineSpacing(), kMixedSpacing);

    ASSERT_TRUE(Undo());
    EXPECT_EQ(Line(2).GetY(), thirdLineY);
}

TEST_F(FormatTest, LineSpacingStepsWithinItsLimits)
{
    const std::tuple<int, FormatStep, int> cases[] = {
        {495, FormatStep::Up, 500}, {5, FormatStep::Down, 0}, {120, FormatStep::Up, 130}};
    for (const auto& [from, step, to] : cases)
    {
        engine.SetLineSpacing(from);
        engine.SetLineSpacing(100, step);
        EXPECT_EQ(engine.GetLineSpacing(), to);
    }
}

TEST_F(FormatTest, MixedCharacterSpacingIsReported)
{
    Put(L"ab");
    Select(At(0, 0), At(0, 1));
    engine.SetCharacterSpacing(20);
    EXPECT_EQ(engine.GetCharacterSpacing(), 20);
    caret.SelectFlow();
    EXPECT_EQ(engine.GetCharacterSpacing(), kMixedSpacing);
}

TEST_F(FormatTest, ABorderCoversTheSelectedParagraphsWithoutUndo)
{
    Put(L"a\nb\nc");
    Select(At(0, 1), At(1, 0));
    ParaBorder border = *engine.GetParaBorder();
    border.borderSides = BorderSide::Box;
    engine.SetParaBorder(border);
    EXPECT_EQ(ParaBorder(ParagraphAt(0)), border);
    EXPECT_EQ(ParaBorder(ParagraphAt(1)), border);
    EXPECT_TRUE(ParagraphAt(2).borderSides.IsEmpty());
    EXPECT_FALSE(doc.GetUndoManager().CanUndo());
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(FormatTest, OneUndoRestoresEverySelectedCell)
{
    InsertTableFromGrid(doc, {1, 2});
    const CTable& table = *doc.GetFloatingFrames().GetHead()->GetTable();
    const auto countCells = [&](const auto& matches) {
        int count = 0;
        for (const CTableCell& cell : table.Cells())
            count += matches(*cell.GetFrame().GetFirstLine());
        return count;
    };
    const auto isBold = [](const CLine& line) { return line.GetFirstCell()->GetFormat().Has(CharAttr::Bold); };
    const auto isRight = [&](const CLine& line) {
        return doc.GetParaFormats().GetAt(line.GetParaFormatIndex()).alignment == ParaAlign::Right;
    };

    ASSERT_TRUE(doc.GetTableEditor().SelectAll());
    engine.SetStyleBits(CharAttr::Bold, true);
    engine.SetParagraphAlign(ParaAlign::Right);
    EXPECT_EQ(countCells(isBold), 2);
    EXPECT_EQ(countCells(isRight), 2);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(countCells(isRight), 0);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(countCells(isBold), 0);
}

using HostedFormatTest = CHostedEngineTest;

// Bold given to an empty paragraph stays on its end when plain text follows; Enter must not pass that end on to the
// new empty paragraph, or the text typed there later, even after a list and a table, comes out bold.
TEST_F(HostedFormatTest, ANewParagraphTypesAsTheCaretDidThoughTheOldEndWasBold)
{
    editor.Type(L"Dear\n");
    editor.Press('B', Modifier::Ctrl);
    editor.Type(L"Bold");
    editor.Press('B', Modifier::Ctrl);
    editor.Type(L" plain\n");
    EXPECT_FALSE(FormatAt(2, 0).Has(CharAttr::Bold));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), L"Dear\nBold plain\n");
    EXPECT_TRUE(FormatAt(1, 10).Has(CharAttr::Bold));
    ASSERT_TRUE(doc.GetUndoManager().Redo(engine));
    EXPECT_EQ(Text(), L"Dear\nBold plain\n\n");
    EXPECT_FALSE(FormatAt(2, 0).Has(CharAttr::Bold));

    editor.Command(ID_BULLET_TOGGLE);
    editor.Type(L"First\n\n\n");
    dialogs.Answer(IDOK);
    editor.Command(ID_TABLE_INSERT);
    ASSERT_NE(engine.GetTableEditor().GetCurrentTable(), nullptr);
    editor.Type(L"a");
    editor.Press(VK_END, Modifier::Ctrl);
    editor.Type(L"zzz");
    const CLine* last = GetLastDocLine(doc);
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->GetCellCount(), 4);
    for (const CCharCell& cell : last->GetCells())
        EXPECT_FALSE(cell.GetFormat().Has(CharAttr::Bold)) << static_cast<int>(cell.code);
    EXPECT_FALSE(editor.IsCommandChecked(ID_FORMAT_BOLD));
}

// The paragraph that holds a selected table in the text takes the change; the table stays selected, and the history
// is emptied.
TEST_F(FormatTest, ASelectedTableInTheTextFormatsItsParagraph)
{
    Put(L"ab\n");
    InsertTableFromGrid(doc, {1, 2});
    CFrame& table = *doc.GetFloatingFrames().GetHead();
    ASSERT_TRUE(table.IsInline());
    Type(L"x");
    ASSERT_TRUE(doc.GetUndoManager().CanUndo());
    engine.SetToolMode(ToolMode::SelectObjects);
    caret.SetMode(CaretMode::Object);
    engine.GetSelFrames().AddTail(&table);

    engine.SetParagraphAlign(ParaAlign::Center);
    CLine& holder = *table.GetAnchorLine();
    EXPECT_EQ(doc.GetParaFormats().GetAt(holder.GetParaFormatIndex()).alignment, ParaAlign::Center);
    EXPECT_EQ(engine.GetSelFrames().GetHeadFrame(), &table);
    EXPECT_FALSE(doc.GetUndoManager().CanUndo());
    EXPECT_TRUE(doc.IsModified());
}

// Select All takes in the cells of a table in the text: a new size reaches their text, the rows grow with it, and one
// undo gives every cell its old size back.
TEST_F(HostedFormatTest, SelectAllChangesTheTextOfTableCellsToo)
{
    editor.Type(L"Report\n");
    dialogs.Answer(IDOK);
    editor.Command(ID_TABLE_INSERT);
    ASSERT_NE(engine.GetTableEditor().GetCurrentTable(), nullptr);
    const CTable& table = *engine.GetTableEditor().GetCurrentTable();
    editor.Type(L"a");
    editor.Press(VK_TAB);
    editor.Type(L"b");
    editor.Press(VK_END, Modifier::Ctrl);
    editor.Type(L"End");
    const int oldHeight = table.GetFrameRect().Height();
    const auto cellSizes = [&] {
        std::vector<int> sizes;
        for (const CTableCell& cell : table.Cells())
            sizes.push_back(cell.GetFrame().GetFirstLine()->GetFirstCell()->GetFormat().latinSize);
        return sizes;
    };
    const std::vector<int> oldSizes = cellSizes();
    constexpr int kLarge = 480;
    ASSERT_NE(oldSizes.front(), kLarge);

    editor.Press('A', Modifier::Ctrl);
    engine.SetFontSize(kLarge);
    EXPECT_EQ(FormatAt(0, 0).latinSize, kLarge);
    EXPECT_EQ(cellSizes(), std::vector<int>(oldSizes.size(), kLarge));
    EXPECT_GT(table.GetFrameRect().Height(), oldHeight);

    ASSERT_TRUE(Undo());
    EXPECT_EQ(cellSizes(), oldSizes);
    EXPECT_NE(FormatAt(0, 0).latinSize, kLarge);
}
