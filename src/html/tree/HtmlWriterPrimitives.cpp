#include "document/TavoWordDoc.h"
#include "framework/core/CodePage.h"
#include "html/tree/HtmlExport.h"
#include "html/tree/HtmlMemFile.h"
#include "model/format/FontTable.h"
#include "net/Paths.h"

namespace
{
constexpr std::wstring_view kLineEnd = L"\r\n";

CString& ExportBaseName()
{
    static CString name;
    return name;
}

bool IsOutsideParagraph()
{
    return g_nHtmlInlineDepth < 1;
}
} // namespace

void CHtmlMemFile::WriteAnsi(std::string_view text)
{
    WriteString(DecodeText(text, CP_ACP));
}

CString GetExportBaseName()
{
    return ExportBaseName();
}

void SetExportBaseName(const CString& name)
{
    ExportBaseName() = name;
}

CString BaseNameOfPath(std::wstring_view path)
{
    const size_t slash = path.rfind(L'\\');
    const std::wstring_view file = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
    const size_t dot = file.rfind(L'.');
    return dot == std::wstring_view::npos ? CString() : CString(file.substr(0, dot));
}

CString GetFontName(const CTavoWordDoc& document, int fontId)
{
    const CFontTable& fonts = document.GetFonts();
    const int index = fontId & 0xFFFF;
    return index < fonts.GetCount() ? fonts.GetFaceName(index) : CString();
}

CString StartTagText(HtmlTagId tag, std::wstring_view attributes, bool closing)
{
    CString text;
    if (IsOutsideParagraph() && tag != HtmlTagId::Html)
        text += kLineEnd;
    if (tag == HtmlTagId::P)
        ++g_nHtmlInlineDepth;
    text += closing ? L"</" : L"<";
    text += GetHtmlTagName(tag);
    if (!attributes.empty())
    {
        if (attributes.front() != L' ')
            text += L' ';
        text += attributes;
    }
    text += L'>';
    return text;
}

CString EndTagText(HtmlTagId tag)
{
    CString text;
    if (IsOutsideParagraph() && tag != HtmlTagId::Td && tag != HtmlTagId::Tr && tag != HtmlTagId::Script)
        text += kLineEnd;
    if (tag == HtmlTagId::P)
        --g_nHtmlInlineDepth;
    text += L"</";
    text += GetHtmlTagName(tag);
    text += L'>';
    return text;
}

void WriteStartTag(CHtmlMemFile& out, HtmlTagId tag, std::wstring_view attributes)
{
    out.WriteString(StartTagText(tag, attributes));
}

void WriteClosingStartTag(CHtmlMemFile& out, HtmlTagId tag, std::wstring_view attributes)
{
    out.WriteString(StartTagText(tag, attributes, true));
}

void WriteEndTag(CHtmlMemFile& out, HtmlTagId tag)
{
    out.WriteString(EndTagText(tag));
}

// ---- The same by tag number

CString StartTagText(int tag, const wchar_t* attributes, bool closing)
{
    return StartTagText(static_cast<HtmlTagId>(tag), attributes ? attributes : L"", closing);
}

CString EndTagText(int tag)
{
    return EndTagText(static_cast<HtmlTagId>(tag));
}

void WriteStartTag(CHtmlMemFile& out, int tag, const wchar_t* attributes)
{
    WriteStartTag(out, static_cast<HtmlTagId>(tag), attributes ? attributes : L"");
}

void WriteClosingStartTag(CHtmlMemFile& out, int tag, const wchar_t* attributes)
{
    WriteClosingStartTag(out, static_cast<HtmlTagId>(tag), attributes ? attributes : L"");
}

void WriteEndTag(CHtmlMemFile& out, int tag)
{
    WriteEndTag(out, static_cast<HtmlTagId>(tag));
}
