#include "model/text/RangeText.h"

namespace
{
constexpr std::wstring_view kCrLf = L"\r\n";
constexpr std::wstring_view kLineFeed = L"\n";
} // namespace

CRangeText::CRangeText(const CTextRange& range, wchar_t markerCode, StepMode mode)
    : m_range(range), m_markerCode(markerCode), m_mode(mode)
{
}

void CRangeText::Reset()
{
    m_text.Empty();
    m_crLfText.Empty();
    m_markerPlaces.clear();
}

bool CRangeText::Capture()
{
    Reset();
    const int count = m_range.CountChars(m_markerCode != 0 ? CellCount::All : CellCount::TextOnly, m_mode);
    int index = 0;
    for (const wchar_t code : m_range.GetText(count, m_markerCode, m_mode))
    {
        if (m_markerCode != 0 && code == m_markerCode)
            m_markerPlaces.push_back(index);
        else
            m_text += code;
        ++index;
    }
    m_crLfText = m_text;
    m_crLfText.Replace(kLineFeed, kCrLf);
    return count > 0;
}

CRangeText::Offsets CRangeText::MapOffsets(Offsets offsets) const
{
    const auto map = [this](const int crLfOffset) {
        int offset = crLfOffset;
        for (int pair = m_crLfText.Find(kCrLf); pair >= 0 && pair < crLfOffset; pair = m_crLfText.Find(kCrLf, pair + 1))
            --offset;
        for (const int place : m_markerPlaces)
            offset += offset >= place;
        return offset;
    };
    return {map(offsets.from), map(offsets.to)};
}

// Without marker places the offsets can only count text cells.
bool CRangeText::Replace(std::wstring_view text, int from, int to)
{
    const Offsets mapped = MapOffsets({from, to});
    const CellCount count = m_markerCode != 0 ? CellCount::All : CellCount::TextOnly;
    return m_range.ReplaceAt(text, mapped.from, mapped.to, {.count = count, .step = m_mode});
}

bool CRangeText::ReplaceCrLf(std::wstring_view text, int from, int to)
{
    CString plain = text;
    plain.Replace(kCrLf, kLineFeed);
    return Replace(plain, from, to);
}
