#include "layout/render/ViewOptions.h"

#include "document/EditorOptions.h"
#include "framework/core/Numeric.h"

namespace
{
struct BitField
{
    int shift = 0;
    uint32_t mask = 0;
};

constexpr BitField Switch(int bit)
{
    return {bit, 0x1};
}

constexpr BitField Number(int lowestBit)
{
    return {lowestBit, 0xF};
}

constexpr BitField FieldOf(ViewOption option)
{
    switch (option)
    {
    case ViewOption::Ruler: return Switch(0);
    case ViewOption::ParagraphMarks: return Switch(3);
    case ViewOption::Pictures: return Switch(4);
    case ViewOption::Animation: return Switch(5);
    case ViewOption::ShowGrid: return Switch(8);
    case ViewOption::SnapToGrid: return Switch(9);
    case ViewOption::ManyPages: return Switch(10);
    case ViewOption::ZoomFit: return Number(12);
    case ViewOption::PagesAcross: return Number(16);
    case ViewOption::GridSpacing: return Number(20);
    case ViewOption::Spaces: return Switch(26);
    }
    return {};
}

ZoomFitMode GetConfiguredZoomFit()
{
    constexpr ZoomFitMode kByViewSize[] = {ZoomFitMode::PageWidth, ZoomFitMode::WholePage, ZoomFitMode::TextWidth};
    const int viewSize = GetEditorOptions().view.viewSize;
    return IsValidIndex(kByViewSize, viewSize) ? kByViewSize[viewSize] : ZoomFitMode::Fixed;
}
} // namespace

void CViewOptions::SetDefaults()
{
    m_word = 0;
    for (const ViewOption option : {ViewOption::ParagraphMarks, ViewOption::Pictures, ViewOption::Animation})
        SetOptionBit(option, true);
    SetOptionBit(ViewOption::GridSpacing, kDefaultGridSpacing);
    SetZoomFit(GetConfiguredZoomFit());
}

void CViewOptions::SetForImageExport()
{
    m_word = 0;
    SetOptionBit(ViewOption::Pictures, true);
}

int CViewOptions::GetOptionBit(ViewOption option) const
{
    const BitField field = FieldOf(option);
    return static_cast<int>((m_word >> field.shift) & field.mask);
}

void CViewOptions::SetOptionBit(ViewOption option, int value)
{
    const BitField field = FieldOf(option);
    m_word = (m_word & ~(field.mask << field.shift)) | ((static_cast<uint32_t>(value) & field.mask) << field.shift);
}
