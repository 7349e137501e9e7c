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
constexpr int kMaxStoredCoordinate = INT_MAX / 4;

int GetInitialZoom(const CViewOptions& options)
{
    const int configured = GetEditorOptions().view.zoomFactor;
    const bool usable = configured >= kMinConfiguredZoom && configured <= kMaxConfiguredZoom;
    return usable && options.GetZoomFit() == ZoomFitMode::Fixed ? configured : kFullZoom;
}

void MakePlausible(LayoutView& stored)
{
    if (stored.nZoom < CTavoView::kMinZoom || stored.nZoom > CTavoView::kMaxZoom)
        stored.nZoom = kFullZoom;
    for (int* coordinate : {&stored.nOrgX, &stored.nOrgY, &stored.nExtentX, &stored.nExtentY})
        *coordinate = std::clamp(*coordinate, -kMaxStoredCoordinate, kMaxStoredCoordinate);
}

} // namespace

CCmdEngine::CCmdEngine()
{
    ResetViewState();
}

void CCmdEngine::Attach(CTavoWordDoc& doc)
{
    pDoc = &doc;
    pCaret = &doc.GetCaret();
    pSelFrames = &doc.GetSelectedFrames();
    pCharFormats = &doc.GetCharFormats();
    pParaFormats = &doc.GetParaFormats();
    pStyleSheet = &doc.GetStyles();
    pListDefs = &doc.GetListDefs();
    pCaret->SetEngine(*this);
}

void CCmdEngine::ResetViewState()
{
    nDpiX = GetEditorState().screenDpi.cx;
    nDpiY = GetEditorState().screenDpi.cy;
    m_viewOptions.Reset();
    m_viewOptions.SetOptionBit(ViewOption::ParagraphMarks, GetEditorOptions().view.showParagraphMarks);
    m_viewOptions.SetOptionBit(ViewOption::Spaces, GetEditorOptions().view.showSpacesAndTabs);

    m_shown = {};
    m_shown.nZoom = GetInitialZoom(m_viewOptions);
    savedLayout = m_shown;
    nPaintOrgX = nPaintOrgY = 0;
    arrPagePos.GetPoints().assign(1, CPoint(kPageBorder, kPageBorder));
    bClampOrigin = true;
    nCurPage = 0;

    nToolMode = ToolMode::SelectObjects;
    nToolShape = 0;
    bReshape = bPrevReshape = ObjectSubMode::None;

    pDoc = nullptr;
    pView = nullptr;
    pCaret = nullptr;
    pSelFrames = nullptr;
    pCharFormats = nullptr;
    pParaFormats = nullptr;
    pStyleSheet = nullptr;
    pListDefs = nullptr;
}

CTableEditor& CCmdEngine::GetTableEditor() const
{
    return pDoc->GetTableEditor();
}

CUndoManager& CCmdEngine::GetUndoManager() const
{
    return pDoc->GetUndoManager();
}

CDC* CCmdEngine::GetViewDC()
{
    return pView ? pView->GetViewDC() : nullptr;
}

void CCmdEngine::ReleaseViewDC(CDC* dc)
{
    if (pView && dc)
        pView->ReleaseViewDC(dc);
}

CViewOptions CCmdEngine::GetDisplayOptions() const
{
    CViewOptions options = m_viewOptions;
    if (pDoc && pDoc->IsEditLocked())
    {
        options.SetOptionBit(ViewOption::ParagraphMarks, false);
        options.SetOptionBit(ViewOption::Spaces, false);
    }
    return options;
}

void CCmdEngine::GetViewMetrics(CDrawContext& context) const
{
    context.dpiX = nDpiX;
    context.dpiY = nDpiY;
    context.zoomPercent = m_shown.nZoom;
    context.originX = context.originY = 0;
    context.viewOptions = GetDisplayOptions();
}

void CCmdEngine::FireChangeDocPos(int x, int y)
{
    m_shown.nOrgX = x;
    m_shown.nOrgY = y;
    if (m_docPosHolds > 0)
    {
        m_docPosPending = true;
        return;
    }
    m_toldDocPos = std::tuple(x, y, m_shown.nZoom);
    if (CTavoXCtrl* control = pDoc ? pDoc->GetControl() : nullptr)
        control->FireChangeDocPos(x, y, m_shown.nZoom);
}

void CCmdEngine::ReleaseDocPosEvents()
{
    if (m_docPosHolds == 0 || --m_docPosHolds > 0 || !std::exchange(m_docPosPending, false))
        return;
    if (m_toldDocPos != std::tuple(m_shown.nOrgX, m_shown.nOrgY, m_shown.nZoom))
        FireChangeDocPos(m_shown.nOrgX, m_shown.nOrgY);
}

void CCmdEngine::SetOrgX(int x)
{
    FireChangeDocPos(x, m_shown.nOrgY);
}

void CCmdEngine::SetOrgY(int y)
{
    FireChangeDocPos(m_shown.nOrgX, y);
}

void CCmdEngine::PushBackPosition()
{
    arrBackPos.push_back(m_shown.GetOrigin());
    arrForwardPos.clear();
}

void CCmdEngine::CopyViewState(CCmdEngine& other)
{
    m_viewOptions = other.m_viewOptions;
    m_shown = other.m_shown;
    arrPagePos.GetPoints() = std::exchange(other.arrPagePos.GetPoints(), {});
}

void CCmdEngine::Serialize(CRecordArchive& archive)
{
    CSize dpi(nDpiX, nDpiY); // stored, but the engine keeps that of the screen it runs on
    std::uint32_t options = m_viewOptions.GetWord();
    LayoutView shown = m_shown;
    const int length =
        archive.ExchangeRecordLength(RecordTag::CmdEngine, dpi, options, shown.nZoom, shown.nFirstPage, shown.nLastPage,
                                     shown.nOrgX, shown.nOrgY, shown.nExtentX, shown.nExtentY);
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
    arrPagePos.Serialize(archive);
}

void CCmdEngine::FitViewStateToPages(const CPageArray& pages)
{
    const int count = std::max(pages.GetCount(), 1);
    m_shown.nFirstPage = std::clamp(m_shown.nFirstPage, 1, count);
    m_shown.nLastPage = std::clamp(m_shown.nLastPage, m_shown.nFirstPage, count);
    LayoutPagePositions(pages);
}
