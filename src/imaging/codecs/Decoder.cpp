#include "imaging/codecs/Decoder.h"

namespace
{
constexpr int kProgressSteps = 100;
}

bool SetProgressRange(HWND bar, int steps)
{
    if (!bar)
        return false;
    SendMessageW(bar, PBM_SETRANGE32, 0, steps);
    SendMessageW(bar, PBM_SETSTEP, 1, 0);
    return true;
}

CDecodeProgress::CDecodeProgress(HWND bar, int rows) : m_bar(bar), m_rows(std::max(rows, 1))
{
    SetProgressRange(m_bar, kProgressSteps);
}

void CDecodeProgress::Reach(int row)
{
    if (!m_bar)
        return;
    const int step = MulDiv(row, kProgressSteps, m_rows);
    if (std::exchange(m_shown, step) != step)
        SendMessageW(m_bar, PBM_SETPOS, step, 0);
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
