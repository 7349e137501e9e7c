// The commands of the Insert and Format menus that work on the text at the caret or on the pages, and the boxes of the
// format bar.

#include "control/dialogs/DlgGrid.h"
#include "control/view/TavoView.h"
#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "editsvc/lists/DlgBullet.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/FormatRecords.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/Module.h"
#include "imaging/dialogs/ImgPreviewDlg.h"
#include "imaging/store/PictureLoading.h"
#include "layout/measure/LineGeometry.h"
#include "model/format/FontTable.h"
#include "model/format/StyleSheet.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "net/dialogs/FtpOpenDlg.h"
#include "net/dialogs/HttpOpenDlg.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/ViewIds.h"
#include "tables/TableEditor.h"
#include "ui/bars/ToolBars.h"
#include "ui/dialogs/DlgColumn.h"
#include "ui/dialogs/DlgFont.h"
#include "ui/dialogs/DlgPaper.h"
#include "ui/dialogs/DlgParagraph.h"
#include "ui/dialogs/DlgSymbol.h"
#include "ui/frame/MainFrame.h"
#include "ui/pickers/ColorPopup.h"

namespace
{
// The mask keeps what the whole selection shares.
CMaskedCharFormat GetSelectionCharFormat(CCmdEngine& engine)
{
    CMaskedCharFormat format{GetEditorOptions().GetDefaultCharFormat(), CharFormatMask::All};
    engine.GetCaretCharFormat(format, FormatScope::Selection);
    return format;
}

CMaskedParaFormat GetParaFormat(CCmdEngine& engine, FormatScope scope)
{
    CMaskedParaFormat format{{}, ParaFormatMask::All};
    engine.GetParaFormat(format, scope);
    return format;
}

bool IsInProtectedFrame(const CCaret& caret)
{
    return caret.IsActive() && caret.GetFrame() && caret.GetFrame()->IsProtected();
}

void RunPageSetup(CTavoView& view, CPageSetupDialog& dialog)
{
    if (dialog.DoModal() == IDOK)
        view.GetEngine()->ApplyPageSetup(dialog.GetValues(), dialog.GetScope());
    view.SetFocus();
}
} // namespace

void CTavoView::OnInsertBreak(UINT commandId)
{
    if (commandId == ID_INSERT_PAGE_BREAK)
        GetCaret().InsertPageBreak();
    else
        GetCaret().InsertColumnBreak();
}

void CTavoView::OnInsertHorizontalLine()
{
    GetCaret().InsertHorizontalLine();
}

void CTavoView::OnInsertSymbol()
{
    m_pWordDoc->GetSymbolDialog().ShowModeless(this);
}

void CTavoView::OnViewGridSettings()
{
    CViewOptions& options = m_pEngine->GetViewOptions();
    CDlgGrid dialog({.display = options.IsOn(ViewOption::ShowGrid),
                     .snap = options.IsOn(ViewOption::SnapToGrid),
                     .spacing = options.GetOptionBit(ViewOption::GridSpacing)},
                    this);
    if (dialog.DoModal() == IDOK)
    {
        options.SetOptionBit(ViewOption::ShowGrid, dialog.GetSettings().display);
        options.SetOptionBit(ViewOption::SnapToGrid, dialog.GetSettings().snap);
        options.SetOptionBit(ViewOption::GridSpacing, dialog.GetSettings().spacing);
        Invalidate();
    }
    SetFocus();
}

void CTavoView::OnFormatFont()
{
    CDlgFont dialog(*m_pWordDoc, GetSelectionCharFormat(*m_pEngine), this);
    if (dialog.DoModal() == IDOK)
    {
        // The highlight that the engine inverts must be on the screen.
        UpdateWindow();
        m_pEngine->ApplyCharFormat(dialog.GetFormat());
    }
    SetFocus();
}

void CTavoView::OnUpdateFormatFont(CCmdUI& command)
{
    command.Enable(!m_pWordDoc->IsEditLocked() && !GetCaret().IsReadOnlyAtCaret());
}

