// The commands of the drawing bar: tools, order, grouping, wrapping and the line and fill pickers.

#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/ControlOptions.h"
#include "document/TavoWordDoc.h"
#include "drawing/DrawDefaults.h"
#include "drawing/ObjectProps.h"
#include "drawing/dialogs/DlgFill.h"
#include "drawing/dialogs/DlgModifyFrames.h"
#include "drawing/style/LineStyle.h"
#include "editsvc/undo/UndoManager.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/caret/Caret.h"
#include "framework/core/NamedPaths.h"
#include "framework/core/ScopeGuard.h"
#include "framework/window/Menu.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "model/field/Field.h"
#include "model/field/FieldList.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/frame/FramePlacement.h"
#include "model/frame/FramePtrList.h"
#include "model/frame/PictureFrame.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/FrameIds.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/TableEditor.h"
#include "ui/frame/MainFrame.h"
#include "ui/pickers/BitmapMenu.h"

namespace
{
// One millimetre, in twips.
constexpr int kAnchoredTextDistance = 57;

// The drawing tools follow one another from the first command on.
constexpr int kFirstDrawToolNumber = static_cast<int>(ToolMode::Line);

ToolMode GetToolOf(UINT commandId)
{
    return static_cast<ToolMode>(static_cast<int>(commandId - ID_DRAW_TOOL_FIRST) + kFirstDrawToolNumber);
}

struct WrapChoice
{
    WrapMode wrap;
    bool behindText;
};

WrapChoice GetWrapOf(UINT commandId)
{
    switch (commandId)
    {
    case ID_WRAP_TOP_AND_BOTTOM: return {WrapMode::TopAndBottom, false};
    case ID_WRAP_BEHIND_TEXT: return {WrapMode::None, true};
    case ID_WRAP_SQUARE: return {WrapMode::Around, false};
    default: return {WrapMode::None, false};
    }
}

const BitmapGrid& GetGridOf(UINT commandId, UINT& firstCommandId)
{
    switch (commandId)
    {
    case ID_LINE_WIDTH_MENU: firstCommandId = ID_LINE_WIDTH_FIRST; return kLineWidthGrid;
    case ID_LINE_STYLE_MENU: firstCommandId = ID_LINE_STYLE_FIRST; return kLineTypeGrid;
    default: firstCommandId = ID_ARROW_STYLE_FIRST; return kArrowStyleGrid;
    }
}

// The picture that the user chose in the dialog; a source that the document already named is not the user's.
CString ChosenPictureOf(const CObjectProps& edited, const CObjectProps& old)
{
    return EqualsNoCase(edited.pictureSource, old.pictureSource) ? CString() : edited.pictureSource;
}
} // namespace

void CTavoView::OnInsertTextBox()
{
    SelectTextBoxTool();
}

void CTavoView::OnUpdateInsertTextBox(CCmdUI& command)
{
    command.Enable(!m_pWordDoc->IsEditLocked());
    command.SetCheck(m_pEngine->GetToolMode() == ToolMode::TextBox);
}

void CTavoView::OnDrawSelectObjects()
{
    if (!m_pEngine->IsObjectMode() || !m_bStickyMode)
    {
        m_bStickyMode = true;
        EnterObjectMode();
        return;
    }
    m_bStickyMode = false;
    EnterTextMode(ShowCaretMode::Yes);
}

void CTavoView::OnDrawMode()
{
    if (m_pEngine->GetToolMode() <= ToolMode::Table || !m_bStickyMode)
    {
        m_bStickyMode = true;
        SelectDrawTool(std::nullopt);
        return;
    }
    m_bStickyMode = false;
    EnterTextMode(ShowCaretMode::Yes);
}

void CTavoView::OnUpdateDrawLatch(CCmdUI& command)
{
    const ToolMode tool = m_pEngine->GetToolMode();
    if (command.GetID() == ID_DRAW_MODE)
    {
        command.Enable(!m_pWordDoc->IsEditLocked());
        command.SetCheck(tool > ToolMode::Table && m_bStickyMode);
    }
    else
        command.SetCheck(tool == ToolMode::SelectObjects && m_bStickyMode);
}

