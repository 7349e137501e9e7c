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
    if (!m_doc)
        return;

    CTableEditor& editor = GetTableEditor();
    if (g_bInKeyInput && editor.IsCellSelectionMode() && (code == VK_RETURN || code == kSpaceCode))
    {
        editor.OnKeyDown(VK_ESCAPE);
        return;
    }
    if (code == kTabCode && TabsBetweenFields(m_doc->GetCustomerCode()) && m_caret->TabToNextField())
        return;
    if (!editor.OnTabKey(code))
        m_caret->OnChar(code, g_bInKeyInput);
}

void CCmdEngine::OnKeyDown(UINT key, UINT repeatCount)
{
    if (!m_doc)
        return;

    if (key == VK_TAB)
    {
        OnChar(kTabCode);
    }
    else if (!m_caret->IsActive() && (key == VK_PRIOR || key == VK_NEXT))
    {
        if (!GetTableEditor().OnKeyDown(key) && m_view)
            ScrollByHalfWindow(*m_view, key == VK_PRIOR);
    }
    else if (!IsTextMode())
    {
        NudgeObjects(key, repeatCount);
    }
    else if (!GetTableEditor().OnKeyDown(key))
    {
        m_caret->OnNavKey(key, repeatCount);
    }
}
