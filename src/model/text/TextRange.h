#pragma once

#include "model/text/TextPos.h"

class CCmdEngine;

enum class RangeState
{
    Invalid,
    Empty,
    Filled,
};

// Which end of a range a step moves.
enum class RangeEnd
{
    Start,
    End,
    Both, // the end that leads moves, and the other joins it
};

// Which cells an offset or a length counts.
enum class CellCount
{
    TextOnly,
    All,
};

enum class CaseMode
{
    Sentence = 1,
    Upper,
    Lower,
    Title,
    Toggle,
};

struct ApplyStyleOptions
{
    bool applyToRange = false; // the range takes the style, and the update ends with its last paragraph
    bool keepRange = false;    // the update begins at the range, not at the start of the document
};

// A stretch of text. Walks go from start to end, or to the end of the flow when they miss it.
struct CTextRange
{
    // Longer ranges count as empty.
    static constexpr int kMaxCountedCells = 100000;

    CTextPos start; // the anchor of a selection
    CTextPos end;   // the caret's place

    CTextRange() = default;
    explicit CTextRange(const CTextPos& place) : start(place), end(place) {}
    CTextRange(const CTextPos& from, const CTextPos& to) : start(from), end(to) {}

    void Clear() { *this = {}; }
    void SetBoth(const CTextPos& from, const CTextPos& to) { *this = {from, to}; }
    // The selection, or the caret's place; cleared when the caret shows neither.
    void SetFromCaret(const CCaret& caret);
    bool CollapseToDocStart(CTavoWordDoc& document);

    bool IsValid() const { return start.IsValid() && end.IsValid(); }
    RangeState GetState() const;
    CTavoWordDoc* GetDocument() const;
    // Both ends lie in lines of the frame.
    bool IsInFrame(const CFrame& frame) const;
    // One cell forward.
    StepResult StepEnd(RangeEnd which, StepMode mode = StepMode::InFlow);
    // One cell back. The end of an empty range does not move; the start does instead.
    StepResult StepStartBack(RangeEnd which, StepMode mode = StepMode::InFlow);

    bool ExtendToWordStart(WordBreaks breaks = WordBreaks::Separators);
    // The field around the start; Outside takes in its markers.
    bool SelectField(FieldEdge edge);
    bool SelectWord();
    bool SelectParagraph();
    // Null stands for the frame of the start.
    bool SelectFrame(CFrame* frame = nullptr);
    bool SelectAll(CTavoWordDoc& document);

    // Calls visit(position before the cell, cell) until it returns false. It may change cells, but not move them.
    void ForEachCell(StepMode mode, const std::function<bool(const CTextPos&, CCharCell&)>& visit) const;
    int CountChars(CellCount count, StepMode mode = StepMode::InFlow) const;
    // At most maxLength codes. Cells that are not text give the marker code, or nothing when that is 0.
    CString GetText(int maxLength = INT_MAX, wchar_t markerCode = 0, StepMode mode = StepMode::InFlow) const;
    // False for an empty range.
    bool HasNoLowercase() const;

    // Replaces all cells in one undo step; the text takes the format of the first.
    bool ReplaceText(CCmdEngine& engine, std::wstring_view text);
    // Deletes the contents and inserts the text, in the format before it, with kind and flags where they are given.
    // The end moves behind it; the relayout is left to the caller.
    bool InsertChars(CTavoWordDoc& document, std::wstring_view text, CellKind kind = CellKind::Character,
                     CellFlags flags = {});
    // Through the caret, with undo.
    bool DeleteContents(CTavoWordDoc& document);
    // Works on the caret's selection, or on the word at the caret.
    bool ChangeCase(CCaret& caret, CaseMode mode);

    void SetParagraphStyleId(int id);
    void SetCharStyleId(CCmdEngine& engine, int id);
    // Brings the text that uses the style, or one based on it, up to date. Clears the undo history.
    bool ApplyStyle(CCmdEngine& engine, int styleId, const ApplyStyleOptions& options);
    // Takes the style off all text of the document, and off the styles based on it.
    bool RemoveStyle(CCmdEngine& engine, int styleId);

    void ApplyToCaret(CCaret& caret) const;
    // Lays the lines out again, and leaves the caret at the end, in view, without a selection.
    void SelectAndShow(CCmdEngine& engine);
    // Turns the selection highlight on or off. False without a view.
    bool InvertHighlight(CCmdEngine& engine) const;
};
