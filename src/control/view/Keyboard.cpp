// The shortcut keys. What they leave goes to the engine.

#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "model/frame/Frame.h"
#include "resources/ids/CommandIds.h"
#include "tables/TableEditor.h"
#include "ui/frame/MainFrame.h"
#include "ui/tracker/ObjectTracker.h"

namespace
{
constexpr UINT kDeleteCharacter = 0x7F;

struct Shortcut
{
    UINT key;
    UINT command;
};

// These are reported to the host, which may cancel them.
constexpr Shortcut kShiftCtrlShortcuts[] = {
    {VK_RETURN, ID_INSERT_COLUMN_BREAK}, {'B', ID_TABLE_VERTICAL_AVERAGE}, {'H', ID_TABLE_HORIZONTAL_SUM},
    {'J', ID_TABLE_HORIZONTAL_AVERAGE},  {'P', ID_FILE_PRINT_PREVIEW},     {'S', ID_FORMAT_STYLE},
    {'T', ID_FORMAT_INDENTATION},        {'V', ID_TABLE_VERTICAL_SUM},     {VK_F5, ID_INSERT_BOOKMARK},
};

constexpr Shortcut kShiftObjectShortcuts[] = {
    {VK_PRIOR, ID_OBJECT_BRING_TO_FRONT},
    {VK_NEXT, ID_OBJECT_SEND_TO_BACK},
    {VK_UP, ID_OBJECT_BRING_FORWARD},
    {VK_DOWN, ID_OBJECT_SEND_BACKWARD},
};

constexpr Shortcut kCtrlAltShortcuts[] = {
    {VK_LEFT, ID_FORMAT_DECREASE_INDENT},
    {VK_RIGHT, ID_FORMAT_INCREASE_INDENT},
    {'L', ID_NUMBERING_TOGGLE},
    {'P', ID_VIEW_PRINT_LAYOUT},
    {'W', ID_VIEW_WEB_LAYOUT},
    {'Y', ID_EDIT_FIND_NEXT},
};

constexpr Shortcut kCtrlShortcuts[] = {
    {VK_RETURN, ID_INSERT_PAGE_BREAK},
    {'1', ID_LINE_SPACING_100},
    {'2', ID_LINE_SPACING_200},
    {'5', ID_LINE_SPACING_150},
    {'A', ID_EDIT_SELECT_ALL},
    {'C', ID_EDIT_COPY},
    {'D', ID_FORMAT_FONT},
    {'F', ID_EDIT_FIND},
    {'H', ID_EDIT_REPLACE},
    {'K', ID_INSERT_HYPERLINK},
    {'N', ID_FILE_NEW},
    {'O', ID_FILE_OPEN},
    {'P', ID_FILE_PRINT},
    {'S', ID_FILE_SAVE},
    {'V', ID_EDIT_PASTE},
    {'X', ID_EDIT_CUT},
    {'Y', ID_EDIT_REDO},
    {'Z', ID_EDIT_UNDO},
    {VK_F5, ID_FORMAT_INDENTATION},
    {VK_F9, ID_INSERT_SYMBOL},
};

constexpr Shortcut kPlainShortcuts[] = {
    {VK_F2, ID_EDIT_KOREAN_ENGLISH}, {VK_F3, ID_EDIT_FIND_NEXT}, {VK_F5, ID_EDIT_GO_TO},
    {VK_F7, ID_FILE_PAGE_SETUP},     {VK_F12, ID_FILE_SAVE_AS},
};

// The host does not hear of these.
constexpr Shortcut kUnreportedCtrlShortcuts[] = {
    {'B', ID_FORMAT_BOLD},
    {'I', ID_FORMAT_ITALIC},
    {'U', ID_FORMAT_UNDERLINE},
    {'G', ID_TABLE_MERGE_CELLS},
    {VK_INSERT, ID_TABLE_INSERT_CELLS},
    {VK_DELETE, ID_TABLE_DELETE_CELLS},
};

std::optional<UINT> FindCommand(std::span<const Shortcut> shortcuts, UINT key)
{
    const auto found = std::ranges::find(shortcuts, key, &Shortcut::key);
    return found == shortcuts.end() ? std::nullopt : std::optional(found->command);
}

// False when the key has no command.
bool SendShortcut(CTavoView& view, std::span<const Shortcut> shortcuts, UINT key)
{
    const std::optional<UINT> command = FindCommand(shortcuts, key);
    if (command)
        view.FireMenuSelectAndSend(*command);
    return command.has_value();
}

bool IsDown(int key)
{
    return GetKeyState(key) < 0;
}

bool IsArrowKey(UINT key)
{
    return key >= VK_LEFT && key <= VK_DOWN;
}

bool IsNavigationKey(UINT key)
{
    return key >= VK_PRIOR && key <= VK_DOWN;
}

// The cursor of a drag tells what Ctrl and Shift make of it.
void RefreshDragCursor(UINT key)
{
    if (key == VK_CONTROL || key == VK_SHIFT)
        CObjectTracker::ShowCursorAgain();
}
} // namespace

