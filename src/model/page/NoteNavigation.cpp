// The previous and the next note reference or note text, for the Go To dialog.

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "layout/notes/Notes.h"
#include "model/page/NoteSettings.h"
#include "model/page/Page.h"
#include "model/text/Line.h"

namespace
{
NoteKind GetNoteKind(NoteTarget target)
{
    return target == NoteTarget::FootnoteRef || target == NoteTarget::FootnoteText ? NoteKind::Footnote
                                                                                   : NoteKind::Endnote;
}

bool IsReference(NoteTarget target)
{
    return target == NoteTarget::FootnoteRef || target == NoteTarget::EndnoteRef;
}

CellFlag GetReferenceFlag(NoteKind kind)
{
    return kind == NoteKind::Footnote ? CellFlag::FootnoteRef : CellFlag::EndnoteRef;
}

CellQuery QueryReferences(NoteKind kind)
{
    return {.kind = CellKind::NoteMark, .flags = GetReferenceFlag(kind)};
}

// Null without a caret.
const CFrame* GetCaretFrame(const CCaret& caret)
{
    return caret.IsActive() ? caret.GetPosition().GetFrame() : nullptr;
}

bool IsCaretInBody(const CCaret& caret)
{
    return GetCaretFrame(caret) && GetCaretFrame(caret)->IsBody();
}

// The page at whose edge a search begins when the caret is not in the body.
const CPage* GetStartPage(CCmdEngine& engine)
{
    const CFrame* frame = GetCaretFrame(engine.GetCaret());
    return frame ? frame->GetPage() : engine.GetCurrentPage();
}

// The number of the note of this kind in whose text the caret stands.
std::optional<int> GetNoteAtCaret(const CCaret& caret, NoteKind kind)
{
    const CFrame* frame = GetCaretFrame(caret);
    if (!frame)
        return std::nullopt;
    const int number = caret.GetLine()->GetNoteNumber();
    const bool isInNote = kind == NoteKind::Footnote ? frame->IsNoteArea() : frame->IsBody() && number != 0;
    return isInNote ? std::optional(number) : std::nullopt;
}

std::optional<CTextPos> FindNoteText(CTavoWordDoc& document, NoteKind kind, int number)
{
    CLine* line = FindNoteLine(document, kind, number);
    return line ? std::optional(CTextPos(line, 0)) : std::nullopt;
}

CTextPos GetEndOf(CLine* line)
{
    return {line, line ? line->GetCellCount() : 0};
}

std::optional<CTextPos> FindPreviousReference(CCmdEngine& engine, NoteKind kind)
{
    const CCaret& caret = engine.GetCaret();
    CTextPos position;
    if (IsCaretInBody(caret))
        position = caret.GetOffset() > 0 ? caret.GetPosition() : GetEndOf(caret.GetLine()->GetPrevInFlow());
    else if (const CPage* page = GetStartPage(engine))
        position = GetEndOf(page->GetLastLine());
    return position.FindBackward(QueryReferences(kind)) ? std::optional(position) : std::nullopt;
}

// A reference directly after the caret is where the caret already is.
CTextPos GetForwardStart(const CCaret& caret, NoteKind kind)
{
    CTextPos position = caret.GetPosition();
    if (const CCharCell* cell = position.GetCell(); cell && cell->Is(CellKind::NoteMark, GetReferenceFlag(kind)))
        ++position.offset;
    return position.GetCell() ? position : CTextPos(position.line->GetNextInFlow(), 0);
}

std::optional<CTextPos> FindNextReference(CCmdEngine& engine, NoteKind kind)
{
    CTextPos position;
    if (IsCaretInBody(engine.GetCaret()))
        position = GetForwardStart(engine.GetCaret(), kind);
    else if (const CPage* page = GetStartPage(engine))
        position = {page->GetFirstLine(), 0};
    return position.FindForward(QueryReferences(kind)) ? std::optional(position) : std::nullopt;
}
} // namespace

std::optional<CTextPos> FindPreviousNoteTarget(CCmdEngine& engine, NoteTarget target)
{
    const NoteKind kind = GetNoteKind(target);
    if (IsReference(target))
        return FindPreviousReference(engine, kind);
    const int number = GetNoteAtCaret(engine.GetCaret(), kind).value_or(0);
    return number > 1 ? FindNoteText(engine.GetDocument(), kind, number - 1) : std::nullopt;
}

std::optional<CTextPos> FindNextNoteTarget(CCmdEngine& engine, NoteTarget target)
{
    CTavoWordDoc& document = engine.GetDocument();
    const NoteKind kind = GetNoteKind(target);
    if (IsReference(target))
        return GetNoteAtCaret(engine.GetCaret(), NoteKind::Endnote) ? std::nullopt : FindNextReference(engine, kind);

    if (const std::optional<int> number = GetNoteAtCaret(engine.GetCaret(), kind))
    {
        const bool isLast = *number >= document.GetNoteSettings().GetOptions(kind).noteCount;
        return isLast ? std::nullopt : FindNoteText(document, kind, *number + 1);
    }
    const std::optional<CTextPos> reference = FindNextReference(engine, kind);
    return reference ? FindNoteText(document, kind, reference->GetCell()->code) : std::nullopt;
}
