#include "LayoutTest.h"

#include "editsvc/undo/UndoManager.h"
#include "framework/core/ScopeGuard.h"
#include "layout/edit/CellEdit.h"
#include "layout/edit/FormatSnapshots.h"
#include "layout/edit/LineEdit.h"
#include "layout/edit/ParagraphOffset.h"
#include "layout/edit/SelectionChecks.h"
#include "layout/edit/Words.h"
#include "layout/frames/Cloning.h"
#include "model/field/Bookmark.h"
#include "model/field/Field.h"
#include "model/field/FieldList.h"

using TextEditTest = CLayoutTest;

TEST_F(TextEditTest, HeldPositionsStayOnTheirCharacters)
{
    doc.SetText(L"abcdef");
    CLine& first = doc.Line(0);
    CCaret& caret = doc.GetCaret();
    caret.MoveTo(&first, 3, CaretMode::Selection);
    caret.SetAnchor(&first, 1);
    const CScopedValue drop(g_DragSourcePos, CTextPos(&first, 5));

    EXPECT_EQ(SplitLineAt(first, 7, nullptr, &caret), nullptr);
    CLine& second = *SplitLineAt(first, 3, nullptr, &caret);
    EXPECT_EQ(caret.GetPosition(), CTextPos(&second, 0));
    SplitLineAt(first, 1, &second, &caret);
    EXPECT_EQ(caret.GetAnchor(), CTextPos(&second, 0));
    EXPECT_EQ(g_DragSourcePos, CTextPos(&second, 4));

    MoveLeadingCells(second, 2, first, &caret);
    EXPECT_EQ(caret.GetPosition(), CTextPos(&first, 3));
    EXPECT_EQ(g_DragSourcePos, CTextPos(&second, 2));
    EXPECT_EQ(doc.GetBodyText(), L"abcdef\n");

    first.GetCells().RemoveAll();
    EXPECT_TRUE(RemoveEmptyLine(first, &caret, false));
    EXPECT_EQ(caret.GetPosition(), CTextPos(&second, 0));
}

TEST_F(TextEditTest, ACutBeyondTheEndOfTheTextChangesNothing)
{
    doc.LayOutText(L"ab\ncd");
    CCharCellArray cut;
    EXPECT_FALSE(CutCells(doc.Line(0), 1, 6, cut));
    EXPECT_FALSE(DeleteCellsWithUndo(doc, doc.Line(0), 1, 6, DeleteDirection::Forward, true));
    EXPECT_FALSE(ReplaceCellsWithUndo(doc, doc.Line(0), 1, 6, nullptr, {}));
    EXPECT_FALSE(DeleteRange(doc, doc.Line(1), doc.Line(0), 0, 1));
    EXPECT_EQ(doc.GetBodyText(), L"ab\ncd\n");

    EXPECT_TRUE(CutCells(doc.Line(0), 1, 3, cut));
    EXPECT_EQ(cut, doc.MakeCells(L"b\nc"));
    EXPECT_EQ(doc.GetBodyText(), L"ad\n");
}

TEST_F(TextEditTest, EachEditKeepsOrClearsTheUndoHistoryByItsOwnRule)
{
    const CCharCellArray cells = doc.MakeCells(L"x");
    const auto insertOne = [&](bool record) { InsertCell(doc, doc.Line(0), 0, cells[0], record); };
    const auto insert = [&](bool record) { InsertCellsIntoLine(doc, doc.Line(0), 0, cells, record); };
    const auto erase = [&](bool record) {
        DeleteCellsWithUndo(doc, doc.Line(0), 0, 1, DeleteDirection::Forward, record);
    };
    const auto replace = [&](bool record) { ReplaceCellsWithUndo(doc, doc.Line(0), 0, 1, &cells, {record}); };
    const struct
    {
        std::function<void(bool)> edit;
        bool keptUnrecorded;
        bool keptWhileSuspended;
    } cases[] = {{insertOne, true, true}, {insert, false, true}, {erase, true, false}, {replace, false, false}};

    CUndoManager& undo = doc.GetUndoManager();
    for (const auto& test : cases)
    {
        SCOPED_TRACE(&test - cases);
        doc.LayOutText(L"abcdef");
        undo.ClearUndo();
        test.edit(true);
        EXPECT_TRUE(undo.CanUndo());
        test.edit(false);
        EXPECT_EQ(undo.CanUndo(), test.keptUnrecorded);

        test.edit(true);
        const CScopedValue suspended(g_bProtectUndo, true);
        test.edit(true);
        EXPECT_EQ(undo.CanUndo(), test.keptWhileSuspended);
    }
}

