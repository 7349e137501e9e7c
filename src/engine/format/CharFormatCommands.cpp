#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/FormatRecords.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "engine/format/FormatTargets.h"
#include "engine/text/LineHelpers.h"
#include "layout/flow/LineTraits.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameUtilities.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/TableEditor.h"

namespace
{

using enum CharFormatMask;

// A change of any other attribute needs a redraw only.
constexpr CharMask kMetricMask =
    WideFont | LatinFont | WideSize | LatinSize | Plain | Bold | Italic | Script | WidthRatio | LetterSpacing;

struct StyleBit
{
    CharAttr attribute;
    CharFormatMask mask;
};

constexpr StyleBit kStyleBits[] = {
    {CharAttr::Reverse, Reverse},     {CharAttr::Outline, Outline}, {CharAttr::StrikeThrough, StrikeThrough},
    {CharAttr::Underline, Underline}, {CharAttr::Italic, Italic},   {CharAttr::Bold, Bold},
};

CharMask ChooseByScript(FontScript script, CharFormatMask wide, CharFormatMask latin)
{
    if (script == FontScript::Both)
        return wide | latin;
    return script == FontScript::Wide ? wide : latin;
}

CMaskedCharFormat ReadFormat(CCmdEngine& engine, CharMask mask)
{
    CMaskedCharFormat format;
    engine.GetCaretCharFormat(format, FormatScope::Caret);
    format.mask = mask;
    return format;
}

// The format of the first cell of the first selected frame or table cell that holds text. A first line without cells
// is read like a frame without lines: with no cell to take a format from, the default format is the one it has, and
// the style buttons show that rather than no style at all.
const CCharFormat* GetFirstSelectedFormat(const CCmdEngine& engine)
{
    const std::vector<CFrame*> frames = GetSelectedTextFrames(engine);
    if (frames.empty())
        return nullptr;
    const CLine* line = frames.front()->GetFirstLine();
    const CCharCell* cell = line ? line->GetFirstCell() : nullptr;
    return cell ? &engine.GetCharFormats().GetAt(cell->formatIndex) : &engine.GetCharFormats().GetDefault();
}

// Applies one change to cell after cell; a run of one format costs one look-up.
class CCellFormatter
{
public:
    CCellFormatter(CCharFormatTable& formats, const CMaskedCharFormat& change, FormatStep step)
        : m_formats(formats), m_change(change), m_step(step)
    {
    }

    void Apply(CCharFormat& format) const { ApplyCharFormatMask(format, m_change, m_change.mask, m_step); }

    void Apply(CCharCell& cell)
    {
        if (m_oldIndex != cell.formatIndex)
        {
            m_oldIndex = cell.formatIndex;
            CCharFormat format = m_formats.GetAt(cell.formatIndex);
            // A bullet is a character of its own Latin font.
            const bool isListText = format.kind == CellKind::Character && format.flags.Has(CellFlag::ListNumber);
            ApplyCharFormatMask(format, m_change, isListText ? m_change.mask.Without(LatinFont) : m_change.mask,
                                m_step);
            m_newIndex = m_formats.FindOrAdd(format);
        }
        cell.formatIndex = m_newIndex;
    }

