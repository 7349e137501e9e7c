#include "editsvc/clipboard/FormatMapper.h"

#include "document/TavoWordDoc.h"
#include "editsvc/clipboard/ClipboardData.h"
#include "editsvc/lists/ListDefArray.h"
#include "model/format/FontTable.h"
#include "model/format/StyleSheet.h"
#include "model/text/Line.h"

namespace
{

template <class Compute>
int Remember(std::unordered_map<int, int>& known, int key, Compute compute)
{
    if (const auto found = known.find(key); found != known.end())
        return found->second;
    const int value = compute();
    return known[key] = value;
}

} // namespace

void CFormatMapper::Map(CLine& line)
{
    line.SetParaFormatIndex(MapParaFormat(line.GetParaFormatIndex()));
    line.SetListDefNumber(MapList(line.GetListDefNumber()));
    line.SetStyleId(MapStyle(line.GetStyleId()));
    for (CCharCell& cell : line.GetCells())
        cell.formatIndex = static_cast<std::uint16_t>(MapCharFormat(cell.formatIndex));
}

int CFormatMapper::MapParaFormat(int index)
{
    return Remember(m_paraFormats, index,
                    [&] { return m_doc.GetParaFormats().FindOrAdd(m_fragment.paraFormats->GetAt(index)); });
}

int CFormatMapper::MapCharFormat(int index)
{
    const auto findOrAdd = [&] {
        CCharFormat format = m_fragment.charFormats->GetAt(index);
        for (std::uint16_t* font : {&format.wideFont, &format.latinFont})
            *font = m_doc.GetFonts().FindOrAdd(m_fragment.fonts->GetAt(*font));
        format.charStyle = static_cast<std::uint16_t>(MapStyle(format.charStyle));
        return m_doc.GetCharFormats().FindOrAdd(format);
    };
    return Remember(m_charFormats, index, findOrAdd);
}

int CFormatMapper::MapList(int number)
{
    const CListDef* def = m_fragment.listDefs && number > 0 ? m_fragment.listDefs->GetDef(number - 1) : nullptr;
    return def ? Remember(m_lists, number, [&] { return m_doc.GetListDefs().FindOrAdd(*def) + 1; }) : 0;
}

// A new style brings along the styles that it is based on and followed by.
int CFormatMapper::MapStyle(int id)
{
    CStyleSheet& styles = m_doc.GetStyles();
    std::vector<int> added;
    const int mapped = FindOrAddStyle(id, added);
    for (std::size_t next = 0; next < added.size(); ++next)
    {
        const CStyle& source = *m_fragment.styles->FindById(added[next]);
        CStyle& style = *styles.FindById(m_styles[source.id]);
        const int parent = FindOrAddStyle(source.basedOnId, added);
        const int follower = FindOrAddStyle(source.nextId, added);
        style.basedOnId = styles.IsDerivedFrom(parent, style.id) ? 0 : parent;
        style.nextId = follower != 0 ? follower : style.id;
        // Only the new styles take their fonts from the fragment: the others keep what was chosen for them, which
        // their face-name texts need not hold.
        for (std::uint16_t CCharFormat::*font : {&CCharFormat::wideFont, &CCharFormat::latinFont})
            style.charFormat.*font = m_doc.GetFonts().FindOrAdd(m_fragment.fonts->GetAt(source.charFormat.*font));
    }
    return mapped;
}

// A style that the document lacks is added without a parent, and its id in the fragment is noted in `added`.
int CFormatMapper::FindOrAddStyle(int id, std::vector<int>& added)
{
    const auto findOrAdd = [&] {
        const CStyle* source = id > 0 ? m_fragment.styles->FindById(id) : nullptr;
        if (!source)
            return 0;
        if (const CStyle* namesake = m_doc.GetStyles().FindByName(source->name))
            return namesake->id;
        CStyle copy = *source;
        copy.basedOnId = 0;
        const int newId = m_doc.GetStyles().Add(copy);
        if (newId != 0)
            added.push_back(id);
        return newId;
    };
    return Remember(m_styles, id, findOrAdd);
}
