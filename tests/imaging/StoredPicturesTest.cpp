#include "framework/core/File.h"
#include "framework/core/Module.h"
#include "imaging/codecs/Dib.h"
#include "imaging/codecs/Picture.h"
#include "support/HostedEditor.h"

#include <gtest/gtest.h>

namespace
{
using StoredPicturesTest = CEditorTest;

ByteVector ReadTestPicture(std::wstring_view name)
{
    return ReadFileBytes(GetFolderOf(GetModulePath()) + L"pictures\\" + name).value();
}

size_t CountOccurrences(std::string_view text, std::string_view part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The pixels near a colour, which the page's own JPEG coding leaves a little off.
int CountNear(const CDib& dib, COLORREF colour)
{
    constexpr int kTolerance = 24;
    int count = 0;
    for (int y = 0; y < dib.GetHeight(); ++y)
        for (int x = 0; x < dib.GetWidth(); ++x)
        {
            const RGBQUAD found = dib.GetColour(x, y);
            count += std::abs(found.rgbRed - GetRValue(colour)) < kTolerance &&
                     std::abs(found.rgbGreen - GetGValue(colour)) < kTolerance &&
                     std::abs(found.rgbBlue - GetBValue(colour)) < kTolerance;
        }
    return count;
}
} // namespace

// A picture that two places show is kept once, with the bytes of its file; the document needs the files no longer.
TEST_F(StoredPicturesTest, TheSameJpegTwiceIsSavedOnceAsItCame)
{
    const ByteVector jpeg = ReadTestPicture(L"orange.jpg");
    const CString jpegPath = folder.Write(L"orange.jpg", jpeg);
    const CString bmpPath = folder.Write(L"blue.bmp", ReadTestPicture(L"blue.bmp"));
    for (const auto& [field, path] : {std::pair{L"first", jpegPath}, {L"second", jpegPath}, {L"third", bmpPath}})
    {
        editor.Call(L"MoveCaret", false);
        ASSERT_TRUE(editor.Call<bool>(L"CreateField", CString(field), CString(L"here"), false, true));
        ASSERT_TRUE(editor.Call<bool>(L"InsertPictureInField", CString(field), path, false)) << ToUtf8(field);
    }
    const CString saved = folder.PathOf(L"pictures.tvd");
    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", saved, CString(L"TVD")));
    ASSERT_TRUE(DeleteFileW(jpegPath.c_str()) && DeleteFileW(bmpPath.c_str()));
    EXPECT_EQ(CountOccurrences(AsChars(ReadFileBytes(saved).value()), AsChars(jpeg)), 1u);

    CHostedEditor reopened;
    ASSERT_TRUE(reopened.Call<bool>(L"OpenFileDirect", saved));
    const CString page = folder.PathOf(L"page.jpg");
    ASSERT_TRUE(reopened.Call<bool>(L"SavePageToImageFile", 1, page, 100));
    const DecodeResult shown = DecodePictureBytes(ReadFileBytes(page).value());
    const CDib dib(shown.picture.Get());
    ASSERT_TRUE(dib);
    constexpr int kPicturePixels = 40 * 30;
    EXPECT_GT(CountNear(dib, RGB(250, 140, 20)), 2 * kPicturePixels * 8 / 10);
    EXPECT_LT(CountNear(dib, RGB(250, 140, 20)), 2 * kPicturePixels * 12 / 10);
    EXPECT_GT(CountNear(dib, RGB(20, 40, 230)), kPicturePixels * 8 / 10);
    EXPECT_LT(CountNear(dib, RGB(20, 40, 230)), kPicturePixels * 12 / 10);
}
