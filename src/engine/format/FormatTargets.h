#pragma once

class CCmdEngine;
class CFrame;

// Whether a format command goes to selected frames or table cells rather than to the caret.
bool HasSelectedFramesOrCells(const CCmdEngine& engine);

// The frames of the selected cells, else those of the selected frames that hold text.
std::vector<CFrame*> GetSelectedTextFrames(const CCmdEngine& engine);

// Repaints the selected cells or frames.
void InvalidateSelectedFramesOrCells(const CCmdEngine& engine);

// Lays a whole text frame out anew, whether or not its lines seem stable.
void RelayoutWholeFrame(const CCmdEngine& engine, CFrame& frame);

// Lays out the text of the selected cells or frames after its metrics changed, and the text around them.
void RelayoutSelectedFramesOrCells(const CCmdEngine& engine);

// Ends a column selection with a caret at its start; other selections stay.
void EndBlockSelection(const CCmdEngine& engine);
