#pragma once

class CDC;
class CProgressDlg;
class CTavoView;
struct CPrintInfo;

// Asks through the print sheet, fills g_printSettings and gives `info` its printer. False when printing must not go on.
bool ShowPrintSheet(CTavoView& view, CPrintInfo& info);

// Keeps the progress dialog alive while the spooler works; FALSE once the user has cancelled.
BOOL CALLBACK PrintAbortProc(HDC printer, int error);

// Print the range of `info` several pages to a sheet, in a grid or as handouts. False when the job must be aborted.
bool PrintPagesPerSheet(CTavoView& view, CDC& dc, CPrintInfo& info, CProgressDlg& progress);
bool PrintHandouts(CTavoView& view, CDC& dc, CPrintInfo& info, CProgressDlg& progress);
