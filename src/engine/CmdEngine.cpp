#include "engine/CmdEngine.h"

#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/EditorOptions.h"
#include "document/EditorState.h"
#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "layout/render/DrawContext.h"
#include "model/page/PageArray.h"
#include "model/record/RecordArchive.h"

namespace
{

constexpr int kMinConfiguredZoom = 10;
constexpr int kMaxConfiguredZoom = 400;

constexpr int kMaxRecordLength = 8192;
// No stored coordinate reaches further, so that the sum of two cannot overflow.
constexpr LONG kMaxStoredCoordinate = INT_MAX / 4;

int GetInitialZoom(const CViewOptions& options)
{
    const int configured = GetEditorOptions().view.zoomFactor;
    const bool usable = configured >= kMinConfiguredZoom && configured <= kMaxConfiguredZoom;
    return usable && options.GetZoomFit() == ZoomFitMode::Fixed ? configured : kFullZoom;
}

void MakePlausible(LayoutView& stored)
{
    if (stored.zoom < CTavoView::kMinZoom || stored.zoom > CTavoView::kMaxZoom)
        stored.zoom = kFullZoom;
    for (LONG* coordinate : {&stored.origin.x, &stored.origin.y, &stored.extent.cx, &stored.extent.cy})
        *coordinate = std::clamp(*coordinate, -kMaxStoredCoordinate, kMaxStoredCoordinate);
}

} // namespace

CCmdEngine::CCmdEngine()
{
    ResetViewState();
}

void CCmdEngine::Attach(CTavoWordDoc& doc)
{
    m_doc = &doc;
    m_caret = &doc.GetCaret();
    m_selFrames = &doc.GetSelectedFrames();
    m_charFormats = &doc.GetCharFormats();
    m_paraFormats = &doc.GetParaFormats();
    m_styleSheet = &doc.GetStyles();
    m_listDefs = &doc.GetListDefs();
    m_caret->SetEngine(*this);
}

void CCmdEngine::ResetViewState()
{
    m_dpi = GetEditorState().screenDpi;
    m_viewOptions.Reset();
    m_viewOptions.SetOptionBit(ViewOption::ParagraphMarks, GetEditorOptions().view.showParagraphMarks);
    m_viewOptions.SetOptionBit(ViewOption::Spaces, GetEditorOptions().view.showSpacesAndTabs);

    m_shown = {};
    m_shown.zoom = GetInitialZoom(m_viewOptions);
    m_savedLayout = m_shown;
    m_paintOrigin = {};
    m_pagePositions.GetPoints().assign(1, CPoint(kPageBorder, kPageBorder));
    m_clampOrigin = true;
    m_currentPage = 0;

    m_toolMode = ToolMode::SelectObjects;
    m_toolShape = 0;
    m_subMode = m_previousSubMode = ObjectSubMode::None;

    m_doc = nullptr;
    m_view = nullptr;
    m_caret = nullptr;
    m_selFrames = nullptr;
    m_charFormats = nullptr;
    m_paraFormats = nullptr;
    m_styleSheet = nullptr;
    m_listDefs = nullptr;
}

CTableEditor& CCmdEngine::GetTableEditor() const
{
    return m_doc->GetTableEditor();
}

CUndoManager& CCmdEngine::GetUndoManager() const
{
    return m_doc->GetUndoManager();
}

CDC* CCmdEngine::GetViewDC()
{
    return m_view ? m_view->GetViewDC() : nullptr;
}

void CCmdEngine::ReleaseViewDC(CDC* dc)
{
    if (m_view && dc)
        m_view->ReleaseViewDC(dc);
}

CViewOptions CCmdEngine::GetDisplayOptions() const
{
    CViewOptions options = m_viewOptions;
    if (m_doc && m_doc->IsEditLocked())
    {
        options.SetOptionBit(ViewOption::ParagraphMarks, false);
        options.SetOptionBit(ViewOption::Spaces, false);
    }
    return options;
}

void CCmdEngine::GetViewMetrics(CDrawContext& context) const
{
    context.dpiX = m_dpi.cx;
    context.dpiY = m_dpi.cy;
    context.zoomPercent = m_shown.zoom;
    context.originX = context.originY = 0;
    context.viewOptions = GetDisplayOptions();
}

void CCmdEngine::FireChangeDocPos(int x, int y)
{
    m_shown.origin = CPoint(x, y);
    if (CTavoXCtrl* control = m_doc ? m_doc->GetControl() : nullptr)
        control->FireChangeDocPos(x, y, m_shown.zoom);
}

void CCmdEngine::SetOrgX(int x)
{
    FireChangeDocPos(x, m_shown.origin.y);
}

void CCmdEngine::SetOrgY(int y)
{
    FireChangeDocPos(m_shown.origin.x, y);
}

void CCmdEngine::PushBackPosition()
{
    m_backPositions.push_back(m_shown.origin);
    m_forwardPositions.clear();
}

void CCmdEngine::CopyViewState(CCmdEngine& other)
{
    m_viewOptions = other.m_viewOptions;
    m_shown = other.m_shown;
    m_pagePositions.GetPoints() = std::exchange(other.m_pagePositions.GetPoints(), {});
}

void CCmdEngine::Serialize(CRecordArchive& archive)
{
    CSize dpi = m_dpi; // stored, but the engine keeps that of the screen it runs on
    std::uint32_t options = m_viewOptions.GetWord();
    LayoutView shown = m_shown;
    const int length = archive.ExchangeRecordLength(RecordTag::CmdEngine, dpi, options, shown.zoom, shown.firstPage,
                                                    shown.lastPage, shown.origin, shown.extent);
    if (length <= 0)
        return;
    if (length > kMaxRecordLength)
        CRecordArchive::FailLoad();

    if (archive.IsLoading())
    {
        MakePlausible(shown);
        m_viewOptions.SetWord(options);
        m_shown = shown;
    }
    m_pagePositions.Serialize(archive);
}

void CCmdEngine::FitViewStateToPages(const CPageArray& pages)
{
    const int count = std::max(pages.GetCount(), 1);
    m_shown.firstPage = std::clamp(m_shown.firstPage, 1, count);
    m_shown.lastPage = std::clamp(m_shown.lastPage, m_shown.firstPage, count);
    LayoutPagePositions(pages);
}
