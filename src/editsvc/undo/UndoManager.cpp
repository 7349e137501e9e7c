#include "editsvc/undo/UndoManager.h"

#include "editsvc/undo/Workers.h"
#include "framework/core/ScopeGuard.h"
#include "layout/frames/FrameAnchors.h"

CUndoManager::CUndoManager(int limit)
{
    m_undo.SetLimit(limit);
    m_redo.SetLimit(limit);
}

void CUndoManager::SetLimit(int limit)
{
    m_undo.SetLimit(limit);
    m_redo.SetLimit(limit);
}

bool CUndoManager::AddUndo(UndoAction action, std::unique_ptr<CUndoData> data)
{
    if (m_busy)
        return false;
    if (!data)
    {
        ClearUndo();
        return false;
    }
    m_redo.RemoveAll();
    m_undo.Push({action, m_groupMode && !m_groupStart, std::move(data)});
    m_groupStart = false;
    m_mergePending = false;
    return true;
}

bool CUndoManager::AddMergedUndo(UndoAction action, std::unique_ptr<CUndoData> data)
{
    const CUndoRecord* top = m_mergePending ? m_undo.GetTop() : nullptr;
    if (top && data && top->action == action && top->data->Covers(*data))
        return true;
    m_mergePending = AddUndo(action, std::move(data));
    return m_mergePending;
}

void CUndoManager::NoteTopExtended()
{
    m_redo.RemoveAll();
    m_groupStart = false;
}

void CUndoManager::ClearUndo()
{
    if (m_busy)
    {
        m_clearRequested = true;
        return;
    }
    m_undo.RemoveAll();
    m_redo.RemoveAll();
    m_mergePending = false;
    ++m_clearCount;
}

void CUndoManager::SetGroupMode(bool on)
{
    m_groupMode = on;
    m_groupStart = on;
}

bool CUndoManager::CanUndo() const
{
    return !m_undo.IsEmpty() && !m_busy;
}

bool CUndoManager::CanRedo() const
{
    return !m_redo.IsEmpty() && !m_busy;
}

bool CUndoManager::Undo(CCmdEngine& engine)
{
    if (!CanUndo() || ReplayTop(engine, Direction::Undo) != Replay::Done)
        return false;
    // A record of the group that fails to replay stops the group there; what was replayed stays replayed, and can be
    // redone. A history that an operation emptied meanwhile is emptied all the same.
    Replay replay = Replay::Done;
    while (replay == Replay::Done && m_redo.GetTop()->continuesPrevious && CanUndo())
        replay = ReplayTop(engine, Direction::Undo);
    return replay != Replay::ClearRequested;
}

bool CUndoManager::Redo(CCmdEngine& engine)
{
    if (!CanRedo() || ReplayTop(engine, Direction::Redo) != Replay::Done)
        return false;
    Replay replay = Replay::Done;
    while (replay == Replay::Done && CanRedo() && m_redo.GetTop()->continuesPrevious)
        replay = ReplayTop(engine, Direction::Redo);
    return replay != Replay::ClearRequested;
}

CUndoManager::Replay CUndoManager::ReplayTop(CCmdEngine& engine, Direction direction)
{
    const bool undoing = direction == Direction::Undo;
    CUndoStack& from = undoing ? m_undo : m_redo;
    CUndoStack& to = undoing ? m_redo : m_undo;
    const UndoWorkers* workers = FindUndoWorkers(from.GetTop()->action);
    m_mergePending = false;
    if (!workers)
        return Replay::Failed;

    {
        const CScopedValue busy(m_busy, true);
        const CScopedValue clearRequested(m_clearRequested, false);
        // With the switch set, the operations that the workers call would ask for the history to be emptied.
        const CScopedValue recording(g_bProtectUndo, false);
        ResetAnchorCache();
        const bool replayed = (undoing ? workers->undo : workers->redo)(engine, *from.GetTop()->data);
        if (m_clearRequested)
            return Replay::ClearRequested;
        if (!replayed)
            return Replay::Failed;
    }
    to.Push(from.Pop());
    return Replay::Done;
}

void CUndoManager::VisitHeldFrames(const FrameVisitor& visit) const
{
    for (const CUndoStack* stack : {&m_undo, &m_redo})
    {
        for (const CUndoRecord& record : stack->GetRecords())
            record.data->VisitFrames(visit);
    }
}

CUndoGroupScope::CUndoGroupScope(CUndoManager& undo) : m_undo(undo), m_outermost(!undo.IsGroupMode())
{
    if (m_outermost)
        m_undo.SetGroupMode(true);
}

CUndoGroupScope::~CUndoGroupScope()
{
    if (m_outermost)
        m_undo.SetGroupMode(false);
}
