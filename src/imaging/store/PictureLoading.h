#pragma once

#include "framework/core/String.h"
#include "imaging/codecs/Picture.h"

enum class PictureSourceKind
{
    LocalFile = 0,
    Http = 1,
    Ftp = 2
};

// Names a picture to load or save, and holds its bytes.
struct CPictureRequest
{
    PictureSourceKind sourceKind = PictureSourceKind::LocalFile;
    PictureType type = PictureType::Unknown; // loading sets it by the name
    CString path;                            // a local path or an address
    CString userName;
    CString password;
    uint16_t port = 0; // 0 is the usual one
    CGlobalMemory data;
    int transparent = kNoTransparency; // the transparent colour value that the decoder found
    CSize requestedSize;               // pixels; a hint for the decoder
};

enum class DecodeProgress
{
    Hidden,
    Shown // on the current document's status bar
};

// The content wins over the hint. A JPEG may come out smaller, though not below `requestedSize`.
DecodeResult DecodePicture(PictureType typeHint, HGLOBAL data, CSize requestedSize = {},
                           DecodeProgress progress = DecodeProgress::Hidden);

// Fetches the request's picture into its `data`, and decodes it.
CDecodedPicture LoadPicture(CPictureRequest& request);
// The same for the local copy that the control fetched itself from a remote address: no document named its path, so
// the rules for the paths that a document names do not apply to it.
CDecodedPicture LoadFetchedPicture(CPictureRequest& request);
PictureSourceKind GetPictureSourceKind(const CString& pathOrAddress);
// Fetches an FTP address into the request's data, and decodes it when asked; null without decoding.
CDecodedPicture FtpLoadPicture(CPictureRequest& request, bool decode);
// Null for a file that is empty or cannot be read.
CGlobalMemory ReadFileToGlobal(const CString& path);
