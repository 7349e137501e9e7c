#pragma once

// What an undo record stands for. The comment names the payload that goes with the action.
enum class UndoAction
{
    Typing = 2000,             // CUndoCellRun
    InsertText = 2001,         // CUndoCellRun
    DeleteChars = 2003,        // CUndoCellRun
    DeleteSelection = 2004,    // CUndoTextData
    DeleteObjects = 2005,      // CUndoObjectSet
    CellContents = 2006,       // CUndoCellContents
    Paste = 2007,              // CUndoTextData
    MoveObjects = 2008,        // CUndoMoveObjects
    ResizeObjects = 2009,      // CUndoResizeObjects
    DeleteCells = 2011,        // CUndoDeleteCellsData
    InsertCells = 2012,        // CUndoInsertCellsData
    CellDiagonals = 2014,      // CUndoDiagonalData
    SplitTable = 2015,         // CUndoSplitTable
    MergeTable = 2016,         // CUndoMergeTable
    MergeCells = 2018,         // CUndoMergeCellsData
    CellAttributes = 2025,     // CUndoCellAttrData
    Group = 2026,              // CUndoGroup
    Ungroup = 2027,            // CUndoUngroup
    BringToFront = 2028,       // CUndoZOrder
    SendToBack = 2029,         // CUndoZOrder
    BringForward = 2030,       // CUndoZOrder
    SendBackward = 2031,       // CUndoZOrder
    SplitCells = 2033,         // CUndoSplitCellsData
    CharFormat = 2034,         // CUndoCharFormats
    ParaFormat = 2035,         // CUndoParaFormats
    DrawStyle = 2038,          // CUndoEntries<CUndoDrawStyle>
    TableGeometry = 2039,      // CUndoTableGeometry
    RoundRatio = 2040,         // CUndoEntries<CUndoRoundRatio>
    ChangeToCurve = 2041,      // CUndoEntries<CUndoCurveFlag>
    Flip = 2042,               // CUndoEntries<CUndoFlip>
    PlaceObjects = 2043,       // CUndoPlacedObjects
    AppendRow = 2044,          // CUndoAppendRow
    HeaderFooter = 2045,       // CUndoHeaderFooter
    InsertBookmark = 2048,     // CUndoBookmark
    RemoveBookmark = 2049,     // CUndoBookmark
    DeleteInlineObject = 2050, // CUndoInlineObject
    InsertNote = 2051,         // CUndoNote
    ListState = 2055,          // CUndoListState
    InsertTable = 2056,        // CUndoTableInsert
    DragMove = 2057,           // CUndoDragMoveData
    ReplaceRange = 2059,       // CUndoReplaceData
    PasteObjects = 2061,       // CUndoObjectSet
    TableDraw = 2062,          // CUndoTableDraw
    TableErase = 2063,         // CUndoTableErase
    TextDirection = 2064,      // CUndoTextDirection
    ObjectProperties = 2065,   // CUndoObjectProps
    TextToTable = 2066,        // CUndoTextTableData
    TableToText = 2067,        // CUndoTextTableData
    ConvertNotes = 2068,       // CUndoNoteSwapData
    ReplaceText = 2069,        // CUndoReplaceTextData
    ApplyStyle = 2070,         // CUndoStyleChange
    TableFormula = 2071,       // CUndoTableFormula
};
