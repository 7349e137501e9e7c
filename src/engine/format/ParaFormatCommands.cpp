#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/FormatRecords.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "engine/format/FormatTargets.h"
#include "engine/text/LineHelpers.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "model/frame/Frame.h"
#include "model/frame/FramePtrList.h"
#include "tables/TableEditor.h"

namespace
{

// How one bit of the mask copies and compares its member.
struct MaskedMember
{
    ParaFormatMask bit;
    void (*copy)(CParaFormat& target, const CParaFormat& source);
    bool (*equal)(const CParaFormat& first, const CParaFormat& second);
};

template <auto member>
constexpr MaskedMember Member(ParaFormatMask bit)
{
    return {bit, [](CParaFormat& target, const CParaFormat& source) { target.*member = source.*member; },
            [](const CParaFormat& first, const CParaFormat& second) { return first.*member == second.*member; }};
}

template <ParaFlag flag>
constexpr MaskedMember Flag(ParaFormatMask bit)
{
    return {bit, [](CParaFormat& target, const CParaFormat& source) { target.flags.Set(flag, source.flags.Has(flag)); },
            [](const CParaFormat& first, const CParaFormat& second) {
                return first.flags.Has(flag) == second.flags.Has(flag);
            }};
}

constexpr MaskedMember kMaskedMembers[] = {
    Member<&CParaFormat::alignment>(ParaFormatMask::Alignment),
    Flag<ParaFlag::KeepEnglishWords>(ParaFormatMask::KeepEnglishWords),
    Flag<ParaFlag::KeepKoreanWords>(ParaFormatMask::KeepKoreanWords),
    Member<&CParaFormat::firstIndent>(ParaFormatMask::FirstIndent),
    Member<&CParaFormat::leftIndent>(ParaFormatMask::LeftIndent),
    Member<&CParaFormat::rightIndent>(ParaFormatMask::RightIndent),
    Member<&CParaFormat::lineSpacingKind>(ParaFormatMask::LineSpacingKind),
    Member<&CParaFormat::lineSpacing>(ParaFormatMask::LineSpacing),
    Member<&CParaFormat::spaceBefore>(ParaFormatMask::SpaceBefore),
    Member<&CParaFormat::spaceAfter>(ParaFormatMask::SpaceAfter),
    Member<&CParaFormat::wordSpacing>(ParaFormatMask::WordSpacing),
    Member<&CParaFormat::tabs>(ParaFormatMask::Tabs),
    Member<&CParaFormat::defaultTabStep>(ParaFormatMask::DefaultTabStep),
    Member<&CParaFormat::borderSides>(ParaFormatMask::BorderSides),
    Member<&CParaFormat::borderStyle>(ParaFormatMask::BorderStyle),
    Member<&CParaFormat::borderWidth>(ParaFormatMask::BorderWidth),
    Member<&CParaFormat::borderColor>(ParaFormatMask::BorderColor),
    Member<&CParaFormat::backColor>(ParaFormatMask::BackColor),
};

// These also move the line after the paragraph.
constexpr ParaMask kVerticalSpacingMask =
    ParaFormatMask::LineSpacing | ParaFormatMask::SpaceBefore | ParaFormatMask::SpaceAfter;

struct LineRange
{
    CLine* first = nullptr;
    CLine* last = nullptr;
};

LineRange GetParagraphsAtCaret(const CCaret& caret)
{
    return {caret.GetSelectionStart().line->GetParagraphStart(), caret.GetLine()->GetParagraphEnd()};
}

// The lines whose formats a query describes.
std::vector<LineRange> GetQueriedLines(const CCmdEngine& engine)
{
    std::vector<LineRange> ranges;
    for (const CFrame* frame : GetSelectedTextFrames(engine))
    {
        if (frame->GetFirstLine())
            ranges.push_back({frame->GetFirstLine(), frame->GetLastLine()});
    }
    if (const CCaret& caret = engine.GetCaret(); ranges.empty() && caret.IsInText())
        ranges.push_back({caret.GetSelectionStart().line, caret.GetLine()});
    return ranges;
}

// The format becomes that of the first line, and its mask loses what differs in any other.
void MergeFormatsOfLines(const CParaFormatTable& formats, std::span<const LineRange> ranges, CMaskedParaFormat& format)
{
    if (ranges.empty())
        return;

    int merged = ranges.front().first->GetParaFormatIndex();
    static_cast<CParaFormat&>(format) = formats.GetAt(merged);
    for (const LineRange& range : ranges)
    {
        ForEachLine(range.first, range.last, [&](const CLine& line) {
            if (std::exchange(merged, line.GetParaFormatIndex()) != line.GetParaFormatIndex())
                CCmdEngine::MergeParaFormatMask(format, formats.GetAt(merged));
        });
    }
}

// Gives each line the index that `change` makes of its own, which is asked once for a run of equal ones.
template <class Change>
void ChangeFormatsOfLines(const LineRange& range, Change change)
{
    std::optional<int> oldIndex;
    int newIndex = 0;
    ForEachLine(range.first, range.last, [&](CLine& line) {
        if (oldIndex != line.GetParaFormatIndex())
        {
            oldIndex = line.GetParaFormatIndex();
            newIndex = change(*oldIndex);
        }
        line.SetParaFormatIndex(newIndex);
    });
}

void ApplyToLines(CCmdEngine& engine, const LineRange& range, const CMaskedParaFormat& format, FormatStep step)
{
    ChangeFormatsOfLines(range, [&](int index) { return engine.ApplyMaskedParaFormat(format, index, step); });
    ForEachLine(range.first, range.last, [](CLine& line) { line.MarkForLayout(); });
}

void RecordParaFormats(CTavoWordDoc& doc, const LineRange& range)
{
    if (!g_bProtectUndo)
    {
        doc.GetUndoManager().AddUndo(
            UndoAction::ParaFormat, CUndoManager::CaptureParaRange(doc, {range.first, 0}, BeforeLastCell(*range.last)));
    }
}

void ApplyToCaretParagraphs(CCmdEngine& engine, const CMaskedParaFormat& format, FormatStep step)
{
    CTavoWordDoc& doc = engine.GetDocument();
    CCaret& caret = engine.GetCaret();
    const LineRange range = GetParagraphsAtCaret(caret);
    caret.Hide();
    // Painting brings the highlight back.
    RedrawLineRange(doc, range.first, range.last);
    RecordParaFormats(doc, range);
    ApplyToLines(engine, range, format, step);

    CTableEditor& editor = engine.GetTableEditor();
    if (CTableCell* cell = range.first->GetFrame()->GetTableCell(); cell && editor.GetCurrentTable())
    {
        editor.AddChangedCell(*cell);
        editor.UpdateChangedCells();
    }
    else
    {
        CLine* moved = format.mask.HasAny(kVerticalSpacingMask) ? range.last->GetNextInFlow() : nullptr;
        RelayoutEditedLines(doc, range.first, moved ? moved : range.last);
    }
    EndBlockSelection(engine);
    caret.Show();
}

void ApplyToSelectedFrames(CCmdEngine& engine, const CMaskedParaFormat& format, FormatStep step)
{
    InvalidateSelectedFramesOrCells(engine);
    // Every formatted box is recorded, in one undo step, so that undo gives each its paragraph formats back;
    // recording the first box alone would leave the others changed.
    const CUndoGroupScope group(engine.GetUndoManager());
    for (const CFrame* frame : GetSelectedTextFrames(engine))
    {
        if (const LineRange range{frame->GetFirstLine(), frame->GetLastLine()}; range.first)
        {
            RecordParaFormats(engine.GetDocument(), range);
            ApplyToLines(engine, range, format, step);
        }
    }
    RelayoutSelectedFramesOrCells(engine);
}

CFrame* GetSelectedInlineTable(const CCmdEngine& engine)
{
    CFrame* frame = engine.GetSelFrames().GetCount() == 1 ? engine.GetSelFrames().GetHeadFrame() : nullptr;
    return frame && frame->IsTable() && frame->IsInline() && frame->GetAnchorLine() ? frame : nullptr;
}

void ApplyToParagraphOfTable(CCmdEngine& engine, CFrame& table, const CMaskedParaFormat& format, FormatStep step)
{
    CTavoView* view = engine.GetView();
    if (view)
        view->EnterTextMode(ShowCaretMode::No);
    engine.GetCaret().MoveTo(table.GetAnchorLine(), table.GetAnchorIndex());
    ApplyToCaretParagraphs(engine, format, step);
    if (view)
        view->EnterObjectMode();

    engine.ClearSelection();
    if (CFrame::IsLive(&table))
        engine.GetSelFrames().AddHead(&table);
    InvalidateFrames(engine.GetDocument(), engine.GetSelFrames());
    engine.GetUndoManager().ClearUndo();
}

template <class Change>
void ChangeFormatOfLine(CParaFormatTable& formats, CLine& line, Change change)
{
    CParaFormat format = formats.GetAt(line.GetParaFormatIndex());
    change(format);
    line.SetParaFormatIndex(formats.FindOrAdd(format));
}

void AlignFrameText(const CCmdEngine& engine, CFrame& frame, VerticalAlign align)
{
    if (frame.GetVerticalAlign() == align || !frame.GetFirstLine())
        return;
    frame.SetVerticalAlign(align);
    RelayoutWholeFrame(engine, frame);
    InvalidateFrame(engine.GetDocument(), frame);
}

} // namespace

