#pragma once

#include "framework/core/Bytes.h"

// A small, fast generator whose whole state is one number, so that a case is given by its seed and index alone.
class CFuzzRandom
{
public:
    explicit CFuzzRandom(uint64_t seed) : m_state(seed) {}

    uint64_t Next();
    // In [0, bound); 0 for a bound of 0.
    size_t Below(size_t bound) { return bound ? static_cast<size_t>(Next() % bound) : 0; }
    bool OneIn(size_t chances) { return Below(chances) == 0; }
    // Small numbers are likelier, as a fault is more often in the first bytes of a count than in its last.
    size_t SmallBelow(size_t bound);

private:
    uint64_t m_state;
};

// Mixes the numbers that name one case into the seed of its generator.
uint64_t MixSeed(uint64_t seed, uint64_t index, std::string_view salt);

// Damages bytes the ways a reader meets them: flipped bits, boundary numbers in place of counts and offsets, cut,
// repeated, moved and foreign ranges, and words of the format inserted.
class CByteMutator
{
public:
    // `words` are pieces of the format (tags, keywords, markers) that a plain byte change rarely makes.
    CByteMutator(CFuzzRandom& random, std::span<const std::string_view> words = {}) : m_random(random), m_words(words)
    {
    }

    // One to a few changes; the result is never longer than `largest`.
    void Mutate(ByteVector& bytes, size_t largest);
    // Sets a part of `bytes` to a piece of `other`, as the splicing of two seeds.
    void Splice(ByteVector& bytes, ByteSpan other);

private:
    void MutateOnce(ByteVector& bytes, size_t largest);
    void FlipBit(ByteVector& bytes);
    void SetBoundaryNumber(ByteVector& bytes);
    void AddToNumber(ByteVector& bytes);
    void SetRandomBytes(ByteVector& bytes);
    void EraseRange(ByteVector& bytes);
    void RepeatRange(ByteVector& bytes, size_t largest);
    void CopyRange(ByteVector& bytes);
    void InsertWord(ByteVector& bytes, size_t largest);
    void Truncate(ByteVector& bytes);
    size_t PickRangeLength(size_t available);

    CFuzzRandom& m_random;
    std::span<const std::string_view> m_words;
};
