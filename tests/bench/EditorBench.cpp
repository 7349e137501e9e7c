// Opening, saving, HTML in and out and typing in the hosted control, on generated documents of two sizes.

#include "BenchClock.h"
#include "document/TavoWordDoc.h"
#include "layout/flow/Relayout.h"
#include "support/CrashTrace.h"
#include "support/HostedEditor.h"
#include "support/Input.h"
#include "support/PageSpread.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/TableEditor.h"
#include "tables/TableRow.h"
#include "tables/paging/TableParts.h"

#include <cstdio>
#include <psapi.h>

namespace
{
constexpr int kParagraphCounts[] = {500, 5000};
constexpr int kRuns = 3;
constexpr int kTypedCharacters = 40;
constexpr int kParagraphsPerTable = 50;
constexpr int kTableRows[] = {100, 1000};
constexpr int kTableColumns = 2;
// Long documents, a factor of 8 apart. The larger takes minutes under the emulator, so it is measured on request.
constexpr int kLongParagraphCounts[] = {5000, 40000};
constexpr wchar_t kLongRunVariable[] = L"SKRIVO2_BENCH_LONG";
constexpr int kKeysAtEnd = 200;

constexpr std::wstring_view kWords[] = {L"report", L"quarter", L"budget", L"meeting", L"the",  L"of",
                                        L"and",    L"보고서",  L"회의",   L"일정",    L"예산", L"승인"};

CString MakeWords(int count, int& next)
{
    CString text;
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            text += L' ';
        text += kWords[next++ % std::size(kWords)];
    }
    return text;
}

// Paragraphs of words with runs of other formats, and a small table now and then.
CString MakePage(int paragraphs)
{
    int next = 0;
    CString page = L"<html><body>";
    for (int i = 0; i < paragraphs; ++i)
    {
        page += L"<p>" + MakeWords(20, next) + L" <b>" + MakeWords(4, next) + L"</b> <font color=#336699>" +
                MakeWords(20, next) + L"</font></p>";
        if (i % kParagraphsPerTable == kParagraphsPerTable - 1)
        {
            page += L"<table border=1>";
            for (int row = 0; row < 4; ++row)
                page += L"<tr><td>" + MakeWords(3, next) + L"</td><td>" + MakeWords(3, next) + L"</td></tr>";
            page += L"</table>";
        }
    }
    return page + L"</body></html>";
}

struct Figures
{
    double putHtml = 0;
    double getHtml = 0;
    double save = 0;
    double open = 0;
    double keystroke = 0;
};

Figures Measure(int paragraphs, const CTempFolder& folder)
{
    const CString page = MakePage(paragraphs);
    const CString path = folder.PathOf(L"bench.tvd");
    Figures figures;
    CHostedEditor editor;
    CTavoWordDoc& document = editor.GetDocument();
    figures.putHtml = BestMilliseconds(
        kRuns, [&] { editor.PutHtml(page); }, [&] { editor.Call(L"NewDocument"); });
    figures.getHtml = BestMilliseconds(kRuns, [&] { editor.GetHtmlBody(); });
    figures.save = BestMilliseconds(kRuns, [&] { document.OnSaveDocument(path); });
    // A copy of its own each time, since the file that is open already is not read again.
    int copies = 0;
    CString copy;
    figures.open = BestMilliseconds(
        kRuns, [&] { document.OpenFile(copy); },
        [&] {
            copy = folder.PathOf(L"copy" + CString::FromInt(++copies) + L".tvd");
            CopyFileW(path.c_str(), copy.c_str(), FALSE);
        });
    editor.Press(VK_HOME, Modifier::Ctrl);
    figures.keystroke = BestMilliseconds(kRuns,
                                         [&] {
                                             for (int i = 0; i < kTypedCharacters; ++i)
                                                 editor.Type(i % 2 ? L"가" : L"a");
                                         }) /
                        kTypedCharacters;
    return figures;
}
double PeakMegabytes()
{
    PROCESS_MEMORY_COUNTERS counters{.cb = sizeof(PROCESS_MEMORY_COUNTERS)};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024 * 1024);
}

struct LongFigures
{
    double openWord = 0;
    double layoutFromTwicePages = 0;
    double layoutFromHalfPages = 0;
    double keysAtEnd = 0;
    double keysOnPage1 = 0;
    double peakMegabytes = 0;
};

