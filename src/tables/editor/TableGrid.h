#pragma once

// The different tops and lefts of a table's cells, ascending and followed by its height and width, as if it were not
// broken and its corner were (0, 0).
struct TableGrid
{
    std::vector<int> rowTops;
    std::vector<int> columnLefts;
};
