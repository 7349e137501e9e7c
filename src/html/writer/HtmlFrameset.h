#pragma once

#include "framework/core/Geometry.h"
#include "html/tree/HtmlElement.h"

// A TITLE element; it takes only text, which becomes the page's title when it ends.
class CHtmlTitleElement : public CHtmlElement
{
public:
    CHtmlTitleElement() : CHtmlElement(HtmlElementKind::Title) {}

    bool AddChild(std::unique_ptr<CHtmlElement>& child) override;
};

// A BGSOUND element; the document keeps its address.
class CHtmlBgSoundElement : public CHtmlElement
{
public:
    CHtmlBgSoundElement() : CHtmlElement(HtmlElementKind::BgSound) {}

    void SetAttributes(const wchar_t* sourceText, const wchar_t* loopText);

    CString source;
    int loopCount = -1;
};

// A FRAME of a frame set: a kept "Frame" tag floated over its cell of the frame set.
class CHtmlFrameElement : public CHtmlElement
{
public:
    CHtmlFrameElement() : CHtmlElement(HtmlElementKind::Frame) {}

    void Convert(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html);

    CString name;
    CString source;
};

// A FRAMESET: its sizes divide its rectangle into columns or rows, one cell for each frame or inner frame set.
class CHtmlFramesetElement : public CHtmlElement
{
public:
    static constexpr int kMaxSizes = 10;
    // The rectangle of a frame set at the top, in twips.
    static constexpr CRect kPageRect{113, 113, 11680, 16612};

    CHtmlFramesetElement() : CHtmlElement(HtmlElementKind::Frameset) {}

    // Items separated by ",": "n" pixels, "n%" a percentage, "*" (or "n*", or 0) a share of what is left.
    void ParseSizes(const wchar_t* text);
    // The cell at the placed count; the rectangle's main-axis edges stay as they are when there is no such cell.
    void GetCellRect(CRect& cell) const;
    void Convert(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html);

    std::array<int, kMaxSizes> sizes{};
    int sizeCount = 0;
    bool columns = false;
    CRect rect;
    int placedCount = 0;
};
