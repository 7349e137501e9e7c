#include "layout/edit/Words.h"

#include "document/EditorOptions.h"
#include "layout/flow/LineTraits.h"
#include "model/text/Line.h"
#include "model/text/TextPos.h"

namespace
{
// Control codes that older files use for special blanks; the first counts only with the flag below.
constexpr wchar_t kFlaggedBlankCode = 128;
constexpr wchar_t kFirstSpecialBlankCode = 129;
constexpr wchar_t kLastSpecialBlankCode = 131;
constexpr CellFlag kBlankFlag = CellFlag::PageBreak;

bool IsWordCharacter(const CCharCell& cell)
{
    return !cell.IsWordBreak();
}

int FindWordStart(const CCharCellArray& cells, int offset)
{
    bool inWord = false;
    for (; offset > 0; --offset)
    {
        const CCharCell& cell = cells[offset - 1];
        if (cell.IsFieldCell())
            return inWord && cell.IsFieldEnd() ? offset : FindFieldStartBack(cells, offset - 1);
        if (IsWordCharacter(cell))
            inWord = true;
        else if (inWord)
            break;
    }
    return offset;
}

// None when the walk runs past the last cell.
std::optional<int> FindNextWord(const CCharCellArray& cells, int offset)
{
    enum class Place
    {
        Start,
        InWord,
        AfterWord,
    };
    Place place = Place::Start;
    for (; offset < cells.GetCount(); ++offset)
    {
        const CCharCell& cell = cells[offset];
        if (cell.IsFieldCell())
            return place == Place::AfterWord && cell.IsFieldStart() ? offset : FindFieldEndForward(cells, offset);

        if (!cell.IsText())
        {
            if (place != Place::Start)
                return offset;
        }
        else if (IsWordCharacter(cell))
        {
            if (place == Place::AfterWord)
                return offset;
            place = Place::InWord;
        }
        else if (place == Place::InWord)
        {
            place = Place::AfterWord;
        }
    }
    return std::nullopt;
}

bool MayHang(const CCharCellArray& cells, int index, bool includeListText)
{
    const CCharCell& cell = cells[index];
    if (IsSpace(cell) || cell.IsFieldEnd() || cell.Is(CellKind::Bookmark, CellFlag::BookmarkEnd))
        return true;
    if (cell.Is(CellKind::Bookmark, CellFlag::BookmarkStart))
        return index + 1 < cells.GetCount() && cells[index + 1].IsBookmarkMarker();
    return includeListText && cell.IsListNumber();
}
} // namespace

bool IsWordSeparator(wchar_t code, CellFlags cellFlags, WordBreaks breaks)
{
    if ((code >= kTabCode && code <= kHorizontalRuleCode) || code == kSpaceCode ||
        (code >= kFirstSpecialBlankCode && code <= kLastSpecialBlankCode))
        return true;
    if (code == kFlaggedBlankCode)
        return cellFlags == kBlankFlag;
    return breaks == WordBreaks::Separators &&
           (CEditorOptions::IsSentenceEndChar(code) || CEditorOptions::IsNoLineStartChar(code) ||
            CEditorOptions::IsNoLineEndChar(code));
}

bool MoveToWordStart(CTextPos& pos)
{
    if (!pos.IsValid())
        return false;
    if (pos.offset == 0)
    {
        CLine* previous = pos.line->GetPrevInFlow();
        if (!previous)
            return false;
        pos = {previous, previous->GetCellCount() - (EndsWithParagraphEnd(*previous) ? 1 : 0)};
    }
    pos.offset = FindWordStart(pos.line->GetCells(), pos.offset);
    return pos.IsValid();
}

bool MoveToWordEnd(CTextPos& pos)
{
    if (!pos.IsValid())
        return false;

    const bool atParagraphEnd = EndsWithParagraphEnd(*pos.line) && pos.offset >= pos.line->GetCellCount() - 1;
    if (atParagraphEnd || pos.offset >= pos.line->GetCellCount())
    {
        CLine* next = pos.line->GetNextInFlow();
        if (!next)
            return false;
        pos = {next, 0};
        if (atParagraphEnd || (EndsWithParagraphEnd(*next) && next->GetCellCount() <= 1))
            return true;
    }

    const int count = pos.line->GetCellCount();
    pos.offset = FindNextWord(pos.line->GetCells(), pos.offset)
                     .value_or(pos.line->GetNextInFlow() ? count : std::max(count - 1, 0));
    return pos.IsValid();
}

int FindFieldStartBack(const CCharCellArray& cells, int index)
{
    for (index = std::min(index, cells.GetCount() - 1); index > 0; --index)
    {
        if (cells[index].IsFieldStart())
            return index;
    }
    return 0;
}

int FindFieldEndForward(const CCharCellArray& cells, int index)
{
    for (index = std::max(index, 0); index < cells.GetCount(); ++index)
    {
        if (cells[index].IsFieldEnd())
            return index + 1;
    }
    return cells.GetCount();
}

int CountTrailingRun(const CCharCellArray& cells, int index, bool includeListText)
{
    int end = index;
    for (; end >= 0 && end < cells.GetCount(); ++end)
    {
        if (cells[end].IsParagraphEnd())
            return end + 1 - index;
        if (!MayHang(cells, end, includeListText))
            break;
    }
    return end - index;
}
