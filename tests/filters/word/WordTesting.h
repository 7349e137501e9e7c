#pragma once

#include "filters/word/records/Sprm.h"
#include "framework/core/Bytes.h"

#include <gtest/gtest.h>

// Pairs of hexadecimal digits; blanks are ignored.
inline ByteVector Hex(std::string_view hex)
{
    ByteVector bytes;
    int high = -1;
    for (const char c : hex)
    {
        if (c == ' ')
            continue;
        const int value = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (high < 0)
            high = value;
        else
        {
            bytes.push_back(static_cast<uint8_t>(high * 16 + value));
            high = -1;
        }
    }
    return bytes;
}

// The one modifier that the bytes hold.
inline CSprm OneSprm(const ByteVector& bytes)
{
    CSprm found;
    int count = 0;
    WalkGrpprl(bytes, [&](const CSprm& sprm) {
        found = sprm;
        ++count;
        return true;
    });
    EXPECT_EQ(count, 1);
    return found;
}
