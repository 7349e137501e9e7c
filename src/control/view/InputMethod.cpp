// Text that an input method composes stands in the document, and is replaced whenever it changes.

#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/CodePage.h"
#include "framework/core/Numeric.h"
#include "framework/core/ScopeGuard.h"
#include "framework/gdi/DC.h"
#include "framework/window/ImeContext.h"
#include "layout/flow/Relayout.h"
#include "layout/measure/LineGeometry.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"

namespace
{
constexpr int kCompositionWindowGap = 10; // pixels below the caret
constexpr int kCandidateWindowGap = 2;
constexpr int kTargetUnderlineWidth = 2;
constexpr LPARAM kCompositionParts = GCS_COMPSTR | GCS_COMPATTR | GCS_COMPCLAUSE | GCS_CURSORPOS | GCS_RESULTSTR;

ImeLanguage GetLanguageOf(HKL layout)
{
    switch (LOWORD(layout))
    {
    case MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL): return ImeLanguage::TraditionalChinese;
    case MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED): return ImeLanguage::SimplifiedChinese;
    case MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN): return ImeLanguage::Japanese;
    case MAKELANGID(LANG_KOREAN, SUBLANG_KOREAN): return ImeLanguage::Korean;
    default: return ImeLanguage::Other;
    }
}

UINT GetCodePageOf(ImeLanguage language)
{
    switch (language)
    {
    case ImeLanguage::TraditionalChinese: return kCodePageBig5;
    case ImeLanguage::Japanese: return kCodePageShiftJis;
    case ImeLanguage::Korean: return kCodePageKorean;
    case ImeLanguage::SimplifiedChinese: return kCodePageGb;
    case ImeLanguage::Other: break;
    }
    return ::GetACP();
}

CPoint GetPointBelowCaret(const CCaret& caret, int gap)
{
    CPoint point;
    GetCaretPos(&point);
    return point + CSize(0, caret.GetCaretRect().Height() + gap);
}
} // namespace

void CTavoView::RefreshImeLanguage(HKL layout)
{
    if (!layout)
        layout = GetKeyboardLayout(0);
    m_nImeLang = GetLanguageOf(layout);
    m_nKeyboardCodePage = GetCodePageOf(m_nImeLang);
    m_dwImeProperty = ImmGetProperty(layout, IGP_PROPERTY);
    if (m_nImeLang == ImeLanguage::Korean)
        m_dwImeProperty |= IME_PROP_AT_CARET;
    if (m_nImeLang == ImeLanguage::SimplifiedChinese)
        CImeContext(*this).SwitchToNative();
    PlaceImeWindows();
}

bool CTavoView::HandleImeMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INPUTLANGCHANGE:
        if (HasFocus())
        {
            RefreshImeLanguage(reinterpret_cast<HKL>(lParam));
            PostMessage(kTakeFocusMessage);
        }
        return false;
    case WM_IME_STARTCOMPOSITION:
        m_pControl->ActivateIfInactive();
        g_bInKeyInput = m_bComposing = true;
        return ComposesAtCaret();
    case WM_IME_ENDCOMPOSITION:
        // What was composed stays marked: its result may still follow.
        g_bInKeyInput = m_bComposing = false;
        return ComposesAtCaret();
    case WM_IME_COMPOSITION: return OnImeComposition(lParam);
    // A change of context, conversion, sentence or open status needs nothing more of the view than the completed
    // composition: it posts itself no message for them, since none would have anything left to do.
    case WM_IME_SETCONTEXT: CompleteComposition(); return false;
    case WM_IME_NOTIFY:
        if (wParam == IMN_OPENCANDIDATE && m_nImeLang == ImeLanguage::Japanese)
            PlaceCandidateWindow();
        return false;
    default: return false;
    }
}

bool CTavoView::OnImeComposition(LPARAM changes)
{
    if (!ComposesAtCaret())
        return false;
    const CImeContext context(*this);
    if (!context || !GetCaret().IsActive())
        return true;

    // All is read first, since showing a text may let the input method go on.
    const std::optional<CString> result = changes & GCS_RESULTSTR ? context.ReadText(GCS_RESULTSTR) : std::nullopt;
    const std::optional<CString> composed = changes & GCS_COMPSTR ? context.ReadText(GCS_COMPSTR) : std::nullopt;
    if (changes & GCS_COMPATTR)
        m_compAttributes = context.Read<uint8_t>(GCS_COMPATTR).value_or(std::vector<uint8_t>());
    if (changes & GCS_COMPCLAUSE)
        m_compClauses = context.Read<DWORD>(GCS_COMPCLAUSE).value_or(std::vector<DWORD>());
    if (changes & GCS_CURSORPOS)
        m_nCompCursorPos = context.GetCursorPosition();

    const CScopedValue inKeyInput(g_bInKeyInput, true);
    if (result)
        InsertImeResult(*result);
    if (composed)
        ShowComposition(*composed);
    else if (!(changes & kCompositionParts))
        RemoveComposition();
    else if (m_nCompLength > 0)
        Invalidate();
    return true;
}

void CTavoView::ShowComposition(std::wstring_view text)
{
    if (text.empty())
    {
        RemoveComposition();
    }
    else if (ComposesBySyllable())
    {
        GetCaret().SetImeComposing(PutSyllable(text.front()));
    }
    else
    {
        InsertImeText(text);
        m_nCompLength = CountOf(text);
    }
}