UINT CTavoView::OnGetDlgCode()
{
    return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
}

void CTavoView::OnKeyDown(UINT key, UINT repeatCount, UINT)
{
    if (m_bComposing && !ComposesAtCaret())
        return;
    g_bInputBusy = true;
    if (g_bMouseCaptured)
    {
        RefreshDragCursor(key);
    }
    else if (m_pEngine && !HandleShortcutKey(key))
    {
        const CScopedValue inKeyInput(g_bInKeyInput, true);
        m_pEngine->OnKeyDown(key, repeatCount);
    }
}

void CTavoView::OnKeyUp(UINT key, UINT, UINT)
{
    if (g_bMouseCaptured)
        RefreshDragCursor(key);
    // A locked document keeps its formulas: dropping one and recalculating would change what may not be changed.
    else if (GetEditorOptions().table.autoTableEquation && !m_pWordDoc->IsEditLocked())
        RecalculateAfterKey(key);
    g_bInputBusy = false;
}

// What is typed into a cell takes the place of its formula, and goes into the formulas of the others.
void CTavoView::RecalculateAfterKey(UINT key)
{
    CCaret& caret = GetCaret();
    const CFrame* frame = caret.GetFrame();
    CTableCell* cell = frame ? frame->GetTableCell() : nullptr;
    if (!cell || !(caret.IsInsertionPoint() || (!caret.IsActive() && key == VK_DELETE)))
        return;
    cell->SetFormula(std::nullopt);
    caret.SavePosition();
    m_pEngine->GetTableEditor().Recalculate();
    caret.RestorePosition();
}

void CTavoView::OnChar(UINT character, UINT, UINT)
{
    // A host that translates a shortcut key all the same makes a control character of it.
    const bool isShortcut = (character < L' ' || character == kDeleteCharacter) && IsDown(VK_CONTROL);
    if (m_pControl->ActivateIfInactive() || g_bMouseCaptured || isShortcut || !m_pEngine)
        return;
    const CScopedValue inKeyInput(g_bInKeyInput, true);
    m_pEngine->OnChar(static_cast<wchar_t>(character));
}

void CTavoView::FireMenuSelectAndSend(UINT command)
{
    m_pControl->FireMenuSelect(static_cast<int>(command));
    if (!m_pFrame->TakeCancelRequest() && IsWindow())
        SendMessage(WM_COMMAND, command);
}

void CTavoView::RunUnreported(UINT commandId, UINT ruleCommand)
{
    if (IsCommandEnabled(ruleCommand))
        RouteCommand(commandId);
}

void CTavoView::StepFontSizeByKey(SizeStep step)
{
    if (IsCommandEnabled(ID_FORMAT_BOLD))
        StepFontSize(step);
}

bool CTavoView::IsInTable() const
{
    const CFrame* frame = GetCaret().GetFrame();
    return m_pEngine->GetTableEditor().IsCellSelectionMode() || (frame && frame->IsTableCell());
}

bool CTavoView::HandleShortcutKey(UINT key)
{
    const bool shift = IsDown(VK_SHIFT);
    if (IsDown(VK_CONTROL))
    {
        if (shift)
            HandleShiftCtrlKey(key);
        else if (IsDown(VK_MENU))
            HandleCtrlAltKey(key);
        else
            HandleCtrlKey(key);
        return true;
    }
    if (shift)
        return HandleShiftKey(key);
    if (!IsDown(VK_MENU))
        return HandlePlainKey(key);
    if (key == VK_F4)
        FireMenuSelectAndSend(ID_APP_EXIT);
    return false;
}

