// Printing as the user does it: the choices of the print sheet, and what reaches the printer.
#include "ViewFixture.h"
#include "framework/core/File.h"
#include "framework/core/ScopeGuard.h"
#include "layout/print/PrintSettings.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/DialogIds.h"
#include "resources/ids/FrameworkIds.h"
#include "resources/ids/PrintIds.h"

#include <regex>

namespace
{
// A control of the sheet, on whichever of its pages it lies.
CWindow FindControl(CWindow sheet, int id)
{
    struct Search
    {
        int id;
        HWND found = nullptr;
    } search{id};
    EnumChildWindows(
        sheet,
        [](HWND child, LPARAM data) WINAPI -> BOOL {
            auto& search = *reinterpret_cast<Search*>(data);
            if (GetDlgCtrlID(child) != search.id)
                return TRUE;
            search.found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void Click(CWindow sheet, int id)
{
    FindControl(sheet, id).SendMessage(BM_CLICK);
}

void Type(CWindow sheet, int id, int value)
{
    FindControl(sheet, id).SetWindowText(CString::FromInt(value));
}

// Clicks the upper arrow of a spin for steps up, the lower one for steps down.
void ClickSpin(CWindow sheet, int id, int steps)
{
    const CWindow spin = FindControl(sheet, id);
    const CRect area = spin.GetClientRect();
    const LPARAM arrow = MAKELPARAM(area.Width() / 2, steps > 0 ? 1 : area.bottom - 2);
    for (int step = 0; step < std::abs(steps); ++step)
    {
        spin.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, arrow);
        spin.SendMessage(WM_LBUTTONUP, 0, arrow);
    }
}

// What reached the printer: the letters and digits that each sheet shows in the order they were drawn, "(across)" after
// a sheet turned to landscape, and the copies that the job asks the printer for.
struct Printout
{
    std::vector<std::string> sheets;
    std::string copies;
    int pictures = 0;

    bool operator==(const Printout&) const = default;
    friend void PrintTo(const Printout& printout, std::ostream* out)
    {
        *out << testing::PrintToString(printout.sheets) << ' ' << printout.copies
             << ", pictures: " << printout.pictures;
    }
};

Printout ReadPrintout(const std::string& postScript)
{
    static const std::regex kSheet(R"(%%Page:.*)");
    static const std::regex kGlyph(R"(/(\w+) glyphshow)");
    static const std::map<std::string, char> kDigits = {{"one", '1'},  {"two", '2'},  {"three", '3'},
                                                        {"four", '4'}, {"five", '5'}, {"six", '6'}};
    static const std::regex kTurn(R"((-?\d+) rotate)");
    static const std::regex kCopies(R"(%cupsJobTicket: ((copies|collate)=\w+))");
    Printout printout;
    std::istringstream lines(postScript);
    for (std::string line; std::getline(lines, line);)
    {
        std::smatch match;
        if (line == "image")
            ++printout.pictures;
        else if (std::regex_match(line, kSheet))
            printout.sheets.emplace_back();
        else if (printout.sheets.empty())
        {
            if (std::regex_match(line, match, kCopies))
                printout.copies += (printout.copies.empty() ? "" : " ") + match[1].str();
        }
        else if (std::regex_match(line, match, kGlyph))
        {
            if (match[1].length() == 1)
                printout.sheets.back() += match[1].str();
            else if (kDigits.contains(match[1]))
                printout.sheets.back() += kDigits.at(match[1]);
        }
        else if (std::regex_match(line, match, kTurn) && match[1] != "0")
            printout.sheets.back() += "(across)";
    }
    for (std::string& sheet : printout.sheets)
    {
        // The turn comes before the letters.
        if (sheet.starts_with("(across)"))
            sheet = sheet.substr(8) + " (across)";
    }
    return printout;
}

struct PrintChoices
{
    const char* name;
    int rangeButton = IDC_PRINT_ALL;
    int from = 0; // with to, typed as the range of pages
    int to = 0;
    int copies = 1;
    bool collate = true;
    bool toFile = false;
    int which = 0; // all, odd or even pages
    int perSheet = 0;
    bool reverse = false;
    int startNumber = 0;
    int handouts = -1; // the item of the list: 2, 3 or 6 a sheet
    bool pageNumbers = false;
    bool printImage = true;
    const wchar_t* zoom = nullptr; // typed
    int scale = 0;                 // the item of the list of paper scales, which sets the zoom
    int fromSteps = 0;             // clicks on the arrows of the range's spins, up when positive
    int toSteps = 0;
    Printout printout;
};

// The user makes the choices on the print sheet, presses OK, and names the file that the printer writes. The
// handlers keep references to both.
void ChooseAndPrint(CDialogWatcher& dialogs, const PrintChoices& choice, const CString& output)
{
    dialogs.Expect([&](CWindow sheet) {
        Click(sheet, choice.from ? IDC_PRINT_PAGES : choice.rangeButton);
        if (choice.from)
        {
            Type(sheet, IDC_PRINT_FROM, choice.from);
            Type(sheet, IDC_PRINT_TO, choice.to);
        }
        // Before the second page is made: its start-number spin has the id of the from-spin.
        ClickSpin(sheet, IDC_PRINT_FROM_SPIN, choice.fromSteps);
        ClickSpin(sheet, IDC_PRINT_TO_SPIN, choice.toSteps);
        Type(sheet, IDC_PRINT_COPIES, choice.copies);
        if (!choice.collate)
            Click(sheet, IDC_PRINT_COLLATE);
        if (choice.toFile)
            Click(sheet, IDC_PRINT_TO_FILE);
        FindControl(sheet, IDC_PRINT_WHICH).SendMessage(CB_SETCURSEL, choice.which);
        if (choice.perSheet)
        {
            Click(sheet, IDC_PRINT_SEVERAL_PAGES);
            Type(sheet, IDC_PRINT_PER_SHEET, choice.perSheet);
        }
        FindControl(sheet, IDC_SHEET_TABS).SendMessage(TCM_SETCURFOCUS, 1);
        if (choice.reverse)
            Click(sheet, IDC_PRINT_REVERSE);
        if (choice.startNumber)
        {
            Click(sheet, IDC_PRINT_USE_START);
            Type(sheet, IDC_PRINT_START, choice.startNumber);
        }
        if (choice.pageNumbers)
            Click(sheet, IDC_PRINT_PAGE_NUMBER);
        if (!choice.printImage)
            Click(sheet, IDC_PRINT_IMAGE);
        if (choice.zoom)
            FindControl(sheet, IDC_PRINT_ZOOM).SetWindowText(choice.zoom);
        if (choice.scale)
        {
            const CWindow scales = FindControl(sheet, IDC_PRINT_SCALE);
            scales.SendMessage(CB_SETCURSEL, choice.scale);
            scales.GetParent().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PRINT_SCALE, CBN_SELCHANGE),
                                           reinterpret_cast<LPARAM>(static_cast<HWND>(scales)));
        }
        if (choice.handouts >= 0)
        {
            Click(sheet, IDC_PRINT_PRESENTATION);
            FindControl(sheet, IDC_PRINT_HANDOUTS).SendMessage(CB_SETCURSEL, choice.handouts);
        }
        CDialogWatcher::PressButton(sheet, IDOK);
    });
    dialogs.Expect([&](CWindow dialog) {
        constexpr int kFileNameBox = 1148;
        CWindow name = choice.toFile ? dialog.GetDlgItem(kFileNameBox)
                                     : CWindow(::FindWindowExW(dialog, nullptr, L"Edit", nullptr));
        name.SetWindowText(output);
        CDialogWatcher::PressButton(dialog, IDOK);
    });
}

class PrintingTest : public CViewTest
{
protected:
    PrintingTest()
    {
        static constexpr const wchar_t* kPages[] = {L"one", L"two", L"three", L"four", L"five"};
        for (const wchar_t* text : kPages)
        {
            if (text != kPages[0])
                editor.Call(L"InsertPageBreak");
            editor.Call(L"PutString", CString(text));
        }
    }

