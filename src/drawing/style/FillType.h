#pragma once

// The values are stored.
enum class FillType
{
    None = 0,
    Solid = 1,
    Pattern = 2,
    Gradient = 3,
    Picture = 4, // the picture itself belongs to the frame
};
