#include "editsvc/undo/UndoStack.h"

void CUndoStack::Push(CUndoRecord record)
{
    if (GetCount() > m_limit)
        m_records.pop_front();
    m_records.push_back(std::move(record));
}

CUndoRecord CUndoStack::Pop()
{
    CUndoRecord top = std::move(m_records.back());
    m_records.pop_back();
    return top;
}
