// A picture frame on a device context, in motion, and as a file. Rectangles are device units.

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "drawing/figure/DrawRoundRect.h"
#include "drawing/shape/Shape.h"
#include "engine/CmdEngine.h"
#include "engine/geometry/ScopedViewDC.h"
#include "framework/core/Numeric.h"
#include "framework/core/ScopeGuard.h"
#include "framework/gdi/DC.h"
#include "imaging/store/PictureDrawing.h"
#include "imaging/store/PictureLoading.h"
#include "imaging/store/PictureStore.h"
#include "imaging/tools/GifFrameList.h"
#include "layout/print/PrintSettings.h"
#include "layout/render/DrawContext.h"
#include "model/frame/FramePtrList.h"
#include "model/frame/PictureFrame.h"
#include "model/page/Page.h"
#include "model/util/DrawUtilities.h"
#include "resources/ids/ModelIds.h"
#include "shapegeom/ShapeGeometry.h"

namespace
{
constexpr int kPercent = 100;

// The placeholder of a missing picture is measured in dots of this many twips.
constexpr int kTwipsPerDot = 15;
constexpr int kMinPlaceholderWidth = 10;
constexpr int kMinSideForIcon = 15;
constexpr CSize kIconSize{28, 30};
constexpr int kIconClearance = 6; // what a cut icon leaves free
constexpr COLORREF kSunkenShade = RGB(0xAC, 0xA8, 0x99);
constexpr COLORREF kSunkenLight = RGB(0xF1, 0xEF, 0xE2);

bool IsMetafile(const CDC& dc)
{
    const DWORD type = GetObjectType(dc);
    return type == OBJ_METADC || type == OBJ_ENHMETADC;
}

bool HasSquareCorners(const CFrame& frame)
{
    const auto* outline = dynamic_cast<const CDrawRoundRect*>(frame.GetFigure());
    return frame.Is(CFrameType::RoundRect) && (!outline || outline->GetRoundRatio() <= 0);
}

void DrawCrossedBox(CDC& dc, const CRect& rect)
{
    const CScopedSelect pen(dc, GetStockObject(BLACK_PEN));
    DrawHollowRect(dc, rect);
    dc.DrawLine(rect.TopLeft(), rect.BottomRight());
    dc.DrawLine(CPoint(rect.right, rect.top), CPoint(rect.left, rect.bottom));
}

// The scale is device units per hundred dots.
void DrawBrokenIcon(CDC& dc, CPoint corner, CSize dots, CSize scale)
{
    const auto fitted = [](int side, int room) { return room < side ? room - kIconClearance : side; };
    const CSize shown(fitted(kIconSize.cx, dots.cx), fitted(kIconSize.cy, dots.cy));
    CBitmap icon;
    if (!icon.LoadBitmap(IDB_BROKEN_PICTURE))
        return;
    const CRect target(corner + CSize(scale.cx / kPercent, scale.cy / kPercent),
                       CSize(shown.cx * scale.cx / kPercent, shown.cy * scale.cy / kPercent));
    const CScopedStretchMode mode(dc, COLORONCOLOR);
    dc.StretchBlt(target, CBitmapDC(icon), CRect(CPoint(), shown));
}

void DrawBrokenPicture(CDC& dc, const CDrawContext& context, const CRect& rect)
{
    const CSize scale(context.LengthToDeviceX(kPercent * kTwipsPerDot),
                      context.LengthToDeviceY(kPercent * kTwipsPerDot));
    if (scale.cx <= 0 || scale.cy <= 0)
        return;
    const auto toDots = [](std::int64_t length, int perHundred) {
        return SaturateTo<int>(length * kPercent / perHundred);
    };
    const CSize dots(toDots(rect.Width(), scale.cx), toDots(rect.Height(), scale.cy));
    if (dots.cx < kMinPlaceholderWidth)
        return;
    if (dots.cx >= kMinSideForIcon && dots.cy >= kMinSideForIcon)
        DrawBrokenIcon(dc, rect.TopLeft(), dots, scale);

    const CSize band(std::max<int>(scale.cx / kPercent, 1), std::max<int>(scale.cy / kPercent, 1));
    dc.FillSolidRect(rect.left, rect.top, band.cx, rect.Height(), kSunkenShade);
    dc.FillSolidRect(rect.left, rect.top, rect.Width(), band.cy, kSunkenShade);
    dc.FillSolidRect(rect.left, rect.bottom - band.cy, rect.Width(), band.cy, kSunkenLight);
    dc.FillSolidRect(rect.right - band.cx, rect.top, band.cx, rect.Height(), kSunkenLight);
}

void PaintInsidePath(CDC& dc, const std::function<void()>& trace, const std::function<void()>& paint)
{
    const CScopedDCState state(dc);
    dc.SetPolyFillMode(ALTERNATE);
    dc.BeginPath();
    trace();
    dc.EndPath();
    if (dc.SelectClipPath(RGN_AND))
        paint();
}

// Each closed sub-path gets the picture, unless all of them make one region.
void PaintInsideShape(CDC& dc, const CShape& shape, const CRect& rect, const std::function<void()>& paint)
{
    std::vector<std::vector<const CShapeSubPath*>> regions;
    for (const CShapeSubPath& subPath : shape.GetGeometry().GetSubPaths())
    {
        if (subPath.GetFillMode() == ShapeFillMode::FillOpen)
            continue;
        if (regions.empty() || !shape.HasCombinedFill())
            regions.emplace_back();
        regions.back().push_back(&subPath);
    }
    for (const auto& region : regions)
    {
        const auto trace = [&] {
            for (const CShapeSubPath* subPath : region)
                shape.DrawSubPath(dc, *subPath, rect);
        };
        PaintInsidePath(dc, trace, paint);
    }
}

void PaintInsideOutline(CDC& dc, const CFrame& frame, const CRect& rect, const std::function<void()>& paint)
{
    if (frame.GetShape() && !frame.GetShape()->GetGeometry().GetSubPaths().empty())
        return PaintInsideShape(dc, *frame.GetShape(), rect, paint);

    const bool isRectangle = !frame.GetFigure() || HasSquareCorners(frame);
    const FigureOutline outline = isRectangle ? FigureOutline() : frame.GetFigure()->GetOutline(rect);
    if (outline.empty())
        return paint();
    PaintInsidePath(
        dc, [&] { dc.Polygon(outline); }, paint);
}
} // namespace