    bool ChangesMetrics() const { return m_change.mask.HasAny(kMetricMask); }

private:
    CCharFormatTable& m_formats;
    const CMaskedCharFormat& m_change;
    FormatStep m_step;
    std::optional<std::uint16_t> m_oldIndex;
    std::uint16_t m_newIndex = 0;
};

// The end of the caret's paragraph, when the caret stands right before it.
CCharCell* GetParagraphEndAtCaret(const CCaret& caret)
{
    CLine& line = *caret.GetLine();
    CCharCell* cell = line.GetCellAt(caret.GetOffset());
    return cell && cell == line.GetLastCell() && cell->IsParagraphEnd() ? cell : nullptr;
}

// `mark` is the cell at `end`, when that changes too.
void RecordCharFormats(CTavoWordDoc& doc, const CTextPos& start, const CTextPos& end, const CCharCell* mark)
{
    if (g_bProtectUndo)
        return;
    std::unique_ptr<CUndoCharFormats> before = CUndoManager::CaptureTextRange(doc, start, end);
    if (before && mark)
        before->markFormat = mark->formatIndex;
    doc.GetUndoManager().AddUndo(UndoAction::CharFormat, std::move(before));
}

void FormatAtCaret(CTavoWordDoc& doc, CCellFormatter& formatter)
{
    CCaret& caret = doc.GetCaret();
    caret.Hide();
    formatter.Apply(caret.GetCurrentFormat());

    CLine* line = caret.GetLine();
    if (CCharCell* mark = GetParagraphEndAtCaret(caret); mark && line->GetCellCount() == 1)
    {
        formatter.Apply(*mark);
        if (formatter.ChangesMetrics())
            RelayoutEditedLines(doc, line, line);
    }
    caret.Show();
}

// The text of every cell of a table, and of the tables inside those cells, takes the change. Each cell's text is
// recorded for undo and the cell is fitted again afterwards.
void FormatTableCells(CTavoWordDoc& doc, const CTable& table, CCellFormatter& formatter, int depth = 0)
{
    // Tables nest only as deep as a reader allows; the limit keeps a damaged chain from running away.
    constexpr int kMaxTableDepth = 32;
    if (depth > kMaxTableDepth)
        return;
    CTableEditor& editor = doc.GetEngine().GetTableEditor();
    for (CTableCell& cell : table.Cells())
    {
        CFrame& frame = cell.GetFrame();
        CLine* lastLine = frame.GetLastLine();
        if (!lastLine)
            continue;
        RecordCharFormats(doc, {frame.GetFirstLine(), 0}, BeforeLastCell(*lastLine), lastLine->GetLastCell());
        for (CLine* line = frame.GetFirstLine(); line; line = line->GetNext())
        {
            for (CCharCell& character : line->GetCells())
            {
                if (const CFrame* inner = GetAnchoredFrame(doc, &character); inner && inner->GetTable())
                    FormatTableCells(doc, *inner->GetTable(), formatter, depth + 1);
                formatter.Apply(character);
            }
        }
        editor.AddChangedCell(cell);
    }
}

// The tables whose anchors the selection holds; their cells are part of what the user selected.
std::vector<const CTable*> FindSelectedTables(CTavoWordDoc& doc)
{
    std::vector<const CTable*> tables;
    doc.GetCaret().ForEachSelectedSpan([&](CLine& line, CellSpan span) {
        for (int index = span.first; index < span.end; ++index)
        {
            if (const CFrame* frame = GetAnchoredFrame(doc, line.GetCellAt(index)); frame && frame->GetTable())
                tables.push_back(frame->GetTable());
        }
        return true;
    });
    return tables;
}

void FormatSelection(CTavoWordDoc& doc, CCellFormatter& formatter)
{
    CCaret& caret = doc.GetCaret();
    CLine* first = caret.GetAnchorLine();
    CLine* last = caret.GetLine();
    CCharCell* mark = GetParagraphEndAtCaret(caret);
    const CUndoGroupScope group(doc.GetUndoManager());
    // A block that was dragged leftwards reaches outside the range between its corners.
    if (caret.IsBlockSelect())
        RecordCharFormats(doc, {first, 0}, {last, GetLastCaretOffset(*last)}, mark);
    else
        RecordCharFormats(doc, caret.GetAnchor(), caret.GetPosition(), mark);

    caret.ForEachSelectedSpan([&](CLine& line, CellSpan span) {
        for (int index = span.first; index < span.end; ++index)
            formatter.Apply(line.GetCells()[index]);
        return true;
    });
    if (mark)
        formatter.Apply(*mark);
    formatter.Apply(caret.GetCurrentFormat());
    if (const std::vector<const CTable*> tables = FindSelectedTables(doc); !tables.empty())
    {
        for (const CTable* table : tables)
            FormatTableCells(doc, *table, formatter);
        doc.GetEngine().GetTableEditor().UpdateChangedCells(formatter.ChangesMetrics() ? TableRelayout::Yes
                                                                                       : TableRelayout::No);
    }

    RedrawLineRange(doc, first, last);
    if (formatter.ChangesMetrics())
        RelayoutEditedLines(doc, first, last);
    EndBlockSelection(doc.GetEngine());
}

} // namespace

void CCmdEngine::ApplyCharFormat(const CMaskedCharFormat& format, FormatStep step)
{
    if (!pDoc || !format.mask.HasAny(All))
        return;

    CCellFormatter formatter(*pCharFormats, format, step);
    if (HasSelectedFramesOrCells(*this))
    {
        ApplyCharFormatToFrames(format, step);
    }
    else if (pCaret->IsInsertionPoint())
    {
        FormatAtCaret(*pDoc, formatter);
    }
    else if (pCaret->IsSelection())
    {
        FormatSelection(*pDoc, formatter);
    }
    else
    {
        CCharFormat changed = pCharFormats->GetDefault();
        formatter.Apply(changed);
        pCharFormats->SetDefault(changed);
    }
    pDoc->MarkModified();
}

void CCmdEngine::ApplyCharFormatToFrames(const CMaskedCharFormat& format, FormatStep step)
{
    InvalidateSelectedFramesOrCells(*this);
    // Every formatted box is recorded, in one undo step, so that undo gives each its formats back; recording the
    // first box alone would leave the others changed.
    const CUndoGroupScope group(GetUndoManager());
    for (CFrame* frame : GetSelectedTextFrames(*this))
    {
        if (CLine* last = frame->GetLastLine())
        {
            RecordCharFormats(*pDoc, {frame->GetFirstLine(), 0}, BeforeLastCell(*last), last->GetLastCell());
            ApplyCharFormatToFrame(*pDoc, *frame, format, format.mask, step);
        }
    }
    if (format.mask.HasAny(kMetricMask))
        RelayoutSelectedFramesOrCells(*this);
}

