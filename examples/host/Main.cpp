// Skrivo2Host [FILE]: a window that holds the registered editor control and nothing else.

#include "ControlSite.h"
#include "framework/core/File.h"
#include "framework/core/ScopeGuard.h"
#include "framework/ole/Dispatch.h"
#include "framework/window/Wnd.h"

namespace
{
constexpr const wchar_t* kTitle = L"Skrivo2";
constexpr CRect kWindowRect(0, 0, 1000, 760);

class CHostWindow : public CWnd
{
public:
    void Open(const CString& file);
    void RunMessageLoop();

private:
    void CallEditor(std::wstring_view method, const CString& argument);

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
    void OnClose() override { PostQuitMessage(0); }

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
        CallEditor(L"OpenFileDirect", GetFullPath(file));
}

void CHostWindow::CallEditor(std::wstring_view method, const CString& argument)
{
    const CBstr name(method);
    LPOLESTR names[] = {name.Get()};
    DISPID id;
    ThrowIfFailed(m_editor->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
    ThrowIfFailed(InvokeDispatch(*m_editor, id, DISPATCH_METHOD, {argument}));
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
