#pragma once

#include "framework/core/Flags.h"
#include "framework/core/String.h"

enum class PrintWhich
{
    All = 0,
    Odd = 1,
    Even = 2,
};

// What is printed on each sheet beside the document.
enum class PrintInclude
{
    FileName = 1,
    FilePath = 2, // in place of the name
    PageNumber = 4,
};
DECLARE_FLAGS(PrintInclude);

constexpr int kMinPagesPerSheet = 2;
constexpr int kMaxPagesPerSheet = 25;

// The choices of the print sheet. All but copies and zoom carry over to later prints.
struct CPrintSettings
{
    int copies = 1;
    int zoom = 100; // percent
    PrintWhich printWhich = PrintWhich::All;
    bool reverse = false;
    bool pagesPerSheet = false;
    int perSheet = 0; // for pagesPerSheet and for presentation
    bool startNumber = false;
    int startValue = 1;
    bool presentation = false;
    bool printSelection = false;
    bool printImage = true;
    Flags<PrintInclude> include;
    UINT location = DT_SINGLELINE; // of the file name, as DrawText flags
};
inline CPrintSettings g_printSettings;

// The printer's resolution and printable area, in its own device units.
struct CPrinterMetrics
{
    int dpiX = 0;
    int dpiY = 0;
    int offsetX = 0;
    int offsetY = 0;
    int width = 0;
    int height = 0;

    void Read(HDC printer);
};
inline CPrinterMetrics g_printerMetrics;

// The printer chosen last; empty until one is.
inline CString PrinterName;

// Cancel was pressed in the progress dialog of the print under way, and that dialog's window.
inline bool g_bPrintCancelled = false;
inline HWND g_printProgressWindow = nullptr;
