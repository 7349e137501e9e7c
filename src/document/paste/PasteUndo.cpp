#include "document/paste/PasteUndo.h"

#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/TextRecords.h"

CPasteUndo::CPasteUndo(CTavoWordDoc& document, const CTextPos& start) : m_document(document)
{
    if (!g_bProtectUndo && start.line)
        m_start.Set(document, start);
}

void CPasteUndo::Record(const CTextPos& end) const
{
    const std::optional<CTextPos> start = m_start.IsSet() ? m_start.Resolve(m_document) : std::nullopt;
    RecordPastedRange(m_document, start.value_or(CTextPos()), end);
}

void RecordPastedRange(CTavoWordDoc& document, const CTextPos& start, const CTextPos& end)
{
    if (g_bProtectUndo)
        return;
    CUndoManager& undo = document.GetUndoManager();
    if (start.IsValid() && end.IsValid())
        undo.AddUndo(UndoAction::Paste, CUndoManager::CaptureInsertedText(document, start, end));
    else
        undo.ClearUndo();
}
