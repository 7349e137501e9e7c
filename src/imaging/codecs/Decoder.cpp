#include "imaging/codecs/Decoder.h"

namespace
{
constexpr int kProgressSteps = 100;
}

CDecodeProgress::CDecodeProgress(const CImgStream* stream, int rows) : m_stream(stream), m_rows(std::max(rows, 1))
{
    if (m_stream && !m_stream->SetProgressRange(kProgressSteps))
        m_stream = nullptr;
}

void CDecodeProgress::Reach(int row)
{
    if (!m_stream)
        return;
    if (const int step = MulDiv(row, kProgressSteps, m_rows); step > m_shown)
        m_stream->StepProgress(step - std::exchange(m_shown, step));
}

void CLzwTable::Clear()
{
    m_nextFree = GetEndCode() + 1;
    m_previous = {};
}

bool CLzwTable::Expand(int code, ByteVector& output)
{
    if (m_previous.length > 0 && m_nextFree < kCapacity)
        m_runs[m_nextFree++] = {m_previous.start, m_previous.length + 1};
    if (code >= m_nextFree)
        return false;

    const size_t start = output.size();
    if (code < m_clearCode)
        output.push_back(static_cast<uint8_t>(code));
    else
    {
        // Byte by byte, since the newest string ends with its own first byte.
        const Run run = m_runs[code];
        output.resize(start + run.length);
        for (size_t i = 0; i < run.length; ++i)
            output[start + i] = output[run.start + i];
    }
    m_previous = {start, output.size() - start};
    return true;
}
