#pragma once

// The number of elements, as the int that indexes and counts are held in.
template <typename Container>
constexpr int CountOf(const Container& container)
{
    return static_cast<int>(std::size(container));
}

template <typename Container>
constexpr bool IsValidIndex(const Container& container, int64_t index)
{
    return index >= 0 && static_cast<uint64_t>(index) < std::size(container);
}

// The value as a `Target`, or the nearest one that fits. A fraction is cut towards zero; NaN gives 0.
template <typename Target, typename Source>
constexpr Target SaturateTo(Source value)
{
    using Limits = std::numeric_limits<Target>;
    if constexpr (std::is_floating_point_v<Source>)
    {
        if (value != value)
            return 0;
        if (value <= static_cast<Source>(Limits::min()))
            return Limits::min();
        return value >= static_cast<Source>(Limits::max()) ? Limits::max() : static_cast<Target>(value);
    }
    else
    {
        if (std::cmp_less(value, Limits::min()))
            return Limits::min();
        return std::cmp_greater(value, Limits::max()) ? Limits::max() : static_cast<Target>(value);
    }
}

// Halves go away from zero.
constexpr int RoundToInt(double value)
{
    return SaturateTo<int>(value < 0 ? value - 0.5 : value + 0.5);
}

// -1, 0 or 1.
template <typename Number>
constexpr int SignOf(Number value)
{
    return (value > 0) - (value < 0);
}
