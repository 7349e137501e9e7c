#pragma once

#include "framework/core/Exception.h"

#include <cstddef>
#include <cstdint>

// What a document, page or message read from outside may hold. No real input comes near these bounds; one that would
// pass a bound is refused before its document is built, so that a small file cannot make the editor exhaust memory
// or disk. The readers count as they go and throw CInputTooLarge at the first unit past a bound.
namespace InputBudget
{
// Paragraphs of a document, over all its stories, cells and text boxes.
constexpr size_t kMaxParagraphs = 500'000;
// Elements of one markup part or page.
constexpr size_t kMaxElements = 8'000'000;
// Bytes of one part of a package once inflated.
constexpr size_t kMaxPartBytes = 256u << 20;
// Bytes of all the parts of a package once inflated, each part counted once however often it is read.
constexpr size_t kMaxPackageBytes = 512u << 20;
// Bytes of all the compressed streams of a document file once inflated, its pictures with them, and the records of
// its text. A stream is held whole while it is read, so this bound is what such a file may cost.
constexpr size_t kMaxInflatedBytes = 256u << 20;
constexpr size_t kMaxRecords = 5'000'000;
// Characters of one page's source, and its tags: an element of a page's tree costs more than one of a package part.
constexpr size_t kMaxPageChars = 64u << 20;
constexpr size_t kMaxPageElements = 1'000'000;
// Characters of a whole message as it arrives.
constexpr size_t kMaxMessageChars = 256u << 20;
// Parts of a message; each one is saved as a file of its own.
constexpr size_t kMaxMessageParts = 5'000;
// Bytes of all a message's parts once decoded.
constexpr size_t kMaxDecodedBytes = 192u << 20;
} // namespace InputBudget

// Which bound an input would pass.
enum class InputBound
{
    Paragraphs,
    Elements,
    PartBytes,
    PageChars,
    PageElements,
    MessageChars,
    MessageParts,
    DecodedBytes,
    PackageBytes,
    InflatedBytes,
    Records,
};

// An input refused for its size. Its message, for the user and the host, names the bound.
class CInputTooLarge : public CException
{
public:
    explicit CInputTooLarge(InputBound bound);
    InputBound GetBound() const { return m_bound; }

private:
    InputBound m_bound;
};

// Throws CInputTooLarge when `count` passes `limit`.
inline void CheckInputBound(uint64_t count, uint64_t limit, InputBound bound)
{
    if (count > limit)
        throw CInputTooLarge(bound);
}
