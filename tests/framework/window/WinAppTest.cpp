#include "WindowFixture.h"

#include "framework/gdi/DC.h"

namespace
{
class WinAppTest : public WindowFixture
{
protected:
    WinAppTest() { app.SetRegistryKey(L"Framework Tests"); }
    ~WinAppTest() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Framework Tests"); }
};
} // namespace

TEST_F(WinAppTest, TheProfileKeepsValuesByTheirType)
{
    app.WriteProfileInt(L"Section", L"Number", -5);
    app.WriteProfileString(L"Section", L"Text", L"글꼴");
    app.WriteProfileString(L"Section", L"Empty", L"");

    EXPECT_EQ(app.GetProfileInt(L"Section", L"Number", 0), -5);
    EXPECT_EQ(app.GetProfileString(L"Section", L"Text"), L"글꼴");
    EXPECT_EQ(app.GetProfileString(L"Section", L"Empty", L"fallback"), L"");
    EXPECT_EQ(app.GetProfileInt(L"Section", L"Text", 9), 9);

    app.DeleteProfileSection(L"Section");
    EXPECT_EQ(app.GetProfileString(L"Section", L"Text", L"fallback"), L"fallback");
}

TEST_F(WinAppTest, RecentFilesAreLimitedUniqueAndSaved)
{
    app.LoadStdProfileSettings(2);
    for (const wchar_t* path : {L"C:\\a", L"C:\\b", L"C:\\c", L"C:\\B"})
        app.AddToRecentFileList(path);
    app.ExitInstance();
    app.LoadStdProfileSettings(4);
    app.ExitInstance();
    EXPECT_EQ(app.GetProfileString(L"Recent File List", L"File1"), L"C:\\B");
    EXPECT_EQ(app.GetProfileString(L"Recent File List", L"File2"), L"C:\\c");
    EXPECT_EQ(app.GetProfileString(L"Recent File List", L"File3"), L"");
}

TEST_F(WinAppTest, TheChosenPrinterKeepsItsSettings)
{
    const CPrinterSettings standard = app.GetPrinterDeviceDefaults().Clone();
    ASSERT_FALSE(standard.IsEmpty());
    const CGlobalLock lock(standard.GetDevMode());
    DEVMODEW& mode = *lock.As<DEVMODEW>();
    mode.dmFields |= DM_ORIENTATION;
    mode.dmOrientation = DMORIENT_LANDSCAPE;
    app.SelectPrinter(CPrinterSettings::FromDevice(standard.GetDeviceName(), L"FILE:", mode));

    CPrintDialog job;
    ASSERT_TRUE(job.GetDefaults());
    EXPECT_EQ(job.GetPrinter().GetDeviceName(), standard.GetDeviceName());
    CDC printer;
    ASSERT_TRUE(printer.Attach(job.CreatePrinterDC()));
    EXPECT_GT(printer.GetDeviceCaps(HORZSIZE), printer.GetDeviceCaps(VERTSIZE));
}

TEST_F(WinAppTest, AWorkerCanUseTheWindowsOfTheThreadThatWaitsForIt)
{
    CWinThread worker;
    ASSERT_TRUE(worker.Start([this] {
        host.SendMessage(WM_SETTEXT, 0, L"Done");
        throw std::bad_alloc();
    }));
    worker.WaitPumpingMessages();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(host.GetWindowText(), L"Done");
}
