#pragma once

#include "model/text/CharCell.h"

class CCaret;
class CLine;

// Whether a step goes into the text of anchored frames, and from the end of one frame's text on to the next.
enum class StepMode
{
    InFlow,
    IntoObjects,
};

enum class StepResult
{
    None, // no move
    WithinLine,
    OtherLine, // of the same paragraph
    OtherParagraph,
    OtherFrame, // on the same page
    OtherPage,
};

enum class CellSide
{
    Before = 1,
    After = 2,
};

// Where a walk to a field's marker stops.
enum class FieldEdge
{
    Inside,
    Outside, // the marker is passed
};

// The cells that CTextPos::FindForward and FindBackward look for; what is not given may be anything.
struct CellQuery
{
    std::optional<CellKind> kind = {};
    std::optional<CellFlags> flags = {}; // with a kind, one shared bit is enough
    std::optional<wchar_t> code = {};    // given alone, it matches text cells only
    bool negate = false;
};

// A place between two cells: offset k stands before cell k. It does not follow edits or a relayout;
// a CTextLocation does. Every operation fails, harmlessly, on a position that is not valid.
struct CTextPos
{
    CLine* line = nullptr;
    int offset = 0;

    CTextPos() = default;
    CTextPos(CLine* inLine, int atOffset) : line(inLine), offset(inLine ? atOffset : 0) {}

    bool operator==(const CTextPos&) const = default;

    // False for a null line.
    bool Set(CLine* inLine, int atOffset);
    void Clear() { *this = {}; }
    // The line is still alive and the offset lies in it.
    bool IsValid() const;
    CTavoWordDoc* GetDocument() const;
    CFrame* GetFrame() const;
    // The cell after the position in its line.
    CCharCell* GetCell() const;
    // The neighbouring cell, also across the end of a line.
    CCharCell* GetAdjacentCell(CellSide side) const;
    // The end of a line and the start of the next are one place.
    bool IsSamePlace(const CTextPos& other) const;

    // The moves return false when there is no such place. An end lies before the last paragraph-end cell.
    bool MoveToDocStart(CTavoWordDoc& document);
    bool MoveToDocEnd(CTavoWordDoc& document);
    bool MoveToLineEnd();
    bool MoveToParagraphStart();
    bool MoveToParagraphEnd();
    // Null stands for the position's own frame.
    bool MoveToFrameStart(CFrame* frame = nullptr);
    bool MoveToFrameEnd(CFrame* frame = nullptr);
    bool MoveToWordEnd();
    // Before the cell that anchors the frame.
    bool MoveToFrameAnchor(CFrame& frame);
    StepResult StepForward(StepMode mode = StepMode::InFlow);
    StepResult StepBack(StepMode mode = StepMode::InFlow);

    // Both enter objects, and move only on success: to before the cell found, or to after it.
    bool FindForward(const CellQuery& query);
    bool FindBackward(const CellQuery& query);
    // Walk to the markers of the enclosing field, over nested fields. The position stays where the walk ended.
    bool FindFieldStart(FieldEdge edge);
    bool FindFieldEnd(FieldEdge edge);
    // The id of the field on that side, or 0. Moves the position to the field's marker on that side.
    int GetEnclosingFieldId(CellSide side);

    // Both leave the position as it is and the relayout to the caller.
    bool InsertCell(CCharCell cell, bool withUndo);
    bool DeleteCell(bool withUndo);
    // Ends the caret's selection, puts it here and scrolls it into view.
    void MoveCaretHere(CCaret& caret) const;
};
