#pragma once

#include "engine/EngineModes.h"
#include "engine/EngineTypes.h"
#include "engine/caret/CaretMode.h"
#include "framework/core/Geometry.h"
#include "framework/core/Object.h"
#include "framework/core/String.h"
#include "layout/flow/Redraw.h"
#include "model/format/CharFormat.h"
#include "model/frame/FrameType.h"
#include "model/text/CharCell.h"
#include "model/text/TextPos.h"

class CCmdEngine;
class CDC;
class CFrame;
class CLine;
class CLineList;
class CListDef;
class CPage;
class CTavoWordDoc;
struct CParaFormat;
enum class FieldSelection;
enum class HeaderFlow;
enum class RowFit;

// The cells [first, end) of one line.
struct CellSpan
{
    int first = 0;
    int end = 0;
};

struct LineAndColumn
{
    int line = 0; // both count from 1; 0 without a caret
    int column = 0;
};

enum class ReplaceMode
{
    Compose,   // the character that the input method is composing changes
    Overwrite, // what the next character replaces is deleted
};

enum class HanjaDirection
{
    Undecided,
    ToHanja,
    ToHangul,
    Cancelled,
};

// The Hanja of one reading: consecutive codes of code page 949.
struct HanjaRun
{
    std::uint16_t first = 0;
    int count = 0;
};

// True while a key or an input-method message waits in the queue, so that a redraw may be cut short.
bool HasPendingKeyInput();

// The caret and the text selection of a document. It owns no text: its positions point into the model.
// In a selection the anchor is the start and the caret the end, whichever of them the user moves
// (g_bSelectionReversed). The highlight is drawn by inversion: whoever changes the selection or the text under it
// erases it first.
class CCaret : public CObject
{
public:
    // State

    CCmdEngine& GetEngine() const { return *pEngine; }
    void SetEngine(CCmdEngine& engine) { pEngine = &engine; }

    CaretMode GetMode() const { return nMode; }
    void SetMode(CaretMode mode) { nMode = mode; }
    bool IsActive() const { return nMode != CaretMode::None; }
    bool IsInsertionPoint() const { return nMode == CaretMode::Caret; }
    bool IsSelection() const { return nMode == CaretMode::Selection; }
    bool IsInText() const { return IsInsertionPoint() || IsSelection(); }

    CLine* GetLine() const { return pLine; }
    int GetOffset() const { return nOffset; }
    CTextPos GetPosition() const { return CTextPos(pLine, nOffset); }
    CLine* GetAnchorLine() const { return pAnchorLine; }
    int GetAnchorOffset() const { return nAnchorOffset; }
    CTextPos GetAnchor() const { return CTextPos(pAnchorLine, nAnchorOffset); }
    // The anchor of a selection, else the caret.
    CTextPos GetSelectionStart() const { return IsSelection() ? GetAnchor() : GetPosition(); }

    // These store a position and nothing else: they are for code that moves cells under the caret.
    void SetPosition(CLine* line, int offset) { pLine = line, nOffset = offset; }
    void SetPosition(const CTextPos& position) { SetPosition(position.line, position.offset); }
    void SetOffset(int offset) { nOffset = offset; }
    void SetAnchorPosition(CLine* line, int offset) { pAnchorLine = line, nAnchorOffset = offset; }
    void SetAnchorOffset(int offset) { nAnchorOffset = offset; }

    // The frame of the caret's line; without a caret, the one that it was last given, if that still exists.
    CFrame* GetFrame() const;
    // As recorded by the last move.
    CFrameType GetFrameType() const { return nFrameType; }
    int GetFrameId() const { return nFrameId; }
    int GetLineNumber() const { return nLineNumber; }

    // A column selection lies between two edges, in twips along the lines of the frame.
    bool IsBlockSelect() const { return bBlockSelect; }
    void SetBlockSelect(bool on) { bBlockSelect = on; }
    int GetBlockLeft() const { return nBlockLeft; }
    int GetBlockRight() const { return nBlockRight; }
    void SetBlockLeft(int x) { nBlockLeft = x; }
    void SetBlockRight(int x) { nBlockRight = x; }

    // The selection was started in the selection bar and takes whole lines.
    bool IsMarginSelect() const { return bMarginSelect; }
    void SetMarginSelect(bool on) { bMarginSelect = on; }

    // The field that was entered last; 0 for none.
    int GetActiveFieldId() const { return nActiveFieldId; }
    void SetActiveFieldId(int id) { nActiveFieldId = id; }

