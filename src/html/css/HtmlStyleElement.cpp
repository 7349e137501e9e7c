#include "html/css/HtmlStyleElement.h"

#include "html/css/CssRules.h"
#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlTextRun.h"

bool CHtmlStyleElement::AddChild(std::unique_ptr<CHtmlElement>& child)
{
    if (!child || !child->IsKind(HtmlElementKind::TextRun))
        return false;
    return CHtmlElement::AddChild(child);
}

void CHtmlStyleElement::ParseContent(CTavoWordDoc* document, CHtmlDoc* html)
{
    if (!html || GetChildCount() == 0 || !GetChild(0)->IsKind(HtmlElementKind::TextRun))
        return;
    const auto& run = static_cast<const CHtmlTextRun&>(*GetChild(0));
    ParseStyleSheet(document, GetCssStore(*html), run.GetText().View(), &lastRule);
}

void CHtmlDoc::OnStyleStart(CTavoWordDoc*)
{
    Open(std::make_unique<CHtmlStyleElement>());
}

void CHtmlDoc::ParseStyleSheetElement(CTavoWordDoc* document, CHtmlElement& styleElement)
{
    if (styleElement.IsKind(HtmlElementKind::StyleSheet))
        static_cast<CHtmlStyleElement&>(styleElement).ParseContent(document, this);
}
