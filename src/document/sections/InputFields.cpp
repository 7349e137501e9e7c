// The named fields that a host fills, the look-up of any field's markers, and memos.

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "document/sections/FieldIndex.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/NamedPaths.h"
#include "framework/core/ScopeGuard.h"
#include "imaging/store/PictureStore.h"
#include "layout/flow/Navigation.h"
#include "model/field/FieldList.h"
#include "model/frame/PictureFrame.h"
#include "model/page/PageArray.h"
#include "model/text/LineList.h"
#include "model/text/TextLocation.h"
#include "model/text/TextRange.h"
#include "net/Paths.h"

namespace
{
constexpr int kNoField = -1;
constexpr int kMaxPaletteBits = 8;
// A field never stands empty, or the caret could not enter it.
constexpr const wchar_t* kBlankFieldText = L" ";

// Puts the caret back where it was when the scope is left. The caret has one slot for this, so these do not nest.
class [[nodiscard]] CSavedCaret
{
public:
    explicit CSavedCaret(CCaret& caret) : m_caret(caret) { m_caret.SavePosition(); }
    CSavedCaret(const CSavedCaret&) = delete;
    CSavedCaret& operator=(const CSavedCaret&) = delete;
    ~CSavedCaret() { m_caret.RestorePosition(); }

private:
    CCaret& m_caret;
};

Flags<InputFieldFlag> ToFieldFlags(InputFieldOptions options)
{
    Flags<InputFieldFlag> flags;
    flags.Set(InputFieldFlag::Protect, options.protect);
    flags.Set(InputFieldFlag::Show, options.showBackground);
    return flags;
}

// The field's start marker is selected as `selection` says, and the field becomes the caret's.
std::optional<int> SelectInputField(CTavoWordDoc& document, const FieldSelector& selector, FieldSelection selection)
{
    const std::optional<CTextPos> marker = document.GetFieldIndex().Find(document, selector.name, selector.occurrence);
    if (!marker)
        return std::nullopt;
    const int id = marker->GetCell()->code;
    document.GetCaret().SelectAt(*marker->line, marker->offset + 1, selection);
    document.GetCaret().SetActiveFieldId(id);
    return id;
}

// Whether the selection holds a field marker or an object, whose fields replacing it would remove.
bool HoldsFieldsOrObjects(const CTextPos& start, const CTextPos& end)
{
    for (CLine* line = start.line; line; line = line->GetNextInFlow())
    {
        const int first = line == start.line ? start.offset : 0;
        const int last = line == end.line ? end.offset : line->GetCellCount();
        for (const CCharCell& cell : line->GetCells().GetRange(first, last))
        {
            if (cell.IsFieldStart() || cell.IsFieldEnd() || cell.IsAnchor())
                return true;
        }
        if (line == end.line)
            return false;
    }
    return true;
}

// Writes the field's text over that of the field at the caret. The host may do so in a protected field too.
bool ShowFieldText(CTavoWordDoc& document, CFieldRecord& field, FieldTextKind kind)
{
    const bool isProtected = field.IsProtected();
    const CScopeGuard protectAgain([&] { field.SetFlag(InputFieldFlag::Protect, isProtected); });
    if (document.IsInApiCall())
        field.SetFlag(InputFieldFlag::Protect, false);
    return field.AttachToEnclosingField(document, document.GetCaret().GetSelectionStart(), kind);
}

// The picture that fills the frame around the field, or else the first one in the field.
CPictureFrame* FindFieldPicture(CTavoWordDoc& document, CTextPos position, int fieldId)
{
    if (CPictureFrame* around = position.GetFrame()->AsPicture())
        return around;
    for (; position.line; position = CTextPos(CLineList::GetNextLine(position.line), 0))
    {
        for (const CCharCell& cell : position.line->GetCells().GetRange(position.offset, INT_MAX))
        {
            if (cell.IsFieldEnd() && cell.code == fieldId)
                return nullptr;
            CFrame* frame = cell.IsAnchor() ? cell.GetObjectFrame(document) : nullptr;
            if (frame && frame->AsPicture())
                return frame->AsPicture();
        }
    }
    return nullptr;
}

CString ChoosePictureExtension(const CPictureFrame& frame, const CPictureStore& store)
{
    const CPictureEntry* stored = store.FindById(frame.GetPictureId());
    const PictureType type = stored ? stored->GetType() : PictureType::Unknown;
    if (type == PictureType::Decoded)
    {
        const int bitCount = GetDibBitCount(stored->GetData());
        return bitCount >= 1 && bitCount <= kMaxPaletteBits ? L".gif" : L".jpg";
    }
    // The source comes from the document, so only the extension of a picture may go into a path.
    if (GetPictureTypeByName(frame.GetSource()) != PictureType::Unknown)
        return frame.GetExtension();
    return type == PictureType::Png ? L".png" : L".gif";
}

std::optional<FieldMarkerPlace> FindFieldInObject(CTavoWordDoc& document, CLine& line, int index, int fieldId)
{
    CFrame* frame = document.GetFloatingFrames().FindByIdDeep(line.GetCells()[index].code);
    if (!frame)
        return std::nullopt;
    if (frame->HasFlag(FrameFlag::Hyperlink))
        return frame->GetHyperlinkId() == fieldId ? std::optional(FieldMarkerPlace{&line, index, frame}) : std::nullopt;
    if (const std::optional<HyperlinkPlace> place = frame->FindHyperlinkPlace(document, fieldId))
        return FieldMarkerPlace{place->position.line, place->position.offset, place->frame};
    return std::nullopt;
}
} // namespace

