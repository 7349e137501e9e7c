#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/ControlOptions.h"
#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "drawing/shape/Shape.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "engine/objects/HitZone.h"
#include "engine/text/LineHelpers.h"
#include "framework/core/Numeric.h"
#include "layout/measure/LineGeometry.h"
#include "model/field/Field.h"
#include "model/field/FieldList.h"
#include "model/format/QuickStyle.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "model/text/TextRange.h"
#include "tables/TableEditor.h"
#include "ui/tracker/ObjectTracker.h"

namespace
{
constexpr int kHandleTwips = 68;         // at 100 percent on the screen
constexpr int kHandleHitPixels = 3;      // a handle is hit this near
constexpr int kQuickRejectMargin = 300;  // twips around a frame beyond which nothing of it is hit
constexpr int kAnchoredObjectReach = 60; // twips around an object anchored in text
constexpr int kPercent = 100;
constexpr int kMemosShownAsLinks = 2; // the ShowMemoType value under which a memo is no link

// Recomputed on each hit test; the handles and the resize code use them too.
int g_handlePixels = 5;
int g_handleTolerance = kHandleTwips;

int TwipsForPixels(const CCmdEngine& engine, int pixels)
{
    return MulDiv(pixels, kTwipsPerInch * kPercent, std::max(engine.GetZoom() * engine.GetDpiX(), 1));
}

HitZone TextZone(const CFrame& frame)
{
    return frame.IsVertical() ? HitZone::VerticalText : HitZone::Text;
}

HitZone ObjectZone(const CFrame& frame)
{
    return frame.IsInline() ? HitZone::InlineObject : HitZone::FloatingObject;
}

bool IsOnPage(const CFrame& frame, const CPage& page)
{
    return frame.GetPage() == &page;
}

// Whether the view keeps a drawing tool after each object it draws.
bool IsSticky(const CCmdEngine& engine)
{
    const CTavoView* view = engine.GetView();
    return view && view->IsStickyMode();
}

bool SelectsTextBoxOnClick()
{
    return GetEditorOptions().edit.textBoxClick == EditorSettings::Edit::TextBoxClick::SelectsBox;
}

// The innermost object anchored in the frame's lines under the point, or null.
CFrame* FindAnchoredObject(CTavoWordDoc& doc, const CFrame& frame, CPoint point, int depth = 0)
{
    constexpr int kMaxNesting = 16;
    if (!frame.HasTextLines() || depth > kMaxNesting)
        return nullptr;
    for (CLine* line = frame.GetFirstLine(); line && line->GetFrame() == &frame; line = line->GetNext())
    {
        if (!line->HasFlag(LineFlag::HasAnchors) && !line->NeedsLayout())
            continue;
        for (const CCharCell& cell : line->GetCells())
        {
            if (!cell.IsAnchor())
                continue;
            CFrame* object = cell.GetObjectFrame(doc);
            // An object behind the text is taken only where no text covers it, which the hit test decides.
            if (!object || object == &frame || (object->IsFloating() && object->IsBehindText()) ||
                !object->HitTest(point, kAnchoredObjectReach))
                continue;
            CFrame* inner = FindAnchoredObject(doc, *object, point, depth + 1);
            return inner ? inner : object;
        }
    }
    return nullptr;
}
} // namespace

int GetHandlePixels()
{
    return g_handlePixels;
}

int GetHandleTolerance()
{
    return g_handleTolerance;
}

// ---- The hit test

