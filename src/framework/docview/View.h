#pragma once

#include "framework/core/Geometry.h"
#include "framework/docview/UpdateHint.h"
#include "framework/window/Wnd.h"

class CDC;
class CDocument;
class CFrameWnd;
struct CPrintInfo;

// A child window of a frame that shows a document. Commands that it does not handle go on to the document.
class CView : public CWnd
{
public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_document; }
    // The frame that made this view; null for a view outside any.
    CFrameWnd* GetParentFrame() const;

    // Called once, when document, frame and view are all in place.
    virtual void OnInitialUpdate();
    // The document has changed. The default repaints everything.
    virtual void OnUpdate(CView* sender, const CUpdateHint& hint);
    virtual void OnActivateView(bool activate, CView* activatedView, CView* deactivatedView);

    // Sets up a device context before drawing; `printInfo` is null unless a page is about to be printed.
    virtual void OnPrepareDC(CDC& dc, CPrintInfo* printInfo = nullptr);
    virtual void OnDraw(CDC& dc) = 0;
    // Scrolls by so many pixels, or with `doScroll` false only tells whether it could.
    virtual bool OnScrollBy(CSize amount, bool doScroll = true);

    // The steps of a print job, in order. OnPreparePrinting returns false to cancel.
    virtual bool OnPreparePrinting(CPrintInfo& info);
    virtual void OnBeginPrinting(CDC& dc, CPrintInfo& info);
    virtual void OnPrint(CDC& dc, CPrintInfo& info);
    virtual void OnEndPrinting(CDC& dc, CPrintInfo& info);

    bool OnCmdMsg(RoutedMessage& message) override;

protected:
    void OnPaint() override;
    int OnMouseActivate(CWindow topLevel, UINT hitTest, UINT message) override;
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    friend class CDocument;

    void LeaveDocument();

    CDocument* m_document = nullptr;
};
