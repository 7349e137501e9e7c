#pragma once

#include "framework/gdi/GdiObject.h"
#include "framework/window/Menu.h"
#include "resources/ids/PickerIds.h"

// A bitmap resource that is a grid of pictures, counted across its rows.
struct BitmapGrid
{
    UINT bitmapId = 0;
    int columns = 1;
    int rows = 1;
};

constexpr BitmapGrid kLineWidthGrid{IDB_LINE_WIDTHS, 1, 11};
constexpr BitmapGrid kLineTypeGrid{IDB_LINE_TYPES, 1, 9};
constexpr BitmapGrid kArrowStyleGrid{IDB_ARROW_STYLES, 1, 4};
constexpr BitmapGrid kBasicShapeGrid{IDB_BASIC_SHAPES, 5, 2};

// A pop-up menu whose items are the pictures of a grid, with consecutive command ids. Magenta is transparent.
class CBitmapMenu : public CMenu
{
public:
    CBitmapMenu();

    void LoadGrid(const BitmapGrid& grid, UINT firstCommandId);
    void AddGridItems(CBitmap bitmap, int columns, int rows, UINT firstCommandId);
    // The autoshapes of the gallery that begins with a command, such as ID_AUTOSHAPE_ARROWS_FIRST, drawn from their
    // outlines. The items' ids may be other ones, for changing a shape.
    void LoadAutoshapes(UINT galleryCommandId, UINT firstCommandId);
    // Gives the picture with this number a sunken frame. No menu of the program marks one: a dialog's picker button
    // shows its current choice on its own face, the shape galleries have none, and the bar's line grids act on a
    // selection whose objects may each have a width, style or arrow of their own.
    void MarkCell(int cell) { m_markedCell = cell; }

    void MeasureItem(MEASUREITEMSTRUCT& item) override;
    void DrawItem(DRAWITEMSTRUCT& item) override;

private:
    CBitmap m_bitmap;
    int m_columns = 1;
    int m_rows = 1;
    UINT m_firstCommandId = 0;
    int m_markedCell = -1;
};

// Paints one picture of a grid into the middle of a button's picture; a negative cell leaves it blank.
void PaintBitmapCell(HBITMAP target, int cell, const BitmapGrid& grid);

// Copies part of a bitmap, stretched to `target`, leaving out the pixels of one colour.
void DrawTransparentBitmap(HDC targetDC, const CRect& target, HDC sourceDC, const CRect& source, COLORREF transparent);
