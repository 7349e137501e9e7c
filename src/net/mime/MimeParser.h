#pragma once

#include "framework/core/Bytes.h"
#include "framework/core/String.h"
#include "net/LocalFileList.h"

class CMimeParser;
class CStream;

// Text whose line ends are all CR LF, handed out line by line.
class CMimeTextReader
{
public:
    CMimeTextReader() = default;
    explicit CMimeTextReader(std::wstring_view text) { SetText(text); }

    // A LF without its CR gets one.
    void SetText(std::wstring_view text) { m_text = WithWholeLineEnds(text); }
    static CString WithWholeLineEnds(std::wstring_view text);
    // Whether a LF lacks its CR.
    static bool HasBareLineFeed(std::wstring_view text);
    const CString& GetText() const { return m_text; }
    void Empty() { m_text.Empty(); }

    // The line after the one that ended at `position`, without its CR LF; -1 asks for the first line. `next` receives
    // the position of the CR LF in front of the returned line (0 for the first), or -1 when no line is left.
    CString GetLine(int position, int& next) const;

private:
    CString m_text;
};

// The header fields of a part that the reader uses.
struct CMimeHeader
{
    CString contentTypeValue; // with its continuation lines
    CString mediaType;
    CString boundary;
    CString type;
    CString charset;
    CString name; // decoded
    CString contentId;
    CString transferEncoding;
    CString dispositionValue;
    CString dispositionType;
    CString filename; // decoded
    CString description;
};

class CMimePart;

// The children of a multipart part, in their order.
class CMimePartList
{
public:
    // Parses a part of the text; one without a line is dropped. False when the message is nested too deep.
    bool Add(std::wstring_view text, CMimePart& parent, int depth);
    CMimePart* First() const { return m_parts.empty() ? nullptr : m_parts.front().get(); }
    bool IsEmpty() const { return m_parts.empty(); }

private:
    std::vector<std::unique_ptr<CMimePart>> m_parts;
};

// One part of a parsed MIME message, and the file it is saved in.
class CMimePart
{
public:
    // The deepest nesting of multipart parts that a message may have.
    static constexpr int kMaxDepth = 32;

    // A part keeps views into the message's text, which outlives it: a large message is held once.
    CMimePart(std::wstring_view text, CMimePart* parent, int depth);
    // The root of a message, from its header and its body apart.
    CMimePart(std::wstring_view header, std::wstring_view body);
    CMimePart(const CMimePart&) = delete;
    CMimePart& operator=(const CMimePart&) = delete;

    // Headers read (a part that names no content type is plain text), and a body parsed within the depth limit.
    bool IsParsed() const { return m_parsed; }
    bool IsTooDeep() const { return m_tooDeep; }
    const CMimeHeader& GetHeader() const { return m_header; }
    // In lower case, as "text/html"; "text/plain" when the part names none.
    const CString& GetContentType() const { return m_contentType; }
    // In lower case; empty when the part names none, also when it has no type.
    const CString& GetCharset() const { return m_charset; }
    bool IsMultipart() const { return m_children != nullptr; }
    // A parameter of the Content-Type or Content-Disposition header; empty when there is none.
    CString GetParameter(std::wstring_view name) const;
    std::wstring_view GetBody() const { return m_body; }
    // Whether the body carries bytes in base64 or quoted-printable; any other body is the message's own characters.
    bool IsBodyEncoded() const;
    // About how many bytes the body decodes to.
    size_t GetDecodedSizeEstimate() const;

    CMimePart* GetParent() const { return m_parent; }
    CMimePart* GetNext() const { return m_next; }
    CMimePart* FirstChild() const { return m_children ? m_children->First() : nullptr; }

    // Not for a multipart part.
    void SetFolder(const CString& folder);
    // An empty path makes one in the folder from the part's file name, made safe, or a generated name.
    // A part without a name of its own takes the generated title, or else a name that no file of the folder has.
    void SetFilePath(const CString& path, const CString& generatedTitle = {});
    // Both at once.
    void MakeFilePath(const CString& folder, const CString& generatedTitle = {});
    // Empty until a path is made.
    const CString& GetFilePath() const { return m_filePath; }
    // Decodes the body into the file, piece by piece; a multipart part saves every part below it. An attachment is
    // listed with the parser when there is one.
    bool SaveToFile(CMimeParser* parser = nullptr);

private:
    friend class CMimePartList;
    // Where the body begins; none for a text without a header line.
    std::optional<size_t> ParseHeaders(std::wstring_view text);
    void Finish(bool hasHeaders, int depth);
    bool ParseContentType();
    bool ParseDisposition();
    bool ParseBody(int depth);
    // Throws CFileException when the file cannot be written.
    void DecodeBodyInto(CStream& file) const;
    std::optional<bool> WriteNewFile(const CString& path) const;

