#pragma once

#include "framework/core/Bytes.h"
#include "framework/core/String.h"
#include "framework/window/Window.h"

// A printer of the system, as the spooler describes it.
struct InstalledPrinter
{
    CString name;
    CString driver = {};
    CString port = {};
    CString comment = {};
    DWORD status = 0; // PRINTER_STATUS_ bits
    int jobCount = 0;
    bool isDefault = false;
};

// The local printers, then the connections.
std::vector<InstalledPrinter> EnumerateInstalledPrinters();
// The index of the printer of that name, else of the first whose name contains it.
std::optional<int> FindPrinterByName(std::span<const InstalledPrinter> printers, const CString& name);
CString DescribePrinterStatus(const InstalledPrinter& printer);

// The settings of a printer, as the user last left them in this process; at first the driver's own.
// Null when the printer cannot be opened.
DEVMODEW* GetPrinterDevMode(const CString& printerName);
void SetPrinterDevMode(const CString& printerName, const DEVMODEW& mode);
// Shows the driver's dialog for them. Returns the number of copies chosen there; none when it was cancelled.
std::optional<int> EditPrinterDevMode(CWindow owner, const CString& printerName, int copies);
