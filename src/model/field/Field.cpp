#include "model/field/Field.h"

#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "engine/caret/Caret.h"
#include "framework/core/Numeric.h"
#include "framework/core/ScopeGuard.h"
#include "layout/edit/CellEdit.h"
#include "layout/flow/Relayout.h"
#include "model/record/RecordArchive.h"
#include "model/text/Line.h"
#include "model/text/TextRange.h"

namespace
{
// The lengths of the fixed parts of older records.
constexpr int kFieldLengthCountingUnits = 16;
constexpr int kHyperlinkLengthWithTargetIndex = 20;

// An insertion point has a format of its own; otherwise the text before the position gives it.
int GetMarkerFormat(const CCaret& caret, const CTextPos& position)
{
    const CCharCell* neighbour = position.line->GetCellAt(std::max(position.offset - 1, 0));
    return caret.IsInsertionPoint() || !neighbour ? caret.GetFormatIndex() : neighbour->formatIndex;
}

// Makes field text of the characters between the last start marker and the position, and returns them.
CString ClaimTextBefore(CCharFormatTable& formats, const CTextPos& end, CellFlags textFlags)
{
    CString text;
    bool atStart = false;
    for (CLine* line = end.line; line && !atStart; line = line->GetPrevInFlow())
    {
        line->MarkForLayout();
        for (int index = line == end.line ? end.offset : line->GetCellCount(); index-- > 0 && !atStart;)
        {
            CCharCell& cell = line->GetCells()[index];
            atStart = cell.GetKind(formats) == CellKind::Field && cell.GetFlags(formats).Has(CellFlag::FieldStart);
            if (!cell.IsText(formats))
                continue;
            cell.SetKindAndFlags(formats, CellKind::Field, textFlags);
            text += cell.code == kNoBreakSpaceCode ? kSpaceCode : cell.code;
        }
    }
    std::ranges::reverse(text);
    return text;
}
} // namespace

std::unique_ptr<CField> CField::CreateByType(FieldType type)
{
    switch (type)
    {
    case FieldType::Hyperlink: return std::make_unique<CFieldHyper>();
    case FieldType::Input: return std::make_unique<CFieldRecord>();
    default: return std::make_unique<CField>();
    }
}

std::unique_ptr<CField> CField::Clone() const
{
    return std::make_unique<CField>(*this);
}

CellFlags CField::GetCellFlags() const
{
    CellFlags flags;
    flags.Set(CellFlag::FieldCanBreak, CanBreak());
    flags.Set(CellFlag::LinkOrInput, IsLinkOrInput());
    return flags;
}

CCharCell CField::MakeMarker(CTavoWordDoc& document, int formatIndex, CellFlag end) const
{
    return MakeCharCell(document.GetCharFormats(), m_id, formatIndex, CellKind::Field, GetCellFlags() | end);
}

bool CField::InsertMarkers(CTavoWordDoc& document, const CTextPos& position, bool relayout)
{
    if (!position.IsValid())
        return false;
    CCaret& caret = document.GetCaret();
    const int formatIndex = GetMarkerFormat(caret, position);
    const CCharCell markers[] = {MakeMarker(document, formatIndex, CellFlag::FieldStart),
                                 MakeMarker(document, formatIndex, CellFlag::FieldEnd)};
    {
        const CUndoGroupScope oneStep(document.GetUndoManager());
        if (!InsertCellsIntoLine(document, *position.line, position.offset, CCharCellArray(markers), true))
            return false;
        InsertText({position.line, position.offset + 1}, false, FieldTextKind::Prompt);
    }
    if (relayout)
    {
        caret.Hide();
        RelayoutEditedLines(document, position.line, position.line);
        caret.Show();
    }
    return true;
}

bool CField::InsertText(const CTextPos& position, bool relayout, FieldTextKind kind)
{
    CTavoWordDoc* document = position.IsValid() ? position.GetDocument() : nullptr;
    if (!document)
        return false;
    CellFlags flags = GetCellFlags() | CellFlag::FieldText;
    flags.Set(CellFlag::FieldPrompt, GetType() == FieldType::Input && kind == FieldTextKind::Prompt);

    CTextRange range(position);
    if (!range.InsertChars(*document, m_text, CellKind::Field, flags))
        return false;
    position.line->MarkForLayout();
    if (relayout)
        range.SelectAndShow(document->GetEngine());
    document->MarkModified();
    return true;
}

bool CField::AttachToEnclosingField(CTavoWordDoc& document, const CTextPos& position, FieldTextKind kind)
{
    CTextRange range(position);
    if (!range.SelectField(FieldEdge::Inside))
        return false;

    const CUndoGroupScope oneStep(document.GetUndoManager());
    document.GetCaret().SelectRange(range.start, range.end);
    {
        const CScopedValue replacing(g_bReplacingFieldText, true);
        if (!range.DeleteContents(document))
            return false;
    }
    return InsertText(range.start, true, kind);
}

bool CField::InsertStartMarker(CTavoWordDoc& document, const CTextPos& position)
{
    return InsertLoneMarker(document, position, CellFlag::FieldStart);
}

