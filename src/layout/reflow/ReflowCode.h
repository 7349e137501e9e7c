#pragma once

// The result of reflowing a line, and of each step on the way.
enum class ReflowCode
{
    Failed = 0,    // the line is abandoned
    Laid = 1,      // the line is laid
    Stable = 3,    // the following lines keep their cells and need only be shifted
    Continue = 4,  // go on with the next line
    FrameFull = 5, // the line must move to the next frame or page
    Again = 6,     // lay the line again
    Deferred = 7,  // keys are waiting: the rest is left to the document's pending page
    Stop = 8,      // nothing more to do, or no room in a frame that cannot overflow
};

// What the reflow of a line may take from the text after it.
struct ReflowOptions
{
    bool pullCells = true;        // cells of the next line, while there is room
    bool pullIntoCell = true;     // in a table cell: the first line of the cell's next piece
    bool mayDefer = true;         // false for callers that go on whatever the result
    bool dropPassedPages = false; // body pages that the text has left behind on its way to the end go at once
};
