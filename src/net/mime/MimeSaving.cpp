#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "framework/net/ZoneMark.h"
#include "model/InputBudget.h"
#include "model/util/Charset.h"
#include "net/Paths.h"
#include "net/mime/MimeParser.h"
#include "net/mime/TextCodecs.h"

namespace
{
constexpr int kLongestPath = 260;
constexpr wchar_t kLastByte = 0xFF;
constexpr std::wstring_view kCidPrefix = L"cid:";
// The parts that one folder holds before the next go into a subfolder. Finding or making a name in a folder can cost
// a walk over all its entries, so a message of many parts would otherwise cost the square of their count.
constexpr int kPartsPerFolder = 128;
constexpr std::wstring_view kGeneratedPartTitle = L"tvword";

CString ExtensionForMediaType(const CString& mediaType)
{
    static constexpr std::pair<std::wstring_view, std::wstring_view> kExtensions[] = {
        {L"text/plain", L".txt"},      {L"text/html", L".htm"},       {L"image/gif", L".gif"},
        {L"image/jpeg", L".jpg"},      {L"image/png", L".png"},       {L"image/bmp", L".bmp"},
        {L"application/tvs", L".tvs"}, {L"application/tvd", L".tvd"}, {L"image/tiff", L".tif"},
    };
    for (const auto& [type, extension] : kExtensions)
    {
        if (EqualsNoCase(mediaType, type))
            return CString(extension);
    }
    return L".none";
}

bool IsDeviceName(const CString& name)
{
    const CString base = ToUpper(name.Left(name.Find(L'.') < 0 ? name.GetLength() : name.Find(L'.')).Trim());
    if (base == L"CON" || base == L"PRN" || base == L"AUX" || base == L"NUL")
        return true;
    // The system takes the superscript digits of code page 1252 for digits here too.
    return base.GetLength() == 4 && (base.StartsWith(L"COM") || base.StartsWith(L"LPT")) &&
           CString(L"123456789\u00B9\u00B2\u00B3").Contains(base[3]);
}

// The last component of a name from the message, with what file names cannot hold as "_"; empty when nothing
// usable is left, so that a generated name is used.
CString MakeSafeFileName(const CString& name)
{
    CString safe = WithoutDirectionMarks(
        name.View().substr(static_cast<size_t>(std::max(name.ReverseFind(L'\\'), name.ReverseFind(L'/')) + 1)));
    for (int index = 0; index < safe.GetLength(); ++index)
    {
        if (safe[index] < L' ' || CString(L":*?\"<>|").Contains(safe[index]))
            safe.SetAt(index, L'_');
    }
    safe.TrimRight(L". ");
    if (safe.IsEmpty() || safe == L"." || safe == L".." || IsDeviceName(safe))
        return {};
    return safe;
}

// A generated name in the path's folder, with the path's extension; empty when none can be had.
CString MakeFreshPathBeside(const CString& path)
{
    const int slash = path.ReverseFind(L'\\');
    if (slash < 0)
        return {};
    const CString folder = path.Left(slash);
    const CString name = path.Mid(slash + 1);
    const int dot = name.ReverseFind(L'.');
    const CString title = GetUniqueTempName(folder);
    return title.IsEmpty() ? title : folder + L'\\' + title + (dot < 0 ? CString() : name.Mid(dot));
}

CString WithoutAngles(CString id)
{
    id.Trim();
    if (id.StartsWith(L"<"))
        id.Delete(0);
    if (id.EndsWith(L">"))
        id.Truncate(id.GetLength() - 1);
    return id;
}

// Depth first: a multipart part leads to its first child, a leaf to its next sibling or that of an ancestor.
CMimePart* NextPart(const CMimePart* part)
{
    if (CMimePart* child = part->FirstChild())
        return child;
    for (; part; part = part->GetParent())
    {
        if (CMimePart* next = part->GetNext())
            return next;
    }
    return nullptr;
}

UINT CodePageOfCharset(const CString& charset)
{
    const UINT codePage = GetInstalledCodePage(CharsetToCodePage(charset));
    return codePage ? codePage : CP_UTF8;
}

// How much of a body is decoded at a time: a large attachment goes to its file piece by piece.
constexpr size_t kDecodedPieceChars = 1u << 16;

// Where a piece of quoted-printable text that should end near `end` may end: behind a printable ASCII character that
// is no "=" and not the second behind an "=", so that no escape, soft line break or run of line ends goes on past it,
// and no character is split that becomes escapes of its own. The end of the text when there is no such place.
size_t QuotedPrintablePieceEnd(std::wstring_view text, size_t end)
{
    for (; end < text.size(); ++end)
    {
        const wchar_t last = text[end - 1];
        if (last > L' ' && last <= L'~' && last != L'=' && text[end - 2] != L'=')
            return end;
    }
    return text.size();
}

// Characters above 0xFF in quoted-printable text become escapes of their bytes in the part's charset.
CString EscapeWideCharacters(std::wstring_view text, const CString& charset)
{
    CString escaped;
    for (size_t index = 0; index < text.size(); ++index)
    {
        if (text[index] <= kLastByte)
        {
            escaped += text[index];
            continue;
        }
        const size_t length = IS_HIGH_SURROGATE(text[index]) && index + 1 < text.size() ? 2 : 1;
        for (const char byte : EncodeText(text.substr(index, length), CodePageOfCharset(charset)))
            escaped.AppendFormat(L"=%02X", static_cast<uint8_t>(byte));
        index += length - 1;
    }
    return escaped;
}

bool WriteUtf16File(const CString& path, const CString& text)
{
    std::string bytes = "\xFF\xFE";
    bytes += AsChars(AsBytes(text.View()));
    return WriteFileBytes(path, AsBytes(bytes));
}

// A page that its part does not label is read by its META tag.
CString DecodeHtml(const ByteVector& file, const CString& charset)
{
    const std::string_view bytes = AsChars(file);
    if (const UINT codePage = CharsetToCodePage(charset))
        return DecodeCodePageText(bytes, codePage);
    // A META tag that could be read in eight bits is no UTF-16 page, whatever it says.
    const UINT named = DetectMetaCharset(bytes);
    return DecodeCodePageText(bytes, named == kCodePageUtf16 || named == kCodePageUtf16BigEndian ? 0 : named);
}

// The letters and digits of a transfer encoding's name, in lower case: "Quoted-Printable;" and "quoted-printable" are
// one encoding, and so are "7-bit" and "7bit".
CString EncodingLetters(std::wstring_view name)
{
    CString letters;
    for (const wchar_t unit : name)
    {
        if (IsAsciiDigit(unit) || (unit >= L'a' && unit <= L'z') || (unit >= L'A' && unit <= L'Z'))
            letters += static_cast<wchar_t>(unit | 0x20);
    }
    return letters;
}

// Whether the document shows the part as it is: a page, or plain text.
bool IsShownAsText(const CMimePart& part)
{
    return part.GetContentType() == L"text/plain";
}
} // namespace

