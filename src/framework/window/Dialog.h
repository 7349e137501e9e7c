#pragma once

#include "framework/window/DataExchange.h"
#include "framework/window/Wnd.h"

class CDialogTemplate;

// A dialog from a template in the module's resource language: modal, modeless, or a child page of another dialog.
// The keyboard works in a modeless dialog whoever runs the message loop.
class CDialog : public CWnd
{
public:
    // Without a parent, the dialog is owned by the active window.
    explicit CDialog(UINT templateId = 0, CWindow parent = nullptr) : m_templateId(templateId), m_parent(parent) {}

    // Returns what was passed to EndDialog, or -1 when the dialog cannot be made.
    virtual int DoModal();
    // Modeless, or a child when the template has WS_CHILD. Without a parent, that of the constructor holds.
    bool Create(UINT templateId, CWindow parent = nullptr);
    // Ends a modal dialog; hides a modeless one.
    void EndDialog(int result);
    bool IsModal() const { return m_modal; }
    UINT GetTemplateId() const { return m_templateId; }

    // Moves the focus as the Tab key would: an edit's text is selected, and the default button follows.
    void GotoDlgCtrl(CWindow control) const;
    void SetDefID(int id) const { SendMessage(DM_SETDEFID, id); }
    int GetDefID() const { return LOWORD(SendMessage(DM_GETDEFID)); }
    // From dialog units to pixels.
    [[nodiscard]] CRect MapDialogRect(CRect rect) const;

    bool PreTranslateMessage(MSG& message) override;

protected:
    // Fills the controls (UpdateData). An override returns false when it has set the focus itself. A dialog that has
    // not been moved by then, and whose template gives no position, is centred over its owner.
    virtual bool OnInitDialog();
    // Ends the dialog when UpdateData accepts the input.
    virtual void OnOK();
    virtual void OnCancel();

    // The parent that was given to the constructor.
    CWindow GetRequestedParent() const { return m_parent; }
    // Gives a dialog the chance to change its copy of the template before the window is made.
    virtual void AdjustTemplate(CDialogTemplate&) {}
    // What WM_INITDIALOG does; the result is that of OnInitDialog.
    bool Initialize();

    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    CDialogTemplate LoadTemplate(UINT templateId);
    bool PressFocusedButton(MSG& message) const;

    UINT m_templateId;
    CWindow m_parent;
    bool m_modal = false;
    bool m_centered = false;
    bool m_initialized = false;

    DECLARE_MESSAGE_MAP()
};
