// The character and paragraph commands of the format bar and the Format menu.

#include "control/view/TavoView.h"
#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "editsvc/lists/ListDefArray.h"
#include "editsvc/quickcorrect/DlgQuickCorrect.h"
#include "editsvc/quickcorrect/QuickCorrect.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "engine/korean/HanEngConverter.h"
#include "framework/core/ScopeGuard.h"
#include "model/format/CharFormat.h"
#include "model/format/StyleSheet.h"
#include "model/frame/Frame.h"
#include "model/frame/FramePtrList.h"
#include "model/text/Line.h"
#include "model/text/TextRange.h"
#include "resources/ids/CommandIds.h"
#include "tables/TableEditor.h"
#include "ui/bars/ToolBars.h"
#include "ui/dialogs/DlgPageBackground.h"
#include "ui/dialogs/DlgParaBorder.h"
#include "ui/dialogs/DlgStyle.h"
#include "ui/frame/MainFrame.h"

namespace
{
constexpr std::array kCharacterSpacings{0, 10, 20, 30, 40, 50, 80, 100};
constexpr std::array kLineSpacings{50, 80, 100, 120, 150, 180, 200};
// The numbering items stand for the list definitions from this index on.
constexpr int kFirstNumberingListIndex = 7;

CharAttr GetAttrOf(UINT commandId)
{
    switch (commandId)
    {
    case ID_FORMAT_ITALIC: return CharAttr::Italic;
    case ID_FORMAT_UNDERLINE: return CharAttr::Underline;
    default: return CharAttr::Bold;
    }
}

CaseMode GetCaseOf(UINT commandId)
{
    switch (commandId)
    {
    case ID_CASE_UPPER: return CaseMode::Upper;
    case ID_CASE_LOWER: return CaseMode::Lower;
    case ID_CASE_SENTENCE: return CaseMode::Sentence;
    case ID_CASE_TITLE: return CaseMode::Title;
    default: return CaseMode::Toggle;
    }
}

int GetNumberingIndexOf(UINT commandId)
{
    return static_cast<int>(commandId - ID_NUMBERING_LIST_FIRST) + kFirstNumberingListIndex;
}
} // namespace

bool CTavoView::IsWritableTarget() const
{
    const CTableEditor& editor = m_pEngine->GetTableEditor();
    if (editor.IsCellSelectionMode())
        return !editor.SelectionHasFlaggedContent();
    const CCaret& caret = GetCaret();
    const CFrame* frame = caret.GetFrame();
    return caret.GetMode() == CaretMode::None || !frame || !frame->IsProtected();
}

void CTavoView::OnFormatStyleBit(UINT commandId)
{
    if (!IsWritableTarget() || GetCaret().IsReadOnlyAtCaret())
        return;
    if (commandId == ID_FORMAT_PLAIN)
    {
        m_pEngine->SetStyleBits({}, false);
        return;
    }
    const CharAttr attr = GetAttrOf(commandId);
    m_pEngine->SetStyleBits(attr, !m_pEngine->GetStyleBits().Has(attr));
}

void CTavoView::OnUpdateFormatStyleBit(CCmdUI& command)
{
    const bool enable = !m_pWordDoc->IsEditLocked() && !GetCaret().IsReadOnlyAtCaret();
    command.Enable(enable);
    command.SetCheck(enable && m_pEngine->GetStyleBits().Has(GetAttrOf(command.GetID())));
}

void CTavoView::OnParagraphAlign(UINT commandId)
{
    if (IsWritableTarget())
        m_pEngine->SetParagraphAlign(static_cast<ParaAlign>(commandId - ID_ALIGN_LEFT));
}

void CTavoView::OnUpdateParagraphAlign(CCmdUI& command)
{
    const bool enable = HasEditableCaret();
    command.Enable(enable);
    const std::optional<ParaAlign> align = enable ? m_pEngine->GetParagraphAlign() : std::nullopt;
    command.SetCheck(align && static_cast<UINT>(*align) == command.GetID() - ID_ALIGN_LEFT);
}

