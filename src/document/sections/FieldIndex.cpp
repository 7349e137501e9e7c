#include "document/sections/FieldIndex.h"

#include "document/TavoWordDoc.h"
#include "layout/flow/Navigation.h"
#include "model/field/FieldList.h"
#include "model/frame/Frame.h"
#include "model/page/PageArray.h"
#include "model/text/CellWalk.h"
#include "model/text/Line.h"

namespace
{
const CFieldRecord* GetInputFieldStartingAt(const CTavoWordDoc& document, const CCharCell& cell)
{
    return cell.IsFieldStart() ? document.GetFields().FindInputField(cell.code) : nullptr;
}

bool IsStartOf(const CCharCell& cell, int fieldId)
{
    return cell.code == fieldId && cell.IsFieldStart();
}

std::pair<std::uint64_t, std::uint64_t> GetRevisions(const CTavoWordDoc& document)
{
    return {CLine::GetEditRevision(), document.GetFields().GetRevision()};
}
} // namespace

bool CFieldIndex::IsCurrent(const CTavoWordDoc& document) const
{
    return m_revisions == GetRevisions(document);
}

void CFieldIndex::KeepOrder(const CTavoWordDoc& document)
{
    if (m_revisions)
        m_revisions = GetRevisions(document);
}

void CFieldIndex::Build(CTavoWordDoc& document)
{
    m_placesByName.clear();
    const auto walk = [&](CLine* first) {
        WalkCellsOfKind(
            document, first, CellKind::Field, LineFlag::HasFields,
            [&](const CTextPos& position, const CCharCell& cell) {
                if (const CFieldRecord* field = GetInputFieldStartingAt(document, cell))
                    m_placesByName[field->GetName()].push_back({field->GetId(), position.line, position.offset});
                return true;
            });
    };
    if (const CLine* firstLine = document.GetFirstLine())
        walk(firstLine->GetFrame()->GetFirstLine());
    for (const auto& page : document.GetBodyPages())
    {
        for (CFrame& frame : page->GetPageFrames())
        {
            const bool isWalkedWithItsFlow = GetPrevFlowFrame(frame) != nullptr;
            if (!isWalkedWithItsFlow)
                walk(frame.GetFirstLine());
        }
    }
    m_revisions = GetRevisions(document);
}

bool CFieldIndex::Relocate(Place& place) const
{
    if (!CLine::IsLive(place.line))
        return false;
    const CCharCellArray& cells = place.line->GetCells();
    if (place.offset < cells.GetCount() && IsStartOf(cells[place.offset], place.fieldId))
        return true;
    for (int offset = 0; offset < cells.GetCount(); ++offset)
    {
        if (IsStartOf(cells[offset], place.fieldId))
        {
            place.offset = offset;
            return true;
        }
    }
    return false;
}

CFieldIndex::Place* CFieldIndex::FindPlace(const CString& name, int occurrence)
{
    const auto named = m_placesByName.find(name);
    if (named == m_placesByName.end() || occurrence < 0 || std::cmp_greater_equal(occurrence, named->second.size()))
        return nullptr;
    return &named->second[occurrence];
}

bool CFieldIndex::HoldsField(const CTavoWordDoc& document, const CString& name, Place& place) const
{
    const CFieldRecord* field = document.GetFields().FindInputField(place.fieldId);
    return field && field->GetName() == name && Relocate(place);
}

std::optional<CTextPos> CFieldIndex::Find(CTavoWordDoc& document, const CString& name, int occurrence)
{
    if (!IsCurrent(document))
        Build(document);
    Place* place = FindPlace(name, occurrence);
    if (place && !HoldsField(document, name, *place))
    {
        Build(document);
        place = FindPlace(name, occurrence);
    }
    return place && HoldsField(document, name, *place) ? std::optional(CTextPos(place->line, place->offset))
                                                       : std::nullopt;
}
