#pragma once

#include "model/frame/Frame.h"
#include "model/util/LinkIterator.h"

// The drawn objects of an imported document in their document order, each named by its key.
class CImportOrder
{
public:
    explicit CImportOrder(std::vector<std::int32_t> keys);

    int GetCount() const { return static_cast<int>(m_keys.size()); }
    std::int32_t GetKey(int index) const { return m_keys[static_cast<size_t>(index)]; }
    // The index of the first object with the key, or none.
    std::optional<int> Find(std::int32_t key) const;

private:
    std::vector<std::int32_t> m_keys;
    std::unordered_map<std::int32_t, int> m_first;
};

// Owns frames, in stacking order: the tail is on top. `for (CFrame& frame : list)` walks them.
class CFrameList
{
public:
    CFrameList() = default;
    CFrameList(const CFrameList&) = delete;
    CFrameList& operator=(const CFrameList&) = delete;
    ~CFrameList() { DeleteAll(); }

    // The group whose members these are, or null.
    CFrame* GetGroup() const { return m_group; }

    bool IsEmpty() const { return !m_head; }
    int GetCount() const { return m_count; }
    CFrame* GetHead() const { return m_head; }
    CFrame* GetTail() const { return m_tail; }
    CLinkIterator<CFrame> begin() const { return CLinkIterator<CFrame>(m_head); }
    CLinkIterator<CFrame> end() const { return {}; }

    // These return the frame. Null stands for the head in InsertBefore and for the tail in InsertAfter.
    CFrame* InsertBefore(CFrame* before, std::unique_ptr<CFrame> frame);
    CFrame* InsertAfter(CFrame* after, std::unique_ptr<CFrame> frame);
    CFrame* AddHead(std::unique_ptr<CFrame> frame) { return InsertBefore(nullptr, std::move(frame)); }
    CFrame* AddTail(std::unique_ptr<CFrame> frame) { return InsertAfter(nullptr, std::move(frame)); }
    // Before the first frame with a greater z-order. kNoZOrder appends, and leaves the frame's own z-order alone.
    CFrame* AddByZOrder(std::unique_ptr<CFrame> frame, int zOrder);
    // Beside the listed frame of the object before or after the frame's own in the import order (by import key), one
    // on the frame's own page first; failing those, after the frame of the first earlier object that is listed, or
    // before that of the first later one; else at the tail.
    CFrame* InsertByImportOrder(std::unique_ptr<CFrame> frame, const CImportOrder& order);

    // These move all frames of the other list here, in their order.
    void PrependList(CFrameList& other);
    void AppendList(CFrameList& other);
    void ReplaceWithList(CFrameList& other);

    // These work on the list that really holds the frame, which may be that of a group in this one.
    static std::unique_ptr<CFrame> Unlink(CFrame& frame);
    static void RemoveAndDelete(CFrame& frame) { Unlink(frame); }
    void DeleteAll();

    // Among the frames of this list itself.
    CFrame* FindById(int id) const;
    // Also inside groups, and by the low 16 bits, as anchor cells name frames.
    CFrame* FindByIdDeep(int id) const;
    CFrame* FindByType(CFrameType type) const;
    // Also inside groups.
    bool HasFrameOfClass(FrameClass frameClass) const;

    void SetOwner(CPage* page, Flags<Propagate> propagate = Propagate::All);
    void ResolveOwnerPages(const CPageArray& pages);

    // Both are empty for an empty list.
    CRect GetOuterRect(OuterRectMode mode) const;
    CRect GetFramesRect() const { return GetOuterRect(OuterRectMode::Plain); }

    void Draw(CDC& dc, const CDrawContext& context, FrameLayer layer = FrameLayer::All);

    // Loading appends.
    void Serialize(CRecordArchive& archive);

private:
    friend class CFrame;

    CFrame* Link(CFrame* prev, std::unique_ptr<CFrame> frame);
    bool ContainsDeep(const CFrame& frame) const;
    CFrame* WalkToAnchorId(std::uint16_t anchorId) const;

    CFrame* m_group = nullptr;
    CFrame* m_head = nullptr;
    CFrame* m_tail = nullptr;
    int m_count = 0;
};

// The id that follows the last one handed out. Ids that an anchor cell could not tell from
// that of a frame in one of the two lists are passed over.
int GetNextFrameId(int lastId, const CFrameList& floatingFrames, const CFrameList& masterFloatingFrames);

// Draws those frames of a document's floating list that float on the page, in one layer.
void DrawPageFloatingFrames(CFrameList& frames, CDC& dc, const CPage& page, const CDrawContext& context,
                            FrameLayer layer);