    CMimeHeader m_header;
    CString m_contentType;
    CString m_charset;
    CString m_folder;
    CString m_filePath;
    std::wstring_view m_body;
    bool m_parsed = false;
    bool m_tooDeep = false;
    CMimePart* m_parent;
    CMimePart* m_next = nullptr;
    std::unique_ptr<CMimePartList> m_children;
    size_t m_partCount = 0; // of the whole message, in its root
};

// Reads a MIME message or web archive into its tree of parts, chooses the part that becomes the document, and saves
// the parts as files.
class CMimeParser
{
public:
    // A bare LF counts as CR LF. The message is read where it stands, and must outlive the parser; only one with a
    // bare LF is copied, to make its line ends whole.
    explicit CMimeParser(const CString& message);
    // The parser keeps the message.
    explicit CMimeParser(CString&& message);
    // Any other text is copied.
    template <typename Text>
    requires std::is_convertible_v<const Text&, std::wstring_view>
    explicit CMimeParser(const Text& message) : CMimeParser(CString(std::wstring_view(message))) {}
    CMimeParser(const CMimeParser&) = delete;
    CMimeParser& operator=(const CMimeParser&) = delete;

    bool IsParsed() const { return m_parsed; }
    bool IsMultipart() const { return m_multipart; }
    // The part that holds the document (normally the HTML); null when there is none.
    CMimePart* GetMainPart() const { return m_main; }
    CMimePart* GetRootPart() const { return m_main; }
    // The whole tree; null when the message could not be read.
    CMimePart* GetTreeRoot() const { return m_root.get(); }

    // The main part into the folder (a fresh numbered one when it is empty), every other part into "TITLE.files"
    // beside it. False when a folder cannot be made or the main part cannot be saved.
    bool SaveParts(const CString& folder = {});
    // Rewrites the saved HTML part as UTF-16 with a byte-order mark, its "cid:" references replaced by relative paths
    // of the saved parts; a plain text part is rewritten as UTF-16 too, and a picture gets a page beside it that shows
    // it. True for a main part of another type.
    bool WriteHtmlPart();
    // The same page, with absolute paths, into `result` (plain text or a picture as HTML that shows it); the file
    // stays.
    bool WriteHtmlPart(CString& result);
    // The file that the document opens: the main part's, or for a picture the page that shows it.
    CString GetHtmlPartPath() const
    {
        return !m_picturePage.IsEmpty() ? m_picturePage : m_main ? m_main->GetFilePath() : CString();
    }
    // Whether the main part is a picture, which is shown in a page of its own.
    bool IsMainPicture() const;
    // Whether the main part is plain text, which the document shows as written.
    bool IsMainText() const;
    // The saved attachments, in their order in the message.
    const CLocalFileList& GetAttachments() const { return m_attachments; }
    std::vector<CString> GetAttachmentPaths() const;
    // The fields of the message's header that a saved message keeps (all but the MIME header and the body's
    // description), as its header lines in their order; each line ends with CR LF.
    const CString& GetKeptHeader() const { return m_keptHeader; }
    void AddAttachment(const CString& path) { m_attachments.AddFile(path, path, true); }

    // The file of the part with that content id, in any case; empty when there is none.
    CString FindPartPathByCid(std::wstring_view contentId) const;

private:
    // What may be the part that the document shows.
    enum class PartChoice
    {
        Shown,   // a page or plain text
        AnyLeaf, // when the message holds neither
    };
    // The part below `part` that the document shows; null when there is none.
    static CMimePart* FindShownPart(CMimePart& part, PartChoice choice);
    void Parse();
    bool ParseMessageHeaders();
    bool PrepareFilesFolder();
    CString MakePartsSubfolder(int number, std::unordered_set<CString>& given) const;
    bool WriteHtml(CString* result);
    bool WriteTextPart(CString* result);
    bool WritePicturePage(CString* result);

    // The message's own text, when the parser had to keep or mend it.
    CString m_ownText;
    // What the parts are read from: the caller's text or the parser's own.
    std::wstring_view m_message;
    // For a message whose parts begin behind a preamble or other text: its content type alone, and where its body
    // begins. The body is read in place.
    CString m_rootHeader;
    CString m_keptHeader;
    std::wstring_view m_rootBody;
    std::unique_ptr<CMimePart> m_root;
    // The main part of a multipart message that has none of its own; no part of the tree.
    std::unique_ptr<CMimePart> m_emptyMain;
    CMimePart* m_main = nullptr;
    CLocalFileList m_attachments;
    CString m_resourceFolder;
    CString m_htmlFolder;
    CString m_picturePage;
    bool m_parsed = false;
    bool m_multipart = false;
};