void CTavoView::OnDrawTool(UINT commandId)
{
    const ToolMode tool = GetToolOf(commandId);
    if (m_pEngine->GetToolMode() == tool)
        EnterTextMode(ShowCaretMode::Yes);
    else
        SelectDrawTool(tool);
}

void CTavoView::OnUpdateDrawTool(CCmdUI& command)
{
    const ToolMode tool = GetToolOf(command.GetID());
    command.Enable(!m_pWordDoc->IsEditLocked());
    command.SetCheck(tool != ToolMode::Polyline && m_pEngine->GetToolMode() == tool);
}

void CTavoView::OnObjectOrder(UINT commandId)
{
    CFramePtrList& selection = m_pWordDoc->GetSelectedFrames();
    bool changed = false;
    switch (commandId)
    {
    case ID_OBJECT_BRING_FORWARD: changed = selection.BringForward(*m_pWordDoc); break;
    case ID_OBJECT_SEND_BACKWARD: changed = selection.SendBackward(*m_pWordDoc); break;
    case ID_OBJECT_BRING_TO_FRONT: changed = selection.BringToFront(*m_pWordDoc); break;
    default: changed = selection.SendToBack(*m_pWordDoc); break;
    }
    InvalidateFrames(*m_pWordDoc, selection);
    if (changed)
        m_pWordDoc->SetModifiedFlag(true);
}

void CTavoView::OnUpdateObjectSelected(CCmdUI& command)
{
    command.Enable(!m_pWordDoc->IsEditLocked() && !m_pWordDoc->GetSelectedFrames().IsEmpty());
}

void CTavoView::OnObjectGroup()
{
    CFramePtrList& selection = m_pWordDoc->GetSelectedFrames();
    if (selection.GroupFrames(*m_pWordDoc))
        RelayoutAroundObjects(*m_pWordDoc, selection);
}

void CTavoView::OnObjectUngroup()
{
    CFramePtrList& selection = m_pWordDoc->GetSelectedFrames();
    if (selection.Ungroup(*m_pWordDoc))
        RelayoutAroundObjects(*m_pWordDoc, selection);
}

void CTavoView::OnUpdateObjectUngroup(CCmdUI& command)
{
    const CFramePtrList& selection = m_pWordDoc->GetSelectedFrames();
    const bool hasGroup = std::ranges::any_of(selection, [](const CFrame* frame) { return frame->IsGroup(); });
    command.Enable(!m_pWordDoc->IsEditLocked() && hasGroup);
}

void CTavoView::OnWrapStyle(UINT commandId)
{
    const WrapChoice choice = GetWrapOf(commandId);
    m_pEngine->SetWrapStyle(choice.wrap, choice.behindText);
}

void CTavoView::OnUpdateWrapStyle(CCmdUI& command)
{
    const CFrame* frame = m_pWordDoc->GetSelectedFrames().GetHeadFrame();
    if (m_pWordDoc->IsEditLocked() || !frame || frame->IsInline())
    {
        command.Enable(false);
        return;
    }
    command.Enable(true);
    const WrapChoice choice = GetWrapOf(command.GetID());
    const bool behind = choice.wrap == WrapMode::None && frame->IsBehindText();
    command.SetCheck(frame->GetWrapMode() == choice.wrap && behind == choice.behindText);
}

void CTavoView::OnObjectAnchor()
{
    CFramePtrList& selection = m_pWordDoc->GetSelectedFrames();
    if (m_pWordDoc->IsMasterPageView() || selection.GetCount() != 1)
        return;
    if (!g_bProtectUndo)
        m_pEngine->GetUndoManager().RecordObjectProperties(*m_pWordDoc, selection);
    // Text keeps a little distance from an object that it is to flow around; a table or a picture sets its own.
    CFrame& frame = *selection.GetHeadFrame();
    if (!frame.IsTable() && !frame.IsPicture() && frame.GetMargins() == CRect())
        frame.SetMargins(
            CRect(kAnchoredTextDistance, kAnchoredTextDistance, kAnchoredTextDistance, kAnchoredTextDistance));
    m_pEngine->ToggleAnchor();
}

