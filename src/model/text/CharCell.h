#pragma once

#include "framework/core/String.h"
#include "model/text/CellKind.h"

class CCharFormatTable;
class CFrame;
class CRecordArchive;
class CTavoWordDoc;
struct CCharFormat;

// What ends a word.
enum class WordBreaks
{
    Separators, // white space and punctuation
    BlanksOnly,
};

// One character, marker or anchor of the text. The forms without a format table use that of the current document;
// without one every cell is a plain character and cannot be changed.
struct CCharCell
{
    std::uint16_t formatIndex = 0;
    wchar_t code = 0;

    bool operator==(const CCharCell&) const = default;

    const CCharFormat& GetFormat() const;
    CellKind GetKind() const;
    CellKind GetKind(const CCharFormatTable& formats) const;
    CellFlags GetFlags() const;
    CellFlags GetFlags(const CCharFormatTable& formats) const;
    int GetCharStyleId(const CCharFormatTable& formats) const;

    // These give the cell another format, which is added to the table when it is new.
    void SetKind(CellKind kind);
    void SetFlags(CellFlags flags);
    void SetKindAndFlags(CellKind kind, CellFlags flags);
    void SetKindAndFlags(CCharFormatTable& formats, CellKind kind, CellFlags flags);

    // Of this kind, and with this flag among its flags.
    bool Is(CellKind kind, CellFlag flag) const;
    // A character or a character of a field's text.
    bool IsText() const;
    bool IsText(const CCharFormatTable& formats) const;
    bool IsAnchor() const { return GetKind() == CellKind::Anchor; }
    bool IsParagraphEnd() const { return code == kParagraphEndCode && IsText(); }
    bool IsLineBreak() const { return code == kLineBreakCode && IsText(); }
    bool IsListNumber() const { return Is(CellKind::Character, CellFlag::ListNumber); }
    bool IsFieldStart() const { return Is(CellKind::Field, CellFlag::FieldStart); }
    bool IsFieldEnd() const { return Is(CellKind::Field, CellFlag::FieldEnd); }
    // A marker or the text of a field.
    bool IsFieldCell() const;
    bool IsBookmarkMarker() const;
    // Every cell that is not text breaks a word.
    bool IsWordBreak(WordBreaks breaks = WordBreaks::Separators) const;

    // Gives the frame to the document's floating frames and makes its id this cell's code.
    CFrame& SetObject(CTavoWordDoc& document, std::unique_ptr<CFrame> frame);
    // The frame that an anchor cell names; null when it is gone.
    CFrame* GetObjectFrame(CTavoWordDoc& document) const;
};

// A cell in the given format, changed to this kind and these flags.
CCharCell MakeCharCell(int code, int formatIndex, CellKind kind, CellFlags flags = {});
CCharCell MakeCharCell(CCharFormatTable& formats, int code, int formatIndex, CellKind kind, CellFlags flags = {});

struct FootnoteRefSummary
{
    int count = 0;
    int firstNumber = 0;
    int lastNumber = 0;
};

// The cells of a line. Ranges are [first, end).
class CCharCellArray
{
public:
    CCharCellArray() = default;
    explicit CCharCellArray(int count) : m_cells(count) {}
    explicit CCharCellArray(std::span<const CCharCell> cells);

    CCharCellArray(const CCharCellArray& other) : m_cells(other.begin(), other.end()) {}
    CCharCellArray(CCharCellArray&& other) noexcept { Swap(other); }
    CCharCellArray& operator=(CCharCellArray other) noexcept
    {
        Swap(other);
        return *this;
    }

    bool operator==(const CCharCellArray& other) const
    {
        return std::equal(begin(), end(), other.begin(), other.end());
    }

    int GetCount() const { return static_cast<int>(m_cells.size()) - m_first; }
    bool IsEmpty() const { return GetCount() == 0; }
    CCharCell& operator[](int index) { return m_cells[m_first + index]; }
    const CCharCell& operator[](int index) const { return m_cells[m_first + index]; }
    CCharCell* begin() { return m_cells.data() + m_first; }
    CCharCell* end() { return m_cells.data() + m_cells.size(); }
    const CCharCell* begin() const { return m_cells.data() + m_first; }
    const CCharCell* end() const { return m_cells.data() + m_cells.size(); }
    // The part of the range that exists.
    std::span<const CCharCell> GetRange(int first, int end) const;

    // New cells are cleared.
    void SetSize(int count);
    void AppendCell(CCharCell cell) { m_cells.push_back(cell); }
    void Append(std::span<const CCharCell> cells) { InsertAt(GetCount(), cells); }
    // An index beyond the end appends.
    void InsertAt(int index, CCharCell cell, int count = 1);
    void InsertAt(int index, std::span<const CCharCell> cells);
    // Removes those of the cells that exist.
    void RemoveAt(int index, int count = 1);
    void RemoveAll() { *this = {}; }
    // Moves the cells from `index` on to the front of the other array.
    void MoveTailToFront(int index, CCharCellArray& target);
    // Makes the source's range the whole content; nothing for an empty range. Both return the number of cells copied.
    int CopyRange(const CCharCellArray& source, int first, int end);
    int AppendRange(const CCharCellArray& source, int first, int end);

    // The first cell with exactly this kind and these flags; none when the range reaches beyond the cells.
    std::optional<int> FindKind(int first, int end, CellKind kind, CellFlags flags) const;
    // The code of the neighbouring cell when that is text, else 0.
    wchar_t GetTextAfter(int index) const;
    wchar_t GetTextBefore(int index) const;
    FootnoteRefSummary CountFootnoteRefs() const;
    // One unit for each byte of the codes, high byte first; anchors, and tabs unless kept, give a space.
    void AppendAsBytes(CString& text, int first, int end, bool keepTabs) const;
    // Has a Hangul or CJK neighbour, or stands at an end of the line.
    bool IsBetweenCjk(int index) const;
    // Whether the text nearest before the cell, else after it, is East Asian rather than letters or digits of an
    // alphabet (Latin, Greek or Cyrillic), blanks and punctuation passed over: the script that a blank there is set in.
    // By the formats of the current document unless others are given.
    bool IsInEastAsianText(int index, const CCharFormatTable* formats = nullptr) const;

    void Serialize(CRecordArchive& archive);

private:
    void Swap(CCharCellArray& other) noexcept
    {
        m_cells.swap(other.m_cells);
        std::swap(m_first, other.m_first);
    }
    void RemoveFront(int count);
    // Before `count` cells are added at the end or inside.
    void MakeRoom(int count);

    // Cells that leave the front are skipped and not erased, so that breaking a long paragraph never moves its rest.
    std::vector<CCharCell> m_cells;
    int m_first = 0;
};