void CTavoView::OnFormatParagraph()
{
    CMaskedParaFormat format = GetParaFormat(*m_pEngine, FormatScope::Selection);
    format.FromTwips();
    CDlgParagraph dialog(format, this);
    if (dialog.DoModal() == IDOK)
    {
        UpdateWindow();
        format = dialog.GetFormat();
        format.ToTwips();
        m_pEngine->ApplyParaFormat(format);
    }
    SetFocus();
}

void CTavoView::OnUpdateFormatStyle(CCmdUI& command)
{
    command.Enable(!m_pWordDoc->IsEditLocked() && !IsInProtectedFrame(GetCaret()));
}

void CTavoView::OnFontColorDropDown()
{
    const CRect button = m_pFrame->GetCommandButtonRect(ID_FONT_COLOR);
    CColorPopup popup(CColorPopup::NoColor::Refused);
    const std::optional<COLORREF> color = popup.TrackPopup(m_pFrame, CPoint(button.left, button.bottom));
    const CTableEditor& tables = m_pEngine->GetTableEditor();
    if (!color || GetCaret().IsReadOnlyAtCaret() ||
        (tables.IsCellSelectionMode() ? tables.SelectionHasFlaggedContent() : IsInProtectedFrame(GetCaret())))
        return;
    m_pFrame->SetBarColor(ID_FONT_COLOR, *color);
    m_pEngine->SetTextColor(*color, ColorTarget::Text);
}

void CTavoView::OnVerticalText()
{
    if (!g_bProtectUndo)
        m_pEngine->GetUndoManager().AddUndo(UndoAction::TextDirection, std::make_unique<CUndoTextDirection>());
    const bool isVertical = m_pEngine->GetTextDirection() == TextDirection::Vertical;
    m_pEngine->SetTextDirection(isVertical ? TextDirection::Horizontal : TextDirection::Vertical);
}

void CTavoView::OnUpdateVerticalText(CCmdUI& command)
{
    const CFrame* frame = GetCaret().IsActive() ? GetCaret().GetFrame() : nullptr;
    if (frame && (frame->IsNoteArea() || frame->IsHeaderOrFooter()))
        command.Enable(false);
    else
        OnUpdateUnlockedPageLayout(command);
    command.SetCheck(command.IsEnabled() && m_pEngine->GetTextDirection() == TextDirection::Vertical);
}

void CTavoView::OnFormatColumns()
{
    CDlgColumn dialog(*m_pWordDoc, this);
    RunPageSetup(*this, dialog);
}

void CTavoView::OnFilePageSetup()
{
    CDlgPaper dialog(*m_pWordDoc, this);
    RunPageSetup(*this, dialog);
}

void CTavoView::OnToggleBullets()
{
    if (m_pEngine->IsBulletParagraph())
        m_pEngine->RemoveBullets();
    else
        m_pEngine->ApplyUserBullet(0);
}

void CTavoView::OnToggleNumbering()
{
    if (m_pEngine->IsNumberedParagraph())
        m_pEngine->RemoveNumbering();
    else
        m_pEngine->ApplyNumbering();
}

void CTavoView::OnUpdateToggleList(CCmdUI& command)
{
    OnUpdateEditableCaret(command);
    command.SetCheck(command.GetID() == ID_BULLET_TOGGLE ? m_pEngine->IsBulletParagraph()
                                                         : m_pEngine->IsNumberedParagraph());
}

void CTavoView::OnBulletStyle()
{
    CDlgBullet dialog(*m_pWordDoc, this);
    if (const CListDef* current = m_pEngine->GetParagraphListDef().definition)
        dialog.Preselect(*current);
    if (dialog.DoModal() == IDOK && dialog.GetSelectedDef())
        m_pEngine->ApplyBulletList(*dialog.GetSelectedDef());
    SetFocus();
}

void CTavoView::OnIncreaseIndent()
{
    m_pEngine->IncreaseIndent();
}

void CTavoView::OnDecreaseIndent()
{
    m_pEngine->DecreaseIndent();
}