bool CCmdEngine::HitTest(CObjectTracker& tracker)
{
    CTavoWordDoc& doc = GetDocument();
    g_handlePixels = MulDiv(kHandleTwips, GetDpiX(), kTwipsPerInch);
    g_handleTolerance = TwipsForPixels(*this, g_handlePixels);
    tracker.handle = CObjectTracker::kNoHandle;
    tracker.zone = HitZone::None;
    tracker.frame = nullptr;

    tracker.page = PageFromPoint(tracker.docPoint, false);
    if (!tracker.page)
        return false;
    CPage& page = *tracker.page;
    tracker.pagePoint = ClientToPagePoint(page, tracker.docPoint);
    if (const CTavoView* view = GetView(); view && view->IsPreview() && view->IsMagnifier())
    {
        tracker.zone = HitZone::Preview;
        return true;
    }

    if (GetSubMode() == ObjectSubMode::Reshape && HitTestVertex(tracker))
        return true;
    if (GetSubMode() == ObjectSubMode::None && !IsTextMode() && !IsObjectMode())
        return false;
    if (HitTestHandle(tracker))
        return true;

    CCaret& caret = GetCaret();
    if (IsTextMode() && caret.IsSelection() && GetSubMode() == ObjectSubMode::None)
    {
        const CTextRange selection(caret.GetSelectionStart(), caret.GetPosition());
        if (CLine* line = LineUnderPointInRange(tracker.docPoint, selection.start, selection.end))
        {
            tracker.zone = HitZone::TextSelection;
            tracker.frame = line->GetFrame();
            return true;
        }
    }

    CFrame* frame = FrameUnderPagePoint(page, tracker.pagePoint, false);
    if (!frame)
    {
        frame = FrameUnderPagePoint(page, tracker.pagePoint, true);
        if (frame && !doc.IsMasterPageView() && IsOverBodyText(page, tracker))
            frame = nullptr;
    }

    if (frame && frame->IsTable())
    {
        tracker.frame = frame;
        tracker.zone = ObjectZone(*frame);
        if (GetSubMode() == ObjectSubMode::TablePen || GetSubMode() == ObjectSubMode::TableEraser)
            return true;
        if (HitTestTable(tracker))
        {
            const HitZone zone = tracker.zone;
            if (doc.IsEditLocked() &&
                (zone == HitZone::TableColumnBorder || zone == HitZone::TableRowBorder || IsObjectZone(zone)))
                tracker.zone = HitZone::None;
            return true;
        }
    }

    if (!frame)
        frame = FindFrameAtPagePoint(page, tracker.pagePoint, false);
    if (!frame)
    {
        tracker.zone = HitZone::None;
        return false;
    }
    tracker.frame = frame;
    tracker.zone = ObjectZone(*frame);
    if (frame->IsInline())
    {
        const CLine* anchor = frame->GetAnchorLine();
        if (anchor && anchor->GetFrame() && anchor->GetFrame()->IsProtected())
        {
            tracker.zone = HitZone::None;
            return true;
        }
    }
    return frame->HasTextLines() ? HitTextFrame(tracker, *frame) : HitObjectFrame(tracker, *frame);
}

// Whether the point lies over the body text rather than over a frame behind it.
bool CCmdEngine::IsOverBodyText(CPage& page, const CObjectTracker& tracker)
{
    // Plain containment: beside the body, in a margin, the frame behind the text is what the user sees.
    CFrame* body = FindFrameInList(page, page.GetBodyFrames(), tracker.pagePoint, {});
    const std::optional<CTextPos> position = body ? PositionFromPoint(*body, tracker.docPoint) : std::nullopt;
    if (!position || !position->line)
        return false;
    CLine& line = *position->line;
    const CRect& rect = body->GetRect();
    const int gap = GetLineSpacingBelow(GetDocument(), line);
    const std::vector<int>& positions = line.GetCellPositions();
    const int end = line.GetCellCount() < CountOf(positions) ? positions[line.GetCellCount()] : 0;
    const CPoint point = tracker.pagePoint;
    if (!body->IsVertical())
        return point.y <= rect.top + line.GetY() + gap && (end == 0 || point.x <= rect.left + end);
    return point.x >= rect.right - line.GetY() - gap && (end == 0 || point.y <= rect.top + end);
}