int CCmdEngine::ApplyMaskedParaFormat(const CMaskedParaFormat& format, int index, FormatStep step)
{
    CParaFormat changed = pParaFormats->GetAt(index);
    const bool stepSpacing = step != FormatStep::None && format.mask.Has(ParaFormatMask::LineSpacing);
    const ParaMask copied = stepSpacing ? format.mask.Without(ParaFormatMask::LineSpacing) : format.mask;
    for (const MaskedMember& member : kMaskedMembers)
    {
        if (copied.Has(member.bit))
            member.copy(changed, format);
    }

    if (stepSpacing && step == FormatStep::Up)
        changed.StepLineSpacingUp();
    else if (stepSpacing)
        changed.StepLineSpacingDown();
    return pParaFormats->FindOrAdd(changed);
}

bool CCmdEngine::MergeParaFormatMask(CMaskedParaFormat& format, const CParaFormat& other)
{
    for (const MaskedMember& member : kMaskedMembers)
    {
        if (format.mask.Has(member.bit) && !member.equal(format, other))
            format.mask.Clear(member.bit);
    }
    return format.mask.HasAny(ParaFormatMask::All);
}

void CCmdEngine::GetParaFormat(CMaskedParaFormat& format, FormatScope scope)
{
    static_cast<CParaFormat&>(format) = pCaret->IsActive() && pCaret->GetLine()
                                            ? pParaFormats->GetAt(pCaret->GetLine()->GetParaFormatIndex())
                                            : pParaFormats->GetDefault();
    if (scope == FormatScope::Selection)
        MergeFormatsOfLines(*pParaFormats, GetQueriedLines(*this), format);
}

