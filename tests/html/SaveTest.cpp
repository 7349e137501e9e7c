#include "HtmlDocumentFixture.h"
#include "framework/core/File.h"
#include "framework/core/ScopeGuard.h"
#include "html/tree/HtmlExport.h"
#include "html/tree/HtmlFileWriter.h"
#include "html/writer/HtmlPictureFiles.h"
#include "imaging/codecs/Dib.h"
#include "imaging/store/PictureStore.h"
#include "model/frame/PictureFrame.h"

#include <map>

namespace
{
// 1 by 1 pixel; the second differs in its colours.
constexpr char kBlackGifBytes[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00\x01"
                                  "\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
constexpr char kWhiteGifBytes[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00,\x00\x00\x00\x00\x01"
                                  "\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
constexpr std::string_view kBlackGif(kBlackGifBytes, sizeof kBlackGifBytes - 1);
constexpr std::string_view kWhiteGif(kWhiteGifBytes, sizeof kWhiteGifBytes - 1);

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}
} // namespace

class SaveTest : public CHtmlDocumentTest
{
protected:
    std::string Save(const CString& charset)
    {
        context.exportCharset = charset;
        EXPECT_TRUE(CHtmlFileWriter::SaveHtmlFile(folder.PathOf(L"a.htm"), document));
        return folder.Read(L"a.htm");
    }

