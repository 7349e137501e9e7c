// Fields, hyperlinks and memos. A memo is a hyperlink of a kind of its own, whose link holds its notes.

#include "control/TavoXCtrl.h"
#include "control/dialogs/DlgField.h"
#include "control/view/TavoView.h"
#include "document/ControlOptions.h"
#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/FormatRecords.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/Numeric.h"
#include "layout/flow/Relayout.h"
#include "model/dialogs/DlgHyperlink.h"
#include "model/field/FieldList.h"
#include "model/frame/Frame.h"
#include "model/frame/FramePtrList.h"
#include "model/text/Line.h"
#include "model/text/TextRange.h"
#include "model/util/DateText.h"
#include "resources/ids/CommandIds.h"
#include "ui/dialogs/DlgMemo.h"

namespace
{
constexpr wchar_t kPageNumberCodes[] = {kArabicPageCode, kLowerRomanPageCode, kUpperRomanPageCode};
constexpr wchar_t kMemoTarget[] = L"_self";

CField* GetFieldAtCaret(const CTavoWordDoc& doc)
{
    const int id = doc.GetCaret().GetFieldIdAtCaret();
    return id > 0 ? doc.GetFields().FindById(id) : nullptr;
}

CFieldHyper* GetMemoAtCaret(const CTavoWordDoc& doc)
{
    auto* link = dynamic_cast<CFieldHyper*>(GetFieldAtCaret(doc));
    return link && link->IsMemo() ? link : nullptr;
}

CFrame* GetOnlySelectedFrame(const CTavoWordDoc& doc)
{
    return doc.GetSelectedFrames().GetCount() == 1 ? doc.GetSelectedFrames().GetHeadFrame() : nullptr;
}

CString GetSelectedText(const CCaret& caret)
{
    CTextRange selection;
    selection.SetFromCaret(caret);
    return caret.IsSelection() ? selection.GetText() : CString();
}

void TypeDate(CTavoWordDoc& doc, const CDlgField& dialog)
{
    CCaret& caret = doc.GetCaret();
    const DatePatternChoice choice = dialog.GetDatePattern();
    CCharFormat format = caret.GetCurrentFormat();
    format.dateClass = choice.language;
    format.datePattern = static_cast<uint8_t>(choice.pattern);
    if (dialog.GetNameIndex() == CDlgField::kAutomaticDateName)
    {
        caret.SetCurrentFormat(format);
        caret.TypeChar(0, CellKind::Character, CellFlag::DateTime);
        return;
    }
    // The date is one step of undo, as each other field is: its characters are never undone one by one.
    const CUndoGroupScope oneStep(doc.GetUndoManager());
    for (const wchar_t character : FormatDateCell(format))
        caret.TypeChar(character);
}

void InsertChosenField(CTavoWordDoc& doc, const CDlgField& dialog)
{
    if (dialog.GetCategory() == FieldCategory::DateTime)
    {
        TypeDate(doc, dialog);
    }
    else if (dialog.GetCategory() == FieldCategory::Record)
    {
        const RecordFieldValues& field = dialog.GetRecordField();
        doc.CreateField(field.name, field.initialText,
                        {.protect = field.protect, .showBackground = field.showBackground});
    }
    else if (IsValidIndex(kPageNumberCodes, dialog.GetNameIndex()))
    {
        doc.GetCaret().TypeChar(kPageNumberCodes[dialog.GetNameIndex()], CellKind::Character, CellFlag::PageNumber);
    }
}

void ChangeInputField(CTavoWordDoc& doc, CFieldRecord& field, const RecordFieldValues& values)
{
    const bool textChanges = values.initialText != field.GetDirection();
    Flags<InputFieldFlag> flags;
    flags.Set(InputFieldFlag::Show, values.showBackground);
    doc.GetFields().Rename(field, values.name);
    // It is protected only once its text has been rewritten.
    field.SetValues(values.initialText, flags, textChanges);
    if (textChanges)
        field.AttachToEnclosingField(doc, doc.GetCaret().GetPosition(), FieldTextKind::Prompt);
    field.SetFlag(InputFieldFlag::Protect, values.protect);
    doc.MarkModified();
    doc.UpdateAllViews(nullptr);
}

// `first` is the first line that changed.
void ShowEditedText(CTavoWordDoc& doc, CLine* first, const CTextPos& end)
{
    CCaret& caret = doc.GetCaret();
    caret.MoveTo(end);
    RelayoutEditedLines(doc, first, end.line, RowFit::Auto, RedrawFlag::Full);
    caret.Show();
    doc.GetEngine().ScrollToCaret();
}

// The link takes the place of the selected text, which stays when no link can stand there.
void InsertTextLink(CTavoWordDoc& doc, std::unique_ptr<CFieldHyper> link)
{
    CCaret& caret = doc.GetCaret();
    if (doc.IsMasterPageView() || !caret.IsInText() || caret.IsReadOnlyAtCaret())
        return;
    const CUndoGroupScope oneStep(doc.GetUndoManager());
    if (caret.IsSelection() && !(caret.CanReplaceSelection() && caret.RemoveSelectedText(!g_bProtectUndo)))
        return;

    caret.Hide();
    const CTextPos start = caret.GetPosition();
    link->SetName(kHyperlinkFieldName);
    CTextPos end = start;
    if (doc.GetFields().CreateField(doc, std::move(link), start, false))
    {
        ++end.offset;
        end.FindFieldEnd(FieldEdge::Outside);
    }
    ShowEditedText(doc, start.line, end);
}

// Takes the markers of the field at the caret away; its text becomes ordinary text.
void DissolveFieldAtCaret(CTavoWordDoc& doc)
{
    CCaret& caret = doc.GetCaret();
    CTextRange field(caret.GetSelectionStart());
    if (!field.SelectField(FieldEdge::Outside))
        return;
    caret.HideSelection();
    caret.SetMode(CaretMode::Caret);

    const CUndoGroupScope oneStep(doc.GetUndoManager());
    if (!g_bProtectUndo)
        doc.GetUndoManager().AddUndo(UndoAction::CharFormat,
                                     CUndoManager::CaptureTextRange(doc, field.start, field.end));

    CTextRange markers;
    field.ForEachCell(StepMode::InFlow, [&](const CTextPos& position, CCharCell& cell) {
        if (cell.IsFieldStart() && !markers.start.line)
            markers.start = position;
        else if (cell.IsFieldEnd())
            markers.end = position;
        else if (cell.Is(CellKind::Field, CellFlag::FieldText))
            cell.SetKindAndFlags(CellKind::Character, {});
        position.line->MarkForLayout();
        return true;
    });
    markers.end.DeleteCell(!g_bProtectUndo);
    markers.start.DeleteCell(!g_bProtectUndo);
    if (markers.end.line == markers.start.line)
        --markers.end.offset;
    doc.MarkModified();
    ShowEditedText(doc, markers.start.line, markers.end);
}

// `frame` is null for a link in the text, and `link` for a new one.
void ApplyHyperlink(CTavoWordDoc& doc, CFrame* frame, CFieldHyper* link, const HyperlinkValues& values)
{
    if (link)
    {
        link->SetValues(values.kind, frame ? frame->GetId() : 0, values.displayText, values.link, values.target);
        if (!frame)
            link->AttachToEnclosingField(doc, doc.GetCaret().GetPosition(), FieldTextKind::Prompt);
        doc.MarkModified();
        return;
    }
    auto added = std::make_unique<CFieldHyper>(values.kind, 0, values.displayText, values.link, values.target);
    if (!frame)
    {
        InsertTextLink(doc, std::move(added));
        return;
    }
    added->SetName(kHyperlinkFieldName);
    doc.GetFields().AddFrameField(std::move(added), *frame);
    doc.MarkModified();
}

void RemoveHyperlink(CTavoWordDoc& doc, CFrame* frame, CFieldHyper& link)
{
    if (!frame)
    {
        // A link in the text goes as a memo does, as one step that Undo takes back. Its two marker cells are not
        // taken out behind the history's back: every earlier record of this text would then point at cells that
        // have moved, and its Undo would change the wrong characters. The flags that marked the text as a field's
        // go with its kind, so that nothing reads it as a link afterwards.
        DissolveFieldAtCaret(doc);
        return;
    }
    frame->ClearFlag(FrameFlag::Hyperlink);
    link.SetFrameId(0);
    doc.MarkModified();
}

// The notes as XML; nothing when the user cancels.
std::optional<CString> AskForMemo(CTavoXCtrl& control, const CString& notes)
{
    CDlgMemo dialog(&control);
    dialog.SetWriterAndMemo(control.GetOptions().UserID, notes);
    return dialog.DoModal() == IDOK ? std::optional(dialog.ToXml()) : std::nullopt;
}
} // namespace

