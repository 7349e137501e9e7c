#pragma once

#include "framework/core/String.h"
#include "net/LocalFileList.h"

class CTavoWordDoc;

// What the HTML and MIME code needs to know of a control's export in progress, and what the last export wrote.
struct CHtmlSaveContext
{
    static constexpr const wchar_t* kDefaultCharset = L"utf-8";

    // Starts an export: forgets the written files and draws a new base name.
    void Reset();

    CString localUploadPath;
    CString movieUploadPath;
    CString pictureNamePrefix;
    CLocalFileList writtenFiles;
    CString baseName;
    CString exportCharset = kDefaultCharset;

    bool headOnly = false;
    bool bodyOnly = false;
    bool picturesAsCid = false;        // pictures are referred to by "cid:" content ids
    bool picturesAsLocalPaths = false; // pictures stay at their local paths
    bool mhtDocument = false;          // a web archive is being read or written
    bool mimeCall = false;             // a MIME method of the host is running
    bool freshResourceFolder = false;  // the export writes into a temporary folder of its own
};

// The context of the document's control; a document outside a control shares one with the defaults.
CHtmlSaveContext& GetHtmlSaveContext(const CTavoWordDoc& document);
