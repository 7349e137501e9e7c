#pragma once

#include "framework/core/Bytes.h"
#include "framework/core/ComPtr.h"
#include "framework/core/String.h"

#include <msxml2.h>

// A failed call into the XML parser; it unwinds to the importer, which fails the open.
class CDocxXmlError : public std::runtime_error
{
public:
    explicit CDocxXmlError(HRESULT result) : std::runtime_error("XML call failed"), m_result(result) {}
    HRESULT GetResult() const { return m_result; }

private:
    HRESULT m_result;
};

// One node of a parsed part. A null node is allowed and has no name, children or attributes.
class CXmlNode
{
public:
    CXmlNode() = default;
    explicit CXmlNode(CComPtr<IXMLDOMNode> node) : m_node(std::move(node)) {}

    explicit operator bool() const { return static_cast<bool>(m_node); }
    // The qualified name as written ("w:p"); empty for text and other nodes that are no element.
    CString Name() const;
    CString Text() const;
    CXmlNode FirstChild() const;
    CXmlNode Next() const;
    // The first child element of that name.
    CXmlNode Child(std::wstring_view name) const;
    std::optional<CString> Attribute(std::wstring_view name) const;
    // The attribute's text, or `fallback`.
    CString AttributeOr(std::wstring_view name, std::wstring_view fallback = {}) const;
    // Every attribute, in the order written.
    std::vector<std::pair<CString, CString>> Attributes() const;

private:
    CComPtr<IXMLDOMNode> m_node;
};

// A parsed part.
class CXmlPart
{
public:
    // Throws CDocxXmlError for bytes that are no well-formed XML or that carry a document type.
    static CXmlPart Parse(ByteSpan bytes);
    CXmlNode Root() const;

private:
    CComPtr<IXMLDOMDocument> m_document;
};
