#pragma once

#include "model/util/LinkIterator.h"

// The rows or cells from one on, for a range-based loop. The loop may unlink or delete the element it stands on.
template <class Node, auto Advance = &Node::GetNext>
class CLinkedRange
{
public:
    explicit CLinkedRange(Node* first) : m_first(first) {}

    CLinkIterator<Node, Advance> begin() const { return CLinkIterator<Node, Advance>(m_first); }
    CLinkIterator<Node, Advance> end() const { return {}; }

private:
    Node* m_first;
};
