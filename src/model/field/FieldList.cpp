#include "model/field/FieldList.h"

#include "document/TavoWordDoc.h"
#include "model/frame/Frame.h"
#include "model/record/RecordArchive.h"

namespace
{
bool CanTakeField(const CTavoWordDoc& document, const CTextPos& position)
{
    return !document.IsMasterPageView() && position.IsValid();
}
} // namespace

std::optional<FieldSelector> ParseFieldSelector(std::wstring_view text)
{
    constexpr std::wstring_view kOpening = L"{{";
    const std::size_t open = text.find(kOpening);
    const std::size_t close = text.find(L"}}");
    if (open == text.npos && close == text.npos)
        return FieldSelector{text};
    if (close == text.npos || close < open)
        return std::nullopt;
    return FieldSelector{text.substr(0, open), ParseInt(text.substr(open + kOpening.size()))};
}

CFieldList::Fields::const_iterator CFieldList::FindPlace(int id) const
{
    return std::ranges::lower_bound(m_fields, id, {}, &CField::GetId);
}

CField* CFieldList::FindById(int id) const
{
    const auto place = FindPlace(id);
    return place != m_fields.end() && (*place)->GetId() == id ? place->get() : nullptr;
}

CField* CFieldList::FindByName(std::wstring_view name) const
{
    const std::optional<FieldSelector> selector = ParseFieldSelector(name);
    const auto named = selector ? m_idsByName.find(selector->name) : m_idsByName.end();
    if (named == m_idsByName.end() || selector->occurrence < 0 ||
        std::cmp_greater_equal(selector->occurrence, named->second.size()))
        return nullptr;
    return FindById(*std::next(named->second.rbegin(), selector->occurrence));
}

bool CFieldList::HasTopOfDocumentLink() const
{
    return std::ranges::any_of(m_fields, [](const auto& field) {
        const auto* link = dynamic_cast<const CFieldHyper*>(field.get());
        return link && link->GetLinkKind() == LinkKind::TopOfDocument;
    });
}

void CFieldList::NoteChange()
{
    // One count for all lists, so that a list that takes another's fields never repeats a revision.
    static std::uint64_t s_changes = 0;
    m_revision = ++s_changes;
}

void CFieldList::Insert(std::unique_ptr<CField> field)
{
    NoteChange();
    m_idsByName[field->GetName()].insert(field->GetId());
    const auto place = FindPlace(field->GetId());
    m_fields.insert(place, std::move(field));
}

void CFieldList::UnlistName(const CField& field)
{
    NoteChange();
    const auto named = m_idsByName.find(field.GetName());
    if (named != m_idsByName.end() && named->second.erase(field.GetId()) && named->second.empty())
        m_idsByName.erase(named);
}

// Up to the first free id, the ids count the fields.
int CFieldList::Add(std::unique_ptr<CField> field)
{
    const std::span<const std::unique_ptr<CField>> real(FindPlace(1), m_fields.cend());
    const auto gap = std::ranges::partition_point(
        real, [&](const auto& other) { return other->GetId() == &other - real.data() + 1; });
    const int id = static_cast<int>(gap - real.begin()) + 1;
    field->SetId(id);
    Insert(std::move(field));
    return id;
}

int CFieldList::AddKeepingId(std::unique_ptr<CField> field)
{
    const int id = field->GetId();
    if (id <= 0 || FindById(id))
        return Add(std::move(field));
    Insert(std::move(field));
    return id;
}

CField* CFieldList::AddWithUniqueName(std::unique_ptr<CField> field)
{
    if (field->GetName().IsEmpty())
        field->SetName(L"FIELD" + CString::FromInt(GetCount()));
    return FindById(Add(std::move(field)));
}

CField* CFieldList::AddFrameField(std::unique_ptr<CField> field, CFrame& frame)
{
    if (auto* link = dynamic_cast<CFieldHyper*>(field.get()))
        link->SetFrameId(frame.GetId());
    frame.SetFlag(FrameFlag::Hyperlink);
    return AddWithUniqueName(std::move(field));
}

CField* CFieldList::CreateField(CTavoWordDoc& document, std::unique_ptr<CField> field, const CTextPos& position,
                                bool relayout)
{
    if (!CanTakeField(document, position))
        return nullptr;
    CField* added = AddWithUniqueName(std::move(field));
    added->InsertMarkers(document, position, relayout);
    return added;
}

CField* CFieldList::BeginField(CTavoWordDoc& document, std::unique_ptr<CField> field, const CTextPos& position)
{
    if (!CanTakeField(document, position))
        return nullptr;
    CField* added = AddWithUniqueName(std::move(field));
    added->InsertStartMarker(document, position);
    return added;
}

void CFieldList::MakeNameUnique(CField& field)
{
    const auto isTaken = [&](const CString& name) {
        const CField* bearer = FindByName(name);
        return bearer && bearer->GetId() != field.GetId();
    };
    CString name = field.GetName();
    const CString base = CString(name).TrimRight(L"0123456789");
    for (int counter = GetCount(); isTaken(name); ++counter)
        name = base + CString::FromInt(counter);
    Rename(field, name);
}

void CFieldList::Rename(CField& field, std::wstring_view name)
{
    const bool isListed = FindById(field.GetId()) == &field;
    if (isListed)
        UnlistName(field);
    field.SetName(name);
    NoteChange();
    if (isListed)
        m_idsByName[field.GetName()].insert(field.GetId());
}

std::unique_ptr<CField> CFieldList::Detach(int id)
{
    if (!FindById(id))
        return nullptr;
    const auto place = m_fields.begin() + (FindPlace(id) - m_fields.cbegin());
    std::unique_ptr<CField> field = std::move(*place);
    m_fields.erase(place);
    UnlistName(*field);
    return field;
}

void CFieldList::RemoveAll()
{
    m_fields.clear();
    m_idsByName.clear();
    NoteChange();
    Insert(std::make_unique<CField>());
}

void CFieldList::MoveFrom(CFieldList& other)
{
    m_fields = std::exchange(other.m_fields, {});
    m_idsByName = std::exchange(other.m_idsByName, {});
    NoteChange();
    other.NoteChange();
}

void CFieldList::Serialize(CRecordArchive& archive)
{
    const std::optional<int> count = archive.ExchangeCount(RecordTag::FieldList, m_fields.size());
    if (archive.IsStoring())
    {
        for (const auto& field : m_fields)
            field->SerializeRecord(archive);
        return;
    }
    if (!count)
        return;

    // Of two fields with one id, a marker can only mean the first.
    std::map<int, std::unique_ptr<CField>> stored;
    for (int index = 0; index < *count; ++index)
    {
        std::unique_ptr<CField> field = CField::CreateByType(static_cast<FieldType>(archive.PeekTag()));
        field->SerializeRecord(archive);
        stored.try_emplace(field->GetId(), std::move(field));
    }
    m_fields.clear();
    m_idsByName.clear();
    NoteChange();
    for (auto& [id, field] : stored)
        Insert(std::move(field));
}
