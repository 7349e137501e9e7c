// Changing drawn objects: reshaping, aligning, sizing, mirroring, round corners and curves, the autoshape galleries,
// and the line, arrow and colour pickers of the drawing bar.

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "drawing/DrawDefaults.h"
#include "drawing/dialogs/DlgRoundRatio.h"
#include "drawing/figure/DrawPoly.h"
#include "drawing/figure/DrawRoundRect.h"
#include "drawing/style/LineStyle.h"
#include "drawing/style/LineType.h"
#include "editsvc/undo/UndoManager.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/geometry/ScopedViewDC.h"
#include "framework/core/ScopeGuard.h"
#include "layout/flow/Redraw.h"
#include "model/dialogs/ObjectAlignDlg.h"
#include "model/dialogs/ObjectSizeDlg.h"
#include "model/frame/Frame.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/ViewIds.h"
#include "ui/frame/MainFrame.h"
#include "ui/pickers/BitmapMenu.h"
#include "ui/pickers/ColorPopup.h"

namespace
{
// The colour pop-ups open above their buttons, with this gap in pixels.
constexpr int kColorPopupGap = 7;

// The change-shape commands follow the autoshape commands at this distance, in the same order.
constexpr UINT kChangeShapeOffset = ID_CHANGE_SHAPE_FIRST - ID_AUTOSHAPE_FIRST;

// Bits of the arrow command's value, as the object commands take it.
constexpr int kStartArrowBit = 0x1;
constexpr int kEndArrowBit = 0x2;

// Whether "Align to paper" was ticked when the dialog last closed with OK; shared by all views.
bool g_bAlignToPaper = false;

bool IsReshapable(const CFrame* frame)
{
    return frame->Is(CFrameType::Polygon) || frame->Is(CFrameType::Pie);
}

CDrawRoundRect* FindRoundRect(const CFramePtrList& selection)
{
    for (const CFrame* frame : selection)
    {
        if (frame->Is(CFrameType::RoundRect))
        {
            if (auto* figure = dynamic_cast<CDrawRoundRect*>(frame->GetFigure()))
                return figure;
        }
    }
    return nullptr;
}

// The figure of the only selected frame when that is a polygon.
const CDrawPoly* GetOnlyPolygon(const CFramePtrList& selection)
{
    const CFrame* frame = selection.GetCount() == 1 ? selection.GetHeadFrame() : nullptr;
    return frame && frame->Is(CFrameType::Polygon) ? dynamic_cast<const CDrawPoly*>(frame->GetFigure()) : nullptr;
}

// Replaces each item of the categories menu by its gallery, under the item's own text. The galleries draw their items
// as long as the objects live, and the menu destroys their handles.
std::vector<std::unique_ptr<CBitmapMenu>> AddShapeGalleries(CMenuHandle categories, UINT commandOffset)
{
    std::vector<std::unique_ptr<CBitmapMenu>> galleries;
    for (int position = 0; position < categories.GetMenuItemCount(); ++position)
    {
        const UINT galleryId = categories.GetMenuItemID(position);
        auto gallery = std::make_unique<CBitmapMenu>();
        if (!gallery->CreatePopupMenu())
            continue;
        if (galleryId == ID_DRAW_TOOL_FIRST)
            gallery->LoadGrid(kBasicShapeGrid, ID_DRAW_TOOL_FIRST + commandOffset);
        else
            gallery->LoadAutoshapes(galleryId, galleryId + commandOffset);
        const CString text = categories.GetMenuString(position, MF_BYPOSITION);
        const auto handle = reinterpret_cast<UINT_PTR>(gallery->GetSafeHmenu());
        if (!categories.ModifyMenu(position, MF_BYPOSITION | MF_POPUP, handle, text))
            continue;
        gallery->ShareAsSubMenu();
        galleries.push_back(std::move(gallery));
    }
    return galleries;
}
} // namespace

// ---- Reshaping, aligning and sizing

void CTavoView::OnObjectReshape()
{
    if (const CScopedViewDC dc{*m_pEngine})
        m_pEngine->ToggleVertexEdit(*dc);
}

void CTavoView::OnUpdateObjectReshape(CCmdUI& command)
{
    const CFramePtrList& selection = m_pWordDoc->GetSelectedFrames();
    command.Enable(!m_pWordDoc->IsEditLocked() && std::ranges::any_of(selection, IsReshapable));
    command.SetCheck(m_pEngine->GetSubMode() == ObjectSubMode::Reshape);
}

void CTavoView::OnObjectAlign()
{
    const CScopeGuard takeFocus([this] { SetFocus(); });
    CObjectAlignDlg dialog(*this);
    dialog.SetToPaper(g_bAlignToPaper);
    if (dialog.DoModal() != IDOK)
        return;
    g_bAlignToPaper = dialog.IsToPaper();
    CFramePtrList& selection = m_pWordDoc->GetSelectedFrames();
    if (!g_bProtectUndo)
        m_pEngine->GetUndoManager().RecordObjectProperties(*m_pWordDoc, selection);
    InvalidateFrames(*m_pWordDoc, selection);
    if (selection.AlignFrames(*m_pWordDoc, dialog.GetHorizontal(), dialog.GetVertical(), dialog.IsToPaper()))
        m_pWordDoc->SetModifiedFlag(true);
    InvalidateFrames(*m_pWordDoc, selection);
}

