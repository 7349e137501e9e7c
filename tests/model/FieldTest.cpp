#include "ModelTesting.h"

#include "engine/caret/Caret.h"
#include "framework/core/Module.h"
#include "framework/core/ScopeGuard.h"
#include "layout/page/HeaderFooter.h"
#include "model/dialogs/DlgHyperlink.h"
#include "model/field/Bookmark.h"
#include "model/field/Field.h"
#include "model/field/FieldList.h"
#include "model/text/Line.h"
#include "resources/ids/ModelIds.h"
#include "support/DialogWatcher.h"

namespace
{
using Fields = CBareDocumentTest;

std::unique_ptr<CField> MakeField(int id, std::wstring_view name)
{
    auto field = std::make_unique<CField>();
    field->SetId(id);
    field->SetName(name);
    return field;
}

// The kind and flags of each cell of the first line, in hexadecimal; 0 for plain text.
std::vector<int> FieldCellBits(const CTavoWordDoc& document, const CLine& line)
{
    std::vector<int> bits;
    for (const CCharCell& cell : line.GetCells())
    {
        if (cell.GetKind(document.GetCharFormats()) == CellKind::Field)
            bits.push_back(static_cast<int>(cell.GetFlags(document.GetCharFormats()).Bits()));
    }
    return bits;
}
} // namespace

TEST(FieldList, NamesFindTheLastFieldOrTheOneTheSelectorCounts)
{
    CFieldList fields;
    for (const int id : {7, 2, 5})
        fields.AddKeepingId(MakeField(id, L"X"));
    fields.AddKeepingId(MakeField(3, L"Y"));

    for (const auto& [name, id] : {std::pair<const wchar_t*, int>{L"X", 7},
                                   {L"X{{}}", 7},
                                   {L"X{{0}}", 7},
                                   {L"X{{1}}", 5},
                                   {L"X{{2}}ab", 2},
                                   {L"X{{3}}", 0},
                                   {L"X}}", 0},
                                   {L"X{{1", 0},
                                   {L"x", 0},
                                   {L"Y", 3}})
    {
        const CField* found = fields.FindByName(name);
        EXPECT_EQ(found ? found->GetId() : 0, id) << ToUtf8(name);
    }

    // New fields take the lowest free id.
    EXPECT_EQ(fields.Add(MakeField(0, L"Z")), 1);
    EXPECT_EQ(fields.Add(MakeField(0, L"Z")), 4);
    EXPECT_EQ(fields.Add(MakeField(0, L"Z")), 6);
}

