#pragma once

#include "converter/workbook/ShapeFormats.h"
#include "framework/core/String.h"

// Colours are indexes into the workbook's palette.

struct CFontRecord
{
    CString faceName;
    int height = 0; // twips
    int color = CColorPalette::kBlack;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool outline = false;
    bool shadow = false;
};

enum class HorizontalAlignment
{
    General,
    Left,
    Center,
    Right,
    Fill,
    Justify
};

enum class VerticalAlignment
{
    Top,
    Center,
    Bottom
};

struct CellBorder
{
    bool isDrawn = false;
    int color = CColorPalette::kBlack;
};

// How a cell looks.
struct CXfRecord
{
    int fontIndex = 0;
    int formatIndex = 0;
    HorizontalAlignment horizontal = HorizontalAlignment::General;
    VerticalAlignment vertical = VerticalAlignment::Bottom;
    bool isHidden = false; // the formula, when the sheet is protected
    bool wraps = false;
    FillPattern pattern = FillPattern::None;
    int foreColor = CColorPalette::kWhite; // of the fill pattern, and so the cell's background
    int backColor = CColorPalette::kBlack;
    CellBorder left, top, right, bottom;
};