bool CCmdEngine::HitTextFrame(CObjectTracker& tracker, CFrame& frame)
{
    CTavoWordDoc& doc = GetDocument();
    if (GetQuickStyle())
    {
        tracker.zone = TextZone(frame);
        return true;
    }
    if (IsTextMode() && IsHyperlinkHit(frame, tracker.docPoint, tracker.keyFlags))
    {
        tracker.zone = HitZone::Hyperlink;
        return true;
    }
    const bool onBorder = frame.IsTextBox() && IsTextBoxBorderHit(frame, tracker.pagePoint);
    if (!onBorder)
    {
        if (IsTextMode() && frame.IsBody() && IsInSelectionBar(frame, tracker.pagePoint))
        {
            tracker.zone = HitZone::SelectionBar;
            return true;
        }
        if (IsTextMode() || (!SelectsTextBoxOnClick() && !IsSticky(*this)))
        {
            tracker.zone = TextZone(frame);
            return true;
        }
        if (!IsObjectMode() || !frame.IsTextBox())
        {
            tracker.zone = HitZone::None;
            return false;
        }
    }
    // The box is taken as an object.
    if (doc.IsEditLocked())
        tracker.zone = HitZone::None;
    return true;
}

bool CCmdEngine::HitObjectFrame(CObjectTracker& tracker, CFrame& frame)
{
    const bool isLink = IsTextMode() && IsHyperlinkHit(frame, tracker.docPoint, tracker.keyFlags);
    if (GetDocument().IsEditLocked())
    {
        tracker.zone = isLink ? HitZone::Hyperlink : HitZone::None;
        return true;
    }
    if (!IsObjectMode() && IsSticky(*this))
    {
        tracker.zone = HitZone::None;
        return false;
    }
    tracker.zone = isLink ? HitZone::Hyperlink : ObjectZone(frame);
    return true;
}

bool CCmdEngine::HitTestVertex(CObjectTracker& tracker)
{
    if (GetSelFrames().IsEmpty() || GetSubMode() != ObjectSubMode::Reshape || !IsObjectMode() || !tracker.page)
        return false;
    const CFramePtrList& selection = GetSelFrames();
    for (int index = selection.GetCount() - 1; index >= 0; --index)
    {
        CFrame* frame = selection.GetAt(index);
        if (!IsOnPage(*frame, *tracker.page))
            continue;
        if (const std::optional<int> vertex = frame->HitTestVertex(tracker.pagePoint, g_handleTolerance))
        {
            tracker.zone = HitZone::Vertex;
            tracker.handle = *vertex;
            tracker.frame = frame;
            return true;
        }
    }
    return false;
}

bool CCmdEngine::HitTestHandle(CObjectTracker& tracker)
{
    if (!tracker.page)
        return false;
    const int tolerance = TwipsForPixels(*this, kHandleHitPixels);
    const CFramePtrList& selection = GetSelFrames();
    for (int index = selection.GetCount() - 1; index >= 0; --index)
    {
        CFrame* frame = selection.GetAt(index);
        if (!IsOnPage(*frame, *tracker.page))
            continue;
        const FrameHandle handle = frame->HitTestHandle(tracker.pagePoint, tolerance);
        if (handle == FrameHandle::None)
            continue;
        tracker.zone = static_cast<HitZone>(handle);
        tracker.handle = static_cast<int>(handle);
        tracker.frame = frame;
        tracker.pagePoint = GetHandlePoint(frame->GetRect(), handle);
        tracker.docPoint = PageToClientPoint(*tracker.page, tracker.pagePoint);
        return true;
    }
    return false;
}

// Where a handle sits exactly: edge handles at the middle of their edge.
CPoint CCmdEngine::GetHandlePoint(const CRect& rect, FrameHandle handle)
{
    const int middleX = (rect.left + rect.right) >> 1;
    const int middleY = (rect.top + rect.bottom) >> 1;
    switch (handle)
    {
    case FrameHandle::Left: return {rect.left, middleY};
    case FrameHandle::Right: return {rect.right, middleY};
    case FrameHandle::Top: return {middleX, rect.top};
    case FrameHandle::Bottom: return {middleX, rect.bottom};
    case FrameHandle::TopLeft: return rect.TopLeft();
    case FrameHandle::TopRight: return {rect.right, rect.top};
    case FrameHandle::BottomRight: return rect.BottomRight();
    case FrameHandle::BottomLeft: return {rect.left, rect.bottom};
    case FrameHandle::None: break;
    }
    return rect.TopLeft();
}

