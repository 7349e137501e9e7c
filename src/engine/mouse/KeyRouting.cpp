// Who gets a key: the table editor, the caret, or the selected objects.

#include "control/view/TavoView.h"
#include "control/view/ViewState.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "tables/TableEditor.h"

namespace
{

bool TabsBetweenFields(CustomerCode customer)
{
    return customer != CustomerCode::Edition8 && customer != CustomerCode::Edition11;
}

void ScrollByHalfWindow(CTavoView& view, bool up)
{
    const int position = view.GetScrollPos(SB_VERT);
    if (up ? position > 0 : position < view.GetScrollLimit(SB_VERT))
        view.OnScrollBy(CSize(0, view.GetClientRect().Height() / (up ? -2 : 2)));
}

} // namespace

void CCmdEngine::OnChar(wchar_t code)
{
    if (!pDoc)
        return;

    CTableEditor& editor = GetTableEditor();
    if (g_bInKeyInput && editor.IsCellSelectionMode() && (code == VK_RETURN || code == kSpaceCode))
    {
        editor.OnKeyDown(VK_ESCAPE);
        return;
    }
    if (code == kTabCode && TabsBetweenFields(pDoc->GetCustomerCode()) && pCaret->TabToNextField())
        return;
    if (!editor.OnTabKey(code))
        pCaret->OnChar(code, g_bInKeyInput);
}

void CCmdEngine::OnKeyDown(UINT key, UINT repeatCount)
{
    if (!pDoc)
        return;

    if (key == VK_TAB)
    {
        OnChar(kTabCode);
    }
    else if (!pCaret->IsActive() && (key == VK_PRIOR || key == VK_NEXT))
    {
        if (!GetTableEditor().OnKeyDown(key) && pView)
            ScrollByHalfWindow(*pView, key == VK_PRIOR);
    }
    else if (!IsTextMode())
    {
        NudgeObjects(key, repeatCount);
    }
    else if (!GetTableEditor().OnKeyDown(key))
    {
        pCaret->OnNavKey(key, repeatCount);
    }
}