    // The note numbers from which renumbering is still to be laid out; 0 for none.
    int GetPendingFootnoteRenumber() const { return nPendingFootnoteRenumber; }
    int GetPendingEndnoteRenumber() const { return nPendingEndnoteRenumber; }
    void SetPendingFootnoteRenumber(int number) { nPendingFootnoteRenumber = number; }
    void SetPendingEndnoteRenumber(int number) { nPendingEndnoteRenumber = number; }

    // The format that a typed character gets.
    const CCharFormat& GetCurrentFormat() const { return pFormat; }
    CCharFormat& GetCurrentFormat() { return pFormat; }
    void SetCurrentFormat(const CCharFormat& format) { pFormat = format; }
    // Its index in the document's table, to which it is added when new.
    std::uint16_t GetFormatIndex() const;

    // Placing

    // Forgets the position without touching the screen.
    void Reset();
    // Takes the caret, the highlight or the object selection away; returns the mode that it had.
    CaretMode Deactivate();
    // Brings the caret back where it was, if that line still lies on the current page.
    void Reactivate();
    // Neither shows the caret nor scrolls. A line that belongs to no frame resets the caret.
    void MoveTo(CLine* line, int offset, std::optional<CaretMode> mode = CaretMode::Caret,
                CaretSync sync = CaretSync::All);
    void MoveTo(const CTextPos& position, std::optional<CaretMode> mode = CaretMode::Caret,
                CaretSync sync = CaretSync::All);
    // An insertion point at the start of a text frame; any other frame resets the caret.
    void SetToFrame(CFrame* frame, bool syncTable = true);
    void SetFrame(CFrame* frame);
    // An invalid position clears the anchor and gives false.
    bool SetAnchor(CLine* line, int offset);
    // The position under a client point. With `show` it becomes a visible insertion point; without, it is only stored.
    bool MoveToPoint(CFrame* frame, CPoint client, bool show);
    bool MoveToXY(CFrame* frame, int x, int y, bool show) { return MoveToPoint(frame, CPoint(x, y), show); }
    // There is one slot.
    void SavePosition();
    void RestorePosition();
    void PickFormatAtCaret();
    void SyncTableEditor();
    // Moves every held position that stands behind the line's last cell; returns the line's cell count.
    int MoveOffLineEnd(CLine& line);
    // Moves a position beside the anchor of a continued table into the table's last cell.
    bool SnapToTableEnd(CTextPos& position) const;

    // Queries

    CFrame* GetCurrentFrame() const;
    CPage* GetCaretPage() const;
    // The line counts within its frame. Nothing when the line is in no list.
    std::optional<LineAndColumn> GetLineAndColumn();
    // The format of the paragraph in which the selection starts; null outside text.
    const CParaFormat* GetCaretParaFormat() const;
    // 0 outside a field.
    int GetFieldIdAtCaret() const;
    // In a protected frame, or (for the user only) in a protected input field.
    bool IsReadOnlyAtCaret() const;
    bool HasNonEmptySelection() const;
    bool IsAnchorFirst() const;

    // Showing

    void Show();
    void Hide();
    bool IsShown() const { return bCaretShown; }
    // By mode: the caret, the highlight or the handles.
    void ShowSelection();
    void HideSelection();
    void InvertSelection();
    // Brings GetCaretRect up to date.
    void ComputeCaretRect();
    // The system caret in the view's logical pixels.
    CRect GetCaretRect() const { return CRect(ptCaret, szCaret); }

    // Keyboard navigation. A move with `show` collapses a selection, shows the caret and scrolls; without, it only
    // changes the position.

    // Returns the new overwrite state for Insert, 1 when Delete deleted something and 0 when it did not, else the
    // caret's mode after the key (unchanged for a key it ignores).
    int OnNavKey(UINT key, UINT repeatCount = 1);
    // Tells the host where the caret stands when that differs from what it was last told: the line counted from 1 in
    // the line list of the caret's frame, and the offset in that line counted from 0.
    void ReportPositionToHost();
    void ExtendSelection(UINT key, bool ctrl);
    void MoveToDocStart();
    void MoveToDocEnd();
    void WordLeft();
    void WordRight();
    void ParagraphUp();
    void ParagraphDown();
    void LineUp(bool show = true);
    void LineDown(bool show = true);
    void CharLeft(bool show = true);
    void CharRight(bool show = true);
    void PageUp();
    void PageDown();
    // Ends a run of PageUp and PageDown.
    void ForgetPageKeyPoint() { ptPageKey.reset(); }
    void LineHome();
    void LineEnd();
    bool StepLeftOnce();
    bool StepRightOnce();
    // One cell; with `loop`, on over bookmark markers.
    void SkipForwardOverMarkers(bool loop);
    void SkipBackwardOverMarkers(bool loop);
    // Whether the caret stands before a bookmark marker or, when asked, a field's marker or guide text. At the end of a
    // line it looks that way.
    bool IsAtMarker(SearchDirection direction, bool fieldMarkers) const;
    // The offset nearest to x, in twips along the line.
    int OffsetFromX(CLine* line, int x);

