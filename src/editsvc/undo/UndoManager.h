#pragma once

#include "editsvc/undo/UndoStack.h"
#include "engine/caret/CaretMode.h"

class CCharCellArray;
class CCmdEngine;
class CFramePtrList;
class CLine;
class CLineList;
class CTavoWordDoc;
struct CTextPos;

// The payloads are defined in records/; include the header of the family that you record.
struct CUndoAppendRow;
struct CUndoBookmark;
struct CUndoCellAttrData;
struct CUndoCellContents;
struct CUndoTableFormula;
struct CUndoCellRun;
struct CUndoCharFormats;
struct CUndoDeleteCellsData;
struct CUndoDiagonalData;
struct CUndoHeaderFooter;
struct CUndoInlineObject;
struct CUndoInsertCellsData;
struct CUndoListState;
struct CUndoMergeCellsData;
struct CUndoMergeTable;
struct CUndoMoveObjects;
struct CUndoNote;
struct CUndoObjectSet;
struct CUndoParaFormats;
struct CUndoPlacedObjects;
struct CUndoReplaceData;
struct CUndoResizeObjects;
struct CUndoSplitCellsData;
struct CUndoSplitTable;
struct CUndoStyleChange;
struct CUndoTableDraw;
struct CUndoTableErase;
struct CUndoTableGeometry;
struct CUndoTableInsert;
struct CUndoTextData;
struct CUndoZOrder;
struct HeaderFooterRange;

// While set, no operation of any document records undo information. It is the control's IsProtectUndo.
inline bool g_bProtectUndo = false;

// The undo and redo history of one document. An operation records itself like this:
//
//     if (!g_bProtectUndo)
//         undo.AddUndo(UndoAction::CharFormat, CUndoManager::CaptureTextRange(doc, start, end));
//
// Capture... functions build a payload, from the state before the change unless they say otherwise, and give null when
// they cannot. Record... functions also push it. Neither looks at g_bProtectUndo.
class CUndoManager
{
public:
    static constexpr int kDocumentLimit = 48;

    explicit CUndoManager(int limit = kDocumentLimit);
    // How many records each stack keeps beyond the first; the oldest are dropped first.
    void SetLimit(int limit);

    // Pushes a record and discards what could be redone. A null payload stands for a change that could not be captured:
    // the history no longer fits the document, so it is emptied and the result is false. Nothing is pushed during a
    // replay.
    bool AddUndo(UndoAction action, std::unique_ptr<CUndoData> data);
    // The same for one step of a run, such as nudging objects with the arrow keys. The run is one record. It ends with
    // any other record, an undo or redo, ClearUndo, or a step that concerns other objects.
    bool AddMergedUndo(UndoAction action, std::unique_ptr<CUndoData> data);
    bool IsMergePending() const { return m_mergePending; }
    // Empties both stacks; during a replay it makes that replay fail instead.
    void ClearUndo();
    // How often the history has been emptied, so that an observer can tell the start of what it holds.
    std::uint64_t GetClearCount() const { return m_clearCount; }
    // While on, the records that are added form one step. Prefer CUndoGroupScope.
    void SetGroupMode(bool on);
    bool IsGroupMode() const { return m_groupMode; }

    bool CanUndo() const;
    bool CanRedo() const;
    // Replay one step. After a false result the history does not fit the document, and the caller must empty it.
    bool Undo(CCmdEngine& engine);
    bool Redo(CCmdEngine& engine);
    bool IsReplaying() const { return m_busy; }

    CUndoStack& GetUndoStack() { return m_undo; }
    CUndoStack& GetRedoStack() { return m_redo; }
    // Visits the frames that only the history holds, whose ids and pictures must stay reserved. The visitor descends
    // into groups and tables itself.
    void VisitHeldFrames(const FrameVisitor& visit) const;

    // ---- Text: records/TextRecords.h

