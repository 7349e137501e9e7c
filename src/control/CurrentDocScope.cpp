#include "control/CurrentDocScope.h"

#include "control/EditorModule.h"
#include "control/TavoXCtrl.h"
#include "model/CurrentDocument.h"

namespace
{
bool IsDocumentOfLiveControl(const CTavoWordDoc* document)
{
    return std::ranges::any_of(GetEditorModule().GetControls(),
                               [&](const CTavoXCtrl* control) { return control->GetDocument() == document; });
}
} // namespace

CCurrentDocScope::CCurrentDocScope(CTavoWordDoc* document)
    : m_previous(std::exchange(g_pCurrentDoc, document)), m_previousHadControl(IsDocumentOfLiveControl(m_previous))
{
}

CCurrentDocScope::~CCurrentDocScope()
{
    // A document without a control belongs to a caller, and so still lives.
    const bool previousIsGone = m_previousHadControl && !IsDocumentOfLiveControl(m_previous);
    g_pCurrentDoc = previousIsGone ? nullptr : m_previous;
}
