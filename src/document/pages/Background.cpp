// Draws the pages over their background, and keeps the document's pictures.

#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/EditorOptions.h"
#include "document/FrameWalks.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "framework/core/NamedPaths.h"
#include "framework/gdi/DC.h"
#include "html/forms/HtmlExtendTag.h"
#include "imaging/store/PictureDrawing.h"
#include "imaging/store/PictureLoading.h"
#include "imaging/store/PictureStore.h"
#include "layout/render/DrawContext.h"
#include "model/frame/PictureFrame.h"
#include "model/page/PageArray.h"
#include "net/download/Downloads.h"

namespace
{
// The decoded copy that a frame keeps for drawing is not counted, and so not saved.
int GetStoredPictureId(const CFrame& frame)
{
    if (const CPictureFrame* picture = frame.AsPicture())
        return picture->GetPictureId();
    return frame.GetHtmlTag() ? frame.GetHtmlTag()->GetPictureId() : 0;
}
} // namespace

void CTavoWordDoc::DrawPages(CDC& dc)
{
    const CViewOptions& options = m_engine->GetViewOptions();
    const int extraPages = options.IsOn(ViewOption::ManyPages) ? options.GetOptionBit(ViewOption::PagesAcross) : 1;
    const int first = std::max(m_engine->GetFirstVisiblePage() - extraPages, 1);
    const int last = m_engine->GetLastVisiblePage() + extraPages;
    const bool isPrinting = m_view && m_view->IsPrinting();

    CDrawContext context(this);
    m_engine->GetViewMetrics(context);
    // Drawing may lay text out, and so change the number of pages.
    for (int number = first; number <= std::min(last, GetActivePages().GetCount()); ++number)
    {
        CPage& page = *GetActivePages().GetPage(number);
        CRect rect(CPoint(), page.GetPaperSize());
        if (!isPrinting)
        {
            rect = m_engine->PageToClientRect(page, rect);
            FillPageBackground(dc, context, rect);
        }
        context.originX = rect.left;
        context.originY = rect.top;
        page.Draw(dc, *this, context, {.masterObjects = page.ShowsMasterObjects()});
    }
}

void CTavoWordDoc::FillPageBackground(CDC& dc, const CDrawContext& context, const CRect& pageRect)
{
    // Also under a picture, which may be missing or unreadable.
    const COLORREF color = m_backgroundColor == kNoColor ? CEditorOptions::kDefaultPageColor : m_backgroundColor;
    // Cut to what is being drawn: that bounds the fill for a long page as a fixed limit on its bottom would, and for
    // any window size.
    dc.FillSolidRect(pageRect & dc.GetClipBox(), color);
    if (m_backgroundPictureId != 0)
        DrawPageBackgroundPicture(dc, context, pageRect);
}

void CTavoWordDoc::DrawPageBackgroundPicture(CDC& dc, const CDrawContext& context, const CRect& pageRect)
{
    const BackgroundTileKey wanted = {m_backgroundPictureId, context.zoomPercent, HasFlag(DF_BACKGROUND_STRETCH)};
    if (!m_backgroundTile || m_backgroundTileKey != wanted)
    {
        const CPictureEntry* picture = m_pictures->FindById(wanted.pictureId);
        if (!picture)
            return;
        m_backgroundTileKey = wanted;
        m_backgroundTile = MakeBackgroundTile(picture->GetData(), picture->GetType(), wanted.zoom, wanted.isWashedOut);
    }
    if (const CRect area = pageRect & dc.GetClipBox(); m_backgroundTile && !area.IsRectEmpty())
        DrawTiled(dc, area, m_backgroundTile.Get());
}

bool CTavoWordDoc::SetBackgroundImage(const CString& path, COLORREF color, int pictureId)
{
    if (pictureId == 0 && path.IsEmpty())
    {
        m_backgroundColor = color;
    }
    else if (pictureId == 0)
    {
        pictureId = LoadIntoStore(path);
        if (pictureId == 0)
            return false;
    }

    // The old picture is let go whenever another takes its place, whether it came by path or by id, so that the
    // document never keeps a use of a picture it no longer shows.
    if (m_backgroundPictureId != pictureId)
        m_pictures->Release(m_backgroundPictureId, PictureUse::Document);
    m_backgroundPictureId = pictureId;
    m_backgroundPath = path;
    m_backgroundTile.Reset();
    SetFlag(DF_BACKGROUND_PICTURE, pictureId != 0);
    SetFlag(DF_BACKGROUND_RESERVED, false);
    return true;
}

int CTavoWordDoc::LoadIntoStore(const CString& pathOrAddress)
{
    if (!MayOpenNamedPath(pathOrAddress.View()))
        return 0;
    CString file = pathOrAddress;
    if (file.Contains(L"://"))
        file = DownloadUrlToCache(m_control ? &m_control->GetControllingUnknown() : nullptr, file,
                                  DownloadProgress::Hidden);
    CGlobalMemory data = ReadFileToGlobal(file);
    const PictureType type = GetTypeByNameOrData(file, data.Get());
    return m_pictures->AddPicture(std::move(data), type, PictureUse::Document);
}

std::unique_ptr<CPictureFrame> CTavoWordDoc::NewPictureFrame()
{
    auto frame = std::make_unique<CPictureFrame>(NewFrameId());
    frame->SetType(CFrameType::RoundRect);
    return frame;
}

std::unique_ptr<CPictureFrame> CTavoWordDoc::CreatePictureFrame(CDecodedPicture decodedPicture,
                                                                CPictureRequest& request)
{
    // A picture's hyperlink is given to its frame afterwards by the hyperlink commands; no request that loads a
    // picture carries one, so there is none to copy here.
    std::unique_ptr<CPictureFrame> frame = NewPictureFrame();
    frame->SetSource(request.path);
    frame->TakeLoadedPicture(*m_pictures, std::move(decodedPicture), request);
    return frame;
}

void CTavoWordDoc::RecountPictureUses()
{
    if (m_pictures->IsEmpty())
        return;
    CPictureStore::UseCounts uses = {{m_backgroundPictureId, 1}};
    for (const CFrameList* frames : {m_floatingFrames.get(), m_masterFloatingFrames.get()})
    {
        for (const CFrame& frame : *frames)
        {
            ForEachNestedFrame(frame, Propagate::GroupMembers | Propagate::TableCells,
                               [&](const CFrame& inner) { ++uses[GetStoredPictureId(inner)]; });
        }
    }
    m_pictures->RemoveUnused(uses);
}
