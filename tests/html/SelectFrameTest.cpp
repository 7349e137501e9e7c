#include "html/forms/SelectFrameDlg.h"

#include <gtest/gtest.h>

TEST(SelectFrameTest, ListsTheFramesOfAFrameset)
{
    CSelectFrameDlg dialog(nullptr, L"", L"http://h/a/b/", L"http://h/a/b/index.htm");
    EXPECT_TRUE(dialog.ScanFrameset("<html><frameset cols=\"20%,*\"><frame name=menu src=\"m.htm\">"
                                    "<script type=x><frame name=hidden src=x.htm></script>"
                                    "<frameset rows=\"1,2\"><frame src=\"../top.htm\"></frameset>"
                                    "<frame name=main></frameset><frame name=after src=z.htm></html>"));
    EXPECT_EQ(dialog.GetFrameNames(), (std::vector<CString>{L"menu", L"", L"main"}));
    EXPECT_EQ(dialog.GetFrameSources(), (std::vector<CString>{L"m.htm", L"../top.htm", L""}));

    // The start needs attributes.
    EXPECT_FALSE(dialog.ScanFrameset("<frameset><frame src=a.htm></frameset>"));
    EXPECT_FALSE(dialog.ScanFrameset("<p>no frames</p>"));
}

TEST(SelectFrameTest, ResolvesSourcesAgainstTheBase)
{
    const CSelectFrameDlg dialog(nullptr, L"", L"http://h/a/b/", L"");
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"../c.htm", L"http://h/a/c.htm"},       {L"./c.htm", L"http://h/a/b/c.htm"},
        {L".\\.\\c.htm", L"http://h/a/b/c.htm"},  {L"../", L"http://h/a/"},
        {L"/x/y.htm", L"http://h/x/y.htm"},       {L"c.htm", L"http://h/a/b/c.htm"},
        {L"https://o/p.htm", L"https://o/p.htm"}, {L"d:\\w\\p.htm", L"d:\\w\\p.htm"},
        {L"d:/w/p.htm", L"d:/w/p.htm"},
    };
    for (const auto& [source, resolved] : cases)
        EXPECT_EQ(dialog.ResolveSource(source), CString(resolved)) << source;

    const CSelectFrameDlg local(nullptr, L"", L"c:\\pages\\", L"");
    EXPECT_EQ(local.ResolveSource(L"..\\p.htm"), CString(L"c:\\p.htm"));
}
