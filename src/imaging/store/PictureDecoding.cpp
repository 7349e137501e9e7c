#include "imaging/store/PictureLoading.h"

#include "document/TavoWordDoc.h"
#include "framework/core/File.h"
#include "framework/window/CommonControls.h"
#include "model/CurrentDocument.h"
#include "ui/bars/MainStatusBar.h"

DecodeResult DecodePicture(PictureType typeHint, HGLOBAL data, CSize requestedSize, DecodeProgress progress)
{
    // The store lets no descriptor in from outside, so one of this type is our own.
    if (typeHint == PictureType::Decoded && GetMetafileDescriptor(data))
        return {CopyPicture(data)};

    // Small pictures are done before a bar could be seen.
    constexpr size_t kLeastShownSize = 64 << 10;
    const CGlobalLock lock(data);
    const bool isShown =
        progress == DecodeProgress::Shown && g_pCurrentDoc && lock.GetBytes().size() >= kLeastShownSize;
    const CProgressScope scope(isShown ? g_pCurrentDoc->GetStatusBar() : nullptr, ProgressKind::OpenPicture);
    const CProgressCtrl* bar = scope.GetCtrl();
    return DecodePictureBytes(lock.GetBytes(), typeHint, requestedSize, bar ? bar->GetSafeHwnd() : nullptr);
}

CGlobalMemory ReadFileToGlobal(const CString& path)
{
    const std::optional<ByteVector> bytes = ReadFileBytes(path);
    return bytes && !bytes->empty() ? CopyToGlobalMemory(*bytes) : CGlobalMemory();
}