    // After `count` cells were typed at `pos`; extends the top record when they continue it.
    bool RecordTyping(CTavoWordDoc& doc, const CTextPos& pos, int count);
    // Before `lines` are inserted at `pos`; false when they hold no cells.
    bool RecordInsertion(CTavoWordDoc& doc, const CTextPos& pos, const CLineList& lines);
    // Removes `count` cells from `pos` on and records them; false when it removed nothing.
    bool RecordDeletion(CTavoWordDoc& doc, const CTextPos& pos, int count, DeleteDirection direction);
    // After Find and Replace put `newCount` cells in the place of the `matched` ones.
    bool RecordReplace(CTavoWordDoc& doc, const CTextPos& pos, CCharCellArray matched, int newCount);
    // Cuts the range, with its objects, bookmarks and notes, out of the document. The text is untouched after a null
    // result.
    static std::unique_ptr<CUndoTextData> CaptureDeletedText(CTavoWordDoc& doc, const CTextPos& start,
                                                             const CTextPos& end);
    // After the range was pasted or dropped.
    static std::unique_ptr<CUndoTextData> CaptureInsertedText(CTavoWordDoc& doc, const CTextPos& start,
                                                              const CTextPos& end);
    // Holds the place only; the caller fills in the removed cells and the number of inserted ones.
    static std::unique_ptr<CUndoReplaceData> CaptureReplacedRange(CTavoWordDoc& doc, const CTextPos& pos);

    // ---- Formats: records/FormatRecords.h

    static std::unique_ptr<CUndoCharFormats> CaptureTextRange(CTavoWordDoc& doc, const CTextPos& start,
                                                              const CTextPos& end);
    // The same with the codes of the cells, before their case changes.
    static std::unique_ptr<CUndoCharFormats> CaptureTextCase(CTavoWordDoc& doc, const CTextPos& start,
                                                             const CTextPos& end);
    static std::unique_ptr<CUndoParaFormats> CaptureParaRange(CTavoWordDoc& doc, const CTextPos& start,
                                                              const CTextPos& end);
    // The paragraphs from the one of `first` through the one of `last`, before a style is applied to them.
    static std::unique_ptr<CUndoStyleChange> CaptureStyleChange(CTavoWordDoc& doc, CLine& first, CLine& last);
    static std::unique_ptr<CUndoListState> CaptureListState(CTavoWordDoc& doc, const CTextPos& start,
                                                            const CTextPos& end);

    // ---- Objects: records/ObjectRecords.h

    // Takes the floating frames out of the document, with their anchor cells and the frames and bookmarks in their
    // text. The caller empties the selection and lays the page out. Dropping the payload deletes them for good.
    static std::unique_ptr<CUndoObjectSet> CaptureObjectSet(CTavoWordDoc& doc, const CFramePtrList& selection);
    // The same for the inline object whose anchor cell follows `anchor`; a table goes with all its parts.
    static std::unique_ptr<CUndoInlineObject> CaptureInlineObject(CTavoWordDoc& doc, const CTextPos& anchor);
    // After floating objects were pasted and anchored.
    static std::unique_ptr<CUndoObjectSet> CaptureObjectSelection(const CFramePtrList& selection);
    // After new objects were placed and anchored.
    static std::unique_ptr<CUndoPlacedObjects> CapturePlacedObject(CFrame& frame);
    static std::unique_ptr<CUndoPlacedObjects> CaptureSelectedObjects(const CFramePtrList& selection);
    // Before the objects move, while they are still anchored. It keeps where they are, so it needs no distance.
    static std::unique_ptr<CUndoMoveObjects> CaptureMove(CTavoWordDoc& doc, const CFramePtrList& selection);
    // Before the objects are resized or reshaped, while they are still anchored.
    static std::unique_ptr<CUndoResizeObjects> CaptureResize(CTavoWordDoc& doc, const CFramePtrList& selection);
    static std::unique_ptr<CUndoZOrder> CaptureZOrder(CTavoWordDoc& doc, const CFramePtrList& selection);
    // Before a property of the objects changes.
    bool RecordObjectProperties(CTavoWordDoc& doc, const CFramePtrList& selection);
    // Before `members` are grouped.
    bool RecordGroup(CTavoWordDoc& doc, const CFramePtrList& members);
    // Before the groups among `selection` are dissolved.
    bool RecordUngroup(CTavoWordDoc& doc, const CFramePtrList& selection);

    // ---- Notes, bookmarks, headers and footers: records/MarkRecords.h

