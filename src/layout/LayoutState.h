#pragma once

// The process-wide switches of layout. Set them with CScopedValue.

// A bulk operation is under way: the views are sent no invalidation, do not paint and keep their scroll extent.
inline bool g_bRedrawSuspended = false;

// A redraw was cut short by waiting keys; the next complete one also repaints the lines that moved since.
inline bool g_bRedrawPending = false;

// A bulk relayout is under way: reflow neither stops at a stable line nor yields to the keyboard.
inline bool g_bRelayoutRunning = false;

// The edits of a bulk change are laid in one pass: between the first and the last edited line, a line that is not
// marked for layout is laid again only when the lines before it have moved or changed.
inline bool g_bMarkedLinesOnly = false;

// PageOverflow is laying footnote texts: text gets no new page and footnotes are not renumbered.
inline bool g_bPageOverflowActive = false;

// An edited table cell is only laid again; its row is neither grown nor shrunk. No table operation sets it today:
// those that change many cells at once (joining parts, and every one that goes through the table editor's update
// of changed cells) lay the cells through RelayoutCellFrames, which fits the rows once for all of them and does not
// come here. It stays for an operation that must change cells without moving the rows.
inline bool g_bRowFitSuspended = false;

// Text is being added at the end of table cells, and each edit lays the lines it touched: the lines that stand in a
// cell are laid, and a row that grows lays again only those below it.
inline bool g_bCellTextAppended = false;

// The number of the page that is being laid, drawn or printed; page-number cells show it.
inline int g_nLayoutPageNumber = 0;
