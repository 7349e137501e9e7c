#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/ControlOptions.h"
#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/ObjectRecords.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "engine/geometry/ScopedViewDC.h"
#include "engine/text/LineHelpers.h"
#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"
#include "layout/LayoutState.h"
#include "layout/edit/LineEdit.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "layout/frames/FrameAnchors.h"
#include "layout/frames/FrameMoves.h"
#include "layout/frames/TextBox.h"
#include "layout/measure/LineGeometry.h"
#include "model/field/FieldList.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/frame/FramePtrList.h"
#include "model/frame/PictureFrame.h"
#include "model/page/Page.h"
#include "tables/TableCell.h"
#include "tables/TableEditor.h"

namespace
{
constexpr COLORREF kAnchorMarkerColor = 0xC00000;
constexpr CSize kAnchorMarkerHalf{3, 4}; // pixels
constexpr int kAnchorMarkerReach = 5;    // pixels around the marker that are repainted

bool IsResizeImageSet(const CCmdEngine& engine)
{
    const CTavoView* view = engine.GetView();
    const CTavoXCtrl* control = view ? view->GetControl() : nullptr;
    return control && control->GetOptions().IsResizeImage;
}
} // namespace

// ---- Pictures at the caret

CFrame* CCmdEngine::InsertFrame(std::unique_ptr<CFrame> frame, const InsertFrameOptions& options)
{
    CTavoWordDoc& doc = GetDocument();
    CCaret& caret = GetCaret();
    if (!frame || doc.IsEditLocked())
        return nullptr;
    if (!g_DragSourcePos.IsValid() || !CLine::IsLive(g_DragSourcePos.line))
        g_DragSourcePos = {};
    const CUndoGroupScope group(GetUndoManager());
    auto* picture = dynamic_cast<CPictureFrame*>(frame.get());
    if (picture)
        picture->SetNaturalSize(doc.GetPictures(), false);

    CFrame* placed = nullptr;
    const bool hasDrop = g_DragSourcePos.line != nullptr;
    if ((IsTextMode() && hasDrop) || caret.GetMode() != CaretMode::None)
        placed = InsertFrameInText(std::move(frame), options, picture);
    else
        placed = InsertFloatingFrame(std::move(frame), options, picture);
    if (!placed)
        return nullptr;

    doc.MarkModified();
    if (options.recordUndo && !g_bProtectUndo)
        GetUndoManager().AddUndo(UndoAction::PlaceObjects, CUndoManager::CapturePlacedObject(*placed));
    return placed;
}

CFrame* CCmdEngine::InsertFrameInText(std::unique_ptr<CFrame> frame, const InsertFrameOptions& options,
                                      CPictureFrame* picture)
{
    CTavoWordDoc& doc = GetDocument();
    CCaret& caret = GetCaret();
    CTextPos position;
    switch (caret.GetMode())
    {
    case CaretMode::Caret:
        caret.Hide();
        position = caret.GetPosition();
        break;
    case CaretMode::Selection:
        caret.DeleteSelection(true);
        position = caret.GetPosition();
        break;
    case CaretMode::Object: position = {caret.GetLine(), caret.GetOffset() + 1}; break;
    case CaretMode::None: break;
    }
    if (g_DragSourcePos.line && !g_bRedrawSuspended)
        position = std::exchange(g_DragSourcePos, {});
    if (!position.line || !position.line->GetFrame())
        return nullptr;
    if (options.skipFieldMarker)
        SkipFieldMarkerBefore(position);

    CFrame& holder = *position.line->GetFrame();
    frame->SetOwner(holder.GetPage());
    if (options.point)
        frame->MoveTo(CRect(*options.point, frame->GetRect().Size()));
    CRect area = holder.GetRect();
    area.DeflateRect(holder.GetMargins());
    if (options.size)
    {
        area.right = area.left + std::min(area.Width(), options.size->Width());
        area.bottom = area.top + std::min(area.Height(), options.size->Height());
    }
    if (holder.IsBody() && holder.HasFlag(FrameFlag::AutoHeight) && area.Height() < area.Width())
        area.bottom = area.top + area.Width();
    const bool fits =
        (!options.size && !options.point && !doc.IsWebLayout()) || (IsResizeImageSet(*this) && !g_bRedrawSuspended);
    if (picture && fits)
        picture->FitInto(area);
    // A web page's cell grows to hold the object, as a browser's would; the widening is undone with the insertion.
    if (CTableCell* cell = holder.GetTableCell(); cell && doc.IsWebLayout())
        GetTableEditor().WidenCellForObject(*cell, frame->GetOuterWidth());

    CFrame& placed = InsertAnchorCell(*position.line, position.offset, std::move(frame), true);
    if (CTavoView* view = GetView(); view && !IsTextMode())
        view->EnterTextMode(ShowCaretMode::No);
    CLine* line = placed.GetAnchorLine();
    if (line)
        caret.MoveTo(line, placed.GetAnchorIndex() + 1, CaretMode::Caret, CaretSync::All);
    RelayoutEditedLines(doc, line, line);
    caret.Show();
    return &placed;
}

