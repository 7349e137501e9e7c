#include "imaging/tools/GifFrameList.h"

#include "framework/gdi/DC.h"
#include "imaging/tools/DibDrawing.h"
#include "imaging/tools/DibTools.h"

void CGifFrame::Draw(CDC& dc, CPoint origin, CSize scale)
{
    const auto scaled = [&](CSize size) {
        return CSize(MulDiv(size.cx, scale.cx, 100), MulDiv(size.cy, scale.cy, 100));
    };
    if (!m_mask)
        m_mask = MakeColourMask(m_image.picture.Get(), m_image.transparent);
    const CDib dib(m_image.picture.Get());
    const CRect source(CPoint(), dib.GetSize());
    const CRect target(origin + scaled(m_image.position - CPoint()), scaled(dib.GetSize()));
    if (m_image.disposal == GifDisposal::RestoreBackground)
        dc.FillSolidRect(target, ToColorRef(kWhiteQuad));
    if (m_mask)
        StretchDibMasked(dc, dib, CDib(m_mask.Get()), target, source, m_image.transparent);
    else
        StretchDib(dc, dib, target, source);
}

bool CGifFrameList::Load(HGLOBAL bytes)
{
    m_frames.clear();
    m_current.reset();
    CImgMemStream stream;
    std::vector<GifImage> images = stream.AttachGlobal(bytes) ? LoadGifFrames(stream) : std::vector<GifImage>();
    if (images.size() < 2)
        return false;
    const CPoint first = images[0].position;
    for (GifImage& image : images)
    {
        image.position -= first;
        m_frames.emplace_back(std::move(image));
    }
    return true;
}

void CGifFrameList::Start(HWND window, UINT_PTR timerId)
{
    if (IsRunning() || m_frames.empty())
        return;
    m_current = 0;
    Rearm(window, timerId);
}

void CGifFrameList::Rearm(HWND window, UINT_PTR timerId)
{
    if (const CGifFrame* frame = CurrentFrame())
        SetTimer(window, timerId, frame->GetDelayMilliseconds(), nullptr);
}

void CGifFrameList::Stop(HWND window, UINT_PTR timerId)
{
    m_current.reset();
    if (IsWindow(window))
        KillTimer(window, timerId);
}

void CGifFrameList::DrawNext(CDC& dc, CPoint origin, CSize scale)
{
    if (m_frames.empty())
        return;
    m_current = m_current ? (*m_current + 1) % m_frames.size() : 0;
    DrawCurrent(dc, origin, scale);
}

void CGifFrameList::DrawCurrent(CDC& dc, CPoint origin, CSize scale)
{
    if (CGifFrame* frame = CurrentFrame())
        frame->Draw(dc, origin, scale);
}

void CGifFrameList::DrawFirst(CDC& dc, CPoint origin, CSize scale)
{
    if (!m_frames.empty())
        m_frames.front().Draw(dc, origin, scale);
}
