#pragma once

#include "support/DialogWatcher.h"
#include "support/HostedControl.h"
#include "support/Screenshot.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

class CMainFrame;
class CTavoView;
class CTavoWordDoc;
class CTavoXCtrl;

// The editor control, made from the code that is linked into the test program. Besides driving it from outside, a
// test may reach in. The document of the newest editor is the current one.
class CHostedEditor : public CHostedControl
{
public:
    explicit CHostedEditor(const HostOptions& options = {});

    CTavoXCtrl& GetControl() const;
    // These need an activated control.
    CTavoWordDoc& GetDocument() const;
    CTavoView& GetView() const;
    CMainFrame& GetFrame() const;
    // For Click, Drag, CMouseScript and CComposition.
    CWindow GetViewWindow() const;

    CString GetText() { return Call<CString>(L"GetText"); }
    CString GetHtmlBody() { return Call<CString>(L"GetHtmlBody"); }
    void PutHtml(const CString& html) { Call(L"PutHtmlSrc", html); }
    // Sends a command as a menu or toolbar does, so that its changes are the user's.
    void Command(UINT id);
    bool IsCommandEnabled(UINT id) { return Call<bool>(L"IsMenuEnable", static_cast<int>(id)); }
    bool IsCommandChecked(UINT id) { return Call<bool>(L"IsMenuCheck", static_cast<int>(id)); }

    CScreenshot CaptureView() const { return CScreenshot(GetViewWindow()); }
    CScreenshot CaptureControl() const { return CScreenshot(GetHostWindow()); }
};

// The drawing objects and device contexts of the process.
int CountGdiObjects();

// Puts the settings that all controls of the process share back as they were, and gives the test a profile of its own.
class CEditorSandbox
{
public:
    CEditorSandbox();
    CEditorSandbox(const CEditorSandbox&) = delete;
    CEditorSandbox& operator=(const CEditorSandbox&) = delete;
    ~CEditorSandbox();

private:
    CString m_currentFolder;
    std::function<void()> m_restoreState;
};

// For tests that make their own editors, with options.
class CEditorHostTest : public testing::Test
{
protected:
    CTempFolder folder;
    CEditorSandbox sandbox;
    CDialogWatcher dialogs;
};

// For tests of one new editor, 800 x 600 pixels, with the keyboard:
//
//     using TypingTest = CEditorTest;
//     TEST_F(TypingTest, EnterStartsAParagraph)
//     {
//         editor.Type(L"one\ntwo");
//         EXPECT_EQ(editor.GetText(), L"one\r\ntwo\r\n");
//     }
class CEditorTest : public CEditorHostTest
{
protected:
    CHostedEditor editor;
};
