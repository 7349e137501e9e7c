#include "framework/core/NamedPaths.h"
#include "framework/core/CodePage.h"

#include <gtest/gtest.h>

TEST(NamedPaths, EverySpellingOfAShareIsSeenAndOnlyLocalPathsAndKnownSchemesOpen)
{
    struct Case
    {
        const wchar_t* path;
        PathReach reach;
        const wchar_t* machine;
        bool opens;
    };
    const Case cases[] = {
        {L"C:\\pictures\\a.gif", PathReach::Local, L"", true},
        {L"c:/pictures/a.gif", PathReach::Local, L"", true},
        {L"pictures\\a.gif", PathReach::Local, L"", true},
        {L"\\pictures\\a.gif", PathReach::Local, L"", true},
        {L"file:///C:/pictures/a.gif", PathReach::Local, L"", true},
        {L"file://C:/a.gif", PathReach::Local, L"", true},
        {L"file:///C|/a.gif", PathReach::Local, L"", true},
        {L"file:C:\\a.gif", PathReach::Local, L"", true},
        {L"http://host.test/a.gif", PathReach::Local, L"", true},
        {L"HTTPS://host.test/a.gif", PathReach::Local, L"", true},
        {L"ftp://host.test/a.gif", PathReach::Local, L"", true},
        {L"cid:part1@mail.test", PathReach::Local, L"", true},
        {L"\\\\?\\C:\\a.gif", PathReach::Local, L"", true},
        {L"\\\\.\\C:\\a.gif", PathReach::Local, L"", true},

        {L"\\\\Evil.test\\share\\t.png", PathReach::OtherMachine, L"evil.test", false},
        {L"//evil.test/share/t.png", PathReach::OtherMachine, L"evil.test", false},
        {L"\\/evil.test/share/t.png", PathReach::OtherMachine, L"evil.test", false},
        {L"/\\evil.test\\share", PathReach::OtherMachine, L"evil.test", false},
        {L"\\\\\\evil.test\\share", PathReach::OtherMachine, L"evil.test", false},
        {L"  \t\\\\evil.test\\share", PathReach::OtherMachine, L"evil.test", false},
        {L"\\\\10.0.0.1\\share", PathReach::OtherMachine, L"10.0.0.1", false},
        {L"\\\\localhost\\c$\\a.gif", PathReach::OtherMachine, L"localhost", false},
        {L"\\\\?\\UNC\\evil.test\\share\\t.png", PathReach::OtherMachine, L"evil.test", false},
        {L"//?/unc/evil.test/share", PathReach::OtherMachine, L"evil.test", false},
        {L"\\\\.\\UNC\\evil.test\\share", PathReach::OtherMachine, L"evil.test", false},
        {L"\\??\\UNC\\evil.test\\share", PathReach::OtherMachine, L"evil.test", false},
        {L"file://evil.test/share/t.png", PathReach::OtherMachine, L"evil.test", false},
        {L"FILE://evil.test\\share", PathReach::OtherMachine, L"evil.test", false},
        {L"file:\\\\evil.test\\share", PathReach::OtherMachine, L"evil.test", false},
        {L"file:////evil.test/share/t.png", PathReach::OtherMachine, L"evil.test", false},
        {L"file://///evil.test/share/t.png", PathReach::OtherMachine, L"evil.test", false},
        {L"%5C%5Cevil.test%5Cshare", PathReach::OtherMachine, L"evil.test", false},
        {L"file:%2F%2Fevil.test/share", PathReach::OtherMachine, L"evil.test", false},
        {L"file://%2Fevil.test/share", PathReach::OtherMachine, L"%2fevil.test", false},
        {L"%255C%255Cevil.test%255Cshare", PathReach::OtherMachine, L"evil.test", false},
        {L"%u005C%u005Cevil.test\\share", PathReach::OtherMachine, L"evil.test", false},

        {L"\\\\.\\pipe\\name", PathReach::Device, L"", false},
        {L"\\\\?\\GLOBALROOT\\Device\\Mup\\evil.test\\share", PathReach::Device, L"", false},
        {L"\\\\.\\PhysicalDrive0", PathReach::Device, L"", false},

        {L"mhtml:file://C:/a.mht!a.gif", PathReach::Local, L"", false},
        {L"mk:@MSITStore:C:\\a.chm::/a.gif", PathReach::Local, L"", false},
        {L"javascript:alert(1)", PathReach::Local, L"", false},
    };
    for (const Case& test : cases)
    {
        EXPECT_EQ(GetPathReach(test.path), test.reach) << ToUtf8(test.path);
        EXPECT_EQ(GetMachineOf(test.path), test.machine) << ToUtf8(test.path);
        EXPECT_EQ(MayOpenNamedPath(test.path), test.opens) << ToUtf8(test.path);
    }
}