// A long document saved as ".doc" and opened again, then keys typed at its end and on its first page. Each once.
LongFigures MeasureLong(int paragraphs, const CTempFolder& folder)
{
    LongFigures figures;
    CHostedEditor editor;
    editor.PutHtml(MakePage(paragraphs));
    const CString path = folder.PathOf(L"long" + CString::FromInt(paragraphs) + L".doc");
    editor.Call(L"SaveFileDirect", path, CString(L"DOC"));
    figures.openWord = BestMilliseconds(1, [&] { editor.Call(L"OpenFileDirect", path); });
    // The layout after opening, from a page estimate twice and half as high as it should be.
    CTavoWordDoc& document = editor.GetDocument();
    const int pages = document.GetActivePages().GetCount();
    const auto layOutFrom = [&](int estimate) {
        const double milliseconds = BestMilliseconds(
            1, [&] { RelayoutRange(document, document.GetFirstLine()); }, [&] { SpreadBodyLines(document, estimate); });
        if (document.GetActivePages().GetCount() != pages)
            std::printf("from %d pages the layout made %d, not %d\n", estimate, document.GetActivePages().GetCount(),
                        pages);
        return milliseconds;
    };
    figures.layoutFromTwicePages = layOutFrom(pages * 2);
    figures.layoutFromHalfPages = layOutFrom(pages / 2);
    const auto typeKeys = [&] {
        for (int i = 0; i < kKeysAtEnd; ++i)
            editor.Type(i % 2 ? L"가" : L"a");
    };
    editor.Press(VK_END, Modifier::Ctrl);
    figures.keysAtEnd = BestMilliseconds(1, typeKeys);
    editor.Press(VK_HOME, Modifier::Ctrl);
    figures.keysOnPage1 = BestMilliseconds(1, typeKeys);
    figures.peakMegabytes = PeakMegabytes();
    return figures;
}

void PrintLongFigures(const CTempFolder& folder)
{
    const bool all = GetEnvironmentVariableW(kLongRunVariable, nullptr, 0) > 0;
    std::vector<int> sizes;
    std::vector<LongFigures> figures;
    for (const int paragraphs : kLongParagraphCounts)
    {
        if (!all && !sizes.empty())
            break;
        sizes.push_back(paragraphs);
        figures.push_back(MeasureLong(paragraphs, folder));
    }
    PrintHeader("long paragraphs", sizes);
    const auto row = [&](std::string_view name, double LongFigures::*member) {
        std::vector<double> values;
        for (const LongFigures& each : figures)
            values.push_back(each.*member);
        PrintRow(name, values);
    };
    row("open .doc", &LongFigures::openWord);
    row("layout from 2x pages", &LongFigures::layoutFromTwicePages);
    row("layout from 1/2 pages", &LongFigures::layoutFromHalfPages);
    row("200 keys at the end", &LongFigures::keysAtEnd);
    row("200 keys on page 1", &LongFigures::keysOnPage1);
    std::printf("%-24s", "peak memory");
    for (const LongFigures& each : figures)
        std::printf("%9.0f MB", each.peakMegabytes);
    std::printf("  (of the process so far)\n");
    if (!all)
        std::printf("%d paragraphs take minutes: set %ls=1 to measure them\n", kLongParagraphCounts[1],
                    kLongRunVariable);
    std::fflush(stdout);
}

// Inserting a table of that many rows, typing into the first cell of each row, and painting it.
double MeasureTable(int rows)
{
    CHostedEditor editor;
    CTableEditor& tables = editor.GetDocument().GetTableEditor();
    return BestMilliseconds(1, [&] {
        NewTableSettings& settings = tables.GetNewTableSettings();
        settings.size = {rows, kTableColumns};
        settings.tableId = tables.NewTableId();
        tables.OnInsertTable();
        if (CTable* table = tables.GetCurrentTable())
        {
            for (CTableRow* row : GetAllTableRows(editor.GetDocument(), *table))
            {
                tables.MoveCaretIntoCell(*row->GetFirstCell());
                editor.Type(L"1");
            }
        }
        ::InvalidateRect(editor.GetViewWindow(), nullptr, FALSE);
        PumpMessages();
    });
}
} // namespace

int main()
{
    InstallCrashTrace();
    OleInitialize(nullptr);
    {
        const CTempFolder folder;
        const CEditorSandbox sandbox;
        CDialogWatcher dialogs;
        dialogs.AllowUnexpected();
        std::vector<Figures> figures;
        for (const int paragraphs : kParagraphCounts)
            figures.push_back(Measure(paragraphs, folder));

        PrintHeader("paragraphs", kParagraphCounts);
        const auto row = [&](std::string_view name, double Figures::*member) {
            std::vector<double> values;
            for (const Figures& each : figures)
                values.push_back(each.*member);
            PrintRow(name, values);
        };
        row("put HTML", &Figures::putHtml);
        row("get HTML", &Figures::getHtml);
        row("save native", &Figures::save);
        row("open native", &Figures::open);
        row("keystroke on page 1", &Figures::keystroke);

        std::vector<double> tableFigures;
        for (const int rows : kTableRows)
        {
            double best = std::numeric_limits<double>::infinity();
            for (int run = 0; run < kRuns; ++run)
                best = std::min(best, MeasureTable(rows));
            tableFigures.push_back(best);
        }
        PrintHeader("table rows", kTableRows);
        PrintRow("a key in each row", tableFigures);
        PrintLongFigures(folder);
    }
    OleUninitialize();
    return 0;
}
