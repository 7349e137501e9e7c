#pragma once

class CClipboardData;
class CLine;
class CTavoWordDoc;

// Finds, or adds, in a document the formats, lists and styles of a fragment that was copied from another. The fragment
// must have its tables, which stay as they are.
class CFormatMapper
{
public:
    CFormatMapper(CTavoWordDoc& doc, const CClipboardData& fragment) : m_doc(doc), m_fragment(fragment) {}

    // Rebinds the line's paragraph format, list and style, and the formats of its cells.
    void Map(CLine& line);

private:
    // From the fragment's indexes or ids to the document's.
    using IndexMap = std::unordered_map<int, int>;

    int MapParaFormat(int index);
    int MapCharFormat(int index);
    int MapList(int number);
    int MapStyle(int id);
    int FindOrAddStyle(int id, std::vector<int>& added);

    CTavoWordDoc& m_doc;
    const CClipboardData& m_fragment;
    IndexMap m_paraFormats;
    IndexMap m_charFormats;
    IndexMap m_lists;
    IndexMap m_styles;
};
