#pragma once

#include "support/HostedEditor.h"

class CFrame;
class CTavoWordDoc;

// A document outside any control, as the document tests use it, with the settings of the process kept apart and
// every dialog cancelled.
class CEditorBench
{
public:
    CEditorBench();
    CEditorBench(const CEditorBench&) = delete;
    CEditorBench& operator=(const CEditorBench&) = delete;
    ~CEditorBench();

    CTavoWordDoc& GetDocument() const { return *m_document; }
    const CTempFolder& GetFolder() const { return m_folder; }

    // Writes the bytes as "input.EXTENSION" and opens that file.
    bool OpenBytes(ByteSpan bytes, std::wstring_view extension);
    // A floating text box on the first page, holding the text; the caret stays in the body.
    CFrame& AddTextBox(std::wstring_view text);
    // A floating picture of these bytes on the first page.
    void AddPicture(ByteSpan png);

private:
    CTempFolder m_folder;
    CEditorSandbox m_sandbox;
    CDialogWatcher m_dialogs;
    std::unique_ptr<CTavoWordDoc> m_document;
};
