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

private:
    CTavoWordDoc& m_doc;
    Mode m_mode;
    std::uint16_t m_pickedCode = 0;
};
