#include "imaging/store/PictureLoading.h"

#include "document/TavoWordDoc.h"
#include "framework/core/File.h"
#include "framework/window/CommonControls.h"
#include "imaging/codecs/ImgStream.h"
#include "model/CurrentDocument.h"
#include "ui/bars/MainStatusBar.h"

DecodeResult DecodePicture(PictureType typeHint, HGLOBAL data, CSize requestedSize, DecodeProgress progress)
{
    // The store lets no descriptor in from outside, so one of this type is our own.
    if (typeHint == PictureType::Decoded && GetMetafileDescriptor(data))
        return {CopyPicture(data)};

    CImgMemStream stream;
    if (!stream.AttachGlobal(data))
        return {};
    // Small pictures are done before a bar could be seen.
    constexpr size_t kLeastShownSize = 64 << 10;
    const bool isShown =
        progress == DecodeProgress::Shown && g_pCurrentDoc && stream.GetBytes().size() >= kLeastShownSize;
    const CProgressScope scope(isShown ? g_pCurrentDoc->GetStatusBar() : nullptr, ProgressKind::OpenPicture);
    if (const CProgressCtrl* bar = scope.GetCtrl())
        stream.SetProgressWindow(bar->GetSafeHwnd());
    return DecodePictureStream(stream, typeHint, requestedSize);
}

CGlobalMemory ReadFileToGlobal(const CString& path)
{
    const std::optional<ByteVector> bytes = ReadFileBytes(path);
    return bytes && !bytes->empty() ? CopyToGlobalMemory(*bytes) : CGlobalMemory();
}
