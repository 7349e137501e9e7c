// The converter on generated workbooks of two sizes: texts and numbers in a few columns, with number formats.

#include "BenchClock.h"
#include "converter/WorkbookBuilder.h"
#include "support/CrashTrace.h"

#include <cstdio>

namespace
{
constexpr int kRowCounts[] = {6000, 60000};
constexpr int kRuns = 3;
constexpr int kNumberFormat = 4; // "#,##0.00"

ByteVector MakeWorkbook(int rows)
{
    CWorkbookBuilder book;
    book.Record(BiffRecord::CodePage, 1200).Xf(0).Xf(kNumberFormat).Sheet("Data");
    for (int row = 0; row < rows; ++row)
    {
        book.Text(row, 0, row % 2 ? L"이름" : L"name");
        book.Number(row, 1, row * 1.5, 1);
        book.Number(row, 2, row, 0);
        book.Text(row, 3, L"note");
    }
    return book.GetFile();
}
} // namespace

int main()
{
    InstallCrashTrace();
    OleInitialize(nullptr);
    std::vector<double> times;
    for (const int rows : kRowCounts)
    {
        const ByteVector file = MakeWorkbook(rows);
        times.push_back(BestMilliseconds(kRuns, [&] {
            if (!ConvertWorkbook(file))
                std::fprintf(stderr, "The workbook of %d rows was not converted.\n", rows);
        }));
    }
    PrintHeader("workbook rows", kRowCounts);
    PrintRow("convert to a page", times);
    OleUninitialize();
    return 0;
}
