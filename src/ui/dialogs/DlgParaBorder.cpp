#include "ui/dialogs/DlgParaBorder.h"

#include "drawing/style/FillPattern.h"
#include "drawing/style/FillStyle.h"
#include "drawing/style/LineStyle.h"
#include "drawing/style/LineType.h"
#include "framework/gdi/DC.h"
#include "model/Units.h"
#include "resources/ids/DialogIds.h"
#include "resources/ids/DocumentDialogIds.h"
#include "resources/ids/PickerIds.h"
#include "ui/pickers/BitmapMenu.h"
#include "ui/pickers/ColorPopup.h"
#include "ui/pickers/FillPopup.h"

namespace
{
using Sides = Flags<BorderSide>;
constexpr std::array<Sides, CDlgParaBorder::kSettingCount> kSettings{
    Sides(),
    BorderSide::Top,
    BorderSide::Bottom,
    BorderSide::Left,
    BorderSide::Right,
    Sides(BorderSide::Top) | BorderSide::Bottom,
    Sides(BorderSide::Left) | BorderSide::Right,
    BorderSide::Rules,
    BorderSide::Box,
    Sides(BorderSide::Box) | BorderSide::Shadow,
};
constexpr int kMaxShadowPoints = 40;
constexpr int kPreviewInset = 20;
constexpr int kBarSlots = 17;
constexpr int kBarCount = 7;
constexpr COLORREF kBarColor = RGB(128, 128, 128);
constexpr Flags<BorderSide> kBoxSides = BorderSide::Box;

int FindSetting(Sides sides)
{
    const auto found = std::ranges::find(kSettings, sides);
    return found == kSettings.end() ? 0 : static_cast<int>(found - kSettings.begin());
}

bool HasBorder(const ParaBorder& border)
{
    return border.borderColor != kNoColor;
}

LineType GetLineType(const ParaBorder& border)
{
    return static_cast<LineType>(std::max<int>(border.borderStyle, 1));
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgParaBorder, CBaseDialog)
    ON_BN_CLICKED(IDC_PARA_BORDER_TYPE, OnLineType)
    ON_BN_CLICKED(IDC_PARA_BORDER_WIDTH, OnLineWidth)
    ON_BN_CLICKED(IDC_PARA_BORDER_COLOR, OnBorderColor)
    ON_BN_CLICKED(IDC_PARA_FILL_COLOR, OnFillColor)
    ON_BN_CLICKED(IDC_PARA_FILL_PATTERN, OnPattern)
    ON_BN_CLICKED(IDC_PARA_SHADE_COLOR, OnShadeColor)
    ON_NOTIFY(NM_RETURN, IDC_PARA_SHADE_SIZE, OnShadeSizeCommitted)
END_MESSAGE_MAP()

CDlgParaBorder::CDlgParaBorder(const ParaBorder& border, CWindow parent)
    : CBaseDialog(IDD_PARA_BORDER, parent), m_border(border)
{
}

CDlgParaBorder::~CDlgParaBorder() = default;

Flags<BorderSide> CDlgParaBorder::GetSettingSides(int index)
{
    return kSettings.at(index);
}

bool CDlgParaBorder::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    for (int index = 0; index < kSettingCount; ++index)
    {
        m_settingImages[index].LoadBitmap(IDB_PARA_BORDER_FIRST + index);
        SendDlgItemMessage(IDC_PARA_BORDER_FIRST_SETTING + index, BM_SETIMAGE, IMAGE_BITMAP,
                           reinterpret_cast<LPARAM>(HBITMAP(m_settingImages[index])));
    }
    for (auto [button, id] : {std::pair{&m_shadeColor, IDC_PARA_SHADE_COLOR},
                              {&m_fillColor, IDC_PARA_FILL_COLOR},
                              {&m_lineWidth, IDC_PARA_BORDER_WIDTH},
                              {&m_lineType, IDC_PARA_BORDER_TYPE},
                              {&m_borderColor, IDC_PARA_BORDER_COLOR},
                              {&m_pattern, IDC_PARA_FILL_PATTERN}})
        button->SubclassDlgItem(id, this);
    PaintButtons();
    EnableLineButtons();
    CheckDlgButton(IDC_PARA_BORDER_FIRST_SETTING + FindSetting(m_border.borderSides), BST_CHECKED);
    m_shadeSize.SubclassDlgItem(IDC_PARA_SHADE_SIZE, this);
    m_shadeSize.SetUnit(IDS_UNIT_POINT);
    m_shadeSize.SetRange(0, kMaxShadowPoints);
    m_shadeSize.SetValue(m_border.shadowWidth / kTwipsPerPoint);
    m_initialized = true;
    return true;
}

