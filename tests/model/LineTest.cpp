#include "ModelTesting.h"

#include "drawing/shape/Shape.h"
#include "model/format/ParaFormat.h"
#include "model/frame/Frame.h"
#include "model/text/ListNumberCells.h"

#include <random>

using Line = CBareDocumentTest;

TEST(LineList, SplitsALineAroundInsertedLines)
{
    for (const auto& [offset, expected] : {std::pair{0, L"x|y|ab\n"}, {1, L"a|x|y|b\n"}, {9, L"ab\n|x|y"}})
    {
        CLineList lines, inserted;
        FillLines(lines, L"ab\n");
        FillLines(inserted, L"x|y");
        lines.SplitLineAndInsert(lines.GetHead(), offset, inserted);
        EXPECT_EQ(Describe(lines), expected);
        EXPECT_EQ(lines.CountParagraphEnds(), 1);
        EXPECT_TRUE(inserted.IsEmpty());
    }
}

TEST(LineList, CountsStayRightThroughAnyChanges)
{
    std::minstd_rand random(1);
    CLineList lines;
    std::vector<CLine*> model;
    for (int round = 0; round < 5000; ++round)
    {
        const std::size_t place = random() % (model.size() + 1);
        CLine* before = place < model.size() ? model[place] : nullptr;
        std::unique_ptr<CLine> line = MakeLine(random() % 2 ? L"a" : L"\n");
        if (const int action = random() % 5; action == 0 && before)
            before->UnlinkAndDelete(), model.erase(model.begin() + place);
        else if (action == 1 && before)
            before->SetFlag(LineFlag::ParagraphEnd, !before->EndsParagraph());
        else
            model.insert(model.begin() + place,
                         before ? lines.InsertBefore(before, std::move(line)) : lines.AddTail(std::move(line)));
        if (model.empty())
            continue;

        const int asked = std::min(round % 2 ? place + random() % 5 : random() % model.size(), model.size() - 1);
        const int ends = std::count_if(model.begin(), model.begin() + asked, std::mem_fn(&CLine::EndsParagraph));
        ASSERT_EQ(lines.FindLineNumber(model[asked]), asked + 1);
        ASSERT_EQ(lines.CountParagraphEndsBefore(*model[asked]), ends);
        ASSERT_EQ(lines.FindLineAfterParagraphEnds(ends) == model[asked],
                  asked == 0 || model[asked - 1]->EndsParagraph());
        ASSERT_EQ(lines.GetLineByNumber(asked + 1), model[asked]);
    }
}

TEST_F(Line, ListNumberCellsFollowMarkersAndAnchors)
{
    SetText(L"@1.item|more\n|next\n");
    CLine& first = *At(0, 0).line;
    AnchorTextBox(At(0, 0), L"\n");
    first.SetListDefNumber(1);
    At(1, 0).line->MarkListNumberCells(2);
    At(1, 0).line->SetListLevel(17);
    EXPECT_EQ(first.CountListNumberCells(), 2);
    EXPECT_EQ(first.GetListLevel(), 1);
    EXPECT_EQ(At(2, 0).line->GetListLevel(), 0);
    EXPECT_TRUE(IsInsideListNumber(first, 2));
    EXPECT_FALSE(RangeHasListNumberCells(At(0, 3), At(2, 2)));

    first.GetFirstCell()->SetKindAndFlags(CellKind::Bookmark, CellFlag::BookmarkStart);
    CTextPos position = At(0, 0);
    EXPECT_TRUE(SkipListNumberCells(position));
    EXPECT_EQ(position.offset, 3);
}

TEST_F(Line, SearchForATableDropsAnchorsOfDeletedFrames)
{
    SetText(L"a@@b\n");
    CFrameList::RemoveAndDelete(AnchorTextBox(At(0, 1), L"\n"));
    CFrame& table = AnchorTextBox(At(0, 2), L"\n");
    table.SetType(CFrameType::Table);
    table.CreateContent();
    EXPECT_EQ(At(0, 0).line->FindTableAnchor(document), &table);
    EXPECT_EQ(table.GetAnchorIndex(), 1);
    EXPECT_EQ(At(0, 0).line->GetCellCount(), 4);
}

