#include "control/view/TavoView.h"
#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/ObjectRecords.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/caret/Caret.h"
#include "framework/gdi/DC.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "model/frame/Frame.h"
#include "model/page/Page.h"
#include "tables/CellProps.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/TableEditor.h"
#include "tables/TableFrames.h"
#include "ui/tracker/ObjectTracker.h"

namespace
{
constexpr int kStepsPerInch = 8; // the edge band for scrolling is an eighth of an inch
constexpr int kBorderPenWidth = 4;
constexpr COLORREF kOnBorderColour = RGB(194, 183, 114);
constexpr COLORREF kEraserColour = RGB(0, 128, 128);

// The pens, brush and raster operation of one pen or eraser drag; everything is put back when it ends.
class CTablePenFeedback
{
public:
    CTablePenFeedback(CDC& dc, bool eraser)
        : m_dc(dc), m_eraser(eraser),
          m_linePen(eraser ? ::CreatePen(PS_SOLID, kBorderPenWidth, kEraserColour) : ::CreatePen(PS_DOT, 1, 0)),
          m_borderPen(eraser ? nullptr : ::CreatePen(PS_SOLID, kBorderPenWidth, kOnBorderColour)),
          m_oldPen(::SelectObject(dc, m_linePen)), m_oldBrush(::SelectObject(dc, ::GetStockObject(NULL_BRUSH))),
          m_oldRop(::SetROP2(dc, R2_XORPEN)), m_oldMode(::SetBkMode(dc, OPAQUE)),
          m_oldBack(::SetBkColor(dc, RGB(255, 255, 255)))
    {
    }
    CTablePenFeedback(const CTablePenFeedback&) = delete;
    CTablePenFeedback& operator=(const CTablePenFeedback&) = delete;
    ~CTablePenFeedback()
    {
        ::SetBkColor(m_dc, m_oldBack);
        ::SetBkMode(m_dc, m_oldMode);
        ::SetROP2(m_dc, m_oldRop);
        ::SelectObject(m_dc, m_oldBrush);
        ::SelectObject(m_dc, m_oldPen);
        ::DeleteObject(m_linePen);
        if (m_borderPen)
            ::DeleteObject(m_borderPen);
    }

    // The pen shows whether the stroke lies on a border of the cell.
    void SelectFor(StrokeMode mode)
    {
        if (!m_eraser)
            ::SelectObject(m_dc, mode == StrokeMode::PenOnBorder ? m_borderPen : m_linePen);
    }

    void Draw(CPoint from, CPoint to, bool line)
    {
        if (line)
        {
            ::MoveToEx(m_dc, from.x, from.y, nullptr);
            ::LineTo(m_dc, to.x, to.y);
            return;
        }
        const CRect box = CRect(from, to).Normalized();
        ::Rectangle(m_dc, box.left, box.top, box.right, box.bottom);
    }

private:
    CDC& m_dc;
    bool m_eraser;
    HPEN m_linePen;
    HPEN m_borderPen;
    HGDIOBJ m_oldPen;
    HGDIOBJ m_oldBrush;
    int m_oldRop;
    int m_oldMode;
    COLORREF m_oldBack;
};

CTable* TableUnderPress(const CObjectTracker& tracker)
{
    return tracker.frame && tracker.frame->IsTable() ? tracker.frame->GetTable() : nullptr;
}
} // namespace

