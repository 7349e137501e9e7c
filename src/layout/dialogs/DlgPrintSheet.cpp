#include "layout/dialogs/DlgPrintSheet.h"

#include "control/view/TavoView.h"
#include "document/MessageBoxes.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "framework/docview/PrintInfo.h"
#include "framework/window/WinApp.h"
#include "layout/print/PrintedSelection.h"
#include "layout/print/SheetPlan.h"
#include "resources/ids/PrintIds.h"

namespace
{
bool OpenChosenPrinter(const CDlgPrint& choice, int copies, CPrintInfo& info)
{
    const InstalledPrinter* printer = choice.GetPrinter();
    const DEVMODEW* stored = printer ? GetPrinterDevMode(printer->name) : nullptr;
    if (!stored)
        return false;
    info.dialog.SetPrinter(CPrinterSettings::FromDevice(printer->name, printer->port, *stored));
    {
        const CGlobalLock lock(info.dialog.GetPrinter().GetDevMode());
        AskDriverForCopies(*lock.As<DEVMODEW>(), copies, choice.IsCollated());
    }
    if (choice.IsPrintToFile())
        info.dialog.GetOptions().Flags |= PD_PRINTTOFILE;
    info.SetPageRange(choice.GetFromPage(), choice.GetToPage());
    return info.CreatePrinterDC();
}
} // namespace

CDlgPrintSheet::CDlgPrintSheet(const PrintableRange& printable, CWindow parent)
    : CPropertySheet(IDS_PRINT_TITLE, parent), m_basic(printable)
{
    AddPage(m_basic);
    AddPage(m_extended);
}

CPrintSettings CDlgPrintSheet::GetSettings() const
{
    CPrintSettings settings;
    m_basic.FillSettings(settings);
    m_extended.FillSettings(settings);
    return settings;
}

bool EnsurePrinterChosen()
{
    if (!PrinterName.IsEmpty())
        return true;
    const CPrinterSettings& defaults = AfxGetApp().GetPrinterDeviceDefaults();
    if (defaults.IsEmpty())
        return false;
    // The system cuts long names short.
    const std::vector<InstalledPrinter> printers = EnumerateInstalledPrinters();
    const std::optional<int> index = FindPrinterByName(printers, defaults.GetDeviceName());
    PrinterName = index ? printers[*index].name : defaults.GetDeviceName();
    if (const CGlobalLock lock(defaults.GetDevMode()); lock.As<DEVMODEW>())
        SetPrinterDevMode(PrinterName, *lock.As<DEVMODEW>());
    return true;
}

bool ShowPrintSheet(CTavoView& view, CPrintInfo& info)
{
    if (!EnsurePrinterChosen())
    {
        MessageBoxIdIfEnabled(IDS_PRINTER_NOT_READY, MB_ICONWARNING);
        return false;
    }
    CTavoWordDoc& doc = *view.GetWordDoc();
    CDlgPrintSheet sheet({.firstPage = info.GetMinPage(),
                          .lastPage = info.GetMaxPage(),
                          .currentPage = doc.GetEngine().GetCurrentPageIndex(),
                          .selectionAllowed = CPrintedSelection::Exists(doc)},
                         view);
    if (sheet.DoModal() != IDOK || !OpenChosenPrinter(sheet.GetBasicPage(), sheet.GetSettings().copies, info))
        return false;
    g_printSettings = sheet.GetSettings();
    return true;
}
