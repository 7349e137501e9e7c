#pragma once

#include "framework/window/Controls.h"

// A combo box whose border shows only under the mouse or with the focus. It can complete what is typed from its list.
class CFlatComboBox : public CComboBox
{
public:
    void EnableAutoComplete(bool enable) { m_autoComplete = enable; }

protected:
    void OnPaint() override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    enum class Look
    {
        Normal,
        Raised,
        Pressed
    };

    Look GetWantedLook() const;
    void DrawBorder();
    void OnListClosed();
    void OnFocusGained();
    void OnFocusLost();
    void OnEditUpdate();

    Look m_drawnLook = Look::Normal;
    bool m_pressed = false;
    bool m_focused = false;
    bool m_autoComplete = false;
    int m_typedLength = 0;

    DECLARE_MESSAGE_MAP()
};
