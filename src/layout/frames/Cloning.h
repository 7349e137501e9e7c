#pragma once

// Deep copies of frames and text. Clone... renews identities or fills a clipboard fragment; Copy... keeps every id.

class CClipboardData;
class CFrame;
class CFrameList;
class CLineList;
class CPage;
class CPageArray;
class CTavoWordDoc;

// Without a fragment the copy stays in the document and gets new frame and field ids. A fragment receives the
// anchored frames, fields, bookmarks and pictures that the copy refers to.
std::unique_ptr<CFrame> CloneFrame(CTavoWordDoc& doc, const CFrame& frame, CClipboardData* fragment = nullptr);
std::unique_ptr<CFrameList> CloneFrameList(CTavoWordDoc& doc, const CFrameList& frames,
                                           CClipboardData* fragment = nullptr);
std::unique_ptr<CLineList> CloneLineList(CTavoWordDoc& doc, const CLineList& lines, CClipboardData* fragment = nullptr);

// A frame of the same class with copies of the name, shape and content.
std::unique_ptr<CFrame> CloneObjectCopy(const CFrame& frame);
void CopyFrameInto(CFrame& target, const CFrame& source);
std::unique_ptr<CFrameList> CopyFrameList(const CFrameList& frames);
std::unique_ptr<CLineList> CopyLineList(const CLineList& lines);

// Copies of pages with their setup, columns and frames; they belong to no document.
std::unique_ptr<CPage> ClonePage(const CPage& page);
std::unique_ptr<CPageArray> ClonePageArray(const CPageArray& pages);
