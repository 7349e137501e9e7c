#include "document/TavoWordDoc.h"
#include "editsvc/clipboard/ClipboardData.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/CodePage.h"
#include "model/font/SymbolText.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "resources/ids/CommandIds.h"
#include "support/HostedEditor.h"
#include "tables/Table.h"
#include "tables/TableEditor.h"

namespace
{

using ClipboardTest = CEditorTest;

std::size_t ReadOffset(const std::string& block, std::string_view label)
{
    const std::size_t at = block.find(label);
    EXPECT_NE(at, std::string::npos) << label;
    return at == std::string::npos ? 0 : std::stoul(block.substr(at + label.size(), 9));
}

TEST_F(ClipboardTest, HtmlOffsetsCountUtf8BytesAndFrameTheBodysContent)
{
    const std::string block = WrapClipboardHtml(L"<html><body lang=ko>\r\n가b</body></html>", L"C:\\clip.htm");
    ASSERT_TRUE(block.starts_with("Version:1.0\r\nStartHTML:"));
    const std::size_t startHtml = ReadOffset(block, "StartHTML:");
    const std::size_t endHtml = ReadOffset(block, "EndHTML:");
    const std::size_t startFragment = ReadOffset(block, "StartFragment:");
    const std::size_t endFragment = ReadOffset(block, "EndFragment:");
    EXPECT_EQ(block.substr(startHtml, 6), "<html>");
    EXPECT_EQ(endHtml, block.size());
    EXPECT_EQ(block.substr(startFragment, endFragment - startFragment), ToUtf8(L"가b"));
    EXPECT_EQ(ReadOffset(block, "StartSelection:"), startFragment);
    EXPECT_EQ(ReadOffset(block, "EndSelection:"), endFragment);
    EXPECT_NE(block.find("SourceURL:file://C:\\clip.htm\r\n\r\n<html>"), std::string::npos);

    EXPECT_EQ(WrapClipboardHtml(L"<html>no body</html>", L"C:\\clip.htm"), "");
}

TEST_F(ClipboardTest, ATableReadsAsTabbedRowsAndTextAroundItAsLines)
{
    CTavoWordDoc& doc = editor.GetDocument();
    CTableEditor& tables = doc.GetTableEditor();
    editor.Type(L"x");
    ASSERT_TRUE(tables.InsertTableAtCaret({2, 2}));
    CTable* table = tables.GetCurrentTable();
    ASSERT_NE(table, nullptr);
    const wchar_t* texts[] = {L"a", L"b", L"c", L"d"};
    int index = 0;
    for (CTableCell& cell : table->Cells())
    {
        ASSERT_TRUE(tables.MoveCaretIntoCell(cell));
        editor.Type(texts[index++]);
    }

    editor.Command(ID_TABLE_SELECT_ALL);
    const std::unique_ptr<CClipboardData> cells = doc.GetEngine().CopySelection();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->GetPlainText(), L"a\tb\r\nc\td\r\n");

    // The table stands after a letter and before its paragraph's end, which is given once.
    CLine* line = doc.GetFirstLine();
    CLine* next = line->GetParagraphEnd()->GetNextInFlow();
    ASSERT_NE(next, nullptr);
    tables.LeaveTable();
    doc.GetCaret().SelectRange({line, 0}, {next, 0});
    const std::unique_ptr<CClipboardData> all = doc.GetEngine().CopySelection();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->GetPlainText(), L"x\r\na\tb\r\nc\td\r\n");
}

TEST_F(ClipboardTest, BulletsOfASymbolFontReadAsTheirUnicodeCharacters)
{
    editor.Type(L"a\nb");
    editor.Press('A', Modifier::Ctrl);
    editor.Command(ID_BULLET_TOGGLE);
    CTavoWordDoc& doc = editor.GetDocument();
    const std::unique_ptr<CClipboardData> all = doc.GetEngine().CopySelection();
    ASSERT_NE(all, nullptr);
    // The selection starts behind the first paragraph's bullet.
    EXPECT_EQ(all->GetPlainText(), L"a\r\n\u25CF b");

    // A letter typed in the symbol font is shown as what that font draws for it; other faces keep their letters.
    EXPECT_EQ(GetSymbolTextCode(L"wingdings", L'n'), L'\u25A0');
    EXPECT_EQ(GetSymbolTextCode(L"Symbol", 0xF0B7), L'\u2022');
    EXPECT_EQ(GetSymbolTextCode(L"Wingdings", L'a'), L'a');
    EXPECT_EQ(GetSymbolTextCode(L"Arial", L'l'), L'l');
}

} // namespace