void CTavoView::OnUpdateObjectAnchor(CCmdUI& command)
{
    const CFramePtrList& selection = m_pWordDoc->GetSelectedFrames();
    const bool single = selection.GetCount() == 1;
    command.Enable(!m_pWordDoc->IsEditLocked() && !m_pWordDoc->IsMasterPageView() && single);
    command.SetCheck(single && selection.GetHeadFrame()->IsInline());
}

void CTavoView::OnGridMenu(UINT commandId)
{
    UINT firstCommandId = 0;
    const BitmapGrid& grid = GetGridOf(commandId, firstCommandId);
    const CRect button = m_pFrame->GetCommandButtonRect(commandId);
    CBitmapMenu menu;
    menu.LoadGrid(grid, firstCommandId);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_BOTTOMALIGN, {button.left, button.top}, *m_pFrame);
}

void CTavoView::OnLineSpacingMenu()
{
    const CRect button = m_pFrame->GetCommandButtonRect(ID_LINE_SPACING_MENU);
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    for (UINT id = ID_LINE_SPACING_50; id <= ID_LINE_SPACING_200; ++id)
        menu.AppendMenu(MF_STRING, id, LoadText(id).Left(LoadText(id).Find(L'\n')));
    menu.UpdateItems(*this);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN, {button.left, button.bottom}, *m_pFrame);
}

void CTavoView::OnLineColor()
{
    ApplyLineColour(m_pFrame->GetBarColor(ID_LINE_COLOR));
}

void CTavoView::OnFillColor()
{
    if (!GetCaret().IsReadOnlyAtCaret())
        ApplyFillColour(m_pFrame->GetBarColor(ID_FILL_COLOR));
}

void CTavoView::OnObjectFill()
{
    const CScopeGuard takeFocus([this] { SetFocus(); });
    CTableEditor& editor = m_pEngine->GetTableEditor();
    if (editor.IsCellSelectionMode())
    {
        const std::optional<CObjectProps> old = editor.GetFillProps();
        if (!old)
            return;
        CObjectProps edited;
        edited.CopyFrom(*old);
        if (CDlgFill(edited, FillChoices::SolidAndPicture, *this).DoModal() != IDOK)
            return;
        editor.ApplyFill(edited, *old);
        StopAnimations();
        StartAnimations();
        return;
    }
    CFramePtrList& selection = m_pWordDoc->GetSelectedFrames();
    const CFrame* first = selection.GetHeadFrame();
    if (!first)
        return;
    const CObjectProps old = selection.GetProperties();
    CObjectProps edited;
    edited.CopyFrom(old);
    const FillChoices choices = first->IsTable() ? FillChoices::SolidAndPicture : FillChoices::All;
    if (CDlgFill(edited, choices, *this).DoModal() != IDOK)
        return;
    if (!g_bProtectUndo)
        m_pEngine->GetUndoManager().RecordObjectProperties(*m_pWordDoc, selection);
    const CChosenPath chosen(ChosenPictureOf(edited, old));
    selection.ApplyProperties(edited, &old);
    InvalidateFrames(*m_pWordDoc, selection);
    m_pWordDoc->SetModifiedFlag(true);
    // A picture fill may be an animation.
    StopAnimations();
    StartAnimations();
}

void CTavoView::OnUpdateObjectFill(CCmdUI& command)
{
    const CTable* table = m_pEngine->GetTableEditor().GetCurrentTable();
    const CFrame* first = m_pWordDoc->GetSelectedFrames().GetHeadFrame();
    const bool tableRefuses = table && table->GetFrame().IsProtected();
    command.Enable(!m_pWordDoc->IsEditLocked() && !tableRefuses && !(first && first->IsProtected()));
}

CTavoView::ProtectState CTavoView::GetProtectState() const
{
    const auto stateOf = [](const CFrame& frame) {
        return ProtectState{.canProtect = true, .isProtected = frame.IsProtected()};
    };
    if (const CFrame* first = m_pWordDoc->GetSelectedFrames().GetHeadFrame())
        return IsProtectableFrame(*first) ? stateOf(*first) : ProtectState{};
    const CTableEditor& editor = m_pEngine->GetTableEditor();
    if (editor.IsCellSelectionMode())
    {
        const std::vector<CTableCell*> cells = editor.GetSelectedCells();
        if (!cells.empty() && cells.front()->HasFrame())
            return stateOf(cells.front()->GetFrame());
        return {};
    }
    if (const CFieldRecord* field = GetInputFieldAtCaret())
        return {.canProtect = true, .isProtected = field->IsProtected()};
    return {};
}

