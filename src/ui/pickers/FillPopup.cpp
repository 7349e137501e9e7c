#include "ui/pickers/FillPopup.h"

#include "drawing/ObjectProps.h"
#include "drawing/dialogs/DlgFill.h"
#include "drawing/style/FillPattern.h"
#include "drawing/style/FillStyle.h"
#include "drawing/style/Palette.h"
#include "framework/core/Module.h"
#include "framework/gdi/DC.h"
#include "imaging/store/PictureDrawing.h"
#include "imaging/store/PictureLoading.h"
#include "model/Units.h"
#include "resources/ids/PickerIds.h"

namespace
{

constexpr int kNoFillCell = kFillPatternCount;
constexpr int kMoreCell = kNoFillCell + 1;

constexpr CSize kPopupSize(170, 149);
constexpr CRect kNoFillRect(5, 125, 84, 145);
constexpr CRect kWideNoFillRect(5, 125, 164, 145);
constexpr CRect kMoreRect(86, 125, 165, 145);
constexpr int kSampleInset = 2;

// False when the number names no pattern.
bool FillWithPattern(CDC& dc, const CRect& rect, int pattern, COLORREF color, COLORREF backColor)
{
    const CBrush brush = CreateFillPatternBrush(pattern);
    const CScopedTextColor foreground(dc, color == kNoColor ? kBlack : ResolvePaletteColor(color));
    const CScopedBkColor background(dc, backColor == kNoColor ? kWhite : ResolvePaletteColor(backColor));
    if (brush)
        dc.FillRect(rect, brush);
    else
        dc.FillSolidRect(rect, dc.GetBkColor());
    return brush != nullptr;
}

void PaintGradientSample(CDC& dc, const CRect& rect, const CObjectProps& props)
{
    if (props.gradient.gradientType == GradientType::None)
        return dc.FillSolidRect(rect, kBlack);
    CFillStyle fill;
    ApplyFillProps(props, fill);
    fill.SetType(FillType::Gradient);
    GradientParams& gradient = fill.GetGradient();
    gradient.angle = NormalizeGradientAngle(gradient.angle);
    if (props.usesPreset || props.gradient.gradientType >= GradientType::FirstPreset)
    {
        SetFillPreset(fill, props.presetIndex);
        fill.SetUsesStops(true);
    }
    if (gradient.gradientType >= GradientType::FirstPreset)
        gradient.gradientType = GradientType::Linear;
    fill.PaintGradient(dc, rect);
}

void PaintPictureSample(CDC& dc, const CRect& rect, const CString& source)
{
    dc.FillSolidRect(rect, GetSysColor(COLOR_MENU));
    CPictureRequest request;
    request.sourceKind = GetPictureSourceKind(source);
    request.path = source;
    if (const CDecodedPicture picture = LoadPicture(request))
        DrawPicture(dc, picture.Get(), rect);
}

} // namespace

std::optional<int> CFillPopup::TrackPopup(CWindow parent, CPoint screenPoint, PopupCorner corner)
{
    const int cell = TrackCells(parent, screenPoint, corner);
    if (cell == kNoCell)
        return std::nullopt;
    if (cell == kMoreCell)
        return AskForFill(parent);
    const int pattern = cell == kNoFillCell ? kNoPattern : cell;
    // The cell released on is the choice, also when the press began on another one, and the properties take it
    // either way: callers read the pattern from them, and keeping the old one there would apply another pattern
    // than the one returned.
    if (m_props)
        m_props->pattern = pattern;
    return pattern;
}

std::optional<int> CFillPopup::AskForFill(CWindow parent)
{
    CObjectProps edited = *m_props;
    if (CDlgFill(edited, FillChoices::All, parent).DoModal() != IDOK)
        return std::nullopt;
    m_props->CopyFrom(edited);
    m_usedFillDialog = true;
    return m_props->pattern;
}

CRect CFillPopup::GetPopupRect() const
{
    return CRect(CPoint(), kPopupSize);
}

int CFillPopup::GetCellCount() const
{
    return (m_props ? kMoreCell : kNoFillCell) + 1;
}

CRect CFillPopup::GetCellRect(int cell) const
{
    if (cell == kNoFillCell)
        return m_props ? kNoFillRect : kWideNoFillRect;
    return cell == kMoreCell ? kMoreRect : GetSquareRect(cell);
}

void CFillPopup::DrawCells(CDC& dc) const
{
    for (int pattern = 0; pattern < kFillPatternCount; ++pattern)
    {
        const CRect sample = GetCellRect(pattern).Inflated(-kSampleInset, -kSampleInset);
        FillWithPattern(dc, sample, pattern, kBlack, kWhite);
        dc.Draw3dRect(sample, kBlack, kBlack);
    }
    DrawLabelCell(dc, kNoFillCell, IDS_NO_COLOR);
    if (m_props)
        DrawLabelCell(dc, kMoreCell, IDS_MORE_COLORS);
}

void CFillPopup::OnLButtonUp(UINT, CPoint point)
{
    if (const int cell = HitTest(point); cell != kNoCell)
        Choose(cell);
}

void CFillPopup::PaintSample(HBITMAP bitmap, int pattern, COLORREF color)
{
    CObjectProps props;
    props.pattern = pattern;
    props.fillColor = color;
    PaintSample(bitmap, props);
}

void CFillPopup::PaintSample(HBITMAP bitmap, const CObjectProps& props)
{
    const CRect all(CPoint(), GetBitmapSize(bitmap));
    CBitmapDC dc(bitmap);
    if (props.fillType == FillType::Gradient)
        PaintGradientSample(dc, all, props);
    else if (props.fillType == FillType::Picture)
        PaintPictureSample(dc, all, props.pictureSource);
    else if (!FillWithPattern(dc, all, props.pattern, props.fillColor, props.fillBackColor))
        DrawLabel(dc, LoadText(IDS_NO_COLOR), all, COLOR_BTNTEXT);
}