bool CCmdEngine::HitTestTable(CObjectTracker& tracker)
{
    CFrame* table = tracker.frame;
    if (!table || !tracker.page)
        return false;
    CTableEditor& editor = GetTableEditor();
    const bool hasContent = table->GetTable() != nullptr;
    if (hasContent && (IsTextMode() || !IsSticky(*this)))
    {
        if (table->HasFlag(FrameFlag::Hyperlink))
        {
            tracker.zone = HitZone::Hyperlink;
            return true;
        }
        CFrame* previous = editor.GetCurrentTable() ? &editor.GetCurrentTable()->GetFrame() : nullptr;
        editor.SetCurrentTable(*table);
        const TableHit hit = editor.HitTest(*tracker.page, tracker.pagePoint);
        if (previous && CFrame::IsLive(previous))
            editor.SetCurrentTable(*previous);
        switch (hit.zone)
        {
        case TableHitZone::RowStrip: tracker.zone = HitZone::TableRowSelect; return true;
        case TableHitZone::ColumnStrip: tracker.zone = HitZone::TableColumnSelect; return true;
        case TableHitZone::ColumnBorder: tracker.zone = HitZone::TableColumnBorder; return true;
        case TableHitZone::CellStrip: tracker.zone = HitZone::TableCellSelect; return true;
        case TableHitZone::RowBorder:
            if (hit.cell)
            {
                tracker.zone = HitZone::TableRowBorder;
                return true;
            }
            break;
        case TableHitZone::Inside:
            if (hit.cell)
            {
                CFrame& cellFrame = hit.cell->GetFrame();
                const bool isLink = !GetQuickStyle() && IsHyperlinkHit(cellFrame, tracker.docPoint, tracker.keyFlags);
                if (isLink)
                    tracker.frame = &cellFrame;
                tracker.zone = isLink ? HitZone::Hyperlink : TextZone(cellFrame);
                return true;
            }
            break;
        case TableHitZone::None: break;
        }
    }

    if (CFrame* cellFrame = table->TableHitTest(tracker.pagePoint);
        cellFrame && cellFrame->HitTest(tracker.pagePoint, 0))
    {
        if (GetQuickStyle())
        {
            tracker.zone = TextZone(*cellFrame);
            return true;
        }
        if (IsHyperlinkHit(*cellFrame, tracker.docPoint, tracker.keyFlags))
        {
            tracker.frame = cellFrame;
            tracker.zone = HitZone::Hyperlink;
            return true;
        }
        if (IsTextMode() || !IsSticky(*this))
        {
            tracker.frame = cellFrame;
            tracker.zone = TextZone(*cellFrame);
            return true;
        }
    }
    if (!IsObjectMode() && IsSticky(*this))
        return false;
    tracker.frame = table;
    tracker.zone = ObjectZone(*table);
    return true;
}

// ---- Questions about one frame

bool CCmdEngine::IsHyperlinkHit(CFrame& frame, CPoint client, UINT keys)
{
    CTavoWordDoc& doc = GetDocument();
    if (!doc.IsEditLocked() && !(keys & MK_CONTROL))
        return false;
    if (frame.HasTextLines())
    {
        if (const std::optional<CTextPos> position = PositionFromPoint(frame, client); position && position->line)
        {
            if (const int fieldId = GetFieldIdAt(*position); fieldId != 0)
            {
                const CField* field = doc.GetFields().FindById(fieldId);
                const auto* link = dynamic_cast<const CFieldHyper*>(field);
                const CTavoXCtrl* control = GetView() ? GetView()->GetControl() : nullptr;
                const bool memosHidden = control && control->GetOptions().ShowMemoType == kMemosShownAsLinks;
                return !(link && link->IsMemo() && memosHidden);
            }
        }
    }
    return frame.HasFlag(FrameFlag::Hyperlink);
}

