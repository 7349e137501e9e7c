#pragma once

#include "model/frame/Frame.h"

// The anchors of a damaged document may form circles and chains of any length. These keep a walk through them finite.

struct FrameVisits
{
    std::unordered_set<const CFrame*> seen;
    int depth = 0;
};

// One step of a recursive walk. It is false for a frame that the walk has met before, or that lies too deep.
class [[nodiscard]] CFirstVisit
{
public:
    CFirstVisit(FrameVisits& visits, const CFrame& frame);
    CFirstVisit(const CFirstVisit&) = delete;
    CFirstVisit& operator=(const CFirstVisit&) = delete;
    ~CFirstVisit() { --m_visits.depth; }

    explicit operator bool() const { return m_isAllowed; }

private:
    FrameVisits& m_visits;
    bool m_isAllowed;
};

// Calls `visit` once for the frame and for each frame inside it, at any depth.
void ForEachNestedFrame(const CFrame& frame, Flags<Propagate> inside, const std::function<void(const CFrame&)>& visit);
