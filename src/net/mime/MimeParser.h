#pragma once

#include "framework/core/String.h"

// One part of a parsed MIME message.
class CMimePart
{
public:
    // In lower case, as "text/html"; "text/plain" when the part names none.
    const CString& GetContentType() const;
    // In lower case; empty when the part names none.
    const CString& GetCharset() const;
    bool IsMultipart() const;
    // A parameter of the Content-Type or Content-Disposition header; empty when there is none.
    CString GetParameter(std::wstring_view name) const;

    // Chooses the path of the part's file in `folder`, from its name parameters or else a fresh name.
    void MakeFilePath(const CString& folder);
    // Decodes the body into that file.
    bool SaveToFile();
    // Empty until MakeFilePath.
    const CString& GetFilePath() const;
};

// Parses a MIME message, or a single part, and saves its parts as files.
class CMimeParser
{
public:
    // A bare LF counts as CR LF.
    explicit CMimeParser(std::wstring_view message);
    ~CMimeParser();

    bool IsParsed() const;
    bool IsMultipart() const;
    // The part that holds the document; null when there is none.
    CMimePart* GetRootPart() const;

    // Saves every decoded part into the folder; false when the root part could not be saved.
    bool SaveParts(const CString& folder);
    // Rewrites the saved HTML part as UTF-16 with a byte-order mark, its "cid:" references replaced by the paths of
    // the saved parts. False when there is no HTML part or it cannot be written.
    bool WriteHtmlPart();
    // The file of the saved HTML part, or of the root part when that is not HTML.
    const CString& GetHtmlPartPath() const;
    // The files of the saved parts that are attachments, in their order in the message.
    std::vector<CString> GetAttachmentPaths() const;
};
