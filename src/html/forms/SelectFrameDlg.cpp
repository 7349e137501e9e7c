#include "html/forms/SelectFrameDlg.h"

#include "framework/core/File.h"
#include "framework/core/Module.h"
#include "html/reader/TagAttrList.h"
#include "net/Urls.h"
#include "resources/ids/FormsIds.h"

namespace
{
constexpr int kNameColumn = 0;
constexpr int kPathColumn = 1;
constexpr int kNameColumnWidth = 100;
constexpr int kPathColumnMargin = 104;

bool StartsWithWord(std::wstring_view text, std::wstring_view word)
{
    return text.size() >= word.size() && EqualsNoCase(text.substr(0, word.size()), word);
}

bool IsSeparator(wchar_t unit)
{
    return unit == L'/' || unit == L'\\';
}

// The base without its last segment; a base without a separator stays as it is.
CString DropLastSegment(CString base)
{
    base.TrimRight(L"/\\");
    const int cut = std::max(base.ReverseFind(L'/'), base.ReverseFind(L'\\'));
    if (cut >= 0)
        base.Truncate(cut + 1);
    return base;
}
} // namespace

CSelectFrameDlg::CSelectFrameDlg(CWindow parent, const CString& pageFile, const CString& baseAddress,
                                 const CString& shownAddress)
    : CDialog(IDD_SELECT_FRAME, parent), m_currentText(shownAddress), m_shownAddress(shownAddress),
      m_baseAddress(baseAddress), m_pageFile(pageFile)
{
}

bool CSelectFrameDlg::ReadFrameset()
{
    const std::optional<ByteVector> bytes = ReadFileBytes(m_pageFile);
    if (!bytes)
        return false;
    return ScanFrameset(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

// Frame sets may nest: only the end of the outermost one ends the region.
bool CSelectFrameDlg::ScanFrameset(std::string_view text)
{
    m_frameSources.clear();
    m_frameNames.clear();
    bool inTag = false;
    bool inScript = false;
    int framesetDepth = 0;
    int tagCount = 0;
    std::wstring tagText;
    for (const char byte : text)
    {
        if (byte == '<')
        {
            inTag = true;
            continue;
        }
        if (byte != '>')
        {
            if (inTag)
                tagText += static_cast<wchar_t>(static_cast<unsigned char>(byte));
            continue;
        }
        inTag = false;
        const std::wstring_view tag = Trimmed(tagText);
        if (framesetDepth > 0 && StartsWithWord(tag, L"/frameset"))
            --framesetDepth;
        else if (StartsWithWord(tag, L"frameset ") || (framesetDepth > 0 && EqualsNoCase(tag, L"frameset")))
            ++framesetDepth;
        else if (inScript)
            inScript = !StartsWithWord(tag, L"/script");
        else if (StartsWithWord(tag, L"script "))
            inScript = true;
        else if (framesetDepth > 0)
        {
            const CTagAttrList attributes(tag);
            ++tagCount;
            if (EqualsNoCase(attributes.GetTagName(), L"frame"))
            {
                m_frameSources.push_back(attributes.GetValue(L"src"));
                m_frameNames.push_back(attributes.GetValue(L"name"));
            }
        }
        tagText.clear();
    }
    return tagCount > 0;
}

CString CSelectFrameDlg::ResolveSource(const CString& source) const
{
    const bool isWeb = StartsWithNoCase(source, L"http://") || StartsWithNoCase(source, L"https://");
    const bool isDrive = source[1] == L':' && IsSeparator(source[2]);
    if (source.GetLength() > 3 && (isWeb || isDrive))
        return source;

    const auto isDotted = [](const CString& text) {
        return text.StartsWith(L"./") || text.StartsWith(L".\\") || text.StartsWith(L"../") || text.StartsWith(L"..\\");
    };
    if (isDotted(source))
    {
        CString rest = source;
        CString base = m_baseAddress;
        while (isDotted(rest))
        {
            if (rest[0] == L'.' && rest[1] == L'.')
            {
                rest.Delete(0, 3);
                base = DropLastSegment(base);
            }
            else
                rest.Delete(0, 2);
        }
        return base + rest;
    }
    if (IsSeparator(source[0]))
    {
        const std::optional<UrlParts> url = ParseUrl(m_baseAddress);
        if (url && url->service == UrlService::Http)
            return L"http://" + url->server + source;
        if (url && url->service == UrlService::Https)
            return L"https://" + url->server + source;
        return (url ? url->server : CString()) + source;
    }
    return m_baseAddress + source;
}

CString CSelectFrameDlg::GetFirstFramePath() const
{
    const auto named = std::ranges::find_if(m_frameSources, [](const CString& source) { return !source.IsEmpty(); });
    return named == m_frameSources.end() ? CString() : ResolveSource(*named);
}

void CSelectFrameDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Control(dx, IDC_SELECT_FRAME_LIST, m_list);
    DDX_Text(dx, IDC_SELECT_FRAME_CURRENT, m_currentText);
}

bool CSelectFrameDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(kNameColumn, LoadText(IDS_FRAME_NAME), LVCFMT_LEFT, kNameColumnWidth);
    m_list.InsertColumn(kPathColumn, LoadText(IDS_FRAME_PATH), LVCFMT_LEFT,
                        m_list.GetWindowRect().Width() - kPathColumnMargin);
    m_resolvedPaths.clear();
    for (size_t index = 0; index < m_frameSources.size(); ++index)
    {
        const int item = m_list.InsertItem(static_cast<int>(index), CString());
        const CString& name = m_frameNames[index];
        m_list.SetItemText(item, kNameColumn, name.IsEmpty() ? LoadText(IDS_FRAME_UNTITLED) : name);
        const CString& source = m_frameSources[index];
        m_resolvedPaths.push_back(source.IsEmpty() ? CString() : ResolveSource(source));
        m_list.SetItemText(item, kPathColumn, source.IsEmpty() ? LoadText(IDS_FRAME_NO_PATH) : m_resolvedPaths.back());
    }
    m_list.SendMessage(LVM_SETSELECTIONMARK, 0, 0);
    return true;
}

// A frame without a source gives an empty path, which opens nothing.
void CSelectFrameDlg::OnOK()
{
    const int item = m_list.GetSelectedItem();
    if (item < 0 || item >= static_cast<int>(m_resolvedPaths.size()))
        return;
    m_selectedPath = m_resolvedPaths[item];
    EndDialog(IDOK);
}