TEST_F(Fields, AnInputFieldShowsItsDirectionAsAPromptUntilItIsFilled)
{
    SetText(L"\n");
    document.GetCaret().SetToFrame(&GetBody());
    document.GetCaret().SetPosition(At(0, 0));
    ASSERT_TRUE(document.CreateField(L"to", L"Name", {.protect = true, .showBackground = false}));

    auto* field = dynamic_cast<CFieldRecord*>(document.GetFields().FindByName(L"to"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->GetId(), 1);
    EXPECT_EQ(field->GetFlags().Bits(), 5);
    EXPECT_EQ(FieldCellBits(document, *GetBody().GetFirstLine()), (std::vector{0xD1, 0xDC, 0xDC, 0xDC, 0xDC, 0xD2}));

    // Only the host may fill a protected field, and the document has none here.
    EXPECT_FALSE(document.PutFieldText(L"to", L"Kim"));
    field->SetFlag(InputFieldFlag::Protect, false);
    ASSERT_TRUE(document.PutFieldText(L"to", L"Kim"));
    EXPECT_EQ(document.GetFieldText(L"to"), L"Kim");
    EXPECT_EQ(FieldCellBits(document, *GetBody().GetFirstLine()), (std::vector{0xD1, 0xD4, 0xD4, 0xD4, 0xD2}));
}

TEST_F(Fields, BookmarksOutsideTheBodySurviveAndEachSelectsItsRange)
{
    SetText(L"<a>b<c>d<e>f\n");
    CFrame* header = AddHeaderFooterFrame(*GetBody().GetPage(), HeaderFooterKind::Header);
    ASSERT_TRUE(header);
    FillLines(header->EnsureLines(), L"<h>\n");

    CBookmarkList& bookmarks = document.GetBookmarks();
    const int beta = bookmarks.Add(L"Beta").id;
    const int alpha = bookmarks.Add(L"Alpha").id;
    const int gamma = bookmarks.Add(L"Gamma").id;
    const int head = bookmarks.Add(L"Head").id;
    // Each pair of angle brackets becomes the two markers of a bookmark.
    const auto mark = [&](CLine& line, std::initializer_list<int> ids) {
        auto next = ids.begin();
        for (CCharCell& cell : line.GetCells())
        {
            if (cell.code == L'<' || cell.code == L'>')
            {
                const CellFlag flag = cell.code == L'<' ? CellFlag::BookmarkStart : CellFlag::BookmarkEnd;
                cell = MakeCharCell(document.GetCharFormats(), *next, 0, CellKind::Bookmark, flag);
                next += flag == CellFlag::BookmarkEnd;
            }
        }
        line.SetFlag(LineFlag::HasBookmarks);
    };
    mark(*GetBody().GetFirstLine(), {beta, alpha, gamma});
    mark(*header->GetFirstLine(), {head});

    bookmarks.UpdatePositions(document);
    std::vector<CString> names;
    for (const CBookmark* bookmark : bookmarks.SortByName())
        names.push_back(bookmark->name);
    EXPECT_EQ(names, (std::vector<CString>{L"Alpha", L"Beta", L"Gamma", L"Head"}));

    document.GetCaret().SetToFrame(&GetBody());
    for (const auto& [name, start, end] : {std::tuple{L"Beta", 0, 2}, {L"Alpha", 4, 6}, {L"Gamma", 8, 10}})
    {
        ASSERT_TRUE(bookmarks.GoTo(document.GetEngine(), name)) << ToUtf8(name);
        EXPECT_TRUE(document.GetCaret().GetSelectionStart() == At(0, start)) << ToUtf8(name);
        EXPECT_TRUE(document.GetCaret().GetPosition() == At(0, end)) << ToUtf8(name);
    }
}

TEST(FieldList, ALinkLosesEveryAngleBracketAndEveryScriptScheme)
{
    for (const auto& [link, defused] : {std::pair<const wchar_t*, const wchar_t*>{L"java<script:x", L"java-script:x"},
                                        {L"<>", L""},
                                        {L"JavaScript:a;javascript:b", L"Java-Script:a;java-script:b"},
                                        {L"http://h/<b>", L"http://h/b"}})
        EXPECT_EQ(CDlgHyperlink::DefuseLink(link), defused) << ToUtf8(link);
}

// The edition that forbids them says so in the control's language, whatever the system's code page.
TEST_F(Fields, ALinkOfAngleBracketsAloneIsRefusedInTheControlsLanguage)
{
    document.SetCustomerCode(L"Edition11");
    const CScopeGuard restore([] { SetResourceLanguage(kLanguageEnglish); });
    const std::pair<LANGID, const wchar_t*> cases[] = {
        {kLanguageEnglish, L"Can not include < or > in target url."},
        {kLanguageKorean, L"연결 대상에는 < 나 > 를 사용할 수 없습니다."},
    };
    for (const auto& [language, message] : cases)
    {
        SetResourceLanguage(language);
        CDlgHyperlink dialog(document, {.kind = LinkKind::WebAddress, .displayText = L"x", .link = L"<>"}, {},
                             CWindow());
        CDialogWatcher dialogs;
        dialogs.Expect([](CWindow window) {
            window.GetDlgItem(IDC_LINK_ADDRESS).SetWindowText(L"<>");
            window.SendMessage(WM_COMMAND, IDOK);
            CDialogWatcher::PressButton(window, IDCANCEL);
        });
        dialogs.Answer(IDOK);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        ASSERT_EQ(dialogs.GetSeen().size(), 2U);
        EXPECT_EQ(dialogs.GetSeen()[1].text, message);
    }
}

TEST(FieldList, AnOlderLinkNamesItsTargetByIndex)
{
    const std::string base = "1C000000 14000000 2B000000 04000000 00000000 00000000 00000000";
    for (const auto& [index, target] :
         {std::pair<const char*, const wchar_t*>{"03000000", L"_top"}, {"09000000", L"_self"}, {"FFFFFFFF", L"_self"}})
    {
        CFieldHyper link(LinkKind::WebAddress, 0, L"", L"", L"_self");
        Load(link, FromHex("2B000000 14000000 02000000 00000000 00000000 00000000" + std::string(index) + base));
        EXPECT_EQ(link.GetTarget(), target) << index;
        EXPECT_EQ(link.GetLinkKind(), LinkKind::WebAddress);
        EXPECT_EQ(link.GetId(), 4);
    }
}

TEST(FieldList, OlderFieldRecordsCountTheirTextInUnitsWithATerminator)
{
    const std::string head = "1C000000 14000000 1C000000 01000000";
    for (const auto& [version, count, text] :
         {std::tuple{110, "03000000", "610062006300 0000"}, {120, "06000000", "610062006300"}})
    {
        CField field;
        Load(field, FromHex(head + count + "00000000 00000000" + text), version);
        EXPECT_EQ(field.GetText(), L"abc") << version;
        EXPECT_EQ(field.GetId(), 1);
    }
}

// The markers go in in text order whichever way the selection was made, so the bookmark can be found and gone to.
TEST_F(Fields, ABookmarkOverASelectionHoldsItInEitherDirection)
{
    CBookmarkList& bookmarks = document.GetBookmarks();
    for (const auto& [from, to] : {std::pair{1, 3}, {3, 1}})
    {
        SetText(L"abcd\n");
        const CString name = CString::FromInt(from);
        const int id = bookmarks.Add(name.View()).id;
        CCaret& caret = document.GetCaret();
        caret.SetToFrame(&GetBody());
        caret.SetAnchorPosition(GetBody().GetFirstLine(), from);
        caret.MoveTo(At(0, to), CaretMode::Selection);
        ASSERT_TRUE(bookmarks.InsertMarkers(id, document.GetEngine())) << from;

        CBookmark* bookmark = bookmarks.FindById(id);
        ASSERT_TRUE(bookmark && CBookmarkList::FindMarkersAnywhere(document, *bookmark)) << from;
        EXPECT_TRUE(bookmark->start == At(0, 1)) << from;
        EXPECT_TRUE(bookmark->end == At(0, 4)) << from;
        ASSERT_TRUE(bookmarks.GoTo(document.GetEngine(), name.View())) << from;
        EXPECT_TRUE(caret.GetSelectionStart() == At(0, 1)) << from;
        EXPECT_TRUE(caret.GetPosition() == At(0, 4)) << from;
    }
}
