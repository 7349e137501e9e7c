#include "DocumentFixture.h"
#include "imaging/store/PictureStore.h"

namespace
{
// Two pictures of one pixel that differ in their colour.
std::string MakeGif(char red)
{
    return std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13) + red +
           std::string("\x00\x00\xff\xff\xff,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;", 25);
}

using BackgroundTest = CDocumentTest;
using StoredPicturesTest = CEditorTest;

} // namespace

TEST_F(BackgroundTest, APictureKeepsTheColourAndAColourClearsThePicture)
{
    const CString path = folder.Write(L"back.gif", MakeGif('\x10'));
    document.SetBackgroundColor(RGB(1, 2, 3));
    ASSERT_TRUE(document.SetBackgroundImage(path, RGB(9, 9, 9)));
    const int id = document.GetBackgroundPictureId();
    ASSERT_NE(id, 0);
    EXPECT_EQ(document.GetBackgroundColor(), RGB(1, 2, 3));
    EXPECT_TRUE(document.HasFlag(DF_BACKGROUND_PICTURE));

    // The same picture again is one entry with two uses.
    ASSERT_TRUE(document.SetBackgroundImage(path, RGB(9, 9, 9)));
    EXPECT_EQ(document.GetBackgroundPictureId(), id);
    EXPECT_EQ(document.GetPictures().GetCount(), 1);
    EXPECT_EQ(document.GetPictures().FindById(id)->GetDocumentCount(), 2);

    // What cannot be read leaves the background as it was.
    for (const CString& bad : {folder.PathOf(L"missing.gif"), folder.Write(L"empty.gif", "")})
    {
        EXPECT_FALSE(document.SetBackgroundImage(bad, RGB(9, 9, 9))) << ToUtf8(bad);
        EXPECT_EQ(document.GetBackgroundPictureId(), id);
        EXPECT_EQ(document.GetBackgroundPath(), path);
    }

    ASSERT_TRUE(document.SetBackgroundImage({}, RGB(4, 5, 6)));
    EXPECT_EQ(document.GetBackgroundPictureId(), 0);
    EXPECT_EQ(document.GetBackgroundColor(), RGB(4, 5, 6));
    EXPECT_FALSE(document.HasFlag(DF_BACKGROUND_PICTURE));
}

TEST_F(StoredPicturesTest, PicturesOfACellAndOfAFormControlAreSavedWithTheDocument)
{
    const CString cell = folder.Write(L"cell.gif", MakeGif('\x20'));
    const CString button = folder.Write(L"button.gif", MakeGif('\x30'));
    editor.PutHtml(L"<table border=1><tr><td background=\"" + cell +
                   L"\">x</td></tr></table><form><input "
                   L"type=\"image\" src=\"" +
                   button + L"\"></form>");
    const CString saved = folder.PathOf(L"saved.tvd");
    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", saved, CString(L"TVD")));

    CHostedEditor reopened;
    ASSERT_TRUE(reopened.Call<bool>(L"OpenFileDirect", saved));
    // The cell keeps its file's bytes; the button keeps the picture that the form decoded.
    const CPictureStore& pictures = reopened.GetDocument().GetPictures();
    EXPECT_EQ(pictures.CountSavedEntries(), 2);
    EXPECT_EQ(std::ranges::count_if(pictures.GetEntries(),
                                    [](const auto& entry) {
                                        return entry->GetType() == PictureType::Gif &&
                                               AsChars(CGlobalLock(entry->GetData()).GetBytes()) == MakeGif('\x20');
                                    }),
              1);
}
