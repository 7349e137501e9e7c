#include "drawing/style/LineStyle.h"

#include "document/EditorOptions.h"
#include "drawing/style/ViewScale.h"
#include "model/record/RecordArchive.h"

namespace
{
// The width of a new line is configured; a value that is not positive stands for the usual one.
int GetDefaultLineWidth()
{
    const int configured = GetEditorOptions().table.defaultCellLineWidth;
    return configured > 0 ? configured : EditorSettings::Table().defaultCellLineWidth;
}
} // namespace

CLineStyle::CLineStyle() : m_width(GetDefaultLineWidth()) {}

void CLineStyle::Reset()
{
    *this = CLineStyle();
}

void CLineStyle::CopyFrom(const CLineStyle& other)
{
    m_width = other.m_width;
    m_type = other.m_type;
    m_color = other.m_color;
    // A source without arrowheads takes them away: a line whose arrows were both removed in a dialog must lose them.
    m_arrows = other.m_arrows;
    if (DropEmptyArrows())
        m_arrows->SetDeviceSize(m_deviceWidthMode);
}

bool CLineStyle::Equals(const CLineStyle& other) const
{
    const bool sameArrows = HasArrows() ? m_arrows == other.m_arrows : !other.HasArrows();
    return m_width == other.m_width && m_type == other.m_type && m_color == other.m_color && sameArrows;
}

bool CLineStyle::SerializeRecord(CRecordArchive& archive)
{
    // No line is wider than a page; the limit keeps the painters' sums in range.
    constexpr int kMaxStoredWidth = 22 * kTwipsPerInch;

    // A shorter record predates the arrowheads: the current ones stay, and no arrowhead record follows.
    constexpr int kLengthWithArrowFlag = sizeof m_width + sizeof m_type + sizeof m_color + sizeof(bool);

    bool hasArrows = archive.IsStoring() && HasArrows();
    const int length = archive.ExchangeRecordLength(RecordTag::LineStyle, m_width, m_type, m_color, hasArrows);
    if (length <= 0)
        return false;
    if (archive.IsLoading())
    {
        m_width = std::clamp(m_width, 0, kMaxStoredWidth);
        m_type = std::clamp(m_type, LineType::None, LineType::Invisible);
        if (length < kLengthWithArrowFlag)
            return true;
        m_arrows.reset();
    }
    return !hasArrows || CreateArrowHead().SerializeRecord(archive);
}

CArrowHead& CLineStyle::CreateArrowHead()
{
    return m_arrows ? *m_arrows : m_arrows.emplace();
}

bool CLineStyle::HasArrows() const
{
    return GetStartArrow() != ArrowType::None || GetEndArrow() != ArrowType::None;
}

bool CLineStyle::DropEmptyArrows()
{
    if (!HasArrows())
        m_arrows.reset();
    return m_arrows.has_value();
}

void CLineStyle::SetArrowSize(int index)
{
    CreateArrowHead().SetSize(index);
}

bool CLineStyle::SetStartArrow(ArrowType type)
{
    return SetArrows(type, GetEndArrow());
}

bool CLineStyle::SetEndArrow(ArrowType type)
{
    return SetArrows(GetStartArrow(), type);
}

bool CLineStyle::SetArrows(ArrowType start, ArrowType end)
{
    CArrowHead& arrows = CreateArrowHead();
    arrows.SetStart(start);
    arrows.SetEnd(end);
    return DropEmptyArrows();
}

void CLineStyle::SetDeviceWidthMode(bool on)
{
    m_deviceWidthMode = on;
    if (m_arrows)
        m_arrows->SetDeviceSize(on);
}

int CLineStyle::GetDeviceWidth() const
{
    return std::max(GetCurrentViewScale().LengthToDeviceX(m_width), 1);
}

int CLineStyle::GetPrintWidth() const
{
    return std::max(TwipsToPixels(m_width, GetCurrentViewScale().dpiY), 1);
}
