#include "layout/dialogs/DlgPrint.h"

#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"
#include "framework/window/CommonDialogs.h"
#include "framework/window/DataExchange.h"
#include "framework/window/WinApp.h"
#include "resources/ids/PrintIds.h"

namespace
{
constexpr int kMaxCopies = std::numeric_limits<short>::max();
} // namespace

BEGIN_MESSAGE_MAP(CDlgPrint, CPropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_PRINT_ALL, IDC_PRINT_TO_CURRENT, OnPageRange)
    ON_CBN_SELCHANGE(IDC_PRINTER_NAME, OnPrinterChange)
    ON_BN_CLICKED(IDC_PRINTER_PROPERTIES, OnPrinterProperties)
    ON_BN_CLICKED(IDC_PRINT_COLLATE, OnCollate)
    ON_BN_CLICKED(IDC_PRINT_SEVERAL_PAGES, OnPagesPerSheet)
    ON_NOTIFY(UDN_DELTAPOS, IDC_PRINT_FROM_SPIN, OnFromDelta)
    ON_NOTIFY(UDN_DELTAPOS, IDC_PRINT_TO_SPIN, OnToDelta)
END_MESSAGE_MAP()

CDlgPrint::CDlgPrint(const PrintableRange& printable)
    : CPropertyPage(IDD_PRINT), m_printable(printable), m_printers(EnumerateInstalledPrinters()),
      m_nFromPage(printable.firstPage), m_nToPage(printable.lastPage)
{
    SelectFirstPrinter();
}

void CDlgPrint::SelectFirstPrinter()
{
    if (m_printers.empty())
        return;
    const auto systemDefault = std::ranges::find_if(m_printers, &InstalledPrinter::isDefault);
    const int fallback = systemDefault == m_printers.end() ? 0 : static_cast<int>(systemDefault - m_printers.begin());
    const std::optional<int> remembered = FindPrinterByName(m_printers, PrinterName);
    m_nPrinter = remembered.value_or(fallback);
    // A remembered printer that is gone gives way to the chosen one also when the sheet is cancelled, so that the
    // page metrics are read from a printer that exists.
    if (!remembered)
        PrinterName = m_printers[static_cast<size_t>(m_nPrinter)].name;
}

const InstalledPrinter* CDlgPrint::GetPrinter() const
{
    return IsValidIndex(m_printers, m_nPrinter) ? &m_printers[m_nPrinter] : nullptr;
}

void CDlgPrint::FillSettings(CPrintSettings& settings) const
{
    settings.copies = std::clamp(m_nCopies, 1, kMaxCopies);
    settings.printWhich = m_nPrintWhich;
    settings.pagesPerSheet = m_bPagesPerSheet;
    settings.perSheet = std::clamp(m_nPagesPerSheet, kMinPagesPerSheet, kMaxPagesPerSheet);
    settings.printSelection = m_printable.selectionAllowed && m_nRange == PrintRange::Selection;
}

void CDlgPrint::DoDataExchange(CDataExchange& exchange)
{
    DDX_Control(exchange, IDC_PRINTER_NAME, m_printerList);
    DDX_Control(exchange, IDC_PRINT_WHICH, m_whichList);
    DDX_CBIndex(exchange, IDC_PRINTER_NAME, m_nPrinter);
    DDX_Radio(exchange, IDC_PRINT_ALL, m_nRange);
    DDX_Text(exchange, IDC_PRINT_FROM, m_nFromPage);
    DDX_Text(exchange, IDC_PRINT_TO, m_nToPage);
    DDX_Text(exchange, IDC_PRINT_COPIES, m_nCopies);
    DDX_Check(exchange, IDC_PRINT_COLLATE, m_bCollate);
    DDX_Check(exchange, IDC_PRINT_TO_FILE, m_bPrintToFile);
    DDX_CBIndex(exchange, IDC_PRINT_WHICH, m_nPrintWhich);
    DDX_Check(exchange, IDC_PRINT_SEVERAL_PAGES, m_bPagesPerSheet);
    DDX_Text(exchange, IDC_PRINT_PER_SHEET, m_nPagesPerSheet);
}

