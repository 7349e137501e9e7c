#include "model/text/CharCell.h"

#include "document/TavoWordDoc.h"
#include "layout/edit/Words.h"
#include "model/CurrentDocument.h"
#include "model/format/CharFormat.h"
#include "model/frame/FrameList.h"
#include "model/record/RecordArchive.h"
#include "model/util/CharCodes.h"
#include "model/util/Charset.h"

#include <bit>
#include <cwctype>

static_assert(sizeof(CCharCell) == 4, "cells are stored as they lie in memory");

namespace
{
constexpr CCharFormat kPlainFormat;
constexpr std::size_t kSmallestRoom = 16; // cells

bool IsOrdinary(const CCharFormat& format)
{
    return format.kind == CellKind::Character && format.flags.IsEmpty();
}

bool IsOrdinary(const CCharCell& cell)
{
    return IsOrdinary(cell.GetFormat());
}

bool IsCjk(const CCharCell& cell)
{
    return (IsHangul(cell.code) || IsIdeograph(cell.code)) && IsOrdinary(cell);
}

enum class Script
{
    Neutral,
    Alphabetic,
    EastAsian,
};

// Letters and digits of the alphabets that a Latin face sets, and East Asian text, give the text around them its
// script; blanks, punctuation and symbols take the script of the text beside them.
Script GetScript(const CCharCell& cell, const CCharFormatTable* formats)
{
    if (!(formats ? IsOrdinary(formats->GetAt(cell.formatIndex)) : IsOrdinary(cell)))
        return Script::Neutral;
    if (IsEastAsianText(cell.code))
        return Script::EastAsian;
    const bool alphabetic = IsSetInLatinFont(cell.code) && std::iswalnum(cell.code);
    return alphabetic ? Script::Alphabetic : Script::Neutral;
}

// Old files hold a code of code page 949 in each text cell, with the lead byte in its high half.
void ConvertOldCell(CCharCell& cell, const CCharFormatTable* formats)
{
    if (!(formats ? cell.IsText(*formats) : cell.IsText()))
        return;
    const char bytes[] = {static_cast<char>(HIBYTE(cell.code)), static_cast<char>(LOBYTE(cell.code))};
    cell.code = Cp949ToString(std::string_view(bytes, sizeof bytes).substr(bytes[0] ? 0 : 1))[0];
}
} // namespace

const CCharFormat& CCharCell::GetFormat() const
{
    return g_pCurrentDoc ? g_pCurrentDoc->GetCharFormats().GetAt(formatIndex) : kPlainFormat;
}

CellKind CCharCell::GetKind() const
{
    return GetFormat().kind;
}

CellKind CCharCell::GetKind(const CCharFormatTable& formats) const
{
    return formats.GetAt(formatIndex).kind;
}

CellFlags CCharCell::GetFlags() const
{
    return GetFormat().flags;
}

CellFlags CCharCell::GetFlags(const CCharFormatTable& formats) const
{
    return formats.GetAt(formatIndex).flags;
}

int CCharCell::GetCharStyleId(const CCharFormatTable& formats) const
{
    return formats.GetAt(formatIndex).charStyle;
}

void CCharCell::SetKind(CellKind kind)
{
    SetKindAndFlags(kind, GetFlags());
}

void CCharCell::SetFlags(CellFlags flags)
{
    SetKindAndFlags(GetKind(), flags);
}

void CCharCell::SetKindAndFlags(CellKind kind, CellFlags flags)
{
    if (g_pCurrentDoc)
        SetKindAndFlags(g_pCurrentDoc->GetCharFormats(), kind, flags);
}

void CCharCell::SetKindAndFlags(CCharFormatTable& formats, CellKind kind, CellFlags flags)
{
    CCharFormat format = formats.GetAt(formatIndex);
    if (format.kind == kind && format.flags == flags)
        return;
    format.kind = kind;
    format.flags = flags;
    formatIndex = formats.FindOrAdd(format);
}

bool CCharCell::Is(CellKind kind, CellFlag flag) const
{
    const CCharFormat& format = GetFormat();
    return format.kind == kind && format.flags.Has(flag);
}

bool CCharCell::IsText() const
{
    return GetFormat().IsText();
}

bool CCharCell::IsText(const CCharFormatTable& formats) const
{
    return formats.GetAt(formatIndex).IsText();
}

bool CCharCell::IsFieldCell() const
{
    return GetKind() == CellKind::Field && !GetFlags().IsEmpty();
}

bool CCharCell::IsBookmarkMarker() const
{
    return GetKind() == CellKind::Bookmark && !GetFlags().IsEmpty();
}