void CDlgParaBorder::PaintButtons()
{
    PaintBitmapCell(m_lineType.GetImage(), std::max<int>(m_border.borderStyle, 1) - 1, kLineTypeGrid);
    PaintBitmapCell(m_lineWidth.GetImage(), std::max(GetLineWidthIndex(m_border.borderWidth), 0), kLineWidthGrid);
    const auto paintColor = [](CColorButton& button, COLORREF color) {
        CColorPopup::PaintColorSample(button.GetImage(), color == kNoColor ? CLR_NONE : color);
    };
    paintColor(m_borderColor, m_border.borderColor);
    paintColor(m_fillColor, m_border.backColor);
    paintColor(m_shadeColor, m_border.shadowColor);
    CFillPopup::PaintSample(m_pattern.GetImage(), m_border.shadingPattern, RGB(0, 0, 0));
    for (CColorButton* button : {&m_lineType, &m_lineWidth, &m_borderColor, &m_fillColor, &m_shadeColor, &m_pattern})
        button->Invalidate(false);
}

void CDlgParaBorder::EnableLineButtons()
{
    m_lineType.EnableWithImage(HasBorder(m_border));
    m_lineWidth.EnableWithImage(HasBorder(m_border));
}

bool CDlgParaBorder::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (m_initialized && HIWORD(wParam) == BN_CLICKED && id >= IDC_PARA_BORDER_FIRST_SETTING &&
        id <= IDC_PARA_BORDER_LAST_SETTING)
    {
        m_border.borderSides = GetSettingSides(id - IDC_PARA_BORDER_FIRST_SETTING);
        InvalidatePreviewCtrl(*this);
        return true;
    }
    return CBaseDialog::OnCommand(wParam, lParam);
}

void CDlgParaBorder::OnLineType()
{
    if (const std::optional<int> cell = m_lineType.PickFromGrid(kLineTypeGrid))
    {
        m_border.borderStyle = static_cast<std::uint8_t>(*cell + 1);
        PaintButtons();
        InvalidatePreviewCtrl(*this);
    }
}

void CDlgParaBorder::OnLineWidth()
{
    const std::optional<int> cell = m_lineWidth.PickFromGrid(kLineWidthGrid);
    if (cell && *cell >= 0 && *cell < static_cast<int>(kLineWidths.size()))
    {
        m_border.borderWidth = kLineWidths[*cell];
        PaintButtons();
        InvalidatePreviewCtrl(*this);
    }
}

void CDlgParaBorder::OnBorderColor()
{
    CColorPopup popup(CColorPopup::NoColor::Offered);
    if (const std::optional<COLORREF> color = popup.TrackPopup(*this, m_borderColor.GetPopupPoint()))
    {
        m_border.borderColor = *color == CLR_NONE ? kNoColor : *color;
        EnableLineButtons();
        PaintButtons();
        InvalidatePreviewCtrl(*this);
    }
}

void CDlgParaBorder::OnFillColor()
{
    CColorPopup popup(CColorPopup::NoColor::Offered);
    if (const std::optional<COLORREF> color = popup.TrackPopup(*this, m_fillColor.GetPopupPoint()))
    {
        m_border.backColor = *color == CLR_NONE ? kNoColor : *color;
        PaintButtons();
        InvalidatePreviewCtrl(*this);
    }
}

void CDlgParaBorder::OnPattern()
{
    CFillPopup popup;
    if (const std::optional<int> pattern = popup.TrackPopup(*this, m_pattern.GetPopupPoint()))
    {
        m_border.shadingPattern = static_cast<std::uint8_t>(*pattern);
        PaintButtons();
        InvalidatePreviewCtrl(*this);
    }
}