    std::unique_ptr<CPictureFrame> PictureFrom(const CString& path)
    {
        auto frame = document.NewPictureFrame();
        frame->SetSource(path);
        frame->SetRect({0, 0, 300, 300});
        return frame;
    }
};

TEST_F(SaveTest, UnicodeFilesStartWithAByteOrderMark)
{
    Put(L"\ud55c x");
    const std::string bytes = Save(L"utf-8");
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF<html"));
    EXPECT_TRUE(Contains(bytes, "charset=utf-8\""));
    EXPECT_TRUE(Contains(bytes, "\xED\x95\x9C x"));
}

TEST_F(SaveTest, KoreanFilesHoldWhatTheirCodePageCannotAsReferences)
{
    Put(L"\ud55c\u0915");
    const std::string korean = Save(L"euc-kr");
    EXPECT_TRUE(korean.starts_with("<html"));
    EXPECT_TRUE(Contains(korean, "\xC7\xD1&#2325;"));

    // A charset of no known code page is written as, and named, euc-kr.
    const std::string unknown = Save(L"x-no-such-charset");
    EXPECT_TRUE(Contains(unknown, "charset=euc-kr\""));
    EXPECT_TRUE(Contains(unknown, "\xC7\xD1&#2325;"));
    EXPECT_EQ(context.exportCharset, L"x-no-such-charset");

    // A charset whose code page has no byte form here (UTF-16 has none) is written the same way, never as nothing.
    for (const wchar_t* unwritable : {L"utf-16", L"unicode", L"unicodeFFFE"})
    {
        const std::string page = Save(unwritable);
        EXPECT_TRUE(Contains(page, "charset=euc-kr\"")) << ToUtf8(unwritable);
        EXPECT_TRUE(Contains(page, "\xC7\xD1&#2325;")) << ToUtf8(unwritable);
    }
}

TEST_F(SaveTest, NoPathNoFile)
{
    EXPECT_FALSE(CHtmlFileWriter::SaveHtmlFile(L"", document));
}

TEST_F(SaveTest, LocalPicturesAreCopiedBesideThePageUnderFreeNames)
{
    CreateDirectoryW(folder.PathOf(L"one").c_str(), nullptr);
    CreateDirectoryW(folder.PathOf(L"two").c_str(), nullptr);
    CreateDirectoryW(folder.PathOf(L"web").c_str(), nullptr);
    const CString first = folder.Write(L"one\\sun.gif", kBlackGif);
    const CString second = folder.Write(L"two\\sun.gif", kWhiteGif);
    const CString text = folder.Write(L"one\\notes.gif", "not a picture");
    document.SetBaseUrl(folder.PathOf(L"web\\a.htm"));
    context.Reset();

    EXPECT_EQ(MakePictureReference(document, L"a", PictureFrom(first).get()), L"./a.files/sun.gif");
    EXPECT_EQ(MakePictureReference(document, L"a", PictureFrom(second).get()), L"./a.files/sun(1).gif");
    EXPECT_EQ(MakePictureReference(document, L"a", PictureFrom(first).get()), L"./a.files/sun.gif");
    EXPECT_EQ(MakePictureReference(document, L"a", PictureFrom(text).get()), text);
    EXPECT_EQ(folder.Read(L"web\\a.files\\sun.gif"), kBlackGif);
    EXPECT_EQ(folder.Read(L"web\\a.files\\sun(1).gif"), kWhiteGif);
    EXPECT_FALSE(FileExists(folder.PathOf(L"web\\a.files\\notes.gif")));
    EXPECT_EQ(context.writtenFiles.GetCount(), 2);

    // Saved again, the page takes the copies that are there: only a changed picture is copied anew.
    context.localUploadPath = L"http://h/up/";
    context.Reset();
    EXPECT_EQ(MakePictureReference(document, L"a", PictureFrom(first).get()), L"http://h/up/sun.gif");
    EXPECT_EQ(MakePictureReference(document, L"a", PictureFrom(second).get()), L"http://h/up/sun(1).gif");
    folder.Write(L"one\\sun.gif", std::string(kWhiteGif) + "!");
    context.Reset();
    EXPECT_EQ(MakePictureReference(document, L"a", PictureFrom(first).get()), L"http://h/up/sun(2).gif");
    EXPECT_EQ(context.writtenFiles.GetCount(), 1);
}

TEST_F(SaveTest, APageWithTwoPicturesOfOneNameWritesBothFiles)
{
    CreateDirectoryW(folder.PathOf(L"one").c_str(), nullptr);
    CreateDirectoryW(folder.PathOf(L"two").c_str(), nullptr);
    int offset = 0;
    for (const CString& path : {folder.Write(L"one\\sun.gif", kBlackGif), folder.Write(L"two\\sun.gif", kWhiteGif)})
    {
        std::unique_ptr<CPictureFrame> frame = PictureFrom(path);
        frame->SetPlacement(FramePlacement::Inline);
        CLine& line = *document.GetFirstLine();
        CCharCell anchor = MakeCharCell(document.GetCharFormats(), 0, 0, CellKind::Anchor);
        anchor.SetObject(document, std::move(frame));
        line.GetCells().InsertAt(offset++, anchor);
        line.SetFlag(LineFlag::HasAnchors);
    }
    const std::string page = Save(L"utf-8");
    EXPECT_TRUE(Contains(page, "src=\"./a.files/sun.gif\"")) << page;
    EXPECT_TRUE(Contains(page, "src=\"./a.files/sun(1).gif\"")) << page;
    EXPECT_EQ(folder.Read(L"a.files\\sun.gif"), kBlackGif);
    EXPECT_EQ(folder.Read(L"a.files\\sun(1).gif"), kWhiteGif);
}

// A linked picture stands inside its link; a memo's text is its address, and every kind of link names its target.
TEST_F(SaveTest, ALinkedPictureIsWrittenInsideItsLink)
{
    const struct
    {
        LinkKind kind;
        const wchar_t* link;
        const char* written;
    } cases[] = {
        {LinkKind::WebAddress, L"www.h.test/p", "<a href=\"http://www.h.test/p\" target=\"frame\"><img "},
        {LinkKind::Memo, L"a note", "<a href=\"a note\" target=\"frame\"><img "},
    };
    for (const auto& test : cases)
    {
        CHtmlTestDocument page;
        page.context.picturesAsLocalPaths = true;
        std::unique_ptr<CPictureFrame> picture = page.document.NewPictureFrame();
        picture->SetSource(folder.Write(L"sun.gif", kBlackGif));
        picture->SetRect({0, 0, 300, 300});
        picture->SetPlacement(FramePlacement::Inline);
        CPictureFrame& frame = *picture;
        CLine& line = *page.document.GetFirstLine();
        CCharCell anchor = MakeCharCell(page.document.GetCharFormats(), 0, 0, CellKind::Anchor);
        anchor.SetObject(page.document, std::move(picture));
        line.GetCells().InsertAt(0, anchor);
        line.SetFlag(LineFlag::HasAnchors);
        auto link = std::make_unique<CFieldHyper>(test.kind, 0, L"", test.link, L"frame");
        link->SetName(kHyperlinkFieldName);
        page.document.GetFields().AddFrameField(std::move(link), frame);

        const std::string written = ToUtf8(page.Export(false, true).View());
        const size_t start = written.find(test.written);
        EXPECT_NE(start, std::string::npos) << written;
        EXPECT_NE(written.find("></a>", start), std::string::npos) << written;
    }
}

// A background picture is made anew beside the page; only a water mark is lightened, and a water mark is made anew even
// where pictures keep their local paths.
TEST_F(SaveTest, BackgroundPicturesAreEncodedAnewAndOnlyWaterMarksLightened)
{
    CreateDirectoryW(folder.PathOf(L"one").c_str(), nullptr);
    CreateDirectoryW(folder.PathOf(L"web").c_str(), nullptr);
    const CString source = folder.Write(L"one\\back.gif", kBlackGif);
    document.SetBaseUrl(folder.PathOf(L"web\\a.htm"));
    ASSERT_TRUE(document.SetBackgroundImage(source, kNoColor));
    const CPictureEntry* picture = document.GetPictures().FindById(document.GetBackgroundPictureId());
    ASSERT_TRUE(picture);

    context.Reset();
    const CString plain = MakeBackgroundReference(document, picture, false);
    ASSERT_TRUE(plain.StartsWith(L"./")) << plain.c_str();
    const std::string plainBytes = folder.Read(L"web\\" + plain.Mid(2));
    ASSERT_FALSE(plainBytes.empty());

    context.Reset();
    context.picturesAsLocalPaths = true;
    EXPECT_EQ(MakeBackgroundReference(document, picture, false), source);
    context.Reset();
    context.picturesAsLocalPaths = true;
    const CString mark = MakeBackgroundReference(document, picture, true);
    EXPECT_NE(mark, source);
    ASSERT_TRUE(FileExists(mark)) << mark.c_str();
    std::string markBytes;
    {
        CFile file(mark, FileMode::Read);
        const ByteVector bytes = file.ReadAtMost(4096);
        markBytes.assign(bytes.begin(), bytes.end());
    }
    EXPECT_NE(markBytes, plainBytes);
    context.picturesAsLocalPaths = false;
}

// Saved again and again, a page takes the files that its pictures encoded anew left last time; a picture of the same
// name with other bytes gets a numbered name of its own.
TEST_F(SaveTest, PicturesEncodedAnewAreWrittenOnceOverRepeatedSaves)
{
    for (const wchar_t* name : {L"one", L"two", L"web"})
        CreateDirectoryW(folder.PathOf(name).c_str(), nullptr);
    document.SetBaseUrl(folder.PathOf(L"web\\a.htm"));
    ASSERT_TRUE(document.SetBackgroundImage(folder.Write(L"one\\back.gif", kBlackGif), kNoColor));
    const CPictureEntry* background = document.GetPictures().FindById(document.GetBackgroundPictureId());
    ASSERT_TRUE(background);
    // Pictures whose files have gone since they were loaded.
    auto loaded = [&](const CString& path) {
        std::unique_ptr<CPictureFrame> frame = PictureFrom(path);
        EXPECT_TRUE(frame->GetSizedPicture(document.GetPictures()));
        DeleteFileW(path.c_str());
        return frame;
    };
    const std::unique_ptr<CPictureFrame> black = loaded(folder.Write(L"one\\sun.gif", kBlackGif));
    const std::unique_ptr<CPictureFrame> white = loaded(folder.Write(L"two\\sun.gif", kWhiteGif));

    CString backgroundReference;
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        context.Reset();
        const CString reference = MakeBackgroundReference(document, background, false);
        EXPECT_TRUE(reference.EndsWith(L"/back.gif")) << reference.c_str();
        if (round == 0)
            backgroundReference = reference;
        EXPECT_EQ(reference, backgroundReference);
        EXPECT_EQ(MakePictureReference(document, L"a", black.get()), L"./a.files/sun.gif");
        EXPECT_EQ(MakePictureReference(document, L"a", white.get()), L"./a.files/sun(1).gif");
    }
    // What the page's folders hold, each file as the page names it.
    std::vector<CString> written;
    for (CFileFind inner(folder.PathOf(L"web\\*")); inner.Next();)
    {
        for (CFileFind find(inner.GetFilePath() + L"\\*");
             inner.IsDirectory() && inner.GetFileName()[0] != L'.' && find.Next();)
        {
            if (!find.IsDirectory())
                written.push_back(L"./" + inner.GetFileName() + L"/" + find.GetFileName());
        }
    }
    std::ranges::sort(written);
    EXPECT_EQ(written, (std::vector<CString>{L"./a.files/sun(1).gif", L"./a.files/sun.gif", backgroundReference}))
        << ToUtf8(backgroundReference);
}

