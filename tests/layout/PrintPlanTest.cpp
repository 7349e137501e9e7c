#include "framework/core/ScopeGuard.h"
#include "layout/dialogs/DlgPrint.h"
#include "layout/print/PrintSettings.h"
#include "layout/print/Printers.h"
#include "layout/print/SheetPlan.h"

#include <gtest/gtest.h>

namespace
{
DEVMODEW MakeMode(DWORD fields, short collate)
{
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = fields;
    mode.dmCollate = collate;
    return mode;
}

CPrintSettings MakeSettings(int copies)
{
    CPrintSettings settings;
    settings.copies = copies;
    return settings;
}

using Sheets = std::vector<SheetPages>;
} // namespace

TEST(PrintPlanTest, SheetsFollowTheRangeTheCopiesAndWhatTheDriverCanDo)
{
    constexpr DWORD kCollates = DM_COLLATE | DM_COPIES;
    CPrintSettings reverse = MakeSettings(1);
    reverse.reverse = true;
    EXPECT_EQ(PlanSheets(reverse, MakeMode(kCollates, DMCOLLATE_FALSE), 2, 5, 1), (Sheets{{5}, {4}, {3}, {2}}));

    // A driver that cannot collate gets the whole range once for each copy.
    EXPECT_EQ(PlanSheets(MakeSettings(2), MakeMode(DM_COPIES, DMCOLLATE_TRUE), 1, 3, 1),
              (Sheets{{1}, {2}, {3}, {1}, {2}, {3}}));
    // One that makes copies itself gets each sheet once.
    EXPECT_EQ(PlanSheets(MakeSettings(2), MakeMode(kCollates, DMCOLLATE_TRUE), 1, 2, 1), (Sheets{{1}, {2}}));
    EXPECT_EQ(PlanSheets(MakeSettings(2), MakeMode(DM_COPIES, DMCOLLATE_FALSE), 1, 2, 1), (Sheets{{1}, {2}}));

    // Uncollated copies without DM_COPIES: every sheet, the partly filled last one too, as often as asked.
    EXPECT_EQ(PlanSheets(MakeSettings(2), MakeMode(0, DMCOLLATE_FALSE), 1, 5, 2),
              (Sheets{{1, 2}, {1, 2}, {3, 4}, {3, 4}, {5}, {5}}));
    EXPECT_EQ(GetSheetGrid(2, {11906, 16838}), (SheetGrid{2, 1, false}));
}

TEST(PrintPlanTest, OddOrEvenGoesByThePrintedNumber)
{
    CPrintSettings settings = MakeSettings(1);
    settings.printWhich = PrintWhich::Odd;
    settings.startNumber = true;
    settings.startValue = 2;
    EXPECT_EQ(GetFirstPrintedNumber(settings), 2);
    // Pages 2 and 4 of the document are printed as 3 and 5.
    EXPECT_EQ(PlanSheets(settings, MakeMode(DM_COPIES, DMCOLLATE_FALSE), 1, 4, 1), (Sheets{{3}, {5}}));
}

TEST(PrintPlanTest, GridsTurnTheSheetUnlessTheyAreSquare)
{
    const CSize portrait(11906, 16838);
    const CSize landscape(16838, 11906);
    for (const auto& [perSheet, grid] : {std::pair{3, SheetGrid{2, 2, true}},
                                         {5, {3, 2, false}},
                                         {9, {3, 3, true}},
                                         {13, {7, 2, false}},
                                         {17, {5, 4, false}},
                                         {25, {5, 5, true}},
                                         {40, {5, 5, true}}})
        EXPECT_EQ(GetSheetGrid(perSheet, portrait), grid) << perSheet;
    EXPECT_EQ(GetSheetGrid(7, landscape), (SheetGrid{2, 4, true}));
    EXPECT_EQ(GetSheetGrid(4, landscape), (SheetGrid{2, 2, false}));

    // A page is shrunk into its cell, never enlarged, and kept clear of its neighbours when it is small.
    EXPECT_EQ(GetCellZoom({20000, 20000}, portrait), 100);
    EXPECT_EQ(GetCellZoom({5953, 16838}, portrait), 50);
    EXPECT_EQ(GetCellZoom({5000, 16838}, portrait), 40);
    EXPECT_EQ(GetCellZoom({5953, 8419}, portrait), 49);
}

TEST(PrintPlanTest, TheRememberedPrinterIsFoundByItsWholeNameFirst)
{
    const std::vector<InstalledPrinter> printers = {{L"\\\\server\\Laser"}, {L"Laser"}, {L"Colour"}};
    EXPECT_EQ(FindPrinterByName(printers, L"Laser"), 1);
    EXPECT_EQ(FindPrinterByName(printers, L"Col"), 2);
    EXPECT_EQ(FindPrinterByName(printers, L"Ink"), std::nullopt);
    EXPECT_EQ(FindPrinterByName(printers, L""), std::nullopt);
}

// The printer chosen in place of a remembered one that is gone is remembered at once, also if the sheet is cancelled.
TEST(PrintPlanTest, AGoneRememberedPrinterGivesWayToTheChosenOne)
{
    ASSERT_FALSE(EnumerateInstalledPrinters().empty());
    const CScopedValue remembered(PrinterName, CString(L"A printer that is gone"));
    const CDlgPrint page({});
    ASSERT_NE(page.GetPrinter(), nullptr);
    EXPECT_EQ(PrinterName, page.GetPrinter()->name);
}
