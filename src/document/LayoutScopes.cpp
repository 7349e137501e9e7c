#include "document/LayoutScopes.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "framework/core/ScopeGuard.h"
#include "layout/LayoutState.h"

namespace
{
// The engine clears the flag at the end of every switch.
auto KeepRedrawState()
{
    return CScopedValue(g_bRedrawSuspended, g_bRedrawSuspended);
}

void SwitchBack(CTavoWordDoc& document, void (CTavoWordDoc::*switchLayout)()) noexcept
{
    try
    {
        const auto redrawState = KeepRedrawState();
        (document.*switchLayout)();
    }
    catch (const std::exception&)
    {
        // Without the memory for a relayout the document stays in the layout that it has.
    }
}
} // namespace

CWebLayoutScope::CWebLayoutScope(CTavoWordDoc& document, FrameRebase rebase)
    : m_document(document), m_cameFromPageLayout(!document.IsWebLayout())
{
    document.GetEngine().HoldDocPosEvents();
    const auto redrawState = KeepRedrawState();
    if (m_cameFromPageLayout && rebase == FrameRebase::No)
        document.GetEngine().SetWebMode(true);
    document.EnterWebLayout();
}

CWebLayoutScope::~CWebLayoutScope()
{
    if (m_cameFromPageLayout)
        SwitchBack(m_document, &CTavoWordDoc::LeaveWebLayout);
    m_document.GetEngine().ReleaseDocPosEvents();
}

CPageLayoutScope::CPageLayoutScope(CTavoWordDoc& document)
    : m_document(document), m_cameFromWebLayout(document.IsWebLayout())
{
    document.GetEngine().HoldDocPosEvents();
    const auto redrawState = KeepRedrawState();
    document.LeaveWebLayout();
}

CPageLayoutScope::~CPageLayoutScope()
{
    if (m_cameFromWebLayout)
        SwitchBack(m_document, &CTavoWordDoc::EnterWebLayout);
    m_document.GetEngine().ReleaseDocPosEvents();
}
