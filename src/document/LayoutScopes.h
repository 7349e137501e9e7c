#pragma once

class CTavoWordDoc;

enum class FrameRebase
{
    No,
    Yes
};

// Keeps a document in web layout, fitted to the window, and at the end returns it to page layout if it came from there.
// g_bRedrawSuspended keeps its value across both switches.
class [[nodiscard]] CWebLayoutScope
{
public:
    explicit CWebLayoutScope(CTavoWordDoc& document, FrameRebase rebase = FrameRebase::Yes);
    CWebLayoutScope(const CWebLayoutScope&) = delete;
    CWebLayoutScope& operator=(const CWebLayoutScope&) = delete;
    ~CWebLayoutScope();

private:
    CTavoWordDoc& m_document;
    bool m_cameFromPageLayout;
};

// The reverse: keeps a document in page layout.
class [[nodiscard]] CPageLayoutScope
{
public:
    explicit CPageLayoutScope(CTavoWordDoc& document);
    CPageLayoutScope(const CPageLayoutScope&) = delete;
    CPageLayoutScope& operator=(const CPageLayoutScope&) = delete;
    ~CPageLayoutScope();

private:
    CTavoWordDoc& m_document;
    bool m_cameFromWebLayout;
};
