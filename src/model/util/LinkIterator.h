#pragma once

// Walks a chain of objects that know their successor. It looks one ahead,
// so the current object may be taken out of the chain or deleted.
template <class Node, auto Advance = &Node::GetNext>
class CLinkIterator
{
public:
    using value_type = Node;
    using difference_type = std::ptrdiff_t;

    CLinkIterator() = default;
    explicit CLinkIterator(Node* node) : m_node(node), m_next(node ? (node->*Advance)() : nullptr) {}

    Node& operator*() const { return *m_node; }
    Node* operator->() const { return m_node; }
    CLinkIterator& operator++() { return *this = CLinkIterator(m_next); }
    CLinkIterator operator++(int) { return std::exchange(*this, CLinkIterator(m_next)); }
    bool operator==(const CLinkIterator& other) const { return m_node == other.m_node; }

private:
    Node* m_node = nullptr;
    Node* m_next = nullptr;
};
