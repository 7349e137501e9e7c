#pragma once

#include "framework/window/Wnd.h"

// The corner of a pop-up that is put at the given point.
enum class PopupCorner
{
    TopLeft,
    BottomLeft,
    TopRight,
    BottomRight,
};

// A window that runs a message loop of its own until it is closed, Escape is pressed or the focus goes.
class CPopupWindow : public CWnd
{
public:
    // The client area in pixels, from (0, 0).
    virtual CRect GetPopupRect() const = 0;

protected:
    // Returns when the pop-up has gone.
    void RunPopup(CWindow parent, CPoint screenPoint, PopupCorner corner, const wchar_t* name, DWORD exStyle);
    void ClosePopup() { m_running = false; }
    // Centred in one line.
    static void DrawLabel(CDC& dc, const CString& text, const CRect& rect, int systemColor);

    void OnClose() override { ClosePopup(); }
    void OnKillFocus(CWindow) override { ClosePopup(); }
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;

private:
    bool m_running = false;
};

// The base of the grids of colours and patterns: rows of eight square cells, and below them cells with a label.
class CPopupPicker : public CPopupWindow
{
protected:
    static constexpr int kNoCell = -1;

    // The cell that was chosen, or kNoCell.
    int TrackCells(CWindow parent, CPoint screenPoint, PopupCorner corner);
    void Choose(int cell);
    int HitTest(CPoint point) const;
    int GetPressedCell() const { return m_pressedCell; }
    static CRect GetSquareRect(int cell);
    void DrawLabelCell(CDC& dc, int cell, UINT textId) const;

    virtual int GetCellCount() const = 0;
    // Empty for a cell that cannot be chosen.
    virtual CRect GetCellRect(int cell) const = 0;
    virtual COLORREF GetBackgroundColor() const = 0;
    virtual void DrawCells(CDC& dc) const = 0;

    void OnPaint() override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    void MarkCells(int pressed, int hot);

    int m_pressedCell = kNoCell;
    int m_hotCell = kNoCell;
    int m_chosenCell = kNoCell;
};
