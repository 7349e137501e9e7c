#pragma once

#include "model/field/Field.h"

// A field's name as the host gives it: "name", or "name{{n}}" to pass over n others of that name.
struct FieldSelector
{
    CString name;
    int occurrence = 0;
};

// None when the braces do not pair.
std::optional<FieldSelector> ParseFieldSelector(std::wstring_view text);

// Owns the fields of a document, in the order of their ids. The first is a placeholder with id 0.
class CFieldList
{
public:
    CFieldList() { RemoveAll(); }

    // With the placeholder.
    int GetCount() const { return static_cast<int>(m_fields.size()); }
    CField* GetAt(int index) const { return index >= 0 && index < GetCount() ? m_fields[index].get() : nullptr; }
    auto begin() const { return m_fields.begin(); }
    auto end() const { return m_fields.end(); }
    int GetMaxId() const { return m_fields.empty() ? 0 : m_fields.back()->GetId(); }

    CField* FindById(int id) const;
    // Null for a field of another class too.
    CFieldHyper* FindHyperlink(int id) const { return dynamic_cast<CFieldHyper*>(FindById(id)); }
    CFieldRecord* FindInputField(int id) const { return dynamic_cast<CFieldRecord*>(FindById(id)); }
    // The name may have a selector, which counts from the last field backwards.
    CField* FindByName(std::wstring_view name) const;
    bool HasTopOfDocumentLink() const;

    // Gives the field the lowest free id and returns that.
    int Add(std::unique_ptr<CField> field);
    // Keeps the field's own id, as a fragment's copies and Undo need; Add takes over when that id is in use.
    int AddKeepingId(std::unique_ptr<CField> field);
    // These name a field that has no name, add it and return it. The two that touch the text
    // drop the field and return null without a line, and while the master pages are shown.
    CField* AddWithUniqueName(std::unique_ptr<CField> field);
    CField* AddFrameField(std::unique_ptr<CField> field, CFrame& frame);
    CField* CreateField(CTavoWordDoc& document, std::unique_ptr<CField> field, const CTextPos& position, bool relayout);
    CField* BeginField(CTavoWordDoc& document, std::unique_ptr<CField> field, const CTextPos& position);
    // Renames a field whose name another field of the list bears.
    void MakeNameUnique(CField& field);
    void Rename(CField& field, std::wstring_view name);

    // Takes the field out of the list; its cells stay in the text. Null when there is none.
    std::unique_ptr<CField> Detach(int id);
    // Leaves a new placeholder.
    void RemoveAll();
    // Replaces the fields by those of the other list, which is left without any.
    void MoveFrom(CFieldList& other);

    // Follows a hyperlink, unless the host objects. Other fields are ignored.
    static void OpenFieldTarget(CTavoWordDoc& document, const CField& field);
    static void OpenMailLink(CTavoWordDoc& document, std::wstring_view address);

    void Serialize(CRecordArchive& archive);

    // Changes whenever a field joins or leaves the list or is renamed, and differs between lists.
    std::uint64_t GetRevision() const { return m_revision; }

private:
    using Fields = std::vector<std::unique_ptr<CField>>;

    // The first field whose id is not below this one.
    Fields::const_iterator FindPlace(int id) const;
    void Insert(std::unique_ptr<CField> field);
    void UnlistName(const CField& field);

    void NoteChange();

    Fields m_fields;
    std::unordered_map<CString, std::set<int>> m_idsByName;
    std::uint64_t m_revision = 0;
};

// In a new window of the host's browser, or else of the system's.
void OpenUrlInBrowser(std::wstring_view url);
