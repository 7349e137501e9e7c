#pragma once

#include "model/text/Line.h"
#include "model/util/LinkIterator.h"

// Whether the text of a header or footer goes on in that of the next page.
enum class HeaderFlow
{
    Separate,
    Chained,
};

// The text of one frame. It owns its lines; `for (CLine& line : list)` walks them.
class CLineList
{
public:
    explicit CLineList(CFrame* frame = nullptr) : m_frame(frame) {}
    CLineList(const CLineList&) = delete;
    CLineList& operator=(const CLineList&) = delete;
    ~CLineList()
    {
        RemoveAll();
        NoteFlowChange();
    }

    // CFrame::SetLines keeps this right.
    CFrame* GetFrame() const { return m_frame; }
    void SetFrame(CFrame* frame)
    {
        m_frame = frame;
        NoteFlowChange();
    }

    // Counts every change that may move paragraph ends between line lists or change the order of the lists in a flow:
    // a count of paragraph ends, a list that gains its first line or loses its last, a list that changes frames, and
    // frames or pages that come, go or move. What was counted across lists stays right while this stays the same.
    static std::uint64_t GetFlowChangeCount() { return s_flowChanges; }
    static void NoteFlowChange() { ++s_flowChanges; }

    bool IsEmpty() const { return !m_head; }
    int GetCount() const { return m_count; }
    CLine* GetHead() const { return m_head; }
    CLine* GetTail() const { return m_tail; }
    CLinkIterator<CLine> begin() const { return CLinkIterator<CLine>(m_head); }
    CLinkIterator<CLine> end() const { return {}; }
    // Counted from 1; 0 gives the first line too.
    CLine* GetLineByNumber(int number) const;
    std::optional<int> FindLineNumber(const CLine* line) const;
    // The lines that end a paragraph: all of them, and those before a line of this list.
    int CountParagraphEnds() const { return m_paragraphEndCount; }
    int CountParagraphEndsBefore(const CLine& line) const;
    // The first line that has this many paragraph ends before it; null when there is none.
    CLine* FindLineAfterParagraphEnds(int count) const;

    // The neighbours in the flow: body columns, the pieces of a table cell and note areas go on in other frames.
    // Null at the ends, and for a null line.
    static CLine* GetNextLine(const CLine* line, HeaderFlow flow = HeaderFlow::Separate);
    static CLine* GetPrevLine(const CLine* line, HeaderFlow flow = HeaderFlow::Separate);

    // These return the line. Null stands for the head in InsertBefore and for the tail in InsertAfter.
    CLine* InsertBefore(CLine* before, std::unique_ptr<CLine> line);
    CLine* InsertAfter(CLine* after, std::unique_ptr<CLine> line);
    CLine* AddHead(std::unique_ptr<CLine> line) { return InsertBefore(nullptr, std::move(line)); }
    CLine* AddTail(std::unique_ptr<CLine> line) { return InsertAfter(nullptr, std::move(line)); }

    // These move all lines of the other list here, in their order.
    void InsertListBefore(CLine* before, CLineList& other);
    void InsertListAfter(CLine* after, CLineList& other);
    void AddHeadList(CLineList& other) { InsertListBefore(nullptr, other); }
    void AddTailList(CLineList& other) { InsertListAfter(nullptr, other); }
    // Puts them at a cell offset of a line, which is split when the offset lies inside it.
    void SplitLineAndInsert(CLine* line, int offset, CLineList& other);

    std::unique_ptr<CLine> Unlink(CLine& line);
    void RemoveAll();

    // Loading appends.
    void Serialize(CRecordArchive& archive);

private:
    friend class CLine;

    // The line last asked about, and what lies before it. Counting starts from here, so that its cost
    // depends on the distance between two questions and not on the length of the list.
    struct Cursor
    {
        CLine* line = nullptr;
        int index = 0;
        int paragraphEnds = 0;

        void Advance();
        void Retreat();
    };

    Cursor& GetCursor() const;
    bool SeekCursor(const CLine* line, int maxSteps) const;
    // Keeps the cursor right across a change that comes after this line (null: at the head).
    void PrepareChangeAfter(const CLine* line);
    void NoteParagraphEndChange(const CLine& line, bool endsParagraph);
    CLine* Link(CLine* prev, std::unique_ptr<CLine> line);

    CFrame* m_frame;
    CLine* m_head = nullptr;
    CLine* m_tail = nullptr;
    int m_count = 0;
    int m_paragraphEndCount = 0;
    mutable Cursor m_cursor;

    static inline std::uint64_t s_flowChanges = 0;
};