void CMimePart::SetFolder(const CString& folder)
{
    if (!IsMultipart())
        m_folder = folder;
}

void CMimePart::SetFilePath(const CString& path, const CString& generatedTitle)
{
    if (IsMultipart())
        return;
    if (!path.IsEmpty())
    {
        m_filePath = path;
        return;
    }
    const auto fits = [this](const CString& name) {
        return name.GetLength() + m_folder.GetLength() + 1 < kLongestPath;
    };
    CString name = fits(m_header.filename) ? MakeSafeFileName(m_header.filename) : CString();
    if (name.IsEmpty() && fits(m_header.name))
        name = MakeSafeFileName(m_header.name);
    if (name.IsEmpty())
        name = (generatedTitle.IsEmpty() ? GetUniqueTempName(m_folder) : generatedTitle) +
               ExtensionForMediaType(m_header.mediaType);
    if (EndsWithNoCase(name, L".tvs"))
        name = name.Left(name.GetLength() - 4) + L".tvd";
    m_filePath = m_folder + L'\\' + name;
}

void CMimePart::MakeFilePath(const CString& folder, const CString& generatedTitle)
{
    SetFolder(folder);
    SetFilePath({}, generatedTitle);
}

bool CMimePart::IsBodyEncoded() const
{
    const CString encoding = EncodingLetters(m_header.transferEncoding);
    return encoding == L"base64" || encoding == L"quotedprintable";
}

size_t CMimePart::GetDecodedSizeEstimate() const
{
    const size_t length = m_body.size();
    return EncodingLetters(m_header.transferEncoding) == L"base64" ? length / 4 * 3 : length;
}

