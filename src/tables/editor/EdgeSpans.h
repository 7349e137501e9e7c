#pragma once

// The stretches that the sides of some cells cover on parallel lines. A stretch is [from, to) along its line.
class CEdgeSpans
{
public:
    void Add(int line, int from, int to);
    // Whether all of the stretch, or any of it, is covered.
    bool Covers(int line, int from, int to) const;
    bool Overlaps(int line, int from, int to) const;

private:
    // The end of the last stretch on the line that starts before the position.
    std::optional<int> FindEndBefore(int line, int position) const;

    std::map<std::pair<int, int>, int> m_ends; // by line and start; stretches that touch are one
};