bool CCharCell::IsWordBreak(WordBreaks breaks) const
{
    if (!IsText())
        return true;
    if (breaks == WordBreaks::BlanksOnly)
        return code == kTabCode || code == kParagraphEndCode || code == kLineBreakCode || code == kSpaceCode;
    return IsWordSeparator(code, GetFlags(), breaks);
}

CFrame& CCharCell::SetObject(CTavoWordDoc& document, std::unique_ptr<CFrame> frame)
{
    code = ToAnchorId(frame->GetId());
    return *document.GetActiveFloatingFrames().AddTail(std::move(frame));
}

CFrame* CCharCell::GetObjectFrame(CTavoWordDoc& document) const
{
    return document.GetActiveFloatingFrames().FindByIdDeep(code);
}

CCharCell MakeCharCell(int code, int formatIndex, CellKind kind, CellFlags flags)
{
    CCharCell cell{static_cast<std::uint16_t>(formatIndex), static_cast<wchar_t>(code)};
    cell.SetKindAndFlags(kind, flags);
    return cell;
}

CCharCell MakeCharCell(CCharFormatTable& formats, int code, int formatIndex, CellKind kind, CellFlags flags)
{
    CCharCell cell{static_cast<std::uint16_t>(formatIndex), static_cast<wchar_t>(code)};
    cell.SetKindAndFlags(formats, kind, flags);
    return cell;
}

// Lines are split, joined and refilled as text is laid out: room to the next power of two lets most of that happen in
// place, and blocks of few sizes are the easiest for the heap to find again.
CCharCellArray::CCharCellArray(std::span<const CCharCell> cells)
{
    m_cells.reserve(std::bit_ceil(std::max<std::size_t>(cells.size(), kSmallestRoom)));
    m_cells.assign(cells.begin(), cells.end());
}

std::span<const CCharCell> CCharCellArray::GetRange(int first, int end) const
{
    first = std::clamp(first, 0, GetCount());
    return std::span(begin(), this->end()).subspan(first, std::clamp(end, first, GetCount()) - first);
}

void CCharCellArray::SetSize(int count)
{
    m_cells.resize(m_first + std::max(count, 0));
}

void CCharCellArray::InsertAt(int index, CCharCell cell, int count)
{
    MakeRoom(count);
    m_cells.insert(m_cells.begin() + m_first + std::clamp(index, 0, GetCount()), std::max(count, 0), cell);
}

void CCharCellArray::InsertAt(int index, std::span<const CCharCell> cells)
{
    const bool own = !cells.empty() && !m_cells.empty() && std::less_equal<>()(m_cells.data(), cells.data()) &&
                     std::less<>()(cells.data(), m_cells.data() + m_cells.size());
    std::vector<CCharCell> copy;
    if (own)
    {
        copy.assign(cells.begin(), cells.end()); // making room may move them
        cells = copy;
    }
    MakeRoom(static_cast<int>(cells.size()));
    m_cells.insert(m_cells.begin() + m_first + std::clamp(index, 0, GetCount()), cells.begin(), cells.end());
}

void CCharCellArray::RemoveAt(int index, int count)
{
    if (index < 0 || index >= GetCount() || count <= 0)
        return;
    count = std::min(count, GetCount() - index);
    if (index == 0)
        RemoveFront(count);
    else
        m_cells.erase(m_cells.begin() + m_first + index, m_cells.begin() + m_first + index + count);
}

// A line that gave cells away at its front takes new ones into that room rather than into a new block. A new block has
// room to the next power of two: blocks of odd sizes, freed as lines are joined and split, would pile up in the heap
// and make every later search for a block longer, so that laying out a long document would grow faster than its text.
void CCharCellArray::MakeRoom(int count)
{
    const std::size_t needed = m_cells.size() + std::max(count, 0);
    if (needed <= m_cells.capacity())
        return;
    if (m_first > 0 && needed - m_first <= m_cells.capacity())
    {
        m_cells.erase(m_cells.begin(), m_cells.begin() + m_first);
        m_first = 0;
        return;
    }
    std::vector<CCharCell> grown;
    grown.reserve(std::bit_ceil(std::max<std::size_t>(needed - m_first, kSmallestRoom)));
    grown.assign(begin(), end());
    m_cells.swap(grown);
    m_first = 0;
}

// The room is given back once it outweighs the cells, which on the whole costs no more than their removal.
void CCharCellArray::RemoveFront(int count)
{
    m_first += count;
    if (m_first > GetCount())
        *this = CCharCellArray(std::span<const CCharCell>(begin(), end()));
}

