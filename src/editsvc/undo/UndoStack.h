#pragma once

#include "editsvc/undo/UndoAction.h"
#include "editsvc/undo/UndoData.h"

#include <deque>

// One entry of the history.
struct CUndoRecord
{
    UndoAction action;
    bool continuesPrevious = false; // made by the same user action as the record below it
    std::unique_ptr<CUndoData> data;
};

// A bounded stack of records. The oldest is dropped when one is pushed on more than `limit` records, so a full stack
// holds limit + 1.
class CUndoStack
{
public:
    void SetLimit(int limit) { m_limit = limit; }
    void Push(CUndoRecord record);
    CUndoRecord Pop(); // the stack must not be empty
    CUndoRecord* GetTop() { return m_records.empty() ? nullptr : &m_records.back(); }
    void RemoveAll() { m_records.clear(); }

    bool IsEmpty() const { return m_records.empty(); }
    int GetCount() const { return static_cast<int>(m_records.size()); }
    const std::deque<CUndoRecord>& GetRecords() const { return m_records; }

private:
    static constexpr int kDefaultLimit = 100;

    std::deque<CUndoRecord> m_records;
    int m_limit = kDefaultLimit;
};