bool CDlgPrint::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The sheet has its size once its first page is made.
    GetParent().CenterWindow();
    for (const InstalledPrinter& printer : m_printers)
        m_printerList.AddString(printer.name);
    m_whichList.AddLines(IDS_PRINT_WHICH_LIST);
    SendDlgItemMessage(IDC_PRINT_FROM_SPIN, UDM_SETRANGE32, m_printable.firstPage, m_printable.lastPage);
    SendDlgItemMessage(IDC_PRINT_TO_SPIN, UDM_SETRANGE32, m_printable.firstPage, m_printable.lastPage);
    SendDlgItemMessage(IDC_PRINT_COPIES_SPIN, UDM_SETRANGE32, 1, kMaxCopies);
    SendDlgItemMessage(IDC_PRINT_PER_SHEET_SPIN, UDM_SETRANGE32, kMinPagesPerSheet, kMaxPagesPerSheet);
    EnableDlgItem(IDC_PRINT_SELECTION, m_printable.selectionAllowed);
    UpdateData(false);
    OnPagesPerSheet();
    OnPrinterChange();
    return true;
}

void CDlgPrint::OnOK()
{
    const InstalledPrinter* printer = GetPrinter();
    if (!printer)
        return;
    if (const DEVMODEW* mode = GetPrinterDevMode(printer->name))
        AfxGetApp().SelectPrinter(CPrinterSettings::FromDevice(printer->name, printer->port, *mode));
    PrinterName = printer->name;
}

void CDlgPrint::OnPrinterChange()
{
    m_nPrinter = m_printerList.GetCurSel();
    const InstalledPrinter* printer = GetPrinter();
    if (!printer)
        return;
    SetDlgItemText(IDC_PRINTER_STATUS, DescribePrinterStatus(*printer));
    SetDlgItemText(IDC_PRINTER_TYPE, printer->driver);
    SetDlgItemText(IDC_PRINTER_PORT, printer->port);
    SetDlgItemText(IDC_PRINTER_COMMENT, printer->comment);
}

void CDlgPrint::OnPrinterProperties()
{
    if (!UpdateData(true) || !GetPrinter())
        return;
    if (const std::optional<int> copies = EditPrinterDevMode(GetSheet(), GetPrinter()->name, m_nCopies))
        SetDlgItemInt(IDC_PRINT_COPIES, std::max(*copies, 1));
}

void CDlgPrint::OnPageRange(UINT id)
{
    const bool fromCurrent = id == IDC_PRINT_CURRENT || id == IDC_PRINT_FROM_CURRENT;
    const bool toCurrent = id == IDC_PRINT_CURRENT || id == IDC_PRINT_TO_CURRENT;
    SetDlgItemInt(IDC_PRINT_FROM, fromCurrent ? m_printable.currentPage : m_printable.firstPage);
    SetDlgItemInt(IDC_PRINT_TO, toCurrent ? m_printable.currentPage : m_printable.lastPage);
}

// Returns the page that the step leads to.
int CDlgPrint::TakeRangeStep(const NMUPDOWN& step)
{
    CheckRadioButton(IDC_PRINT_ALL, IDC_PRINT_SELECTION, IDC_PRINT_PAGES);
    return std::clamp(step.iPos + step.iDelta, m_printable.firstPage, m_printable.lastPage);
}

void CDlgPrint::OnFromDelta(NMUPDOWN& step)
{
    SetDlgItemInt(IDC_PRINT_TO, std::max(GetDlgItemInt(IDC_PRINT_TO), TakeRangeStep(step)));
}

void CDlgPrint::OnToDelta(NMUPDOWN& step)
{
    SetDlgItemInt(IDC_PRINT_FROM, std::min(GetDlgItemInt(IDC_PRINT_FROM), TakeRangeStep(step)));
}

void CDlgPrint::OnCollate()
{
    GetDlgItem(IDC_PRINT_COLLATE_PICTURE).Invalidate();
}

void CDlgPrint::OnPagesPerSheet()
{
    for (const int id : {IDC_PRINT_PER_SHEET, IDC_PRINT_PER_SHEET_SPIN})
        EnableDlgItem(id, IsDlgButtonChecked(IDC_PRINT_SEVERAL_PAGES));
}

void CDlgPrint::OnDrawItem(int id, DRAWITEMSTRUCT& item)
{
    if (id != IDC_PRINT_COLLATE_PICTURE)
        return CPropertyPage::OnDrawItem(id, item);
    CBitmap picture;
    picture.LoadMappedBitmap(IsDlgButtonChecked(IDC_PRINT_COLLATE) ? IDB_PRINT_COLLATED : IDB_PRINT_UNCOLLATED);
    const CSize size = picture.GetSize();
    CDC dc(item.hDC);
    dc.FillSolidRect(item.rcItem, ::GetSysColor(COLOR_BTNFACE));
    dc.DrawBitmap(CRect(item.rcItem).CenterPoint() - CSize(size.cx / 2, size.cy / 2), picture);
}
