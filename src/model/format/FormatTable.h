#pragma once

// Keeps each distinct format once and gives it a 16-bit index, which stays valid until the table is reset.
// Format needs operator== and GetHash.
template <class Format>
class CFormatTable
{
public:
    static constexpr int kMaxCount = 0x10000;

    CFormatTable() { Reset(); }

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // The default format for an index out of range. Adding a format may move the entries.
    const Format& GetAt(int index) const { return index >= 0 && index < GetCount() ? m_entries[index] : m_default; }
    const Format& GetDefault() const { return m_default; }
    void SetDefault(const Format& format) { m_default = format; }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    // Changes the look of everything that uses the index.
    void SetAt(int index, const Format& format)
    {
        if (index < 0 || index >= GetCount())
            return;
        m_entries[index] = format;
        ForgetIndex();
    }

    // Appends even a format that the table has, for those who dictate the indexes.
    void Append(const Format& format) { m_entries.push_back(format); }

    // New entries have the defaults.
    void SetSize(int count)
    {
        m_entries.resize(std::clamp(count, 0, kMaxCount));
        ForgetIndex();
    }

    // Leaves one entry with the defaults.
    void Reset()
    {
        SetSize(0);
        Append(Format());
    }

protected:
    // Empty when the format is new and the table is full.
    std::optional<std::uint16_t> TryFindOrAdd(const Format& format)
    {
        if (m_lastHit < GetCount() && m_entries[m_lastHit] == format)
            return m_lastHit;
        for (; m_indexedCount < std::min(GetCount(), kMaxCount); ++m_indexedCount)
            m_index.try_emplace(m_entries[m_indexedCount], static_cast<std::uint16_t>(m_indexedCount));

        if (const auto found = m_index.find(format); found != m_index.end())
            return m_lastHit = found->second;
        if (GetCount() >= kMaxCount)
            return std::nullopt;
        Append(format);
        return m_lastHit = static_cast<std::uint16_t>(GetCount() - 1);
    }

private:
    struct Hash
    {
        std::size_t operator()(const Format& format) const { return format.GetHash(); }
    };

    void ForgetIndex()
    {
        m_index.clear();
        m_indexedCount = 0;
        m_lastHit = 0;
    }

    std::vector<Format> m_entries;
    Format m_default;
    std::unordered_map<Format, std::uint16_t, Hash> m_index; // the lowest index of each of the first m_indexedCount
    int m_indexedCount = 0;
    std::uint16_t m_lastHit = 0;
};

// Mixes numbers and enumerations into one hash value.
template <class... Values>
std::size_t HashValues(Values... values)
{
    constexpr std::size_t kPrime = 16777619;
    std::size_t hash = 0;
    ((hash = (hash ^ static_cast<std::size_t>(values)) * kPrime + (hash >> 13)), ...);
    return hash;
}
