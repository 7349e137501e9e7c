#pragma once

#include "framework/window/Wnd.h"

class CControlBar;
class CDocument;
class CView;

// A window that carries control bars around one view. Commands go to the view, its document and the document's
// template before the frame's own map.
class CFrameWnd : public CWnd
{
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the window and, during its WM_CREATE, the view that `makeView` constructs for the document.
    bool LoadFrame(const CString& title, CDocument& document, std::unique_ptr<CView> (*makeView)());
    // Activates the view and gives it its initial update.
    void InitialUpdateFrame();

    // Both are null before WM_CREATE and once the view's window is gone.
    CView* GetActiveView() const;
    CDocument* GetActiveDocument() const;

    // Places the bars and gives the rest of the client area to the view.
    virtual void RecalcLayout();
    void ShowControlBar(CControlBar& bar, bool show);

    // The status prompt of a command: its string up to the first line feed.
    virtual CString GetMessageString(UINT id) const;
    void SetMessageText(const CString& text) { OnSetMessageString(0, text.c_str()); }

    bool OnCmdMsg(RoutedMessage& message) override;

protected:
    // The id for which the message bar shows its idle text.
    static constexpr UINT kIdleMessage = UINT_MAX;

    // Creates the view's window.
    virtual bool OnCreateClient();
    // Shows the prompt of a command in the status bar or, for id 0, the text, which may be null.
    virtual void OnSetMessageString(UINT id, const wchar_t* text);

    int OnCreate(CREATESTRUCTW& create) override;
    void OnClose() override;
    void OnSize(UINT type, int width, int height) override;
    void OnSetFocus(CWindow previous) override;
    bool OnEraseBkgnd(CDC& dc) override;
    // Runs the update handlers of the items; one that has no command handler is disabled.
    void OnInitMenuPopup(HMENU menu, int index, bool systemMenu) override;
    void OnMenuSelect(UINT id, UINT flags, HMENU menu) override;

    DECLARE_MESSAGE_MAP()

private:
    void OnMessageString(WPARAM id, LPARAM text);
    void OnUpdateKeyIndicator(CCmdUI& ui);

    std::function<std::unique_ptr<CView>()> m_makeView;
    std::unique_ptr<CView> m_view;
    bool m_inRecalcLayout = false;
};
