#pragma once

#include "drawing/figure/DrawLine.h"

// 50 mm.
constexpr int kDefaultSeparatorLength = 2835;

// The line between the text and a header, a footer or the notes. It is copied with the options that hold it.
class CSeparatorLine : public CDrawLine
{
public:
    CSeparatorLine() = default;
    CSeparatorLine(const CSeparatorLine& other) : CDrawLine() { CopyFrom(other); }
    CSeparatorLine& operator=(const CSeparatorLine& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }
};