bool CCmdEngine::IsTextBoxBorderHit(CFrame& frame, CPoint point)
{
    if (!IsTextMode() && !IsObjectMode() && IsSticky(*this))
        return false;
    const CRect& rect = frame.GetRect();
    // A plain text box carries a shape without an outline; its border is the band around its rectangle.
    if (const CShape* shape = frame.GetShape(); shape && shape->GetType() != ShapeType::ShapeNone)
        return shape->HitTestPath(CPoint(point.x - rect.left, point.y - rect.top), ShapeHitArea::EdgesOnly, frame);
    const int reach = g_handleTolerance;
    const int inside = reach >> 1;
    const auto within = [&](int left, int top, int right, int bottom) {
        return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
    };
    return within(rect.left - reach, rect.top - reach, rect.right + reach, rect.top + inside) ||
           within(rect.left - reach, rect.bottom - inside, rect.right + reach, rect.bottom + reach) ||
           within(rect.left - reach, rect.top - reach, rect.left + inside, rect.bottom + reach) ||
           within(rect.right - inside, rect.top - reach, rect.right + reach, rect.bottom + reach);
}

bool CCmdEngine::IsInSelectionBar(const CFrame& frame, CPoint point)
{
    if (!frame.IsBody())
        return false;
    return frame.IsVertical() ? point.y < frame.GetRect().top : point.x < frame.GetRect().left;
}

bool CCmdEngine::IsPointInFrame(CFrame& frame, CPoint point, FrameHitOptions options)
{
    CCaret& caret = GetCaret();
    if (options.selectionBar)
        caret.SetMarginSelect(false);
    const CRect& rect = frame.GetRect();
    if (options.bodyMode && frame.IsBody())
    {
        if (point.x < rect.left)
        {
            if (options.selectionBar && !frame.IsVertical())
                caret.SetMarginSelect(true);
            return true;
        }
        if (point.y < rect.top)
        {
            if (options.selectionBar && frame.IsVertical())
                caret.SetMarginSelect(true);
            return true;
        }
        if (!frame.GetNext())
            return true;
    }
    CRect reach = rect;
    reach.InflateRect(kQuickRejectMargin, kQuickRejectMargin);
    if (!reach.PtInRect(point))
        return false;

    if (frame.IsGroup())
        return frame.HitTest(point, 0);
    if (frame.IsTextBox())
    {
        if (options.textArea)
        {
            CRect area(rect.left + frame.GetInsets().left, rect.top + frame.GetInsets().top,
                       rect.right - frame.GetInsets().right, rect.bottom - frame.GetInsets().bottom);
            area.InflateRect(g_handleTolerance, g_handleTolerance);
            return area.PtInRect(point);
        }
        if (frame.GetShape())
            return frame.HitTest(point, g_handleTolerance);
    }
    else if (frame.IsFigure())
    {
        return frame.HitTest(point, g_handleTolerance);
    }
    CRect grown = rect;
    grown.InflateRect(g_handleTolerance, g_handleTolerance);
    return grown.PtInRect(point);
}

// ---- Frames under a point

CFrame* CCmdEngine::FrameUnderClientPoint(CPoint client, bool selectionBar)
{
    CPage* page = PageFromPoint(client, false);
    return page ? FindFrameAtPagePoint(*page, ClientToPagePoint(*page, client), selectionBar) : nullptr;
}

