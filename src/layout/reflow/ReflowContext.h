#pragma once

#include "framework/core/Flags.h"
#include "layout/flow/TextWrap.h"
#include "layout/reflow/CellMeasures.h"
#include "layout/reflow/ReflowCode.h"
#include "model/format/ParaFormat.h"
#include "model/text/Line.h"

class CCaret;

// Where the text of a page sees an object that floats on it: the page, and the rectangle with margins that its wrap
// list holds, if any.
struct WrapPlace
{
    CPage* page = nullptr;
    std::optional<CRect> rect;

    bool operator==(const WrapPlace&) const = default;
};

// The working state of the line breaker for one line. ReflowLines runs its steps in the order in which they stand here.
// Lengths are twips in the flow coordinates of the line's frame (see FlowAxes.h).
class CReflowContext
{
public:
    CReflowContext(CTavoWordDoc& doc, CLine& line, ReflowOptions options);
    CReflowContext(const CReflowContext&) = delete;
    CReflowContext& operator=(const CReflowContext&) = delete;
    ~CReflowContext();

    // Binds the context to the frame that the line is in now. False when the line cannot be laid there.
    bool Prepare();
    // Finds the line's indents and its top, and measures its cells.
    void Start();
    // Finds room for the line in the frame, beside or below what floats there.
    ReflowCode LayLine();
    // Records what the line was, to tell afterwards whether it has changed.
    void BeginLine();
    // Places the cells, taking more from the next line or giving the overflow to it.
    ReflowCode BreakLine();
    // Stores the result in the line, places its objects, and offers the room that is left to the next frame's text.
    ReflowCode CommitLine();
    // Lays the line's footnotes, and tells whether the lines after it need reflowing.
    ReflowCode Finish();

    // Sends the line, or the footnotes in its way, on from its full frame. Again: the line stayed and may fit now.
    ReflowCode LeaveFullFrame();
    // A second attempt keeps the cells and the table parts as the first one left them.
    void ForbidRearranging();

    // The lowest y that a line of the frame may reach.
    static int ComputeBottomLimit(const CPage& page, const CFrame& frame);

private:
    // How a table that overflows the frame is broken.
    enum class TableBreak
    {
        AtLimit,
        AfterFirstRow,
    };

    enum class TableChange
    {
        None,
        Resized,   // rows went to the next part or came back
        Continues, // the next part stays as it is, and belongs in the next frame
        Removed,   // the table had no rows and its anchor is gone
    };

    // The cells that one free segment of the line's band holds.
    struct Stretch
    {
        int start = 0;
        int width = 0;
        int firstCell = 0;
    };

    // Where placing the cells of a stretch ended.
    struct Scan
    {
        enum class End
        {
            HardBreak,
            OutOfCells,
            Full,
        };
        End end = End::OutOfCells;
        int next = 0; // the first cell that is not placed
        int used = 0; // of the stretch's width
    };

    // What may reach into the line's band.
    enum class Intrusion
    {
        AnchoredObjects = 1,
        PageObjects = 2,
    };

    CCharCellArray& Cells() const { return *m_pCells; }
    int CellCount() const { return m_pCells->GetCount(); }

    // ---- Placement.cpp

    int ComputeLineTop() const;
    void MeasureCells();
    void CheckIntrusions();
    bool HasBottomLimit() const;
    int GetFitHeight() const;
    int GetLineGap() const;
    void UseWholeBand();
    bool FindSegments();
    bool Fits() const;
    bool OnlyHeaderFooterWrap() const;
    ReflowCode RefuseLine(int entryTop);

    // ---- InlineTables.cpp

    bool IsTableTallerThanFrame() const;
    TableChange SplitOverflowingTable();
    TableChange SplitInlineTable(TableBreak mode);
    int AlignTableForSplit(CFrame& part);
    CLine& ProvideContinuation(CFrame& part, int index);
    TableChange FitTrailingTable();
    void RepaintPulledRows(const CFrame& part, const CFrame& nextPart, const CLine& nextLine) const;
    bool SendContinuationOn();

    // ---- Breaking.cpp

    Scan PlaceCells();
    Scan PlaceStretch(Stretch& stretch, bool isLast);
    void Place(int index);
    int PlaceTab(int index, const Stretch& stretch);
    int CountTabRun(int tabIndex, TabKind kind, int limit, int& width);
    int LayFieldRun(int startIndex);
    int HangCells(int index);
    std::optional<int> FindBreak(const Scan& scan, bool mayAskForMore);
    bool IsHangingPunctuation(int index) const;
    int ApplyLineBreakRules(int index) const;
    int BackUpToWordStart(int index) const;
    int KeepWordOnOneSide(const Stretch& stretch, int next) const;
    int KeepFieldWhole(int index);
    CLine* FindLineToPullFrom(const Scan& scan) const;
    int GetRemainingWidth(const Scan& scan) const;
    int CountFittingCells(const CLine& line, int width) const;
    ReflowCode PullCells(CLine& source, const Scan& scan);
    ReflowCode EndLineAt(int index, CLine* pulledFrom);
    void AdjustOverwideCell();

    // ---- Alignment.cpp

    void AlignSegments();
    void AlignSegment(const Stretch& stretch, int end);
    void ShareRoom(const Stretch& stretch, int end, int room, const std::vector<int>& gapsAfter);

    // ---- Commit.cpp

    void HandleParagraphEnd();
    void RemovePagesAfterText() const;
    void ClassifyCells();
    void ClassifyTableContinuation();
    void PlaceAnchoredFrames();
    void FollowWrapPlace(const CFrame& object, const WrapPlace& former);
    CPoint GetInlineCorner(const CFrame& object, int index) const;
    ReflowCode PullNextFrameLine();
    bool IsNextLineKept(const CLine& next) const;
    ReflowCode DecideNext();
    ReflowCode DecideAfterUnchangedLine();
    bool ShouldDefer(const CLine& next) const;

    CTavoWordDoc& m_doc;
    CCaret* m_pCaret;
    CLine* m_pLine;
    CCharCellArray* m_pCells;
    ReflowOptions m_options;
    CPage* m_pPage = nullptr;
    CFrame* m_pFrame = nullptr;
    CRect m_rcFrame;
    CParaFormat m_format;

    int m_indentStart = 0;
    int m_availWidth = 0;
    int m_lineTop = 0;
    int m_bottomLimit = 0;
    CCellMeasures m_measures;
    LineHeight m_height;

    std::vector<AnchoredObstacle> m_obstacles; // anchored objects that reach below the line's top
    Flags<Intrusion> m_intrusions;
    LineSegments m_segments;
    std::vector<Stretch> m_stretches; // of the segments that the cells have reached
    std::vector<int> m_positions;     // of the cells placed so far, and of the end of the last

    std::vector<int> m_anchorCells;
    std::vector<int> m_stretchSpaces; // the spaces that justification may widen

    // What the line, and the next one with cells, were before the reflow.
    int m_oldTop = 0;
    int m_oldHeight = 0;
    int m_oldReach = 0;
    int m_oldCellCount = 0;
    int m_oldFirstNote = 0;
    CLine* m_pNextLine = nullptr;
    int m_nextCellCount = 0;
    Flags<LineFlag> m_nextFlags;

    bool m_tableSplitAllowed = true;
    bool m_tableMoved = false;
    bool m_indentOverridden = false; // the line continues a table at the x of its previous part
};