void CPictureFrame::Draw(CDC& dc, const CDrawContext& context)
{
    CTavoWordDoc* document = GetDocument();
    if (!document)
        return;

    // A metafile does not play faithfully inside another.
    const CPictureEntry* stored = document->GetPictures().FindById(m_pictureId);
    const bool isExport = document->GetView() && document->GetView()->IsExportRender();
    if (isExport && IsMetafile(dc) && stored && IsMetafileType(stored->GetType()))
    {
        CClientDC screen;
        DrawPicture(dc, RenderToBitmap(*document, screen, context.zoomPercent).Get(), context.TwipsToDevice(GetRect()));
    }
    else if (DrawPictureOrPlaceholder(dc, context, *document))
    {
        CFrame::Draw(dc, context);
    }
}

bool CPictureFrame::DrawPictureOrPlaceholder(CDC& dc, const CDrawContext& context, CTavoWordDoc& document)
{
    const CRect rect = context.TwipsToDevice(GetRect());
    const CRect bounds =
        context.TwipsToDevice(GetOuterRect(OuterRectMode::Drawn).Inflated(kBoundsMargin, kBoundsMargin));
    if (rect.Width() == 0 || rect.Height() == 0 || (!IsMetafile(dc) && !dc.RectVisible(bounds)))
        return true;

    CTavoView* view = document.GetView();
    const bool isPrinting = view && view->IsPrinting();
    if (!isPrinting && !context.GetOption(ViewOption::Pictures))
    {
        DrawCrossedBox(dc, rect);
        return false;
    }

    const HGLOBAL picture = GetSizedPicture(document.GetPictures(), rect.Size(), IsTiled());
    if (!picture)
    {
        if (!IsTiled() && !isPrinting)
            DrawBrokenPicture(dc, context, rect);
        return true;
    }
    DrawShadow(dc, context);
    if (isPrinting && !g_printSettings.printImage)
        return true;
    PaintInsideOutline(dc, *this, rect, [&] { PaintPicture(dc, context, picture, rect); });
    if (view && !dc.IsPrinting() && context.GetOption(ViewOption::Animation))
        StartAnimation(*view);
    return true;
}

