#include "ModelTesting.h"

#include "framework/core/Handle.h"
#include "model/field/FieldList.h"
#include "support/TempFolder.h"

namespace
{
// Makes a batch file the program that opens web pages, while it lives.
class CStubBrowser
{
public:
    explicit CStubBrowser(const CTempFolder& folder) : m_folder(folder), m_oldClass(ReadDefault(L".htm"))
    {
        const CString script = folder.Write(L"browser.bat", "@echo off\r\n"
                                                            "echo [%1]>\"%~dp0arguments.txt\"\r\n"
                                                            "echo [%2]>>\"%~dp0arguments.txt\"\r\n");
        SetDefault(L".htm", kClass);
        SetDefault(CString(kClass) + L"\\shell\\open\\command", L"\"" + script + L"\" %1");
    }
    CStubBrowser(const CStubBrowser&) = delete;
    CStubBrowser& operator=(const CStubBrowser&) = delete;
    ~CStubBrowser()
    {
        RegDeleteTreeW(HKEY_CLASSES_ROOT, kClass);
        if (m_oldClass)
            SetDefault(L".htm", *m_oldClass);
        else
            RegDeleteKeyW(HKEY_CLASSES_ROOT, L".htm");
    }

    // What the program was given, one argument a line; empty when it was not started within a few seconds.
    std::string WaitForArguments() const
    {
        for (int tries = 0; tries < 100; ++tries)
        {
            const std::string text = m_folder.Read(L"arguments.txt");
            if (std::ranges::count(text, '\n') == 2)
                return text;
            Sleep(50);
        }
        return {};
    }

private:
    static constexpr const wchar_t* kClass = L"SkrivoTestPage";

    static std::optional<CString> ReadDefault(const CString& key)
    {
        wchar_t value[4096];
        DWORD size = sizeof value;
        if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) !=
            ERROR_SUCCESS)
            return std::nullopt;
        return CString(value);
    }

    static void SetDefault(const CString& key, const CString& value)
    {
        RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, value.c_str(),
                        static_cast<DWORD>((value.GetLength() + 1) * sizeof(wchar_t)));
    }

    const CTempFolder& m_folder;
    std::optional<CString> m_oldClass;
};
} // namespace

TEST(Link, AWebAddressReachesTheBrowserAsOneArgument)
{
    const CTempFolder folder;
    const CStubBrowser browser(folder);
    OpenUrlInBrowser(L"http://h/a b\" --x");
    // The batch file's echo expands what looks like variables, so only the shape of the argument is compared.
    const std::string arguments = browser.WaitForArguments();
    EXPECT_TRUE(arguments.starts_with("[\"http://h/a")) << arguments;
    EXPECT_TRUE(arguments.ends_with("--x\"]\r\n[]\r\n")) << arguments;
    EXPECT_EQ(std::ranges::count(arguments, ' '), 0) << arguments;
}

TEST(Link, AnAddressThatLooksLikeASwitchStartsNothing)
{
    const CTempFolder folder;
    const CStubBrowser browser(folder);
    for (const wchar_t* address : {L"-x", L"/x"})
        OpenUrlInBrowser(address);
    Sleep(500);
    EXPECT_EQ(folder.Read(L"arguments.txt"), "");
}
