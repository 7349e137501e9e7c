// One way in for each format of the clipboard.

#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/EditorState.h"
#include "document/LayoutScopes.h"
#include "document/TavoWordDoc.h"
#include "document/native/MemRecordArchive.h"
#include "document/paste/ClipboardPictures.h"
#include "document/paste/PasteUndo.h"
#include "editsvc/clipboard/ClipboardData.h"
#include "editsvc/clipboard/ClipboardFormats.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/CodePage.h"
#include "framework/core/ScopeGuard.h"
#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlLoader.h"
#include "html/tree/HtmlSaveContext.h"
#include "model/frame/PictureFrame.h"
#include "model/text/Line.h"
#include "tables/TableEditor.h"

namespace
{
// A block may be larger than its text.
template <typename Character>
std::basic_string<Character> ReadClipboardText(UINT format)
{
    const CGlobalLock block(GetClipboardData(format));
    if (!block)
        return {};
    const std::basic_string_view<Character> text(block.As<Character>(), block.GetBytes().size() / sizeof(Character));
    return std::basic_string<Character>(text.substr(0, text.find(Character())));
}

// The process's own copy needs no rendering. False when there is none, or the clipboard's is damaged.
bool ReadClipboardFragment(CClipboardData& fragment)
{
    if (g_pClipboardData)
    {
        fragment.CopyFrom(*g_pClipboardData);
        fragment.RefreshShapes();
        return true;
    }
    const CGlobalLock block(GetClipboardData(GetClipboardFormats().fragment));
    try
    {
        CMemRecordArchive records(block.GetBytes());
        fragment.Serialize(records);
        return true;
    }
    catch (const CException&)
    {
        return false;
    }
}

bool IsCaretInCell(const CCaret& caret)
{
    return caret.IsInText() && caret.GetCurrentFrame() && caret.GetCurrentFrame()->IsTableCell();
}

void PastePlainText(CTavoWordDoc& document, std::wstring_view text)
{
    if (!text.empty())
        document.GetEngine().InsertText(text, {.recordUndo = true, .inputField = document.IsCaretInField()});
}

void ImportClipboardHtml(CTavoWordDoc& document, std::string_view html)
{
    CCaret& caret = document.GetCaret();
    CHtmlLoader loader;
    const std::unique_ptr<CHtmlDoc> page = loader.LoadClipboardHtml(document, html);
    // Nothing was pasted, so the history stays: there is nothing to take back, and what came before can still be.
    if (!page)
        return;

    const CPasteUndo undo(document, caret.GetSelectionStart());
    page->ImportIntoDocument(document);
    if (IsCaretInCell(caret))
        document.GetTableEditor().UpdateCell(*caret.GetCurrentFrame()->GetTableCell(), TableRelayout::Yes);
    undo.Record(caret.GetPosition());
}
} // namespace

void CTavoWordDoc::PastePrivate()
{
    CClipboardData fragment;
    if (!ReadClipboardFragment(fragment))
        return;
    if (IsWebLayout())
    {
        PasteFragment(fragment);
        return;
    }
    {
        const CScopedValue suspended(g_bRedrawSuspended, true);
        const CWebLayoutScope webLayout(*this, FrameRebase::No);
        PasteFragment(fragment);
    }
    ShowPasted();
}

void CTavoWordDoc::PasteFragment(CClipboardData& fragment)
{
    if (fragment.IsText())
    {
        PasteTextFragment(fragment);
    }
    else if (fragment.kind == FragmentKind::Table && m_tableEditor->IsCellSelectionMode())
    {
        if (!m_tableEditor->SelectionHasFlaggedContent())
            PasteIntoCells(fragment);
    }
    else if (fragment.kind == FragmentKind::Frames ||
             (fragment.kind == FragmentKind::Table && !IsCaretInCell(*m_caret)))
    {
        PasteFrames(fragment);
    }
}

void CTavoWordDoc::PasteHtml()
{
    const std::string html = ReadClipboardText<char>(GetClipboardFormats().html);
    if (html.empty() || !m_control)
        return;
    {
        const CScopedValue suspended(g_bRedrawSuspended, true);
        const CWebLayoutScope webLayout(*this);
        const CScopedValue asCid(m_control->GetSaveContext().picturesAsCid, true);
        const CScopedValue pasting(g_bPastingHtml, true);
        ImportClipboardHtml(*this, html);
    }
    if (IsWebLayout())
        m_engine->FitWebPageWidth(true);
    ShowPasted();
    FocusView();
}

// Catches up with a paste during which redrawing was suspended.
void CTavoWordDoc::ShowPasted()
{
    if (!m_view)
        return;
    m_engine->UpdateScrollExtent();
    m_view->UpdateScrollBars();
    m_view->Invalidate();
    if (m_caret->IsInsertionPoint())
    {
        m_engine->ScrollToCaret(ScrollPlacement::Bottom);
        m_caret->Show();
    }
}

void CTavoWordDoc::PasteUnicodeText()
{
    PastePlainText(*this, ReadClipboardText<wchar_t>(CF_UNICODETEXT));
}

void CTavoWordDoc::PasteAnsiText()
{
    PastePlainText(*this, DecodeText(ReadClipboardText<char>(CF_TEXT), CP_ACP));
}

void CTavoWordDoc::PastePicture(UINT clipboardFormat)
{
    CPictureRequest request = ReadClipboardPicture(clipboardFormat);
    if (!request.data)
        return;
    std::unique_ptr<CPictureFrame> frame = CreatePictureFrame({}, request);
    if (frame->GetPictureId() != 0)
        m_engine->InsertFrame(std::move(frame));
}

bool CTavoWordDoc::IsCaretInField() const
{
    const CLine* line = m_caret->GetLine();
    if (!m_caret->IsInText() || !line)
        return false;
    const bool isAtLineStart = m_caret->GetOffset() == 0;
    const CCharCell* cell = line->GetCellAt(isAtLineStart ? 0 : m_caret->GetOffset() - 1);
    return cell && cell->IsFieldCell() && !(isAtLineStart ? cell->IsFieldStart() : cell->IsFieldEnd());
}