// In a folder of the export's own, a picture whose name is free is written there at once; one whose name is taken still
// gets a numbered name, or the file of the same bytes, and no draft is left behind.
TEST_F(SaveTest, PicturesEncodedIntoTheExportsOwnFolderKeepTheirNamesApart)
{
    for (const wchar_t* name : {L"one", L"two", L"three", L"own"})
        CreateDirectoryW(folder.PathOf(name).c_str(), nullptr);
    document.SetBaseUrl(folder.PathOf(L"own\\"));
    context.Reset();
    context.freshResourceFolder = true;
    const CScopeGuard endExport([&] { context.freshResourceFolder = false; });
    auto loaded = [&](const CString& path) {
        std::unique_ptr<CPictureFrame> frame = PictureFrom(path);
        EXPECT_TRUE(frame->GetSizedPicture(document.GetPictures()));
        DeleteFileW(path.c_str());
        return frame;
    };
    const std::unique_ptr<CPictureFrame> black = loaded(folder.Write(L"one\\sun.gif", kBlackGif));
    const std::unique_ptr<CPictureFrame> white = loaded(folder.Write(L"two\\sun.gif", kWhiteGif));
    const std::unique_ptr<CPictureFrame> blackAgain = loaded(folder.Write(L"three\\sun.gif", kBlackGif));
    EXPECT_EQ(MakePictureReference(document, L"a", black.get()), L"./a.files/sun.gif");
    EXPECT_EQ(MakePictureReference(document, L"a", white.get()), L"./a.files/sun(1).gif");
    EXPECT_EQ(MakePictureReference(document, L"a", blackAgain.get()), L"./a.files/sun.gif");

    std::vector<CString> written;
    for (CFileFind find(folder.PathOf(L"own\\a.files\\*")); find.Next();)
    {
        if (!find.IsDirectory())
            written.push_back(find.GetFileName());
    }
    std::ranges::sort(written);
    EXPECT_EQ(written, (std::vector<CString>{L"sun(1).gif", L"sun.gif"}));
    EXPECT_NE(folder.Read(L"own\\a.files\\sun.gif"), folder.Read(L"own\\a.files\\sun(1).gif"));
}