void CCharCellArray::MoveTailToFront(int index, CCharCellArray& target)
{
    const std::span<const CCharCell> tail = GetRange(index, GetCount());
    const int count = static_cast<int>(tail.size());
    const int kept = GetCount() - count;
    if (target.IsEmpty() && count > kept)
    {
        target = std::exchange(*this, CCharCellArray(GetRange(0, kept)));
        target.RemoveFront(kept);
        return;
    }

    if (count <= target.m_first)
    {
        target.m_first -= count;
        std::copy(tail.begin(), tail.end(), target.begin());
    }
    else
    {
        target.InsertAt(0, tail);
    }
    SetSize(kept);
}

int CCharCellArray::CopyRange(const CCharCellArray& source, int first, int end)
{
    if (first >= end)
        return 0;
    *this = CCharCellArray(source.GetRange(first, end));
    return GetCount();
}

int CCharCellArray::AppendRange(const CCharCellArray& source, int first, int end)
{
    const int before = GetCount();
    Append(source.GetRange(first, end));
    return GetCount() - before;
}

std::optional<int> CCharCellArray::FindKind(int first, int end, CellKind kind, CellFlags flags) const
{
    if (end > GetCount())
        return std::nullopt;
    for (int index = std::max(first, 0); index < end; ++index)
    {
        if ((*this)[index].GetKind() == kind && (*this)[index].GetFlags() == flags)
            return index;
    }
    return std::nullopt;
}

wchar_t CCharCellArray::GetTextAfter(int index) const
{
    return index >= -1 && index < GetCount() - 1 && (*this)[index + 1].IsText() ? (*this)[index + 1].code : 0;
}

wchar_t CCharCellArray::GetTextBefore(int index) const
{
    return index > 0 && index <= GetCount() && (*this)[index - 1].IsText() ? (*this)[index - 1].code : 0;
}

FootnoteRefSummary CCharCellArray::CountFootnoteRefs() const
{
    FootnoteRefSummary summary;
    for (const CCharCell& cell : *this)
    {
        if (cell.GetKind() != CellKind::NoteMark || cell.GetFlags() != CellFlag::FootnoteRef)
            continue;
        if (summary.count++ == 0)
            summary.firstNumber = cell.code;
        summary.lastNumber = cell.code;
    }
    return summary;
}

void CCharCellArray::AppendAsBytes(CString& text, int first, int end, bool keepTabs) const
{
    for (const CCharCell& cell : GetRange(first, end))
    {
        if (cell.IsAnchor() || (cell.IsText() && cell.code == kTabCode && !keepTabs))
        {
            text += kSpaceCode;
        }
        else if (cell.IsText())
        {
            if (HIBYTE(cell.code))
                text += static_cast<wchar_t>(HIBYTE(cell.code));
            text += static_cast<wchar_t>(LOBYTE(cell.code));
        }
    }
}

bool CCharCellArray::IsBetweenCjk(int index) const
{
    return index <= 0 || index >= GetCount() - 1 || IsCjk((*this)[index - 1]) || IsCjk((*this)[index + 1]);
}

bool CCharCellArray::IsInEastAsianText(int index, const CCharFormatTable* formats) const
{
    // Far enough for any run of blanks and punctuation between two words; it keeps a line of them cheap to measure.
    constexpr int kScriptReach = 16;
    const auto nearest = [&](int step) {
        for (int at = index + step, reach = 0; at >= 0 && at < GetCount() && reach < kScriptReach; at += step, ++reach)
        {
            if (const Script script = GetScript((*this)[at], formats); script != Script::Neutral)
                return script;
        }
        return Script::Neutral;
    };
    const Script before = nearest(-1);
    return (before == Script::Neutral ? nearest(1) : before) == Script::EastAsian;
}

void CCharCellArray::Serialize(CRecordArchive& archive)
{
    const int count = archive.ExchangeCount(RecordTag::CharCellArray, GetCount()).value_or(0);
    if (count == 0)
        return;
    if (archive.IsStoring())
        return archive.Write(begin(), GetCount() * sizeof(CCharCell));

    constexpr int kReadStep = 4096;
    const std::size_t first = m_cells.size();
    for (int left = count; left > 0; left -= std::min(left, kReadStep))
    {
        const std::size_t step = std::min(left, kReadStep);
        m_cells.resize(m_cells.size() + step);
        archive.ReadExactly(&m_cells[m_cells.size() - step], step * sizeof(CCharCell));
    }
    if (archive.GetVersion() < kFirstUnicodeVersion)
    {
        for (CCharCell& cell : std::span(m_cells).subspan(first))
            ConvertOldCell(cell, archive.GetCharFormats());
    }
}
