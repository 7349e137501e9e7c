#include "net/mime/MimeWriter.h"

#include "control/TavoXCtrl.h"
#include "document/AttachFileList.h"
#include "document/TavoWordDoc.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "framework/core/ScopeGuard.h"
#include "html/tree/HtmlSaveContext.h"
#include "model/util/Charset.h"
#include "net/CodePages.h"
#include "net/Paths.h"
#include "net/mime/TextCodecs.h"

namespace
{
constexpr std::wstring_view kCrLf = L"\r\n";
constexpr std::wstring_view kMimeVersion = L"MIME-Version: 1.0";
constexpr std::wstring_view kPreamble = L"This is a multi-part message in MIME format.";
constexpr std::wstring_view kBoundaryStart = L"----=_NextPart_";
constexpr int kBoundaryTailStart = 24;

CString MakeMailerLine()
{
    return L"X-Mailer: TavoWord ActiveX Control " + GetFileVersionString();
}

CString DrawBoundaryTail()
{
    constexpr std::wstring_view kDigits = L"0123456789ABCDEF";
    constexpr int kTailLength = 17;
    constexpr int kTailDot = 8;
    CString tail;
    for (int index = 0; index < kTailLength; ++index)
        tail += index == kTailDot ? L'.' : kDigits[static_cast<size_t>(rand() & 15)];
    return tail;
}

CString ContentTypeLine(const CString& type)
{
    return L"Content-Type: " + (type.IsEmpty() ? CString(L"application/octet-stream") : type) + L";";
}

bool IsEmptyFile(const CString& path)
{
    const std::optional<ByteVector> bytes = ReadFileBytes(path);
    return bytes && bytes->empty();
}

// One file by its name and its bytes, wherever it lies: the page may show a copy of the attached file.
bool IsSameFile(const CLocalFileEntry& picture, const CLocalFileEntry& attachment)
{
    if (ToLower(picture.GetFileName()) != ToLower(attachment.GetFileName()))
        return false;
    if (ToLower(picture.GetLocalPath()) == ToLower(attachment.GetLocalPath()))
        return true;
    const std::optional<ByteVector> shown = ReadFileBytes(picture.GetLocalPath());
    return shown && shown == ReadFileBytes(attachment.GetLocalPath());
}
} // namespace

CMimeWriter::CMimeWriter(CTavoWordDoc& document) : m_randomBase(rand())
{
    CTavoXCtrl* control = document.GetControl();
    if (!control)
        return;
    CHtmlSaveContext& context = control->GetSaveContext();
    CTavoXCtrl::HtmlText html;
    {
        const CScopedValue cid(context.picturesAsCid, true);
        html = control->GetHtmlText();
    }
    if (html.tempPath.IsEmpty())
        return;
    m_folder = std::move(html.folder);
    m_html = std::move(html.text);
    m_charset = context.exportCharset;
    m_related.AppendCopies(context.writtenFiles);
    // An entry that came with an opened file goes out only once the user has confirmed it.
    const CAttachFileList& attached = document.GetAttachments();
    std::vector<CString> confirmed;
    std::ranges::copy_if(attached, std::back_inserter(confirmed),
                         [&](const CString& path) { return attached.IsConfirmed(path); });
    AddAttachments(confirmed);
    JoinAttachedPictures();
    m_hasContent = true;
}

CMimeWriter::CMimeWriter(CString html, const CLocalFileList& related, std::span<const CString> attachments,
                         CString charset)
    : m_randomBase(rand()), m_charset(std::move(charset)), m_html(std::move(html))
{
    m_related.AppendCopies(related);
    AddAttachments(attachments);
    JoinAttachedPictures();
    m_hasContent = true;
}

void CMimeWriter::AddAttachments(std::span<const CString> paths)
{
    for (const CString& path : paths)
    {
        if (!path.IsEmpty() && FileExists(path))
            m_attachments.AddFile(path, path, true);
    }
}

// A received mail may show a picture and attach it in one part. Written as two parts of one name, it would read back
// as two files, and the attached one would be renamed to keep them apart; so the picture keeps one part, with its
// content id and its file name, and is no longer a part of its own among the attachments.
void CMimeWriter::JoinAttachedPictures()
{
    CLocalFileList separate;
    for (const CLocalFileEntry& attachment : m_attachments)
    {
        const auto picture = std::ranges::find_if(m_related, [&](const CLocalFileEntry& entry) {
            return !IsAttachedPicture(entry) && IsSameFile(entry, attachment);
        });
        if (picture != m_related.end())
            m_attachedPictures.insert(ToLower(picture->GetLocalPath()));
        else
            separate.AddCopy(attachment);
    }
    m_attachments = std::move(separate);
}

bool CMimeWriter::IsAttachedPicture(const CLocalFileEntry& entry) const
{
    return !entry.IsAttachment() && m_attachedPictures.contains(ToLower(entry.GetLocalPath()));
}

CString CMimeWriter::MakeBoundary(int counter)
{
    const CString tail = m_boundary.IsEmpty() ? DrawBoundaryTail() : m_boundary.Mid(kBoundaryTailStart);
    m_boundary = CString(kBoundaryStart) + CString::Formatted(L"%03X_", counter) +
                 CString::Formatted(L"%04X_", m_randomBase + counter) + tail;
    return m_boundary;
}

