#include "filters/docx/DocxXml.h"

#include "filters/docx/DocxXmlReader.h"
#include "framework/core/CodePage.h"

namespace DocxXml
{
namespace
{
constexpr size_t kNodesPerBlock = 4096;
constexpr size_t kAttributesPerBlock = 4096;
constexpr size_t kUnitsPerBlock = 1 << 16;

// Items of one kind, handed out in blocks that never move. A run larger than a block gets a block of its own.
template <typename Item>
class CBlocks
{
public:
    explicit CBlocks(size_t perBlock) : m_perBlock(perBlock) {}

    Item* Allocate(size_t count)
    {
        if (count > m_perBlock)
        {
            m_large.push_back(std::make_unique<Item[]>(count));
            return m_large.back().get();
        }
        if (m_blocks.empty())
            m_blocks.push_back(std::make_unique<Item[]>(m_perBlock));
        else if (m_used + count > m_perBlock)
        {
            ++m_current;
            m_used = 0;
            if (m_current == m_blocks.size())
                m_blocks.push_back(std::make_unique<Item[]>(m_perBlock));
        }
        Item* items = m_blocks[m_current].get() + m_used;
        m_used += count;
        return items;
    }
    void Reset()
    {
        m_large.clear();
        m_current = 0;
        m_used = 0;
    }

private:
    size_t m_perBlock;
    std::vector<std::unique_ptr<Item[]>> m_blocks;
    std::vector<std::unique_ptr<Item[]>> m_large;
    size_t m_current = 0;
    size_t m_used = 0;
};

// The names of a part as written, each with its UTF-16 form: an open table, since every tag is looked up.
class CNameTable
{
public:
    const std::wstring_view* Find(std::string_view key, uint64_t hash) const
    {
        if (m_slots.empty())
            return nullptr;
        for (size_t index = hash & (m_slots.size() - 1);; index = (index + 1) & (m_slots.size() - 1))
        {
            const Slot& slot = m_slots[index];
            if (!slot.used)
                return nullptr;
            if (slot.hash == hash && slot.key == key)
                return &slot.name;
        }
    }
    void Add(std::string_view key, uint64_t hash, std::wstring_view name)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            Grow();
        Place(Slot{hash, std::string(key), name, true});
        ++m_count;
    }
    static uint64_t Hash(std::string_view key)
    {
        uint64_t hash = 0xcbf29ce484222325ull;
        for (const char unit : key)
            hash = (hash ^ static_cast<unsigned char>(unit)) * 0x100000001b3ull;
        return hash;
    }

private:
    struct Slot
    {
        uint64_t hash = 0;
        std::string key;
        std::wstring_view name;
        bool used = false;
    };
    void Place(Slot slot)
    {
        for (size_t index = slot.hash & (m_slots.size() - 1);; index = (index + 1) & (m_slots.size() - 1))
            if (!m_slots[index].used)
            {
                m_slots[index] = std::move(slot);
                return;
            }
    }
    void Grow()
    {
        std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(std::max<size_t>(64, m_slots.size() * 2)));
        for (Slot& slot : old)
            if (slot.used)
                Place(std::move(slot));
    }

    std::vector<Slot> m_slots; // a power of two of them
    size_t m_count = 0;
};

void Append(Node& parent, Node& child)
{
    (parent.lastChild ? parent.lastChild->next : parent.firstChild) = &child;
    parent.lastChild = &child;
}

} // namespace

struct CTree::Storage
{
    CBlocks<Node> nodes{kNodesPerBlock};
    CBlocks<Attribute> attributes{kAttributesPerBlock};
    CBlocks<wchar_t> units{kUnitsPerBlock};
    // Names outlive Reset: they are held apart.
    CBlocks<wchar_t> nameUnits{kUnitsPerBlock};
    CNameTable names;
    std::unordered_map<std::wstring_view, std::wstring_view> wideNames;
    std::wstring scratch;
};

CTree::CTree() : m_storage(std::make_unique<Storage>()) {}
CTree::~CTree() = default;

Node& CTree::NewNode(NodeKind kind)
{
    Node& node = *m_storage->nodes.Allocate(1);
    node = Node{};
    node.kind = kind;
    return node;
}

std::wstring_view CTree::Store(std::wstring_view text)
{
    if (text.empty())
        return {};
    wchar_t* units = m_storage->units.Allocate(text.size());
    std::copy(text.begin(), text.end(), units);
    return {units, text.size()};
}

const Attribute* CTree::Store(std::span<const Attribute> attributes)
{
    if (attributes.empty())
        return nullptr;
    Attribute* stored = m_storage->attributes.Allocate(attributes.size());
    std::copy(attributes.begin(), attributes.end(), stored);
    return stored;
}

