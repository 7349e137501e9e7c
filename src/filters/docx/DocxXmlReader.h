#pragma once

#include "framework/core/Bytes.h"

// Where a part's bytes come from, a piece at a time.
class CXmlByteSource
{
public:
    virtual ~CXmlByteSource() = default;
    // Fills up to `into.size()` bytes and gives how many; 0 at the end. Throws where the bytes cannot be had.
    virtual size_t Read(std::span<uint8_t> into) = 0;
};

// The bytes of a span, without a copy of them.
class CXmlSpanSource : public CXmlByteSource
{
public:
    explicit CXmlSpanSource(ByteSpan bytes) : m_bytes(bytes) {}
    size_t Read(std::span<uint8_t> into) override;

private:
    ByteSpan m_bytes;
};

enum class XmlToken
{
    StartElement, // also of an empty element, which gives no EndElement of its own
    EndElement,
    Text,
    CData,
    Comment,
    Instruction,
    End,
};

// A pull reader over a part's UTF-8 bytes. It checks that the markup is well formed and that no element has more
// than 256 around it, refuses a document type, and counts the elements and paragraphs against the input budget. Names
// stay as written, with their prefixes. What a token gives is valid until the next call of Next.
class CXmlPullReader
{
public:
    struct RawAttribute
    {
        std::string_view name;
        std::string_view value; // as written, between its quotes
    };

    explicit CXmlPullReader(CXmlByteSource& source);

    // Throws CDocxXmlError for markup that is not well formed or that carries a document type, CInputTooLarge past the
    // budget.
    XmlToken Next();

    // Of a StartElement or an EndElement: the qualified name, or the local name where its prefix is not declared; of
    // an Instruction: its target.
    std::string_view Name() const { return m_name; }
    // Of a StartElement.
    std::span<const RawAttribute> Attributes() const { return m_attributes; }
    bool IsEmptyElement() const { return m_empty; }
    // Of Text, CData, Comment and Instruction: the content as written, its references not yet decoded.
    std::string_view Content() const { return m_content; }
    // How deep the reader is: the elements open around the next token.
    size_t Depth() const { return m_openStarts.size(); }

    // Appends the text of content as written, its references and line ends decoded; an attribute's value has its
    // blanks made spaces as well. Throws CDocxXmlError for a reference that names no character.
    static void Decode(std::string_view raw, bool attribute, std::wstring& into);
    // The same for content that holds no references: a CDATA section, a comment, an instruction.
    static void DecodeLiteral(std::string_view raw, std::wstring& into);

private:
    // Makes [m_position, m_position + count) readable, reading on; false at the end of the bytes.
    bool Have(size_t count);
    // The offset from m_position of `what`, reading on as needed; npos when the bytes end first.
    size_t Find(std::string_view what, size_t from = 0);
    // The offset from m_position of the '>' that ends the tag there, its runs of blanks squeezed; npos when the bytes
    // end first.
    size_t FindTagEnd();
    // Passes over a run of blanks at m_position that is longer than one reading of the source, and tells whether it
    // did. No writer puts so many blanks in a text, and held they would cost memory for nothing; the blanks of a
    // shorter run stay text as written.
    bool SkipLongBlankRun();
    XmlToken ReadMarkup();
    XmlToken ReadStartTag(size_t end);
    XmlToken ReadEndTag(size_t end);
    void ReadDeclaration();
    static void CheckText(std::string_view text);
    void Pop();
    // Notes the prefixes that the element just begun declares, until it ends.
    void DeclarePrefixes();
    // Whether the prefix of the element just begun is declared around it; an attribute's need not be.
    bool IsPrefixDeclared() const;
    void Consume(size_t count) { m_position += count; }
    std::string_view View(size_t offset, size_t count) const
    {
        return {reinterpret_cast<const char*>(m_buffer.data()) + m_position + offset, count};
    }

    CXmlByteSource& m_source;
    std::vector<uint8_t> m_buffer;
    size_t m_position = 0; // of the next token in the buffer
    size_t m_end = 0;      // of the bytes read into the buffer
    bool m_atEnd = false;  // the source has no more
    bool m_started = false;
    bool m_rootSeen = false;
    bool m_popPending = false; // the empty element just given closes before the next token
    std::string_view m_name;
    std::string_view m_content;
    std::vector<RawAttribute> m_attributes;
    bool m_empty = false;
    // The names of the open elements, one after the other, and where each begins.
    std::string m_openNames;
    std::vector<size_t> m_openStarts;
    // The prefixes declared by the open elements, one after the other, where each stands in them, and for each open
    // element the number declared before it.
    std::string m_declaredPrefixes;
    std::vector<std::pair<size_t, size_t>> m_declared;
    std::vector<size_t> m_declaredMarks;
    size_t m_elements = 0;
    size_t m_paragraphs = 0;
};
