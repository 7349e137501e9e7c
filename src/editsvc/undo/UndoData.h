#pragma once

class CFrame;

using FrameVisitor = std::function<void(const CFrame&)>;

// The base of every undo payload. A payload points at nothing that the document owns: it names places by
// CTextLocation and frames by id, and owns whatever is out of the document. Most payloads are exchanged with the
// document's state when they are replayed, so one payload serves any number of undos and redos.
struct CUndoData
{
    CUndoData() = default;
    CUndoData(const CUndoData&) = delete;
    CUndoData& operator=(const CUndoData&) = delete;
    virtual ~CUndoData() = default;

    // Visits the frames that the payload owns, without descending into groups or tables.
    virtual void VisitFrames(const FrameVisitor&) const {}

    // Whether undoing this payload alone also takes back the later change `next`.
    virtual bool Covers(const CUndoData& /*next*/) const { return false; }

    // Set on the payload of a deletion of text or objects that took a whole table with it, so that the history says
    // what the step removed.
    bool tableDeletion = false;
};