TEST_F(TextEditTest, ADeletedRangeTakesItsObjectsButLeavesHalfABookmark)
{
    doc.LayOutText(L"ab\ncd\nef");
    const int id = doc.GetBookmarks().Add(L"mark").id;
    const CCharCell start = doc.MakeCell(id, CellKind::Bookmark, CellFlag::BookmarkStart);
    doc.Line(1).GetCells().InsertAt(0, start);
    doc.Line(2).GetCells().InsertAt(2, doc.MakeCell(id, CellKind::Bookmark, CellFlag::BookmarkEnd));
    CFrame& box = doc.AddObject(CFrameType::TextBox, {0, 0, 900, 900}, {&doc.Line(1), 1});
    doc.SetText(box, L"");
    doc.AddInlineObject({100, 100}, {box.GetFirstLine(), 0});

    ASSERT_TRUE(DeleteRange(doc, doc.Line(0), doc.Line(2), 1, 1));
    EXPECT_TRUE(doc.GetFloatingFrames().IsEmpty());
    EXPECT_EQ(doc.GetCellCounts(), (std::vector{2, 3}));
    EXPECT_EQ(doc.Line(0).GetCells()[1], start);
    EXPECT_NE(doc.GetBookmarks().FindById(id), nullptr);
}

TEST_F(TextEditTest, WordMovesCrossParagraphsAndTakeAFieldWhole)
{
    doc.SetText(L"one  two xx yy\nend");
    CCharCellArray& cells = doc.Line(0).GetCells();
    cells[9] = doc.MakeCell(1, CellKind::Field, CellFlag::FieldStart);
    cells[10] = cells[11] = doc.MakeCell(L' ', CellKind::Field, CellFlag::FieldText);
    cells[12] = doc.MakeCell(1, CellKind::Field, CellFlag::FieldEnd);
    doc.LayOut();

    for (const auto& [from, to] : {std::pair{0, 5}, {5, 9}, {9, 13}, {14, 15}})
    {
        CTextPos pos = doc.PositionOf(from);
        EXPECT_TRUE(MoveToWordEnd(pos));
        EXPECT_EQ(pos, doc.PositionOf(to)) << from;
    }
    for (const auto& [from, to] : {std::pair{5, 0}, {7, 5}, {13, 9}, {15, 13}})
    {
        CTextPos pos = doc.PositionOf(from);
        EXPECT_TRUE(MoveToWordStart(pos));
        EXPECT_EQ(pos, doc.PositionOf(to)) << from;
    }
    CTextPos start = doc.PositionOf(0);
    CTextPos end = doc.PositionOf(18);
    EXPECT_FALSE(MoveToWordStart(start));
    EXPECT_FALSE(MoveToWordEnd(end));
}

TEST_F(TextEditTest, AParagraphOffsetNamesTheSameCellAfterARelayout)
{
    doc.LayOutText(L"ab\n" + Syllables(100));
    const std::optional<ParagraphOffset> place = LineToParagraphOffset(doc, *doc.Line(2).GetFrame(), doc.Line(2), 5);
    ASSERT_EQ(place, (ParagraphOffset{1, 47}));

    doc.LayOutText(L"ab\n" + Syllables(100), {.rightIndent = 4000});
    EXPECT_EQ(ParagraphOffsetToLine(doc.Line(0), *place, false), doc.PositionOf(50));
    EXPECT_EQ(ParagraphOffsetToLine(doc.Line(0), {1, 500}, false), std::nullopt);
    EXPECT_EQ(ParagraphOffsetToLine(doc.Line(0), {1, 500}, true), doc.PositionOf(103));
}

