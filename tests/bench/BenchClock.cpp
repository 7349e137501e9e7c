#include "BenchClock.h"

#include <cstdio>

namespace
{
double Now()
{
    static const double ticksPerMillisecond = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / ticksPerMillisecond;
}
} // namespace

double BestMilliseconds(int runs, const std::function<void()>& work, const std::function<void()>& prepare)
{
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run)
    {
        if (prepare)
            prepare();
        const double start = Now();
        work();
        best = std::min(best, Now() - start);
    }
    return best;
}

void PrintHeader(std::string_view what, std::span<const int> sizes)
{
    std::printf("%-24.*s", static_cast<int>(what.size()), what.data());
    for (const int size : sizes)
        std::printf("%12d", size);
    std::printf("%10s\n", "growth");
}

void PrintRow(std::string_view operation, std::span<const double> milliseconds)
{
    std::printf("%-24.*s", static_cast<int>(operation.size()), operation.data());
    for (const double value : milliseconds)
        std::printf("%9.1f ms", value);
    if (milliseconds.size() > 1 && milliseconds.front() > 0)
        std::printf("%9.1fx", milliseconds.back() / milliseconds.front());
    std::printf("\n");
    std::fflush(stdout);
}
