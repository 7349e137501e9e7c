#pragma once

// The importers of Word documents sort faces into classes by their natural line height.

// Defaults for faces that the table lacks.
constexpr int kLatinLineClass = 54;
constexpr int kWideLineClass = 56;

// The name is compared exactly.
int GetFontLineClass(std::wstring_view faceName, int defaultClass);
// In percent of the font size.
int GetLineHeightPercent(int lineClass);
