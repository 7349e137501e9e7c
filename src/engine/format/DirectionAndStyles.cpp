#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "engine/text/LineHelpers.h"
#include "framework/core/ScopeGuard.h"
#include "layout/LayoutState.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "model/format/CharFormat.h"
#include "model/format/ParaFormat.h"
#include "model/format/StyleSheet.h"
#include "model/frame/Frame.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "model/text/TextRange.h"

namespace
{
// The HTML reader's styles of paragraphs and table cells stand for the normal style in the lines.
constexpr std::wstring_view kReaderParagraphStyle = L"P";
constexpr std::wstring_view kReaderCellStyle = L"TD";

void RelayoutFrameText(CTavoWordDoc& doc, CFrame& frame)
{
    if (CLine* first = frame.GetFirstLine())
    {
        const CScopedValue running(g_bRelayoutRunning, true);
        ForEachLine(first, frame.GetLastLine(), [](CLine& line) { line.MarkForLayout(); });
        RelayoutRange(doc, first, frame.GetLastLine());
    }
}

std::vector<CFrame*> GetSelectedTextFrames(const CFramePtrList& selection)
{
    std::vector<CFrame*> frames;
    for (int index = 0; index < selection.GetCount(); ++index)
    {
        if (CFrame* frame = selection.GetAt(index); frame->HasTextLines())
            frames.push_back(frame);
    }
    return frames;
}
} // namespace

// ---- Text direction

TextDirection CCmdEngine::GetTextDirection()
{
    if (const std::vector<CFrame*> frames = GetSelectedTextFrames(GetSelFrames()); !frames.empty())
        return frames.front()->GetDirection();
    const CCaret& caret = GetCaret();
    if (caret.IsActive() && caret.GetLine())
    {
        if (const CFrame* frame = caret.GetLine()->GetFrame())
            return frame->GetDirection();
    }
    return static_cast<TextDirection>(GetDocument().GetFlags().GetField(DF_TEXT_DIRECTION));
}

void CCmdEngine::SetTextDirection(TextDirection direction)
{
    CTavoWordDoc& doc = GetDocument();
    if (doc.IsEditLocked() && !doc.IsInApiCall())
        return;
    CFramePtrList& selection = GetSelFrames();
    if (selection.IsEmpty())
    {
        if (GetCaret().IsInText())
            SetCaretFrameDirection(direction);
        else
            doc.GetFlags().SetField(DF_TEXT_DIRECTION, static_cast<int>(direction));
        doc.MarkModified();
        return;
    }
    InvalidateFrames(doc, selection);
    // The caret may stand in one of the frames, whose text moves.
    GetCaret().Hide();
    for (CFrame* frame : GetSelectedTextFrames(selection))
    {
        frame->SetDirection(direction);
        RelayoutFrameText(doc, *frame);
    }
    InvalidateFrames(doc, selection);
    GetCaret().Show();
    doc.MarkModified();
}

void CCmdEngine::SetCaretFrameDirection(TextDirection direction)
{
    CCaret& caret = GetCaret();
    CFrame* frame = caret.IsInText() && caret.GetLine() ? caret.GetLine()->GetFrame() : nullptr;
    CPage* page = frame ? frame->GetPage() : nullptr;
    if (!page)
        return;
    CTavoWordDoc& doc = GetDocument();
    const bool isCaret = caret.IsInsertionPoint();
    isCaret ? caret.Hide() : caret.InvertSelection();

    if (frame->IsBody())
    {
        page->GetColumns().direction = direction;
        page->GetColumns().Distribute(page->GetPaperSize());
        RebuildPageBodyFrames(*page);
        if (CLine* first = page->GetFirstLine())
        {
            const CScopedValue running(g_bRelayoutRunning, true);
            ForEachLine(first, page->GetLastLine(), [](CLine& line) { line.MarkForLayout(); });
            RelayoutRange(doc, first, page->GetLastLine());
        }
        doc.UpdateAllViews(nullptr);
    }
    else
    {
        frame->SetDirection(direction);
        RelayoutFrameText(doc, *frame);
        InvalidatePageRect(doc, *page, frame->GetRect());
    }
    if (isCaret)
        caret.Show();
    else
        caret.InvertSelection();
}

// ---- Styles

void CCmdEngine::ApplyStyleByIndex(int index)
{
    const CStyle* style = GetDocument().GetStyles().GetAt(index);
    if (!style)
        return;
    if (GetCaret().IsInText())
    {
        CTextRange range;
        range.SetFromCaret(GetCaret());
        range.ApplyStyle(*this, style->id, {.applyToRange = true, .keepRange = true});
    }
    else if (!GetSelFrames().IsEmpty())
    {
        ApplyStyleToSelectedFrames(style->id);
    }
}

void CCmdEngine::ApplyStyleByName(std::wstring_view name)
{
    const CStyleSheet& styles = GetDocument().GetStyles();
    for (int index = 0; index < styles.GetCount(); ++index)
    {
        if (styles.GetAt(index)->name == name)
        {
            ApplyStyleByIndex(index);
            return;
        }
    }
}

void CCmdEngine::ApplyStyleToSelectedFrames(int styleId)
{
    for (CFrame* frame : GetSelectedTextFrames(GetSelFrames()))
        ApplyStyleToFrame(*frame, styleId);
}

void CCmdEngine::ApplyStyleToFrame(CFrame& frame, int styleId)
{
    CLine* first = frame.GetFirstLine();
    if (!first)
        return;
    CTextRange range;
    range.start = {first, 0};
    range.end = {frame.GetLastLine(), frame.GetLastLine()->GetCellCount()};
    range.ApplyStyle(*this, styleId, {.applyToRange = true, .keepRange = true});

    CCaret& caret = GetCaret();
    if (caret.IsSelection())
    {
        caret.InvertSelection();
        const bool inText = IsTextMode();
        caret.MoveTo(caret.GetPosition(), inText ? CaretMode::Caret : CaretMode::None, CaretSync::All);
    }
}

int CCmdEngine::ApplyParagraphStyle(int styleId)
{
    CCaret& caret = GetCaret();
    if (styleId < 0)
        return styleId;
    if (!caret.IsInsertionPoint() || !caret.GetLine())
        return 0;
    const CStyle* style = GetDocument().GetStyles().FindById(styleId);
    if (!style)
        return 0;

    CCharFormat format = caret.GetCurrentFormat();
    ApplyCharFormatMask(format, style->charFormat, style->charFormat.mask);
    caret.SetCurrentFormat(format);

    // A web page's plain paragraphs are Normal paragraphs: the style that carries the page's font is the reader's own.
    const bool standsForNormal = style->id == kNormalStyleId || style->IsInternal() ||
                                 style->name.CompareNoCase(kReaderParagraphStyle) == 0 ||
                                 style->name.CompareNoCase(kReaderCellStyle) == 0;
    const int lineStyle = standsForNormal ? kNormalStyleId : style->id;
    std::map<int, int> changedFormats;
    CLine* start = caret.GetLine()->GetParagraphStart();
    ForEachLine(start, start->GetParagraphEnd(), [&](CLine& line) {
        const auto [entry, isNew] = changedFormats.try_emplace(line.GetParaFormatIndex());
        if (isNew)
            entry->second = ApplyMaskedParaFormat(style->paraFormat, line.GetParaFormatIndex());
        line.SetParaFormatIndex(entry->second);
        line.SetStyleId(lineStyle);
        line.MarkForLayout();
    });
    return styleId;
}
