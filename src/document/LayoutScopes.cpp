#include "document/LayoutScopes.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "framework/core/ScopeGuard.h"
#include "layout/LayoutState.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/text/Line.h"

namespace
{
constexpr Flags<FrameFlag> kRebased = FrameFlag::RebasedFromPage | FrameFlag::RebasedFromMargin;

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
    else if (m_cameFromPageLayout)
        KeepPagePlaces();
    document.EnterWebLayout();
}

CWebLayoutScope::~CWebLayoutScope()
{
    if (m_cameFromPageLayout)
    {
        // Before the switch lays the text out again, so that the text flows round each frame where it stands.
        PutBackPagePlaces();
        SwitchBack(m_document, &CTavoWordDoc::LeaveWebLayout);
    }
    m_document.GetEngine().ReleaseDocPosEvents();
}

void CWebLayoutScope::KeepPagePlaces()
{
    for (const CFrame& frame : m_document.GetFloatingFrames())
    {
        if (frame.IsFloating() && frame.GetPositionBase() != PositionBase::Paragraph)
            m_pagePlaces[frame.GetId()] = {frame.GetPositionBase(), frame.GetOffset(), frame.GetSavedOffset()};
    }
}

// Only frames that are still placed by their paragraphs for the visit alone: a frame that the visit added, or placed
// anew, is left to the switch.
void CWebLayoutScope::PutBackPagePlaces() noexcept
{
    if (m_pagePlaces.empty())
        return;
    for (CFrame& frame : m_document.GetFloatingFrames())
    {
        const auto kept = m_pagePlaces.find(frame.GetId());
        if (kept == m_pagePlaces.end() || !frame.HasFlag(kRebased) ||
            frame.GetPositionBase() != PositionBase::Paragraph)
            continue;
        frame.SetPositionBase(kept->second.base);
        frame.SetOffset(kept->second.offset);
        frame.SetSavedOffset(kept->second.savedOffset);
        frame.ClearFlag(kRebased);
        if (CLine* anchor = frame.GetAnchorLine())
            anchor->MarkForLayout();
    }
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
