// Giving a range a style, and bringing styled text up to date.

#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/FormatRecords.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "model/format/StyleSheet.h"
#include "model/page/PageArray.h"
#include "model/text/LineList.h"
#include "model/text/TextLocation.h"
#include "model/text/TextRange.h"

namespace
{
// Text that is to get the formats of a style. Each change lays the text out again, hence locations.
struct StyledRun
{
    CTextLocation start;
    int length = 0; // for a character style
    int styleId = 0;
};

void CollectLines(const CFrame& frame, std::vector<CLine*>& lines)
{
    for (CLine* line = frame.GetFirstLine(); line; line = line->GetNext())
        lines.push_back(line);
    for (const CFrame* inner : frame.GetInnerFrames(Propagate::GroupMembers | Propagate::TableCells))
        CollectLines(*inner, lines);
}

std::vector<CLine*> GetAllLines(const CTavoWordDoc& document)
{
    std::vector<const CFrameList*> lists{&document.GetActiveFloatingFrames()};
    for (const std::unique_ptr<CPage>& page : document.GetActivePages())
        lists.insert(lists.end(), {&page->GetBodyFrames(), &page->GetPageFrames()});
    std::vector<CLine*> lines;
    for (const CFrameList* frames : lists)
    {
        for (const CFrame& frame : *frames)
            CollectLines(frame, lines);
    }
    return lines;
}

// Without a last line, to the end of the flow.
std::vector<CLine*> GetLines(CLine* first, const CLine* last)
{
    std::vector<CLine*> lines;
    for (CLine* line = first; line; line = line == last ? nullptr : line->GetNextInFlow())
        lines.push_back(line);
    return lines;
}

std::vector<CLine*> GetLinesToUpdate(const CTavoWordDoc& document, const CTextRange& range,
                                     const ApplyStyleOptions& options)
{
    if (!range.IsValid() || (!options.keepRange && !options.applyToRange))
        return GetAllLines(document);
    return GetLines(options.keepRange ? range.start.line->GetParagraphStart() : range.start.line->GetFlowStart(),
                    options.applyToRange ? range.end.line->GetParagraphEnd() : nullptr);
}

std::vector<StyledRun> FindStyledRuns(CTavoWordDoc& document, const std::vector<CLine*>& lines, const CStyle& style)
{
    std::vector<StyledRun> runs;
    const auto add = [&](CLine* line, int offset, int length, int styleId) {
        StyledRun run{{}, length, styleId};
        if (document.GetStyles().IsDerivedFrom(styleId, style.id) && run.start.Set(document, {line, offset}))
            runs.push_back(run);
    };
    for (CLine* line : lines)
    {
        if (!style.IsCharacterStyle() && (line->StartsParagraph() || !line->GetPrevInFlow()))
            add(line, 0, 0, line->GetStyleId());
        const auto styleAt = [&](int index) {
            return line->GetCells()[index].GetCharStyleId(document.GetCharFormats());
        };
        for (int first = 0, end = 0; style.IsCharacterStyle() && first < line->GetCellCount(); first = end)
        {
            while (end < line->GetCellCount() && styleAt(end) == styleAt(first))
                ++end;
            add(line, first, end - first, styleAt(first));
        }
    }
    return runs;
}

void ApplyList(CCmdEngine& engine, const CStyle& style)
{
    if (style.listKind == StyleListKind::Bullets && style.listDef)
    {
        engine.ApplyBulletList(*style.listDef);
    }
    else if (style.listKind == StyleListKind::Numbering && style.listDef)
    {
        engine.GetCaret().GetLine()->SetListLevel(style.listLevel);
        engine.ApplyNumberingList(*style.listDef);
    }
    else if (style.listKind == StyleListKind::Remove)
    {
        engine.RemoveBullets();
        engine.RemoveNumbering();
    }
}

void UpdateRun(CCmdEngine& engine, const StyledRun& run, const CStyle& applied)
{
    const CStyleSheet& sheet = engine.GetStyleSheet();
    const CStyle* style = sheet.FindById(run.styleId);
    const std::optional<CTextPos> start = run.start.Resolve(engine.GetDocument());
    // A paragraph whose style has gone from the sheet is passed over rather than ending the walk: stopping here
    // would leave the document half restyled by changes that are not recorded for undo.
    if (!style || !start)
        return;

    CTextRange range(*start);
    CMaskedCharFormat charFormat = GetStyleCharFormat(sheet, *style);
    if (applied.IsCharacterStyle())
    {
        for (int count = 0; count < run.length; ++count)
            range.StepEnd(RangeEnd::End);
        // The run keeps its own style id: a run in a style based on the applied one still shows that style, and
        // later changes to it still reach the run.
        charFormat.charStyle = static_cast<std::uint16_t>(style->id);
        charFormat.mask.Set(CharFormatMask::CharStyle);
    }
    else
    {
        range.SelectParagraph();
    }
    range.ApplyToCaret(engine.GetCaret());
    engine.ApplyCharFormat(charFormat);
    if (!applied.IsCharacterStyle())
    {
        engine.ApplyParaFormat(GetStyleParaFormat(sheet, *style));
        ApplyList(engine, applied);
    }
}

// A list style renumbers the paragraphs of its list behind the range as well, to the end of the text.
std::unique_ptr<CUndoStyleChange> CaptureParagraphsToRestyle(CTavoWordDoc& document, const CTextRange& range,
                                                             const CStyle& style)
{
    CLine* last = range.end.line;
    if (style.listKind != StyleListKind::Keep)
    {
        while (CLine* next = last->GetNextInFlow())
            last = next;
    }
    return CUndoManager::CaptureStyleChange(document, *range.start.line, *last);
}

void SetCharStyle(CCharCell& cell, CCharFormatTable& formats, int id)
{
    CCharFormat format = formats.GetAt(cell.formatIndex);
    format.charStyle = static_cast<std::uint16_t>(id);
    cell.formatIndex = formats.FindOrAdd(format);
}
} // namespace

