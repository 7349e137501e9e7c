#pragma once

#include "framework/window/StatusBar.h"

class CLine;
class CProgressCtrl;
class CStream;
class CTavoWordDoc;

// What a progress bar stands for.
enum class ProgressKind
{
    OpenDocument,
    SaveDocument,
    OpenPicture,
    Download,
    ConvertDocument,
};

// Shows the zoom, the page, the caret's line and column, the frame's message or a progress bar, and the key states.
class CMainStatusBar : public CStatusBar
{
public:
    static constexpr int kProgressRange = 100;

    // Without a document the panes keep their first texts.
    explicit CMainStatusBar(CTavoWordDoc* doc = nullptr);
    ~CMainStatusBar() override;

    void InitPanes();
    void SetInsertMode(bool insert);

    // Shows a progress bar from 0 to kProgressRange with a step of 1; any other total gives a thousand positions for
    // each unit. False, with nothing changed, while one is shown or progress is suppressed.
    bool BeginProgress(ProgressKind kind, int total = kProgressRange);
    // Shows how much of the stream has been read.
    void StepProgress(const CStream& stream);
    void EndProgress();
    // Null while none is shown.
    CProgressCtrl* GetProgressCtrl() const { return m_progress.get(); }
    // While set, BeginProgress and EndProgress do nothing, so that a nested load leaves the outer bar alone.
    void SuppressProgress(bool suppress) { m_progressSuppressed = suppress; }
    bool IsProgressSuppressed() const { return m_progressSuppressed; }

private:
    // While none of this changes, the caret's line need not be counted again.
    struct CaretPlace
    {
        const CLine* line = nullptr;
        int offset = 0;
        int y = 0;
        int linesInFrame = 0;

        bool operator==(const CaretPlace&) const = default;
    };

    bool CanReadDocument() const;
    void UpdateZoomPane(CCmdUI& pane);
    void UpdatePagePane(CCmdUI& pane);
    void UpdateCaretPane(CCmdUI& pane);
    void UpdateInsertPane(CCmdUI& pane);

    CTavoWordDoc* m_doc;
    std::unique_ptr<CProgressCtrl> m_progress;
    int m_progressRange = kProgressRange;
    bool m_progressSuppressed = false;
    CaretPlace m_shownCaret;

    DECLARE_MESSAGE_MAP()
};

// Shows a progress bar during its life, unless there is no status bar or another progress bar is shown already.
class CProgressScope
{
public:
    CProgressScope(CMainStatusBar* statusBar, ProgressKind kind, int total = CMainStatusBar::kProgressRange);
    CProgressScope(const CProgressScope&) = delete;
    CProgressScope& operator=(const CProgressScope&) = delete;
    ~CProgressScope();

    // Null unless this scope shows the bar.
    CProgressCtrl* GetCtrl() const { return m_statusBar ? m_statusBar->GetProgressCtrl() : nullptr; }

private:
    CMainStatusBar* m_statusBar; // null unless this scope began the progress
};
