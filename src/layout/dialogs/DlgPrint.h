#pragma once

#include "framework/window/Controls.h"
#include "framework/window/PropertySheet.h"
#include "layout/print/PrintSettings.h"
#include "layout/print/Printers.h"

// In the order of the buttons.
enum class PrintRange
{
    All,
    CurrentPage,
    FromCurrentPage,
    ToCurrentPage,
    Pages,
    Selection,
};

// What there is to print.
struct PrintableRange
{
    int firstPage = 1;
    int lastPage = 1;
    int currentPage = 1;
    bool selectionAllowed = false;
};

// The first page of the print sheet: printer, range and copies. OK makes the chosen printer the application's.
class CDlgPrint : public CPropertyPage
{
public:
    explicit CDlgPrint(const PrintableRange& printable);

    // Null when there is none.
    const InstalledPrinter* GetPrinter() const;
    int GetFromPage() const { return m_nFromPage; }
    int GetToPage() const { return m_nToPage; }
    bool IsCollated() const { return m_bCollate; }
    bool IsPrintToFile() const { return m_bPrintToFile; }
    void FillSettings(CPrintSettings& settings) const;

protected:
    void DoDataExchange(CDataExchange& exchange) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnDrawItem(int id, DRAWITEMSTRUCT& item) override;

    DECLARE_MESSAGE_MAP()

private:
    void SelectFirstPrinter();
    void OnPrinterChange();
    void OnPrinterProperties();
    void OnPageRange(UINT id);
    void OnFromDelta(NMUPDOWN& step);
    void OnToDelta(NMUPDOWN& step);
    int TakeRangeStep(const NMUPDOWN& step);
    void OnCollate();
    void OnPagesPerSheet();

    PrintableRange m_printable;
    std::vector<InstalledPrinter> m_printers;
    CComboBox m_printerList;
    CComboBox m_whichList;
    int m_nPrinter = -1;
    PrintRange m_nRange = PrintRange::All;
    int m_nFromPage;
    int m_nToPage;
    int m_nCopies = 1;
    bool m_bCollate = true;
    bool m_bPrintToFile = false;
    PrintWhich m_nPrintWhich = PrintWhich::All;
    bool m_bPagesPerSheet = false;
    int m_nPagesPerSheet = kMinPagesPerSheet;
};
