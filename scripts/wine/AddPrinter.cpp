// Gives a Wine prefix a default printer that writes PostScript to a file. The argument is its PPD file.
#include <windows.h>
#include <winspool.h>

int wmain(int, wchar_t** arguments)
{
    wchar_t name[] = L"PostScript File";
    wchar_t library[] = L"wineps.drv";
    wchar_t raw[] = L"RAW";
    wchar_t port[] = L"FILE:";
    wchar_t processor[] = L"WinPrint";

    DRIVER_INFO_3W driver{};
    driver.cVersion = 3;
    driver.pName = name;
    driver.pDriverPath = driver.pConfigFile = library;
    driver.pDataFile = arguments[1];
    driver.pDefaultDataType = raw;
    if (!AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&driver),
                             APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY))
        return 1;

    PRINTER_INFO_2W printer{};
    printer.pPrinterName = printer.pDriverName = name;
    printer.pPortName = port;
    printer.pPrintProcessor = processor;
    printer.pDatatype = raw;
    const HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&printer));
    return added && ClosePrinter(added) && SetDefaultPrinterW(name) ? 0 : 1;
}
