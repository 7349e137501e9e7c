#pragma once

#include "framework/core/Bytes.h"

class CChpxRunList;
class CPapxRunList;
class CLvcRunList;

constexpr int kFkpBytes = 512;
constexpr int kFkpLastByte = 511; // crun
constexpr uint32_t kTextStart = 1024;

enum class FkpKind
{
    Chpx,
    Papx,
    Lvc,
};

// One formatted disk page: which runs it holds, where their text lies and where their property blocks go.
class CFkpBuilder
{
public:
    CFkpBuilder(FkpKind kind, CChpxRunList& chars, const CPapxRunList& paragraphs, const CLvcRunList& listRuns)
        : m_kind(kind), m_chars(chars), m_paragraphs(paragraphs), m_listRuns(listRuns)
    {
    }
    virtual ~CFkpBuilder() = default;

    // Chooses the runs from `next` on and moves `next` past them.
    void SelectRuns(int& next, int& usedBytes, int& propBytes);
    // Places the chosen runs; `fcStart` is the end of the page afterwards.
    int LayOut(int& next, int& usedBytes, int& propBytes);
    // The page image.
    ByteVector Serialize() const;

    FkpKind GetKind() const { return m_kind; }
    int GetRunCount() const { return static_cast<int>(runs.size()); }
    // Whether the list has runs left at `next`.
    bool HasRunsAt(int next) const;

    uint32_t fcStart = kTextStart;
    std::vector<uint32_t> fcs;
    std::vector<uint8_t> shared;
    std::vector<uint8_t> pad;
    std::vector<int> runs;
    std::vector<int> lengths;
    std::vector<uint8_t> offsets;
    int freeBytes = 0;

private:
    int EntrySize() const { return m_kind == FkpKind::Papx ? 17 : 5; }
    int OffsetBytes() const { return m_kind == FkpKind::Papx ? 13 : 1; }
    // The block of a run as the page stores it; empty for none.
    ByteSpan BlockOf(int run) const;
    int BlockSize(int run) const { return static_cast<int>(BlockOf(run).size()); }
    int LengthOf(int run) const;
    // The earlier run of the page, among the first `count`, whose block this run shares; -1 when none.
    int SharedWith(int run, int count) const;
    void TakeEqualBlock(int run);

    FkpKind m_kind;
    CChpxRunList& m_chars;
    const CPapxRunList& m_paragraphs;
    const CLvcRunList& m_listRuns;
};

// The three kinds of page, as the writer creates them.
class CChpxFkpBuilder : public CFkpBuilder
{
public:
    CChpxFkpBuilder(CChpxRunList& chars, const CPapxRunList& paragraphs, const CLvcRunList& listRuns)
        : CFkpBuilder(FkpKind::Chpx, chars, paragraphs, listRuns)
    {
    }
};

class CPapxFkpBuilder : public CFkpBuilder
{
public:
    CPapxFkpBuilder(CChpxRunList& chars, const CPapxRunList& paragraphs, const CLvcRunList& listRuns)
        : CFkpBuilder(FkpKind::Papx, chars, paragraphs, listRuns)
    {
    }
};

class CLvcFkpBuilder : public CFkpBuilder
{
public:
    CLvcFkpBuilder(CChpxRunList& chars, const CPapxRunList& paragraphs, const CLvcRunList& listRuns)
        : CFkpBuilder(FkpKind::Lvc, chars, paragraphs, listRuns)
    {
    }
};