bool CCmdEngine::TrackTablePen(CDC& dc, CObjectTracker& tracker)
{
    const ObjectSubMode subMode = GetSubMode();
    if (!IsObjectMode() || (subMode != ObjectSubMode::TablePen && subMode != ObjectSubMode::TableEraser) ||
        !tracker.page || !pDoc)
        return false;
    CPage& page = *tracker.page;
    CTableEditor& editor = GetTableEditor();
    CTablePenStroke& stroke = editor.GetPenStroke();
    const bool eraser = subMode == ObjectSubMode::TableEraser;
    const CSize step(GetDpiX() / kStepsPerInch, GetDpiY() / kStepsPerInch);
    int insetX = step.cx;

    stroke = CTablePenStroke();
    stroke.mode = eraser ? StrokeMode::Eraser : StrokeMode::Pen;
    const CPoint press = tracker.docPoint;
    CPoint last = press;
    CPoint shownStart = press;
    CPoint shownEnd = press;
    bool shownAsLine = false;
    bool moved = false;
    bool cancelled = false;
    bool snapped = false; // the stroke would change the table
    CTable* table = nullptr;
    {
        CTablePenFeedback feedback(dc, eraser);
        StrokeMode penMode = stroke.mode;
        while (tracker.GetNextInput() && tracker.message != WM_LBUTTONUP)
        {
            if (tracker.key == TrackerKey::Escape)
            {
                cancelled = true;
                break;
            }
            if (tracker.key != TrackerKey::None)
            {
                tracker.key = TrackerKey::None;
                continue;
            }
            CPoint point = tracker.clientPoint;
            ::DPtoLP(dc, &point, 1);
            table = TableUnderPress(tracker);
            if (eraser && !table)
            {
                if (moved)
                    feedback.Draw(shownStart, shownEnd, shownAsLine);
                // Destroy the pens before the view repaints.
                tracker.moved = false;
                if (CTavoView* view = GetView())
                    view->EnterTextMode(ShowCaretMode::No);
                else
                    SetSubMode(ObjectSubMode::None);
                return false;
            }
            if (point == last)
                continue;
            if (GetViewOptions().GetZoomFit() == ZoomFitMode::TextWidth)
                insetX = 0;

            stroke.kind = StrokeKind::None;
            stroke.mode = eraser ? StrokeMode::Eraser : StrokeMode::Pen;
            stroke.start = ClientToPagePoint(page, press);
            stroke.end = ClientToPagePoint(page, point);
            stroke.startCell = table ? table->HitTest(stroke.start) : nullptr;
            snapped = stroke.startCell && table->SnapStroke(stroke);

            if (moved)
                feedback.Draw(shownStart, shownEnd, shownAsLine);
            if (!eraser && stroke.mode != penMode)
            {
                penMode = stroke.mode;
                feedback.SelectFor(penMode);
            }
            if (!IsPointInClient(point, CSize(insetX, step.cy)))
            {
                const CPoint towards(press.x > insetX ? point.x + insetX : point.x - insetX,
                                     press.y > step.cy ? point.y + step.cy : point.y - step.cy);
                AutoScroll(dc, towards, step);
            }
            moved = true;
            shownStart = PageToClientPoint(page, stroke.start);
            shownEnd = PageToClientPoint(page, stroke.end);
            shownAsLine = table != nullptr;
            feedback.Draw(shownStart, shownEnd, shownAsLine);
            last = point;
        }
        if (moved)
            feedback.Draw(shownStart, shownEnd, shownAsLine);
    }
    tracker.moved = moved;
    if (!moved || cancelled)
        return false;

    if (table)
    {
        if (snapped && !table->GetFrame().IsProtected())
            table->ApplyStroke(*pDoc, stroke);
        return true;
    }

    // A stroke over empty page space draws a table of one cell.
    editor.GetNewTableSettings().placement = TablePlacement::Floating;
    editor.LeaveTable();
    editor.NewTableId();
    editor.GetNewTableSettings().size = {.rows = 1, .columns = 1};
    const CRect rect = CRect(ClientToPagePoint(page, shownStart), ClientToPagePoint(page, shownEnd)).Normalized();
    if (CFrame* frame = CreateTableByRect(page, rect))
    {
        if (CTable* created = frame->GetTable(); created && created->GetFirstCell())
            SetCellBordersFromPen(*created->GetFirstCell());
        if (!g_bProtectUndo)
            GetUndoManager().AddUndo(UndoAction::PlaceObjects, CUndoManager::CapturePlacedObject(*frame));
        InvalidateFrame(*pDoc, *frame);
    }
    if (CTavoView* view = GetView())
        view->EnterObjectMode();
    bPrevReshape = GetSubMode();
    bReshape = ObjectSubMode::TablePen;
    return true;
}

CFrame* CCmdEngine::CreateTableByRect(CPage& page, const CRect& rect)
{
    if (!pDoc)
        return nullptr;
    CTableEditor& editor = GetTableEditor();
    const NewTableSettings& settings = editor.GetNewTableSettings();
    std::unique_ptr<CFrame> created = editor.CreateFloatingTable(page, settings.tableId, rect, settings.size);
    if (!created)
        return nullptr;
    CFrame& frame = PlaceFrame(page, std::move(created), FramePlacement::Floating, PositionBase::Paragraph);

    CTable* table = frame.GetTable();
    if (table)
    {
        ApplyTableBorders(*table, InitCellPropsFromFormat(GetEditorOptions().GetDefaultTableFormat()));
        if (frame.GetWrapMode() != WrapMode::None)
        {
            RebuildPageWrapList(page);
            RelayoutPage(*pDoc, page);
        }
    }
    if (CTavoView* view = GetView())
    {
        view->EnterTextMode(ShowCaretMode::No);
        view->SetStickyMode(false);
    }
    if (!table)
        return &frame;

    ScaleTableToRect(*pDoc, frame, frame.GetRect());
    editor.UpdateChangedCells(TableRelayout::Yes);
    if (editor.SetCurrentTable(frame))
    {
        if (CTableCell* first = table->GetFirstCell())
            GetCaret().SetToFrame(&first->GetFrame());
        GetCaret().Show();
        pDoc->MarkModified();
    }
    return &frame;
}