void CDlgParaBorder::OnShadeColor()
{
    CColorPopup popup(CColorPopup::NoColor::Refused);
    if (const std::optional<COLORREF> color = popup.TrackPopup(*this, m_shadeColor.GetPopupPoint()))
    {
        m_border.shadowColor = *color;
        PaintButtons();
        InvalidatePreviewCtrl(*this);
    }
}

LRESULT CDlgParaBorder::OnShadeSizeCommitted()
{
    if (!m_initialized)
        return 0;
    const int twips = std::clamp(static_cast<int>(m_shadeSize.GetValue()) * kTwipsPerPoint, 0, kMaxShadowTwips);
    m_border.shadowWidth = static_cast<std::int16_t>(twips);
    InvalidatePreviewCtrl(*this);
    return 0;
}

void CDlgParaBorder::OnDrawItem(int id, DRAWITEMSTRUCT& item)
{
    if (id != IDC_PREVIEW || item.itemAction != ODA_DRAWENTIRE)
        return CBaseDialog::OnDrawItem(id, item);
    CDC dc(item.hDC);
    dc.FillSolidRect(item.rcItem, RGB(255, 255, 255));
    DrawPreview(dc, item.rcItem);
}

void CDlgParaBorder::DrawPreview(CDC& dc, const CRect& item) const
{
    const CRect box(item.left + kPreviewInset, item.top + kPreviewInset, item.right - kPreviewInset,
                    item.bottom - kPreviewInset);
    if (box.IsRectEmpty())
        return;
    // A fill without a pattern is plain colour, as on the page.
    if (m_border.backColor != kNoColor)
        PaintFilledRect(dc, box,
                        m_border.shadingPattern == kNoShadingPattern ? kNoFillPattern : m_border.shadingPattern,
                        m_border.backColor);

    const int barHeight = std::max(box.Height() / kBarSlots, 2);
    std::array<CRect, kBarCount> bars;
    for (int bar = 0; bar < kBarCount; ++bar)
    {
        const int top = box.top + (2 + 2 * bar) * box.Height() / kBarSlots;
        bars[bar] = CRect(box.left, top, box.right, top + barHeight);
    }
    bars[0].left += box.Width() / 10;
    bars[2].right = box.left + box.Width() * 8 / 10;
    bars[3].left += box.Width() / 5;
    bars[6].right = box.left + box.Width() * 6 / 10;
    for (const CRect& bar : bars)
        dc.FillSolidRect(bar, kBarColor);

    const Flags<BorderSide> sides = m_border.borderSides;
    if (sides.IsEmpty())
        return;
    const int penWidth = std::max(m_border.borderWidth / kTwipsPerPoint, 1);
    const LineType type = GetLineType(m_border);
    if (sides.Without(BorderSide::Shadow) == kBoxSides)
    {
        if (sides.Has(BorderSide::Shadow) && m_border.shadowWidth != 0)
        {
            const int thickness = std::max(m_border.shadowWidth / kTwipsPerPoint, 2);
            dc.FillSolidRect(CRect(box.left + thickness, box.bottom, box.right + thickness, box.bottom + thickness),
                             m_border.shadowColor);
            dc.FillSolidRect(CRect(box.right, box.top + thickness, box.right + thickness, box.bottom + thickness),
                             m_border.shadowColor);
        }
        if (HasBorder(m_border))
            PaintStyledRect(dc, box, type, penWidth, m_border.borderColor);
        return;
    }
    if (!HasBorder(m_border))
        return;
    const auto line = [&](CPoint from, CPoint to) {
        PaintStyledLine(dc, from, to, type, penWidth, m_border.borderColor);
    };
    if (sides.Has(BorderSide::Top))
        line({box.left, box.top}, {box.right, box.top});
    if (sides.Has(BorderSide::Bottom))
        line({box.left, box.bottom}, {box.right, box.bottom});
    if (sides.Has(BorderSide::Left))
        line({box.left, box.top}, {box.left, box.bottom});
    if (sides.Has(BorderSide::Right))
        line({box.right, box.top}, {box.right, box.bottom});
    if (sides.Has(BorderSide::Rules))
    {
        for (const CRect& bar : bars)
            line({box.left, bar.bottom + penWidth / 2}, {box.right, bar.bottom + penWidth / 2});
    }
}