    // After the note's reference (which follows `reference`) and its text were inserted.
    static std::unique_ptr<CUndoNote> CaptureNote(CTavoWordDoc& doc, const CTextPos& reference);
    // After a bookmark's markers were inserted; the positions stand before the two markers.
    static std::unique_ptr<CUndoBookmark> CaptureBookmarkRange(CTavoWordDoc& doc, const CTextPos& start,
                                                               const CTextPos& end);
    // Before they are removed. The payload keeps a copy of the bookmark, so the remover deletes the document's.
    static std::unique_ptr<CUndoBookmark> CaptureBookmarkRemoval(CTavoWordDoc& doc, const CTextPos& start,
                                                                 const CTextPos& end);
    // Takes the header and footer frames off the pages of the range, and copies their options.
    static std::unique_ptr<CUndoHeaderFooter> CaptureHeaderFooter(CTavoWordDoc& doc, const HeaderFooterRange& range);

    // ---- Tables: records/TableRecords.h. All work on the table editor's current table and its selection.

    // Takes the text out of the selected cells; each is left with one paragraph end and joins the changed cells.
    static std::unique_ptr<CUndoCellContents> CaptureCellContents(CCmdEngine& engine);
    static std::unique_ptr<CUndoDiagonalData> CaptureDiagonals(CCmdEngine& engine);
    static std::unique_ptr<CUndoCellAttrData> CaptureCellAttributes(CCmdEngine& engine);
    // These keep the table's rows, cells and geometry; see CUndoTableStructure for the little that the command adds.
    static std::unique_ptr<CUndoDeleteCellsData> CaptureDeleteCells(CCmdEngine& engine);
    static std::unique_ptr<CUndoInsertCellsData> CaptureInsertCells(CCmdEngine& engine);
    static std::unique_ptr<CUndoMergeCellsData> CaptureMergeCells(CCmdEngine& engine);
    static std::unique_ptr<CUndoSplitCellsData> CaptureSplitCells(CCmdEngine& engine);
    static std::unique_ptr<CUndoTableGeometry> CaptureTableGeometry(CCmdEngine& engine);
    static std::unique_ptr<CUndoAppendRow> CaptureAppendRow(CCmdEngine& engine);
    static std::unique_ptr<CUndoTableFormula> CaptureTableFormula(CCmdEngine& engine);
    static std::unique_ptr<CUndoTableDraw> CaptureTableDraw(CCmdEngine& engine);
    // For an eraser stroke, and for a diagonal stroke of either tool.
    static std::unique_ptr<CUndoTableErase> CaptureTableErase(CCmdEngine& engine);
    // With the caret in a cell of the table to split, or of the upper table to merge.
    static std::unique_ptr<CUndoSplitTable> CaptureSplitTable(CCmdEngine& engine);
    static std::unique_ptr<CUndoMergeTable> CaptureMergeTable(CCmdEngine& engine);
    // After the table was inserted; its anchor cell follows `anchor`.
    static std::unique_ptr<CUndoTableInsert> CaptureTableInsert(CTavoWordDoc& doc, const CTextPos& anchor);

private:
    enum class Direction
    {
        Undo,
        Redo,
    };

    enum class Replay
    {
        Done,
        Failed,
        ClearRequested, // an operation that the worker called emptied the history
    };

    Replay ReplayTop(CCmdEngine& engine, Direction direction);
    // The run on top of the history when it has this action and a new change may still be merged into it.
    CUndoCellRun* GetExtendableRun(UndoAction action);
    void NoteTopExtended();

    CUndoStack m_undo;
    CUndoStack m_redo;
    bool m_busy = false;
    bool m_clearRequested = false;
    bool m_mergePending = false;
    bool m_groupMode = false;
    bool m_groupStart = false; // the first record of the group is still to come
    std::uint64_t m_clearCount = 0;
};

// Makes the records added during its life one undo step. An inner scope joins the outer one.
class CUndoGroupScope
{
public:
    explicit CUndoGroupScope(CUndoManager& undo);
    CUndoGroupScope(const CUndoGroupScope&) = delete;
    CUndoGroupScope& operator=(const CUndoGroupScope&) = delete;
    ~CUndoGroupScope();

private:
    CUndoManager& m_undo;
    bool m_outermost;
};
