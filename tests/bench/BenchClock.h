#pragma once

// Milliseconds of the best of a few runs, and the table that the figures are printed in.

// The best time of `runs` runs of `work`, each after `prepare`, which is not timed.
double BestMilliseconds(int runs, const std::function<void()>& work, const std::function<void()>& prepare = {});

// One row: the operation, then a figure for each size and the growth from the first size to the last.
void PrintHeader(std::string_view what, std::span<const int> sizes);
void PrintRow(std::string_view operation, std::span<const double> milliseconds);
