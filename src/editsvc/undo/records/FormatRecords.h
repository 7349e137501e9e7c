#pragma once

#include "editsvc/undo/UndoData.h"
#include "layout/edit/FormatSnapshots.h"
#include "model/text/TextLocation.h"

// The character formats of a range.
struct CUndoCharFormats : CUndoData
{
    CTextLocation start;
    CTextLocation end;
    std::vector<std::uint16_t> formats; // one index for each cell
    // The old format of the paragraph end at `end`; the caller sets it when the change reformats that cell too.
    std::optional<std::uint16_t> markFormat;
    // The old codes of the cells as well, after a change of case; empty otherwise.
    std::vector<wchar_t> codes;
};

// The paragraph formats of a range.
struct CUndoParaFormats : CUndoData
{
    CTextLocation start;
    CTextLocation end;
    std::vector<std::uint16_t> formats; // one index for each paragraph
};

// The bullets and numbering of the paragraphs of a range. The offsets of its locations leave the numbers out.
struct CUndoListState : CUndoData
{
    CTextLocation start;
    CTextLocation end;
    ListStateSnapshot snapshot; // one state for each paragraph
    // The paragraphs behind the range's last one that the snapshot also holds, because renumbering changed them.
    int followers = 0;
};

class CUndoManager;

// Records a list command: the range before the command changes it, and each paragraph behind it that renumbering
// changes, so that undo and redo give back exactly what the command changed without renumbering anything.
class CListStateRecorder
{
public:
    // Captures nothing while g_bProtectUndo is set.
    CListStateRecorder(CTavoWordDoc& doc, const CTextPos& start, const CTextPos& end);
    // For CCmdEngine::RenumberFollowing.
    std::function<void(CLine&)> GetRenumberWatcher();
    // Adds the paragraphs behind the range through the last one that renumbering changed, and pushes the record; a
    // capture that failed empties the history.
    void Push(CUndoManager& undo);

private:
    bool m_recording;
    std::unique_ptr<CUndoListState> m_saved;
    CLine* m_rangeStart = nullptr; // the starts of the range's first and last paragraphs
    CLine* m_rangeEnd = nullptr;
    std::unordered_map<const CLine*, ParagraphListState> m_renumbered;
};

// Whole paragraphs as they stood before a style was given to them: what the style may change in them.
struct CUndoStyleChange : CUndoData
{
    CTextLocation start; // the start of the first paragraph
    int paragraphs = 0;
    std::vector<int> styleIds;          // one for each paragraph
    ListStateSnapshot lists;            // one for each paragraph, with its format and its number's cells
    std::vector<std::uint16_t> formats; // one for each cell, the numbers' cells included
};

// The text direction was toggled.
struct CUndoTextDirection : CUndoData
{
};
