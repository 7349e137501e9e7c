#include "layout/print/Printers.h"

#include "framework/core/Handle.h"
#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
#include "layout/render/PrimitiveTable.h"
#include "resources/ids/PrintIds.h"

#include <winspool.h>

namespace
{
constexpr DWORD kDetailLevel = 2; // PRINTER_INFO_2

// Each is a DEVMODEW followed by its driver's data.
std::map<CString, ByteVector> PrinterDevModes;

void CloseSpoolerHandle(HANDLE printer)
{
    ::ClosePrinter(printer);
}

using CPrinterHandle = CUniqueHandle<HANDLE, CloseSpoolerHandle>;

CPrinterHandle Open(CString name)
{
    HANDLE printer = nullptr;
    return CPrinterHandle(::OpenPrinterW(name.GetBuffer(name.GetLength()), &printer, nullptr) ? printer : nullptr);
}

DEVMODEW* AsDevMode(ByteVector& bytes)
{
    return bytes.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(bytes.data());
}

LONG ExchangeProperties(CWindow owner, const CPrinterHandle& printer, CString name, DEVMODEW* mode, DWORD request)
{
    return ::DocumentPropertiesW(owner, printer.Get(), name.GetBuffer(name.GetLength()), mode, mode, request);
}

ByteVector ReadDriverDefaults(const CString& name)
{
    const CPrinterHandle printer = Open(name);
    const LONG size = printer ? ExchangeProperties(nullptr, printer, name, nullptr, 0) : 0;
    if (size <= 0)
        return {};
    ByteVector mode(std::max<size_t>(size, sizeof(DEVMODEW)));
    return ExchangeProperties(nullptr, printer, name, AsDevMode(mode), DM_OUT_BUFFER) == IDOK ? mode : ByteVector();
}

CString GetDefaultPrinterName()
{
    DWORD length = 0;
    ::GetDefaultPrinterW(nullptr, &length);
    CString name;
    const bool found = ::GetDefaultPrinterW(name.GetBuffer(static_cast<int>(length)), &length);
    name.ReleaseBuffer(found ? -1 : 0);
    return name;
}

void AppendPrinters(DWORD kind, std::vector<InstalledPrinter>& printers)
{
    DWORD size = 0;
    DWORD count = 0;
    ::EnumPrintersW(kind, nullptr, kDetailLevel, nullptr, 0, &size, &count);
    ByteVector block(size);
    if (size == 0 || !::EnumPrintersW(kind, nullptr, kDetailLevel, block.data(), size, &size, &count))
        return;
    const CString defaultName = GetDefaultPrinterName();
    for (const PRINTER_INFO_2W& info : std::span(reinterpret_cast<const PRINTER_INFO_2W*>(block.data()), count))
    {
        const CString name = info.pPrinterName;
        printers.push_back({name, info.pDriverName, info.pPortName, info.pComment, info.Status,
                            SaturateTo<int>(info.cJobs),
                            (info.Attributes & PRINTER_ATTRIBUTE_DEFAULT) != 0 || name == defaultName});
    }
}
} // namespace

std::vector<InstalledPrinter> EnumerateInstalledPrinters()
{
    std::vector<InstalledPrinter> printers;
    AppendPrinters(PRINTER_ENUM_LOCAL, printers);
    if (GetPlatformInfo().isNtFamily)
        AppendPrinters(PRINTER_ENUM_CONNECTIONS, printers);
    return printers;
}

// The printer of exactly the remembered name comes first: with "HP LaserJet" remembered, a "HP LaserJet Pro" listed
// before it would otherwise take its place. A name that is only contained is the fallback.
std::optional<int> FindPrinterByName(std::span<const InstalledPrinter> printers, const CString& name)
{
    auto found = std::ranges::find(printers, name, &InstalledPrinter::name);
    if (found == printers.end() && !name.IsEmpty())
        found = std::ranges::find_if(printers, [&](const auto& printer) { return printer.name.Contains(name); });
    return found == printers.end() ? std::nullopt : std::optional(static_cast<int>(found - printers.begin()));
}

CString DescribePrinterStatus(const InstalledPrinter& printer)
{
    const bool paused = (printer.status & PRINTER_STATUS_PAUSED) != 0;
    const bool needsUser = (printer.status & PRINTER_STATUS_USER_INTERVENTION) != 0;
    CString text;
    if (printer.isDefault)
        text += LoadText(IDS_PRINTER_DEFAULT);
    if (paused)
        text += LoadText(IDS_PRINTER_PAUSED);
    if (needsUser)
        text += LoadText(IDS_PRINTER_NEEDS_USER);
    if (paused || needsUser)
        return text + CString::FromInt(printer.jobCount) + LoadText(IDS_PRINTER_JOBS);
    return text + LoadText(IDS_PRINTER_READY);
}

DEVMODEW* GetPrinterDevMode(const CString& printerName)
{
    ByteVector& mode = PrinterDevModes[printerName];
    if (mode.empty())
        mode = ReadDriverDefaults(printerName);
    return AsDevMode(mode);
}

void SetPrinterDevMode(const CString& printerName, const DEVMODEW& mode)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&mode);
    ByteVector copy(bytes, bytes + mode.dmSize + mode.dmDriverExtra);
    copy.resize(std::max(copy.size(), sizeof mode));
    PrinterDevModes[printerName] = std::move(copy);
}

std::optional<int> EditPrinterDevMode(CWindow owner, const CString& printerName, int copies)
{
    const CPrinterHandle printer = Open(printerName);
    if (!printer || !GetPrinterDevMode(printerName))
        return std::nullopt;
    ByteVector edited = PrinterDevModes[printerName];
    DEVMODEW* mode = AsDevMode(edited);
    mode->dmCopies = SaturateTo<short>(copies);
    // A cancelled dialog leaves the driver defaults stored: they are what printing would read anyway.
    if (ExchangeProperties(owner, printer, printerName, mode, DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER) != IDOK)
        return std::nullopt;
    PrinterDevModes[printerName] = edited;
    return mode->dmCopies;
}