void CTavoView::OnVerticalAlign(UINT commandId)
{
    m_pEngine->SetVerticalAlign(static_cast<VerticalAlign>(commandId - ID_VERTICAL_ALIGN_TOP));
}

void CTavoView::OnUpdateVerticalAlign(CCmdUI& command)
{
    const bool enable =
        !m_pWordDoc->IsEditLocked() && (!m_pEngine->IsObjectMode() || !m_pWordDoc->GetSelectedFrames().IsEmpty());
    command.Enable(enable);
    command.SetCheck(enable &&
                     static_cast<UINT>(m_pEngine->GetVerticalAlign()) == command.GetID() - ID_VERTICAL_ALIGN_TOP);
}

void CTavoView::OnCharacterSpacing(UINT commandId)
{
    m_pEngine->SetCharacterSpacing(kCharacterSpacings.at(commandId - ID_CHAR_SPACING_FIRST));
}

void CTavoView::OnUpdateCharacterSpacing(CCmdUI& command)
{
    const bool enable = !m_pWordDoc->IsEditLocked();
    command.Enable(enable);
    command.SetCheck(enable && m_pEngine->GetCharacterSpacing() ==
                                   kCharacterSpacings.at(command.GetID() - ID_CHAR_SPACING_FIRST));
}

void CTavoView::OnLineSpacing(UINT commandId)
{
    if (IsWritableTarget())
        m_pEngine->SetLineSpacing(kLineSpacings.at(commandId - ID_LINE_SPACING_50));
}

void CTavoView::OnUpdateLineSpacing(CCmdUI& command)
{
    const bool enable = !m_pWordDoc->IsEditLocked();
    command.Enable(enable);
    if (command.GetID() != ID_LINE_SPACING_MENU)
        command.SetCheck(enable &&
                         m_pEngine->GetLineSpacing() == kLineSpacings.at(command.GetID() - ID_LINE_SPACING_50));
}

void CTavoView::OnFontColor()
{
    if (IsWritableTarget())
        m_pEngine->SetTextColor(m_pFrame->GetBarColor(ID_FONT_COLOR), ColorTarget::Text);
}

void CTavoView::OnChangeCase(UINT commandId)
{
    CTextRange range;
    range.ChangeCase(GetCaret(), GetCaseOf(commandId));
}

void CTavoView::OnKoreanEnglish()
{
    CHanEngConverter::DoXrefHanEng(*m_pWordDoc);
}

void CTavoView::OnQuickCorrectOptions()
{
    const CScopeGuard takeFocus([this] { SetFocus(); });
    if (g_pQuickCorrect)
    {
        CDlgQuickCorrect(*g_pQuickCorrect, *this).DoModal();
        return;
    }
    bool& enabled = GetEditorOptions().edit.quickCorrect;
    g_pQuickCorrect = std::make_unique<CQuickCorrect>();
    enabled = true;
    const CScopeGuard switchOff([&] {
        enabled = false;
        g_pQuickCorrect.reset();
    });
    CDlgQuickCorrect(*g_pQuickCorrect, *this).DoModal();
}

void CTavoView::OnQuickCorrectEnable()
{
    bool& enabled = GetEditorOptions().edit.quickCorrect;
    if (enabled)
    {
        g_pQuickCorrect.reset();
        enabled = false;
        return;
    }
    if (!g_pQuickCorrect)
        g_pQuickCorrect = std::make_unique<CQuickCorrect>();
    enabled = true;
}

void CTavoView::OnUpdateQuickCorrectEnable(CCmdUI& command)
{
    command.Enable(!m_pWordDoc->IsEditLocked());
    command.SetCheck(GetEditorOptions().edit.quickCorrect);
}

void CTavoView::OnQuickCorrectSound()
{
    bool& sound = GetEditorOptions().edit.quickCorrectSound;
    sound = !sound;
}

void CTavoView::OnUpdateQuickCorrectSound(CCmdUI& command)
{
    command.SetCheck(GetEditorOptions().edit.quickCorrectSound);
}

void CTavoView::OnUserBullet(UINT commandId)
{
    m_pEngine->ApplyUserBullet(static_cast<int>(commandId - ID_USER_BULLET_FIRST) + 1);
}

