#pragma once

#include "framework/core/Geometry.h"
#include "model/frame/FrameType.h"

#include <unordered_map>

class CTavoWordDoc;

enum class FrameRebase
{
    No,
    Yes
};

// Keeps a document in web layout, fitted to the window, and at the end returns it to page layout if it came from there.
// g_bRedrawSuspended keeps its value across both switches. A floating frame that page layout places by the page or by
// its margins, and that web layout places by its paragraph, gets back the very place it had: writing a page or taking
// one in must not move what the document already holds.
class [[nodiscard]] CWebLayoutScope
{
public:
    explicit CWebLayoutScope(CTavoWordDoc& document, FrameRebase rebase = FrameRebase::Yes);
    CWebLayoutScope(const CWebLayoutScope&) = delete;
    CWebLayoutScope& operator=(const CWebLayoutScope&) = delete;
    ~CWebLayoutScope();

private:
    struct PagePlace
    {
        PositionBase base;
        CPoint offset;
        CPoint savedOffset;
    };

    void KeepPagePlaces();
    void PutBackPagePlaces() noexcept;

    CTavoWordDoc& m_document;
    bool m_cameFromPageLayout;
    // By frame id.
    std::unordered_map<int, PagePlace> m_pagePlaces;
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
