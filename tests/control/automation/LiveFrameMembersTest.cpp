#include "control/CurrentDocScope.h"
#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "net/Peer.h"
#include "support/HostedEditor.h"
#include "tables/CellBorder.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/TableFrames.h"

// Members that name frames and tables, and the one that decides which pictures of the page the writer keeps as
// files of its own, on a document that has them.
using LiveFrameMembersTest = CEditorTest;

namespace
{
constexpr wchar_t kTwoByTwo[] =
    L"<table border=1><tr><td>a1</td><td>b1</td></tr><tr><td>a2</td><td>b2</td></tr></table><p>after</p>";

std::vector<int> CellFrameIds(const CTavoWordDoc& document)
{
    std::vector<int> ids;
    for (int id = 1; id <= document.GetLastFrameId(); ++id)
        if (const CFrame* frame = document.FindFrameById(id); frame && frame->IsTableCell())
            ids.push_back(id);
    return ids;
}

CTable& TableOfCell(const CTavoWordDoc& document, int cellId)
{
    return *document.FindFrameById(cellId)->GetTableCell()->GetTable();
}
} // namespace

TEST_F(LiveFrameMembersTest, ABookmarkNamesTheFrameThatHoldsIt)
{
    editor.PutHtml(L"<p><a name=\"outside\">body</a></p><table border=1><tr><td>a1</td>"
                   L"<td>x <a name=\"inside\">b1</a></td></tr></table>");
    const std::vector<int> cells = CellFrameIds(editor.GetDocument());
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(editor.Call<int>(L"GetFrameIdOfBookmark", CString(L"inside")), cells[1]);
    EXPECT_EQ(editor.Call<int>(L"GetFrameIdOfBookmark", CString(L"  inside ")), cells[1]);

    // Body frames are no sections, but they have ids too.
    const CFrame* body = editor.GetDocument().GetFirstLine()->GetFrame();
    ASSERT_TRUE(body && body->IsBody());
    EXPECT_EQ(editor.Call<int>(L"GetFrameIdOfBookmark", CString(L"outside")), body->GetId());
    EXPECT_EQ(editor.Call<int>(L"GetFrameIdOfBookmark", CString(L"elsewhere")), -1);
}

TEST_F(LiveFrameMembersTest, AskingForTheFrameOfABookmarkBringsItIntoViewAndLeavesTheCaret)
{
    std::wstring html;
    for (int paragraph = 0; paragraph < 120; ++paragraph)
        html += L"<p>line</p>";
    editor.PutHtml(html + L"<p><a name=\"far\">far</a></p>");
    CTavoWordDoc& document = editor.GetDocument();
    document.GetCaret().MoveTo(document.GetFirstLine(), 1);
    document.GetCaret().Show();
    document.GetEngine().ScrollToPosition(document.GetFirstLine(), 0);
    const int top = editor.GetView().GetScrollPos(SB_VERT);

    // The body of a later page.
    const CLine* marked = document.GetFirstLine()->GetFlowEnd();
    EXPECT_EQ(editor.Call<int>(L"GetFrameIdOfBookmark", CString(L"far")), marked->GetFrame()->GetId());
    EXPECT_NE(marked->GetFrame(), document.GetFirstLine()->GetFrame());
    EXPECT_GT(editor.GetView().GetScrollPos(SB_VERT), top + editor.GetViewWindow().GetClientRect().Height());
    EXPECT_EQ(document.GetCaret().GetPosition(), CTextPos(document.GetFirstLine(), 1));
    EXPECT_EQ(document.GetCaret().GetMode(), CaretMode::Caret);
}