void CTavoView::InsertImeResult(std::wstring_view text)
{
    if (text.empty())
    {
        RemoveComposition();
    }
    else if (ComposesBySyllable())
    {
        for (const wchar_t syllable : text)
        {
            PutSyllable(syllable);
            GetCaret().SetImeComposing(false);
        }
    }
    else
    {
        InsertImeText(text);
    }
}

bool CTavoView::PutSyllable(wchar_t syllable)
{
    CCaret& caret = GetCaret();
    return caret.IsImeComposing() ? caret.ReplaceChar(syllable, ReplaceMode::Compose) : caret.TypeChar(syllable);
}

void CTavoView::InsertImeText(std::wstring_view text)
{
    GetCaret().DeleteBack(std::exchange(m_nCompLength, 0));
    m_pEngine->InsertImeString(text, {.recordUndo = true, .keepUndo = true});
}

void CTavoView::RemoveComposition()
{
    CCaret& caret = GetCaret();
    if (caret.IsImeComposing())
    {
        caret.SetImeComposing(false);
        m_pEngine->OnChar(VK_BACK);
    }
    if (m_nCompLength > 0 && caret.IsInsertionPoint())
    {
        caret.Hide();
        caret.DeleteBack(m_nCompLength);
        RelayoutEditedLines(*m_pWordDoc, caret.GetLine(), caret.GetLine(), RowFit::Auto, RedrawFlag::Full);
        caret.Show();
    }
    m_nCompLength = 0;
}

// Whatever the input method answers, what stands in the document is ordinary text afterwards.
void CTavoView::CompleteComposition()
{
    if (m_bComposing)
        CImeContext(*this).CompleteComposition();
    GetCaret().SetImeComposing(false);
    if (std::exchange(m_nCompLength, 0) > 0)
        Invalidate();
}

void CTavoView::PlaceImeWindows()
{
    if (ComposesAtCaret() || !GetSafeHwnd())
        return;
    const CImeContext context(*this);
    const CPoint point = GetPointBelowCaret(GetCaret(), kCompositionWindowGap);
    context.PlaceCompositionWindow(point);
    context.PlaceCandidateWindow(point);
}

void CTavoView::PlaceCandidateWindow()
{
    CPoint point = GetPointBelowCaret(GetCaret(), kCandidateWindowGap);
    // Just below the underline of the character at the input method's cursor, so that the list covers no composed text.
    if (const std::optional<CompositionSegment> segment = GetCompositionSegment(m_nCompCursorPos, m_nCompCursorPos + 1))
        point = DocToDevicePoint(segment->start + CSize(0, kCandidateWindowGap));
    CImeContext(*this).PlaceCandidateWindow(point);
}

// The composition ends at the caret.
std::optional<CTavoView::CompositionSegment> CTavoView::GetCompositionSegment(int first, int end) const
{
    if (first < 0 || first >= end || end > m_nCompLength || !GetCaret().IsInsertionPoint())
        return std::nullopt;

    const CLine* line = GetCaret().GetLine();
    int offset = GetCaret().GetOffset() - (m_nCompLength - first);
    while (line && offset < 0 && (line = line->GetPrevInFlow()))
        offset += line->GetCellCount();
    if (!line || !line->HasFlag(LineFlag::Laid) || offset >= line->GetCellCount())
        return std::nullopt;

    const int count = std::min(end - first, line->GetCellCount() - offset);
    const CFrame& frame = *line->GetFrame();
    // Below the base line by half the gap of the line spacing: the whole gap of a widely spaced line would put the
    // underline nearer the next line than the composed text.
    const int across = line->GetY() + GetLineSpacingBelow(*m_pWordDoc, *line, SpaceAfter::Omit) / 2;
    const auto pointAt = [&](int index) {
        const int along = line->GetCellPosition(index);
        return m_pEngine->FrameToClientPoint(frame, frame.IsVertical() ? CPoint(frame.GetWidth() - across, along)
                                                                       : CPoint(along, across));
    };
    // A gap shows where one clause ends and the next begins.
    const CSize inset = frame.IsVertical() ? CSize(0, 1) : CSize(1, 0);
    return CompositionSegment{pointAt(offset) + inset, pointAt(offset + count) - inset, first + count};
}

void CTavoView::DrawCompositionUnderlines(CDC& dc)
{
    if (!m_bComposing || m_nCompLength == 0 || !ComposesAtCaret())
        return;
    if (m_nImeLang != ImeLanguage::Japanese || m_compClauses.empty())
    {
        UnderlineComposition(dc, 0, m_nCompLength, ATTR_INPUT);
        return;
    }
    for (size_t clause = 1; clause < m_compClauses.size(); ++clause)
    {
        const int first = SaturateTo<int>(m_compClauses[clause - 1]);
        const uint8_t attribute = IsValidIndex(m_compAttributes, first) ? m_compAttributes[first] : ATTR_INPUT;
        UnderlineComposition(dc, first, SaturateTo<int>(m_compClauses[clause]), attribute);
    }
}

void CTavoView::UnderlineComposition(CDC& dc, int first, int end, uint8_t attribute)
{
    const CScopedPen pen(dc, attribute == ATTR_INPUT ? PS_DOT : PS_SOLID,
                         attribute == ATTR_TARGET_CONVERTED ? kTargetUnderlineWidth : 1, kBlack);
    while (const std::optional<CompositionSegment> segment = GetCompositionSegment(first, end))
    {
        dc.DrawLine(segment->start, segment->end);
        first = segment->next;
    }
}