void CTavoView::OnInsertField()
{
    if (GetFieldAtCaret(*m_pWordDoc))
    {
        OnEditField();
        return;
    }
    CDlgField dialog(*m_pWordDoc, this);
    if (dialog.DoModal() == IDOK)
        InsertChosenField(*m_pWordDoc, dialog);
    SetFocus();
}

void CTavoView::OnUpdateInsertField(CCmdUI& command)
{
    command.Enable(GetEditorOptions().field.fieldInput && GetCaret().IsActive() && HasEditableCaret());
}

void CTavoView::OnEditField()
{
    const auto* field = dynamic_cast<CFieldRecord*>(GetFieldAtCaret(*m_pWordDoc));
    if (!field)
        return;
    CDlgRecordField dialog(*m_pWordDoc,
                           {field->GetName(), field->GetDirection(), field->IsProtected(), field->IsShown()}, this);
    // The host can change the document while a dialog shows, so fields are looked up again after one.
    if (dialog.DoModal() == IDOK)
    {
        if (auto* current = dynamic_cast<CFieldRecord*>(GetFieldAtCaret(*m_pWordDoc)))
            ChangeInputField(*m_pWordDoc, *current, dialog.GetValues());
    }
    SetFocus();
}

CFieldHyper* CTavoView::GetSelectedHyperlink() const
{
    const CFrame* frame = GetOnlySelectedFrame(*m_pWordDoc);
    return frame ? m_pWordDoc->GetFields().FindHyperlink(frame->GetHyperlinkId())
                 : dynamic_cast<CFieldHyper*>(GetFieldAtCaret(*m_pWordDoc));
}

