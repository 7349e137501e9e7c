#pragma once

#include "filters/docx/DocxReader.h"

class CFrame;
class CPage;

// The frames that stand in the text of a frame (a text box's, not a table's) go with it to its page.
void PassPageToInlineFrames(CDocBody& body, const CFrame& frame, CPage& page, int depth);

// Gives the built text of the first page what the text builder knows nothing of: the drawings' frames with their
// anchors, hyperlinks, bookmarks and page-number fields. Then no line of the body holds more cells than a line of
// the Word importer's may: longer paragraphs are held by several lines.
void FinishDocxText(CDocBody& body, std::vector<DocxAnchoredFrame>& frames, const DocxTextLooks& looks);
// The same for lines that stand in no story, such as those of a text box, by paragraph: their hyperlinks, bookmarks
// and page-number fields, and the frames anchored in them: where no page is given, only those that stand in the text.
void FinishDocxLines(CDocBody& body, const std::vector<CLine*>& lines, const DocxTextLooks& looks,
                     std::vector<DocxAnchoredFrame>* frames = nullptr, CPage* page = nullptr);
