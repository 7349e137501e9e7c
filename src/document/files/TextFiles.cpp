// Plain text, in and out.

#include "document/FrameWalks.h"
#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "layout/flow/Relayout.h"
#include "layout/notes/NoteMark.h"
#include "model/font/SymbolText.h"
#include "model/format/FontTable.h"
#include "model/frame/FrameList.h"
#include "model/text/LineList.h"
#include "tables/Table.h"

namespace
{
// A longer paragraph is handed to the layout in pieces, so that breaking a line never moves much text.
constexpr int kMaxCellsOfUnlaidLine = 512;
constexpr int kWriteChunkLength = 16384;

// Lines may end with CR LF, LF or CR, and the last one need not end at all.
CString ToParagraphs(CString text)
{
    text.Replace(L"\r\n", L"\n");
    text.Replace(L'\r', kParagraphEndCode);
    text.Remove(L'\0');
    if (text.Last() != kParagraphEndCode)
        text += kParagraphEndCode;
    return text;
}

// The lines look like `model`, an empty paragraph.
void AppendLines(CLineList& lines, const CLine& model, const CString& paragraphs)
{
    const uint16_t format = model.GetFirstCell()->formatIndex;
    CLine* line = nullptr;
    bool startsParagraph = true;
    for (const wchar_t code : paragraphs)
    {
        if (startsParagraph || line->GetCellCount() == kMaxCellsOfUnlaidLine)
        {
            line = lines.AddTail(model.CloneWithoutCells());
            line->SetFlags(LineFlag::NeedsLayout);
            line->SetFlag(LineFlag::ParagraphStart, startsParagraph);
        }
        line->GetCells().AppendCell({format, code});
        startsParagraph = code == kParagraphEndCode;
        line->SetFlag(LineFlag::ParagraphEnd, startsParagraph);
    }
}

class CTextWriter
{
public:
    CTextWriter(CTavoWordDoc& document, CStream& file) : m_document(document), m_file(file) {}

    void WriteFlow(const CLine* firstLine)
    {
        for (const CLine* line = firstLine; line; line = CLineList::GetNextLine(line))
        {
            for (const CCharCell& cell : line->GetCells())
                WriteCell(cell);
            if (m_pending.GetLength() >= kWriteChunkLength)
                Flush();
        }
    }

    void Flush()
    {
        m_file.WriteBytes(AsBytes(m_pending.View()));
        m_pending.Empty();
    }

private:
    void WriteCell(const CCharCell& cell)
    {
        const CCharFormatTable& formats = m_document.GetCharFormats();
        const CellKind kind = cell.GetKind(formats);
        if (kind == CellKind::Anchor)
            WriteObject(m_document.GetActiveFloatingFrames().FindByIdDeep(cell.code));
        // A note reference is written as the number the page shows, the one sign in plain text that a note belongs
        // there.
        else if (kind == CellKind::NoteMark)
            m_pending += FormatNoteMark(m_document, cell.code, formats.GetAt(cell.formatIndex).flags);
        // An optional hyphen shows only where a line breaks at it, and plain text has no such breaks.
        else if (!cell.IsText(formats) || cell.code == kOptionalHyphenCode)
            return;
        else if (cell.code == kParagraphEndCode || cell.code == kLineBreakCode)
            m_pending += L"\r\n";
        // A code of a symbol face is written as the character the face shows, so that the text reads as it looked.
        else
            m_pending += GetCellTextCode(cell, formats, m_document.GetFonts());
    }

    void WriteObject(const CFrame* frame)
    {
        if (!frame)
            return;
        const CFirstVisit visit(m_visits, *frame);
        if (!visit)
            return;
        if (const CTable* table = frame->GetTable())
            WriteTable(*table);
        else if (frame->GetFirstLine())
            WriteFlow(frame->GetFirstLine());
        else
            m_pending += L' ';
    }

    // The flow of a cell's first piece runs through the later ones.
    void WriteTable(const CTable& table)
    {
        for (const CTableCell& cell : table.Cells())
        {
            if (!cell.IsContinuation())
                WriteFlow(cell.GetFrame().GetFirstLine());
        }
    }

    CTavoWordDoc& m_document;
    CStream& m_file;
    CString m_pending;
    FrameVisits m_visits;
};
} // namespace

bool CTavoWordDoc::OpenTextFile(const CString& path)
{
    const std::optional<ByteVector> bytes = ReadFileBytes(path);
    CLine* emptyParagraph = GetFirstLine();
    if (!bytes || !emptyParagraph)
        return false;

    m_caret->Reset();
    CLineList& lines = *emptyParagraph->GetList();
    AppendLines(lines, *lines.Unlink(*emptyParagraph), ToParagraphs(DecodeMarkedText(AsChars(*bytes))));
    RelayoutRange(*this, lines.GetHead());
    return true;
}

void CTavoWordDoc::SetTextInFixedPitch()
{
    CLine* first = GetFirstLine();
    if (!first)
        return;
    CCharFormatTable& formats = GetCharFormats();
    std::unordered_map<std::uint16_t, std::uint16_t> fixedOf;
    const auto fixed = [&](std::uint16_t index) {
        const auto [found, isNew] = fixedOf.try_emplace(index);
        if (isNew)
        {
            CCharFormat format = formats.GetAt(index);
            SetFixedPitch(format, GetFonts());
            found->second = formats.FindOrAdd(format);
        }
        return found->second;
    };
    for (CLine* line = first; line; line = line->GetNextInFlow())
    {
        for (CCharCell& cell : line->GetCells())
            cell.formatIndex = fixed(cell.formatIndex);
        line->MarkForLayout();
    }
    m_caret->SetCurrentFormat(formats.GetAt(fixed(formats.FindOrAdd(m_caret->GetCurrentFormat()))));
    RelayoutRange(*this, first);
}

// A file that cannot be made or written gives false and leaves the old file in place: a host saving to a full disk
// must not be told that its text was kept, and no exception is to leave through the automation call that asked.
bool CTavoWordDoc::ExportTextFile(const CString& path)
{
    try
    {
        CReplacementFile file(path);
        file.WriteText("\xFF\xFE");
        if (!WriteLinesText(file, GetFirstLine()))
            return false;
        file.Commit();
        return true;
    }
    catch (const CFileException&)
    {
        return false;
    }
}

bool CTavoWordDoc::WriteLinesText(CStream& file, const CLine* firstLine)
{
    if (!firstLine)
        return false;
    try
    {
        CTextWriter writer(*this, file);
        writer.WriteFlow(firstLine);
        writer.Flush();
        return true;
    }
    catch (const CFileException&)
    {
        return false;
    }
}