std::wstring_view CTree::Name(std::string_view utf8)
{
    Storage& storage = *m_storage;
    const uint64_t hash = CNameTable::Hash(utf8);
    if (const std::wstring_view* found = storage.names.Find(utf8, hash))
        return *found;
    storage.scratch.clear();
    CXmlPullReader::DecodeLiteral(utf8, storage.scratch);
    const std::wstring_view name = Name(std::wstring_view(storage.scratch));
    storage.names.Add(utf8, hash, name);
    return name;
}

std::wstring_view CTree::Name(std::wstring_view name)
{
    Storage& storage = *m_storage;
    if (const auto found = storage.wideNames.find(name); found != storage.wideNames.end())
        return found->second;
    wchar_t* units = storage.nameUnits.Allocate(std::max<size_t>(name.size(), 1));
    std::copy(name.begin(), name.end(), units);
    const std::wstring_view held(units, name.size());
    storage.wideNames.emplace(held, held);
    return held;
}

Node& CTree::CopyAlone(const Node& node)
{
    Node& copy = NewNode(node.kind);
    copy.name = node.kind == NodeKind::Element ? Name(node.name) : Store(node.name);
    copy.text = Store(node.text);
    if (node.attributeCount > 0)
    {
        Attribute* attributes = m_storage->attributes.Allocate(node.attributeCount);
        for (uint32_t index = 0; index < node.attributeCount; ++index)
            attributes[index] = {Name(node.attributes[index].name), Store(node.attributes[index].value)};
        copy.attributes = attributes;
        copy.attributeCount = node.attributeCount;
    }
    return copy;
}

Node& CTree::Copy(const Node& node)
{
    Node& copy = CopyAlone(node);
    // The depth of a copy is that of a tree the reader built: no recursion.
    std::vector<std::pair<const Node*, Node*>> pending{{&node, &copy}};
    while (!pending.empty())
    {
        const auto [from, into] = pending.back();
        pending.pop_back();
        for (const Node* child = from->firstChild; child; child = child->next)
        {
            Node& made = CopyAlone(*child);
            Append(*into, made);
            pending.emplace_back(child, &made);
        }
    }
    return copy;
}

void CTree::Reset()
{
    m_storage->nodes.Reset();
    m_storage->attributes.Reset();
    m_storage->units.Reset();
}

namespace
{
NodeKind KindOf(XmlToken token)
{
    switch (token)
    {
    case XmlToken::StartElement: return NodeKind::Element;
    case XmlToken::Text: return NodeKind::Text;
    case XmlToken::CData: return NodeKind::CData;
    case XmlToken::Comment: return NodeKind::Comment;
    default: return NodeKind::Instruction;
    }
}

// What a node is built with, kept from one node to the next.
struct BuildScratch
{
    std::wstring text;
    std::vector<Attribute> attributes;
};

// The node of the token that the reader has just given, without its children.
Node& MakeNode(CXmlPullReader& reader, XmlToken token, CTree& tree, BuildScratch& scratch)
{
    Node& node = tree.NewNode(KindOf(token));
    if (token == XmlToken::StartElement)
    {
        node.name = tree.Name(reader.Name());
        scratch.attributes.clear();
        for (const CXmlPullReader::RawAttribute& raw : reader.Attributes())
        {
            scratch.text.clear();
            CXmlPullReader::Decode(raw.value, true, scratch.text);
            scratch.attributes.push_back({tree.Name(raw.name), tree.Store(scratch.text)});
        }
        node.attributes = tree.Store(scratch.attributes);
        node.attributeCount = static_cast<uint32_t>(scratch.attributes.size());
        return node;
    }
    scratch.text.clear();
    if (token == XmlToken::Text)
        CXmlPullReader::Decode(reader.Content(), false, scratch.text);
    else
        CXmlPullReader::DecodeLiteral(reader.Content(), scratch.text);
    node.text = tree.Store(scratch.text);
    if (token == XmlToken::Instruction)
    {
        scratch.text.clear();
        CXmlPullReader::DecodeLiteral(reader.Name(), scratch.text);
        node.name = tree.Store(scratch.text);
    }
    return node;
}

} // namespace

Node& BuildNode(CXmlPullReader& reader, XmlToken token, CTree& tree)
{
    BuildScratch scratch;
    Node& top = MakeNode(reader, token, tree, scratch);
    if (token != XmlToken::StartElement || reader.IsEmptyElement())
        return top;
    // The elements open below the node; the part's own nesting has no limit here, so no recursion.
    std::vector<Node*> open{&top};
    while (!open.empty())
    {
        const XmlToken next = reader.Next();
        if (next == XmlToken::EndElement)
        {
            open.pop_back();
            continue;
        }
        if (next == XmlToken::End)
            throw CDocxXmlError(E_FAIL);
        Node& child = MakeNode(reader, next, tree, scratch);
        Append(*open.back(), child);
        if (next == XmlToken::StartElement && !reader.IsEmptyElement())
            open.push_back(&child);
    }
    return top;
}

