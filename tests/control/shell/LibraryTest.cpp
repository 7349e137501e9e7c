#include "control/TavoXCtrl.h"
#include "framework/core/File.h"
#include "framework/core/Handle.h"
#include "framework/ole/Dispatch.h"
#include "support/HostedEditor.h"

namespace
{
// The built library, as a host loads it.
class LibraryTest : public testing::Test
{
protected:
    HRESULT CallExport(const char* name) const
    {
        return reinterpret_cast<HRESULT(WINAPI*)()>(reinterpret_cast<void*>(GetProcAddress(library.Get(), name)))();
    }

    static CString ReadClassKey(const CString& key, const wchar_t* name = nullptr)
    {
        wchar_t text[MAX_PATH] = {};
        DWORD size = sizeof text;
        RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, text, &size);
        return text;
    }

    CString path = GetFolderOf(GetModulePath()) + L"Skrivo2.ocx";
    CLibraryHandle library{LoadLibraryW(path.c_str())};
};

int CountMembers(ITypeInfo& type)
{
    TYPEATTR* attributes = nullptr;
    ThrowIfFailed(type.GetTypeAttr(&attributes));
    const int count = attributes->cFuncs + attributes->cVars;
    type.ReleaseTypeAttr(attributes);
    return count;
}
} // namespace

TEST_F(LibraryTest, RegistersItsClassesServesThemAndUnregisters)
{
    ASSERT_TRUE(library);
    ASSERT_EQ(CallExport("DllRegisterServer"), S_OK);
    const CString control = L"CLSID\\" + ReadClassKey(L"SKRIVO2.Skrivo2Ctrl.1\\CLSID");
    const CString page = L"CLSID\\" + ReadClassKey(L"SKRIVO2.Skrivo2PropPage.1\\CLSID");
    EXPECT_EQ(ReadClassKey(control), L"Skrivo2 Control");
    EXPECT_EQ(ReadClassKey(control + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");
    EXPECT_EQ(ReadClassKey(control + L"\\MiscStatus\\1"), CString::FromInt(0x20191));
    EXPECT_EQ(ReadClassKey(page), L"Skrivo2 Property Page");
    {
        const auto object = CComPtr<IDispatch>::Create(CTavoXCtrl::Class().classId);
        ASSERT_TRUE(object);
        EXPECT_EQ(CallExport("DllCanUnloadNow"), S_FALSE);
    }
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_OK);

    EXPECT_EQ(CallExport("DllUnregisterServer"), S_OK);
    EXPECT_EQ(ReadClassKey(control) + ReadClassKey(page) + ReadClassKey(L"SKRIVO2.Skrivo2Ctrl.1"), L"");
    EXPECT_EQ(CallExport("DllUnregisterServer"), SELFREG_E_TYPELIB);
}

// The library reads the recent files of its profile when it starts, and writes none back when it is unloaded.
TEST_F(LibraryTest, UnloadingDropsTheRecentFilesInsteadOfSavingThem)
{
    constexpr wchar_t kProfile[] = L"Software\\Kestrane";
    const CString recentFiles = CString(kProfile) + L"\\Skrivo2\\Recent File List";
    const CString recent = L"C:\\one.tvd";
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, recentFiles.c_str(), L"File1", REG_SZ, recent.c_str(),
                              (recent.GetLength() + 1) * sizeof(wchar_t)),
              ERROR_SUCCESS);
    // Loaded afresh, so that it starts with this profile.
    library.Reset();
    CoFreeUnusedLibrariesEx(0, 0);
    ASSERT_EQ(GetModuleHandleW(path.c_str()), nullptr);
    library = CLibraryHandle(LoadLibraryW(path.c_str()));
    ASSERT_TRUE(library);
    using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
    const auto getClassObject =
        reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(library.Get(), "DllGetClassObject")));
    CComPtr<IClassFactory> factory;
    ASSERT_EQ(getClassObject(CTavoXCtrl::Class().classId, IID_IClassFactory, factory.ReceiveVoid()), S_OK);
    factory.Reset();

    RegDeleteTreeW(HKEY_CURRENT_USER, kProfile);
    library.Reset();
    EXPECT_EQ(GetModuleHandleW(path.c_str()), nullptr);
    DWORD size = 0;
    EXPECT_NE(RegGetValueW(HKEY_CURRENT_USER, recentFiles.c_str(), L"File1", RRF_RT_REG_SZ, nullptr, nullptr, &size),
              ERROR_SUCCESS);
    RegDeleteTreeW(HKEY_CURRENT_USER, kProfile);
}

TEST(TypeLibraryTest, NamesEveryMemberAndEventUnderTheIdThatDispatchGives)
{
    const CHostedEditor editor({.activate = false});
    CComPtr<ITypeInfo> members;
    ASSERT_EQ(editor.Query<IDispatch>()->GetTypeInfo(0, LOCALE_USER_DEFAULT, members.Receive()), S_OK);
    EXPECT_EQ(CountMembers(*members), 198);
    for (DISPID id = 0; id <= 197; ++id)
    {
        const DISPID wanted = id == 0 ? DISPID_READYSTATE : id;
        CBstr name;
        ASSERT_EQ(members->GetDocumentation(wanted, name.Receive(), nullptr, nullptr, nullptr), S_OK) << wanted;
        EXPECT_EQ(editor.GetIdOf(name.View()), wanted) << ToUtf8(name.View());
    }
    EXPECT_EQ(editor.GetIdOf(L"DeleteFile"), 142);

    CComPtr<ITypeInfo> events;
    ASSERT_EQ(LoadModuleTypeLib()->GetTypeInfoOfGuid(CTavoXCtrl::Class().eventInterface, events.Receive()), S_OK);
    EXPECT_EQ(CountMembers(*events), 12);
}

TEST(TypeLibraryTest, EventsArriveUnderTheirNamesWithTheirArguments)
{
    CHostedEditor editor({.activate = false});
    editor.GetControl().FireChangeDocPos(1, 2, 3);
    editor.GetControl().FireFrameClick(7, L"칸");
    EXPECT_EQ(editor.TakeEvents(), (std::vector<CString>{L"ChangeDocPos(1, 2, 3)", L"FrameClick(7, 칸)"}));
}

TEST(PropertyPageTest, OpensEmptyUnderItsCaption)
{
    const CHostedEditor editor({.activate = false});
    CAUUID pages{};
    ASSERT_EQ(editor.Query<ISpecifyPropertyPages>()->GetPages(&pages), S_OK);
    ASSERT_EQ(pages.cElems, 1u);
    CComPtr<IClassFactory> factory;
    CComPtr<IPropertyPage> page;
    ASSERT_EQ(DllGetClassObject(pages.pElems[0], IID_IClassFactory, factory.ReceiveVoid()), S_OK);
    CoTaskMemFree(pages.pElems);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPropertyPage, page.ReceiveVoid()), S_OK);

    PROPPAGEINFO info{sizeof info};
    ASSERT_EQ(page->GetPageInfo(&info), S_OK);
    EXPECT_STREQ(info.pszTitle, L"General");
    CoTaskMemFree(info.pszTitle);
    const CRect rect(CPoint(), info.size);
    EXPECT_GT(rect.Width(), 250);
    ASSERT_EQ(page->Activate(editor.GetHostWindow(), &rect, FALSE), S_OK);
    EXPECT_EQ(editor.GetHostWindow().GetWindow(GW_CHILD).GetRectInParent(), rect);
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(page->Deactivate(), S_OK);
}
