#pragma once

// What goes onto which sheet of paper, and how the paper is turned.

#include "framework/core/Geometry.h"
#include "layout/print/PrintSettings.h"

// The printed numbers of the pages on one sheet.
using SheetPages = std::vector<int>;

// The number that page 1 is printed under.
int GetFirstPrintedNumber(const CPrintSettings& settings);
// Every sheet of a job in order, with the copies that the driver does not make itself.
std::vector<SheetPages> PlanSheets(const CPrintSettings& settings, const DEVMODEW& mode, int fromPage, int toPage,
                                   int perSheet);
// Leaves the copies to the driver as far as it can make them.
void AskDriverForCopies(DEVMODEW& mode, int copies, bool collate);

// Whether a printer must change its orientation for a page of this size.
bool MustTurnPaper(const DEVMODEW& mode, CSize printableArea, CSize page);

// Several pages on a sheet.
struct SheetGrid
{
    int columns = 1;
    int rows = 1;
    bool portrait = true; // the sheet

    bool operator==(const SheetGrid&) const = default;
};
SheetGrid GetSheetGrid(int perSheet, CSize firstPage);
// The zoom at which a page fits a cell of the grid; both sizes in twips. It is never enlarged.
int GetCellZoom(CSize cell, CSize page);
