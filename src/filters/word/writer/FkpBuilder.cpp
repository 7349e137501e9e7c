#include "filters/word/writer/FkpBuilder.h"

#include "filters/word/records/WordUnits.h"
#include "filters/word/writer/RunLists.h"

namespace
{
// A PAPX block as the page stores it: byte 0, cb', 2 cb' bytes.
size_t PapxSize(const ByteVector& block)
{
    return block.size() < 2 || block[1] == 0 ? 0 : std::min<size_t>(2 * size_t{block[1]} + 2, block.size());
}
} // namespace

bool CFkpBuilder::HasRunsAt(int next) const
{
    switch (m_kind)
    {
    case FkpKind::Chpx: return next < m_chars.GetCount();
    case FkpKind::Papx: return next < m_paragraphs.GetCount();
    case FkpKind::Lvc: return next < m_listRuns.GetCount();
    }
    return false;
}

ByteSpan CFkpBuilder::BlockOf(int run) const
{
    switch (m_kind)
    {
    case FkpKind::Chpx:
    {
        const ByteVector& block = m_chars.BlockOf(m_chars[run]);
        return block.empty() || block[0] == 0 ? ByteSpan{} : ByteSpan(block).first(size_t{block[0]} + 1);
    }
    case FkpKind::Papx:
    {
        const ByteVector& block = m_paragraphs[run].block;
        return ByteSpan(block).first(PapxSize(block));
    }
    case FkpKind::Lvc: return {};
    }
    return {};
}

int CFkpBuilder::LengthOf(int run) const
{
    switch (m_kind)
    {
    case FkpKind::Chpx: return m_chars[run].length;
    case FkpKind::Papx: return m_paragraphs[run].length;
    case FkpKind::Lvc: return m_listRuns[run].length;
    }
    return 0;
}

int CFkpBuilder::SharedWith(int run, int count) const
{
    for (int j = 0; j < count; ++j)
    {
        const int earlier = runs[static_cast<size_t>(j)];
        switch (m_kind)
        {
        case FkpKind::Chpx:
        {
            const ChpxRun& a = m_chars[earlier];
            const ChpxRun& b = m_chars[run];
            const uint16_t format = b.format;
            if (format == SpecialFormat::kAnchor || format == SpecialFormat::kTableMark ||
                format == SpecialFormat::kInlinePicture)
                continue;
            if (a.format == format && a.kind == b.kind)
            {
                const ByteSpan first = BlockOf(earlier);
                const ByteSpan second = BlockOf(run);
                if (second.empty() || std::ranges::equal(first, second))
                    return j;
            }
            break;
        }
        case FkpKind::Papx:
        {
            const ByteSpan first = BlockOf(earlier);
            if (!first.empty() && std::ranges::equal(first, BlockOf(run)))
                return j;
            break;
        }
        case FkpKind::Lvc:
            if (m_listRuns[earlier].key == m_listRuns[run].key)
                return j;
            break;
        }
    }
    return -1;
}

// A run without a block of its own takes that of the first run with its format and kind. The run list builds the
// block of each format and kind once, so that a long text keeps few; the block taken is the one this run would have
// built. A paragraph mark is a kind of its own, so it takes only an earlier mark's block, never the block of text
// in its format, whose toggles a mark does not carry.
void CFkpBuilder::TakeEqualBlock(int run)
{
    if (m_kind != FkpKind::Chpx)
        return;
    ChpxRun& item = m_chars[run];
    if (item.HasBlock())
        return;
    item.block = m_chars.FindBlockOf(item.format, item.kind);
}

void CFkpBuilder::SelectRuns(int& next, int& usedBytes, int& propBytes)
{
    int blocks = 0;
    std::vector<int> entrySizes, blockSizes;
    while (HasRunsAt(next))
    {
        const int run = next;
        const int count = static_cast<int>(runs.size());
        runs.push_back(run);
        lengths.push_back(LengthOf(run));
        int blockSize = 0;
        if (SharedWith(run, count) < 0)
        {
            TakeEqualBlock(run);
            blockSize = BlockSize(run);
            if (blockSize > 0)
                ++blocks;
        }
        entrySizes.push_back(EntrySize() + blockSize);
        blockSizes.push_back(blockSize);
        propBytes += blockSize;
        usedBytes += EntrySize() + blockSize;
        ++next;
        if (blocks + usedBytes + 4 >= kFkpLastByte)
            break;
    }
    // A page always keeps at least one run.
    if (blocks + usedBytes + 4 > kFkpLastByte && runs.size() > 1)
    {
        usedBytes -= entrySizes.back();
        propBytes -= blockSizes.back();
        next = runs.back();
        runs.pop_back();
        lengths.pop_back();
    }
}

int CFkpBuilder::LayOut(int& /*next*/, int& /*usedBytes*/, int& /*propBytes*/)
{
    const size_t n = runs.size();
    fcs.assign(n + 1, 0);
    shared.assign(n, 0);
    pad.assign(n, 0);
    offsets.assign(n * static_cast<size_t>(OffsetBytes()), 0);
    uint32_t fc = fcStart;
    int top = 0;
    for (size_t j = 0; j < n; ++j)
    {
        fcs[j] = fc;
        fc += 2 * static_cast<uint32_t>(lengths[j]);
        const int run = runs[j];
        const int earlier = SharedWith(run, static_cast<int>(j));
        const size_t at = j * static_cast<size_t>(OffsetBytes());
        if (earlier >= 0)
        {
            shared[j] = 1;
            offsets[at] = offsets[static_cast<size_t>(earlier) * static_cast<size_t>(OffsetBytes())];
            continue;
        }
        const int size = BlockSize(run);
        if (size <= 0)
            continue;
        if ((kFkpLastByte - size - top) % 2 != 0)
            pad[j] = 1;
        offsets[at] = static_cast<uint8_t>((kFkpLastByte - pad[j] - size - top) / 2);
        top += size + pad[j];
    }
    fcs[n] = fc;
    fcStart = fc;
    int used = static_cast<int>(n) * EntrySize() + 4;
    for (size_t j = 0; j < n; ++j)
    {
        if (!shared[j])
            used += BlockSize(runs[j]) + pad[j];
    }
    freeBytes = kFkpLastByte - used;
    return 0;
}

ByteVector CFkpBuilder::Serialize() const
{
    ByteVector page(kFkpBytes, 0);
    const size_t n = runs.size();
    for (size_t j = 0; j <= n; ++j)
        PutUInt32LE(&page[4 * j], fcs[j]);
    std::copy(offsets.begin(), offsets.end(), page.begin() + static_cast<std::ptrdiff_t>(4 * (n + 1)));
    for (size_t j = 0; j < n; ++j)
    {
        const size_t at = j * static_cast<size_t>(OffsetBytes());
        if (shared[j] || offsets[at] == 0)
            continue;
        const ByteSpan block = BlockOf(runs[j]);
        std::copy(block.begin(), block.end(), page.begin() + 2 * static_cast<std::ptrdiff_t>(offsets[at]));
    }
    page[kFkpLastByte] = static_cast<uint8_t>(n);
    return page;
}
