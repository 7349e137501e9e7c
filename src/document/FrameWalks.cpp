#include "document/FrameWalks.h"

CFirstVisit::CFirstVisit(FrameVisits& visits, const CFrame& frame)
    : m_visits(visits), m_isAllowed(visits.depth < kMaxFrameNesting && visits.seen.insert(&frame).second)
{
    ++m_visits.depth;
}

void ForEachNestedFrame(const CFrame& frame, Flags<Propagate> inside, const std::function<void(const CFrame&)>& visit)
{
    std::unordered_set<const CFrame*> seen = {&frame};
    std::vector<const CFrame*> waiting = {&frame};
    while (!waiting.empty())
    {
        const CFrame& next = *waiting.back();
        waiting.pop_back();
        visit(next);
        for (const CFrame* inner : next.GetInnerFrames(inside))
        {
            if (seen.insert(inner).second)
                waiting.push_back(inner);
        }
    }
}
