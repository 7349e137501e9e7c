#pragma once

#include "editsvc/undo/UndoData.h"
#include "model/field/Bookmark.h"
#include "model/frame/FrameList.h"
#include "model/text/LineList.h"

class CTavoWordDoc;
struct SpecialCells;

// The frames anchored in some text, and the bookmarks that lie wholly inside it, while that text is out of the
// document.
class CDetachedObjects
{
public:
    // Take them out of the document's lists. The markers of bookmarks that reach outside the text are the result.
    CCharCellArray TakeFromLines(CTavoWordDoc& doc, std::span<const CLineList* const> texts);
    void TakeFromFrames(CTavoWordDoc& doc, std::span<const CFrame* const> frames);
    // Hands all of them back to the document, the frames to their old places in the stacking order.
    void ReturnTo(CTavoWordDoc& doc);

    void VisitFrames(const FrameVisitor& visit) const;

private:
    struct HeldFrame
    {
        std::unique_ptr<CFrame> frame;
        int previousFrameId = 0;
        int pageNumber = 0;
    };

    CCharCellArray Take(CTavoWordDoc& doc, const SpecialCells& cells);

    std::vector<HeldFrame> m_frames;
    std::vector<std::unique_ptr<CBookmark>> m_bookmarks;
};
