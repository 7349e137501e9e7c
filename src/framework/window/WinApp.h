#pragma once

#include "framework/core/Bytes.h"
#include "framework/window/CmdTarget.h"
#include "framework/window/CommonDialogs.h"

// The one application object of a program or library: its name, its profile, its recent files and its printer.
class CWinApp : public CCmdTarget
{
public:
    // The name is the caption of message boxes and the name of the profile; by default that of the module's file.
    explicit CWinApp(CString name = {});
    ~CWinApp() override;

    virtual bool InitInstance() { return true; }
    // Saves the recent files and removes the framework's window classes.
    virtual int ExitInstance();

    const CString& GetAppName() const { return m_name; }

    // The profile lies under HKEY_CURRENT_USER\Software\<registry key>\<name>. Without a key, nothing is kept.
    const CString& GetRegistryKey() const { return m_registryKey; }
    void SetRegistryKey(CString key) { m_registryKey = std::move(key); }
    int GetProfileInt(const CString& section, const CString& entry, int fallback) const;
    CString GetProfileString(const CString& section, const CString& entry, const CString& fallback = {}) const;
    bool WriteProfileInt(const CString& section, const CString& entry, int value);
    bool WriteProfileString(const CString& section, const CString& entry, const CString& value);
    bool WriteProfileBinary(const CString& section, const CString& entry, ByteSpan value);
    void DeleteProfileSection(const CString& section);

    // Starts keeping this many recent files, and reads them from the profile.
    void LoadStdProfileSettings(int recentFileCount);
    void AddToRecentFileList(const CString& path);
    // Stops keeping recent files, without saving them.
    void DiscardRecentFileList();

    // The chosen printer, or else the system's default one of the moment; empty when there is none.
    const CPrinterSettings& GetPrinterDeviceDefaults();
    void SelectPrinter(CPrinterSettings printer) { m_printer = std::move(printer); }

    // Called around every modal dialog and message box, so that a control can tell its container.
    virtual void EnableModeless(bool /*enable*/) {}
    // Whether message boxes may appear at all. While they may not, every box of the module, through AfxMessageBox,
    // CWnd::MessageBox or ShowMessageBox, is skipped and answers with its type argument, so that a caller that asks
    // MB_OKCANCEL reads IDOK and one that asks MB_YESNO or MB_YESNOCANCEL reads neither yes nor no.
    virtual bool AreMessageBoxesEnabled() const { return true; }
    // Shows what AfxMessageBox is asked to.
    virtual int DoMessageBox(const CString& text, UINT type);
    // Tells the user of an exception that left a message handler.
    virtual void ReportException(const std::exception& exception);

private:
    CString GetSectionPath(const CString& section) const;
    std::optional<ByteVector> ReadValue(const CString& section, const CString& entry, DWORD types) const;
    bool WriteValue(const CString& section, const CString& entry, DWORD type, const void* data, size_t size);
    void SaveRecentFiles();

    CString m_name;
    CString m_registryKey;
    std::vector<CString> m_recentFiles;
    int m_recentFileLimit = 0;
    CPrinterSettings m_printer;
};

// The application object; a plain one when the module has made none.
CWinApp& AfxGetApp();

// Has the application report the exception that is being handled. For a catch block at a boundary.
void ReportCurrentException() noexcept;

// A message box with the application's name as its caption. A type without an icon gets the usual one for its buttons.
int AfxMessageBox(const CString& text, UINT type = MB_OK);
int AfxMessageBox(UINT stringId, UINT type = MB_OK);
// A message box with a caption of its own, owned by the owner's top-level window, or by the active one when it is
// null. It is skipped like AfxMessageBox while the application has boxes switched off.
int ShowMessageBox(CWindow owner, const CString& text, const wchar_t* caption, UINT type);

// The window that should own a dialog for this one: its top-level window, or without one the thread's active window.
CWindow GetSafeOwner(CWindow parent = nullptr);

// The time during which a modal dialog shows: modeless windows are disabled, and so is the top-level window when the
// owner is a dialog of it. The focus comes back at the end.
class CModalScope
{
public:
    explicit CModalScope(CWindow parent = nullptr);
    CModalScope(const CModalScope&) = delete;
    CModalScope& operator=(const CModalScope&) = delete;
    ~CModalScope();

    CWindow GetOwner() const { return m_owner; }

private:
    CWindow m_owner;
    CWindow m_disabled;
    CWindow m_focus;
};

// Shows the hourglass until the end of the scope.
class CWaitCursor
{
public:
    CWaitCursor() : m_previous(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    ~CWaitCursor() { ::SetCursor(m_previous); }

private:
    HCURSOR m_previous;
};

// Shared cursors and icons, which are never destroyed: the system's (IDC_ARROW, ...) and the module's.
HCURSOR LoadStandardCursor(const wchar_t* name);
HCURSOR LoadModuleCursor(UINT id);
