// The file types that the Open and Save As dialogs offer.

#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
#include "resources/ids/DocumentIds.h"

namespace
{
constexpr int kShortestExtension = 3;

// An entry is a description, "|" and patterns that are separated by ";".
using Entries = std::vector<CString>;

// An entry is found by a whole pattern, and the first such entry wins: a search for the text ".doc" inside the
// entries would also match "*.docx" and preselect the newer Word format for a control whose default is ".doc".
std::optional<int> FindEntryOf(std::wstring_view extension, const Entries& entries, int firstIndex)
{
    if (CountOf(extension) < kShortestExtension)
        return std::nullopt;
    const CString wanted = CString(L"*.") + extension;
    for (int index = firstIndex; index < CountOf(entries); ++index)
    {
        const CString patterns = entries[index].Mid(entries[index].Find(L'|') + 1);
        for (const CString& pattern : Split(patterns, L';'))
        {
            if (EqualsNoCase(pattern, wanted))
                return index;
        }
    }
    return std::nullopt;
}

CString MakeAllDocumentsEntry(bool withTvs, bool withMht)
{
    std::vector<CString> extensions = {L".tvd",  L".htm", L".html", L".txt", L".doc",
                                       L".docx", L".gul", L".hwp",  L".xls"};
    if (withTvs)
        extensions.insert(extensions.begin() + 1, L".tvs");
    if (withMht)
        extensions.insert(extensions.end(), {L".mht", L".mhtml"});
    return LoadText(IDS_FILTER_ALL_DOCUMENTS) + L" (" + Join(extensions, L";") + L")|*" + Join(extensions, L";*") +
           L';';
}

// The extension under which a document of this type is offered to be saved. A type that none of the save entries
// writes has none: the dialog then offers the native format, since web pages would lose much of such a file.
std::wstring_view GetSaveExtension(DocFileType type, bool withMht)
{
    switch (type)
    {
    case DocFileType::Native: return L"tvd";
    case DocFileType::Html: return L"htm";
    case DocFileType::Text: return L"txt";
    case DocFileType::Word: return L"doc";
    case DocFileType::Hwp: return L"hwp";
    case DocFileType::Mht: return withMht ? L"mht" : L"htm";
    default: return {};
    }
}
} // namespace

FileFilter CTavoWordDoc::BuildOpenFilter(std::wstring_view defaultExtension) const
{
    const bool withTvs = m_customerCode == CustomerCode::Edition10;
    const bool withMht = GetEditorOptions().mime.mhtOpenFilter;

    Entries entries = {MakeAllDocumentsEntry(withTvs, withMht),
                       LoadText(IDS_FILTER_NATIVE) + (withTvs ? L";*.tvs" : L""), LoadText(IDS_FILTER_HTML)};
    if (withMht)
        entries.push_back(LoadText(IDS_FILTER_MHT));
    for (const UINT id : {IDS_FILTER_HWP, IDS_FILTER_WORD, IDS_FILTER_DOCX, IDS_FILTER_EXCEL, IDS_FILTER_GUL,
                          IDS_FILTER_TEXT, IDS_FILTER_ALL_FILES})
        entries.push_back(LoadText(id));
    return {Join(entries, L"|") + L"||", FindEntryOf(defaultExtension, entries, 1)};
}

FileFilter CTavoWordDoc::BuildSaveFilter(std::wstring_view defaultExtension) const
{
    const bool withMht = GetEditorOptions().mime.mhtSaveFilter;

    Entries entries = {LoadText(IDS_FILTER_NATIVE), LoadText(IDS_FILTER_HTML)};
    if (withMht)
        entries.push_back(LoadText(IDS_FILTER_MHT));
    for (const UINT id : {IDS_FILTER_HWP, IDS_FILTER_WORD, IDS_FILTER_TEXT})
        entries.push_back(LoadText(id));

    std::optional<int> index = FindEntryOf(defaultExtension, entries, 0);
    if (!index)
        index = FindEntryOf(GetSaveExtension(m_fileType, withMht), entries, 0);
    return {Join(entries, L"|") + L"||", index};
}
