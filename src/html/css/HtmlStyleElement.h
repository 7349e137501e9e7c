#pragma once

#include "html/tree/HtmlElement.h"

class CCssRule;

// The element of a STYLE tag: it gathers the sheet's text, which is read into the page's rules at its end tag. It
// never stays in the tree and writes nothing.
class CHtmlStyleElement : public CHtmlElement
{
public:
    CHtmlStyleElement() : CHtmlElement(HtmlElementKind::StyleSheet) {}

    // Takes only text.
    bool AddChild(std::unique_ptr<CHtmlElement>& child) override;
    void WriteHtml(CHtmlMemFile&, CTavoWordDoc*, CHtmlDoc*, int) override {}

    // Reads the text of the first child, when that is a text run.
    void ParseContent(CTavoWordDoc* document, CHtmlDoc* html);

    // The rule that the sheet stored last; not owned.
    CCssRule* lastRule = nullptr;
};
