// What the host and the engine ask about the text of a frame, and about the frames in it.

#include "control/view/TavoView.h"
#include "document/FrameWalks.h"
#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "html/forms/HtmlExtendTag.h"
#include "layout/measure/LineGeometry.h"
#include "model/UpdateHints.h"
#include "model/dialogs/DlgExtTag.h"
#include "model/field/FieldList.h"
#include "model/frame/FrameList.h"
#include "model/text/CellWalk.h"
#include "model/text/LineList.h"
#include "tables/Table.h"
#include "tables/TableEditor.h"

namespace
{
struct HyperlinkSearch
{
    CTavoWordDoc& document;
    int fieldId;
    FrameVisits visits = {};

    std::optional<HyperlinkPlace> Inside(const CFrame& frame)
    {
        const CFirstVisit step(visits, frame);
        if (!step)
            return std::nullopt;
        for (CFrame* inner : frame.GetInnerFrames(Propagate::GroupMembers | Propagate::TableCells))
        {
            if (const std::optional<HyperlinkPlace> place = AtOrInside(*inner, {}))
                return place;
        }
        for (CLine* line = frame.GetFirstLine(); line; line = line->GetNext())
        {
            if (const std::optional<HyperlinkPlace> place = InLine(*line))
                return place;
        }
        return std::nullopt;
    }

    std::optional<HyperlinkPlace> AtOrInside(CFrame& frame, const CTextPos& anchor)
    {
        if (frame.HasFlag(FrameFlag::Hyperlink) && frame.GetHyperlinkId() == fieldId)
            return HyperlinkPlace{anchor, &frame};
        return Inside(frame);
    }

    std::optional<HyperlinkPlace> InLine(CLine& line)
    {
        for (int index = 0; index < line.GetCellCount(); ++index)
        {
            const CCharCell& cell = line.GetCells()[index];
            if (cell.code == fieldId && cell.IsFieldStart())
                return HyperlinkPlace{{&line, index}};
            CFrame* object = cell.IsAnchor() ? cell.GetObjectFrame(document) : nullptr;
            if (const auto place = object ? AtOrInside(*object, {&line, index}) : std::nullopt)
                return place;
        }
        return std::nullopt;
    }
};

void ProtectDeep(CFrame& frame, bool on, FrameVisits& visits)
{
    const CFirstVisit step(visits, frame);
    if (!step)
        return;
    frame.SetFlag(FrameFlag::Protected, on);
    for (CFrame* inner : frame.GetInnerFrames(Propagate::TableCells | Propagate::AnchoredFrames))
        ProtectDeep(*inner, on, visits);
}

const CFieldRecord* GetInputFieldStartingAt(const CTavoWordDoc& document, const CCharCell& cell)
{
    return cell.IsFieldStart() ? document.GetFields().FindInputField(cell.code) : nullptr;
}

// Calls visit(position before the start marker, field) until it returns false.
template <class Visitor>
void WalkInputFields(CTavoWordDoc& document, CLine* first, Visitor visit)
{
    WalkCellsOfKind(document, first, CellKind::Field, LineFlag::HasFields,
                    [&](const CTextPos& position, const CCharCell& cell) {
                        const CFieldRecord* field = GetInputFieldStartingAt(document, cell);
                        return !field || visit(position, *field);
                    });
}

// Counts the field as passed.
bool IsWanted(InputFieldSearch& search, const CField& field)
{
    if (!search.afterId)
        return field.GetName() == search.name && search.seenCount++ == search.occurrence;
    return std::exchange(search.passedAfterId, search.passedAfterId || field.GetId() == *search.afterId);
}

std::optional<CTextPos> FindInputField(CTavoWordDoc& document, CLine* first, InputFieldSearch& search)
{
    std::optional<CTextPos> found;
    WalkInputFields(document, first, [&](const CTextPos& position, const CField& field) {
        if (IsWanted(search, field))
            found = position;
        return !found;
    });
    return found;
}
} // namespace

int CFrame::GetTableId() const
{
    return GetTable() ? GetTable()->GetId() : 0;
}

CFrame* CFrame::TableHitTest(CPoint point) const
{
    const CTableCell* cell = GetTable() ? GetTable()->HitTest(point) : nullptr;
    return cell && cell->HasFrame() ? &cell->GetFrame() : nullptr;
}

// The table commands act on the current table and its cell selection, which the view's handlers take from the
// table editor; so the command goes to the view, and a table that is not current passes nothing on.
bool CFrame::ForwardTableCommand(CTavoWordDoc& document, UINT commandId) const
{
    CTavoView* view = document.GetView();
    const CTable* table = IsTable() ? GetTable() : nullptr;
    if (!view || !table || table->GetId() != document.GetTableEditor().GetCurrentTableId())
        return false;
    view->SendMessage(WM_COMMAND, commandId);
    return true;
}

