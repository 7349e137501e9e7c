#include "ModelTesting.h"

#include "framework/core/Archive.h"
#include "framework/core/File.h"
#include "model/DocBody.h"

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
}
