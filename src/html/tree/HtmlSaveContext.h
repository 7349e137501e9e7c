#pragma once

#include "framework/core/String.h"
#include "net/LocalFileList.h"

#include <unordered_set>

class CTavoWordDoc;

// What the HTML and MIME code needs to know of a control's export in progress, and what the last export wrote.
struct CHtmlSaveContext
{
    static constexpr const wchar_t* kDefaultCharset = L"utf-8";

    // What an export into a resource folder of its own has made there, in lower case. Such a folder holds nothing
    // else, so a name is known to be free without asking the file system, whose look-up of a missing name may read
    // the whole folder.
    struct OwnFolderIndex
    {
        std::unordered_set<CString> folders; // made, or found there
        std::unordered_set<CString> paths;   // of the written files
        std::unordered_set<CString> stems;   // the paths up to the first dot of the file name
        int listed = 0;                      // the written files taken into the sets so far
    };

    // Starts an export: forgets the written files and draws a new base name.
    void Reset();

    CString localUploadPath;
    CString movieUploadPath;
    CString pictureNamePrefix;
    CLocalFileList writtenFiles;
    OwnFolderIndex ownFolder;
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
