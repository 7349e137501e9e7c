#include "tables/editor/SeparatedText.h"

#include "framework/core/Numeric.h"

namespace
{
// In the order of TableSeparator.
constexpr Delimiters kDelimiters[] = {{0, L'\t'},   {0, L','},    {0, L' '},   {0, L'.'},
                                      {L'(', L')'}, {L'{', L'}'}, {L'[', L']'}};

bool IsPlain(const CCharCell& cell)
{
    // A page or column break is a flag on its paragraph end.
    return cell.GetKind() == CellKind::Character && (cell.GetFlags().IsEmpty() || cell.code == kParagraphEndCode);
}

bool CheckTextForTable(std::span<const CCharCell> text, Delimiters delimiters)
{
    if (text.empty() || std::ranges::any_of(text, [](CCharCell cell) { return cell.GetKind() == CellKind::NoteMark; }))
        return false;
    if (!delimiters.opening)
        return true;
    if (text.front().code != delimiters.opening)
        return false;
    bool open = false;
    bool closed = false;
    for (const CCharCell& cell : text)
    {
        if (!IsPlain(cell))
            continue;
        const bool opens = cell.code == delimiters.opening;
        const bool closes = cell.code == delimiters.closing;
        if (IsLineEndChar(cell.code))
        {
            open = closed = false;
        }
        else if (opens || closes)
        {
            if (opens == open)
                return false;
            open = opens;
            closed = closes;
        }
        else if (closed)
        {
            return false;
        }
    }
    return true;
}

class CSeparator
{
public:
    CSeparator(std::span<const CCharCell> text, Delimiters delimiters, int maxColumns)
        : m_delimiters(delimiters), m_maxColumns(maxColumns)
    {
        for (const CCharCell& cell : text)
        {
            if (cell.IsBookmarkMarker())
                ++m_markerCounts[cell.code];
        }
    }

    void AddMarker(const CCharCell& marker)
    {
        if (m_markerCounts[marker.code] < 2)
        {
            m_result.outerMarkers.AppendCell(marker);
        }
        else if (marker.Is(CellKind::Bookmark, CellFlag::BookmarkStart))
        {
            m_openBookmarks.push_back(marker);
            AddText(marker);
        }
        else if (std::erase_if(m_openBookmarks, [&](CCharCell open) { return open.code == marker.code; }))
        {
            AddText(marker);
        }
    }

    void AddText(const CCharCell& cell) { m_cell.AppendCell(cell); }

    void AddOpeningBracket(const CCharCell& bracket) { m_joint.AppendCell(bracket); }

    void AddSeparator(const CCharCell& separator)
    {
        EndCell();
        m_joint.AppendCell(separator);
    }

    // After a separator, a line end stands for one more cell; after a closing bracket it does not.
    void EndRow(bool atLineEnd)
    {
        if (!m_cell.IsEmpty() || (atLineEnd && (!m_delimiters.opening || m_row.empty())))
            EndCell();
        m_joint.RemoveAll();
        if (m_row.empty())
            return;
        m_result.columns = std::max(m_result.columns, CountOf(m_row));
        m_result.rows.push_back(std::exchange(m_row, {}));
    }

    SeparatedText TakeResult() { return std::move(m_result); }

private:
    // A bookmark ends with the cell in which it starts.
    void EndCell()
    {
        for (const CCharCell& start : std::exchange(m_openBookmarks, {}))
            m_cell.AppendCell(MakeCharCell(start.code, start.formatIndex, CellKind::Bookmark, CellFlag::BookmarkEnd));
        if (CountOf(m_row) < m_maxColumns)
            m_row.emplace_back();
        else
            m_row.back().Append(m_joint);
        m_row.back().Append(m_cell);
        m_cell.RemoveAll();
        m_joint.RemoveAll();
    }

    Delimiters m_delimiters;
    int m_maxColumns;
    std::map<wchar_t, int> m_markerCounts; // by bookmark
    std::vector<CCharCell> m_openBookmarks;
    CCharCellArray m_joint; // what was dropped between the last cell and this one
    CCharCellArray m_cell;
    std::vector<CCharCellArray> m_row;
    SeparatedText m_result;
};
} // namespace

bool IsLineEndChar(wchar_t code)
{
    return (code >= kFirstOldLineEndCode && code <= kLastOldLineEndCode) || code == kParagraphEndCode ||
           code == kLineBreakCode;
}

bool IsSeparatorChar(TableSeparator separator, wchar_t code)
{
    return code == kDelimiters[ToNumber(separator)].closing;
}

bool IsOpeningBracket(TableSeparator separator, wchar_t code)
{
    const wchar_t opening = kDelimiters[ToNumber(separator)].opening;
    return opening && code == opening;
}

std::optional<SeparatedText> SeparateText(std::span<const CCharCell> text, TableSeparator separator,
                                          TableTextSource source, int maxColumns)
{
    const Delimiters delimiters = kDelimiters[ToNumber(separator)];
    if (!CheckTextForTable(text, delimiters))
        return std::nullopt;
    CSeparator parts(text, delimiters, maxColumns);
    bool quoted = false;
    for (const CCharCell& cell : text)
    {
        if (cell.IsBookmarkMarker())
            parts.AddMarker(cell);
        else if (!IsPlain(cell))
            parts.AddText(cell);
        else if (cell.code == L'"' && source == TableTextSource::Clipboard)
            quoted = !quoted;
        else if (IsLineEndChar(cell.code) && !quoted)
            parts.EndRow(true);
        else if (IsSeparatorChar(separator, cell.code))
            parts.AddSeparator(cell);
        else if (IsOpeningBracket(separator, cell.code))
            parts.AddOpeningBracket(cell);
        else
            parts.AddText(cell);
    }
    parts.EndRow(false);
    SeparatedText result = parts.TakeResult();
    return result.rows.empty() ? std::nullopt : std::optional(std::move(result));
}

Delimiters GetDelimiters(TableSeparator separator)
{
    return kDelimiters[ToNumber(separator)];
}