void CCmdEngine::ApplyParaFormat(const CMaskedParaFormat& format, FormatStep step)
{
    if (!pDoc || !format.mask.HasAny(ParaFormatMask::All))
        return;

    if (CFrame* table = GetSelectedInlineTable(*this))
        ApplyToParagraphOfTable(*this, *table, format, step);
    else if (HasSelectedFramesOrCells(*this))
        ApplyToSelectedFrames(*this, format, step);
    else if (pCaret->IsInText())
        ApplyToCaretParagraphs(*this, format, step);
    else
        pParaFormats->SetDefault(format);
    pDoc->MarkModified();
}

void CCmdEngine::ApplyParaFormatToParagraph(const CMaskedParaFormat& format, CLine& line)
{
    ApplyToLines(*this, {line.GetParagraphStart(), line.GetParagraphEnd()}, format, FormatStep::None);
}

std::optional<ParaAlign> CCmdEngine::GetParagraphAlign()
{
    CMaskedParaFormat format;
    format.mask = ParaFormatMask::Alignment;
    GetParaFormat(format, FormatScope::Selection);
    return format.mask.IsEmpty() ? std::nullopt : std::optional(format.alignment);
}

void CCmdEngine::SetParagraphAlign(ParaAlign align)
{
    CMaskedParaFormat format;
    GetParaFormat(format, FormatScope::Caret);
    format.alignment = align;
    format.mask = ParaFormatMask::Alignment;
    ApplyParaFormat(format);
}

