#pragma once

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "model/text/Line.h"
#include "support/HostedEditor.h"

// The text as it stands in the cells.
inline CString GetBodyText(const CTavoWordDoc& doc)
{
    CString text;
    for (const CLine* line = doc.GetFirstLine(); line; line = line->GetNextInFlow())
    {
        for (const CCharCell& cell : line->GetCells())
        {
            if (cell.IsText(doc.GetCharFormats()))
                text += cell.code;
        }
    }
    return text;
}

class CViewTest : public CEditorTest
{
protected:
    CString GetText() const { return GetBodyText(doc); }

    CTavoView& view = editor.GetView();
    CTavoWordDoc& doc = editor.GetDocument();
    CCmdEngine& engine = doc.GetEngine();
    CCaret& caret = doc.GetCaret();
};