CFieldRecord* CTavoView::GetInputFieldAtCaret() const
{
    const int id = GetCaret().GetFieldIdAtCaret();
    CField* field = id > 0 ? m_pWordDoc->GetFields().FindById(id) : nullptr;
    return field && field->GetType() == FieldType::Input ? dynamic_cast<CFieldRecord*>(field) : nullptr;
}

bool CTavoView::IsProtectableFrame(const CFrame& frame)
{
    switch (frame.GetType())
    {
    case CFrameType::Body:
    case CFrameType::TextBox:
    case CFrameType::Table:
    case CFrameType::TableCell:
    case CFrameType::NoteArea:
    case CFrameType::Header:
    case CFrameType::Footer: return true;
    default: return false;
    }
}

void CTavoView::OnObjectProtect()
{
    const ProtectState state = GetProtectState();
    if (m_pWordDoc->IsEditLocked() || !state.canProtect)
        return;
    const bool protect = !state.isProtected;
    CFramePtrList& selection = m_pWordDoc->GetSelectedFrames();
    if (!selection.IsEmpty())
    {
        for (CFrame* frame : selection)
            if (IsProtectableFrame(*frame))
                frame->SetFlag(FrameFlag::Protected, protect);
        InvalidateFrames(*m_pWordDoc, selection);
        return;
    }
    CTableEditor& editor = m_pEngine->GetTableEditor();
    if (editor.IsCellSelectionMode())
    {
        for (CTableCell* cell : editor.GetSelectedCells())
            if (cell->HasFrame())
                cell->GetFrame().SetFlag(FrameFlag::Protected, protect);
        editor.InvalidateSelection();
        return;
    }
    if (CFieldRecord* field = GetInputFieldAtCaret())
        field->SetFlag(InputFieldFlag::Protect, protect);
}

void CTavoView::OnUpdateObjectProtect(CCmdUI& command)
{
    const ProtectState state = GetProtectState();
    command.Enable(m_pControl->GetOptions().IsLockSet && !m_pWordDoc->IsEditLocked() && state.canProtect);
    command.SetCheck(state.isProtected);
}

void CTavoView::OnObjectModify()
{
    CFramePtrList& selection = m_pWordDoc->GetSelectedFrames();
    if (selection.IsEmpty())
    {
        ModifyFieldAtCaret();
        return;
    }
    if (std::ranges::any_of(selection, [](const CFrame* frame) { return frame->IsProtected(); }))
        return;
    const CScopeGuard takeFocus([this] { SetFocus(); });
    const bool hasTable = std::ranges::any_of(selection, [](const CFrame* frame) { return frame->IsTable(); });
    // The sheet shows whole millimetres.
    CFramePlacement placement = selection.GetObjectProperties(*m_pWordDoc);
    ModifyRecordToMillimetres(placement);
    std::optional<CObjectProps> old;
    CObjectProps edited;
    if (!hasTable)
    {
        old = selection.GetProperties();
        edited.CopyFrom(*old);
    }
    // A picture is mostly placed, and a table has no Line/Fill page: both open on the position page.
    const CFrame& head = *selection.GetHeadFrame();
    const ModifyFramesPages pages{.props = old ? &edited : nullptr,
                                  .textBoxPage = head.HasTextLines(),
                                  .startOnFirstTab = !old || head.IsPicture()};
    CDlgModifyFrames dialog(placement, pages, *this);
    if (dialog.DoModal() != IDOK)
        return;
    ModifyRecordToTwips(placement);
    StopAnimations();
    if (!g_bProtectUndo)
        m_pEngine->GetUndoManager().RecordObjectProperties(*m_pWordDoc, selection);
    InvalidateFrames(*m_pWordDoc, selection);
    if (old)
    {
        const CChosenPath chosen(ChosenPictureOf(edited, *old));
        selection.ApplyProperties(edited, &*old);
    }
    selection.ApplyObjectProperties(*m_pWordDoc, placement);
    // Moving a frame into the text or out of it is the anchoring command's work.
    const CFrame* first = selection.GetHeadFrame();
    const bool wantsInline = placement.anchoring != FramePlacement::Floating;
    if (placement.changes.Has(PlacementChange::Anchoring) && first && first->IsInline() != wantsInline)
        m_pEngine->ToggleAnchor();
    RelayoutAroundObjects(*m_pWordDoc, selection);
    InvalidateFrames(*m_pWordDoc, selection);
    m_pWordDoc->SetModifiedFlag(true);
    StartAnimations();
}