void CCmdEngine::SetCaretParagraphAlign(ParaAlign align)
{
    if (pCaret->IsInsertionPoint())
        ChangeFormatOfLine(*pParaFormats, *pCaret->GetLine(), [&](CParaFormat& format) { format.alignment = align; });
}

int CCmdEngine::GetLineSpacing()
{
    std::vector<LineRange> ranges = GetQueriedLines(*this);
    if (ranges.empty())
        return pParaFormats->GetDefault().lineSpacing;

    CMaskedParaFormat format;
    format.mask = ParaFormatMask::LineSpacing;
    MergeFormatsOfLines(*pParaFormats, std::span(ranges).first(1), format);
    return format.mask.IsEmpty() ? kMixedSpacing : format.lineSpacing;
}

void CCmdEngine::SetLineSpacing(int percent, FormatStep step)
{
    CMaskedParaFormat format;
    GetParaFormat(format, FormatScope::Caret);
    format.lineSpacingKind = LineSpacingKind::Percent;
    format.lineSpacing = percent;
    format.mask = ParaFormatMask::LineSpacingKind | ParaFormatMask::LineSpacing;
    ApplyParaFormat(format, step);
}

void CCmdEngine::SetLineSpacingAt(int value, bool previousLine)
{
    if (!pCaret->IsInsertionPoint())
        return;
    CLine* line = previousLine ? pCaret->GetLine()->GetPrevInFlow() : pCaret->GetLine();
    if (!line || pParaFormats->GetAt(line->GetParaFormatIndex()).lineSpacing == value)
        return;

    ChangeFormatOfLine(*pParaFormats, *line, [&](CParaFormat& format) {
        format.lineSpacingKind = value > 0 ? LineSpacingKind::Gap : LineSpacingKind::Percent;
        format.lineSpacing = std::abs(std::max(value, -INT_MAX));
    });
}

std::optional<ParaBorder> CCmdEngine::GetParaBorder() const
{
    if (!pCaret->IsInText())
        return std::nullopt;
    return ParaBorder(pParaFormats->GetAt(pCaret->GetLine()->GetParaFormatIndex()));
}

void CCmdEngine::SetParaBorder(const ParaBorder& border)
{
    if (!pCaret->IsInText())
        return;

    const LineRange range = GetParagraphsAtCaret(*pCaret);
    pCaret->HideSelection();
    RedrawLineRange(*pDoc, range.first, range.last);
    ChangeFormatsOfLines(range, [&](int index) {
        CParaFormat format = pParaFormats->GetAt(index);
        border.ApplyTo(format);
        return pParaFormats->FindOrAdd(format);
    });
    // The borders of neighbouring paragraphs join into one box, so the paragraphs on both sides change their look too.
    CLine* before = range.first->GetPrevInFlow();
    CLine* after = range.last->GetNextInFlow();
    RedrawLineRangeEx(*pDoc, before ? before->GetParagraphStart() : range.first,
                      after ? after->GetParagraphEnd() : range.last, RedrawFlag::Full);
    pCaret->ShowSelection();
    pDoc->MarkModified();
}

VerticalAlign CCmdEngine::GetVerticalAlign()
{
    const std::vector<CFrame*> frames = GetSelectedTextFrames(*this);
    const CFrame* frame = frames.empty() ? nullptr : frames.front();
    if (!HasSelectedFramesOrCells(*this))
        frame = pCaret->GetCurrentFrame();
    return frame ? frame->GetVerticalAlign() : VerticalAlign::Top;
}

void CCmdEngine::SetVerticalAlign(VerticalAlign align)
{
    if (HasSelectedFramesOrCells(*this))
    {
        InvalidateSelectedFramesOrCells(*this);
        for (CFrame* frame : GetSelectedTextFrames(*this))
            AlignFrameText(*this, *frame, align);
    }
    else if (pCaret->IsInText())
    {
        pCaret->HideSelection();
        AlignFrameText(*this, *pCaret->GetCurrentFrame(), align);
        pCaret->ShowSelection();
    }
    pDoc->MarkModified();
}