int CTavoWordDoc::FindAndSelectField(const CString& name, FieldSelection selection)
{
    const std::optional<FieldSelector> selector = ParseFieldSelector(name);
    if (!selector)
        return kNoField;
    return SelectInputField(*this, *selector, selection).value_or(kNoField);
}

CFieldRecord* CTavoWordDoc::GoToInputField(const CString& name, FieldSelection selection)
{
    return m_fields->FindInputField(FindAndSelectField(name, selection));
}

bool CTavoWordDoc::CreateField(const CString& name, const CString& directionText, InputFieldOptions options)
{
    // A field on a master page is found by name only while the master pages are shown; out of that view the field
    // members search the body, so the host could never read or fill it again. It is refused rather than lost.
    if (IsMasterPageView())
        return false;
    if (m_caret->IsSelection())
    {
        CTextRange selection;
        selection.SetFromCaret(*m_caret);
        selection.DeleteContents(*this);
    }

    m_caret->Hide();
    const CScopeGuard showCaret([this] { m_caret->Show(); });
    CTextLocation start;
    start.Set(*this, m_caret->GetPosition());
    auto record = std::make_unique<CFieldRecord>(name, directionText.IsEmpty() ? kBlankFieldText : directionText,
                                                 ToFieldFlags(options));
    const CField* field = m_fields->CreateField(*this, std::move(record), m_caret->GetPosition(), true);
    if (!field)
        return false;

    const std::optional<CTextPos> position = start.Resolve(*this);
    if (const auto end = position ? FindFieldEndById(field->GetId(), *position->line, position->offset) : std::nullopt)
        CTextPos(end->line, end->index + 1).MoveCaretHere(*m_caret);
    return true;
}

bool CTavoWordDoc::FieldExists(const CString& name)
{
    const CSavedCaret savedCaret(*m_caret);
    return FindAndSelectField(name, FieldSelection::CaretAtStart) != kNoField;
}

CString CTavoWordDoc::GetCurrentFieldName() const
{
    const CFieldRecord* field = m_fields->FindInputField(m_caret->GetFieldIdAtCaret());
    return field ? field->GetName() : CString();
}

CString CTavoWordDoc::GetFieldText(const CString& name)
{
    const CSavedCaret savedCaret(*m_caret);
    const CFieldRecord* field = GoToInputField(name, FieldSelection::Text);
    if (!field)
        return {};
    CTextRange selection;
    selection.SetFromCaret(*m_caret);
    // The whole text, with no cut: a host that reads a field to keep it would otherwise lose what lies past the cut.
    const CString text = selection.GetText();
    return text == kBlankFieldText || text == field->GetDirection() ? CString() : text;
}

// The new text is one step of the undo history, as when the user types it: text changed outside the history would
// leave the records before it pointing at cells that have moved, and Undo would then take back the wrong text.
bool CTavoWordDoc::PutFieldText(const CString& name, const CString& text)
{
    CFieldRecord* field = GoToInputField(name, FieldSelection::Text);
    if (!field)
        return false;
    const bool keepsOrder = !HoldsFieldsOrObjects(m_caret->GetSelectionStart(), m_caret->GetPosition());
    field->SetText(text);
    const bool shown = ShowFieldText(*this, *field, FieldTextKind::Entered);
    if (keepsOrder)
        GetFieldIndex().KeepOrder(*this);
    return shown;
}

bool CTavoWordDoc::InsertPictureInField(const CString& name, const CString& picturePath, PicturePlacement placement)
{
    const CSavedCaret savedCaret(*m_caret);
    if (!m_view || !GoToInputField(name, FieldSelection::CaretAtStart))
        return false;
    const CChosenPath hostsPicture(picturePath.View());
    // A picture that cannot be read is a failure, not a field that was found.
    if (placement == PicturePlacement::AsFrameFill)
        return m_view->SetFramePictureFill(*m_caret->GetLine()->GetFrame(), picturePath);
    return m_view->InsertPictureFile(picturePath);
}

