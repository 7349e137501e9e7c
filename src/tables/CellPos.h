#pragma once

// A row index and the index of a cell in that row; or a row and a column of a table's grid.
struct CCellPos
{
    auto operator<=>(const CCellPos&) const = default;

    int row = 0;
    int column = 0;
};