void CTavoView::OnObjectSize()
{
    CFramePtrList& selection = m_pWordDoc->GetSelectedFrames();
    if (selection.IsEmpty())
        return;
    const CScopeGuard takeFocus([this] { SetFocus(); });
    const CPage* page = m_pEngine->GetCurrentPage();
    if (!page)
        page = selection.GetHeadFrame()->GetPage();
    CObjectSizeDlg dialog(selection, page ? page->GetPaperSize() : CSize(), *this);
    if (dialog.DoModal() != IDOK)
        return;
    if (!g_bProtectUndo)
        m_pEngine->GetUndoManager().RecordObjectProperties(*m_pWordDoc, selection);
    InvalidateFrames(*m_pWordDoc, selection);
    if (selection.ResizeFrames(*m_pWordDoc, dialog.GetWidth(), dialog.GetHeight()))
        m_pWordDoc->SetModifiedFlag(true);
    InvalidateFrames(*m_pWordDoc, selection);
}

void CTavoView::OnUpdateSeveralObjects(CCmdUI& command)
{
    command.Enable(!m_pWordDoc->IsEditLocked() && m_pWordDoc->GetSelectedFrames().GetCount() > 1);
}

// ---- Mirroring, round corners and curves

void CTavoView::OnObjectMirrorOrFlip(UINT commandId)
{
    const ArrangeKind kind = commandId == ID_OBJECT_MIRROR ? ArrangeKind::Mirror : ArrangeKind::Flip;
    if (m_pWordDoc->GetSelectedFrames().ArrangeFrames(*m_pWordDoc, kind))
        m_pWordDoc->SetModifiedFlag(true);
}

void CTavoView::OnUpdateObjectMirrorOrFlip(CCmdUI& command)
{
    const CFramePtrList& selection = m_pWordDoc->GetSelectedFrames();
    const bool allPictures = std::ranges::all_of(selection, [](const CFrame* frame) { return frame->IsPicture(); });
    command.Enable(!m_pWordDoc->IsEditLocked() && !selection.IsEmpty() && !allPictures);
}

void CTavoView::OnObjectRoundRatio()
{
    const CScopeGuard takeFocus([this] { SetFocus(); });
    CFramePtrList& selection = m_pWordDoc->GetSelectedFrames();
    const CDrawRoundRect* first = FindRoundRect(selection);
    CDlgRoundRatio dialog(first ? first->GetRoundRatio() : 0, *this);
    if (dialog.DoModal() == IDOK)
        selection.ArrangeFrames(*m_pWordDoc, ArrangeKind::RoundRatio, dialog.GetRatio());
}

void CTavoView::OnUpdateObjectRoundRatio(CCmdUI& command)
{
    command.Enable(FindRoundRect(m_pWordDoc->GetSelectedFrames()) != nullptr);
}

void CTavoView::OnObjectChangeToCurve()
{
    m_pWordDoc->GetSelectedFrames().ArrangeFrames(*m_pWordDoc, ArrangeKind::ToggleCurve);
}

void CTavoView::OnUpdateObjectChangeToCurve(CCmdUI& command)
{
    const CDrawPoly* polygon = GetOnlyPolygon(m_pWordDoc->GetSelectedFrames());
    command.Enable(polygon != nullptr);
    command.SetCheck(polygon && polygon->IsSmoothed());
}

// ---- Autoshapes

void CTavoView::OnAutoshapeTool(UINT commandId)
{
    SelectDrawTool(ToolMode::Autoshape, static_cast<int>(commandId));
}

void CTavoView::OnChangeShape(UINT commandId)
{
    if (m_pWordDoc->GetSelectedFrames().SetTextBoxShape(*m_pEngine, commandId - kChangeShapeOffset))
        m_pWordDoc->SetModifiedFlag(true);
}

void CTavoView::OnUpdateChangeShapeMenu(CCmdUI& command)
{
    command.Enable(!m_pWordDoc->IsEditLocked() && m_pWordDoc->GetSelectedFrames().HasTextBox());
}

void CTavoView::OnAutoshapesMenu()
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_SHAPE_CATEGORIES_MENU))
        return;
    const CMenuHandle categories = menu.GetSubMenu(0);
    const std::vector<std::unique_ptr<CBitmapMenu>> galleries = AddShapeGalleries(categories, 0);
    const CRect button = m_pFrame->GetCommandButtonRect(ID_DRAW_AUTOSHAPES_MENU);
    categories.TrackPopupMenu(TPM_LEFTALIGN | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON, {button.left, button.top}, *m_pFrame);
}