// The export's own folder is known from what the export wrote there. Pictures without a name of their own are numbered
// in turn, one file each; a file that the export did not write is still never written over, and the picture of its
// name goes beside it.
TEST_F(SaveTest, TheExportsOwnFolderHoldsEachPictureOnceUnderItsName)
{
    for (const wchar_t* name : {L"one", L"own", L"own\\a.files"})
        CreateDirectoryW(folder.PathOf(name).c_str(), nullptr);
    folder.Write(L"own\\a.files\\sun.gif", kWhiteGif);
    document.SetBaseUrl(folder.PathOf(L"own\\"));
    context.Reset();
    context.freshResourceFolder = true;
    const CScopeGuard endExport([&] { context.freshResourceFolder = false; });
    std::vector<std::unique_ptr<CPictureFrame>> frames;
    for (int i = 0; i < 4; ++i)
    {
        const CString path = folder.Write(L"one\\sun.gif", i % 2 ? kWhiteGif : kBlackGif);
        frames.push_back(PictureFrom(path));
        EXPECT_TRUE(frames.back()->GetSizedPicture(document.GetPictures()));
        DeleteFileW(path.c_str());
        if (i > 0)
            frames.back()->SetSource(L"");
    }

    std::vector<CString> references;
    for (const auto& frame : frames)
        references.push_back(MakePictureReference(document, L"a", frame.get()));
    EXPECT_EQ(references, (std::vector<CString>{L"./a.files/sun(1).gif", L"./a.files/img0001.gif",
                                                L"./a.files/img0002.gif", L"./a.files/img0003.gif"}));
    std::vector<CString> written;
    for (CFileFind find(folder.PathOf(L"own\\a.files\\*")); find.Next();)
        written.push_back(find.GetFileName());
    std::ranges::sort(written);
    EXPECT_EQ(written,
              (std::vector<CString>{L"img0001.gif", L"img0002.gif", L"img0003.gif", L"sun(1).gif", L"sun.gif"}));
    EXPECT_EQ(folder.Read(L"own\\a.files\\sun.gif"), kWhiteGif);
    EXPECT_EQ(context.writtenFiles.GetCount(), 4);
}

