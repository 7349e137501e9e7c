#include "control/EditorModule.h"
#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "model/CurrentDocument.h"

CTavoXCtrl::CApiCall::CApiCall(CTavoXCtrl& control) : m_control(control)
{
    if (control.ApiEnter())
        m_current.emplace(control.m_pDoc);
}

CTavoXCtrl::CApiCall::~CApiCall()
{
    if (!m_current)
        return;
    m_current.reset();
    ComCall([&] { m_control.ApiLeave(); });
}

bool CTavoXCtrl::ApiEnter()
{
    if (!m_pDoc || !m_pView)
        return false;
    ++m_nApiNesting;
    return true;
}

void CTavoXCtrl::ApiLeave()
{
    if (--m_nApiNesting > 0 || !m_pView)
        return;
    ReportChangesToHost();
    if (!m_pView || !GetEditorOptions().ui.keepFocus)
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

// A member may change the content while the view is not drawn, which leaves the extent as it was, as the user's edits
// never do: after every member the extent is brought up to date, and a web page reports its new height.
void CTavoXCtrl::ReportChangesToHost()
{
    if (!m_pDoc || !m_pView || !m_pView->IsWindow())
        return;
    m_pDoc->GetEngine().UpdateScrollExtent();
    ReportCaretPosition();
}

void CTavoXCtrl::ReportCaretPosition()
{
    if (m_pDoc && m_pView && m_pView->IsWindow())
        m_pDoc->GetCaret().ReportPositionToHost();
}