void CTavoView::HandleShiftCtrlKey(UINT key)
{
    if (IsNavigationKey(key))
        TableSelectionKey(key, true);
    else if (key == 'A' && IsInTable())
        m_pEngine->GetTableEditor().SelectAll();
    else if (key == 'N')
        RunUnreported(ID_FORMAT_PLAIN, ID_FORMAT_BOLD);
    else if (key == VK_OEM_COMMA || key == VK_OEM_PERIOD)
        StepFontSizeByKey(key == VK_OEM_COMMA ? SizeStep::Smaller : SizeStep::Larger);
    else
        SendShortcut(*this, kShiftCtrlShortcuts, key);
}

bool CTavoView::HandleShiftKey(UINT key)
{
    CTableEditor& tables = m_pEngine->GetTableEditor();
    if (!GetCaret().IsActive())
    {
        if (!tables.IsCellSelectionMode())
            return SendShortcut(*this, kShiftObjectShortcuts, key);
        if (IsArrowKey(key))
            tables.KeyResizeSelection(key);
        return IsArrowKey(key);
    }

    if (IsNavigationKey(key))
        GetCaret().ExtendSelection(key, false);
    else if (key == VK_F3)
        RunUnreported(ID_CASE_TOGGLE, ID_CASE_TOGGLE);
    else if (key == VK_F8)
        FireMenuSelectAndSend(ID_QUICK_CORRECT_OPTIONS);
    else
        return false;
    return true;
}

void CTavoView::HandleCtrlAltKey(UINT key)
{
    CTableEditor& tables = m_pEngine->GetTableEditor();
    if ((key == VK_LEFT || key == VK_RIGHT) && tables.IsCellSelectionMode())
        tables.KeyResizeColumn(key);
    else
        SendShortcut(*this, kCtrlAltShortcuts, key);
}

void CTavoView::HandleCtrlKey(UINT key)
{
    CCaret& caret = GetCaret();
    if (const std::optional<UINT> command = FindCommand(kUnreportedCtrlShortcuts, key))
        RunUnreported(*command, *command);
    // The zoom keys work also where the zoom buttons are disabled, and the host does not hear of them.
    else if (key == VK_F2)
        OnZoomOut();
    else if (key == VK_F3)
        OnZoomIn();
    else if (IsArrowKey(key))
        HandleCtrlArrow(key);
    else if (key == VK_TAB && IsInTable())
        caret.OnChar(kTabCode, true);
    else if (key == VK_PRIOR || key == VK_NEXT)
        m_pEngine->GoToPage(m_pEngine->GetCurrentPageIndex() + (key == VK_PRIOR ? -1 : 1));
    else if (key == VK_HOME)
        caret.MoveToDocStart();
    else if (key == VK_END)
        caret.MoveToDocEnd();
    else if (key == VK_OEM_4 || key == VK_OEM_6)
        StepFontSizeByKey(key == VK_OEM_4 ? SizeStep::Smaller : SizeStep::Larger);
    else
        SendShortcut(*this, kCtrlShortcuts, key);
}

void CTavoView::HandleCtrlArrow(UINT key)
{
    CCaret& caret = GetCaret();
    if (!caret.IsActive())
    {
        if (CTableEditor& tables = m_pEngine->GetTableEditor(); tables.IsCellSelectionMode())
            tables.KeyResizeCellEdge(key);
    }
    else if (key == VK_LEFT)
        caret.WordLeft();
    else if (key == VK_RIGHT)
        caret.WordRight();
    else if (key == VK_UP)
        caret.ParagraphUp();
    else
        caret.ParagraphDown();
}

bool CTavoView::HandlePlainKey(UINT key)
{
    CTableEditor& tables = m_pEngine->GetTableEditor();
    if (IsNavigationKey(key) && tables.IsCellSelectionMode() && tables.IsExtendMode())
    {
        TableSelectionKey(key, true);
        return true;
    }
    if (key != VK_F4)
        return SendShortcut(*this, kPlainShortcuts, key);
    if (IsInTable())
        tables.OnSelectionKey(key);
    return true;
}