CString CTavoWordDoc::SaveFieldPicture(const CString& name)
{
    const CSavedCaret savedCaret(*m_caret);
    const CFieldRecord* field = GoToInputField(name, FieldSelection::Text);
    CPictureFrame* picture = field ? FindFieldPicture(*this, m_caret->GetSelectionStart(), field->GetId()) : nullptr;
    if (!picture)
        return {};
    const CTempFolderClaim folder = GetTempHtmlFolder();
    const CString base = folder ? MakeTempFilePath(folder.GetPath()) : CString();
    const CString path = base + ChoosePictureExtension(*picture, *m_pictures);
    return !base.IsEmpty() && picture->SaveAsImage(*this, path, Placement::Beside) ? path : CString();
}

void CTavoWordDoc::RenameField(const CString& oldName, const CString& newName)
{
    const CSavedCaret savedCaret(*m_caret);
    if (CFieldRecord* field = GoToInputField(oldName, FieldSelection::CaretAtStart))
        m_fields->Rename(*field, newName);
}

bool CTavoWordDoc::EditField(const CString& name, const CString& directionText, InputFieldOptions options)
{
    const CScopeGuard focusView([this] { FocusView(); });
    const CSavedCaret savedCaret(*m_caret);
    CFieldRecord* field = GoToInputField(name, FieldSelection::Text);
    if (!field)
        return false;
    const CString direction = directionText.IsEmpty() ? field->GetDirection() : directionText;
    field->SetValues(direction, ToFieldFlags(options), true);
    return ShowFieldText(*this, *field, FieldTextKind::Prompt);
}

void CTavoWordDoc::SetFieldDeletable(const CString& name, bool deletable)
{
    const CScopeGuard focusView([this] { FocusView(); });
    const CSavedCaret savedCaret(*m_caret);
    if (CFieldRecord* field = GoToInputField(name, FieldSelection::CaretAtStart))
        field->SetFlag(InputFieldFlag::Deletable, deletable);
}

CString CTavoWordDoc::GetFieldList() const
{
    const CLine* firstLine = GetFirstLine();
    CString names = firstLine ? firstLine->GetFrame()->GetInputFieldNames() : CString();
    // Only the last separator goes: cutting every trailing "|" and "&" would also cut them from the last field's
    // name, and the host could not find that field by the name it reads here.
    if (names.EndsWith(kNameSeparator))
        names.Truncate(names.GetLength() - static_cast<int>(kNameSeparator.size()));
    return names;
}

std::optional<FieldMarkerPlace> CTavoWordDoc::FindFieldStartById(int fieldId)
{
    for (CLine* line = GetFirstLine(); line; line = CLineList::GetNextLine(line))
    {
        for (int index = 0; index < line->GetCellCount(); ++index)
        {
            const CCharCell& cell = line->GetCells()[index];
            if (cell.code == fieldId && cell.IsFieldStart())
                return FieldMarkerPlace{line, index};
            if (const auto place = cell.IsAnchor() ? FindFieldInObject(*this, *line, index, fieldId) : std::nullopt)
                return place;
        }
    }
    return std::nullopt;
}

std::optional<FieldMarkerPlace> CTavoWordDoc::FindFieldEndById(int fieldId, CLine& firstLine, int firstIndex) const
{
    for (CLine* line = &firstLine; line; line = CLineList::GetNextLine(line))
    {
        for (int index = line == &firstLine ? std::max(firstIndex, 0) : 0; index < line->GetCellCount(); ++index)
        {
            const CCharCell& cell = line->GetCells()[index];
            if (cell.code == fieldId && cell.IsFieldEnd())
                return FieldMarkerPlace{line, index};
        }
    }
    return std::nullopt;
}

CString CTavoWordDoc::GetMemoList(MemoForm form) const
{
    const CLine* firstLine = GetFirstLine();
    const CFrame* owner = firstLine ? firstLine->GetFrame() : nullptr;
    return owner ? owner->GetMemoText(form).TrimRight() : CString();
}

bool CTavoWordDoc::AddMemoPage()
{
    const CString memos = GetMemoList(MemoForm::Page);
    if (memos.IsEmpty())
        return false;
    m_caret->MoveToDocEnd();
    m_caret->InsertPageBreak();
    m_engine->InsertTextQuick(memos, true);
    m_caret->MoveToDocStart();
    return true;
}
