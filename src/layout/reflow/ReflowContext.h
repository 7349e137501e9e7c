#pragma once

#include "framework/core/Flags.h"
#include "framework/core/Geometry.h"
#include "layout/flow/TextWrap.h"
#include "layout/reflow/ReflowCode.h"

class CCharCellArray;
class CFrame;
class CTable;
class CTavoWordDoc;

// How a table part that overflows its frame is broken.
enum class TableBreakMode
{
    AtLimit = 1,       // at the bottom limit, through cells if need be
    AfterFirstRow = 2, // the part keeps its first row alone
};

// What CReflowContext::FindOverflowingTable asks of the table that it finds.
enum class TableOverflowTest
{
    None,            // nothing
    FirstRowMinimum, // that it overflows, and the set height of its first row fits
    FirstRowContent, // that it overflows, and the content that its first row needs fits
};

struct OverflowingTable
{
    CFrame* frame = nullptr;
    int anchorIndex = 0;
    int breakY = 0; // page twips
};

// The working state of the line breaker for one line.
class CReflowContext
{
public:
    // ---- Breaking a table part over frames. These use nothing but their arguments; heights are page twips ----

    // The first table anchored in the cells, when it may be broken and passes the test against `bottomLimit`.
    static std::optional<OverflowingTable> FindOverflowingTable(CTavoWordDoc& doc, const CCharCellArray& cells,
                                                                int bottomLimit, TableOverflowTest test);
    // Moves what lies below the break from `part` to the front of `nextPart`. `textFrame` anchors `part`.
    static bool MoveOverflowRows(CTavoWordDoc& doc, CFrame& textFrame, CFrame& part, CFrame& nextPart, int breakY,
                                 TableBreakMode mode);
    // Breaks the tables that are nested in the cells which cross `breakY`, the deepest first.
    static void SplitNestedTables(CTavoWordDoc& doc, CTable& table, int breakY);
    static bool SplitNestedTable(CTavoWordDoc& doc, CTable& nested, int limit);
};