void CTavoView::OnUpdateUserBullet(CCmdUI& command)
{
    const bool enable = !m_pWordDoc->IsEditLocked();
    command.Enable(enable);
    // The bullet last used is remembered with the built-in definitions, for every document.
    command.SetCheck(enable && static_cast<int>(command.GetID() - ID_USER_BULLET_FIRST) ==
                                   GetEditorOptions().GetDefaultListDefs().GetLastUserBullet());
}

// The chosen numbering becomes the built-in current one, which Insert Numbering applies from then on. An item
// without a definition (the Korean formats outside the Korean code page) changes nothing, so that Insert Numbering
// keeps a numbering to apply.
void CTavoView::OnNumberingList(UINT commandId)
{
    CListDefArray& builtIn = GetEditorOptions().GetDefaultListDefs();
    const int index = GetNumberingIndexOf(commandId);
    const CListDef* definition = builtIn.GetDef(index);
    if (!definition)
        return;
    builtIn.SetCurrentIndex(index);
    m_pEngine->ApplyNumberingList(*definition);
}

void CTavoView::OnUpdateNumberingList(CCmdUI& command)
{
    const bool enable = !m_pWordDoc->IsEditLocked();
    command.Enable(enable);
    command.SetCheck(enable &&
                     GetEditorOptions().GetDefaultListDefs().GetCurrentIndex() == GetNumberingIndexOf(command.GetID()));
}

void CTavoView::OnParagraphBorder()
{
    const CScopeGuard takeFocus([this] { SetFocus(); });
    CTableEditor& editor = m_pEngine->GetTableEditor();
    if (editor.GetCurrentTable() && editor.IsCellSelectionMode())
    {
        editor.TableProperties(*this);
        return;
    }
    if (!GetCaret().IsInText())
        return;
    const std::optional<ParaBorder> border = m_pEngine->GetParaBorder();
    if (!border)
        return;
    CDlgParaBorder dialog(*border, *this);
    if (dialog.DoModal() == IDOK)
        m_pEngine->SetParaBorder(dialog.GetBorder());
}

void CTavoView::OnUpdateParagraphBorder(CCmdUI& command)
{
    const CTableEditor& editor = m_pEngine->GetTableEditor();
    if (m_pWordDoc->IsEditLocked())
        command.Enable(false);
    else if (editor.GetCurrentTable() && editor.IsCellSelectionMode())
        command.Enable(true);
    else
        command.Enable(GetCaret().IsInText() && HasEditableCaret());
}

void CTavoView::OnFormatBackground()
{
    const CScopeGuard takeFocus([this] { SetFocus(); });
    if (CDlgPageBackground(*m_pWordDoc, *this).DoModal() == IDOK)
        m_pWordDoc->MarkModified();
}

// The paragraph's style, unless the text where the selection starts has a character style of its own.
int CTavoView::GetStyleIdAtCaret() const
{
    const CCaret& caret = GetCaret();
    if (caret.GetMode() == CaretMode::None || !caret.GetLine())
        return 0;
    CTextRange range;
    range.SetFromCaret(caret);
    const CCharCell* cell = range.IsValid() ? range.start.GetCell() : nullptr;
    const int charStyleId = cell ? cell->GetCharStyleId(m_pWordDoc->GetCharFormats()) : 0;
    return charStyleId != 0 ? charStyleId : caret.GetLine()->GetStyleId();
}

void CTavoView::OnFormatStyle()
{
    const CScopeGuard takeFocus([this] { SetFocus(); });
    CDlgStyle dialog(*m_pWordDoc, GetStyleIdAtCaret(), *this);
    const INT_PTR result = dialog.DoModal();
    // The dialog edits the document's styles in place, so a later Cancel keeps them.
    if (dialog.HasChanged())
    {
        m_pWordDoc->MarkModified();
        m_pFrame->GetFormatBar().GetStyleCombo().FillFromDocument(*m_pWordDoc);
    }
    if (result != IDOK)
        return;
    const int index = m_pWordDoc->GetStyles().IndexOfId(dialog.GetSelectedId());
    if (index >= 0)
        m_pEngine->ApplyStyleByIndex(index);
}
