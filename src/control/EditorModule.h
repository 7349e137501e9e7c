#pragma once

#include "framework/ole/ControlModule.h"

class CDocTemplate;
class CTavoXCtrl;
struct IMLangFontLink2;
struct IMultiLanguage2;

// The system's code-page and font-link services. They are made with the first control and released with the last, and
// are null outside that time or when the system has none. A font that the link service maps ends with the service.
inline IMultiLanguage2* g_pMultiLanguage = nullptr;
inline IMLangFontLink2* g_pFontLink = nullptr;

// What the font lists call the default font, in the language of the user interface.
CString GetDefaultFontLabel();

// What the controls of a process share: the document template, the list of live controls and the code-page service.
class CEditorModule : public COleControlModule
{
public:
    CEditorModule();
    ~CEditorModule() override;

    // The control whose document, frame and view are being constructed; null at any other time.
    CTavoXCtrl* GetCreatingControl() const { return m_pCreatingControl; }
    // The controls that have a window, oldest first. Their windows are not listed beside them, and nothing looks up
    // the control that holds the focus: a key reaches its control through that control's own message filter, which
    // sees only the messages of its own windows.
    const std::vector<CTavoXCtrl*>& GetControls() const { return m_arrControls; }

    // Gives a control whose window is being created its document, frame and view.
    bool CreateEditorForControl(CTavoXCtrl& control);
    void RemoveControl(CTavoXCtrl& control);

    // Makes the pages of a native file the master pages of the current document.
    bool InsertMasterPageFile(const CString& path);

    void EnableModeless(bool enable) override;
    // The host's EnableMsgBox switch, which all controls of the process share.
    bool AreMessageBoxesEnabled() const override;

protected:
    bool InitInstance() override;
    int ExitInstance() override;

private:
    bool StartSharedServices();
    void StopSharedServicesIfUnused();

    std::unique_ptr<CDocTemplate> m_template;
    CTavoXCtrl* m_pCreatingControl = nullptr;
    std::vector<CTavoXCtrl*> m_arrControls;
    bool m_servicesStarted = false;
};

CEditorModule& GetEditorModule();
