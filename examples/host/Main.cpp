// Skrivo2Host [FILE]: a window that holds the registered editor control and nothing else.

#include "ControlSite.h"
#include "framework/core/File.h"
#include "framework/core/ScopeGuard.h"
#include "framework/ole/Dispatch.h"
#include "framework/ole/Variant.h"
#include "framework/window/Wnd.h"

namespace
{
constexpr const wchar_t* kTitle = L"Skrivo2";
constexpr CRect kWindowRect(0, 0, 1000, 760);
constexpr const wchar_t* kSaveQuestion = L"Do you want to save the changes to the document?";

class CHostWindow : public CWnd
{
public:
    void Open(const CString& file);
    void RunMessageLoop();

private:
    CVariant CallEditor(std::wstring_view member, WORD kind, std::vector<CVariant> arguments = {});
    // The window closes with unsaved changes only once its user has said so; the editor's own question is not
    // asked here, since a host may have turned the editor's boxes off.
    bool MayClose();

    void OnSize(UINT, int, int) override
    {
        if (m_site)
            m_site->FitControl();
    }
    void OnSetFocus(CWindow) override
    {
        if (m_site)
            m_site->FocusControl();
    }
    void OnClose() override
    {
        if (MayClose())
            PostQuitMessage(0);
    }

    CComPtr<CControlSite> m_site;
    CComPtr<IDispatch> m_editor;
};

void CHostWindow::Open(const CString& file)
{
    CLSID classId;
    ThrowIfFailed(CLSIDFromProgID(L"SKRIVO2.Skrivo2Ctrl.1", &classId));
    ThrowIfFailed(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, m_editor.ReceiveVoid()));
    if (!CreateEx(0, nullptr, kTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, kWindowRect, nullptr))
        throw COleException(E_FAIL);
    CenterWindow();
    ShowWindow(SW_SHOWDEFAULT);

    m_site = MakeComObject<CControlSite>(GetSafeHwnd());
    m_site->Attach(*m_editor);
    m_site->Activate();
    if (!file.IsEmpty())
        CallEditor(L"OpenFileDirect", DISPATCH_METHOD, {GetFullPath(file)});
}

CVariant CHostWindow::CallEditor(std::wstring_view member, WORD kind, std::vector<CVariant> arguments)
{
    const CBstr name(member);
    LPOLESTR names[] = {name.Get()};
    DISPID id;
    ThrowIfFailed(m_editor->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
    CVariant result;
    ThrowIfFailed(InvokeDispatch(*m_editor, id, kind, std::move(arguments), &result));
    return result;
}

bool CHostWindow::MayClose()
{
    bool dirty = false;
    try
    {
        dirty = m_editor && VariantAs<bool>(CallEditor(L"IsDirty", DISPATCH_PROPERTYGET));
    }
    catch (const CException&)
    {
        // An editor that cannot answer has nothing that the window could keep.
    }
    if (!dirty)
        return true;
    switch (MessageBox(kSaveQuestion, kTitle, MB_YESNOCANCEL | MB_ICONWARNING))
    {
    case IDYES:
        try
        {
            return VariantAs<bool>(CallEditor(L"SaveDocument", DISPATCH_METHOD));
        }
        catch (const CException&)
        {
            return false;
        }
    case IDNO: return true;
    default: return false;
    }
}

void CHostWindow::RunMessageLoop()
{
    for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;)
    {
        if (m_site->PreTranslate(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    m_site->Detach();
}
} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int)
{
    OleInitialize(nullptr);
    const CScopeGuard uninitialize([] { OleUninitialize(); });
    try
    {
        CHostWindow window;
        window.Open(__argc > 1 ? __wargv[1] : L"");
        window.RunMessageLoop();
        return EXIT_SUCCESS;
    }
    catch (const CException& error)
    {
        const CString text =
            L"The editor could not be started. Is Skrivo2.ocx registered?\n\n" + error.GetErrorMessage();
        MessageBoxW(nullptr, text.c_str(), L"Skrivo2Host", MB_ICONERROR);
        return EXIT_FAILURE;
    }
}
