#include "document/TavoWordDoc.h"
#include "editsvc/clipboard/ClipboardData.h"
#include "editsvc/clipboard/ClipboardFormats.h"
#include "editsvc/undo/UndoManager.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/CodePage.h"
#include "framework/core/ScopeGuard.h"
#include "imaging/store/PictureStore.h"
#include "model/field/Bookmark.h"
#include "model/field/Field.h"
#include "model/field/FieldList.h"
#include "model/font/SymbolText.h"
#include "model/format/FontTable.h"
#include "model/format/StyleSheet.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/DialogIds.h"
#include "resources/ids/DocumentDialogIds.h"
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

// 1 by 1 pixel.
constexpr char kDotGifBytes[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00\x01"
                                "\x00\x01\x00\x00\x02\x02\x44\x01\x00;";

// The addresses of the document's links, those of pictures after a "|".
CString LinkAddresses(const CTavoWordDoc& doc)
{
    CString text;
    CString pictures;
    for (const auto& field : doc.GetFields())
    {
        if (const auto* link = dynamic_cast<const CFieldHyper*>(field.get()))
            (link->GetFrameId() != 0 ? pictures : text) += link->GetLink() + L" ";
    }
    return text + L"|" + pictures;
}

ByteVector ReadClipboard(UINT format)
{
    ByteVector bytes;
    if (!OpenClipboard(nullptr))
        return bytes;
    const CScopeGuard close([] { CloseClipboard(); });
    if (HANDLE data = GetClipboardData(format))
    {
        const auto* start = static_cast<const std::uint8_t*>(GlobalLock(data));
        bytes.assign(start, start + GlobalSize(data));
        GlobalUnlock(data);
    }
    return bytes;
}

void WriteClipboard(UINT format, ByteSpan bytes)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    const CScopeGuard close([] { CloseClipboard(); });
    EmptyClipboard();
    SetClipboardData(format, CopyToGlobalMemory(bytes).Detach());
}

TEST_F(ClipboardTest, PastingIntoAnotherControlKeepsStylesListsBookmarksLinksAndPictures)
{
    CTavoWordDoc& source = editor.GetDocument();
    folder.Write(L"dot.gif", std::string_view(kDotGifBytes, sizeof kDotGifBytes - 1));
    source.SetBaseUrl(folder.PathOf(L"a.htm"));
    editor.PutHtml(L"<ol><li><a name=mark>marked</a> <a href=\"http://picture.test/\"><img src=dot.gif width=20 "
                   L"height=20></a> <a href=\"http://text.test/\">text</a></li></ol>");
    CStyle custom;
    custom.name = L"Custom";
    custom.paraFormat.spaceBefore = 240;
    const int customId = source.GetStyles().Add(custom);
    ASSERT_NE(customId, 0);
    for (CLine* line = source.GetFirstLine(); line; line = line->GetNextInFlow())
        line->SetStyleId(customId);
    ASSERT_EQ(LinkAddresses(source), L"http://text.test/ |http://picture.test/ ");
    editor.Command(ID_EDIT_SELECT_ALL);
    editor.Command(ID_EDIT_COPY);

    CHostedEditor target;
    CTavoWordDoc& doc = target.GetDocument();
    target.Command(ID_EDIT_PASTE);
    const CString once = target.GetText();
    const int pictures = doc.GetPictures().GetCount();
    ASSERT_GT(pictures, 0);
    target.Command(ID_EDIT_PASTE);

    const CStyle* style = doc.GetStyles().FindByName(L"Custom");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->paraFormat.spaceBefore, 240);
    EXPECT_EQ(doc.GetFirstLine()->GetStyleId(), style->id);
    EXPECT_GT(doc.GetFirstLine()->GetListDefNumber(), 0);
    EXPECT_EQ(doc.GetBookmarks().GetCount(), 1);
    EXPECT_NE(doc.GetBookmarks().FindByName(L"mark"), nullptr);
    EXPECT_EQ(LinkAddresses(doc), L"http://text.test/ http://text.test/ |http://picture.test/ http://picture.test/ ");
    EXPECT_EQ(doc.GetPictures().GetCount(), pictures);

    // One undo takes one paste away.
    EXPECT_TRUE(target.Call<bool>(L"ExecuteMenu", static_cast<int>(ID_EDIT_UNDO)));
    EXPECT_EQ(target.GetText(), once);

    // The same bytes cut short paste nothing.
    const UINT format = GetClipboardFormats().fragment;
    ByteVector bytes = ReadClipboard(format);
    ASSERT_GT(bytes.size(), 64u);
    bytes.resize(bytes.size() / 2);
    WriteClipboard(format, bytes);
    target.Command(ID_EDIT_PASTE);
    EXPECT_EQ(target.GetText(), once);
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

