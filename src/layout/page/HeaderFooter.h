#pragma once

// Creating, copying, sizing and deleting the header and footer frames of pages. All in page twips.

#include "framework/core/Geometry.h"
#include "model/frame/FrameType.h"

class CFrame;
class CPage;
class CTavoWordDoc;

enum class HeaderFooterKind
{
    Header = 1,
    Footer = 2,
    Both = 3,
};

// A header or footer whose text needs this depth (6 cm) or more is not grown.
constexpr int kMaxHeaderFooterDepth = 3402;

// Adds a header or a footer, one line deep, with an empty paragraph in its built-in style. Null for Both.
CFrame* AddHeaderFooterFrame(CPage& page, HeaderFooterKind kind);
CFrame* CreateHeaderFooterFrame(CPage& page, const CRect& rect, CFrameType type, int styleId, int paraFormat,
                                int charFormat);
CFrame* GetHeaderOrFooterFrame(const CPage& page, HeaderFooterKind kind);

// The rectangle around the page's body frames; without any, that of its margins.
CRect GetBodyExtent(const CPage& page);

// With the numbering's odd/even filter on, only the pages whose parity test answers `parity` lose them.
void DeleteHeaderFooterFrames(CTavoWordDoc& doc, int firstPage, int lastPage, HeaderFooterKind which, bool parity);
// Copies them and their options, in place of those that the target has.
void CopyHeaderFooter(CTavoWordDoc& doc, const CPage& source, CPage& target, HeaderFooterKind which);
// Copies them from `source` to page `pageNumber` of the same array.
bool CopyHeaderFooterToPage(CTavoWordDoc& doc, int pageNumber, CPage& source, HeaderFooterKind which);

// Fit a header or footer to its changed text and lay the page again.
void GrowHeaderFooterToText(CTavoWordDoc& doc, CFrame& frame);
void ShrinkHeaderFooterToText(CTavoWordDoc& doc, CFrame& frame);
// The depth that its text needs; none when no line could be placed.
std::optional<int> MeasureHeaderFooterText(CTavoWordDoc& doc, CFrame& frame);

// Places them anew after the page's margins, paper or text direction changed.
void FitHeaderFooterToTextArea(CTavoWordDoc& doc, CPage& page, HeaderFooterKind which);