void SkipElement(CXmlPullReader& reader)
{
    if (reader.IsEmptyElement())
        return;
    const size_t depth = reader.Depth();
    for (;;)
    {
        const XmlToken token = reader.Next();
        if (token == XmlToken::End)
            throw CDocxXmlError(E_FAIL);
        if (token == XmlToken::EndElement && reader.Depth() < depth)
            return;
    }
}

Node* BuildKept(CXmlPullReader& reader, XmlToken token, CTree& tree, KeepFunction keep)
{
    if (token != XmlToken::StartElement)
        return nullptr;
    const Keep use = keep(tree.Name(reader.Name()));
    if (use == Keep::Whole)
        return &BuildNode(reader, token, tree);
    if (use == Keep::None)
    {
        SkipElement(reader);
        return nullptr;
    }
    BuildScratch scratch;
    Node& top = MakeNode(reader, token, tree, scratch);
    if (reader.IsEmptyElement())
        return &top;
    std::vector<Node*> open{&top};
    while (!open.empty())
    {
        const XmlToken next = reader.Next();
        if (next == XmlToken::End)
            throw CDocxXmlError(E_FAIL);
        if (next == XmlToken::EndElement)
        {
            open.pop_back();
            continue;
        }
        if (next != XmlToken::StartElement)
            continue;
        const Keep childUse = keep(tree.Name(reader.Name()));
        if (childUse == Keep::None)
        {
            SkipElement(reader);
            continue;
        }
        Node& child = childUse == Keep::Whole ? BuildNode(reader, next, tree) : MakeNode(reader, next, tree, scratch);
        Append(*open.back(), child);
        if (childUse == Keep::Element && !reader.IsEmptyElement())
            open.push_back(&child);
    }
    return &top;
}

} // namespace DocxXml

// ---- CXmlNode

CString CXmlNode::Text() const
{
    if (!m_node)
        return {};
    if (m_node->kind != DocxXml::NodeKind::Element)
        return CString(m_node->text);
    if (!m_node->firstChild)
        return {};
    // One text child, as most elements have, needs no walk.
    const DocxXml::Node* only = m_node->firstChild;
    if (!only->next && only->kind == DocxXml::NodeKind::Text)
        return CString(only->text);
    std::wstring text;
    std::vector<const DocxXml::Node*> pending{m_node};
    while (!pending.empty())
    {
        const DocxXml::Node* node = pending.back();
        pending.pop_back();
        if (node->kind == DocxXml::NodeKind::Text || node->kind == DocxXml::NodeKind::CData)
            text += node->text;
        // Children in reverse, so that the first is taken first.
        const size_t mark = pending.size();
        for (const DocxXml::Node* child = node->firstChild; child; child = child->next)
            pending.push_back(child);
        std::reverse(pending.begin() + static_cast<ptrdiff_t>(mark), pending.end());
    }
    return CString(std::move(text));
}

CXmlNode CXmlNode::Child(std::wstring_view name) const
{
    for (CXmlNode child = FirstChild(); child; child = child.Next())
        if (child.Name() == name)
            return child;
    return {};
}

const DocxXml::Attribute* CXmlNode::FindAttribute(std::wstring_view name) const
{
    if (!m_node)
        return nullptr;
    for (uint32_t index = 0; index < m_node->attributeCount; ++index)
        if (m_node->attributes[index].name == name)
            return &m_node->attributes[index];
    return nullptr;
}

std::optional<CString> CXmlNode::Attribute(std::wstring_view name) const
{
    const DocxXml::Attribute* found = FindAttribute(name);
    if (!found)
        return std::nullopt;
    return CString(found->value);
}

CString CXmlNode::AttributeOr(std::wstring_view name, std::wstring_view fallback) const
{
    const DocxXml::Attribute* found = FindAttribute(name);
    return CString(found ? found->value : fallback);
}

std::vector<std::pair<CString, CString>> CXmlNode::Attributes() const
{
    std::vector<std::pair<CString, CString>> result;
    if (!m_node)
        return result;
    for (uint32_t index = 0; index < m_node->attributeCount; ++index)
        result.emplace_back(CString(m_node->attributes[index].name), CString(m_node->attributes[index].value));
    return result;
}

// ---- Sources of a part's bytes as UTF-8

