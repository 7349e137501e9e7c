#pragma once

#include "framework/window/Dialog.h"
#include "framework/window/Wnd.h"

class CTavoWordDoc;

// A grid of the symbols of the Korean character set.
class CDlgSymbol : public CDialog
{
public:
    enum class Mode
    {
        Insert, // modeless: a click types the symbol at the caret
        Pick,   // modal: a click ends the dialog with IDOK
    };

    CDlgSymbol(CTavoWordDoc& doc, CWindow parent, Mode mode = Mode::Insert);

    // Creates the modeless window when there is none, and shows it.
    void ShowModeless(CWindow parent);
    // The picked symbol as a double-byte code of code page 949.
    std::uint16_t GetPickedCode() const { return m_pickedCode; }

    // The grid cell that the keys move to and that Return or Space types: its place in the shown set, which a key
    // moves by in the given direction to the next cell that holds a symbol, passing over blank ones. Where there is
    // none that way, the cell stays. `filled` tells for each cell of the set whether it holds a symbol.
    enum class Step
    {
        Left,
        Right,
        Up,
        Down,
        First,
        Last,
    };
    static int StepCell(int cell, Step step, const std::vector<bool>& filled);

    // The glyph of a code of code page 949; a space when it has none.
    static CString GetGlyph(std::uint16_t code);
    // The symbols used last, newest first; shared by all dialogs of the process.
    static std::vector<std::uint16_t>& GetRecentCodes();

protected:
    // The dialog stays open while the user works in another editor: its own document is the current one.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnActivate(UINT state, CWindow other, bool minimized) override;
    void OnPaint() override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

    DECLARE_MESSAGE_MAP()

private:
    struct Hit
    {
        bool inGrid = true;
        int column = 0;
        int row = 0;
    };

    // The category list is the first control and has the focus: it hands the keys of the grid on to the dialog,
    // unless its own list is open.
    class CCategoryKeys : public CWnd
    {
    public:
        explicit CCategoryKeys(CDlgSymbol& dialog) : m_dialog(dialog) {}

    protected:
        bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    private:
        bool IsListOpen() const;

        CDlgSymbol& m_dialog;
    };

    // A key of the grid; false for one that it does not take.
    bool OnGridKey(UINT key);
    // The dialog belongs to the editor's window and stays in front of it when the editor takes the focus back.
    void KeepInFront();
    // A symbol taken by a click or a key: it goes to the front of the recent row, then into the text or the picker.
    void Take(std::uint16_t code, bool fromGrid);
    void Insert(std::uint16_t code);
    // Whether each cell of the shown set holds a symbol, up to the last one that does.
    std::vector<bool> FilledCells() const;
    Hit CurrentHit() const;
    void DrawCurrent(CDC& dc) const;
    void OnCategory();
    // Only a cell that shows a glyph is hit.
    std::optional<Hit> HitTest(CPoint point) const;
    std::optional<std::uint16_t> CodeOf(const Hit& hit) const;
    CRect GetCellRect(const Hit& hit) const;
    void DrawEnlarged(CDC& dc, std::optional<std::uint16_t> code) const;
    void ToggleHighlight();

    CTavoWordDoc& m_doc;
    Mode m_mode;
    std::uint16_t m_pickedCode = 0;
    std::uint16_t m_baseCode = 0;
    std::optional<CRect> m_highlight;
    int m_current = 0; // the grid cell of the keys
    CCategoryKeys m_categoryKeys{*this};
};
