#pragma once

#include "framework/window/Dialog.h"

class CTavoWordDoc;

// The modeless dialog that goes to a page, a line, a note, a bookmark, a link or an object.
class CDlgGoTo : public CDialog
{
public:
    explicit CDlgGoTo(CTavoWordDoc& doc);

    // Creates the window when there is none, and shows it.
    void ShowModeless(CWindow parent);

private:
    CTavoWordDoc& m_doc;
};