CFrame* CCmdEngine::InsertFloatingFrame(std::unique_ptr<CFrame> frame, const InsertFrameOptions& options,
                                        CPictureFrame* picture)
{
    CTavoWordDoc& doc = GetDocument();
    CPage* page = GetCurrentPage();
    if (!page)
        return nullptr;
    frame->SetOwner(page);
    if (options.point)
        frame->MoveTo(CRect(*options.point, frame->GetRect().Size()));
    else if (options.size)
        frame->SetRect(*options.size);
    else if (picture)
        picture->SetNaturalSize(doc.GetPictures(), IsResizeImageSet(*this));

    const CRect pageRect(CPoint(), page->GetPaperSize());
    CRect area = pageRect;
    if (options.displacement)
        area.OffsetRect(*options.displacement);
    area.OffsetRect(std::max<int>(pageRect.left - area.left, 0), std::max<int>(pageRect.top - area.top, 0));
    if (picture && !doc.IsWebLayout())
        picture->FitInto(area);
    if (!options.size && !options.point)
    {
        CRect visible = page->GetPaperSize().cx > 0 ? pageRect : CRect();
        if (const CTavoView* view = GetView())
        {
            CRect client;
            ::GetClientRect(view->GetSafeHwnd(), &client);
            visible &= ClientToPageRect(*page, client);
        }
        const CSize size = frame->GetRect().Size();
        CPoint corner(visible.left + (visible.Width() - size.cx) / 2, visible.top + (visible.Height() - size.cy) / 2);
        corner.x = std::max<int>(corner.x, 0);
        corner.y = std::max<int>(corner.y, 0);
        if (options.displacement)
            corner += *options.displacement;
        frame->MoveTo(CRect(corner, frame->GetRect().Size()));
    }

    CFrame& placed = PlaceFrame(*page, std::move(frame), FramePlacement::Floating, PositionBase::Page);
    ClearSelection();
    if (CTavoView* view = GetView())
        view->EnterObjectMode();
    GetSelFrames().AddHead(&placed);
    InvalidateFrame(doc, placed);
    return &placed;
}

// ---- Selections of objects

bool CCmdEngine::DeselectSplitTables()
{
    CFramePtrList& selection = GetSelFrames();
    bool dropped = false;
    for (int index = selection.GetCount() - 1; index >= 0; --index)
    {
        CFrame* frame = selection.GetAt(index);
        if (!frame->IsTable() || !frame->IsInline())
            continue;
        CLine* line = frame->GetAnchorLine();
        const int at = frame->GetAnchorIndex();
        const CCharCell* before = line ? line->GetCellAt(at - 1) : nullptr;
        const CCharCell* after = line ? line->GetCellAt(at + 1) : nullptr;
        const CCharCell* own = line ? line->GetCellAt(at) : nullptr;
        // A part of a split table stands between anchors of the same table.
        const auto isSameTable = [&](const CCharCell* cell) {
            return own && cell && cell->IsAnchor() && cell->code == own->code;
        };
        if (isSameTable(before) || isSameTable(after))
        {
            selection.Remove(frame);
            dropped = true;
        }
    }
    if (dropped && GetCaret().GetMode() == CaretMode::Object)
        GetCaret().SetMode(CaretMode::None);
    return dropped;
}

