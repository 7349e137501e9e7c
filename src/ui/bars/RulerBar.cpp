#include "ui/bars/RulerBar.h"

#include "control/view/TavoView.h"
#include "control/view/ViewState.h"
#include "document/EditorState.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/docview/FrameWnd.h"
#include "framework/gdi/DC.h"
#include "framework/window/WinApp.h"
#include "model/frame/Frame.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/FrameIds.h"

namespace
{

// In pixels. Across the ruler they count from the drawing origin, which lies inside the border.
constexpr int kBorder = 4;
constexpr int kBandTop = 2;
constexpr int kBandBottom = 15;
constexpr int kNumberCentre = 6;
constexpr int kNumberHeight = 11;
constexpr CRect kCornerClickArea(0, 0, 20, 20);

// The zoom percentages above which more is shown.
constexpr int kZoomForHalfUnits = 20;
constexpr int kZoomForTabs = 30;
constexpr int kZoomForNumbers = 50;

constexpr int kMillimetreUnit = 1;
constexpr int kInchUnit = 2;

// The kind of tab that a click adds, on all rulers.
TabKind g_newTabKind = TabKind::Left;

// The line whose frame and paragraph the rulers show; null when there is none.
const CLine* FindShownLine(const CCmdEngine& engine)
{
    if (const CCaret& caret = engine.GetCaret(); caret.IsInText())
        return CLine::IsLive(caret.GetLine()) ? caret.GetLine() : nullptr;
    const CFrame* const selected = engine.GetSelFrames().GetHeadFrame();
    return selected && selected->HasTextLines() ? selected->GetFirstLine() : nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(CRulerBar, CControlBar)
    ON_COMMAND_RANGE(ID_RULER_CENTIMETRES, ID_RULER_INCHES, OnUnit)
    ON_COMMAND(ID_RULER_HIDE, OnHide)
END_MESSAGE_MAP()

CRulerBar::CRulerBar(CTavoView& view, RulerAxis axis) : m_view(view), m_axis(axis) {}

CRulerBar::~CRulerBar() = default;

bool CRulerBar::Create(CWindow parent)
{
    const CString className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, LoadStandardCursor(IDC_ARROW));
    const DWORD alignment = m_axis == RulerAxis::Horizontal ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT;
    return CreateBar(className.c_str(), WS_CHILD | alignment, 0, parent, ID_VIEW_RULER);
}

void CRulerBar::ShowRuler()
{
    if (!IsVisible())
        ShowWindow(SW_SHOWNA);
}

void CRulerBar::HideRuler()
{
    m_shown.reset();
    ShowWindow(SW_HIDE);
}

void CRulerBar::OnSizeParent(SizeParentParams& layout)
{
    if (!IsVisible())
        return;
    CRect place = layout.rect;
    if (IsHorizontal())
        layout.rect.top = place.bottom = place.top + kThickness;
    else
        layout.rect.left = place.right = place.left + kThickness;
    AfxRepositionWindow(layout, this, place);
}

CPoint CRulerBar::MakePoint(int along, int across) const
{
    return IsHorizontal() ? CPoint(along, across) : CPoint(across, along);
}

CRect CRulerBar::MakeRect(int start, int top, int end, int bottom) const
{
    return CRect(MakePoint(start, top), MakePoint(end, bottom));
}

CPoint CRulerBar::GetDrawingOrigin() const
{
    return MakePoint(m_shown->pageOrigin, kBorder);
}

// Following the view

void CRulerBar::OnUpdateCmdUI(CCmdTarget&, bool)
{
    if (!m_view.IsPrinting() && !g_bMouseCaptured && !g_bInKeyInput)
        UpdateFromView();
}

void CRulerBar::UpdateFromView()
{
    if (m_draggedMarker || !IsVisible())
        return;
    if (std::optional<Contents> contents = ReadContents(); contents && contents != m_shown)
    {
        m_shown = contents;
        Invalidate();
    }
}

std::optional<CRulerBar::Contents> CRulerBar::ReadContents() const
{
    CCmdEngine* const engine = m_view.GetEngine();
    const CPage* const page = engine && engine->HasDocument() ? engine->GetCurrentPage() : nullptr;
    if (!page)
        return std::nullopt;

    Contents contents;
    const int dpi = Along(CPoint(GetEditorState().screenDpi));
    contents.zoom = engine->GetZoom();
    contents.scale.pixelsPerInch = std::max(dpi * contents.zoom / kFullZoom, 1);
    contents.unitIndex = GetEditorState().rulerUnitIndex;
    contents.newTabKind = g_newTabKind;
    const CPoint pageCorner = m_view.DocToDevicePoint(engine->PageToClientPoint(*page, CPoint()));
    contents.pageOrigin = Along(ScreenToClient(m_view.ClientToScreen(pageCorner)));

    contents.pageLength = Along(CPoint(page->GetPaperSize()));
    if (!IsHorizontal() && engine->GetDocument().IsWebLayout())
        contents.pageLength =
            engine->GetOrigin().y + PixelsToTwips(m_view.GetClientRect().Height(), dpi, contents.zoom);
    contents.textEnd = contents.pageLength;

    const CLine* const line = FindShownLine(*engine);
    if (const CFrame* const frame = line ? line->GetFrame() : nullptr)
    {
        contents.textStart = Along(frame->GetRect().TopLeft());
        contents.textEnd = std::min(Along(frame->GetRect().BottomRight()), contents.pageLength);
        if (IsHorizontal() && !frame->IsVertical())
            contents.markers.emplace(engine->GetParaFormats().GetAt(line->GetParaFormatIndex()).ToRulerInfo(),
                                     frame->GetRect().left, frame->GetRect().right);
    }
    return contents;
}

void CRulerBar::MoveTrackingMark(CPoint pagePoint)
{
    if (!m_shown || Along(pagePoint) == m_trackingMark)
        return;
    CClientDC dc(*this);
    dc.SetViewportOrg(GetDrawingOrigin());
    InvertTrackingMark(dc);
    m_trackingMark = Along(pagePoint);
    InvertTrackingMark(dc);
}

// Painting

void CRulerBar::DoPaint(CDC& window)
{
    if (!m_shown)
        m_shown = ReadContents();
    const CRect client = GetClientRect();
    if (client.IsRectEmpty())
        return;

    CMemDC dc(window, client);
    dc.FillSolidRect(MakeRect(0, kThickness - 1, Along(client.BottomRight()), kThickness),
                     GetSysColor(COLOR_BTNSHADOW));
    if (m_shown)
    {
        const CScopedDCState saved(dc);
        dc.OffsetViewportOrg(GetDrawingOrigin().x, GetDrawingOrigin().y);
        DrawPageBand(dc);
        DrawScale(dc);
        InvertTrackingMark(dc);
        if (m_shown->markers && m_shown->zoom > kZoomForTabs)
            m_shown->markers->DrawTabs(dc, m_shown->scale);
        if (m_shown->markers)
            m_shown->markers->DrawIndents(dc, m_shown->scale);
    }
    if (IsHorizontal())
        DrawCornerBox(dc);
}

void CRulerBar::DrawPageBand(CDC& dc) const
{
    const RulerScale scale = m_shown->scale;
    const int textStart = scale.ToPixels(m_shown->textStart);
    const int textEnd = scale.ToPixels(m_shown->textEnd);
    const int pageEnd = scale.ToPixels(m_shown->pageLength);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const auto fill = [&](int start, int end, COLORREF color) {
        if (start < end)
            dc.FillSolidRect(MakeRect(start, kBandTop, end, kBandBottom), color);
    };
    fill(textStart + 1, textEnd - 1, GetSysColor(COLOR_WINDOW));
    fill(2, textStart - 2, shadow);
    fill(textEnd + 2, pageEnd - 1, shadow);
    dc.Draw3dRect(MakeRect(1, kBandTop - 1, pageEnd, kBandBottom + 1), shadow, shadow);
}

// The scale ends with the page or the window.
int CRulerBar::GetVisibleLength() const
{
    const int pixels = Along(GetClientRect().BottomRight()) - m_shown->pageOrigin + kThickness;
    return std::min(m_shown->pageLength, m_shown->scale.ToTwips(pixels));
}

void CRulerBar::DrawScale(CDC& dc) const
{
    constexpr int kFineTick = 2;
    constexpr int kMediumTick = 5;
    const RulerUnit& unit = GetEditorState().GetRulerUnit();
    if (m_shown->zoom <= kZoomForNumbers)
        return DrawAlternatingTicks(dc, m_shown->zoom > kZoomForHalfUnits ? unit.mediumStep : unit.labelStep);

    // The fine ticks start anew at each medium one, since the millimetre is no whole number of twips.
    const int length = GetVisibleLength();
    const int firstVisible = std::max(m_shown->scale.ToTwips(-m_shown->pageOrigin), 0);
    for (int medium = firstVisible / unit.mediumStep * unit.mediumStep; medium < length; medium += unit.mediumStep)
    {
        if (medium > 0)
            DrawTick(dc, medium, kMediumTick);
        for (int fine = medium + unit.fineStep; fine < std::min(medium + unit.mediumStep, length);
             fine += unit.fineStep)
            DrawTick(dc, fine, kFineTick);
    }
    DrawNumbers(dc);
}

void CRulerBar::DrawTick(CDC& dc, int position, int length) const
{
    const int pixel = m_shown->scale.ToPixels(position);
    dc.FillSolidRect(MakeRect(pixel, kBandBottom - length, pixel + 1, kBandBottom), GetSysColor(COLOR_WINDOWTEXT));
}

void CRulerBar::DrawAlternatingTicks(CDC& dc, int step) const
{
    constexpr int kLengths[] = {5, 3};
    const int length = GetVisibleLength();
    for (int position = step; position < length; position += step)
    {
        if (position != m_shown->textEnd)
            DrawTick(dc, position, kLengths[position / step % 2]);
    }
}

void CRulerBar::DrawNumbers(CDC& dc) const
{
    LOGFONTW face{};
    face.lfHeight = kNumberHeight;
    SetFaceName(face, L"Arial");
    const CScopedFont font(dc, face);
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc.SetBkMode(TRANSPARENT);

    const RulerUnit& unit = GetEditorState().GetRulerUnit();
    const int length = GetVisibleLength();
    const int passed = std::max(m_shown->scale.ToTwips(-m_shown->pageOrigin) / unit.labelStep, 1);
    for (int position = passed * unit.labelStep; position < length; position += unit.labelStep)
    {
        if (position == m_shown->textEnd)
            continue;
        const CString number = CString::FromInt(position / unit.labelDivisor);
        const CSize size = dc.GetTextExtent(number);
        const CPoint centre = MakePoint(m_shown->scale.ToPixels(position), kNumberCentre);
        dc.TextOut(centre.x - size.cx / 2, centre.y - size.cy / 2, number);
    }
}

// A square sunk into the face, with the marker that a click on the ruler adds.
void CRulerBar::DrawCornerBox(CDC& dc) const
{
    constexpr CPoint kShadowSquare[] = {{5, 5}, {20, 5}, {20, 20}, {5, 20}, {5, 5}};
    constexpr CPoint kInnerLight[] = {{6, 19}, {6, 6}, {20, 6}};
    constexpr CPoint kOuterLight[] = {{5, 21}, {21, 21}};
    constexpr CPoint kSampleTop(12, 10);
    dc.FillSolidRect(CRect(0, 0, kThickness - 1, kThickness - 1), GetSysColor(COLOR_BTNFACE));
    {
        const CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        const CScopedSelect selected(dc, shadow);
        dc.Polyline(kShadowSquare);
    }
    {
        const CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        const CScopedSelect selected(dc, light);
        dc.Polyline(kInnerLight);
        dc.Polyline(kOuterLight);
    }
    DrawRulerMarker(dc, static_cast<MarkerKind>(g_newTabKind), kSampleTop);
}

void CRulerBar::InvertTrackingMark(CDC& dc) const
{
    constexpr int kTop = 4;
    constexpr int kBottom = 11;
    if (m_trackingMark == kNoTrackingMark || m_trackingMark < m_shown->textStart || m_trackingMark > m_shown->textEnd)
        return;
    const int pixel = m_shown->scale.ToPixels(m_trackingMark);
    const CScopedBrush brush(dc, kGray);
    dc.PatBlt(MakeRect(pixel - 1, kTop, pixel + 1, kBottom), PATINVERT);
}

// Dragging the markers

bool CRulerBar::ClickCornerBox(CPoint point)
{
    if (!IsHorizontal() || !kCornerClickArea.PtInRect(point))
        return false;
    g_newTabKind = g_newTabKind == TabKind::Decimal ? TabKind::Left : static_cast<TabKind>(ToNumber(g_newTabKind) + 1);
    Invalidate();
    return true;
}

void CRulerBar::OnRButtonDown(UINT, CPoint point)
{
    ClickCornerBox(point);
}

void CRulerBar::OnLButtonDown(UINT flags, CPoint point)
{
    // What is shown may be half a second old.
    UpdateFromView();
    if (m_draggedMarker || ClickCornerBox(point) || !m_shown || !m_shown->markers || point.x < kThickness ||
        m_view.GetWordDoc()->IsEditLocked())
        return;

    const RulerScale scale = m_shown->scale;
    const CPoint onScale(point - GetDrawingOrigin());
    const CRect textBand(scale.ToPixels(m_shown->textStart), 0, scale.ToPixels(m_shown->textEnd), kBandBottom + 1);
    m_draggedMarker = m_shown->markers->HitTest(onScale, scale);
    if (!m_draggedMarker && textBand.PtInRect(onScale))
        m_draggedMarker = m_shown->markers->AddTab(g_newTabKind);
    if (!m_draggedMarker)
        return;

    SetCapture();
    m_view.UpdateWindow();
    InvertTrackingLine();
    OnMouseMove(flags, point);
}

void CRulerBar::OnMouseMove(UINT, CPoint point)
{
    if (!m_draggedMarker || !m_shown)
        return;
    int position = m_shown->scale.ToTwips(point.x - m_shown->pageOrigin);
    if (GetKeyState(VK_MENU) >= 0)
    {
        const int step = GetEditorState().GetRulerUnit().snapStep;
        position = (position + step / 2) / step * step;
    }
    InvertTrackingLine();
    m_shown->markers->TrackPos(*m_draggedMarker, position);
    InvertTrackingLine();
    RedrawWindow();
}

void CRulerBar::OnLButtonUp(UINT, CPoint)
{
    if (!m_draggedMarker || !m_shown)
        return;
    ReleaseCapture();
    ApplyMarkers();
    UpdateFromView();
}

// Ends the drag. Unless the markers are applied now, the next update puts them back.
void CRulerBar::OnCaptureChanged(CWindow)
{
    if (m_draggedMarker && m_shown)
        InvertTrackingLine();
    m_draggedMarker.reset();
}

// The dotted line that continues the dragged marker down the view.
void CRulerBar::InvertTrackingLine() const
{
    const int position = m_shown->markers->GetPosition(*m_draggedMarker);
    if (position <= m_shown->textStart)
        return;
    const CPoint onRuler(m_shown->pageOrigin + m_shown->scale.ToPixels(position), 0);
    const int x = m_view.ScreenToClient(ClientToScreen(onRuler)).x;

    CClientDC dc(m_view);
    const CScopedPen pen(dc, PS_DOT, 1, GetSysColor(COLOR_WINDOWTEXT));
    const CScopedROP2 inverting(dc, R2_XORPEN);
    dc.DrawLine(CPoint(x, 0), CPoint(x, m_view.GetClientRect().bottom));
}

void CRulerBar::ApplyMarkers() const
{
    CCmdEngine* const engine = m_view.GetEngine();
    if (!engine)
        return;
    CMaskedParaFormat format;
    engine->GetParaFormat(format, FormatScope::Caret);
    format.FromRulerInfo(m_shown->markers->ToRulerInfo());
    format.mask =
        ParaFormatMask::FirstIndent | ParaFormatMask::LeftIndent | ParaFormatMask::RightIndent | ParaFormatMask::Tabs;
    engine->ApplyParaFormat(format);
}

// Commands

void CRulerBar::OnUnit(UINT commandId)
{
    GetEditorState().rulerUnitIndex = commandId == ID_RULER_INCHES ? kInchUnit : kMillimetreUnit;
    UpdateFromView();
}

void CRulerBar::OnHide()
{
    m_view.GetEngine()->GetViewOptions().SetOptionBit(ViewOption::Ruler, false);
    m_view.PlaceRulers();
    m_view.GetParentFrame()->RecalcLayout();
}