namespace
{
// A part written as UTF-16 (its bytes begin with the order mark FF FE) is read whole and given as UTF-8; any other
// part is given as it stands.
class CUtf8Source : public CXmlByteSource
{
public:
    explicit CUtf8Source(CXmlByteSource& source) : m_source(source)
    {
        uint8_t start[2] = {};
        size_t have = 0;
        while (have < 2)
        {
            const size_t read = m_source.Read(std::span<uint8_t>(start + have, 2 - have));
            if (read == 0)
                break;
            have += read;
        }
        if (have == 2 && start[0] == 0xFF && start[1] == 0xFE)
        {
            ByteVector bytes;
            uint8_t chunk[1 << 14];
            for (size_t read = 0; (read = m_source.Read(chunk)) > 0;)
                bytes.insert(bytes.end(), chunk, chunk + read);
            // The bytes need not be aligned for wide characters.
            std::wstring units(bytes.size() / 2, L'\0');
            std::memcpy(units.data(), bytes.data(), units.size() * sizeof(wchar_t));
            m_converted = ToUtf8(units);
            m_prefix = AsBytes(m_converted);
            m_whole = true;
            return;
        }
        m_start.assign(start, start + have);
        m_prefix = m_start;
    }

    size_t Read(std::span<uint8_t> into) override
    {
        if (!m_prefix.empty())
        {
            const size_t count = std::min(into.size(), m_prefix.size());
            std::memcpy(into.data(), m_prefix.data(), count);
            m_prefix = m_prefix.subspan(count);
            return count;
        }
        return m_whole ? 0 : m_source.Read(into);
    }

private:
    CXmlByteSource& m_source;
    std::vector<uint8_t> m_start;
    std::string m_converted;
    ByteSpan m_prefix;
    bool m_whole = false;
};

} // namespace

// ---- CXmlPart

CXmlPart::CXmlPart() = default;
CXmlPart::~CXmlPart() = default;
CXmlPart::CXmlPart(CXmlPart&&) noexcept = default;
CXmlPart& CXmlPart::operator=(CXmlPart&&) noexcept = default;

CXmlPart CXmlPart::Parse(ByteSpan bytes)
{
    CXmlSpanSource span(bytes);
    return Parse(span);
}

CXmlPart CXmlPart::Parse(CXmlByteSource& bytes)
{
    CUtf8Source source(bytes);
    CXmlPullReader reader(source);
    CXmlPart part;
    part.m_tree = std::make_unique<DocxXml::CTree>();
    for (XmlToken token = reader.Next(); token != XmlToken::End; token = reader.Next())
        if (token == XmlToken::StartElement)
            part.m_root = &DocxXml::BuildNode(reader, token, *part.m_tree);
    return part;
}

// ---- CXmlChildStream

CXmlChildStream::CXmlChildStream(CXmlByteSource& source)
    : m_decoded(std::make_unique<CUtf8Source>(source)), m_reader(std::make_unique<CXmlPullReader>(*m_decoded)),
      m_tree(std::make_unique<DocxXml::CTree>())
{
}

CXmlChildStream::~CXmlChildStream() = default;

bool CXmlChildStream::EnterRoot()
{
    for (XmlToken token = m_reader->Next(); token != XmlToken::End; token = m_reader->Next())
        if (token == XmlToken::StartElement)
        {
            m_inside = m_reader->Depth();
            m_emptyEntered = m_reader->IsEmptyElement();
            return true;
        }
    return false;
}

bool CXmlChildStream::EnterChild(std::wstring_view name)
{
    if (m_emptyEntered)
        return false;
    for (;;)
    {
        const XmlToken token = m_reader->Next();
        if (token == XmlToken::End || token == XmlToken::EndElement)
        {
            m_emptyEntered = true; // the element gone into has ended
            return false;
        }
        if (token != XmlToken::StartElement)
            continue;
        if (m_tree->Name(m_reader->Name()) == name)
        {
            m_inside = m_reader->Depth();
            m_emptyEntered = m_reader->IsEmptyElement();
            return true;
        }
        DocxXml::SkipElement(*m_reader);
    }
}

CXmlNode CXmlChildStream::NextChild(DocxXml::KeepFunction keep)
{
    m_tree->Reset();
    if (m_emptyEntered)
        return {};
    const XmlToken token = m_reader->Next();
    if (token == XmlToken::End || token == XmlToken::EndElement)
    {
        m_emptyEntered = true;
        return {};
    }
    if (!keep)
        return CXmlNode(&DocxXml::BuildNode(*m_reader, token, *m_tree));
    DocxXml::Node* kept = DocxXml::BuildKept(*m_reader, token, *m_tree, keep);
    return CXmlNode(kept ? kept : &m_tree->NewNode(DocxXml::NodeKind::Text));
}

void CXmlChildStream::Finish()
{
    m_tree->Reset();
    while (m_reader->Next() != XmlToken::End)
    {
    }
}
