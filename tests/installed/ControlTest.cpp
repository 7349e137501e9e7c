// The built library, with none of its code linked in. This is also what runs in 32 bits.

#include "framework/core/File.h"
#include "framework/core/Handle.h"
#include "framework/core/Module.h"
#include "support/DialogWatcher.h"
#include "support/HostedControl.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
CLibraryHandle LoadAndRegister(const CString& path)
{
    CLibraryHandle library(LoadLibraryW(path.c_str()));
    void* const entry = reinterpret_cast<void*>(GetProcAddress(library.Get(), "DllRegisterServer"));
    ThrowIfFailed(entry ? reinterpret_cast<HRESULT(WINAPI*)()>(entry)() : E_FAIL);
    return library;
}

class InstalledControlTest : public testing::Test
{
protected:
    static CComPtr<IUnknown> CreateEditor()
    {
        CLSID classId;
        ThrowIfFailed(CLSIDFromProgID(L"SKRIVO2.Skrivo2Ctrl.1", &classId));
        return CComPtr<IUnknown>::Create(classId);
    }

    // Nothing else registers the 32-bit classes of a 64-bit Wine prefix.
    CLibraryHandle languages = LoadAndRegister(L"mlang.dll");
    CLibraryHandle library = LoadAndRegister(GetFolderOf(GetModulePath()) + L"Skrivo2.ocx");
    CTempFolder folder;
    CDialogWatcher dialogs;
};
} // namespace

TEST_F(InstalledControlTest, IsReadyOnceActivated)
{
    CHostedControl editor(CreateEditor());
    EXPECT_EQ(editor.Get<int>(L"ReadyState"), READYSTATE_COMPLETE);
    EXPECT_TRUE(editor.GetControlWindow().IsWindowVisible());
}
