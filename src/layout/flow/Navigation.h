#pragma once

// Walks over the frames, pages and lines of the document's current layout mode.

class CFrame;
class CLine;
class CPage;
class CTavoWordDoc;
struct CTextPos;

// The frame in which the text of a page body, table cell or note area runs on (or from which it comes).
// Headers and footers form a flow only when asked to.
CFrame* GetNextFlowFrame(const CFrame& frame, bool headerFooterFlow = false);
CFrame* GetPrevFlowFrame(const CFrame& frame, bool headerFooterFlow = false);

// Neighbours in the frame's own list.
CFrame* GetNextSiblingFrame(const CFrame& frame);
CFrame* GetPrevSiblingFrame(const CFrame& frame);

// Neighbours in document order, depth first through groups and tables.
CFrame* GetNextFrameInOrder(const CFrame& frame);
CFrame* GetPrevFrameInOrder(const CFrame& frame);

// The nearest page body, text box or table cell in document order.
CFrame* GetNextTextFrame(const CFrame& frame);
CFrame* GetPrevTextFrame(const CFrame& frame);

// The first or last line in or under a frame.
CLine* GetFirstLineOfFrame(const CFrame& frame);
CLine* GetLastLineOfFrame(const CFrame& frame);

// Pages are numbered from 1.
CPage* GetActivePage(int number, CTavoWordDoc& doc);
CLine* GetFirstDocLine(CTavoWordDoc& doc);
CLine* GetLastDocLine(CTavoWordDoc& doc);
CFrame* GetLastBodyFrame(CTavoWordDoc& doc);

// The nearest line of the flow that has cells.
CLine* NextNonEmptyLine(const CLine& line);
CLine* PrevNonEmptyLine(const CLine& line);

// Counted from 1 through all pages for body text, else in the line's own frame. 0 without a page, -1 when not found.
int GetLineNumber(const CLine& line);

// False when position A comes after position B in the flow.
bool IsPositionInOrder(const CLine* lineA, int offsetA, const CLine* lineB, int offsetB);

// Swaps two positions when the second comes first; true when it did.
bool NormalizePositionOrder(CLine*& lineA, int& offsetA, CLine*& lineB, int& offsetB);
bool NormalizePositionOrder(CTextPos& a, CTextPos& b);
void OrderLines(CLine*& a, CLine*& b);

// Finds the page of a table cell or inline frame that has none and makes it the frame's owner.
CPage* AttachFrameToPage(CTavoWordDoc& doc, CFrame& frame);

// Lays the lines of a frame that still need it, before they are drawn. False when they cannot be laid.
bool EnsureFrameLaidOut(CTavoWordDoc& doc, CFrame& frame);

// What Go To looks for among the floating frames.
enum class ObjectKind
{
    Picture = 0,
    TextBox = 3,
    Drawing = 4, // figures and autoshapes
    Table = 15,
};

// The floating frames of a kind, page by page, and on a page by their bottom and then their left edge.
std::vector<CFrame*> CollectPageFrames(CTavoWordDoc& doc, ObjectKind kind);
