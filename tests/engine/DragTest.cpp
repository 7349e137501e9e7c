#include "EngineFixture.h"
#include "engine/EditState.h"
#include "framework/core/ScopeGuard.h"
#include "layout/edit/LineEdit.h"

using DragTest = CHostedEngineTest;

namespace
{
class CDropAt
{
public:
    explicit CDropAt(const CTextPos& position)
        : m_position(g_DragSourcePos, position), m_shown(g_bDropMarkerShown, true)
    {
    }

private:
    CScopedValue<CTextPos> m_position;
    CScopedValue<bool> m_shown;
};
} // namespace

TEST_F(DragTest, AMovedWordLandsAtTheDropAndUndoPutsItBack)
{
    Put(L"alpha beta gamma");
    Select(At(0, 6), At(0, 10));
    {
        const CDropAt drop(At(0, 16));
        engine.DropDraggedText(nullptr, DropEffect::Move, DragContent::Text);
    }
    EXPECT_EQ(Text(), L"alpha  gammabeta\n");
    EXPECT_EQ(caret.GetSelectedText(), L"beta");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), L"alpha beta gamma\n");
}

TEST_F(DragTest, ACopyKeepsTheSourceAndADropInsideTheSelectionChangesNothing)
{
    Put(L"alpha beta gamma");
    Select(At(0, 6), At(0, 10));
    {
        const CDropAt drop(At(0, 16));
        engine.DropDraggedText(nullptr, DropEffect::Copy, DragContent::Text);
    }
    EXPECT_EQ(Text(), L"alpha beta gammabeta\n");

    Select(At(0, 6), At(0, 10));
    {
        const CDropAt drop(At(0, 8));
        engine.DropDraggedText(nullptr, DropEffect::Move, DragContent::Text);
    }
    EXPECT_EQ(Text(), L"alpha beta gammabeta\n");
    EXPECT_EQ(caret.GetPosition(), At(0, 8));
    EXPECT_FALSE(engine.CanDropAt(At(0, 6), At(0, 10), At(0, 10), DropEffect::Move));
    EXPECT_TRUE(engine.CanDropAt(At(0, 6), At(0, 10), At(0, 10), DropEffect::Copy));
}

TEST_F(DragTest, ABlockGoesIntoTheLinesBelowTheDropAndWhatIsLeftBecomesNewLines)
{
    Put(L"가나다\n라마바\n사아자\n차카타");
    const auto selectBlock = [&] {
        Select(At(0, 1), At(1, 2));
        caret.SetBlockSelect(true);
        caret.SetBlockLeft(GetCharXInLine(doc, Line(0), 1));
        caret.SetBlockRight(GetCharXInLine(doc, Line(0), 2));
    };
    selectBlock();
    ASSERT_EQ(caret.GetSelectedText(), L"나\r\n마\r\n");
    {
        const CDropAt drop(At(2, 1));
        engine.DropDraggedText(nullptr, DropEffect::Copy, DragContent::Text);
    }
    EXPECT_EQ(Text(), L"가나다\n라마바\n사나아자\n차마카타\n");
    EXPECT_FALSE(caret.IsBlockSelect());
    EXPECT_EQ(caret.GetPosition(), At(2, 1));
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), L"가나다\n라마바\n사아자\n차카타\n");

    // At the last line the rest of the block is appended as lines of its own.
    selectBlock();
    {
        const CDropAt drop(At(3, 3));
        engine.DropDraggedText(nullptr, DropEffect::Copy, DragContent::Text);
    }
    EXPECT_EQ(Text(), L"가나다\n라마바\n사아자\n차카타나\n마\n");
}

TEST_F(DragTest, UndoPutsBackTextMovedToTheLeftOnItsOwnLine)
{
    struct Case
    {
        int dropOffset;
        const wchar_t* dropped;
    };
    // Before a whole word, and into the middle of one.
    Put(L"alpha beta gamma");
    for (const Case& drop :
         {Case{6, L"alpha gammabeta \n"}, Case{2, L"algammapha beta \n"}, Case{0, L"gammaalpha beta \n"}})
    {
        SCOPED_TRACE(drop.dropOffset);
        Select(At(0, 11), At(0, 16));
        {
            const CDropAt at(At(0, drop.dropOffset));
            engine.DropDraggedText(nullptr, DropEffect::Move, DragContent::Text);
        }
        EXPECT_EQ(Text(), drop.dropped);
        EXPECT_EQ(caret.GetSelectedText(), L"gamma");
        ASSERT_TRUE(Undo());
        EXPECT_EQ(Text(), L"alpha beta gamma\n");
        ASSERT_TRUE(doc.GetUndoManager().Redo(engine));
        EXPECT_EQ(Text(), drop.dropped);
        ASSERT_TRUE(Undo());
    }
}
