#include "html/reader/DefaultStyle.h"
#include "document/EditorState.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

TEST(DefaultStyleTest, TheHostsDeclarationsGiveTheDefaultLook)
{
    DefaultStyleSource style;
    ASSERT_TRUE(ParseDefaultStyleSource(
        L"font-family:굴림; font-size:12pt; line-height:1.5; margin-top:5px; margin-bottom:10px", style));
    EXPECT_EQ(style.fontName, CString(L"굴림"));
    EXPECT_EQ(style.fontSize, 12);
    EXPECT_EQ(style.lineSpacingKind, LineSpacingKind::Percent);
    EXPECT_EQ(style.lineSpacing, 150);
    EXPECT_EQ(style.topMargin, 5);
    EXPECT_EQ(style.bottomMargin, 10);

    ASSERT_TRUE(ParseDefaultStyleSource(L"p { font-size: 9pt }", style));
    EXPECT_EQ(style.fontSize, 9);
    EXPECT_FALSE(style.fontName);
    EXPECT_FALSE(style.topMargin);
}

TEST(DefaultStyleTest, OtherDeclarationsGiveNothingAndChangeNoDefault)
{
    CEditorState& state = GetEditorState();
    const CString fontName = state.defaultFontName;
    const int fontSize = state.defaultFontSize;
    DefaultStyleSource style;
    EXPECT_FALSE(ParseDefaultStyleSource(L"color:red; text-align:center", style));
    EXPECT_FALSE(style.fontName || style.fontSize || style.lineSpacing || style.topMargin || style.bottomMargin);
    EXPECT_EQ(state.defaultFontName, fontName);
    EXPECT_EQ(state.defaultFontSize, fontSize);
}