// Pictures without a usable name are numbered; editions 8 and 11 put the host's prefix before the number as it is,
// format characters included.
TEST_F(SaveTest, EncodedPicturesAreNumberedAfterThePrefixAsWritten)
{
    CreateDirectoryW(folder.PathOf(L"web").c_str(), nullptr);
    document.SetBaseUrl(folder.PathOf(L"web\\a.htm"));
    CDib colour(CSize(2, 2), 24);
    CDecodedPicture picture = colour.Detach();
    EXPECT_EQ(MakeEncodedPictureName(document, L"a", L"", nullptr), CString());
    EXPECT_EQ(MakeEncodedPictureName(document, L"a", L"D:\\pic\\sun.png", picture.Get()), L"sun.jpg");
    EXPECT_EQ(MakeEncodedPictureName(document, L"a", L"D:\\pic\\a:b.gif", picture.Get()).Left(3), L"img");

    document.SetCustomerCode(L"Edition8");
    context.pictureNamePrefix = L"p%s%d_";
    const CString name = MakeEncodedPictureName(document, L"a", L"", picture.Get());
    EXPECT_TRUE(name.StartsWith(L"p%s%d_")) << name.c_str();
    EXPECT_TRUE(name.EndsWith(L".jpg")) << name.c_str();
    EXPECT_EQ(name.GetLength(), 6 + 3 + 4) << name.c_str();
    context.pictureNamePrefix.Empty();
    document.SetCustomerCode(L"");
}

using HostedPictureTest = CEditorHostTest;

// The host's own round trip: the page that the editor gives names a local picture beside its temporary copy, and put
// back into the editor that page must bring the picture with it, again and again.
TEST_F(HostedPictureTest, APageTakenFromTheEditorAndPutBackKeepsItsLocalPicture)
{
    const CString picture = folder.Write(L"sun.gif", kBlackGif);
    CHostedEditor editor;
    editor.Set(L"HTMLText", CVariant(CString(L"<p>a<img src=\"") + picture + L"\">b</p>"));
    for (int round = 0; round < 2; ++round)
    {
        const CString page = editor.Call<CString>(L"GetHtmlSrc");
        const CString copy = editor.GetDocument().GetBaseUrl() + L"tavotemp.files\\sun.gif";
        EXPECT_TRUE(page.Contains(L"src=\"./tavotemp.files/sun.gif\"")) << round << page.c_str();
        const std::optional<ByteVector> bytes = ReadFileBytes(copy);
        ASSERT_TRUE(bytes) << round << copy.c_str();
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), kBlackGif) << round;
        editor.Set(L"HTMLText", CVariant(page));
    }
}

// A page of many local pictures, more than one folder takes: each reference of the page that the editor gives reaches
// the copy of its own picture.
TEST_F(HostedPictureTest, EachPictureOfALongPageIsReachedFromIt)
{
    constexpr int kPictures = 300;
    CString page = L"<p>";
    for (int i = 0; i < kPictures; ++i)
        page +=
            L"<img src=\"" + folder.Write(L"p" + CString::FromInt(i) + L".gif", i % 2 ? kWhiteGif : kBlackGif) + L"\">";
    CHostedEditor editor;
    editor.Set(L"HTMLText", CVariant(page + L"</p>"));
    const CString html = editor.Call<CString>(L"GetHtmlSrc");
    const CString base = editor.GetDocument().GetBaseUrl();

    std::map<CString, int> filesInFolder;
    int start = 0;
    for (int i = 0; i < kPictures; ++i)
    {
        start = html.Find(L"src=\"./", start);
        ASSERT_GE(start, 0) << i;
        start += 7;
        CString reference = html.Mid(start, html.Find(L'"', start) - start);
        EXPECT_TRUE(reference.EndsWith(L"/p" + CString::FromInt(i) + L".gif")) << ToUtf8(reference);
        reference.Replace(L'/', L'\\');
        const std::optional<ByteVector> bytes = ReadFileBytes(base + reference);
        ASSERT_TRUE(bytes) << ToUtf8(reference);
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), i % 2 ? kWhiteGif : kBlackGif) << i;
        ++filesInFolder[GetFolderOf(base + reference)];
    }
    // No folder holds them all, so that writing each costs the same.
    EXPECT_GT(filesInFolder.size(), 1u);
    for (const auto& [each, count] : filesInFolder)
        EXPECT_LT(count, kPictures / 2) << ToUtf8(each);
}
