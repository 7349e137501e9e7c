#include "filters/docx/DocxXml.h"

#include "model/InputBudget.h"

namespace
{
// {f5078f32-c551-11d3-89b9-0000f81fe221}; the import library lacks it.
constexpr CLSID kDomDocument30 = {0xf5078f32, 0xc551, 0x11d3, {0x89, 0xb9, 0x00, 0x00, 0xf8, 0x1f, 0xe2, 0x21}};
// {2933bf95-7b36-11d2-b20e-00c04f983e60}, likewise.
constexpr IID kDomDocument2 = {0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

void Check(HRESULT result)
{
    if (FAILED(result))
        throw CDocxXmlError(result);
}

// S_FALSE means "none" for the navigation calls.
CXmlNode Navigated(HRESULT result, IXMLDOMNode* node)
{
    Check(result);
    return CXmlNode(CComPtr<IXMLDOMNode>::Adopt(result == S_OK ? node : nullptr));
}

void SetBool(IXMLDOMDocument& document, HRESULT (STDMETHODCALLTYPE IXMLDOMDocument::*setter)(VARIANT_BOOL), bool on)
{
    Check((document.*setter)(on ? VARIANT_TRUE : VARIANT_FALSE));
}

template <typename Unit>
bool IsNameStart(Unit unit)
{
    const auto code = static_cast<std::make_unsigned_t<Unit>>(unit);
    return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') || code == '_' || code == ':' || code >= 0x80;
}

// Counts the elements and the paragraphs of a part's text before it is parsed, so that one whose tree would pass the
// budget is refused while it costs only its text. The reader knows a paragraph by this name alone.
template <typename Unit>
void CheckMarkupBudget(std::basic_string_view<Unit> text)
{
    constexpr Unit kParagraphTag[] = {'w', ':', 'p'};
    constexpr Unit kAfterTag[] = {'>', '/', ' ', '\t', '\r', '\n'};
    const std::basic_string_view<Unit> tag(kParagraphTag, std::size(kParagraphTag));
    const std::basic_string_view<Unit> after(kAfterTag, std::size(kAfterTag));
    size_t elements = 0;
    size_t paragraphs = 0;
    for (size_t open = text.find(Unit('<')); open != text.npos; open = text.find(Unit('<'), open + 1))
    {
        const std::basic_string_view<Unit> rest = text.substr(open + 1);
        if (rest.empty() || !IsNameStart(rest[0]))
            continue;
        CheckInputBound(++elements, InputBudget::kMaxElements, InputBound::Elements);
        if (rest.starts_with(tag) && rest.size() > tag.size() && after.find(rest[tag.size()]) != after.npos)
            CheckInputBound(++paragraphs, InputBudget::kMaxParagraphs, InputBound::Paragraphs);
    }
}

// The text of a part's bytes after its declaration, as the string that the parser takes.
void DecodeXmlSource(ByteSpan bytes, CBstr& source)
{
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
    {
        // The bytes need not be aligned for wide characters.
        std::wstring units((bytes.size() - 2) / 2, L'\0');
        std::memcpy(units.data(), bytes.data() + 2, units.size() * sizeof(wchar_t));
        std::wstring_view text = units;
        if (text.starts_with(L"<?xml"))
        {
            const size_t end = text.find(L"?>");
            text = end == std::wstring_view::npos ? std::wstring_view() : text.substr(end + 2);
        }
        CheckMarkupBudget(text);
        *source.Receive() = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        if (!source.Get())
            throw std::bad_alloc();
        return;
    }
    std::string_view utf8(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (utf8.starts_with("\xEF\xBB\xBF"))
        utf8.remove_prefix(3);
    if (utf8.starts_with("<?xml"))
    {
        const size_t end = utf8.find("?>");
        utf8 = end == std::string_view::npos ? std::string_view() : utf8.substr(end + 2);
    }
    CheckMarkupBudget(utf8);
    const int length = static_cast<int>(utf8.size());
    const int units = length == 0 ? 0 : MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    *source.Receive() = SysAllocStringLen(nullptr, static_cast<UINT>(std::max(units, 0)));
    if (!source.Get())
        throw std::bad_alloc();
    if (units > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, source.Get(), units);
}

} // namespace

CString CXmlNode::Name() const
{
    if (!m_node)
        return {};
    DOMNodeType type = NODE_INVALID;
    Check(m_node->get_nodeType(&type));
    if (type != NODE_ELEMENT)
        return {};
    CBstr name;
    Check(m_node->get_nodeName(name.Receive()));
    return CString(name.View());
}

CString CXmlNode::Text() const
{
    if (!m_node)
        return {};
    CBstr text;
    Check(m_node->get_text(text.Receive()));
    return CString(text.View());
}

CXmlNode CXmlNode::FirstChild() const
{
    if (!m_node)
        return {};
    IXMLDOMNode* child = nullptr;
    const HRESULT result = m_node->get_firstChild(&child);
    return Navigated(result, child);
}

CXmlNode CXmlNode::Next() const
{
    if (!m_node)
        return {};
    IXMLDOMNode* next = nullptr;
    const HRESULT result = m_node->get_nextSibling(&next);
    return Navigated(result, next);
}

CXmlNode CXmlNode::Child(std::wstring_view name) const
{
    for (CXmlNode child = FirstChild(); child; child = child.Next())
        if (child.Name() == name)
            return child;
    return {};
}

std::optional<CString> CXmlNode::Attribute(std::wstring_view name) const
{
    if (!m_node)
        return std::nullopt;
    CComPtr<IXMLDOMNamedNodeMap> attributes;
    Check(m_node->get_attributes(attributes.Receive()));
    if (!attributes)
        return std::nullopt;
    const CBstr key(name);
    IXMLDOMNode* item = nullptr;
    const HRESULT result = attributes->getNamedItem(key.Get(), &item);
    const CXmlNode found = Navigated(result, item);
    if (!found)
        return std::nullopt;
    return found.Text();
}

CString CXmlNode::AttributeOr(std::wstring_view name, std::wstring_view fallback) const
{
    return Attribute(name).value_or(CString(fallback));
}

std::vector<std::pair<CString, CString>> CXmlNode::Attributes() const
{
    std::vector<std::pair<CString, CString>> result;
    if (!m_node)
        return result;
    CComPtr<IXMLDOMNamedNodeMap> attributes;
    Check(m_node->get_attributes(attributes.Receive()));
    if (!attributes)
        return result;
    long count = 0;
    Check(attributes->get_length(&count));
    for (long index = 0; index < count; ++index)
    {
        CComPtr<IXMLDOMNode> item;
        Check(attributes->get_item(index, item.Receive()));
        if (!item)
            continue;
        CBstr name;
        Check(item->get_nodeName(name.Receive()));
        result.emplace_back(CString(name.View()), CXmlNode(item).Text());
    }
    return result;
}

CXmlPart CXmlPart::Parse(ByteSpan bytes)
{
    // The parser is given text, so the declaration's encoding no longer applies. The text is decoded straight into
    // the string that the parser takes: a large part is held once as bytes and once as text, not more.
    CBstr source;
    DecodeXmlSource(bytes, source);
    const std::wstring_view text = source.View();
    // A package part has no use for a document type; refusing it keeps entities from reaching outside.
    if (text.find(L"<!DOCTYPE") != std::wstring_view::npos || text.find(L"<!ENTITY") != std::wstring_view::npos)
        throw CDocxXmlError(E_INVALIDARG);

    CXmlPart part;
    part.m_document = CComPtr<IXMLDOMDocument>::Create(kDomDocument30, IID_IXMLDOMDocument);
    if (!part.m_document)
        throw CDocxXmlError(REGDB_E_CLASSNOTREG);
    IXMLDOMDocument& document = *part.m_document;
    SetBool(document, &IXMLDOMDocument::put_async, false);
    SetBool(document, &IXMLDOMDocument::put_validateOnParse, false);
    SetBool(document, &IXMLDOMDocument::put_resolveExternals, false);
    SetBool(document, &IXMLDOMDocument::put_preserveWhiteSpace, true);
    if (const auto advanced = CComPtr<IXMLDOMDocument2>::Query(&document, kDomDocument2))
    {
        VARIANT prohibit{};
        prohibit.vt = VT_BOOL;
        prohibit.boolVal = VARIANT_TRUE;
        const CBstr name(L"ProhibitDTD");
        advanced->setProperty(name.Get(), prohibit); // older parsers lack it; the check above stands in
    }
    VARIANT_BOOL loaded = VARIANT_FALSE;
    Check(document.loadXML(source.Get(), &loaded));
    if (loaded != VARIANT_TRUE)
        throw CDocxXmlError(E_FAIL);
    return part;
}

CXmlNode CXmlPart::Root() const
{
    CComPtr<IXMLDOMElement> root;
    Check(m_document->get_documentElement(root.Receive()));
    return CXmlNode(CComPtr<IXMLDOMNode>::Query(root.Get(), IID_IXMLDOMNode));
}