// The paragraph's further lines hang from where the caret stands.
void CTavoView::OnIndentation()
{
    const CCaret& caret = GetCaret();
    const CFrame* frame = caret.IsInsertionPoint() ? caret.GetCurrentFrame() : nullptr;
    if (!frame)
        return;
    // The x is measured from the frame's own left edge, and the indents of a text box or a cell from inside its
    // inner margin, so the margin comes off; the page's edge does not enter.
    int x = GetCharXInLine(*m_pWordDoc, *caret.GetLine(), caret.GetOffset());
    if (frame->IsTextBox() || frame->IsTableCell())
        x -= frame->GetInsets().left;

    CMaskedParaFormat format = GetParaFormat(*m_pEngine, FormatScope::Caret);
    format.firstIndent = format.leftIndent - x;
    format.mask = ParaFormatMask::FirstIndent;
    m_pEngine->ApplyParaFormat(format);
}

// Enter or a choice in the boxes of the format bar.

bool CTavoView::CanApplyComboFormat(bool needsWritableCaret) const
{
    if (m_pWordDoc->IsEditLocked() || (needsWritableCaret && GetCaret().IsReadOnlyAtCaret()))
        return false;
    return IsWritableTarget();
}

void CTavoView::OnStyleCombo()
{
    SetFocus();
    const int id = m_pFrame->GetFormatBar().GetStyleCombo().GetSelectedStyleId();
    const int index = m_pWordDoc->GetStyles().IndexOfId(id);
    if (CanApplyComboFormat(false) && id != 0 && index >= 0)
        m_pEngine->ApplyStyleByIndex(index);
}

void CTavoView::OnFontNameCombo()
{
    SetFocus();
    const CFontEntry* font = m_pFrame->GetFormatBar().GetFontNameCombo().GetSelectedFont();
    if (CanApplyComboFormat(true) && font)
        m_pEngine->SetFontFace(m_pWordDoc->GetFonts().FindOrAdd(*font), FontScript::Both);
}

void CTavoView::OnFontSizeCombo()
{
    SetFocus();
    const std::optional<int> points = m_pFrame->GetFormatBar().GetFontSizeCombo().GetSelectedSize();
    if (CanApplyComboFormat(true) && points)
        m_pEngine->SetFontSize(*points * kTwipsPerPoint, FontScript::Both, FormatStep::None);
}

void CTavoView::OnUpdateStyleCombo(CCmdUI&)
{
    CStyleCombo& box = m_pFrame->GetFormatBar().GetStyleCombo();
    const CCaret& caret = GetCaret();
    if (box.GetDroppedState() || box.IsEditing() || (caret.IsActive() && !caret.GetLine()))
        return;
    box.SelectStyle(*m_pWordDoc, caret.IsActive() ? caret.GetLine()->GetStyleId() : kNormalStyleId);
}

void CTavoView::OnUpdateFontNameCombo(CCmdUI&)
{
    CFontNameCombo& box = m_pFrame->GetFormatBar().GetFontNameCombo();
    if (box.GetDroppedState() || box.IsEditing() || m_bPrinting || g_bInKeyInput)
        return;
    const CMaskedCharFormat format = GetSelectionCharFormat(*m_pEngine);
    box.SelectFace(format.mask.Has(CharFormatMask::WideFont) ? m_pWordDoc->GetFonts().GetFaceName(format.wideFont)
                                                             : CString());
}

void CTavoView::OnUpdateFontSizeCombo(CCmdUI&)
{
    CFontSizeCombo& box = m_pFrame->GetFormatBar().GetFontSizeCombo();
    if (box.GetDroppedState() || box.IsEditing() || m_bPrinting || g_bInKeyInput)
        return;
    const CMaskedCharFormat format = GetSelectionCharFormat(*m_pEngine);
    box.SetSize(format.mask.Has(CharFormatMask::WideSize) ? std::optional(MulDiv(format.wideSize, 1, kTwipsPerPoint))
                                                          : std::nullopt);
}

bool CTavoView::ChoosePictureFromHttp(CPictureRequest& request)
{
    request.sourceKind = PictureSourceKind::Http;
    return CHttpOpenDlg(request, this).DoModal() == IDOK;
}

bool CTavoView::ChoosePictureFromFtp(CPictureRequest& request)
{
    request.sourceKind = PictureSourceKind::Ftp;
    return CFtpOpenDlg(request, this).DoModal() == IDOK;
}

bool CTavoView::ChoosePictureFile(CPictureRequest& request)
{
    return PromptForPictureFile(request, this);
}
