#include "ModelTesting.h"

#include "editsvc/undo/UndoManager.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "layout/flow/Relayout.h"
#include "model/format/StyleSheet.h"
#include "model/frame/FrameUtilities.h"
#include "model/text/TextRange.h"

namespace
{
class TextRange : public CBareDocumentTest
{
protected:
    void LayOut(std::wstring_view text)
    {
        document.GetCaret().Reset();
        SetText(text);
        RelayoutRange(document, At(0, 0).line);
        document.GetCaret().MoveTo(At(0, 0));
    }
    CString GetText() const { return Describe(*GetBody().GetLines()); }
    const CCharFormat& FormatAt(int line, int offset) const { return At(line, offset).GetCell()->GetFormat(); }
    void MakeBold(const CTextPos& position)
    {
        CCharFormat bold;
        bold.attributes = CharAttr::Bold;
        position.GetCell()->formatIndex = document.GetCharFormats().FindOrAdd(bold);
    }
};
} // namespace

TEST_F(TextRange, SelectsWordsAcrossLinesAndReadsAcrossEmptyOnes)
{
    SetText(L"an exam|ple, too\n||end\n");
    CTextRange range(At(1, 0));
    ASSERT_TRUE(range.SelectWord());
    EXPECT_EQ(range.GetText(), L"example");
    ASSERT_TRUE(range.SelectAll(document));
    EXPECT_EQ(range.GetText(), L"an example, too\nend");
    EXPECT_EQ(range.GetText(2), L"an");
    EXPECT_EQ(CTextRange(At(0, 7), At(1, 0)).GetState(), RangeState::Empty);

    SetText(CString(L'x', CTextRange::kMaxCountedCells + 1) + L"\n");
    ASSERT_TRUE(range.SelectParagraph() || range.SelectAll(document));
    EXPECT_EQ(range.CountChars(CellCount::All), 0);
}

TEST_F(TextRange, ChangesCase)
{
    const std::tuple<CaseMode, const wchar_t*, const wchar_t*> cases[] = {
        {CaseMode::Toggle, L"aB1", L"Ab1"},           {CaseMode::Upper, L"aé가", L"Aé가"},
        {CaseMode::Sentence, L"ONE TWO", L"One two"}, {CaseMode::Sentence, L"one TWO", L"One TWO"},
        {CaseMode::Title, L"one tWo", L"One TWo"},    {CaseMode::Sentence, L"éCOLE", L"éCOLE"},
        {CaseMode::Sentence, L"ÉCOLE", L"École"},
    };
    for (const auto& [mode, before, after] : cases)
    {
        LayOut(CString(before) + L"\n|cd\n");
        CTextRange range(At(0, 0), At(0, CString(before).GetLength()));
        range.ApplyToCaret(document.GetCaret());
        ASSERT_TRUE(range.ChangeCase(document.GetCaret(), mode));
        EXPECT_EQ(GetText(), CString(after) + L"\n|cd\n");
        EXPECT_TRUE(document.GetCaret().IsInsertionPoint());
    }
}

TEST_F(TextRange, StyledTextFollowsItsStyle)
{
    constexpr int kHeading = 2;
    LayOut(L"one\n|two\n|three\n");
    CCmdEngine& engine = document.GetEngine();
    ASSERT_TRUE(CTextRange(At(1, 1)).ApplyStyle(engine, kHeading, {.applyToRange = true, .keepRange = true}));
    EXPECT_EQ(FormatAt(1, 2).wideSize, 480);
    EXPECT_FALSE(FormatAt(0, 0).Has(CharAttr::Bold) || FormatAt(2, 0).Has(CharAttr::Bold));
    EXPECT_TRUE(document.GetCaret().GetPosition() == At(1, 1));

    CStyle emphasis;
    emphasis.name = L"Emphasis";
    emphasis.type = StyleType::Character;
    emphasis.basedOnId = 0;
    emphasis.charFormat.mask = CharFormatMask::Italic;
    const int id = document.GetStyles().Add(emphasis);
    CTextRange(At(2, 1), At(2, 3)).ApplyStyle(engine, id, {.applyToRange = true, .keepRange = true});
    document.GetStyles().FindById(id)->charFormat.attributes = CharAttr::Italic;
    CTextRange().ApplyStyle(engine, id, {});
    for (int offset = 0; offset < 5; ++offset)
        EXPECT_EQ(FormatAt(2, offset).Has(CharAttr::Italic), offset == 1 || offset == 2) << offset;

    CTextRange().RemoveStyle(engine, id);
    CTextRange().RemoveStyle(engine, kHeading);
    EXPECT_EQ(FormatAt(2, 1).charStyle, 0);
    EXPECT_EQ(At(1, 0).line->GetStyleId(), 0);
}

TEST_F(TextRange, FrameWideFormatsIgnoreTheEndOfAFilledParagraph)
{
    const auto isBoldUniform = [&] {
        return NarrowMaskOverFrame(document, GetBody(), {}, CharFormatMask::All).Has(CharFormatMask::Bold);
    };
    document.GetCharFormats().SetAt(0, {});
    SetText(L"a\n|\n");
    MakeBold(At(0, 1));
    EXPECT_TRUE(isBoldUniform());
    MakeBold(At(1, 0));
    EXPECT_FALSE(isBoldUniform());
    ApplyCharFormatToFrame(document, GetBody(), {}, CharFormatMask::Bold);
    EXPECT_TRUE(isBoldUniform());
}
