#pragma once

#include "framework/ole/ControlModule.h"

class CDocTemplate;
class CTavoXCtrl;

// What the controls of a process share: the document template, the list of live controls and the code-page service.
class CEditorModule : public COleControlModule
{
public:
    CEditorModule();
    ~CEditorModule() override;

    // The control whose document, frame and view are being constructed; null at any other time.
    CTavoXCtrl* GetCreatingControl() const { return m_creatingControl; }
    // The controls that have a window, oldest first.
    const std::vector<CTavoXCtrl*>& GetControls() const { return m_controls; }
    // The control that holds the focus window, or null.
    CTavoXCtrl* FindControlOfFocus() const;

    // Gives a control whose window is being created its document, frame and view.
    bool CreateEditorForControl(CTavoXCtrl& control);
    void RemoveControl(CTavoXCtrl& control);

    // Makes the pages of a native file the master pages of the current document.
    bool InsertMasterPageFile(const CString& path);

protected:
    bool InitInstance() override;

private:
    bool StartSharedServices();
    void StopSharedServicesIfUnused();

    std::unique_ptr<CDocTemplate> m_template;
    CTavoXCtrl* m_creatingControl = nullptr;
    std::vector<CTavoXCtrl*> m_controls;
    bool m_servicesStarted = false;
};

CEditorModule& GetEditorModule();
