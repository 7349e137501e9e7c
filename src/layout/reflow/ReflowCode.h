#pragma once

#include <utility>
#include <vector>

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

class CLine;
class CFrame;

// Objects that float on a page and that a reflow brought to another page or place after it had laid lines that they
// reach. Those lines are laid again, once for each object, so that a reflow cannot swing to and fro.
class CArrivedObjects
{
public:
    // Asks for the text to be laid again from `line`, unless the object has asked already.
    void LayAgainFrom(const CFrame& object, CLine& line);
    // The earliest line asked for since the last call; null for none.
    CLine* TakeLine() { return std::exchange(m_from, nullptr); }

private:
    std::vector<const CFrame*> m_objects;
    CLine* m_from = nullptr;
};

// What the reflow of a line may take from the text after it.
struct ReflowOptions
{
    bool pullCells = true;               // cells of the next line, while there is room
    bool pullIntoCell = true;            // in a table cell: the first line of the cell's next piece
    bool mayDefer = true;                // false for callers that go on whatever the result
    bool dropPassedPages = false;        // body pages that the text has left behind on its way to the end go at once
    CArrivedObjects* arrivals = nullptr; // for a reflow that can go back; others leave earlier lines as they are
};