void CMimePart::DecodeBodyInto(CStream& file) const
{
    const CString encoding = EncodingLetters(m_header.transferEncoding);
    if (encoding == L"base64")
    {
        CBase64Decoder decoder;
        ByteVector bytes;
        for (size_t start = 0; start < m_body.size() && !decoder.IsFinished(); start += kDecodedPieceChars)
        {
            bytes.clear();
            decoder.Decode(m_body.substr(start, kDecodedPieceChars), bytes);
            file.WriteBytes(bytes);
        }
        return;
    }
    if (encoding == L"quotedprintable")
    {
        for (size_t start = 0; start < m_body.size();)
        {
            const size_t end = QuotedPrintablePieceEnd(m_body, start + kDecodedPieceChars);
            const std::wstring_view piece = m_body.substr(start, end - start);
            const CString escaped = EscapeWideCharacters(piece, m_charset);
            ByteVector bytes(static_cast<size_t>(escaped.GetLength()) + 1);
            const int count = QuotedPrintableDecode(escaped, bytes, QpMalformed::KeepLiteral);
            file.Write(bytes.data(), static_cast<size_t>(std::max(count, 0)));
            // The decoding ends at a zero character.
            if (piece.find(L'\0') != std::wstring_view::npos)
                return;
            start = end;
        }
        return;
    }
    // 7bit, 8bit, binary, and any name that mail programs make up: the body as it stands. Characters above 0xFF came
    // from a host that passed text: they are written in the part's charset.
    if (!std::ranges::all_of(m_body, [](wchar_t unit) { return unit <= kLastByte; }))
    {
        file.WriteText(EncodeText(m_body, CodePageOfCharset(m_charset)));
        return;
    }
    std::string bytes;
    for (size_t start = 0; start < m_body.size(); start += kDecodedPieceChars)
    {
        const std::wstring_view piece = m_body.substr(start, kDecodedPieceChars);
        bytes.resize(piece.size());
        std::ranges::transform(piece, bytes.begin(), [](wchar_t unit) { return static_cast<char>(unit); });
        file.WriteText(bytes);
    }
}

// The body into a file that must not be there yet: no value when something is there, false when the writing failed.
// The file is new in a folder of the message's own, so that nothing reads it before it is whole; a file left half
// written is removed.
std::optional<bool> CMimePart::WriteNewFile(const CString& path) const
{
    try
    {
        CFile file(path, FileMode::CreateNew);
        try
        {
            DecodeBodyInto(file);
        }
        catch (const CFileException&)
        {
            file.Close();
            DeleteFileW(path.c_str());
            return false;
        }
        return true;
    }
    catch (const CFileException& error)
    {
        const DWORD code = error.GetSystemError();
        if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS || code == ERROR_ACCESS_DENIED)
            return std::nullopt;
        return false;
    }
}

bool CMimePart::SaveToFile(CMimeParser* parser)
{
    if (IsMultipart())
    {
        for (CMimePart* child = FirstChild(); child; child = child->GetNext())
            child->SaveToFile(parser);
        return true;
    }
    if (m_filePath.IsEmpty())
        return false;
    // The folders are fresh, so a file that is there already is another part's, reached under another spelling of
    // its name (its short name, say), or a folder of this message: neither is written over.
    std::optional<bool> written = WriteNewFile(m_filePath);
    if (!written)
    {
        m_filePath = MakeFreshPathBeside(m_filePath);
        written = !m_filePath.IsEmpty() && WriteNewFile(m_filePath).value_or(false);
    }
    if (!*written)
        return false;
    m_filePath = GetFullPath(m_filePath);
    if (parser && EqualsNoCase(Trimmed(m_header.dispositionType), L"attachment"))
    {
        // What the user may open or save from the message carries the mark of a download. Where the system can keep
        // none, the file is still the message's and is listed.
        MarkAsFromInternet(m_filePath);
        parser->AddAttachment(m_filePath);
    }
    return true;
}

