// The menu of the right button, chosen by what is selected.

#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/ControlOptions.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "framework/window/Menu.h"
#include "model/frame/Frame.h"
#include "model/frame/FramePtrList.h"
#include "resources/ids/ViewIds.h"
#include "tables/TableEditor.h"
#include "ui/frame/MainFrame.h"

namespace
{
constexpr CPoint kFromKeyboard(-1, -1);

// In the order of kMenus.
enum class ContextKind
{
    SelectedText,
    Caret,
    CaretInCell,
    SelectedCells,
    TextBoxes,
    Tables,
    Figures,
    Other,
    OtherInPlainEdition,
};

struct Context
{
    ContextKind kind;
    bool isProtected = false;
};

struct ContextMenus
{
    UINT whenLocked;
    UINT whenProtected;
    UINT otherwise;
};

constexpr ContextMenus kMenus[] = {
    {IDR_CONTEXT_SELECTED_TEXT, IDR_CONTEXT_COPY, IDR_CONTEXT_SELECTED_TEXT},
    {IDR_CONTEXT_CARET, IDR_CONTEXT_COPY, IDR_CONTEXT_CARET},
    {IDR_CONTEXT_CELL_LOCKED, IDR_CONTEXT_CELL_PROTECTED, IDR_CONTEXT_CELL},
    {IDR_CONTEXT_CELLS_LOCKED, IDR_CONTEXT_CELLS_PROTECTED, IDR_CONTEXT_CELLS},
    {IDR_CONTEXT_COPY, IDR_CONTEXT_TEXT_BOX_PROTECTED, IDR_CONTEXT_CELLS},
    {IDR_CONTEXT_COPY, IDR_CONTEXT_TABLE_PROTECTED, IDR_CONTEXT_TABLE},
    {IDR_CONTEXT_COPY, IDR_CONTEXT_FIGURE, IDR_CONTEXT_FIGURE},
    {IDR_CONTEXT_GENERAL_LOCKED, IDR_CONTEXT_GENERAL, IDR_CONTEXT_GENERAL},
    {IDR_CONTEXT_COPY, IDR_CONTEXT_CLIPBOARD, IDR_CONTEXT_CLIPBOARD},
};

// Groups and form controls count for nothing.
Context GetContextOfObjects(const CFramePtrList& frames)
{
    std::optional<Context> context;
    for (const CFrame* frame : frames)
    {
        if (!frame->IsTextBox() && !frame->IsTable() && !frame->IsFigure())
            continue;
        const ContextKind kind = frame->IsTextBox() ? ContextKind::TextBoxes
                                 : frame->IsTable() ? ContextKind::Tables
                                                    : ContextKind::Figures;
        if (context && context->kind != kind)
            return {ContextKind::Other};
        context = Context{kind, frame->IsProtected() || (context && context->isProtected)};
    }
    return context.value_or(Context{ContextKind::Other});
}

Context GetContextKind(const CTavoWordDoc& doc)
{
    const CCaret& caret = doc.GetCaret();
    if (caret.IsSelection())
        return {ContextKind::SelectedText};
    if (caret.IsInsertionPoint())
    {
        const CFrame* frame = caret.GetFrame();
        return frame && frame->IsTableCell() ? Context{ContextKind::CaretInCell, frame->IsProtected()}
                                             : Context{ContextKind::Caret};
    }
    if (doc.GetTableEditor().IsCellSelectionMode())
        return {ContextKind::SelectedCells, doc.GetTableEditor().SelectionHasFlaggedContent()};
    return GetContextOfObjects(doc.GetSelectedFrames());
}

UINT GetContextMenuId(const CTavoWordDoc& doc, Context context)
{
    const CustomerCode customer = doc.GetCustomerCode();
    if (context.kind == ContextKind::Other &&
        (customer == CustomerCode::Edition8 || customer == CustomerCode::Edition11))
        context.kind = ContextKind::OtherInPlainEdition;
    const ContextMenus& menus = kMenus[ToNumber(context.kind)];
    if (doc.IsEditLocked())
        return menus.whenLocked;
    return context.isProtected ? menus.whenProtected : menus.otherwise;
}
} // namespace

void CTavoView::OnContextMenu(CWindow, CPoint screenPoint)
{
    if (m_bPreview || g_bRedrawSuspended || (m_pWordDoc->IsEditLocked() && !m_pControl->GetOptions().IsShowPopup))
        return;
    CMenu menu;
    if (!menu.LoadMenu(GetContextMenuId(*m_pWordDoc, GetContextKind(*m_pWordDoc))))
        return;

    if (screenPoint == kFromKeyboard)
    {
        const CPoint caret = DocToDevicePoint(GetCaret().GetCaretRect().BottomRight());
        screenPoint = ClientToScreen(GetClientRect().PtInRect(caret) ? caret : GetClientRect().CenterPoint());
    }
    m_pFrame->SetContextMenuOpen(true);
    const CScopeGuard closed([this] { m_pFrame->SetContextMenuOpen(false); });
    menu.GetSubMenu(0).TrackPopupMenu(TPM_LEFTBUTTON, screenPoint, *m_pFrame);
}