void CTextRange::SetParagraphStyleId(int id)
{
    for (CLine* line : GetLines(IsValid() ? start.line : nullptr, end.line))
        line->SetStyleId(id);
}

void CTextRange::SetCharStyleId(CCmdEngine& engine, int id)
{
    ForEachCell(StepMode::InFlow, [&](const CTextPos&, CCharCell& cell) {
        SetCharStyle(cell, engine.GetCharFormats(), id);
        return true;
    });
}

bool CTextRange::ApplyStyle(CCmdEngine& engine, int styleId, const ApplyStyleOptions& options)
{
    CTavoWordDoc& document = engine.GetDocument();
    const CStyle* style = engine.GetStyleSheet().FindById(styleId);
    if (!style)
        return false;
    CTextLocation startLocation, endLocation;
    startLocation.Set(document, start);
    endLocation.Set(document, end);
    std::unique_ptr<CUndoStyleChange> before;
    if (options.applyToRange && IsValid() && !g_bProtectUndo)
        before = CaptureParagraphsToRestyle(document, *this, *style);

    if (options.applyToRange && style->IsCharacterStyle())
        SetCharStyleId(engine, styleId);
    // The range keeps its end after a paragraph style is given, so that every selected paragraph, not only the
    // first, takes the style's formats in the walk below.
    else if (options.applyToRange && SelectParagraph())
        SetParagraphStyleId(styleId);
    engine.GetCaret().Hide();
    {
        const CScopedValue unrecorded(g_bProtectUndo, true);
        for (const StyledRun& run : FindStyledRuns(document, GetLinesToUpdate(document, *this, options), *style))
            UpdateRun(engine, run, *style);
    }
    // A range given a style is one step of undo; bringing all the text up to date after a style changed is not.
    if (before)
        engine.GetUndoManager().AddUndo(UndoAction::ApplyStyle, std::move(before));
    else
        engine.GetUndoManager().ClearUndo();

    const CTextPos caretPlace = engine.GetCaret().GetPosition();
    SetBoth(startLocation.Resolve(document).value_or(caretPlace), endLocation.Resolve(document).value_or(caretPlace));
    end.MoveCaretHere(engine.GetCaret());
    document.UpdateAllViews(nullptr);
    engine.GetCaret().Show();
    return true;
}

bool CTextRange::RemoveStyle(CCmdEngine& engine, int styleId)
{
    CCharFormatTable& formats = engine.GetCharFormats();
    for (CLine* line : GetAllLines(engine.GetDocument()))
    {
        if (line->GetStyleId() == styleId)
            line->SetStyleId(0);
        for (CCharCell& cell : line->GetCells())
        {
            if (cell.GetCharStyleId(formats) == styleId)
                SetCharStyle(cell, formats, 0);
        }
    }
    engine.GetStyleSheet().ClearBasedOn(styleId);
    return true;
}