int CFrame::GetHyperlinkId() const
{
    if (!HasFlag(FrameFlag::Hyperlink) || !GetDocument())
        return 0;
    for (const auto& field : GetDocument()->GetFields())
    {
        if (field->GetType() == FieldType::Hyperlink && static_cast<const CFieldHyper&>(*field).GetFrameId() == m_id)
            return field->GetId();
    }
    return 0;
}

std::optional<HyperlinkPlace> CFrame::FindHyperlinkPlace(CTavoWordDoc& document, int fieldId) const
{
    return HyperlinkSearch{document, fieldId}.Inside(*this);
}

void CFrame::SetProtected(bool on)
{
    FrameVisits visits;
    ProtectDeep(*this, on, visits);
}

bool CFrame::HasProtectedInputField() const
{
    const CTavoWordDoc* document = GetDocument();
    const auto startsProtectedField = [document](const CCharCell& cell) {
        const CFieldRecord* field = GetInputFieldStartingAt(*document, cell);
        return field && (field->IsProtected() || !field->IsDeletable());
    };
    // The field flag is set when a line is laid out, so a line still waiting for layout is looked through as well:
    // passed over, its protected field could be deleted with the frame.
    for (const CLine* line = document ? GetFirstLine() : nullptr; line; line = line->GetNext())
    {
        if (line->HasFlag(LineFlag::HasFields | LineFlag::NeedsLayout) &&
            std::ranges::any_of(line->GetCells(), startsProtectedField))
            return true;
    }
    return false;
}

std::optional<int> CFrame::FindFieldMarker(InputFieldSearch& search, FieldSelection selection)
{
    CTavoWordDoc* document = GetDocument();
    if (!document)
        return std::nullopt;
    std::optional<CTextPos> marker = FindInputField(*document, GetFirstLine(), search);
    if (!marker && search.afterId && IsBody())
        marker = FindInputField(*document, document->GetFirstLine(), search);
    if (!marker)
        return std::nullopt;

    const int id = marker->GetCell()->code;
    document->GetCaret().SelectAt(*marker->line, marker->offset + 1, selection);
    document->GetCaret().SetActiveFieldId(id);
    return id;
}

CString CFrame::GetInputFieldNames() const
{
    CString names;
    if (CTavoWordDoc* document = GetDocument())
    {
        WalkInputFields(*document, GetFirstLine(), [&](const CTextPos&, const CField& field) {
            names += field.GetName().IsEmpty() ? L"_no_name_" : field.GetName().c_str();
            names += CTavoWordDoc::kNameSeparator;
            return true;
        });
    }
    return names;
}

LineIndexAndOffset CFrame::GetTextEndPosition() const
{
    const CLine* last = GetLastLine();
    return last ? LineIndexAndOffset{GetLines()->GetCount() - 1, std::max(last->GetCellCount() - 1, 0)}
                : LineIndexAndOffset();
}

int CFrame::GetLineIndex(const CLine* line) const
{
    if (!GetLines())
        return 0;
    const std::optional<int> number = GetLines()->FindLineNumber(line);
    return number ? *number - 1 : GetLines()->GetCount();
}

bool CFrame::IsTextOverflowing() const
{
    const CLine* last = GetLastLine();
    if (!last || !last->IsPlaced())
        return last != nullptr;
    const int room = IsVertical() ? GetWidth() - GetInsets().left : GetHeight() - GetInsets().bottom;
    return GetLineBottom(*this, *last) > room;
}

int CFrame::GetZIndex() const
{
    const bool behind = IsBehindText();
    const auto step = behind ? &CFrame::GetNext : &CFrame::GetPrev;
    int others = 0;
    for (const CFrame* frame = (this->*step)(); frame; frame = (frame->*step)())
        others += frame->IsBehindText() == behind;
    return behind ? -1 - others : others;
}

void CFrame::EditFormControl()
{
    CTavoWordDoc* document = GetDocument();
    if (!document || !GetHtmlTag())
        return;
    // The dialog edits a copy, so that Cancel leaves the tag untouched; one of the two goes, so the copy's use of
    // the picture is given back at once.
    std::unique_ptr<CHtmlExtendTag> edited = GetHtmlTag()->Clone();
    edited->ReleaseCopiedPicture();
    if (CDlgExtTag(*edited, document->GetView()).DoModal() != IDOK)
        return;
    // The kind, the option list and the look are read again from what was edited; otherwise a changed type or
    // option list would show the old control until the document is opened again.
    edited->DetermineKind();
    edited->ApplyStyleAttribute();
    SetHtmlTag(std::move(edited));
    document->MarkModified();
    document->UpdateAllViews(nullptr, CFrameHint(*this));
}
