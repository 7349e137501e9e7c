#include "DocumentFixture.h"
#include "editsvc/clipboard/ClipboardData.h"
#include "editsvc/clipboard/ClipboardFormats.h"
#include "editsvc/undo/UndoManager.h"
#include "framework/core/ScopeGuard.h"
#include "model/frame/FramePtrList.h"
#include "model/text/Line.h"

namespace
{
class PasteTest : public CDocumentTest
{
protected:
    ~PasteTest() override { g_pClipboardData.reset(); }

    // Paragraphs and offsets count from 0; each paragraph is one line.
    CTextPos At(int paragraph, int offset) const
    {
        CLine* line = document.GetFirstLine();
        for (; paragraph > 0; --paragraph)
            line = line->GetNext();
        return {line, offset};
    }

    void Copy(const CTextPos& start, const CTextPos& end, FragmentKind kind = FragmentKind::Text)
    {
        document.GetCaret().SelectRange(start, end);
        g_pClipboardData = document.GetEngine().CopySelection();
        g_pClipboardData->kind = kind;
    }

    void PasteFromClipboard(UINT format, ByteSpan bytes, void (CTavoWordDoc::*paste)())
    {
        ASSERT_TRUE(OpenClipboard(nullptr));
        const CScopeGuard close([] { CloseClipboard(); });
        EmptyClipboard();
        SetClipboardData(format, CopyToGlobalMemory(bytes).Detach());
        (document.*paste)();
    }
};
} // namespace

TEST_F(PasteTest, RunningTextJoinsTheTextOnBothSidesAndCanBeUndone)
{
    Insert(L"one\ntwo\n[]");
    Copy(At(0, 1), At(1, 2));
    document.GetCaret().MoveTo(At(2, 1));
    document.PastePrivate();

    EXPECT_EQ(GetText(), L"one\r\ntwo\r\n[ne\r\ntw]\r\n");
    EXPECT_EQ(document.GetCaret().GetPosition(), At(3, 2));
    EXPECT_FALSE(document.IsWebLayout());
    EXPECT_TRUE(document.GetUndoManager().Undo(document.GetEngine()));
    EXPECT_EQ(GetText(), L"one\r\ntwo\r\n[]\r\n");
}

TEST_F(PasteTest, AColumnBlockGoesLineByLineAndItsRestBelow)
{
    Insert(L"가\n나\n다\n하하하\n하하");
    Copy(At(0, 0), At(3, 0), FragmentKind::ColumnText);
    document.GetCaret().MoveTo(At(3, 1));
    document.PastePrivate();
    EXPECT_TRUE(GetText().StartsWith(L"가\r\n나\r\n다\r\n하가하하\r\n하나하\r\n다\r\n")) << ToUtf8(GetText());
}

TEST_F(PasteTest, AFloatingCopyLiesBesideItsSource)
{
    CFrame& box = AddTextBox(L"box");
    document.EnterWebLayout();
    document.GetEngine().ClearSelection();
    document.GetSelectedFrames().AddTail(&box);
    g_pClipboardData = document.GetEngine().CopySelection();
    document.PastePrivate();

    const CFrame* copy = document.GetSelectedFrames().GetHeadFrame();
    ASSERT_TRUE(copy && copy != &box);
    EXPECT_EQ(copy->GetRect(), box.GetRect() + CSize(113, 113));
    EXPECT_EQ(document.GetSectionText(copy->GetId()), L"box");
}

TEST_F(PasteTest, ForeignDataIsCutAtItsTerminatorOrRefused)
{
    PasteFromClipboard(CF_UNICODETEXT, AsBytes(std::wstring_view(L"text\0rest\0", 10)),
                       &CTavoWordDoc::PasteUnicodeText);
    PasteFromClipboard(GetClipboardFormats().fragment, ByteVector{56, 0, 0, 0, 0xFF, 0xFF, 0, 0},
                       &CTavoWordDoc::PastePrivate);
    EXPECT_EQ(GetText(), L"text\r\n");
}

TEST_F(PasteTest, WhileUndoIsProtectedAPasteLeavesTheStacksAlone)
{
    Insert(L"one");
    Copy(At(0, 0), At(0, 2));
    document.GetUndoManager().ClearUndo();
    document.GetCaret().MoveTo(At(0, 3));
    {
        const CScopedValue protect(g_bProtectUndo, true);
        document.PastePrivate();
    }
    EXPECT_EQ(GetText(), L"oneon\r\n");
    EXPECT_FALSE(document.GetUndoManager().CanUndo());
}
