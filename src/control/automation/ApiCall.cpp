#include "control/EditorModule.h"
#include "control/TavoXCtrl.h"
#include "document/EditorOptions.h"
#include "model/CurrentDocument.h"

namespace
{
bool IsDocumentOfLiveControl(const CTavoWordDoc* document)
{
    return std::ranges::any_of(GetEditorModule().GetControls(),
                               [&](const CTavoXCtrl* control) { return control->GetDocument() == document; });
}
} // namespace

CTavoXCtrl::CApiCall::CApiCall(CTavoXCtrl& control)
    : m_control(control), m_pSavedDoc(g_pCurrentDoc), m_savedDocHadControl(IsDocumentOfLiveControl(m_pSavedDoc)),
      m_entered(control.ApiEnter())
{
}

CTavoXCtrl::CApiCall::~CApiCall()
{
    if (!m_entered)
        return;
    // The host may have closed another control meanwhile. Any other document belongs to a caller, and so still lives.
    const bool savedDocIsGone = m_savedDocHadControl && !IsDocumentOfLiveControl(m_pSavedDoc);
    g_pCurrentDoc = savedDocIsGone ? nullptr : m_pSavedDoc;
    ComCall([&] { m_control.ApiLeave(); });
}

bool CTavoXCtrl::ApiEnter()
{
    if (!m_pDoc || !m_pView)
        return false;
    g_pCurrentDoc = m_pDoc;
    ++m_nApiNesting;
    return true;
}

void CTavoXCtrl::ApiLeave()
{
    if (--m_nApiNesting > 0 || !m_pView || !GetEditorOptions().ui.keepFocus)
        return;
    CTavoWordDoc* const callersDoc = g_pCurrentDoc;
    OnActivateInPlace(true);
    // Taking the focus makes this document current, which must not happen under another control's call.
    const auto isCaller = [&](const CTavoXCtrl* other) {
        return other->GetDocument() == callersDoc && other->IsHandlingCall();
    };
    if (std::ranges::any_of(GetEditorModule().GetControls(), isCaller))
        g_pCurrentDoc = callersDoc;
}
