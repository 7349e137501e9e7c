#include "framework/core/File.h"
#include "framework/core/Module.h"
#include "support/HostedEditor.h"
#include "support/Input.h"

#include <gtest/gtest.h>

namespace
{
using AnimationTest = CEditorTest;

constexpr COLORREF kShown[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};

ByteVector ReadTestPicture(std::wstring_view name)
{
    return ReadFileBytes(GetFolderOf(GetModulePath()) + L"pictures\\" + name).value();
}

std::optional<CPoint> FindColour(const CScreenshot& shot, COLORREF colour)
{
    const CRect bounds = shot.GetBounds();
    for (int y = bounds.top; y < bounds.bottom; ++y)
        for (int x = bounds.left; x < bounds.right; ++x)
            if (shot.At({x, y}) == colour)
                return CPoint(x, y);
    return std::nullopt;
}
} // namespace

// The images follow each other in the order of the file, and the first comes back after the last.
TEST_F(AnimationTest, AGifOfThreeImagesRunsThroughThemAndStartsOver)
{
    const CString path = folder.Write(L"animated.gif", ReadTestPicture(L"animated.gif"));
    editor.PutHtml(L"<p>An animation: <img src=\"" + path + L"\" width=40 height=40></p>");
    std::optional<CPoint> place;
    ASSERT_TRUE(PumpUntil([&] {
        const CScreenshot shot = editor.CaptureView();
        for (const COLORREF colour : kShown)
            if ((place = FindColour(shot, colour)))
                return true;
        return false;
    }));
    // Inside the picture, clear of its edges.
    place->Offset(10, 10);

    std::vector<COLORREF> seen;
    PumpUntil(
        [&] {
            const COLORREF now = editor.CaptureView().At(*place);
            if (seen.empty() || seen.back() != now)
                seen.push_back(now);
            return seen.size() >= 5;
        },
        10000);
    ASSERT_GE(seen.size(), 5u);
    const size_t first = std::ranges::find(kShown, seen.front()) - std::begin(kShown);
    ASSERT_LT(first, std::size(kShown));
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], kShown[(first + i) % std::size(kShown)]) << i;
}