TEST_F(Line, PlacesAFloatingFrameFromItsBase)
{
    SetText(L"a\n|b\n");
    CLine& above = *At(0, 0).line;
    above.SetY(200);
    above.SetAscent(200);
    const CLine& line = *At(1, 0).line;
    const CRect area = GetBody().GetRect();
    const int paragraphTop = area.top + 200 + document.GetParaFormats().GetAt(0).GetLineGap(200);

    CFrame frame(CFrameType::Ellipse);
    frame.SetRect({0, 0, 100, 50});
    frame.SetOffset({10, -20});
    EXPECT_EQ(line.GetAnchoredFrameRect(frame), CRect(10, -20, 110, 30));
    frame.SetPositionBase(PositionBase::Margin);
    EXPECT_EQ(line.GetAnchoredFrameRect(frame).TopLeft(), area.TopLeft() + CSize(10, -20));
    frame.SetPositionBase(PositionBase::Paragraph);
    EXPECT_EQ(line.GetAnchoredFrameRect(frame).TopLeft(), CPoint(area.left + 10, paragraphTop - 20));
    frame.SetWrapMode(WrapMode::TopAndBottom);
    frame.SetFloatAlign(FloatAlign::Right);
    frame.SetMargins({1, 2, 3, 4});
    EXPECT_EQ(line.GetAnchoredFrameRect(frame, {.withMargins = true}),
              CRect(area.right - 101, paragraphTop - 2, area.right + 3, paragraphTop + 54));
}

TEST_F(Line, AShapesTextRectangleJoinsItsPlaceWhenAsked)
{
    SetText(L"a\n");
    const CLine& line = *At(0, 0).line;
    CFrame frame(CFrameType::TextBox);
    frame.SetRect({1000, 2000, 1400, 2200});
    frame.SetOffset({10, 20});
    frame.SetShape(CreateShape(ShapeType::Rectangle, {0, 0, 400, 200}));
    // A rectangle's text fills it, where its own rectangle stands.
    EXPECT_EQ(line.GetAnchoredFrameRect(frame), CRect(10, 20, 410, 220));
    EXPECT_EQ(line.GetAnchoredFrameRect(frame, {.withShapeText = true}), CRect(10, 20, 1400, 2200));
}

TEST(CharCellArray, CellsStayRightThroughAnyChanges)
{
    // Cells leave at the front, come back into that room, are copied from the array itself and move to another.
    std::minstd_rand random(2);
    CCharCellArray cells, other;
    std::vector<wchar_t> model, otherModel;
    const auto codes = [](const CCharCellArray& array) {
        std::vector<wchar_t> result;
        for (const CCharCell& cell : array)
            result.push_back(cell.code);
        return result;
    };
    for (int round = 0; round < 3000; ++round)
    {
        const int count = static_cast<int>(model.size());
        const int at = static_cast<int>(random() % (count + 1));
        const int length = static_cast<int>(random() % 40);
        switch (random() % 5)
        {
        case 0:
        {
            std::vector<CCharCell> added;
            for (int index = 0; index < length; ++index)
                added.push_back({0, static_cast<wchar_t>(L'a' + round % 26)});
            cells.InsertAt(at, added);
            for (const CCharCell& cell : added)
                model.insert(model.begin() + at + (&cell - added.data()), cell.code);
            break;
        }
        case 1:
            cells.RemoveAt(0, length);
            model.erase(model.begin(), model.begin() + std::min(length, count));
            break;
        case 2:
        {
            const int end = std::min(at + length, count);
            cells.InsertAt(at / 2, cells.GetRange(at, end));
            const std::vector<wchar_t> copied(model.begin() + at, model.begin() + end);
            model.insert(model.begin() + at / 2, copied.begin(), copied.end());
            break;
        }
        case 3:
            cells.MoveTailToFront(at, other);
            otherModel.insert(otherModel.begin(), model.begin() + at, model.end());
            model.resize(at);
            break;
        default:
            cells.AppendRange(other, 0, length);
            model.insert(model.end(), otherModel.begin(),
                         otherModel.begin() + std::min<int>(length, otherModel.size()));
            break;
        }
        ASSERT_EQ(codes(cells), model) << round;
        ASSERT_EQ(codes(other), otherModel) << round;
        if (otherModel.size() > 500)
            other.RemoveAll(), otherModel.clear();
    }
}
