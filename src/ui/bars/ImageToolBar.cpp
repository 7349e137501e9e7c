#include "ui/bars/ImageToolBar.h"

#include "resources/ids/CommandIds.h"
#include "ui/bars/BarTheme.h"
#include "ui/bars/ToolBarLayouts.h"

namespace
{

constexpr CSize kImageSize(16, 16);
constexpr CSize kButtonPadding(7, 7);
constexpr int kArrowPartWidth = 13;

void DrawFrame(CDC& dc, const CRect& rect, COLORREF color = ThemeColor(BarColor::ButtonFrame))
{
    dc.Draw3dRect(rect, color, color);
}

void DrawIndeterminateFace(CDC& dc, const CRect& rect)
{
    const COLORREF base = GetBarBaseColor();
    const COLORREF light = MixColors86(DarkenColor(10, GetSysColor(COLOR_WINDOW)), GetSysColor(COLOR_MENU));
    FillGradient(dc, rect, HasManyColors() ? light : base, base, GradientAxis::Horizontal);
    DrawFrame(dc, rect, DarkenColor(128, GetSysColor(COLOR_MENUBAR)));
}

void DrawFace(CDC& dc, const CRect& rect, UINT state)
{
    const auto paint = [&](BarColor top, BarColor bottom) {
        FillGradient(dc, rect, ThemeColor(top), ThemeColor(bottom), GradientAxis::Vertical);
        DrawFrame(dc, rect);
    };
    if (state & CDIS_INDETERMINATE)
        DrawIndeterminateFace(dc, rect);
    else if ((state & CDIS_SELECTED) || ((state & CDIS_HOT) && (state & CDIS_CHECKED)))
        paint(BarColor::PressedTop, BarColor::PressedBottom);
    else if (state & CDIS_HOT)
        paint(BarColor::HotTop, BarColor::HotBottom);
    else if (state & CDIS_CHECKED)
        paint(BarColor::Checked, BarColor::Checked);
}

void DrawArrowPart(CDC& dc, CRect rect, UINT state)
{
    constexpr int kArrowHeight = 3;
    rect.left = rect.right - kArrowPartWidth;
    if ((state & (CDIS_SELECTED | CDIS_HOT)) && !(state & CDIS_INDETERMINATE))
        DrawFrame(dc, rect);
    const COLORREF color = ThemeColor(state & CDIS_DISABLED ? BarColor::GrayText : BarColor::Text);
    const CPoint tip = rect.CenterPoint() + CSize(0, 1);
    for (int row = 0; row < kArrowHeight; ++row)
        dc.FillSolidRect(tip.x - row, tip.y - row, 2 * row + 1, 1, color);
}

void DrawLabel(CDC& dc, const CString& text, const CRect& rect, UINT state)
{
    const int color = state & CDIS_DISABLED ? COLOR_GRAYTEXT
                      : state & CDIS_HOT    ? COLOR_HIGHLIGHTTEXT
                                            : COLOR_WINDOWTEXT;
    const CScopedDCState saved(dc);
    dc.SelectStockObject(ANSI_VAR_FONT);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(color));
    dc.DrawText(text, rect, DT_CENTER);
}

bool FillImageList(CImageList& images, HBITMAP strip, COLORREF transparent)
{
    return images.Create(kImageSize.cx, kImageSize.cy, ILC_COLORDDB | ILC_MASK, 0) &&
           images.Add(strip, transparent) >= 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CImageToolBar, CToolBar)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
END_MESSAGE_MAP()

CImageToolBar::CImageToolBar()
    : m_indicators{{ID_FONT_COLOR, RGB(255, 0, 0)}, {ID_LINE_COLOR, RGB(0, 0, 255)}, {ID_FILL_COLOR, RGB(255, 255, 0)}}
{
}

// The window goes before the image lists that it shows.
CImageToolBar::~CImageToolBar()
{
    DestroyWindow();
}

bool CImageToolBar::LoadToolBarImages(UINT resourceId)
{
    const std::span<const UINT> layout = GetToolBarLayout(resourceId);
    if (layout.empty() || !SetButtons(layout))
        return false;
    m_stripId = resourceId;
    SetSizes(kImageSize + kButtonPadding, kImageSize);
    // Only the buttons decide: a bar whose strip is missing is made and works, without pictures.
    LoadImages();
    return true;
}

bool CImageToolBar::LoadImages()
{
    constexpr int kGreyStrength = 110;
    // The strip's palette size is not asked for: the lists are built from the strip at whatever depth it has.
    CBitmap strip;
    if (!strip.LoadBitmap(m_stripId))
        return false;
    const COLORREF transparent = CBitmapDC(strip).GetPixel(0, 0);

    // A grey picture may hold the grey of the transparent colour, so its mask is taken before it is tinted.
    CBitmap mask;
    mask.CreateBitmap(strip.GetSize().cx, strip.GetSize().cy, 1, 1, nullptr);
    {
        CBitmapDC source(strip);
        source.SetBkColor(transparent);
        CBitmapDC(mask).BitBlt(CRect(CPoint(), strip.GetSize()), source, CPoint());
    }
    const bool loaded = FillImageList(m_normalImages, strip, transparent);
    TintBitmapGrey(strip, kGreyStrength, LightenColor(115, GetBarBaseColor()));
    m_disabledImages.Create(kImageSize.cx, kImageSize.cy, ILC_COLORDDB | ILC_MASK, 0);
    ImageList_Add(m_disabledImages, strip, mask);

    SetImageList(m_normalImages);
    SetDisabledImageList(m_disabledImages);
    SetSizes(kImageSize + kButtonPadding, kImageSize);
    return loaded;
}

