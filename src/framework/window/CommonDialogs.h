#pragma once

#include "framework/core/Handle.h"
#include "framework/window/Dialog.h"

// The system's Open and Save As dialog. While it shows, the object's window is the child dialog that holds the
// controls of a custom template, and the system's dialog is its parent.
class CFileDialog : public CDialog
{
public:
    enum class Mode
    {
        Open,
        Save
    };

    // The filter is pairs of a label and a pattern, each ended by '|': "Text|*.txt|All|*.*||".
    explicit CFileDialog(Mode mode, CString defaultExtension = {}, CString fileName = {},
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, CString filter = {},
                         CWindow parent = nullptr);

    void SetTitle(CString title) { m_title = std::move(title); }
    void SetInitialDir(CString folder) { m_initialFolder = std::move(folder); }
    // A WS_CHILD template of the module, whose controls are added to the dialog.
    void SetTemplate(UINT templateId) { m_customTemplateId = templateId; }
    // Counted from 1. After DoModal, and in OnTypeChange, the user's choice.
    int GetFilterIndex() const { return m_filterIndex; }
    void SetFilterIndex(int index) { m_filterIndex = index; }

    // IDOK or IDCANCEL.
    int DoModal() override;
    // Closes the showing dialog as Cancel does.
    void Dismiss() const;

    // The chosen file; while the dialog shows, the selected one.
    CString GetPathName() const;
    // Its last component.
    CString GetFileName() const;
    // With OFN_ALLOWMULTISELECT: every chosen file.
    const std::vector<CString>& GetPathNames() const { return m_paths; }
    // While the dialog shows.
    CString GetFolderPath() const;

protected:
    virtual void OnInitDone() {}
    virtual void OnFileNameChange() {}
    virtual void OnFolderChange() {}
    virtual void OnTypeChange() {}

    bool OnNotify(NMHDR& header, LRESULT& result) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    static UINT_PTR CALLBACK HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void AddCustomization(OPENFILENAMEW& request);
    bool Show(OPENFILENAMEW& request) const;
    CString QueryText(UINT message) const;
    void TakePaths(const wchar_t* buffer);

    Mode m_mode;
    DWORD m_flags;
    CString m_defaultExtension;
    CString m_filter;
    CString m_title;
    CString m_initialFolder;
    CString m_initialName;
    UINT m_customTemplateId = 0;
    int m_filterIndex = 1;
    std::vector<CString> m_paths;
};

// A printer and its settings, as the DEVNAMES and DEVMODEW blocks of the system's dialogs.
class CPrinterSettings
{
public:
    CPrinterSettings() = default;
    CPrinterSettings(CGlobalMemory devNames, CGlobalMemory devMode);

    // The system's default printer; empty when there is none.
    static CPrinterSettings FromDefaultPrinter();
    // The mode is followed in memory by its driver's data.
    static CPrinterSettings FromDevice(const CString& device, const CString& port, const DEVMODEW& mode);
    CPrinterSettings Clone() const;

    bool IsEmpty() const { return !m_devNames; }
    // Whether it was chosen for being the default printer.
    bool IsDefaultPrinter() const;
    CString GetDeviceName() const;
    // Lock it with CGlobalLock to read or change the DEVMODEW.
    HGLOBAL GetDevMode() const { return m_devMode.Get(); }
    HGLOBAL GetDevNames() const { return m_devNames.Get(); }

    // The caller owns the result (CDC::Attach); null on failure.
    HDC CreatePrinterDC() const;

private:
    friend class CPrintDialog;

    CString GetName(WORD DEVNAMES::*offset) const;

    CGlobalMemory m_devNames;
    CGlobalMemory m_devMode;
};

// The choices for one print job, and the system's dialog for them.
class CPrintDialog
{
public:
    explicit CPrintDialog(DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION, CWindow parent = nullptr);

    // Flags, page range and copies. Its memory handles and its context are not used: see GetPrinter.
    PRINTDLGW& GetOptions() { return m_options; }
    const PRINTDLGW& GetOptions() const { return m_options; }
    const CPrinterSettings& GetPrinter() const { return m_printer; }
    void SetPrinter(CPrinterSettings printer) { m_printer = std::move(printer); }

    // Takes the application's printer; false when there is none.
    bool GetDefaults();
    // IDOK or IDCANCEL. Starts from the application's printer unless one is set; the choice becomes the application's.
    int DoModal();

    bool PrintRange() const { return (m_options.Flags & PD_PAGENUMS) != 0; }
    bool PrintToFile() const { return (m_options.Flags & PD_PRINTTOFILE) != 0; }
    HDC CreatePrinterDC() const { return m_printer.CreatePrinterDC(); }

private:
    PRINTDLGW m_options{};
    CPrinterSettings m_printer;
};
