// Text that does not come key by key: from the host, the clipboard, the readers and the input method.

#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "engine/text/LineHelpers.h"
#include "framework/core/CodePage.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "model/frame/FrameList.h"

namespace
{

constexpr size_t kQuickPathLimit = 2000; // code units
constexpr int kNewLineCells = 100;
constexpr int kMergeLimit = 200; // a line of this many cells is split rather than lengthened

constexpr CellFlags kInputFieldTextFlags =
    CellFlag::FieldText | CellFlag::InputField | CellFlag::FieldCanBreak | CellFlag::LinkOrInput;

template <class Char>
std::basic_string_view<Char> UpToTerminator(std::basic_string_view<Char> text)
{
    return text.substr(0, text.find(Char{}));
}

bool AllowsQuickPath(const InsertOptions& options)
{
    return !options.recordUndo && !options.inputField;
}

// A lone paragraph end continues the format of the text before it.
std::uint16_t GetQuickFormatIndex(const CCaret& caret, std::wstring_view text)
{
    const CCharCell* before = caret.GetLine()->GetCellAt(caret.GetOffset() - 1);
    if (text == L"\n" && before && before->GetKind() == CellKind::Character && before->GetFlags().IsEmpty())
        return before->formatIndex;
    return caret.GetFormatIndex();
}

bool InsertIntoCaretLine(CCaret& caret, std::wstring_view text, bool relayout)
{
    if (!caret.IsInsertionPoint() || !caret.GetLine())
        return false;
    if (relayout)
    {
        caret.Hide();
        caret.JoinWrappedLineAbove(text);
    }

    CCharCellArray cells;
    const std::uint16_t formatIndex = GetQuickFormatIndex(caret, text);
    for (const wchar_t code : text)
        cells.AppendCell({formatIndex, code});

    CLine& line = *caret.GetLine();
    const int offset = std::min(caret.GetOffset(), line.GetCellCount());
    line.GetCells().InsertAt(offset, cells);
    line.MarkForLayout();
    caret.SetOffset(offset + cells.GetCount());
    if (relayout)
        caret.RelayoutInsertion(line, line, RowFit::Grow, {});
    return true;
}

void CutIntoLines(std::wstring_view text, std::uint16_t formatIndex, CLineList& lines)
{
    CLine* open = nullptr;
    for (const wchar_t code : text)
    {
        if (code == L'\r')
            continue;
        if (!open)
            open = lines.AddTail(std::make_unique<CLine>());
        open->GetCells().AppendCell({formatIndex, code});
        if (code == kParagraphEndCode || open->GetCellCount() == kNewLineCells)
            open = nullptr;
    }
}

// Without a caret, the text goes where the caret last was on this page, or else to the document's end.
bool EnsureTextCaret(CCmdEngine& engine)
{
    CCaret& caret = engine.GetCaret();
    if (caret.IsInText())
        return true;

    engine.SetToolMode(ToolMode::Text);
    engine.ClearSelection();
    engine.SetSubMode(ObjectSubMode::None);
    caret.Reactivate();
    if (!caret.IsActive())
    {
        CLine* last = GetLastDocLine(engine.GetDocument());
        if (last && last->GetCellCount() == 0)
            last = PrevNonEmptyLine(*last);
        if (last)
            caret.MoveTo(BeforeLastCell(*last));
    }
    return caret.IsInsertionPoint();
}

void JoinParagraphOf(CLine& line, const CLine& model)
{
    line.SetParaFormatIndex(model.GetParaFormatIndex());
    line.SetStyleId(model.GetStyleId());
    line.SetNoteNumber(model.GetNoteNumber());
    line.SetListDefNumber(model.GetListDefNumber());
    line.SetOwnListLevel(model.GetListLevel());
    line.MarkForLayout();
}

struct EditedLines
{
    CLine* first;
    CLine* last;
};

EditedLines MergeAtCaret(CCaret& caret, CLineList& lines)
{
    CLine* line = caret.GetLine();
    const CCharCellArray& cells = lines.GetHead()->GetCells();
    line->GetCells().InsertAt(caret.GetOffset(), cells);
    line->MarkForLayout();
    caret.MoveTo(line, caret.GetOffset() + cells.GetCount(), CaretMode::Caret, CaretSync::Table);
    lines.RemoveAll();
    return {line, line};
}

EditedLines SpliceAtCaret(CCaret& caret, CLineList& lines)
{
    CLine* line = caret.GetLine();
    const int offset = caret.GetOffset();
    CLine* firstNew = lines.GetHead();
    CLine* lastNew = lines.GetTail();
    for (CLine& added : lines)
        JoinParagraphOf(added, *line);

    line->MarkForLayout();
    line->GetList()->SplitLineAndInsert(line, offset, lines);
    caret.MoveTo(lastNew, lastNew->GetCellCount(), CaretMode::Caret, CaretSync::Table);
    return offset == 0 ? EditedLines{firstNew, line} : EditedLines{line, lastNew};
}

} // namespace

