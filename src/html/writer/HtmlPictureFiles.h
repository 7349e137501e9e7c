#pragma once

#include "framework/core/Geometry.h"
#include "framework/core/String.h"

class CFrame;
class CPictureEntry;
class CTavoWordDoc;

// The folder beside an exported page that holds its pictures: the page's name with this suffix.
constexpr std::wstring_view kResourceFolderSuffix = L".files";

// The pixel size of the picture that MakePictureReference named last; the image writer takes it as its size.
inline CSize g_lastPictureSize;

// The base folder of the document, the page's name and the suffix, without a closing separator.
CString GetResourceFolder(const CTavoWordDoc& document, const CString& pageName);

// Whether an export takes a picture frame's file from its local source: a path that this session read the picture
// from, which may be opened. A stored document's own name for its picture is never read again; that picture, and one
// on a share, is written from what the document holds.
bool TakesPictureFromSource(const CFrame& frame);
// The address that an exported "img" gives for a picture frame: its own address, a copy beside the page, a newly
// encoded file or a content id. Empty for a frame that is no picture, and when a copy fails.
CString MakePictureReference(CTavoWordDoc& document, const CString& pageName, const CFrame* frame);
// The address of the page's background picture. `force` encodes it anew and lightens it.
CString MakeBackgroundReference(CTavoWordDoc& document, const CPictureEntry* picture, bool force);
// The name, without folder, for a picture to be encoded anew from `source` (which may be empty): the source's own
// name, which the writer numbers when the folder holds another file of that name, or a free numbered one. Empty for a
// null picture.
CString MakeEncodedPictureName(const CTavoWordDoc& document, const CString& pageName, const CString& source,
                               HGLOBAL picture);
