#pragma once

#include "editsvc/undo/UndoAction.h"

class CCmdEngine;
struct CUndoBookmark;
struct CUndoCellAttrData;
struct CUndoCellContents;
struct CUndoCellRun;
struct CUndoCharFormats;
struct CUndoCurveFlag;
struct CUndoData;
struct CUndoDiagonalData;
struct CUndoDragMoveData;
struct CUndoStyleChange;
struct CUndoDrawStyle;
struct CUndoFlip;
struct CUndoFrameEntries;
struct CUndoHeaderFooter;
struct CUndoListState;
struct CUndoMergeTable;
struct CUndoMoveObjects;
struct CUndoNote;
struct CUndoNoteSwapData;
struct CUndoObjectProps;
struct CUndoParaFormats;
struct CUndoReplaceData;
struct CUndoRoundRatio;
struct CUndoSplitTable;
struct CUndoTableInsert;
struct CUndoTableStructure;
struct CUndoTextData;
struct CUndoTextDirection;
struct CUndoTextTableData;
struct CUndoUngroup;
struct CUndoZOrder;
template <class Entry>
struct CUndoEntries;

// The workers that replay undo records. Each is false when its payload no longer fits the document. A worker called
// Swap... exchanges the payload's state with the document's, and so serves both directions.

// The two workers of an action.
struct UndoWorkers
{
    using Worker = bool (*)(CCmdEngine&, CUndoData&);

    UndoAction action;
    Worker undo;
    Worker redo;
};

// Null for an unknown action.
const UndoWorkers* FindUndoWorkers(UndoAction action);

// Text.
bool RemoveRun(CCmdEngine& engine, CUndoCellRun& run);
bool PutRunBack(CCmdEngine& engine, CUndoCellRun& run);
bool CutRange(CCmdEngine& engine, CUndoTextData& range);
bool PutRangeBack(CCmdEngine& engine, CUndoTextData& range);
bool PutNoteBack(CCmdEngine& engine, CUndoNote& note);
bool SwapDragPlaces(CCmdEngine& engine, CUndoDragMoveData& drag);
bool SwapReplacedText(CCmdEngine& engine, CUndoReplaceData& replacement);

// Formats.
bool SwapCharFormats(CCmdEngine& engine, CUndoCharFormats& saved);
bool SwapParaFormats(CCmdEngine& engine, CUndoParaFormats& saved);
bool SwapListState(CCmdEngine& engine, CUndoListState& saved);
bool SwapStyleChange(CCmdEngine& engine, CUndoStyleChange& saved);
bool SwapTextDirection(CCmdEngine& engine, CUndoTextDirection&);

// Objects.
bool TakeObjectsOut(CCmdEngine& engine, CUndoFrameEntries& set);
bool PutObjectsBack(CCmdEngine& engine, CUndoFrameEntries& set);
bool SwapObjectPlaces(CCmdEngine& engine, CUndoMoveObjects& move);
bool SwapFrameCopies(CCmdEngine& engine, CUndoObjectProps& copies);
bool DissolveGroups(CCmdEngine& engine, CUndoUngroup& grouping);
bool RebuildGroups(CCmdEngine& engine, CUndoUngroup& grouping);
bool SwapZOrder(CCmdEngine& engine, CUndoZOrder& order);
bool SwapDrawStyles(CCmdEngine& engine, CUndoEntries<CUndoDrawStyle>& styles);
bool SwapRoundRatios(CCmdEngine& engine, CUndoEntries<CUndoRoundRatio>& ratios);
bool SwapCurveFlags(CCmdEngine& engine, CUndoEntries<CUndoCurveFlag>& flags);
bool SwapFlips(CCmdEngine& engine, CUndoEntries<CUndoFlip>& flips);

// Notes, bookmarks, headers and footers.
bool SwapNoteKind(CCmdEngine& engine, CUndoNoteSwapData& notes);
bool TakeBookmarkOut(CCmdEngine& engine, CUndoBookmark& saved);
bool PutBookmarkBack(CCmdEngine& engine, CUndoBookmark& saved);
bool SwapHeadersAndFooters(CCmdEngine& engine, CUndoHeaderFooter& saved);

// Tables.
bool SwapTableStructure(CCmdEngine& engine, CUndoTableStructure& saved);
bool SwapCellContents(CCmdEngine& engine, CUndoCellContents& saved);
bool SwapDiagonals(CCmdEngine& engine, CUndoDiagonalData& saved);
bool SwapCellAttributes(CCmdEngine& engine, CUndoCellAttrData& saved);
bool UndoSplitTable(CCmdEngine& engine, CUndoSplitTable& split);
bool RedoSplitTable(CCmdEngine& engine, CUndoSplitTable& split);
bool UndoMergeTable(CCmdEngine& engine, CUndoMergeTable& merge);
bool RedoMergeTable(CCmdEngine& engine, CUndoMergeTable& merge);
bool TakeTableOut(CCmdEngine& engine, CUndoTableInsert& insertion);
bool PutTableBack(CCmdEngine& engine, CUndoTableInsert& insertion);
bool ConvertTableToText(CCmdEngine& engine, CUndoTextTableData& conversion);
bool ConvertTextToTable(CCmdEngine& engine, CUndoTextTableData& conversion);
