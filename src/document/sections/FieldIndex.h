#pragma once

#include "model/text/TextPos.h"

class CTavoWordDoc;

// Where the start of each named input field stands, in the order in which the host counts fields of one name: the
// body first, then the headers, footers and notes of each page, each through the text boxes and tables anchored in it.
// It is made again after any edit that may add, remove or reorder fields, and stays as it is when only the text
// inside one field changed; a place that the layout has moved is looked for again within its line.
class CFieldIndex
{
public:
    // The start marker of the field, counting `occurrence` fields of that name before it; none when there is none.
    std::optional<CTextPos> Find(CTavoWordDoc& document, const CString& name, int occurrence);
    // After an edit that only replaced the text inside one field, which held no field or object: the order holds.
    void KeepOrder(const CTavoWordDoc& document);

private:
    struct Place
    {
        int fieldId = 0;
        CLine* line = nullptr;
        int offset = 0;
    };

    bool IsCurrent(const CTavoWordDoc& document) const;
    void Build(CTavoWordDoc& document);
    Place* FindPlace(const CString& name, int occurrence);
    // False when the layout has taken the marker out of its line.
    bool Relocate(Place& place) const;
    bool HoldsField(const CTavoWordDoc& document, const CString& name, Place& place) const;

    std::unordered_map<CString, std::vector<Place>> m_placesByName;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> m_revisions; // of the lines and of the field list
};