TEST(NamedPaths, AChosenPathOpensItsOwnMachineWhileItLasts)
{
    const wchar_t* page = L"\\\\files.test\\docs\\page.htm";
    EXPECT_FALSE(MayOpenNamedPath(L"\\\\FILES.test\\docs\\a.gif"));
    {
        const CChosenPath chosen(page);
        const CChosenPath local(L"C:\\a.htm"); // nothing to remember
        EXPECT_TRUE(MayOpenNamedPath(L"\\\\FILES.test\\docs\\a.gif"));
        EXPECT_TRUE(MayOpenNamedPath(L"file://files.test/docs/b.gif"));
        EXPECT_FALSE(MayOpenNamedPath(L"\\\\evil.test\\share\\t.png"));
        EXPECT_FALSE(MayOpenNamedPath(L"\\\\.\\pipe\\files.test"));
        {
            const CChosenPath other(L"//evil.test/share");
            EXPECT_TRUE(MayOpenNamedPath(L"\\\\evil.test\\share\\t.png"));
        }
        EXPECT_FALSE(MayOpenNamedPath(L"\\\\evil.test\\share\\t.png"));
        EXPECT_TRUE(MayOpenNamedPath(L"\\\\files.test\\docs\\a.gif"));
    }
    EXPECT_FALSE(MayOpenNamedPath(L"\\\\files.test\\docs\\a.gif"));
}

TEST(NamedPaths, AReceivedMessageOpensOnlyItsOwnFolderOfTheLocalDisks)
{
    const wchar_t* folder = L"C:\\temp\\msg\\7";
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"C:\\temp\\msg\\7\\page.files\\a.gif", true},
        {L"c:/TEMP/msg/7/page.files/a.gif", true},
        {L"file:///C:/temp/msg/7/a.gif", true},
        {L"file:///C:/temp/msg/7/a%20b.gif", true},
        {L"http://host.test/a.gif", true},
        {L"cid:part1@mail.test", true},

        {L"C:\\Users\\me\\private.png", false},
        {L"file:///C:/Users/me/private.png", false},
        {L"file://C:/Users/me/private.png", false},
        {L"file:///C|/Users/me/private.png", false},
        {L"file:C:\\Users\\me\\private.png", false},
        {L"\\\\?\\C:\\Users\\me\\private.png", false},
        {L"\\\\.\\C:\\Users\\me\\private.png", false},
        {L"D:\\private.png", false},
        {L"C:\\temp\\msg\\7\\..\\8\\a.gif", false},
        {L"C:\\temp\\msg\\7\\%2e%2e\\8\\a.gif", false},
        {L"file:///C:/temp/msg/7/%252e%252e/8/a.gif", false},
        {L"C:\\temp\\msg\\70\\a.gif", false},
        {L"\\Users\\me\\private.png", false},
    };
    {
        const CReceivedContent message(folder);
        for (const auto& [path, opens] : cases)
        {
            EXPECT_EQ(MayOpenNamedPath(path), opens) << ToUtf8(path);
            EXPECT_EQ(IsRefusedAsReceived(path), !opens) << ToUtf8(path);
        }
        EXPECT_FALSE(IsRefusedAsReceived(L"\\\\evil.test\\share\\t.png")) << "a share is refused for what it is";
    }
    // What the host or the user opens keeps its local pictures.
    EXPECT_TRUE(MayOpenNamedPath(L"C:\\Users\\me\\private.png"));
    EXPECT_FALSE(IsRefusedAsReceived(L"C:\\Users\\me\\private.png"));
    const CReceivedContent withoutFolder(L"");
    EXPECT_FALSE(MayOpenNamedPath(L"C:\\temp\\msg\\7\\a.gif"));
    EXPECT_FALSE(MayOpenNamedPath(L"\\\\?\\C:\\temp\\msg\\7\\a.gif"));
}
