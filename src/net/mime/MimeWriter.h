#pragma once

#include "framework/core/String.h"
#include "net/LocalFileList.h"
#include "net/Paths.h"

class CTavoWordDoc;

// Turns a document, with its pictures and attachments, into a MIME message: the HTML as a base64 part, the
// pictures that it refers to by "cid:" as related parts, and the attached files as attachment parts.
class CMimeWriter
{
public:
    // Exports the document's HTML with its pictures as content ids. The caller has chosen the export's charset.
    explicit CMimeWriter(CTavoWordDoc& document);
    // The parts given: the HTML, the pictures it refers to and the paths of the attached files.
    CMimeWriter(CString html, const CLocalFileList& related, std::span<const CString> attachments, CString charset);

    // Empty when there is no content.
    CString ComposeMessage();
    // False when the document's export found no temporary folder free.
    bool HasFolder() const { return static_cast<bool>(m_folder); }

    // "----=_NextPart_000_" and the rest, 41 characters; the nested level differs only in its counter and number.
    CString MakeBoundary(int counter);
    // Headers and base64 text, without a closing CR LF.
    CString BuildHtmlPart() const;
    // Empty when the file cannot be read.
    CString BuildFilePart(const CLocalFileEntry& entry) const;

private:
    void AddAttachments(std::span<const CString> paths);
    void JoinAttachedPictures();
    bool IsAttachedPicture(const CLocalFileEntry& entry) const;
    CString ComposeParts(const CString& boundary, CLocalFileList& files) const;

    bool m_hasContent = false;
    // Holds the pictures that the export wrote until the message is composed.
    CTempFolderClaim m_folder;
    CString m_boundary;
    int m_randomBase = 0;
    CString m_charset;
    CLocalFileList m_related;
    CLocalFileList m_attachments;
    // The local paths, in lower case, of the pictures that are attached as well: each goes out as one part.
    std::unordered_set<CString> m_attachedPictures;
    CString m_html;
};

// The MIME part of one file: its content type, a name parameter and a base64 body. Empty when the file does not
// exist.
CString BuildAttachmentPart(const CString& path);