void CCmdEngine::DrawAnchorMarker(CDC& dc, const CFrame& frame, AnchorMarkers markers)
{
    CLine* line = frame.GetAnchorLine();
    if (!line || !line->GetCellAt(frame.GetAnchorIndex()) || !line->GetFrame() || !line->GetPage())
        return;
    const CFrame& holder = *line->GetFrame();
    CTavoWordDoc& doc = GetDocument();
    const int x = GetCharXInLine(doc, *line, frame.GetAnchorIndex());
    const int halfGap = GetLineSpacingBelow(doc, *line) / 2;
    const CRect& rect = holder.GetRect();
    const CPoint onPage = holder.IsVertical() ? CPoint(rect.right - halfGap - line->GetY(), rect.top + x)
                                              : CPoint(rect.left + x, rect.top + line->GetY() + halfGap);
    const CPoint client = PageToClientPoint(*line->GetPage(), onPage);
    CRect marker(client - kAnchorMarkerHalf, client + kAnchorMarkerHalf);
    if (markers == AnchorMarkers::Draw)
    {
        dc.FillSolidRect(marker, kAnchorMarkerColor);
        return;
    }
    marker = CRect(client, client);
    marker.InflateRect(kAnchorMarkerReach, kAnchorMarkerReach);
    if (CTavoView* view = GetView())
        view->InvalidateRect(marker, false);
}

// ---- Going to objects

CFrame* CCmdEngine::FindObjectFrame(ObjectKind kind, int count, int step, SearchDirection direction)
{
    CTavoWordDoc& doc = GetDocument();
    const std::vector<CFrame*> frames = CollectPageFrames(doc, kind);
    if (frames.empty())
        return nullptr;
    if (count > 0 && step == 0)
        return frames[std::min<size_t>(count, frames.size()) - 1];

    // The place to search from: the selected frame, else the caret, else the current page.
    int pageNumber = 0;
    CPoint point;
    CFrame* selected = GetSelFrames().GetHeadFrame();
    const CCaret& caret = GetCaret();
    if (selected && selected->GetPage())
    {
        pageNumber = selected->GetPage()->GetNumber();
        point = CPoint(selected->GetRect().left, selected->GetRect().bottom);
    }
    else if (CLine* line = caret.IsInText() ? caret.GetSelectionStart().line : nullptr; line && line->GetPage())
    {
        const CFrame& holder = *line->GetFrame();
        const int x = GetCharXInLine(doc, *line, caret.GetSelectionStart().offset);
        pageNumber = line->GetPage()->GetNumber();
        point = holder.IsVertical() ? CPoint(holder.GetRect().right - line->GetY(), holder.GetRect().top + x)
                                    : CPoint(holder.GetRect().left + x, holder.GetRect().top + line->GetY());
    }
    else if (const CPage* page = GetCurrentPage())
    {
        pageNumber = page->GetNumber();
    }

    const auto isAfter = [&](const CFrame& frame) {
        const int number = frame.GetPage() ? frame.GetPage()->GetNumber() : 0;
        const CRect& rect = frame.GetRect();
        return number > pageNumber ||
               (number == pageNumber && (rect.bottom > point.y || (rect.bottom == point.y && rect.left > point.x)));
    };
    const auto isBefore = [&](const CFrame& frame) {
        const int number = frame.GetPage() ? frame.GetPage()->GetNumber() : 0;
        const CRect& rect = frame.GetRect();
        return number < pageNumber ||
               (number == pageNumber && (rect.bottom < point.y || (rect.bottom == point.y && rect.left < point.x)));
    };
    const int last = static_cast<int>(frames.size()) - 1;
    // A count of N forward is the N-th object after the place, as "+N" is the N-th page after it: the next object
    // is the first step.
    if (direction == SearchDirection::Forward)
    {
        for (int index = 0; index <= last; ++index)
        {
            if (frames[index] != selected && isAfter(*frames[index]))
                return frames[std::clamp(count > 0 ? index + (count - 1) * step : index, 0, last)];
        }
        return nullptr;
    }
    for (int index = last; index >= 0; --index)
    {
        if (frames[index] != selected && isBefore(*frames[index]))
            return frames[index];
    }
    return nullptr;
}

void CCmdEngine::SelectFrameAndShow(CFrame& frame)
{
    CTavoView* view = GetView();
    if (view && IsTextMode())
        view->EnterObjectMode();
    if (const CScopedViewDC dc{*this})
        DrawObjectTracker(*dc, GetSelFrames(), AnchorMarkers::Erase);
    GetSelFrames().RemoveAll();
    if (const CPage* page = frame.GetPage();
        page && (page->GetNumber() < GetFirstVisiblePage() || page->GetNumber() > GetLastVisiblePage()))
        GoToPage(page->GetNumber());
    GetSelFrames().AddTail(&frame);
    if (const CScopedViewDC dc{*this})
        DrawObjectTracker(*dc, GetSelFrames(), AnchorMarkers::Draw);
}