void CTavoView::OnDrawMenu()
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_DRAW_OBJECT_MENU))
        return;
    const CRect button = m_pFrame->GetCommandButtonRect(ID_DRAW_MENU);
    const CPoint point(button.left, button.top);
    if (m_pWordDoc->GetSelectedFrames().HasTextBox())
    {
        ChangeShapeMenu(menu.GetSubMenu(0), point);
        return;
    }
    menu.GetSubMenu(0).UpdateItems(*this);
    menu.GetSubMenu(0).TrackPopupMenu(TPM_LEFTALIGN | TPM_BOTTOMALIGN, point, *m_pFrame);
}

void CTavoView::ChangeShapeMenu(CMenuHandle drawMenu, CPoint screenPoint)
{
    CMenu categoriesMenu;
    if (!categoriesMenu.LoadMenu(IDR_SHAPE_CATEGORIES_MENU))
        return;
    const CMenuHandle categories = categoriesMenu.GetSubMenu(0);
    // The basic tools draw new figures; they are no shapes of an autoshape.
    categories.DeleteMenu(ID_DRAW_TOOL_FIRST);
    const std::vector<std::unique_ptr<CBitmapMenu>> galleries = AddShapeGalleries(categories, kChangeShapeOffset);
    const CString text = drawMenu.GetMenuString(ID_DRAW_CHANGE_SHAPE);
    categoriesMenu.RemoveMenu(0, MF_BYPOSITION);
    if (!drawMenu.ModifyMenu(ID_DRAW_CHANGE_SHAPE, MF_BYCOMMAND | MF_POPUP,
                             reinterpret_cast<UINT_PTR>(HMENU(categories)), text))
        ::DestroyMenu(categories);
    drawMenu.UpdateItems(*this);
    drawMenu.TrackPopupMenu(TPM_LEFTALIGN | TPM_BOTTOMALIGN, screenPoint, *m_pFrame);
}

// ---- Lines, arrows and colours

void CTavoView::OnColorDropDown(UINT commandId)
{
    const bool isLine = commandId == ID_LINE_COLOR_DROP_DOWN;
    const UINT buttonId = isLine ? ID_LINE_COLOR : ID_FILL_COLOR;
    const CRect button = m_pFrame->GetCommandButtonRect(buttonId);
    CColorPopup popup(CColorPopup::NoColor::Offered);
    const std::optional<COLORREF> colour =
        popup.TrackPopup(m_pFrame, CPoint(button.left, button.top - kColorPopupGap), PopupCorner::BottomLeft);
    if (!colour)
        return;
    m_pFrame->SetBarColor(buttonId, *colour);
    if (isLine)
        ApplyLineColour(*colour);
    else
        ApplyFillColour(*colour);
}

void CTavoView::OnLineWidth(UINT commandId)
{
    ApplyLineWidth(commandId);
}

void CTavoView::OnLineStyle(UINT commandId)
{
    ApplyLineStyle(commandId);
}

void CTavoView::OnArrowStyle(UINT commandId)
{
    ApplyArrowStyle(commandId);
}

void CTavoView::ApplyLineWidth(UINT command)
{
    const size_t index = command - ID_LINE_WIDTH_FIRST;
    if (index >= kLineWidths.size())
        return;
    const int width = kLineWidths[index];
    if (m_pEngine->GetSubMode() == ObjectSubMode::TablePen)
        g_nTablePenWidth = width;
    else if (HasObjectOrCellSelection())
        m_pWordDoc->GetSelectedFrames().ArrangeFrames(*m_pWordDoc, ArrangeKind::LineWidth, width);
    else
        m_pWordDoc->GetDrawDefaults().GetLine().SetWidth(width);
}

void CTavoView::ApplyLineStyle(UINT command)
{
    if (command < ID_LINE_STYLE_FIRST || command > ID_LINE_STYLE_LAST)
        return;
    // The first item is the solid line.
    const int style = static_cast<int>(command - ID_LINE_STYLE_FIRST) + static_cast<int>(LineType::Solid);
    if (m_pEngine->GetSubMode() == ObjectSubMode::TablePen)
        g_nTablePenStyle = style;
    else if (HasObjectOrCellSelection())
        m_pWordDoc->GetSelectedFrames().ArrangeFrames(*m_pWordDoc, ArrangeKind::LineType, style);
    else
        m_pWordDoc->GetDrawDefaults().GetLine().SetLineType(static_cast<LineType>(style));
}

void CTavoView::ApplyArrowStyle(UINT command)
{
    if (command < ID_ARROW_STYLE_FIRST || command > ID_ARROW_STYLE_LAST)
        return;
    const int arrows = static_cast<int>(command - ID_ARROW_STYLE_FIRST);
    CFramePtrList& selection = m_pWordDoc->GetSelectedFrames();
    if (!selection.IsEmpty())
    {
        selection.ArrangeFrames(*m_pWordDoc, ArrangeKind::Arrows, arrows);
        return;
    }
    const auto arrowIf = [arrows](int bit) { return arrows & bit ? ArrowType::Triangle : ArrowType::None; };
    m_pWordDoc->GetDrawDefaults().GetLine().SetArrows(arrowIf(kStartArrowBit), arrowIf(kEndArrowBit));
    m_pWordDoc->SetModifiedFlag(true);
}
