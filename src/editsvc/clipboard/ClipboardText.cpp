// A fragment as plain text.

#include "editsvc/clipboard/ClipboardData.h"
#include "editsvc/clipboard/FragmentCells.h"
#include "framework/core/CodePage.h"
#include "model/font/SymbolText.h"
#include "model/format/CharFormat.h"
#include "model/format/FontTable.h"
#include "model/frame/FrameList.h"
#include "model/text/LineList.h"
#include "tables/Table.h"

namespace
{

constexpr std::wstring_view kLineEnd = L"\r\n";

bool EndsLine(wchar_t code)
{
    return code == kParagraphEndCode || code == kLineBreakCode;
}

class CPlainTextWriter
{
public:
    explicit CPlainTextWriter(const CClipboardData& fragment)
        : m_fragment(fragment), m_frames(IndexAnchoredFrames(fragment))
    {
    }

    const std::wstring& GetText() const { return m_text; }

    void AppendLinesText(const CLineList* lines)
    {
        if (!lines)
            return;
        for (const CLine& line : *lines)
        {
            for (int index = 0; index < line.GetCellCount(); ++index)
                AppendCell(line.GetCells()[index], line.GetCellAt(index + 1));
        }
    }

    // A tab between the cells; the last paragraph end of a row ends its line.
    void AppendTableText(const CTable& table)
    {
        for (const CTableCell& cell : table.Cells())
        {
            AppendLinesText(cell.GetFrame().GetLines());
            if (cell.GetNext() && DropLineEnd())
                m_text += L'\t';
        }
    }

private:
    void AppendCell(const CCharCell& cell, const CCharCell* next)
    {
        const CFrame* frame = FindAnchoredFrame(cell);
        if (m_fragment.IsTextCell(cell) && EndsLine(cell.code))
            m_text += kLineEnd;
        else if (m_fragment.IsTextCell(cell))
            m_text += GetTextCode(cell);
        else if (frame && frame->HasTextLines())
            AppendLinesText(frame->GetLines());
        else if (frame && frame->GetTable())
            AppendAnchoredTable(*frame->GetTable(), next);
        else
            m_text += L' ';
    }

    void AppendAnchoredTable(const CTable& table, const CCharCell* next)
    {
        if (!m_text.empty() && !m_text.ends_with(kLineEnd))
            m_text += kLineEnd;
        AppendTableText(table);
        if (next && EndsLine(next->code) && m_fragment.IsTextCell(*next))
            DropLineEnd();
    }

    wchar_t GetTextCode(const CCharCell& cell) const
    {
        if (!m_fragment.charFormats || !m_fragment.fonts)
            return cell.code;
        return GetCellTextCode(cell, *m_fragment.charFormats, *m_fragment.fonts);
    }

    const CFrame* FindAnchoredFrame(const CCharCell& cell) const
    {
        const CellKind kind = m_fragment.charFormats ? cell.GetKind(*m_fragment.charFormats) : cell.GetKind();
        const auto found = kind == CellKind::Anchor ? m_frames.find(cell.code) : m_frames.end();
        return found != m_frames.end() ? found->second : nullptr;
    }

    bool DropLineEnd()
    {
        const bool hasLineEnd = m_text.ends_with(kLineEnd);
        if (hasLineEnd)
            m_text.resize(m_text.size() - kLineEnd.size());
        return hasLineEnd;
    }

    const CClipboardData& m_fragment;
    const AnchoredFrameIndex m_frames;
    std::wstring m_text;
};

CGlobalMemory ToClipboardBlock(std::wstring_view text, TextEncoding encoding)
{
    if (text.empty())
        return {};
    if (encoding == TextEncoding::Ansi)
        return CopyToGlobalMemory(AsBytes(EncodeText(text, CP_ACP)), sizeof(char));
    return CopyToGlobalMemory({reinterpret_cast<const std::uint8_t*>(text.data()), text.size() * sizeof(wchar_t)},
                              sizeof(wchar_t));
}

} // namespace

CString CClipboardData::GetPlainText() const
{
    CPlainTextWriter writer(*this);
    const CFrame* frame = selectedFrames ? selectedFrames->GetHead() : nullptr;
    if (IsText())
        writer.AppendLinesText(lines.get());
    else if (kind == FragmentKind::Table && frame && frame->GetTable())
        writer.AppendTableText(*frame->GetTable());
    return writer.GetText();
}

CGlobalMemory CClipboardData::RenderText(TextEncoding encoding) const
{
    return IsText() ? ToClipboardBlock(GetPlainText(), encoding) : CGlobalMemory();
}

CGlobalMemory CClipboardData::RenderTableText(TextEncoding encoding) const
{
    return kind == FragmentKind::Table ? ToClipboardBlock(GetPlainText(), encoding) : CGlobalMemory();
}
