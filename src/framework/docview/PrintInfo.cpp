#include "framework/docview/PrintInfo.h"

#include "framework/core/Numeric.h"

int CPrintInfo::GetFromPage() const
{
    return std::max(GetMinPage(), std::min<int>(dialog.GetOptions().nFromPage, GetMaxPage()));
}

int CPrintInfo::GetToPage() const
{
    return std::max(GetMinPage(), std::min<int>(dialog.GetOptions().nToPage, GetMaxPage()));
}

void CPrintInfo::SetPageLimits(int first, int last)
{
    dialog.GetOptions().nMinPage = SaturateTo<WORD>(first);
    dialog.GetOptions().nMaxPage = SaturateTo<WORD>(last);
}

void CPrintInfo::SetPageRange(int from, int to)
{
    dialog.GetOptions().nFromPage = SaturateTo<WORD>(from);
    dialog.GetOptions().nToPage = SaturateTo<WORD>(to);
}

bool CPrintInfo::CreatePrinterDC()
{
    if (dialog.GetPrinter().IsEmpty() && !dialog.GetDefaults())
        return false;
    if (!printer.Attach(dialog.CreatePrinterDC()))
        return false;
    printer.SetPrinting(true);
    return true;
}