// A hyperlink or an input field at the caret has its own dialog.
void CTavoView::ModifyFieldAtCaret()
{
    // Both dialogs change the field, which a locked document keeps as it is.
    if (m_pWordDoc->IsEditLocked())
        return;
    const int id = GetCaret().GetFieldIdAtCaret();
    const CField* field = id > 0 ? m_pWordDoc->GetFields().FindById(id) : nullptr;
    if (!field)
        return;
    if (field->GetType() == FieldType::Hyperlink)
        OnInsertHyperlink();
    else if (field->GetType() == FieldType::Input)
        OnEditField();
}

void CTavoView::OnUpdateObjectModify(CCmdUI& command)
{
    const CFrame* first = m_pWordDoc->GetSelectedFrames().GetHeadFrame();
    const bool frameAllows = first && !first->IsTableCell() && !first->IsProtected();
    command.Enable(!m_pWordDoc->IsEditLocked() && (frameAllows || GetCaret().GetFieldIdAtCaret() > 0));
}

void CTavoView::StartAnimations()
{
    for (CFrame& frame : m_pWordDoc->GetActiveFloatingFrames())
    {
        CPictureFrame* picture = frame.AsPicture();
        if (picture && picture->CanAnimate(*m_pWordDoc))
            picture->StartAnimation(*this);
    }
}

void CTavoView::OnTimer(UINT_PTR id)
{
    CFrame* frame = m_pWordDoc && id > kAnimationTimerBase
                        ? m_pWordDoc->FindFrameById(static_cast<int>(id - kAnimationTimerBase))
                        : nullptr;
    if (CPictureFrame* picture = frame ? frame->AsPicture() : nullptr)
        picture->OnAnimationTimer(*this);
    else
        CView::OnTimer(id);
}

void CTavoView::StopAnimations()
{
    for (CFrame& frame : m_pWordDoc->GetActiveFloatingFrames())
    {
        if (CPictureFrame* picture = frame.AsPicture(); picture && picture->StopAnimation(*this))
            InvalidateFrame(*m_pWordDoc, frame);
    }
}

void CTavoView::PrintOrPreview(bool preview)
{
    if (preview)
        OnFilePrintPreview();
    else
        OnFilePrint();
}

bool CTavoView::HasObjectOrCellSelection() const
{
    return !m_pWordDoc->GetSelectedFrames().IsEmpty() || m_pEngine->GetTableEditor().IsCellSelectionMode();
}

void CTavoView::ApplyLineColour(COLORREF colour)
{
    if (m_pEngine->GetSubMode() == ObjectSubMode::TablePen)
        g_crTablePenColour = colour;
    else if (HasObjectOrCellSelection())
        m_pWordDoc->GetSelectedFrames().ArrangeFrames(*m_pWordDoc, ArrangeKind::LineColor, static_cast<int>(colour));
    else
        m_pWordDoc->GetDrawDefaults().GetLine().SetColor(colour);
}

void CTavoView::ApplyFillColour(COLORREF colour)
{
    if (HasObjectOrCellSelection())
    {
        m_pWordDoc->GetSelectedFrames().ArrangeFrames(*m_pWordDoc, ArrangeKind::FillColor, static_cast<int>(colour));
        return;
    }
    m_pWordDoc->GetDrawDefaults().SetFillColor(colour);
    m_pEngine->SetTextColor(colour, ColorTarget::Background);
}