CString CMimeWriter::BuildHtmlPart() const
{
    // The label names the bytes as they are written: an unknown charset, or one that only a substitute could
    // write, gives way to UTF-8.
    const CString requested = ToLower(m_charset);
    const UINT codePage = LabelledCodePage(requested);
    const CString charset = codePage ? requested : CString(L"utf-8");
    std::wstring_view html = m_html.View();
    html = html.substr(0, html.find(L'\0'));
    std::string bytes = WideToHtmlCodePage(html, codePage ? codePage : CP_UTF8);
    if (codePage == CP_UTF8 || codePage == 0)
        bytes.insert(0, "\xEF\xBB\xBF");
    else if (codePage == kCodePageUtf16)
        bytes.insert(0, "\xFF\xFE");
    else if (codePage == kCodePageUtf16BigEndian)
        bytes.insert(0, "\xFE\xFF");
    CString part = L"Content-Type: text/html;\r\n\tcharset=\"" + charset + L"\"\r\n";
    part += L"Content-Transfer-Encoding: base64\r\n\r\n";
    part += Base64Encode(AsBytes(bytes));
    return part;
}

CString CMimeWriter::BuildFilePart(const CLocalFileEntry& entry) const
{
    // A name of Latin letters goes encoded too: mail headers hold only ASCII, and raw eight-bit letters in them
    // reach readers and servers in no charset that the message names, which garble or refuse them.
    const CString name = EncodeHeaderWord(entry.GetFileName(), m_charset);
    CString headers = ContentTypeLine(entry.GetContentType()) + kCrLf;
    headers += L"\tname=\"" + name + L"\"\r\n";
    headers += L"Content-Transfer-Encoding: base64\r\n";
    if (entry.IsAttachment() || IsAttachedPicture(entry))
        headers += L"Content-Disposition: attachment;\r\n\tfilename=\"" + name + L"\"\r\n";
    if (!entry.IsAttachment() && !entry.GetContentId().IsEmpty())
        headers += L"Content-ID: <" + entry.GetContentId() + L">\r\n";
    headers += kCrLf;
    const CString data = Base64EncodeFile(entry.GetLocalPath());
    if (data.IsEmpty())
        return IsEmptyFile(entry.GetLocalPath()) ? headers : CString();
    return headers + data;
}

// A delimiter line, the part and an empty line for each readable file.
CString CMimeWriter::ComposeParts(const CString& boundary, CLocalFileList& files) const
{
    CString text;
    for (files.MoveFirst(); const CLocalFileEntry* entry = files.GetCurrent(); files.MoveNext())
    {
        const CString part = BuildFilePart(*entry);
        if (!part.IsEmpty())
            text += L"--" + boundary + kCrLf + part + kCrLf + kCrLf;
    }
    return text;
}

CString CMimeWriter::ComposeMessage()
{
    if (!m_hasContent)
        return {};
    const bool hasRelated = m_related.GetCount() > 0;
    const bool hasAttachments = m_attachments.GetCount() > 0;
    const CString outer = MakeBoundary(0);
    CString message = CString(kMimeVersion) + kCrLf;
    if (!hasRelated && !hasAttachments)
        return message + MakeMailerLine() + kCrLf + BuildHtmlPart();

    const CString head = kCrLf + MakeMailerLine() + L"\r\n\r\n" + kPreamble + L"\r\n\r\n";
    if (!hasAttachments || !hasRelated)
    {
        message += hasRelated ? L"Content-Type: multipart/related; \ttype=\"text/html\"; \tboundary=\"" + outer + L"\""
                              : L"Content-Type: multipart/mixed; \tboundary=\"" + outer + L"\"";
        message += head + L"--" + outer + kCrLf + BuildHtmlPart() + L"\r\n\r\n";
        message += ComposeParts(outer, hasRelated ? m_related : m_attachments);
        return message + L"--" + outer + L"--\r\n\r\n";
    }

    message += L"Content-Type: multipart/mixed; \tboundary=\"" + outer + L"\"" + head;
    const CString inner = MakeBoundary(1);
    message += L"--" + outer + kCrLf;
    message +=
        L"Content-Type: multipart/related;\r\n\ttype=\"text/html\";\r\n\tboundary=\"" + inner + L"\"\r\n\r\n\r\n";
    message += L"--" + inner + kCrLf + BuildHtmlPart() + L"\r\n\r\n";
    message += ComposeParts(inner, m_related);
    message += L"--" + inner + L"--\r\n\r\n";
    MakeBoundary(0);
    message += ComposeParts(outer, m_attachments);
    return message + L"--" + outer + L"--\r\n\r\n";
}

CString BuildAttachmentPart(const CString& path)
{
    if (!CFileFind(path).Next())
        return {};
    // Encoded whenever it is not ASCII, for the reason given at the file parts.
    const CString name = EncodeHeaderWord(path.Mid(path.ReverseFind(L'\\') + 1), L"utf-8");
    CString part = ContentTypeLine(GetMimeType(path)) + kCrLf;
    part += L"\tname=\"" + name + L"\"\r\n";
    part += L"Content-Transfer-Encoding: base64\r\n\r\n";
    return part + Base64EncodeFile(path);
}