void CCmdEngine::GetCaretCharFormat(CMaskedCharFormat& format, FormatScope scope)
{
    if (!pDoc)
        return;

    const CCharFormat* source = pCaret->IsInText() ? &pCaret->GetCurrentFormat() : GetFirstSelectedFormat(*this);
    static_cast<CCharFormat&>(format) = source ? *source : pCharFormats->GetDefault();
    if (scope == FormatScope::Caret)
        return;

    for (const CFrame* frame : GetSelectedTextFrames(*this))
    {
        if (!format.mask.IsEmpty())
            format.mask = NarrowMaskOverFrame(*pDoc, *frame, format, format.mask);
    }
    if (pCaret->IsSelection())
        format.mask = NarrowMaskOverSelection(*pDoc, format, format.mask);
}

void CCmdEngine::SetFontSize(int size, FontScript script, FormatStep step)
{
    CMaskedCharFormat format = ReadFormat(*this, ChooseByScript(script, WideSize, LatinSize));
    format.SetSize(size);
    ApplyCharFormat(format, step);
}

void CCmdEngine::SetFontFace(int fontId, FontScript script)
{
    CMaskedCharFormat format = ReadFormat(*this, ChooseByScript(script, WideFont, LatinFont));
    format.SetFont(fontId);
    ApplyCharFormat(format);
}

void CCmdEngine::SetStyleBits(CharAttrs bits, bool on)
{
    const auto single = std::find_if(std::begin(kStyleBits), std::end(kStyleBits),
                                     [&](const StyleBit& bit) { return bits == bit.attribute; });
    CMaskedCharFormat format = ReadFormat(*this, Plain);
    if (bits.IsEmpty())
    {
        format.attributes &= CharAttr::Script;
    }
    else if (single != std::end(kStyleBits))
    {
        format.mask = single->mask;
        format.attributes.Set(bits, on);
    }
    else
    {
        format.mask = Shadow | DarkShadow | ShadowDistance;
        format.attributes.Clear(CharAttr::DarkShadow | CharAttr::ShadowDistance);
        format.attributes.Set(on ? bits : CharAttr::Shadow, on);
    }
    ApplyCharFormat(format);
}

CharAttrs CCmdEngine::GetStyleBits()
{
    if (!pDoc)
        return {};
    if (const CCharFormat* selected = GetFirstSelectedFormat(*this))
        return selected->attributes;
    if (pCaret->IsInsertionPoint())
        return pCaret->GetCurrentFormat().attributes;

    const CCharCell* cell =
        pCaret->IsSelection() ? pCaret->GetLine()->GetCellAt(std::max(pCaret->GetOffset() - 1, 0)) : nullptr;
    return (cell ? pCharFormats->GetAt(cell->formatIndex) : pCharFormats->GetDefault()).attributes;
}

void CCmdEngine::SetTextColor(COLORREF color, ColorTarget target)
{
    CMaskedCharFormat format = ReadFormat(*this, TextColor);
    if (target == ColorTarget::Background)
    {
        format.mask = BackColor | UseBackColor;
        format.backColor = color == kNoColor ? kWhite : color;
        format.UseBackColor(color != kNoColor);
    }
    else if (color == kNoColor)
    {
        return;
    }
    else
    {
        format.textColor = color;
    }
    ApplyCharFormat(format);
}

int CCmdEngine::GetCharacterSpacing()
{
    if (const CCharFormat* selected = GetFirstSelectedFormat(*this))
        return selected->letterSpacing;
    if (!pCaret->IsInText())
        return pCharFormats->GetDefault().letterSpacing;

    std::optional<int> common;
    pCaret->ForEachSelectedSpan([&](CLine& line, CellSpan span) {
        for (const CCharCell& cell : line.GetCells().GetRange(span.first, span.end))
        {
            const int spacing = pCharFormats->GetAt(cell.formatIndex).letterSpacing;
            common = common.value_or(spacing) == spacing ? spacing : kMixedSpacing;
        }
        return common != kMixedSpacing;
    });
    return common.value_or(pCaret->GetCurrentFormat().letterSpacing);
}

void CCmdEngine::SetCharacterSpacing(int percent, FormatStep step)
{
    const CUndoGroupScope group(GetUndoManager());
    CMaskedCharFormat characters = ReadFormat(*this, LetterSpacing);
    characters.letterSpacing = static_cast<std::int16_t>(percent);
    ApplyCharFormat(characters, step);

    CMaskedParaFormat paragraph;
    GetParaFormat(paragraph, FormatScope::Caret);
    paragraph.wordSpacing = characters.letterSpacing;
    paragraph.mask = ParaFormatMask::WordSpacing;
    ApplyParaFormat(paragraph, step);
}
