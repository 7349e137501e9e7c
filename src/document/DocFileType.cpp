#include "document/DocFileType.h"

#include "framework/core/String.h"

namespace
{
struct KnownExtension
{
    std::wstring_view extension;
    DocFileType type;
    bool countsOverHttp; // otherwise an "http://" address that ends so is taken for a web page
};

constexpr KnownExtension kKnownExtensions[] = {
    {L".tvd", DocFileType::Native, true},        {L".tvs", DocFileType::Native, true},
    {L".hwp", DocFileType::Hwp, true},           {L".hwt", DocFileType::Hwp, true},
    {L".doc", DocFileType::Word, true},          {L".txt", DocFileType::Text, true},
    {L".htm", DocFileType::Html, true},          {L".html", DocFileType::Html, true},
    {L".xls", DocFileType::Workbook, false},     {L".gul", DocFileType::Gul, false},
    {L".ppt", DocFileType::Presentation, false}, {L".pdf", DocFileType::Pdf, false},
    {L".hwd", DocFileType::Approval, false},     {L".hgn", DocFileType::Approval, false},
    {L".mht", DocFileType::Mht, false},          {L".mhtml", DocFileType::Mht, false},
    {L".docx", DocFileType::Docx, false},        {L".pptx", DocFileType::Pptx, false},
    {L".eml", DocFileType::Mht, false}, // a mail message is MIME as a web archive is
};

bool IsAddressOf(std::wstring_view scheme, std::wstring_view text)
{
    return text.size() > scheme.size() && StartsWithNoCase(text, scheme);
}
} // namespace

DocFileType GetFileTypeFromPath(std::wstring_view pathOrAddress)
{
    const bool isHttp = IsAddressOf(L"http://", pathOrAddress);
    for (const KnownExtension& known : kKnownExtensions)
    {
        if (EndsWithNoCase(pathOrAddress, known.extension) && (known.countsOverHttp || !isHttp))
            return known.type;
    }
    // A secure address whose tail names no known type is read as a web page, as a plain one is: the text reader reads
    // nothing from an address, so taking it as text would open an empty untitled document.
    return isHttp || IsAddressOf(L"https://", pathOrAddress) ? DocFileType::Html : DocFileType::Text;
}

bool HasWriter(DocFileType type)
{
    using enum DocFileType;
    return type == Native || type == Html || type == Hwp || type == Word || type == Text || type == Mht;
}