TEST_F(TextEditTest, PositionsAreOrderedAcrossColumnsPagesAndLinesThatAreNotLaid)
{
    doc.SetColumns(2);
    doc.SetText(Repeat(L"\n", 110));
    for (const bool laid : {false, true})
    {
        if (laid)
            doc.LayOut();
        for (const auto& [earlier, later] : {std::pair{0, 1}, {3, 40}, {48, 49}, {90, 100}, {1, 110}})
        {
            EXPECT_TRUE(IsPositionInOrder(&doc.Line(earlier), 1, &doc.Line(later), 0)) << earlier;
            EXPECT_FALSE(IsPositionInOrder(&doc.Line(later), 0, &doc.Line(earlier), 1)) << earlier;
        }
    }
}

TEST_F(TextEditTest, FormatsThatWereReadCanBeWrittenBack)
{
    doc.LayOutText(Syllables(50) + L"\nab", {.leftIndent = 10});
    const CTextPos first = doc.PositionOf(40);
    const CTextPos last = doc.PositionOf(52);
    first.line->GetCells()[41].formatIndex = 5;
    std::vector<uint16_t> cellFormats;
    std::vector<uint16_t> paraFormats;
    ASSERT_TRUE(GetSetCellFormats(first, last, cellFormats, FormatTransfer::Get));
    ASSERT_TRUE(GetSetParaFormats(first, last, paraFormats, FormatTransfer::Get));
    EXPECT_EQ(cellFormats.size(), 12u);
    ASSERT_EQ(paraFormats.size(), 2u);

    first.line->GetCells()[41].formatIndex = 0;
    doc.Line(1).SetParaFormatIndex(0);
    GetSetCellFormats(first, last, cellFormats, FormatTransfer::Set);
    GetSetParaFormats(first, last, paraFormats, FormatTransfer::Set);
    EXPECT_EQ(first.line->GetCells()[41].formatIndex, 5);
    EXPECT_EQ(doc.Line(1).GetParaFormatIndex(), paraFormats[0]);
}

TEST_F(TextEditTest, ASelectionMayNeitherCutAFieldNorHoldAProtectedObject)
{
    doc.SetText(L"abcd");
    CLine& line = doc.Line(0);
    line.GetCells()[0] = doc.MakeCell(1, CellKind::Field, CellFlag::FieldStart);
    line.GetCells()[1] = doc.MakeCell(1, CellKind::Field, CellFlag::FieldEnd);
    doc.AddInlineObject({100, 100}, {&line, 3}).SetFlag(FrameFlag::Protected);
    doc.LayOut();

    for (const auto& [end, editable] : {std::pair{1, false}, {3, true}, {4, false}})
    {
        doc.GetCaret().MoveTo(&line, end, CaretMode::Selection);
        doc.GetCaret().SetAnchor(&line, 0);
        EXPECT_EQ(IsSelectionEditable(doc, doc.GetCaret()), editable) << end;
    }
}

TEST_F(TextEditTest, ACopiedLinkIsANewFieldFromItsStartToItsEnd)
{
    doc.SetText(L"<ab>");
    CLine& line = doc.Line(0);
    const int id = doc.GetFields().Add(std::make_unique<CFieldHyper>(LinkKind::WebAddress, 0, L"ab", L"http://h/"));
    const CellFlags linkFlags = CellFlag::LinkOrInput | CellFlag::FieldCanBreak;
    line.GetCells()[0] = doc.MakeCell(id, CellKind::Field, linkFlags | CellFlag::FieldStart);
    for (const int index : {1, 2})
        line.GetCells()[index] =
            doc.MakeCell(line.GetCells()[index].code, CellKind::Field, linkFlags | CellFlag::FieldText);
    line.GetCells()[3] = doc.MakeCell(id, CellKind::Field, linkFlags | CellFlag::FieldEnd);

    const std::unique_ptr<CLineList> copy = CloneLineList(doc, *line.GetList(), nullptr);
    const CCharCellArray& cells = copy->GetHead()->GetCells();
    ASSERT_EQ(doc.GetFields().GetCount(), 3);
    const int copiedId = doc.GetFields().GetAt(2)->GetId();
    EXPECT_NE(copiedId, id);
    EXPECT_EQ(cells[0].code, copiedId);
    EXPECT_EQ(cells[3].code, copiedId);
    EXPECT_EQ(line.GetCells()[3].code, id);
}
