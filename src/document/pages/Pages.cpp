// The numbers that pages show, pictures of pages, and the position of the view.

#include "control/view/TavoView.h"
#include "document/LayoutScopes.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/geometry/ScopedViewDC.h"
#include "framework/core/ScopeGuard.h"
#include "framework/gdi/DC.h"
#include "imaging/codecs/Jpeg.h"
#include "model/page/PageArray.h"
#include "model/page/PageNumbering.h"
#include "net/Paths.h"

namespace
{
constexpr int kHundredthMillimetresPerInch = 2540;

bool RecordPage(CTavoWordDoc& document, CPage& page, const CString& path)
{
    const CRect frame(0, 0, MulDiv(page.GetPaperWidth(), kHundredthMillimetresPerInch, kTwipsPerInch),
                      MulDiv(page.GetPaperHeight(), kHundredthMillimetresPerInch, kTwipsPerInch));
    // A description ends with two terminators.
    const CString description = CString::Formatted(L"TavoPDF Page %i", page.GetNumber()) + L'\0';

    CDC reference;
    CMetaFileDC metafile;
    if (!reference.CreateCompatibleDC() || !metafile.CreateEnhanced(nullptr, &frame, path.c_str(), description.c_str()))
        return false;
    metafile.SetAttribDC(reference.GetSafeHdc());
    page.RenderToDC(document, metafile);
    return DeleteEnhMetaFile(metafile.CloseEnhanced());
}
} // namespace

int CTavoWordDoc::GetDisplayPageNumber(int pageNumber) const
{
    if (IsMasterPageView())
        return pageNumber;
    if (pageNumber < 1 || pageNumber > m_bodyPages->GetCount())
        return 0;
    return m_pageNumbering->GetNumberForPage(pageNumber, m_bodyPages->GetCount());
}

CString CTavoWordDoc::FormatPageNumber(int pageNumber, bool allowDashes) const
{
    const CPageNumberEntry* entry = m_pageNumbering->FindEntryForPage(pageNumber);
    return entry ? entry->FormatText(*this, GetDisplayPageNumber(pageNumber), allowDashes) : CString();
}

VisiblePageRange CTavoWordDoc::GetVisiblePageRange() const
{
    return {m_engine->GetFirstVisiblePage(), m_engine->GetLastVisiblePage()};
}

void CTavoWordDoc::SetDocPos(CPoint origin, int zoomPercent)
{
    m_engine->EnableClampOrigin(false);
    const CScopeGuard clampAgain([this] { m_engine->EnableClampOrigin(true); });
    // The zoom first: the host hears of the new origin with the zoom that goes with it, not the one before. A zoom of
    // 0 would leave nothing to draw or scroll, and one past the view's own limits a zoom that no other command can
    // give, so 0 stands for the full size like a negative one, and the rest is held to the view's range.
    const int zoom = zoomPercent > 0 ? std::clamp(zoomPercent, CTavoView::kMinZoom, CTavoView::kMaxZoom) : kFullZoom;
    m_engine->SetZoom(zoom);
    m_engine->FireChangeDocPos(origin.x, origin.y);
    m_engine->GetViewOptions().SetZoomFit(ZoomFitMode::Fixed);
    if (!m_view)
        return;
    m_view->StoreZoom(zoom, zoom);
    m_view->UpdateScrollBars();
    m_engine->RelayoutPendingPages(m_engine->GetLastVisiblePage());
    m_view->RedrawWindow();
}

// The page is always drawn on a memory bitmap made like the view's DC, never on that DC itself, which would paint
// the page over what the window shows. The picture comes out the same either way, so no caller chooses.
CDecodedPicture CTavoWordDoc::RenderPageToDib(int pageNumber, int zoomPercent)
{
    const CPageLayoutScope pageLayout(*this);
    CPage* page = m_bodyPages->GetPage(pageNumber);
    const CScopedViewDC dc(*m_engine);
    return page && dc ? page->RenderToDib(*this, *dc, zoomPercent) : CDecodedPicture();
}

bool CTavoWordDoc::SavePageToJpeg(int pageNumber, const CString& path, int zoomPercent)
{
    const CDecodedPicture dib = RenderPageToDib(pageNumber, zoomPercent);
    return dib && SaveDibAsJpeg(path, dib.Get());
}

CString CTavoWordDoc::SavePageToEmf(int pageNumber)
{
    const CPageLayoutScope pageLayout(*this);
    CPage* page = m_bodyPages->GetPage(pageNumber);
    const CString folder = GetTempFolder();
    wchar_t path[MAX_PATH] = {};
    if (!page || folder.IsEmpty() || !GetTempFileNameW(folder.c_str(), L"tvWord", 0, path))
        return {};
    if (RecordPage(*this, *page, path))
        return path;
    DeleteFileW(path);
    return {};
}