    // Typing

    void OnChar(wchar_t code, bool recordUndo);
    // False when the character was refused.
    bool TypeChar(wchar_t code, CellKind kind = CellKind::Character, CellFlags flags = {}, bool recordUndo = true);
    bool ReplaceChar(wchar_t code, ReplaceMode mode, bool recordUndo = true);
    // Takes back the cells that the input method inserted before the caret; the history forgets them too.
    void DeleteBack(int count);
    bool InsertColumnBreak();
    bool InsertPageBreak();
    bool InsertHorizontalLine();
    // Makes the word before the caret a hyperlink when it looks like an address.
    bool AutoLinkWord();
    // Joins the parts of a table again when the caret's cell no longer needs to be split over pages.
    void RefitSplitCell();
    // Whether VK_TAB or VK_BACK changes the list level here.
    bool IsAtListItemStart(UINT key) const;
    bool CanTypeHere();
    bool IsImeComposing() const { return bImeComposing; }
    void SetImeComposing(bool composing);

    // Deleting

    // True when something was deleted, or selected so that the next key deletes it.
    bool DeleteChar(DeleteDirection direction, bool recordUndo = true);
    // Neither erases the highlight nor lays out; leaves an insertion point at the selection's start.
    bool DeleteSelection(bool recordUndo = true);
    // The same for a selection that is shown: it erases the highlight, and repaints where the text was.
    bool RemoveSelectedText(bool recordUndo);
    // Without undo; lays out and scrolls.
    bool DeleteRange(const CTextPos& first, const CTextPos& last);
    bool CanReplaceSelection();
    // Whether the cell at the caret may simply be deleted; a field, a mark or an anchor is selected instead, and so
    // is a paragraph end with the bullet or number that would be joined to the text before it.
    DoomedCell PrepareDeleteAtCaret();
    bool SelectionHasCells(CellKind kind, CellFlags flags) const;
    void ApplyPendingRenumber();

    // Selecting

    // Selects between `start` and `end` in place of what is shown. Given `end` first, the selection is put in document
    // order and counts as reversed: `start` stays the moving end.
    void SelectRange(const CTextPos& start, const CTextPos& end);
    void OrderSelection();
    // Before the user moves an end: makes that end the caret and the other the anchor. A block is dropped.
    void TakeMovingEnd();
    // Afterwards: orders the ends again, or shows an insertion point where they met.
    void SettleSelection();
    // Cuts the selection back so that it does not mix note text with other text.
    void ClampSelectionToNotes();
    void SelectFlow();
    // Selects the guide text at the caret; for a double click, any text of a field.
    bool SelectGuideText(bool doubleClick = false);
    bool KeepCaretInCellField();
    // The offset lies just behind the field's start marker.
    void SelectAt(CLine& line, int offset, FieldSelection what);
    bool TabToNextField();
    // The index counts from 0.
    bool SetAnchorToLine(CFrame& frame, int lineIndex, int offset);
    void ExtendMarginSelection(CDC& dc);
    // The cells between the block's edges; nothing for a line that is empty or not placed.
    std::optional<CellSpan> GetColumnRange(CLine* line) const;
    // The selected cells of a line that lies between the anchor and the caret.
    CellSpan GetSelectedSpan(CLine& line) const;
    // Calls visit(line, span) from the anchor line to the caret line until it returns false.
    void ForEachSelectedSpan(const std::function<bool(CLine&, CellSpan)>& visit) const;
    bool AnySelectedCell(const std::function<bool(const CCharCell&)>& matches) const;
    // Empty outside a text selection.
    CString GetSelectedText() const;
    void CopySelectedLines(CLineList& target) const;
    bool CanDragSelection() const;

    // Hanja. Codes are those of code page 949.

    void ConvertHanja();
    // Converts the cell before the position; Undecided when there was nothing to convert.
    HanjaDirection ConvertCharAt(CLine& line, int position, HanjaDirection direction);
    bool SelectCharBefore(CLine& line, int position);
    static std::optional<HanjaRun> FindReading(std::uint16_t hangul);
    static std::uint16_t ReadingOfHanja(std::uint16_t hanja);
    // Nothing when the user cancelled.
    std::optional<std::uint16_t> ChooseHanja(std::uint16_t hangul);

