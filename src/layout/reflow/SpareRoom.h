#pragma once

// A reflow lays one line after another, each with arrays of its own that grow with the line. Their room is handed on
// from one line to the next instead of being allocated again: a heap that searches its free blocks makes a fresh large
// block cost more the fuller it is, and so the layout of a long document would grow faster than its text.
template <class Item>
class CSpareRoom
{
public:
    // Gives the array the room of one laid down before, if any; the array must be empty.
    static void Take(std::vector<Item>& items)
    {
        std::vector<std::vector<Item>>& spare = Spares();
        if (spare.empty() || !items.empty())
            return;
        items = std::move(spare.back());
        spare.pop_back();
    }

    // Empties the array and keeps its room for the next one.
    static void LayDown(std::vector<Item>& items) noexcept
    {
        items.clear();
        std::vector<std::vector<Item>>& spare = Spares();
        if (items.capacity() == 0 || spare.size() >= kMaxSpares)
            return;
        try
        {
            spare.push_back(std::move(items));
        }
        catch (const std::bad_alloc&)
        {
            // The room is simply given back.
        }
    }

private:
    // Reflows nest only as deep as tables in lines do.
    static constexpr std::size_t kMaxSpares = 16;

    static std::vector<std::vector<Item>>& Spares()
    {
        thread_local std::vector<std::vector<Item>> spare;
        return spare;
    }
};
