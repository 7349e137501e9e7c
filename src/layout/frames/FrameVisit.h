#pragma once

#include "framework/core/Numeric.h"
#include "model/frame/FrameType.h"

class CFrame;

// Keeps a walk through anchored frames out of circles, which a damaged file may hold:
//     if (const CFrameVisit visit{path, frame}) ...
class CFrameVisit
{
public:
    // The frames that the walk is inside.
    using Path = std::vector<const CFrame*>;

    CFrameVisit(Path& path, const CFrame& frame)
        : m_path(path),
          m_entered(CountOf(path) < kMaxFrameNesting && std::find(path.begin(), path.end(), &frame) == path.end())
    {
        if (m_entered)
            m_path.push_back(&frame);
    }
    CFrameVisit(const CFrameVisit&) = delete;
    CFrameVisit& operator=(const CFrameVisit&) = delete;
    ~CFrameVisit()
    {
        if (m_entered)
            m_path.pop_back();
    }

    explicit operator bool() const { return m_entered; }

private:
    Path& m_path;
    bool m_entered;
};