    // ---- Text going in at the caret, by key or otherwise

    // The layout only pulls words up into a line that it reflows, so when the text about to go in at the caret may let
    // the start of a wrapped line fit on the line above, that start goes up to it first, and the caret with it.
    void JoinWrappedLineAbove(std::wstring_view text);
    // After text went in from `first` through `last`: the relayout of a keystroke, with the fitting of the frame or row
    // that holds the text; the caret is shown again.
    void RelayoutInsertion(CLine& first, CLine& last, RowFit fit, RedrawFlags flags);

private:
    CTavoWordDoc& GetDocument() const;
    void RecordFrame(CFrame* frame);
    // Also records the frame. False when the line is in no list.
    bool RecordLineNumber();
    void CoverComposedCharacter(const CFrame& frame);
    void InvertMarks(AnchorMarkers markers);

    // The key that makes the same move in horizontal text.
    UINT ToHorizontalKey(UINT key) const;
    void MoveByKey(UINT key);
    // Hides the caret, or collapses a selection to its end in that direction. False without a text caret.
    bool BeginMove(SearchDirection direction);
    void FinishMove(const CTextPos& position, ScrollPlacement placement = ScrollPlacement::Default);
    void MoveToNeighbourLine(SearchDirection direction, bool show);
    // One place at which the caret may stand; false at the end of the flow.
    bool StepBack(HeaderFlow flow);
    bool StepForward(HeaderFlow flow);
    void CancelViewMode();
    void MoveByHalfWindow(SearchDirection direction);
    CPoint GetPageKeyPoint(SearchDirection direction) const;
    CTextPos FindPageKeyTarget(SearchDirection direction);
    void MoveSelectionEnd(UINT key, bool ctrl);
    // Moves a selection's end that lies between the parts of a split table out of them, away from the anchor.
    void LeaveSplitTable();

    bool CanCompose();
    bool IsInBodyText() const;
    void EndOtherTools();
    void RunTypingServices(wchar_t code);
    // Returns the list that the paragraph after the caret continues; an item that is empty leaves its list instead.
    const CListDef* PrepareNewParagraph();
    void InsertTypedCell(wchar_t code, CellKind kind, CellFlags flags, bool recordUndo);
    bool DeleteOverwrittenText(wchar_t code, bool recordUndo);
    bool InsertBreak(wchar_t code, CellFlags flags);

    bool MoveToDoomedCell(DeleteDirection direction);
    // Deleting into a bullet or number takes the paragraph out of its list.
    bool RemoveListAtCaret();
    // Backspace typed in front of a paragraph's bullet or number.
    bool IsBeforeListText() const;
    bool RemoveParagraphList();
    bool DeleteCellAtCaret(DeleteDirection direction, bool recordUndo);
    bool DeleteSelectionByKey(bool recordUndo);
    void DeleteBlock(bool recordUndo);
    // With `mayRejoin` the start of the caret's line may now fit on the line above.
    void RelayoutAfterDeleting(bool mayRejoin, CLine* last, bool fullRedraw);
    void CollapseTo(const CTextPos& position);

    CCmdEngine* pEngine = nullptr;
    CaretMode nMode = CaretMode::None;
    CLine* pLine = nullptr;
    int nOffset = 0;
    CLine* pAnchorLine = nullptr;
    int nAnchorOffset = 0;
    CFrame* pFrame = nullptr;
    CFrameType nFrameType{};
    int nFrameId = 0;
    int nLineNumber = 0;
    CCharFormat pFormat;

    bool bBlockSelect = false;
    bool bMarginSelect = false;
    int nBlockLeft = 0;
    int nBlockRight = 0;
    int nActiveFieldId = 0;
    int nPendingFootnoteRenumber = 0;
    int nPendingEndnoteRenumber = 0;

    CPoint ptCaret;
    CSize szCaret;
    bool bCaretShown = false;
    bool bImeComposing = false;
    std::optional<CPoint> ptPageKey; // device pixels; kept through a run of PageUp and PageDown
    // The one slot of SavePosition.
    CaretMode nSavedMode = CaretMode::None;
    CLine* pSavedLine = nullptr;
    CLine* pSavedAnchorLine = nullptr;
    int nSavedOffset = 0;
    int nSavedAnchorOffset = 0;
};
