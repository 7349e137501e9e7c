#include "html/vml/VmlPictures.h"

#include "document/TavoWordDoc.h"
#include "drawing/style/FillPattern.h"
#include "engine/CmdEngine.h"
#include "framework/core/Handle.h"
#include "framework/gdi/GdiObject.h"
#include "html/tree/HtmlExport.h"
#include "html/tree/HtmlSaveContext.h"
#include "html/tree/HtmlUnits.h"
#include "html/vml/VmlElement.h"
#include "html/vml/VmlGroup.h"
#include "html/writer/HtmlImage.h"
#include "html/writer/HtmlPictureFiles.h"
#include "model/frame/Frame.h"

namespace
{
constexpr int kPatternSide = 8;
constexpr int kMaxPatternFiles = 9999;
constexpr WORD kBitmapSignature = 0x4D42; // "BM"

bool AnyFileNamed(const CString& pattern)
{
    WIN32_FIND_DATAW found{};
    const CUniqueHandle<HANDLE, HandleCloser::Search> search(FindFirstFileW(pattern.c_str(), &found));
    return static_cast<bool>(search);
}

// An 8 x 8 one-bit bitmap of the pattern: black where the fill colour shows, white where the back colour does.
CBitmap MakePatternBitmap(int pattern)
{
    // Device-dependent rows run from the top and are padded to words.
    std::array<WORD, kPatternSide> rows{};
    const FillPatternRows& table = FillPatternTable[pattern];
    for (int row = 0; row < kPatternSide; ++row)
        rows[row] = static_cast<WORD>(table[kPatternSide - 1 - row]);
    CBitmap bitmap;
    bitmap.CreateBitmap(kPatternSide, kPatternSide, 1, 1, rows.data());
    return bitmap;
}
} // namespace

CString MakeVmlPictureReference(CTavoWordDoc* document, const CFrame& frame)
{
    return document ? MakePictureReference(*document, GetExportBaseName(), &frame) : CString();
}

bool CVmlElement::SaveBitmapAsBmp(HBITMAP bitmap, const wchar_t* path)
{
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return false;
    int bits = info.bmPlanes * info.bmBitsPixel;
    if (bits > 8)
        bits = 24;
    const int colours = bits <= 8 ? 1 << bits : 0;

    std::vector<uint8_t> header(sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD));
    auto* bitmapInfo = reinterpret_cast<BITMAPINFO*>(header.data());
    bitmapInfo->bmiHeader = {.biSize = sizeof(BITMAPINFOHEADER),
                             .biWidth = info.bmWidth,
                             .biHeight = info.bmHeight,
                             .biPlanes = 1,
                             .biBitCount = static_cast<WORD>(bits),
                             .biCompression = BI_RGB};
    const int64_t rowBytes = (int64_t{bits} * info.bmWidth + 31) / 32 * 4;
    std::vector<uint8_t> pixels(static_cast<size_t>(rowBytes * info.bmHeight));
    const HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, bitmap, 0, info.bmHeight, pixels.data(), bitmapInfo, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != info.bmHeight)
        return false;

    BITMAPFILEHEADER file{};
    file.bfType = kBitmapSignature;
    file.bfOffBits = static_cast<DWORD>(sizeof file + header.size());
    file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());

    const CKernelHandle output(
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!output)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(output.Get(), &file, sizeof file, &written, nullptr) && written == sizeof file;
    ok = ok && WriteFile(output.Get(), header.data(), static_cast<DWORD>(header.size()), &written, nullptr) &&
         written == header.size();
    ok = ok && WriteFile(output.Get(), pixels.data(), static_cast<DWORD>(pixels.size()), &written, nullptr) &&
         written == pixels.size();
    return ok;
}

void CVmlElement::WritePatternImage(CTavoWordDoc* document)
{
    if (!document || patternIndex < 0 || patternIndex >= kFillPatternCount)
        return;
    const CString baseName = GetExportBaseName();
    const CString folder = GetResourceFolder(*document, baseName);
    if (GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES && !CreateDirectoryW(folder.c_str(), nullptr))
        return;

    int number = 1;
    while (number <= kMaxPatternFiles && AnyFileNamed(CString::Formatted(L"%s\\img%.4d.*", folder, number)))
        ++number;
    if (number > kMaxPatternFiles)
        return;
    const CString fileName = CString::Formatted(L"img%.4d.bmp", number);
    const CString path = folder + L"\\" + fileName;
    const CBitmap bitmap = MakePatternBitmap(patternIndex);
    if (!SaveBitmapAsBmp(bitmap.GetSafeHandle(), path.c_str()))
        return;
    patternWritten = true;

    CHtmlSaveContext& context = GetHtmlSaveContext(*document);
    // Keyed by the path: the list hands back the entry of a key it already holds, so a shared empty key would give
    // every later pattern the first one's file.
    const int index = context.writtenFiles.AddFile(path, path, false);
    const CLocalFileEntry* entry = context.writtenFiles.GetAt(index);
    if (context.picturesAsCid)
        patternSource = entry ? L"cid:" + entry->GetContentId() : CString();
    else if (context.picturesAsLocalPaths)
        patternSource = path;
    else if (!context.localUploadPath.IsEmpty())
        patternSource = context.localUploadPath + fileName;
    else
        patternSource = L"./" + baseName + CString(kResourceFolderSuffix) + L"/" + fileName;
}

void CVmlElement::ImportPicture(CTavoWordDoc* document, CFrame* currentFrame, const CString& source, bool place,
                                CHtmlElement* parent)
{
    CHtmlImage image;
    image.source = source;
    image.width = TwipsToPixels(box.Width());
    image.height = TwipsToPixels(box.Height());
    CFrame* frame = image.InsertIntoDocument(document, currentFrame);
    if (!frame || !place)
        return;
    if (isInline)
        frame->SetPlacement(FramePlacement::Inline);
    else
    {
        frame->SetPlacement(FramePlacement::Floating);
        frame->SetWrapMode(static_cast<WrapMode>(wrapMode & 3));
        const CRect& current = currentFrame->GetRect();
        frame->SetOffset(CPoint(box.left - current.left - currentFrame->GetInsets().left, box.top - current.top));
        frame->SetPositionBase(PositionBase::Paragraph);
    }
    if (parent && parent->IsKind(HtmlElementKind::VmlGroup))
        static_cast<CVmlGroupElement*>(parent)->GetFrames().push_back(frame);
}