void CImageToolBar::ReloadBitmap()
{
    LoadImages();
    RedrawWindow();
}

void CImageToolBar::SetDropDownStyle(UINT commandId)
{
    const int index = CommandToIndex(commandId);
    if (index < 0)
        return;
    ButtonInfo button = GetButtonInfo(index);
    button.style |= TBSTYLE_DROPDOWN;
    SetButtonInfo(index, button);
}

void CImageToolBar::DeleteDisabledImages()
{
    if (GetSafeHwnd())
        SetDisabledImageList(nullptr);
    m_disabledImages.DeleteImageList();
}

COLORREF CImageToolBar::GetIndicatorColor(UINT commandId) const
{
    const auto found = m_indicators.find(commandId);
    return found == m_indicators.end() ? CLR_NONE : found->second;
}

bool CImageToolBar::SetIndicatorColor(UINT commandId, COLORREF color)
{
    if (!m_indicators.contains(commandId))
        return false;
    m_indicators[commandId] = color;
    InvalidateRect(GetItemRect(CommandToIndex(commandId)));
    return true;
}

CSize CImageToolBar::CalcFixedLayout(bool, bool horizontal)
{
    return CToolBar::CalcFixedLayout(true, horizontal) + CSize(-1, 2);
}

bool CImageToolBar::OnEraseBkgnd(CDC& dc)
{
    if (g_toolBarColor == CLR_NONE)
        dc.FillSolidRect(dc.GetClipBox(), GetSysColor(COLOR_BTNFACE));
    else
        PaintBackground(dc, GetClientRect());
    return true;
}

void CImageToolBar::PaintBackground(CDC& dc, const CRect& client) const
{
    PaintBandBackground(dc, client);
}

LRESULT CImageToolBar::OnCustomDraw(NMCUSTOMDRAW& draw)
{
    CDC dc(draw.hdc);
    switch (draw.dwDrawStage)
    {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: return DrawButton(dc, draw);
    default: return CDRF_DODEFAULT;
    }
}

LRESULT CImageToolBar::DrawButton(CDC& dc, const NMCUSTOMDRAW& item) const
{
    const UINT commandId = static_cast<UINT>(item.dwItemSpec);
    const int index = CommandToIndex(commandId);
    const BYTE style = GetButtonInfo(index).style;
    if (style & TBSTYLE_SEP)
        return CDRF_DODEFAULT;

    DrawFace(dc, item.rc, item.uItemState);
    if (style & TBSTYLE_DROPDOWN)
        DrawArrowPart(dc, item.rc, item.uItemState);
    DrawContent(dc, item, index);
    DrawIndicator(dc, commandId, CRect(item.rc).TopLeft());
    return CDRF_SKIPDEFAULT;
}

void CImageToolBar::DrawContent(CDC& dc, const NMCUSTOMDRAW& item, int index) const
{
    constexpr CSize kInsetBesideLabel(3, 4);
    const ButtonInfo button = GetButtonInfo(index);
    CRect area = item.rc;
    // A drop-down button's picture is centred in the face beside the arrow part, which is the button's centre moved
    // left by half the arrow part, rounded to whole pixels the same way on either side.
    if (button.style & TBSTYLE_DROPDOWN)
        area.right -= kArrowPartWidth;
    CPoint corner((area.left + area.right - kImageSize.cx) / 2, (area.top + area.bottom - kImageSize.cy) / 2);

    if (const CString text = GetButtonText(index); !text.IsEmpty())
    {
        if (GetStyle() & TBSTYLE_LIST)
            corner.x = area.left + kInsetBesideLabel.cx;
        else
            corner.y = area.top + kInsetBesideLabel.cy;
        DrawLabel(dc, text, item.rc, item.uItemState);
    }
    (item.uItemState & CDIS_DISABLED ? m_disabledImages : m_normalImages).Draw(dc, button.image, corner);
}

void CImageToolBar::DrawIndicator(CDC& dc, UINT commandId, CPoint corner) const
{
    constexpr CRect kFontSwatch(3, 16, 19, 20);
    constexpr CRect kObjectSwatch(4, 16, 19, 20);
    if (!m_indicators.contains(commandId))
        return;
    const CRect swatch = (commandId == ID_FONT_COLOR ? kFontSwatch : kObjectSwatch) + corner;
    const COLORREF color = GetIndicatorColor(commandId);
    dc.FillSolidRect(swatch, color == CLR_NONE ? GetBarBaseColor() : color);
    if (color == CLR_NONE)
        DrawFrame(dc, swatch);
}