void CCmdEngine::InsertText(std::wstring_view text, InsertOptions options)
{
    if (UpToTerminator(text).empty())
        return;
    if (!AllowsQuickPath(options) || text.size() >= kQuickPathLimit || !InsertTextQuick(text, options.relayout))
        InsertTextAsLines(text, options);
}

void CCmdEngine::InsertTextA(std::string_view text, InsertOptions options)
{
    if (UpToTerminator(text).empty())
        return;
    // Every byte is read as ANSI text, a lone byte of 0x80 and above too: kept as its value it would become a C1
    // control or a Latin-1 letter the page never held, and the quick path would insert another character for it.
    if (!AllowsQuickPath(options) || !InsertTextAQuick(text, options.relayout))
        InsertTextAsLines(DecodeText(text, CP_ACP), options);
}

void CCmdEngine::InsertImeString(std::wstring_view text, InsertOptions options)
{
    if (UpToTerminator(text).empty() || pDoc->IsEditLocked() || pCaret->IsReadOnlyAtCaret())
        return;
    options.replacesText = true;
    InsertTextAsLines(text, options);
}

bool CCmdEngine::InsertTextQuick(std::wstring_view text, bool relayout)
{
    CString codes(UpToTerminator(text));
    codes.Remove(L'\r');
    return InsertIntoCaretLine(*pCaret, codes, relayout);
}

bool CCmdEngine::InsertTextAQuick(std::string_view text, bool relayout)
{
    CString codes = DecodeText(UpToTerminator(text), CP_ACP);
    codes.Replace(L"\r\n", L"\n");
    return InsertIntoCaretLine(*pCaret, codes, relayout);
}

void CCmdEngine::InsertTextAsLines(std::wstring_view text, InsertOptions options)
{
    if (!EnsureTextCaret(*this))
        return;
    options.recordUndo = options.recordUndo && !g_bProtectUndo;

    CCharCell model{pCaret->GetFormatIndex()};
    if (options.inputField)
        model.SetKindAndFlags(*pCharFormats, CellKind::Field, kInputFieldTextFlags);
    CLineList lines;
    CutIntoLines(text, model.formatIndex, lines);
    // A string with nothing to insert, such as a lone CR from a host, changes nothing: the selection and the undo
    // history stay as they were rather than being deleted for no text.
    if (lines.IsEmpty())
        return;

    if (pCaret->IsSelection())
    {
        if (!pCaret->RemoveSelectedText(options.recordUndo))
            return;
        options.replacesText = true;
    }
    if (options.relayout)
    {
        pCaret->Hide();
        pCaret->JoinWrappedLineAbove(text);
    }
    if (options.recordUndo)
        options.recordUndo = GetUndoManager().RecordInsertion(*pDoc, pCaret->GetPosition(), lines);
    InsertLines(lines, options);
}

bool CCmdEngine::InsertLines(CLineList& lines, InsertOptions options)
{
    if ((!options.recordUndo || g_bProtectUndo) && !options.keepUndo)
        GetUndoManager().ClearUndo();
    if (lines.IsEmpty() || !pCaret->IsInsertionPoint() || !pCaret->GetPosition().IsValid())
        return false;

    const bool merge = lines.GetCount() == 1 && pCaret->GetLine()->GetCellCount() < kMergeLimit;
    if (merge && lines.GetHead()->GetCellCount() == 0)
        return false;

    pCaret->Hide();
    const EditedLines edited = merge ? MergeAtCaret(*pCaret, lines) : SpliceAtCaret(*pCaret, lines);
    if (options.relayout)
    {
        if (options.replacesText)
            pCaret->RelayoutInsertion(*edited.first, *edited.last, RowFit::Auto, RedrawFlag::Full);
        else
            pCaret->RelayoutInsertion(*edited.first, *edited.last, RowFit::Grow, {});
        ScrollToCaret();
    }
    pDoc->MarkModified();
    return true;
}

CFrame& CCmdEngine::InsertAnchorCell(CLine& line, int index, std::unique_ptr<CFrame> frame, bool invalidate, int zOrder)
{
    index = std::clamp(index, 0, line.GetCellCount());
    const int formatIndex = index < line.GetCellCount() ? line.GetCells()[std::max(index - 1, 0)].formatIndex : 0;

    CFrame& anchored = *pDoc->GetFloatingFrames().AddByZOrder(std::move(frame), zOrder);
    anchored.SetPlacement(FramePlacement::Inline);
    if (anchored.GetPage() && (anchored.GetWrapMode() != WrapMode::None || anchored.IsGroup()))
        RebuildPageWrapList(*anchored.GetPage());

    line.GetCells().InsertAt(index, MakeCharCell(*pCharFormats, anchored.GetId(), formatIndex, CellKind::Anchor));
    line.MarkForLayout();
    anchored.SetAnchor(&line, index);
    if (invalidate)
        InvalidateFrame(*pDoc, anchored);
    pDoc->MarkModified();
    return anchored;
}