void CTavoView::OnInsertHyperlink()
{
    const CFieldHyper* existing = GetSelectedHyperlink();
    // The whole selection is offered as the link's text, however long: OK replaces the selection with the link, so a
    // text cut to a length would lose the rest of what was selected.
    HyperlinkValues values{.displayText = GetSelectedText(GetCaret())};
    if (existing)
        values = {existing->GetLinkKind(), existing->GetDisplayText(), existing->GetLink(), existing->GetTarget()};
    CDlgHyperlink dialog(*m_pWordDoc, std::move(values),
                         {.isNew = !existing, .hasText = !GetOnlySelectedFrame(*m_pWordDoc)}, this);
    if (dialog.DoModal() == IDOK)
    {
        CFrame* frame = GetOnlySelectedFrame(*m_pWordDoc);
        CFieldHyper* link = GetSelectedHyperlink();
        if (!dialog.IsRemoveChosen())
            ApplyHyperlink(*m_pWordDoc, frame, link, dialog.GetValues());
        else if (link)
            RemoveHyperlink(*m_pWordDoc, frame, *link);
    }
    SetFocus();
}

void CTavoView::OnUpdateInsertHyperlink(CCmdUI& command)
{
    const bool hasTarget = GetCaret().IsActive() ? HasEditableCaret() : GetOnlySelectedFrame(*m_pWordDoc) != nullptr;
    command.Enable(!m_pWordDoc->IsEditLocked() && hasTarget && !GetMemoAtCaret(*m_pWordDoc));
}

void CTavoView::OnInsertMemo()
{
    if (const std::optional<CString> notes = AskForMemo(*m_pControl, {}); notes && !notes->IsEmpty())
    {
        InsertTextLink(*m_pWordDoc, std::make_unique<CFieldHyper>(LinkKind::Memo, 0, GetSelectedText(GetCaret()),
                                                                  *notes, kMemoTarget));
    }
    SetFocus();
}

void CTavoView::OnEditMemo()
{
    CFieldHyper* memo = GetMemoAtCaret(*m_pWordDoc);
    if (!memo)
        return;
    const std::optional<CString> notes = AskForMemo(*m_pControl, memo->GetLink());
    memo = GetMemoAtCaret(*m_pWordDoc);
    if (notes && memo && *notes != memo->GetLink())
    {
        memo->SetLink(*notes);
        m_pWordDoc->MarkModified();
    }
    SetFocus();
}

void CTavoView::OnDeleteMemo()
{
    if (GetMemoAtCaret(*m_pWordDoc))
        DissolveFieldAtCaret(*m_pWordDoc);
}

void CTavoView::OnUpdateMemo(CCmdUI& command)
{
    const bool hasTarget = command.GetID() == ID_MEMO_INSERT ? GetCaret().IsSelection() && !GetFieldAtCaret(*m_pWordDoc)
                                                             : GetMemoAtCaret(*m_pWordDoc) != nullptr;
    command.Enable(m_pControl->GetOptions().ShowMemoType == 0 && hasTarget);
}
