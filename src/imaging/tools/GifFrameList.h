#pragma once

#include "imaging/codecs/Gif.h"

class CDC;

// One image of an animation. Scales are percentages.
class CGifFrame
{
public:
    explicit CGifFrame(GifImage image) : m_image(std::move(image)) {}

    UINT GetDelayMilliseconds() const { return m_image.delay * 10; }
    void Draw(CDC& dc, CPoint origin, CSize scale);

private:
    GifImage m_image;
    CDecodedPicture m_mask; // made at the first drawing
};

// The images of an animated GIF, and the timer that steps through them.
class CGifFrameList
{
public:
    // False unless the GIF has at least two images.
    bool Load(HGLOBAL bytes);

    bool IsRunning() const { return m_current.has_value(); }
    // Null while stopped.
    CGifFrame* CurrentFrame() { return m_current ? &m_frames[*m_current] : nullptr; }
    void Start(HWND window, UINT_PTR timerId);
    void Rearm(HWND window, UINT_PTR timerId);
    void Stop(HWND window, UINT_PTR timerId);

    void DrawNext(CDC& dc, CPoint origin, CSize scale);
    void DrawCurrent(CDC& dc, CPoint origin, CSize scale);
    void DrawFirst(CDC& dc, CPoint origin, CSize scale);

private:
    std::vector<CGifFrame> m_frames;
    std::optional<size_t> m_current;
};
