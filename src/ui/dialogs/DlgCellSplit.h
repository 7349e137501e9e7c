#pragma once

#include "framework/window/Dialog.h"

struct CellSplitChoice
{
    int rows = 1;
    int columns = 2;
    bool mergeFirst = false;
};

// Asks into how many rows and columns cells are to be split.
class CDlgCellSplit : public CDialog
{
public:
    explicit CDlgCellSplit(CWindow parent);

    const CellSplitChoice& GetChoice() const { return m_choice; }

private:
    CellSplitChoice m_choice;
};
