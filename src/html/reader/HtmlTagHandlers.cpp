// The start and end actions of the tags whose elements belong to the forms, tables and VML code.
#include "html/forms/HtmlExtendElement.h"
#include "html/reader/HtmlDoc.h"
#include "html/tables/HtmlTable.h"
#include "html/vml/VmlElement.h"
#include "html/vml/VmlGroup.h"

void CHtmlDoc::SetExtendContent(CHtmlElement& element, std::wstring_view content)
{
    if (auto* kept = dynamic_cast<CHtmlExtendElement*>(&element))
        kept->content = CString(content);
}

void CHtmlDoc::OnExtendTag(CTavoWordDoc* document, HtmlTagId tag, std::wstring_view tagText, bool isEnd)
{
    auto kept = std::make_unique<CHtmlExtendElement>(tag);
    kept->handlerValue = static_cast<int>(tag);
    kept->endTag = isEnd;
    kept->SetRawAttributes(tagText);
    const CString classText = kept->GetAttrValue(kept->FindAttr(L"class"));
    const CString idText = kept->GetAttrValue(kept->FindAttr(L"id"));
    ApplyClassStyles(document, kept.get(), classText.IsEmpty() ? nullptr : classText.c_str(),
                     idText.IsEmpty() ? nullptr : idText.c_str(), kept->GetTagName().c_str());
    if (kept->styleEntry >= 0)
        kept->ApplyClassStyle(document, this);
    Open(std::move(kept));
}

void CHtmlDoc::OnOptionStart(CTavoWordDoc*, bool selected)
{
    auto option = std::make_unique<COptionElement>();
    option->handlerValue = static_cast<int>(HtmlTagId::Option);
    option->selected = selected;
    Open(std::move(option));
}

void CHtmlDoc::OnHorzRule(CTavoWordDoc*, const wchar_t* align, const wchar_t* color, bool noshade, const wchar_t* size,
                          const wchar_t* width)
{
    auto rule = std::make_unique<CHtmlHorzRule>();
    rule->handlerValue = static_cast<int>(HtmlTagId::Hr);
    rule->SetAttributes(align, color, noshade, size, width);
    Append(std::move(rule));
}

void CHtmlDoc::OnVmlGroupStart(CTavoWordDoc*, const CHtmlAttributes& attributes)
{
    using enum HtmlTagId;
    auto group = std::make_unique<CVmlGroupElement>();
    group->handlerValue = static_cast<int>(VGroup);
    group->SetAttributes(attributes.Get(HtmlAttr(VGroup, L"id")), attributes.Get(HtmlAttr(VGroup, L"coordorigin")),
                         attributes.Get(HtmlAttr(VGroup, L"coordsize")), attributes.Get(HtmlAttr(VGroup, L"style")),
                         attributes.Get(HtmlAttr(VGroup, L"t:anchor")), attributes.Get(HtmlAttr(VGroup, L"t:ra")));
    group->next = g_vmlGroupTop;
    g_vmlGroupTop = group.get();
    currentVmlElement = nullptr;
    Open(std::move(group));
}

void CHtmlDoc::OnVmlGroupEnd(CTavoWordDoc* document)
{
    if (g_vmlGroupTop)
        g_vmlGroupTop = g_vmlGroupTop->next;
    currentVmlElement = nullptr;
    CloseKind(document, HtmlElementKind::VmlGroup);
}

void CHtmlDoc::OnVmlShapeStart(CTavoWordDoc*, HtmlTagId tag, const CHtmlAttributes& attributes)
{
    std::unique_ptr<CHtmlElement> element = CreateVmlElement(tag, attributes);
    auto* shape = dynamic_cast<CVmlElement*>(element.get());
    if (!shape)
        return;
    shape->handlerValue = static_cast<int>(tag);
    Open(std::move(element));
    currentVmlElement = shape;
}

void CHtmlDoc::OnVmlShapeTypeStart(CTavoWordDoc*, const CHtmlAttributes& attributes)
{
    std::unique_ptr<CHtmlElement> element = CreateVmlElement(HtmlTagId::VShapetype, attributes);
    auto* shapeType = dynamic_cast<CVmlShapeTypeElement*>(element.get());
    if (!shapeType)
        return;
    shapeType->handlerValue = static_cast<int>(HtmlTagId::VShapetype);
    Open(std::move(element));
    AddShapeType(shapeType);
    // Neither 3-D nor a wrap belongs to a shape type.
    currentVmlElement = nullptr;
}

void CHtmlDoc::OnVmlChild(CTavoWordDoc*, HtmlTagId tag, const CHtmlAttributes& attributes)
{
    // A shadow, fill or picture belongs to the shape it stands in; elsewhere it is ignored.
    if (!GetCurrent() || !GetCurrent()->IsKind(HtmlElementKind::VmlShape))
        return;
    std::unique_ptr<CHtmlElement> element = CreateVmlElement(tag, attributes);
    if (!element)
        return;
    element->handlerValue = static_cast<int>(tag);
    Append(std::move(element));
}

void CHtmlDoc::OnVmlModifier(CTavoWordDoc*, HtmlTagId tag, const CHtmlAttributes& attributes)
{
    ApplyVmlTagToCurrent(*this, tag, attributes);
}
