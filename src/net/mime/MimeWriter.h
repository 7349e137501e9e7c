#pragma once

#include "framework/core/String.h"

class CTavoWordDoc;

// Turns a document, with its pictures and attachments, into a MIME message.
class CMimeWriter
{
public:
    explicit CMimeWriter(CTavoWordDoc& document) : m_document(document) {}

    // Empty when there is no content.
    CString ComposeMessage();

private:
    CTavoWordDoc& m_document;
};

// The MIME part of one file: its content type, a name parameter and a base64 body.
CString BuildAttachmentPart(const CString& path);
