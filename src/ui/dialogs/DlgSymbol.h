#pragma once

#include "framework/window/Dialog.h"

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

    // The glyph of a code of code page 949; a space when it has none.
    static CString GetGlyph(std::uint16_t code);
    // The symbols used last, newest first; shared by all dialogs of the process.
    static std::vector<std::uint16_t>& GetRecentCodes();

protected:
    // The dialog stays open while the user works in another editor: its own document is the current one.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnInitDialog() override;
    void OnCancel() override;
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
};
