#pragma once

#include "framework/window/Dialog.h"

// Shows a memo's text as a yellow note. A click or any key closes it, as Cancel does.
class CMemoNoteWnd : public CDialog
{
public:
    explicit CMemoNoteWnd(CWindow parent);

    void SetText(CString text);

    static constexpr COLORREF kNoteColour = RGB(255, 255, 225);
    static constexpr int kTextInset = 5; // pixels inside the frame

protected:
    bool OnInitDialog() override;
    void OnOK() override { OnCancel(); }
    void OnPaint() override;
    bool OnEraseBkgnd(CDC&) override { return true; }
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    CString m_text;
};