bool CField::InsertLoneMarker(CTavoWordDoc& document, const CTextPos& position, CellFlag end) const
{
    if (!position.IsValid())
        return false;
    CCaret& caret = document.GetCaret();
    position.line->GetCells().InsertAt(position.offset, MakeMarker(document, caret.GetFormatIndex(), end));
    position.line->MarkForLayout();
    caret.SetOffset(position.offset + 1);
    return true;
}

// The class has been chosen by now, so neither the tag nor the stored type counts.
void CField::SerializeRecord(CRecordArchive& archive)
{
    FieldType type = GetType();
    CRecordText text(m_text);
    CRecordText name(m_name);
    const int length = archive.ExchangeRecordLength(archive.IsLoading() ? archive.PeekTag() : RecordTag::Field, type,
                                                    m_id, text, name, ReservedBytes{sizeof(std::int32_t)});
    if (length <= 0)
        return;

    const bool countsUnits = archive.GetVersion() < kFirstCountedTextVersion || length == kFieldLengthCountingUnits;
    if (archive.IsLoading() && countsUnits && text.ByteCount() > 0)
        text.ByteCount() = SaturateTo<std::int32_t>((std::int64_t{text.ByteCount()} + 1) * sizeof(wchar_t));
    archive.ExchangeText(text, StoredEncoding::Utf16);
    archive.ExchangeText(name);
}

CFieldHyper::CFieldHyper() : m_target(GetEditorOptions().field.hyperTargetFrame) {}

CFieldHyper::CFieldHyper(LinkKind kind, int frameId, std::wstring_view displayText, std::wstring_view link,
                         std::wstring_view target)
{
    SetValues(kind, frameId, displayText, link, target);
}

std::unique_ptr<CField> CFieldHyper::Clone() const
{
    return std::make_unique<CFieldHyper>(*this);
}

CellFlags CFieldHyper::GetCellFlags() const
{
    return CField::GetCellFlags() | (IsMemo() ? CellFlag::MemoLink : CellFlag::None);
}

void CFieldHyper::SetValues(LinkKind kind, int frameId, std::wstring_view displayText, std::wstring_view link,
                            std::wstring_view target)
{
    m_linkKind = kind;
    m_frameId = frameId;
    m_displayText = displayText;
    m_link = link;
    m_target = target;
    SetText(m_displayText);
}

bool CFieldHyper::ReplaceText(CTavoWordDoc& document, const CTextPos& position)
{
    return AttachToEnclosingField(document, position, FieldTextKind::Entered);
}

bool CFieldHyper::EndField(CTavoWordDoc& document, const CTextPos& position)
{
    if (!InsertLoneMarker(document, position, CellFlag::FieldEnd))
        return false;
    m_displayText = ClaimTextBefore(document.GetCharFormats(), position, GetCellFlags() | CellFlag::FieldText);
    SetText(m_displayText);
    return true;
}

void CFieldHyper::SerializeRecord(CRecordArchive& archive)
{
    CRecordText displayText(m_displayText);
    CRecordText link(m_link);
    CRecordText target(m_target);
    const int length = archive.ExchangeRecordLength(RecordTag::FieldHyper, m_linkKind, m_frameId, displayText, link,
                                                    target, ReservedBytes{sizeof(std::int32_t)});
    if (length <= 0)
        return;
    archive.ExchangeText(displayText);
    archive.ExchangeText(link);

    const bool isIndex = archive.GetVersion() < kFirstCountedTextVersion || length == kHyperlinkLengthWithTargetIndex;
    if (archive.IsStoring() || !isIndex)
        archive.ExchangeText(target);
    else if (length >= kHyperlinkLengthWithTargetIndex && IsValidIndex(kLinkTargets, target.ByteCount()))
        m_target = kLinkTargets[target.ByteCount()];
    CField::SerializeRecord(archive);
}

CFieldRecord::CFieldRecord(std::wstring_view name, std::wstring_view direction, Flags<InputFieldFlag> flags)
{
    SetName(name);
    SetValues(direction, flags, true);
}

std::unique_ptr<CField> CFieldRecord::Clone() const
{
    return std::make_unique<CFieldRecord>(*this);
}

CellFlags CFieldRecord::GetCellFlags() const
{
    return CField::GetCellFlags() | CellFlag::InputField;
}

void CFieldRecord::SetValues(std::wstring_view direction, Flags<InputFieldFlag> flags, bool copyToText)
{
    constexpr Flags<InputFieldFlag> kTaken = InputFieldFlag::Protect | InputFieldFlag::Show;
    m_flags = m_flags.Without(kTaken) | (flags & kTaken);
    m_direction = direction;
    if (copyToText)
        SetText(m_direction);
}

void CFieldRecord::SerializeRecord(CRecordArchive& archive)
{
    CRecordText direction(m_direction);
    if (!archive.ExchangeRecord(RecordTag::FieldRecord, m_flags, direction))
        return;
    archive.ExchangeText(direction);
    CField::SerializeRecord(archive);
}
