#include "ModelTesting.h"

#include "framework/core/Archive.h"
#include "framework/core/File.h"
#include "model/DocBody.h"
#include "model/field/Bookmark.h"
#include "model/field/Field.h"
#include "model/field/FieldList.h"
#include "model/page/PageNumbering.h"
#include "model/text/Line.h"

namespace
{
void AddPages(CDocBody& body)
{
    CPage& first = *body.GetBodyPages().AddPage(std::make_unique<CPage>());
    first.GetColumns().SetColumns(first.GetPaperSize(), {}, 3, 567);
    first.GetColumns().NumberColumns();
    FillLines(first.CreateBodyFrames()->EnsureLines(), L"one|two\n");
    CFrame* header = first.GetPageFrames().AddTail(MakeFrame(CFrameType::Header, body.NewFrameId()));
    header->SetOwner(&first);
    FillLines(*header->GetLines(), L"head\n");
    first.GetHeaderOptions().bodyDistance = 77;
    FillLines(body.GetBodyPages().AddPage(std::make_unique<CPage>())->CreateBodyFrames()->EnsureLines(), L"three\n");
    body.GetMasterPages().AddPage(std::make_unique<CPage>());
}

void AddObjects(CDocBody& body)
{
    CFrame* outer = body.GetFloatingFrames().AddTail(MakeFrame(CFrameType::Group, body.NewFrameId()));
    CFrame* inner = outer->GetMembers()->AddTail(MakeFrame(CFrameType::Group, body.NewFrameId()));
    FillLines(*inner->GetMembers()->AddTail(MakeFrame(CFrameType::TextBox, 50))->GetLines(), L"boxed\n");
    outer->SetOwner(body.GetBodyPages().GetPage(2));
    body.GetFloatingFrames().AddTail(MakeFrame(CFrameType::TextBox, 51))->SetOwner(body.GetWebPages().GetPage(1));
    body.GetMasterFloatingFrames()
        .AddTail(MakeFrame(CFrameType::TextBox, 52))
        ->SetOwner(body.GetMasterPages().GetPage(1));
}

void AddFormats(CDocBody& body)
{
    CStyle style;
    style.name = L"내 스타일";
    style.latinFaceName = CString(L'f', 10000);
    style.charFormat.letterSpacing = -20;
    style.paraFormat.AddTab(1000, L'.', TabKind::Right);
    body.GetStyles().Add(style);
    body.GetCharFormats().FindOrAdd(style.charFormat);
    body.GetParaFormats().FindOrAdd(style.paraFormat);
    body.GetSummary().texts[9] = L"about";
}
// A link with a long address, an input field and a bookmark, with their cells in a line of 3000 cells.
void AddFieldsAndMarks(CDocBody& body)
{
    CFieldList& fields = body.GetFields();
    const int link = fields.Add(
        std::make_unique<CFieldHyper>(LinkKind::WebAddress, 0, L"site", L"http://h/" + CString(L'p', 10000), L"_top"));
    const int input = fields.Add(std::make_unique<CFieldRecord>(L"to", L"Name", InputFieldFlag::Protect));
    const int mark = body.GetBookmarks().Add(L"here").id;
    body.GetPageNumbering().GetEntry(0)->fontFace = L"바탕";
    body.GetPageNumbering().GetEntry(0)->SetShown(true);

    CCharFormatTable& formats = body.GetCharFormats();
    CLine& line = *body.GetBodyPages().GetPage(2)->GetFirstLine();
    CCharCellArray& cells = line.GetCells();
    cells.InsertAt(0, CCharCellArray(std::vector<CCharCell>(3000, CCharCell{0, L'x'})));
    cells[0] = MakeCharCell(formats, link, 0, CellKind::Field, CellFlag::FieldStart | CellFlag::LinkOrInput);
    cells[5] = MakeCharCell(formats, link, 0, CellKind::Field, CellFlag::FieldEnd | CellFlag::LinkOrInput);
    cells[6] = MakeCharCell(formats, input, 0, CellKind::Field, CellFlag::FieldStart | CellFlag::InputField);
    cells[7] = MakeCharCell(formats, input, 0, CellKind::Field, CellFlag::FieldEnd | CellFlag::InputField);
    cells[8] = MakeCharCell(formats, mark, 0, CellKind::Bookmark, CellFlag::BookmarkStart);
    cells[9] = MakeCharCell(formats, mark, 0, CellKind::Bookmark, CellFlag::BookmarkEnd);
    line.SetFlag(LineFlag::HasFields | LineFlag::HasBookmarks);
}
} // namespace

TEST(DocBody, StartsWithOneOpenEndedWebPage)
{
    CDocBody body;
    EXPECT_TRUE(body.GetBodyPages().IsEmpty() && body.GetMasterPages().IsEmpty());
    ASSERT_EQ(body.GetWebPages().GetCount(), 1);
    EXPECT_EQ(body.GetWebPages().GetPage(1)->GetBodyFrames().GetHead()->GetRect(), CRect(113, 113, 11793, 16837887));

    ByteVector bytes = Store(body);
    bytes.resize(55);
    EXPECT_EQ(bytes, FromHex("78000000 00000000 00000000 27000000 00000000" + std::string(32, '0') +
                             "01000000 00000000 001B00 00000000 FFFFFFFF"));
}

TEST(DocBody, ComesBackFromAFileAsItWasWithEveryFrameOnItsPage)
{
    CDocBody body;
    AddPages(body);
    AddObjects(body);
    AddFormats(body);
    AddFieldsAndMarks(body);

    CMemFile file;
    {
        CArchive archive(file, CArchive::Mode::Store);
        body.Serialize(archive);
    }
    file.Seek(0);
    CArchive archive(file, CArchive::Mode::Load);
    CDocBody copy;
    copy.Serialize(archive);

    EXPECT_TRUE(Store(copy) == Store(body));
    EXPECT_EQ(copy.GetCharFormats().GetAt(1).letterSpacing, -20);
    EXPECT_EQ(copy.GetStyles().FindById(15)->paraFormat.tabs[0].leader, L'.');
    CPage* first = copy.GetBodyPages().GetPage(1);
    EXPECT_EQ(first->GetBodyFrames().GetCount(), 3);
    EXPECT_EQ(first->GetHeaderOptions().bodyDistance, 77);
    EXPECT_EQ(first->GetHeaderFrame()->GetFirstLine()->GetPage(), first);
    EXPECT_EQ(copy.GetFloatingFrames().FindByIdDeep(50)->GetFirstLine()->GetPage(), copy.GetBodyPages().GetPage(2));
    EXPECT_EQ(copy.GetFloatingFrames().FindById(51)->GetPage(), copy.GetWebPages().GetPage(1));
    EXPECT_EQ(copy.GetMasterFloatingFrames().FindById(52)->GetPage(), copy.GetMasterPages().GetPage(1));

    const auto* link = dynamic_cast<const CFieldHyper*>(copy.GetFields().FindById(1));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->GetLink().GetLength(), 10009);
    EXPECT_EQ(link->GetTarget(), L"_top");
    const auto* input = dynamic_cast<const CFieldRecord*>(copy.GetFields().FindByName(L"to"));
    ASSERT_TRUE(input);
    EXPECT_EQ(input->GetDirection(), L"Name");
    EXPECT_TRUE(input->IsProtected());
    ASSERT_TRUE(copy.GetBookmarks().FindByName(L"here"));
    EXPECT_EQ(copy.GetPageNumbering().GetEntry(0)->fontFace, L"바탕");
    EXPECT_EQ(copy.GetBodyPages().GetPage(2)->GetFirstLine()->GetCellCount(), 3000 + 6);
}