CFrame* CCmdEngine::FrameUnderPagePoint(CPage& page, CPoint point, bool behindText)
{
    CTavoWordDoc& doc = GetDocument();
    const auto refine = [&](CFrame* frame) -> CFrame* {
        if (frame->IsTextBox())
        {
            if (CFrame* inner = FindAnchoredObject(doc, *frame, point))
                return inner;
        }
        else if (CFrame* cell = frame->IsTable() ? frame->TableHitTest(point) : nullptr)
        {
            if (CFrame* inner = GetTableEditor().FindObjectInCell(*cell, point))
                return inner;
        }
        return frame;
    };
    CFrameList& floating = doc.GetFloatingFrames();
    for (CFrame* frame = floating.GetTail(); frame; frame = frame->GetPrev())
    {
        if (IsOnPage(*frame, page) && !frame->IsInline() && frame->IsBehindText() == behindText &&
            IsPointInFrame(*frame, point))
            return refine(frame);
    }
    if (behindText)
        return nullptr;
    for (CFrame* frame = floating.GetTail(); frame; frame = frame->GetPrev())
    {
        if (IsOnPage(*frame, page) && frame->IsInline() && IsPointInFrame(*frame, point))
            return refine(frame);
    }
    for (CFrame* frame = page.GetPageFrames().GetTail(); frame; frame = frame->GetPrev())
    {
        if (IsPointInFrame(*frame, point))
            return refine(frame);
    }
    return nullptr;
}

CFrame* CCmdEngine::FindFrameAtPagePoint(CPage& page, CPoint point, bool selectionBar)
{
    CFrameList& floating = GetDocument().GetFloatingFrames();
    for (const HitLayer layer : {HitLayer::InFront, HitLayer::InText, HitLayer::BehindText})
    {
        if (CFrame* frame = FindFloatingFrameAt(page, floating, point, layer))
            return frame;
    }
    for (CFrame* frame = page.GetPageFrames().GetTail(); frame; frame = frame->GetPrev())
    {
        if (CFrame* found = FrameAtPoint(page, *frame, point, {}))
            return found;
    }
    return FindFrameInList(page, page.GetBodyFrames(), point, {.bodyMode = true, .selectionBar = selectionBar});
}

CFrame* CCmdEngine::FindFrameInList(CPage& page, CFrameList& frames, CPoint point, FrameHitOptions options)
{
    if (options.bodyMode)
    {
        for (CFrame* frame = frames.GetHead(); frame; frame = frame->GetNext())
        {
            if (CFrame* found = FrameAtPoint(page, *frame, point, options))
                return found;
        }
        return nullptr;
    }
    for (CFrame* frame = frames.GetTail(); frame; frame = frame->GetPrev())
    {
        if (CFrame* found = FrameAtPoint(page, *frame, point, options))
            return found;
    }
    return nullptr;
}

CFrame* CCmdEngine::FindFloatingFrameAt(CPage& page, CFrameList& frames, CPoint point, HitLayer layer)
{
    for (CFrame* frame = frames.GetTail(); frame; frame = frame->GetPrev())
    {
        if (!IsOnPage(*frame, page))
            continue;
        const bool wanted = layer == HitLayer::InText       ? frame->IsInline()
                            : layer == HitLayer::BehindText ? !frame->IsInline() && frame->IsBehindText()
                                                            : !frame->IsInline() && !frame->IsBehindText();
        if (!wanted)
            continue;
        if (CFrame* found = FrameAtPoint(page, *frame, point, {}))
            return found;
    }
    return nullptr;
}

CFrame* CCmdEngine::FrameAtPoint(CPage& page, CFrame& frame, CPoint point, FrameHitOptions options)
{
    (void)page;
    if (frame.IsTable())
        return frame.TableHitTest(point);
    if (!frame.HasTextLines())
        return nullptr;
    const CLine* first = frame.GetFirstLine();
    options.textArea = true;
    if (!first || !first->IsPlaced() || !IsPointInFrame(frame, point, options))
        return nullptr;
    CFrame* inner = FindAnchoredObject(GetDocument(), frame, point);
    return inner ? inner : &frame;
}

CFrame* CCmdEngine::FindObjectAnchoredIn(const CFrame& frame, CPoint point)
{
    return FindAnchoredObject(GetDocument(), frame, point);
}
