#pragma once

#include "framework/core/Flags.h"
#include "framework/core/Geometry.h"
#include "framework/docview/UpdateHint.h"

class CFrame;
class CPage;
class CPageArray;

// The changes that the document reports to its view: document.UpdateAllViews(nullptr, CPageHint(page, area)).

// A frame has changed: its outer rectangle is repainted.
struct CFrameHint : CUpdateHint
{
    explicit CFrameHint(CFrame& changedFrame) : frame(changedFrame) {}

    CFrame& frame;
};

// A part of a page, in twips from its corner, has changed; without an area, the whole page.
struct CPageHint : CUpdateHint
{
    explicit CPageHint(CPage& changedPage, std::optional<CRect> changedArea = std::nullopt)
        : page(changedPage), area(changedArea)
    {
    }

    CPage& page;
    std::optional<CRect> area;
};

enum class PageArrayChange
{
    Positions = 0x01,   // the pages are placed again and the scroll extent follows
    ScrollRange = 0x10, // the origin, the visible pages and the scroll bars are brought up to date
};

// Pages were added, removed or resized: everything is repainted.
struct CPageArrayHint : CUpdateHint
{
    explicit CPageArrayHint(CPageArray& changedPages, Flags<PageArrayChange> whatChanged = {})
        : pages(changedPages), changes(whatChanged)
    {
    }

    CPageArray& pages;
    Flags<PageArrayChange> changes;
};

// A rectangle in the view's logical pixels needs repainting.
struct CViewAreaHint : CUpdateHint
{
    explicit CViewAreaHint(const CRect& changedArea) : area(changedArea) {}

    CRect area;
};