TEST_F(LiveFrameMembersTest, AKeptTableTakesTheCaretThatComesToItsAnchor)
{
    editor.PutHtml(kTwoByTwo);
    CTavoWordDoc& document = editor.GetDocument();
    const std::vector<int> cells = CellFrameIds(document);
    ASSERT_EQ(cells.size(), 4u);
    CFrame& table = TableOfCell(document, cells[0]).GetFrame();
    CLine* anchorLine = table.GetAnchorLine();
    ASSERT_TRUE(anchorLine);
    const int behindAnchor = table.GetAnchorIndex() + 1;
    CCaret& caret = document.GetCaret();
    const auto comeToTheAnchor = [&] {
        caret.MoveTo(anchorLine, behindAnchor);
        caret.Show();
    };

    // By a cell or by the table itself; any other frame is refused.
    EXPECT_TRUE(editor.Call<bool>(L"SetKeepTable", cells[0], true));
    comeToTheAnchor();
    EXPECT_EQ(caret.GetFrame(), document.FindFrameById(cells[3]));
    editor.Call(L"PutString", CString(L"x"));
    EXPECT_EQ(editor.Call<CString>(L"GetSectionText", cells[3]), L"b2x");

    EXPECT_TRUE(editor.Call<bool>(L"SetKeepTable", table.GetId(), false));
    comeToTheAnchor();
    EXPECT_EQ(caret.GetLine(), anchorLine);
    EXPECT_EQ(caret.GetOffset(), behindAnchor);

    const int body = anchorLine->GetFrame()->GetId();
    EXPECT_FALSE(editor.Call<bool>(L"SetKeepTable", body, true));
}

TEST_F(LiveFrameMembersTest, NewTablesTakeTheDefaultCellLineWidth)
{
    const int configured = GetEditorOptions().table.defaultCellLineWidth;
    const CScopeGuard restore([&] { editor.Call(L"SetDefaultCellLineWidth", configured); });
    CTavoWordDoc& document = editor.GetDocument();
    const auto insertTable = [&] {
        const CCurrentDocScope current(&document);
        editor.Call(L"MoveCaret", false);
        InsertTableFromGrid(document, {.rows = 1, .columns = 2});
    };
    const auto bordersOfTheNewestTable = [&] {
        std::vector<int> widths;
        const std::vector<int> cells = CellFrameIds(document);
        for (const CTableCell& cell : TableOfCell(document, cells.back()).Cells())
            for (const CellEdge edge : kCellEdges)
                widths.push_back(cell.GetBorders()[edge].width);
        return widths;
    };

    editor.Call(L"SetDefaultCellLineWidth", 30);
    insertTable();
    EXPECT_EQ(bordersOfTheNewestTable(), std::vector<int>(2 * kCellEdges.size(), 30));
    // A negative width is no width: the last one stays.
    editor.Call(L"SetDefaultCellLineWidth", -4);
    insertTable();
    EXPECT_EQ(bordersOfTheNewestTable(), std::vector<int>(2 * kCellEdges.size(), 30));
}

TEST_F(LiveFrameMembersTest, PicturesOfAServiceServerAreWrittenAsFilesOfTheirOwn)
{
    CPeer server("http_peer.py");
    ASSERT_NE(server.GetPort(), 0);
    const CString address = L"http://127.0.0.1:" + CString(std::to_wstring(server.GetPort())) + L"/gif/a.gif";
    editor.PutHtml(L"<p>see <img src=\"" + address + L"\" width=20 height=20></p>");
    const std::vector<std::string> requests = server.ReadLines(1);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front(), "GET /gif/a.gif");

    EXPECT_TRUE(editor.GetHtmlBody().Contains(address));
    editor.Call(L"SetServiceServer", CString(L"other.test, 127.0.0.1"));
    const CString html = editor.GetHtmlBody();
    EXPECT_FALSE(html.Contains(address)) << ToUtf8(html);
    EXPECT_TRUE(html.Contains(L"<img")) << ToUtf8(html);
    // The list is replaced, not added to.
    editor.Call(L"SetServiceServer", CString(L"other.test"));
    EXPECT_TRUE(editor.GetHtmlBody().Contains(address));
}
