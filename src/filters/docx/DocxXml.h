#pragma once

#include "framework/core/Bytes.h"
#include "framework/core/String.h"

class CXmlByteSource;
class CXmlPullReader;
enum class XmlToken;

// Markup that is not well formed, or that carries a document type; it unwinds to the importer, which fails the open.
class CDocxXmlError : public std::runtime_error
{
public:
    explicit CDocxXmlError(HRESULT result) : std::runtime_error("XML not well formed"), m_result(result) {}
    HRESULT GetResult() const { return m_result; }

private:
    HRESULT m_result;
};

namespace DocxXml
{
enum class NodeKind : std::uint8_t
{
    Element,
    Text,
    CData,
    Comment,
    Instruction,
};

struct Attribute
{
    std::wstring_view name;
    std::wstring_view value;
};

struct Node
{
    NodeKind kind = NodeKind::Element;
    std::uint32_t attributeCount = 0;
    std::wstring_view name; // of an element as written ("w:p"); of an instruction, its target
    std::wstring_view text; // of text, a CDATA section, a comment or an instruction
    const Attribute* attributes = nullptr;
    Node* firstChild = nullptr;
    Node* lastChild = nullptr;
    Node* next = nullptr;
};

// The storage of a tree's nodes, attributes and text, in blocks that never move. Reset keeps the blocks for the next
// tree; the names stay, since a part uses few.
class CTree
{
public:
    CTree();
    ~CTree();
    CTree(const CTree&) = delete;
    CTree& operator=(const CTree&) = delete;

    Node& NewNode(NodeKind kind);
    std::wstring_view Store(std::wstring_view text);
    const Attribute* Store(std::span<const Attribute> attributes);
    // The name as UTF-16, held once for the tree however often it is asked for.
    std::wstring_view Name(std::string_view utf8);
    std::wstring_view Name(std::wstring_view name);
    // A copy of the node and all below it, held by this tree.
    Node& Copy(const Node& node);
    void Reset();

private:
    struct Storage;
    // The node without its children.
    Node& CopyAlone(const Node& node);

    std::unique_ptr<Storage> m_storage;
};

// Which elements of a part to build, by name, where only some are wanted.
enum class Keep : std::uint8_t
{
    None,    // nor anything below it
    Element, // with its attributes, and those of its children that are kept; no text
    Whole,   // with all below it
};
using KeepFunction = Keep (*)(std::wstring_view name);

// Builds the node of the token that the reader has just given (an element with all it holds, or another node) into
// the tree.
Node& BuildNode(CXmlPullReader& reader, XmlToken token, CTree& tree);
// The same as far as `keep` says; null for an element that is not kept and for any other node.
Node* BuildKept(CXmlPullReader& reader, XmlToken token, CTree& tree, KeepFunction keep);
// Reads on to the end of the element that the reader has just begun.
void SkipElement(CXmlPullReader& reader);

} // namespace DocxXml

// One node of a parsed part, borrowed from the tree that holds it. A null node is allowed and has no name, children
// or attributes.
class CXmlNode
{
public:
    CXmlNode() = default;
    explicit CXmlNode(const DocxXml::Node* node) : m_node(node) {}

    explicit operator bool() const { return m_node != nullptr; }
    // The qualified name as written ("w:p"); empty for text and other nodes that are no element. Valid while the tree
    // that holds the node stands.
    std::wstring_view Name() const
    {
        return m_node && m_node->kind == DocxXml::NodeKind::Element ? m_node->name : std::wstring_view();
    }
    // The text of the node; of an element, that of all the text below it.
    CString Text() const;
    CXmlNode FirstChild() const { return CXmlNode(m_node ? m_node->firstChild : nullptr); }
    CXmlNode Next() const { return CXmlNode(m_node ? m_node->next : nullptr); }
    // The first child element of that name.
    CXmlNode Child(std::wstring_view name) const;
    std::optional<CString> Attribute(std::wstring_view name) const;
    // The attribute's text, or `fallback`.
    CString AttributeOr(std::wstring_view name, std::wstring_view fallback = {}) const;
    // Every attribute, in the order written.
    std::vector<std::pair<CString, CString>> Attributes() const;
    // A copy of the node and all below it, held by the tree; for a node that must outlive its own.
    CXmlNode CopyInto(DocxXml::CTree& tree) const { return CXmlNode(m_node ? &tree.Copy(*m_node) : nullptr); }

private:
    const DocxXml::Attribute* FindAttribute(std::wstring_view name) const;

    const DocxXml::Node* m_node = nullptr;
};

// A parsed part, held whole.
class CXmlPart
{
public:
    CXmlPart();
    ~CXmlPart();
    CXmlPart(CXmlPart&&) noexcept;
    CXmlPart& operator=(CXmlPart&&) noexcept;

    // Throws CDocxXmlError for bytes that are no well-formed XML or that carry a document type, CInputTooLarge for a
    // part with more elements or paragraphs than the input budget allows.
    static CXmlPart Parse(ByteSpan bytes);
    // The same as the bytes arrive, none of them held beyond the tree.
    static CXmlPart Parse(CXmlByteSource& bytes);
    CXmlNode Root() const { return CXmlNode(m_root); }

private:
    std::unique_ptr<DocxXml::CTree> m_tree;
    const DocxXml::Node* m_root = nullptr;
};

// A part read as it arrives: the children of one element are built one at a time, each released when the next is
// read, so that a large part never stands whole in memory. Throws as CXmlPart::Parse does.
class CXmlChildStream
{
public:
    // `source` gives the part's bytes and must outlive the stream.
    explicit CXmlChildStream(CXmlByteSource& source);
    ~CXmlChildStream();
    CXmlChildStream(const CXmlChildStream&) = delete;
    CXmlChildStream& operator=(const CXmlChildStream&) = delete;

    // Goes into the root element, or into the first child element of that name of the element gone into last,
    // passing over those before it; false when there is none.
    bool EnterRoot();
    bool EnterChild(std::wstring_view name);
    // The next child of the element gone into, built whole or as far as `keep` says; null after its last. A child that
    // is not kept is a node with no name. The node before it is gone.
    CXmlNode NextChild(DocxXml::KeepFunction keep = nullptr);
    // Reads the rest of the part, so that it is known to be well formed.
    void Finish();

private:
    std::unique_ptr<CXmlByteSource> m_decoded; // of a part written as UTF-16
    std::unique_ptr<CXmlPullReader> m_reader;
    std::unique_ptr<DocxXml::CTree> m_tree;
    size_t m_inside = 0;         // the depth of the element gone into
    bool m_emptyEntered = false; // it is an empty element
};