void CPictureFrame::PaintPicture(CDC& dc, const CDrawContext& context, HGLOBAL picture, const CRect& target)
{
    const std::optional<CRect> source = GetSourceRect();
    const CRect* crop = source ? &*source : nullptr;
    if (IsAnimationRunning())
        m_animation->DrawCurrent(dc, target.TopLeft(), GetAnimationScale(GetDocument()->GetPictures(), target.Size()));
    else if (IsTiled() && GetDibBitCount(picture) != 0)
        DrawTiledScaled(dc, target, picture, context.zoomPercent);
    else if (const HGLOBAL mask = GetTransparencyMask(picture, m_transparentKey))
        DrawPictureTransparent(dc, picture, mask, target, crop, m_transparentKey);
    else
        DrawPicture(dc, picture, target, crop);
}

std::optional<CSize> CPictureFrame::SaveAsImage(CTavoWordDoc& document, const CString& path, Placement placement)
{
    const CPictureEntry* stored = document.GetPictures().FindById(m_pictureId);
    if (!stored || !stored->GetData())
        return std::nullopt;
    const CSize size = MakeExportContext(document, kFullZoom).TwipsToDevice(GetOuterRect(OuterRectMode::Drawn)).Size();

    // The request only borrows the bytes.
    CPictureRequest request;
    request.path = path;
    request.type = stored->GetType();
    request.data = CGlobalMemory(stored->GetData());
    const CScopeGuard giveBack([&request] { request.data.Detach(); });
    return SavePictureAs(request, size, kWhite, placement) ? std::optional(size) : std::nullopt;
}

CGifFrameList* CPictureFrame::EnsureAnimation(CPictureStore& store)
{
    const CPictureEntry* stored = store.FindById(m_pictureId);
    if (stored && !m_pictureFlags.Has(PictureFlag::AnimationChecked))
    {
        m_pictureFlags.Set(PictureFlag::AnimationChecked);
        auto animation = std::make_unique<CGifFrameList>();
        if (stored->GetType() == PictureType::Gif && animation->Load(stored->GetData()))
            m_animation = std::move(animation);
    }
    return m_animation.get();
}

bool CPictureFrame::CanAnimate(CTavoWordDoc& document)
{
    return document.GetEngine().GetViewOptions().IsOn(ViewOption::Animation) && !IsTiled() && HasSquareCorners(*this) &&
           EnsureAnimation(document.GetPictures());
}

bool CPictureFrame::IsAnimationRunning() const
{
    return m_animation && m_animation->IsRunning();
}

void CPictureFrame::StartAnimation(CTavoView& view)
{
    if (IsAnimationRunning() || !view.GetWordDoc() || !CanAnimate(*view.GetWordDoc()))
        return;
    m_timerWindow = view;
    m_animation->Start(view, GetTimerId());
}

bool CPictureFrame::StopAnimation(CTavoView& view)
{
    if (m_animation)
        m_animation->Stop(view, GetTimerId());
    return m_animation != nullptr;
}

CSize CPictureFrame::GetAnimationScale(const CPictureStore& store, CSize target) const
{
    const CSize size = ::GetPictureSize(GetPictureHandle(store), PictureType::Gif);
    const auto scale = [](std::int64_t shown, int own) {
        return own > 0 ? SaturateTo<int>(shown * kPercent / own) : kPercent;
    };
    return {scale(target.cx, size.cx), scale(target.cy, size.cy)};
}

void CPictureFrame::OnAnimationTimer(CTavoView& view)
{
    ::KillTimer(view, GetTimerId());
    CCmdEngine* engine = view.GetEngine();
    const CPage* page = GetPage();
    if (!IsAnimationRunning() || !engine || !page || !engine->IsPageVisible(page->GetNumber()) ||
        (!view.IsPrinting() && engine->GetRectVisibility(*page, GetRect()) != RectVisibility::Visible))
    {
        StopAnimation(view);
        return;
    }

    if (const CScopedViewDC dc(*engine); dc)
    {
        const auto toggleTracker = [&](AnchorMarkers markers) {
            if (engine->GetSelFrames().Contains(this))
                engine->DrawObjectTracker(*dc, engine->GetSelFrames(), markers, this);
        };
        const CRect rect = engine->PageToClientRect(*page, GetRect());
        toggleTracker(AnchorMarkers::Erase);
        m_animation->DrawNext(*dc, rect.TopLeft(), GetAnimationScale(engine->GetDocument().GetPictures(), rect.Size()));
        toggleTracker(AnchorMarkers::Draw);
    }
    m_animation->Rearm(view, GetTimerId());
}