bool CMimeParser::SaveParts(const CString& folder)
{
    if (!m_main)
        return false;
    // Refused before a file is written.
    size_t decoded = 0;
    for (CMimePart* part = m_root.get(); part; part = NextPart(part))
    {
        if (!part->IsMultipart())
            decoded += part->GetDecodedSizeEstimate();
    }
    CheckInputBound(decoded, InputBudget::kMaxDecodedBytes, InputBound::DecodedBytes);
    const CTempFolderClaim claim = folder.IsEmpty() ? GetTempHtmlFolder() : CTempFolderClaim();
    const CString& mainFolder = folder.IsEmpty() ? claim.GetPath() : folder;
    if (mainFolder.IsEmpty())
        return false;
    m_main->MakeFilePath(mainFolder);
    const CString& path = m_main->GetFilePath();
    const int slash = path.ReverseFind(L'\\');
    if (slash < 0)
        return false;
    const CString name = path.Mid(slash + 1);
    const int dot = name.ReverseFind(L'.');
    m_htmlFolder = path.Left(slash);
    m_resourceFolder = m_htmlFolder + L'\\' + (dot < 0 ? name : name.Left(dot)) + L".files";
    if (!PrepareFilesFolder())
        return false;
    m_attachments.RemoveAll();
    if (m_root.get() == m_main)
        return m_main->SaveToFile(this);
    // The siblings are saved whatever becomes of one of them; the main part decides.
    for (CMimePart* part = m_root.get(); part; part = NextPart(part))
    {
        if (!part->IsMultipart() && part != m_main)
            part->SaveToFile(this);
    }
    return m_main->SaveToFile(this);
}

bool CMimeParser::PrepareFilesFolder()
{
    if (!m_multipart)
        return true;
    bool folderReady = false;
    std::unordered_set<CString> given;
    // The number to try first for a path, in lower case: those below it are given already.
    std::unordered_map<CString, int> nextNumber;
    int placed = 0;
    CString folder = m_resourceFolder;
    for (CMimePart* part = m_root.get(); part; part = NextPart(part))
    {
        if (part->IsMultipart() || part == m_main)
            continue;
        if (!folderReady)
        {
            if (!FolderExists(m_resourceFolder))
            {
                DeleteFileW(m_resourceFolder.c_str());
                if (!CreateDirectoryW(m_resourceFolder.c_str(), nullptr))
                    return false;
            }
            folderReady = true;
        }
        if (placed > 0 && placed % kPartsPerFolder == 0)
            folder = MakePartsSubfolder(placed / kPartsPerFolder, given);
        ++placed;
        // A part without a name of its own is numbered as a temporary file is: the folder is the message's own, and
        // the names given below are checked against each other.
        part->MakeFilePath(folder, CString(kGeneratedPartTitle) + CString::FromInt(placed));
        const CString path = part->GetFilePath();
        const int slash = path.ReverseFind(L'\\');
        const int dot = path.ReverseFind(L'.');
        const int split = dot > slash ? dot : path.GetLength();
        CString unique = path;
        int& number = nextNumber[ToLower(path)];
        number = std::max(number, 1);
        for (; given.contains(ToLower(unique)); ++number)
            unique = CString::Formatted(L"%s(%d)%s", path.Left(split), number, path.Mid(split));
        given.insert(ToLower(unique));
        if (unique != path)
            part->SetFilePath(unique);
    }
    return true;
}

// A new subfolder of the resource folder, for the parts from the number'th group on; the resource folder itself when
// none can be made.
CString CMimeParser::MakePartsSubfolder(int number, std::unordered_set<CString>& given) const
{
    CString subfolder = m_resourceFolder + L'\\' + CString::FromInt(number);
    // A part of the message may have taken the name.
    while (given.contains(ToLower(subfolder)))
        subfolder += L'_';
    if (!CreateDirectoryW(subfolder.c_str(), nullptr))
        return m_resourceFolder;
    given.insert(ToLower(subfolder));
    return subfolder;
}

CString CMimeParser::FindPartPathByCid(std::wstring_view contentId) const
{
    for (const CMimePart* part = m_root.get(); part; part = NextPart(part))
    {
        const CString id = WithoutAngles(part->GetHeader().contentId);
        if (!part->IsMultipart() && !id.IsEmpty() && EqualsNoCase(id, contentId))
            return part->GetFilePath();
    }
    return {};
}

bool CMimeParser::WriteHtmlPart()
{
    return WriteHtml(nullptr);
}

bool CMimeParser::WriteHtmlPart(CString& result)
{
    return WriteHtml(&result);
}