    // The printout of the document with the choices, written to a file of the folder.
    Printout Print(const PrintChoices& choice)
    {
        const std::string postScript = PrintPostScript(choice);
        return postScript.empty() ? Printout{{"nothing printed"}} : ReadPrintout(postScript);
    }

    std::string PrintPostScript(const PrintChoices& choice)
    {
        const CString name = L"print" + CString::FromInt(++m_printed) + L".ps";
        const CString output = folder.PathOf(name);
        ChooseAndPrint(dialogs, choice, output);
        editor.Command(ID_FILE_PRINT);
        return folder.Read(name);
    }

    // The print sheet keeps its choices for the next print.
    const CScopedValue<CPrintSettings> keepSettings{g_printSettings, g_printSettings};

private:
    int m_printed = 0;
};

TEST_F(PrintingTest, TheChoicesOfThePrintSheetDecideWhatReachesThePrinter)
{
    engine.GoToPage(3);
    const PrintChoices cases[] = {
        {.name = "all", .printout = {{"one", "two", "three", "four", "five"}}},
        {.name = "range", .from = 2, .to = 3, .printout = {{"two", "three"}}},
        {.name = "backward range", .from = 4, .to = 2, .printout = {{"four", "three", "two"}}},
        {.name = "range beyond the end", .from = 4, .to = 9, .printout = {{"four", "five"}}},
        {.name = "range by its spins", .fromSteps = 2, .toSteps = -1, .printout = {{"three", "four"}}},
        {.name = "current page", .rangeButton = IDC_PRINT_CURRENT, .printout = {{"three"}}},
        {.name = "from the current page",
         .rangeButton = IDC_PRINT_FROM_CURRENT,
         .printout = {{"three", "four", "five"}}},
        {.name = "up to the current page", .rangeButton = IDC_PRINT_TO_CURRENT, .printout = {{"one", "two", "three"}}},
        {.name = "reverse", .from = 2, .to = 4, .reverse = true, .printout = {{"four", "three", "two"}}},
        {.name = "odd", .which = 1, .printout = {{"one", "three", "five"}}},
        {.name = "even in a range", .from = 2, .to = 5, .which = 2, .printout = {{"two", "four"}}},
        {.name = "odd printed numbers from 2", .which = 1, .startNumber = 2, .printout = {{"two", "four"}}},
        {.name = "printed numbers from 2",
         .from = 1,
         .to = 2,
         .startNumber = 2,
         .pageNumbers = true,
         .printout = {{"2one", "3two"}}},
        {.name = "collated copies",
         .from = 2,
         .to = 3,
         .copies = 2,
         .printout = {{"two", "three"}, "copies=2 collate=true"}},
        {.name = "uncollated copies",
         .from = 2,
         .to = 3,
         .copies = 2,
         .collate = false,
         .printout = {{"two", "three"}, "copies=2 collate=false"}},
        {.name = "to a file", .from = 5, .to = 5, .toFile = true, .printout = {{"five"}}},
        {.name = "two a sheet",
         .perSheet = 2,
         .printout = {{"onetwo (across)", "threefour (across)", "five (across)"}}},
        {.name = "four a sheet", .perSheet = 4, .printout = {{"onetwothreefour", "five"}}},
        {.name = "odd pages two a sheet, reversed",
         .which = 1,
         .perSheet = 2,
         .reverse = true,
         .printout = {{"fivethree (across)", "one (across)"}}},
        {.name = "more a sheet than the spin allows", .perSheet = 30, .printout = {{"onetwothreefourfive"}}},
        {.name = "two handouts a sheet", .handouts = 0, .printout = {{"onetwo", "threefour", "five"}}},
        {.name = "six handouts a sheet", .handouts = 2, .printout = {{"onetwothreefourfive"}}},
        {.name = "three handouts a sheet", .handouts = 1, .printout = {{"onetwothree", "fourfive"}}},
    };
    for (const PrintChoices& choice : cases)
        EXPECT_EQ(Print(choice), choice.printout) << choice.name;
}

// The paper turns for a landscape page and back for a portrait one, in either order.
TEST_F(PrintingTest, LandscapePagesPrintOnTurnedSheets)
{
    // Page four forward.
    engine.GoToPage(4);
    dialogs.Expect([](CWindow dialog) {
        Click(dialog, IDC_PAPER_LANDSCAPE);
        FindControl(dialog, IDC_PAPER_APPLY_TO).SendMessage(CB_SETCURSEL, 1);
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    editor.Command(ID_FILE_PAGE_SETUP);
    ASSERT_EQ(doc.GetBodyPages().GetCount(), 5);
    for (const int number : {3, 4, 5})
    {
        const CPage& page = *doc.GetBodyPages().GetPage(number);
        ASSERT_EQ(page.GetPaperWidth() > page.GetPaperHeight(), number >= 4) << number;
    }

    const PrintChoices cases[] = {
        {.name = "in order", .printout = {{"one", "two", "three", "four (across)", "five (across)"}}},
        {.name = "reversed", .reverse = true, .printout = {{"five (across)", "four (across)", "three", "two", "one"}}},
        {.name = "two a sheet",
         .perSheet = 2,
         .printout = {{"onetwo (across)", "threefour (across)", "five (across)"}}},
    };
    for (const PrintChoices& choice : cases)
        EXPECT_EQ(Print(choice), choice.printout) << choice.name;
}

// The selected text alone is printed, and the document is as it was afterwards.
TEST_F(PrintingTest, TheSelectionPrintsByItself)
{
    const CString text = editor.GetText();
    engine.GoToPage(2);
    editor.Press(VK_HOME);
    editor.Press(VK_RIGHT);
    editor.Press(VK_END, Modifier::Shift);
    EXPECT_EQ(Print({.name = "selection", .rangeButton = IDC_PRINT_SELECTION}), Printout{{"wo"}});
    EXPECT_EQ(editor.GetText(), text);
    EXPECT_EQ(doc.GetBodyPages().GetCount(), 5);
}

// The print is scaled by the zoom typed on the sheet, or by the one that a scale of paper chooses.
TEST_F(PrintingTest, TheZoomOfTheSheetScalesTheText)
{
    // The height of the first font that the printout sets, in the printer's units.
    const auto fontHeight = [](const std::string& postScript) {
        static const std::regex kFont(R"(\[(\d+) 0 0 -\d+ 0 0\]\s*makefont)");
        std::smatch match;
        return std::regex_search(postScript, match, kFont) ? std::stoi(match[1]) : 0;
    };
    const int full = fontHeight(PrintPostScript({.name = "full", .from = 1, .to = 1}));
    ASSERT_GT(full, 0);
    EXPECT_EQ(fontHeight(PrintPostScript({.name = "half", .from = 1, .to = 1, .zoom = L"50"})), (full + 1) / 2);
    const int enlarged = fontHeight(PrintPostScript({.name = "A4 to A3", .from = 1, .to = 1, .scale = 1}));
    EXPECT_NEAR(enlarged, full * 141 / 100, 1);
}

TEST_F(PrintingTest, PicturesArePrintedUnlessTheSheetSaysNot)
{
    const CString picture = folder.PathOf(L"view.png");
    editor.CaptureView().Save(picture);
    engine.GoToPage(1);
    view.InsertPictureFile(picture);
    EXPECT_EQ(Print({.name = "with", .from = 1, .to = 1}), (Printout{{"one"}, "", 1}));
    EXPECT_EQ(Print({.name = "without", .from = 1, .to = 1, .printImage = false}), Printout{{"one"}});
}
} // namespace
