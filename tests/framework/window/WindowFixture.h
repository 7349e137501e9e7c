#pragma once

#include "framework/core/Module.h"
#include "framework/window/WinApp.h"
#include "framework/window/WinThread.h"

#include "TestIds.h"

#include <gtest/gtest.h>

// An application whose message boxes are written down instead of shown.
class CQuietApp : public CWinApp
{
public:
    CQuietApp() : CWinApp(L"Window Tests") {}

    int DoMessageBox(const CString& text, UINT) override
    {
        messages.push_back(text);
        return IDOK;
    }
    void EnableModeless(bool enable) override { modelessChanges.push_back(enable); }

    std::vector<CString> messages;
    std::vector<bool> modelessChanges;
};

// A visible top-level window that the framework knows nothing of, like that of a host.
class WindowFixture : public testing::Test
{
protected:
    ~WindowFixture() override
    {
        DestroyWindow(host);
        SetResourceLanguage(kLanguageEnglish);
    }

    // The key goes through a plain message loop.
    static void PressKey(UINT key)
    {
        PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
        PumpPendingMessages();
    }

    CQuietApp app;
    CWindow host = CreateWindowW(L"STATIC", L"Host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 600, 400,
                                 nullptr, nullptr, nullptr, nullptr);
};

// A modal dialog that runs a script once it shows, and is cancelled if the script leaves it open.
template <class Dialog>
class CScripted : public Dialog
{
public:
    using Dialog::Dialog;

    int Run(std::function<void()> script)
    {
        m_script = std::move(script);
        return this->DoModal();
    }

protected:
    bool OnInitDialog() override
    {
        this->SetTimer(kScriptTimer, 1);
        return Dialog::OnInitDialog();
    }

    void OnTimer(UINT_PTR id) override
    {
        if (id != kScriptTimer)
            return Dialog::OnTimer(id);
        if (!this->IsWindowVisible())
            return;
        this->KillTimer(id);
        this->RedrawWindow(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        m_script();
        if (this->IsWindowVisible())
            this->EndDialog(IDCANCEL);
    }

private:
    static constexpr UINT_PTR kScriptTimer = 77;

    std::function<void()> m_script;
};
