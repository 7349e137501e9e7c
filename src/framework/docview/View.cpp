#include "framework/docview/View.h"

#include "framework/docview/Document.h"
#include "framework/docview/FrameWnd.h"
#include "framework/docview/PrintInfo.h"

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdate)
END_MESSAGE_MAP()

CView::~CView()
{
    LeaveDocument();
}

CFrameWnd* CView::GetParentFrame() const
{
    return FromHandleAs<CFrameWnd>(GetParent());
}

bool CView::OnCmdMsg(RoutedMessage& message)
{
    return CWnd::OnCmdMsg(message) || (m_document && m_document->OnCmdMsg(message));
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, {});
}

void CView::OnUpdate(CView*, const CUpdateHint&)
{
    Invalidate();
}

void CView::OnActivateView(bool activate, CView*, CView*)
{
    if (activate && GetTopLevelParent().GetSafeHwnd() == GetActiveWindow())
        SetFocus();
}

void CView::OnPrepareDC(CDC&, CPrintInfo*) {}

bool CView::OnScrollBy(CSize, bool)
{
    return false;
}

bool CView::OnPreparePrinting(CPrintInfo& info)
{
    info.SetPageRange(info.GetMinPage(), info.GetMaxPage());
    return (info.direct || info.dialog.DoModal() == IDOK) && info.CreatePrinterDC();
}

void CView::OnBeginPrinting(CDC&, CPrintInfo&) {}

void CView::OnPrint(CDC& dc, CPrintInfo&)
{
    OnDraw(dc);
}

void CView::OnEndPrinting(CDC&, CPrintInfo&) {}

void CView::OnPaint()
{
    CPaintDC dc(*this);
    OnPrepareDC(dc);
    OnDraw(dc);
}

int CView::OnMouseActivate(CWindow topLevel, UINT hitTest, UINT message)
{
    const int result = CWnd::OnMouseActivate(topLevel, hitTest, message);
    if (result != MA_NOACTIVATE && result != MA_NOACTIVATEANDEAT && !HasFocus() && !IsChild(GetFocus()))
        OnActivateView(true, this, this);
    return result;
}

void CView::PostNcDestroy()
{
    LeaveDocument();
}

void CView::LeaveDocument()
{
    if (m_document)
        m_document->RemoveView(*this);
}
