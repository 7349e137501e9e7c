#include "Mutator.h"

namespace
{
// How many changes one case makes at most, and how long a range that is cut, repeated or moved may be.
constexpr size_t kMostChanges = 8;
constexpr size_t kLongestRange = 4096;
constexpr size_t kMostRepeats = 64;

// Numbers at which counts, sizes and offsets overflow, turn negative or point nowhere.
constexpr uint32_t kBoundaryNumbers[] = {
    0,          1,          2,       0x7F,       0x80,       0xFF,       0x100,      0x7FFF,
    0x8000,     0xFFFF,     0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFF0,
    0x3FFFFFFF, 0x40000000, 1000000, 16,         32,         64,         4095,       4096,
};
} // namespace

uint64_t CFuzzRandom::Next()
{
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

size_t CFuzzRandom::SmallBelow(size_t bound)
{
    const size_t scale = Below(4);
    const size_t limit = scale == 0 ? 16 : scale == 1 ? 256 : bound;
    return Below(std::min(bound, limit));
}

uint64_t MixSeed(uint64_t seed, uint64_t index, std::string_view salt)
{
    uint64_t mixed = seed * 0x100000001B3ull ^ index;
    for (const char c : salt)
        mixed = (mixed ^ static_cast<uint8_t>(c)) * 0x100000001B3ull;
    CFuzzRandom random(mixed);
    random.Next();
    return random.Next();
}

void CByteMutator::Mutate(ByteVector& bytes, size_t largest)
{
    const size_t changes = 1 + m_random.SmallBelow(kMostChanges);
    for (size_t i = 0; i < changes; ++i)
        MutateOnce(bytes, largest);
    if (bytes.size() > largest)
        bytes.resize(largest);
}

void CByteMutator::MutateOnce(ByteVector& bytes, size_t largest)
{
    if (bytes.empty())
    {
        InsertWord(bytes, largest);
        return;
    }
    switch (m_random.Below(m_words.empty() ? 9 : 11))
    {
    case 0:
    case 1: FlipBit(bytes); break;
    case 2:
    case 3: SetBoundaryNumber(bytes); break;
    case 4: AddToNumber(bytes); break;
    case 5: SetRandomBytes(bytes); break;
    case 6: EraseRange(bytes); break;
    case 7: m_random.OneIn(4) ? Truncate(bytes) : RepeatRange(bytes, largest); break;
    case 8: CopyRange(bytes); break;
    default: InsertWord(bytes, largest); break;
    }
}

void CByteMutator::Splice(ByteVector& bytes, ByteSpan other)
{
    if (other.empty() || bytes.empty())
        return;
    const size_t at = m_random.Below(bytes.size());
    const size_t from = m_random.Below(other.size());
    const size_t length = std::min({PickRangeLength(other.size() - from), bytes.size() - at});
    std::copy_n(other.begin() + static_cast<ptrdiff_t>(from), length, bytes.begin() + static_cast<ptrdiff_t>(at));
}

void CByteMutator::FlipBit(ByteVector& bytes)
{
    bytes[m_random.Below(bytes.size())] ^= static_cast<uint8_t>(1u << m_random.Below(8));
}

void CByteMutator::SetBoundaryNumber(ByteVector& bytes)
{
    const size_t widths[] = {1, 2, 4};
    const size_t width = std::min(widths[m_random.Below(3)], bytes.size());
    const size_t at = m_random.Below(bytes.size() - width + 1);
    uint32_t value = kBoundaryNumbers[m_random.Below(std::size(kBoundaryNumbers))];
    if (m_random.OneIn(4))
        value = _byteswap_ulong(value);
    std::memcpy(&bytes[at], &value, width);
}

void CByteMutator::AddToNumber(ByteVector& bytes)
{
    const size_t width = std::min<size_t>(m_random.OneIn(2) ? 2 : 4, bytes.size());
    const size_t at = m_random.Below(bytes.size() - width + 1);
    uint32_t value = 0;
    std::memcpy(&value, &bytes[at], width);
    const int delta = static_cast<int>(m_random.Below(64)) - 32;
    value += static_cast<uint32_t>(delta ? delta : 1);
    std::memcpy(&bytes[at], &value, width);
}

void CByteMutator::SetRandomBytes(ByteVector& bytes)
{
    const size_t at = m_random.Below(bytes.size());
    const size_t length = std::min<size_t>(1 + m_random.SmallBelow(32), bytes.size() - at);
    for (size_t i = 0; i < length; ++i)
        bytes[at + i] = static_cast<uint8_t>(m_random.Next());
}

void CByteMutator::EraseRange(ByteVector& bytes)
{
    const size_t at = m_random.Below(bytes.size());
    const size_t length = PickRangeLength(bytes.size() - at);
    bytes.erase(bytes.begin() + static_cast<ptrdiff_t>(at), bytes.begin() + static_cast<ptrdiff_t>(at + length));
}

void CByteMutator::RepeatRange(ByteVector& bytes, size_t largest)
{
    const size_t at = m_random.Below(bytes.size());
    const size_t length = PickRangeLength(bytes.size() - at);
    const size_t repeats = 1 + m_random.SmallBelow(kMostRepeats);
    const ByteVector piece(bytes.begin() + static_cast<ptrdiff_t>(at),
                           bytes.begin() + static_cast<ptrdiff_t>(at + length));
    for (size_t i = 0; i < repeats && bytes.size() + piece.size() <= largest; ++i)
        bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(at), piece.begin(), piece.end());
}

void CByteMutator::CopyRange(ByteVector& bytes)
{
    const size_t from = m_random.Below(bytes.size());
    const size_t to = m_random.Below(bytes.size());
    const size_t length = std::min(PickRangeLength(bytes.size() - from), bytes.size() - to);
    std::memmove(&bytes[to], &bytes[from], length);
}

void CByteMutator::InsertWord(ByteVector& bytes, size_t largest)
{
    uint8_t number[4];
    std::string_view word;
    if (m_words.empty())
    {
        const uint32_t value = kBoundaryNumbers[m_random.Below(std::size(kBoundaryNumbers))];
        std::memcpy(number, &value, sizeof number);
        word = AsChars(ByteSpan(number, 1 + m_random.Below(sizeof number)));
    }
    else
    {
        word = m_words[m_random.Below(m_words.size())];
    }
    if (bytes.size() + word.size() > largest)
        return;
    const size_t at = m_random.Below(bytes.size() + 1);
    bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(at), word.begin(), word.end());
}

void CByteMutator::Truncate(ByteVector& bytes)
{
    bytes.resize(m_random.Below(bytes.size() + 1));
}

size_t CByteMutator::PickRangeLength(size_t available)
{
    return std::min(available, 1 + m_random.SmallBelow(kLongestRange));
}
