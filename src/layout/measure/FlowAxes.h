#pragma once

// Flow coordinates let one rule serve horizontal and vertical text: x runs along the lines from the frame's leading
// edge, y across them from the edge at which the first line stands. Vertical lines run down and follow leftwards.

#include "model/frame/Frame.h"

// The frame's length along its lines, and its depth across them.
inline int GetFlowWidth(const CFrame& frame)
{
    return frame.IsVertical() ? frame.GetHeight() : frame.GetWidth();
}

inline int GetFlowHeight(const CFrame& frame)
{
    return frame.IsVertical() ? frame.GetWidth() : frame.GetHeight();
}

inline CRect GetFlowInsets(const CFrame& frame)
{
    const CRect& insets = frame.GetInsets();
    return frame.IsVertical() ? CRect(insets.top, insets.right, insets.bottom, insets.left) : insets;
}

// The page coordinate at which x is 0.
inline int GetFlowOrigin(const CFrame& frame)
{
    return frame.IsVertical() ? frame.GetRect().top : frame.GetRect().left;
}

inline CRect FlowToPage(const CFrame& frame, const CRect& flow)
{
    const CRect& rect = frame.GetRect();
    if (!frame.IsVertical())
        return flow + rect.TopLeft();
    return CRect(rect.right - flow.bottom, rect.top + flow.left, rect.right - flow.top, rect.top + flow.right);
}

inline CRect PageToFlow(const CFrame& frame, const CRect& page)
{
    const CRect& rect = frame.GetRect();
    if (!frame.IsVertical())
        return page - rect.TopLeft();
    return CRect(page.top - rect.top, rect.right - page.right, page.bottom - rect.top, rect.right - page.left);
}

// The page rectangle of the whole length of the frame between two y.
inline CRect GetFlowBand(const CFrame& frame, int top, int bottom)
{
    return FlowToPage(frame, CRect(0, top, GetFlowWidth(frame), bottom));
}

// A step across the lines, as a page offset.
inline CSize FlowOffsetToPage(const CFrame& frame, int dy)
{
    return frame.IsVertical() ? CSize(-dy, 0) : CSize(0, dy);
}