bool CMimeParser::WriteHtml(CString* result)
{
    if (!m_main)
        return false;
    if (IsShownAsText(*m_main))
        return WriteTextPart(result);
    if (IsMainPicture())
        return WritePicturePage(result);
    if (m_main->GetContentType() != L"text/html")
        return true;
    const std::optional<ByteVector> file = ReadFileBytes(m_main->GetFilePath());
    if (!file)
        return false;
    const CString html = DecodeHtml(*file, m_main->GetCharset());
    // An empty part is an empty page.
    if (html.IsEmpty() && !file->empty())
        return false;

    std::unordered_map<CString, CString> pathById;
    for (const CMimePart* part = m_root.get(); part; part = NextPart(part))
    {
        const CString id = ToLower(WithoutAngles(part->GetHeader().contentId));
        if (!part->IsMultipart() && !id.IsEmpty())
            pathById.emplace(id, part->GetFilePath());
    }
    // One pass; a reference ends at its closing quote, so that "img1" leaves "img10" alone.
    CString text;
    text.GetBuffer(html.GetLength() + html.GetLength() / 8);
    text.ReleaseBuffer(0);
    int longestId = 0;
    for (const auto& [id, path] : pathById)
        longestId = std::max(longestId, id.GetLength());
    int copied = 0;
    // The quote that ends the references between the last one and it, so that no stretch of text is searched twice.
    int quote = -1;
    for (int start = html.Find(kCidPrefix); start >= 0; start = html.Find(kCidPrefix, start + 1))
    {
        const int idStart = start + static_cast<int>(kCidPrefix.size());
        if (quote < idStart)
            quote = html.Find(L'"', idStart);
        if (quote < 0)
            break;
        if (quote - idStart > longestId)
            continue;
        const auto found = pathById.find(ToLower(html.Mid(idStart, quote - idStart)));
        if (found == pathById.end())
            continue;
        CString path = found->second;
        if (!result)
        {
            if (StartsWithNoCase(path, m_htmlFolder))
                path = path.Mid(m_htmlFolder.GetLength());
            if (path.StartsWith(L"\\") || path.StartsWith(L"/"))
                path.Delete(0);
            path = L"./" + path;
            path.Replace(L'\\', L'/');
        }
        text += html.Mid(copied, start - copied) + path;
        copied = quote;
        start = quote;
    }
    text += html.Mid(copied);
    if (result)
    {
        *result = std::move(text);
        return true;
    }
    return WriteUtf16File(m_main->GetFilePath(), text);
}

bool CMimeParser::WriteTextPart(CString* result)
{
    const std::optional<ByteVector> file = ReadFileBytes(m_main->GetFilePath());
    if (!file)
        return false;
    const CString text = DecodeCharsetText(AsChars(*file), m_main->GetCharset());
    if (result)
    {
        *result = PlainTextToHtml(text);
        return true;
    }
    return WriteUtf16File(m_main->GetFilePath(), text);
}

bool CMimeParser::IsMainText() const
{
    return m_main && IsShownAsText(*m_main);
}

bool CMimeParser::IsMainPicture() const
{
    return m_main && StartsWithNoCase(m_main->GetContentType(), L"image/");
}

// A message that is only a picture shows it, as a page shows its related pictures; its bytes are no text.
bool CMimeParser::WritePicturePage(CString* result)
{
    const CString& path = m_main->GetFilePath();
    CString source = path;
    if (!result)
    {
        source = L"./" + path.Mid(path.ReverseFind(L'\\') + 1);
        source.Replace(L'\\', L'/');
    }
    source.Replace(L"&", L"&amp;");
    source.Replace(L"\"", L"&quot;");
    source.Replace(L"<", L"&lt;");
    source.Replace(L">", L"&gt;");
    const CString page = L"<html><body><p><img src=\"" + source + L"\"></p></body></html>";
    if (result)
    {
        *result = page;
        return true;
    }
    const CString name = GetUniqueTempName(m_htmlFolder);
    if (name.IsEmpty())
        return false;
    m_picturePage = m_htmlFolder + L'\\' + name + L".htm";
    return WriteUtf16File(m_picturePage, page);
}

std::vector<CString> CMimeParser::GetAttachmentPaths() const
{
    std::vector<CString> paths;
    for (const CLocalFileEntry& entry : m_attachments)
        paths.push_back(entry.GetLocalPath());
    return paths;
}
