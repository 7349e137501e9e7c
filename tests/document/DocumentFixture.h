#pragma once

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "model/frame/FrameList.h"
#include "model/page/PageArray.h"
#include "support/HostedEditor.h"

// For tests of a document outside any control.
class CDocumentTest : public CEditorHostTest
{
protected:
    void Insert(std::wstring_view text) { document.GetEngine().InsertText(text); }

    CString GetText()
    {
        CMemFile file;
        document.WriteLinesText(file, document.GetFirstLine());
        return DecodeText(AsChars(file.GetBytes()), kCodePageUtf16);
    }

    // A floating text box on the first page, with the caret in it.
    CFrame& AddTextBox(std::wstring_view text, const CRect& rect = {2000, 3000, 6000, 5000})
    {
        CFrame& box = *document.GetEngine().CreateTextBox(*document.GetBodyPages().GetPage(1), rect, {});
        document.GetEngine().ClearSelection();
        document.GetCaret().SetToFrame(&box);
        Insert(text);
        return box;
    }

    CTavoWordDoc document;
};
