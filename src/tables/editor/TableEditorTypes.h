#pragma once

// The records and kinds that the operations of CTableEditor take and return. Lengths are twips.

#include "framework/core/Flags.h"
#include "tables/TableFrames.h"

enum class TableRelayout
{
    No,
    Yes,
};

enum class ZeroWidthCells
{
    Keep,
    Drop,
};

enum class AskUser
{
    No,
    Yes,
};

struct PartSpace
{
    int here = 0;
    int next = 0;
};

enum class TableSelectionType
{
    NoTable = 1,
    NoCells = 2,
    Block = 3,
    Rows = 4,
    Columns = 5,
    WholeTable = 6,
};

enum class TableHitZone
{
    None = -1,
    RowStrip = 0,    // left of the table: selects rows
    ColumnStrip = 1, // above the table: selects columns
    RowBorder = 2,
    ColumnBorder = 3,
    Inside = 4,
    CellStrip = 5, // just inside a cell's left side: selects the cell
};

struct TableHit
{
    TableHitZone zone = TableHitZone::None;
    CTableCell* cell = nullptr;
};

enum class TableMouseEvent
{
    ButtonDown,
    ButtonUp,
    DoubleClick,
    Move,
};

enum class BorderKind
{
    Row,    // the cell's bottom
    Column, // the cell's right
};

// Which cells a column border is moved in.
enum class BorderReach
{
    AllRows,
    CellPair,
    SelectedCells,
};

// What happens right of a moved column border.
enum class BorderScope
{
    LineOnly,
    Shift, // the columns move along
    Scale, // the columns share the change, and the table's right edge stays
};

struct BorderMove
{
    BorderKind kind = BorderKind::Column;
    BorderReach reach = BorderReach::AllRows;
    BorderScope scope = BorderScope::LineOnly;
};

// A border on its way. Positions are page coordinates.
struct BorderDrag
{
    BorderMove move;
    CTableCell* cell = nullptr;
    int start = 0;
    int current = 0;
    int lowerLimit = 0;
    int upperLimit = 0;
};

enum class CellWidthFit
{
    Exact,
    AtLeastContent,
    Content,
};

enum class DistributeAxis
{
    Rows = 1,
    Columns = 2,
};
DECLARE_FLAGS(DistributeAxis);

enum class TablePlacement
{
    Inline = 0,
    Floating = 1,
};

enum class TableWidthMode
{
    Paragraph = 0,
    Column = 1,
    Custom = 2,
};

enum class TableHeightMode
{
    Auto = 0,
    Custom = 1, // at least the given height
};

// The table that is inserted or drawn next.
struct NewTableSettings
{
    TableSize size;
    int tableId = -1; // set by CTableEditor::NewTableId
    TablePlacement placement = TablePlacement::Inline;
    TableWidthMode widthMode = TableWidthMode::Paragraph;
    TableHeightMode heightMode = TableHeightMode::Auto;
    int width = 0;
    int height = 0;
};

enum class AtCaretFlag
{
    NoRelayout = 0x1,
    RelayoutLineOnly = 0x2, // and redraw it
    KeepCaret = 0x4,        // visible
};
DECLARE_FLAGS(AtCaretFlag);

struct TableInsertion
{
    NewTableSettings settings;
    CTextPos anchor;
    bool recordUndo = true;
    // Asks for an empty paragraph after a table that would end its paragraph; then tells whether one was added.
    bool paragraphAfter = false;
};

// In the order of the dialogs' lists.
enum class TableSeparator
{
    Tabs = 0,
    Commas = 1,
    Spaces = 2,
    Points = 3,
    Parentheses = 4,
    Braces = 5,
    Brackets = 6,
};

enum class TableTextSource
{
    Selection = 0,
    Clipboard = 1,
};

// In the order of the dialogs' buttons.
enum class CellInsertion
{
    ColumnsLeft = 0,
    ColumnsRight = 1,
    RowsAbove = 2,
    RowsBelow = 3,
};

enum class CellDeletion
{
    Columns = 0,
    Rows = 1,
};