// Whatever the format, a paste by the user is an edit to be saved.
TEST_F(ClipboardTest, EveryPastedFormatMakesTheDocumentModified)
{
    editor.Type(L"abc");
    editor.Command(ID_EDIT_SELECT_ALL);
    editor.Command(ID_EDIT_COPY);
    const ByteVector fragment = ReadClipboard(GetClipboardFormats().fragment);
    ASSERT_FALSE(fragment.empty());
    CHostedEditor tableSource;
    CTableEditor& tables = tableSource.GetDocument().GetTableEditor();
    ASSERT_TRUE(tables.InsertTableAtCaret({1, 2}));
    ASSERT_TRUE(tables.MoveCaretIntoCell(*tables.GetCurrentTable()->Cells().begin()));
    tableSource.Type(L"cell");
    tableSource.Command(ID_TABLE_SELECT_ALL);
    tableSource.Command(ID_EDIT_COPY);
    const ByteVector table = ReadClipboard(GetClipboardFormats().fragment);
    ASSERT_FALSE(table.empty());
    const std::string html = WrapClipboardHtml(L"<html><body>xyz</body></html>", L"C:\\clip.htm");
    const std::wstring text = L"text";
    const std::tuple<UINT, ByteSpan, const wchar_t*> cases[] = {
        {GetClipboardFormats().fragment, fragment, L"abc"},
        {GetClipboardFormats().fragment, table, L"cell"},
        {GetClipboardFormats().html, AsBytes(html), L"xyz"},
        {CF_UNICODETEXT, AsBytes(std::wstring_view(text.c_str(), text.size() + 1)), L"text"},
        {GetClipboardFormats().gif, ByteSpan(reinterpret_cast<const uint8_t*>(kDotGifBytes), sizeof kDotGifBytes - 1),
         nullptr},
    };
    for (const bool protectUndo : {false, true})
    {
        const CScopedValue protect(g_bProtectUndo, protectUndo);
        for (const auto& [format, bytes, pasted] : cases)
        {
            CHostedEditor target;
            WriteClipboard(format, bytes);
            target.Command(ID_EDIT_PASTE);
            if (pasted)
                EXPECT_TRUE(target.GetText().Contains(pasted)) << format;
            else
                EXPECT_GT(target.GetDocument().GetPictures().GetCount(), 0) << format;
            EXPECT_TRUE(target.GetDocument().IsModified()) << format << (protectUndo ? " without undo" : "");
        }
    }
}

// A style given a font in the dialog keeps it when a paste brings a style of its own along.
TEST_F(ClipboardTest, APastedStyleLeavesTheFontsOfTheOtherStylesAsTheyWere)
{
    const auto chooseFace = [](CWindow dialog, int id, const wchar_t* face) {
        const LRESULT entry =
            dialog.SendDlgItemMessage(id, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(face));
        ASSERT_GE(entry, 0) << face;
        dialog.SendDlgItemMessage(id, CB_SETCURSEL, entry);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(HWND(dialog.GetDlgItem(id))));
    };
    const auto clickNow = [](CWindow dialog, int id) {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(HWND(dialog.GetDlgItem(id))));
    };
    CHostedEditor target;
    CTavoWordDoc& doc = target.GetDocument();
    // Normal, the style at the caret, takes Arial through Modify and Font.
    dialogs.Expect([&](CWindow styles) {
        clickNow(styles, IDC_STYLE_MODIFY);
        CDialogWatcher::PressButton(styles, IDOK);
    });
    dialogs.Expect([&](CWindow modify) {
        clickNow(modify, IDC_STYLE_CHAR_FONT);
        CDialogWatcher::PressButton(modify, IDOK);
    });
    dialogs.Expect([&](CWindow font) {
        chooseFace(font, IDC_FONT_FACE, L"Arial");
        chooseFace(font, IDC_FONT_LATIN_FACE, L"Arial");
        CDialogWatcher::PressButton(font, IDOK);
    });
    target.Command(ID_FORMAT_STYLE);
    const auto normalFace = [&] {
        return doc.GetFonts().GetFaceName(doc.GetStyles().FindById(kNormalStyleId)->charFormat.latinFont);
    };
    ASSERT_EQ(normalFace(), CString(L"Arial"));

    CStyle custom;
    custom.name = L"Custom";
    custom.charFormat.latinFont = editor.GetDocument().GetFonts().AddFont(L"Courier New");
    const int customId = editor.GetDocument().GetStyles().Add(custom);
    ASSERT_NE(customId, 0);
    editor.Type(L"pasted");
    editor.GetDocument().GetFirstLine()->SetStyleId(customId);
    editor.Command(ID_EDIT_SELECT_ALL);
    editor.Command(ID_EDIT_COPY);
    target.Command(ID_EDIT_PASTE);
    const CStyle* pasted = doc.GetStyles().FindByName(L"Custom");
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(doc.GetFonts().GetFaceName(pasted->charFormat.latinFont), CString(L"Courier New"));

    // The dialog describes Normal with the font it was given.
    CString described;
    dialogs.Expect([&](CWindow styles) {
        described = styles.GetDlgItemText(IDC_STYLE_FONT);
        CDialogWatcher::PressButton(styles, IDCANCEL);
    });
    target.Command(ID_FORMAT_STYLE);
    EXPECT_EQ(described, CString(L"Arial"));
    EXPECT_EQ(normalFace(), CString(L"Arial"));
}
