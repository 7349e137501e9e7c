#include "html/writer/HtmlPictureFiles.h"

#include "document/TavoWordDoc.h"
#include "framework/core/File.h"
#include "framework/core/NamedPaths.h"
#include "html/tree/HtmlExport.h"
#include "html/tree/HtmlSaveContext.h"
#include "html/tree/HtmlUnits.h"
#include "imaging/codecs/Picture.h"
#include "imaging/store/PictureDrawing.h"
#include "imaging/store/PictureLoading.h"
#include "imaging/store/PictureStore.h"
#include "model/frame/PictureFrame.h"
#include "net/Paths.h"

namespace
{
constexpr int kMaxPathLength = 260;
constexpr std::wstring_view kForbiddenNameCharacters = L"\n\t\\/:*?\"<>|";
constexpr std::wstring_view kPictureNamePattern = L"img%.4d";
constexpr std::wstring_view kPrefixNumberPattern = L"%.3d";
constexpr int kMaxPaletteBits = 8;
constexpr size_t kSignatureBytes = 64;
constexpr std::wstring_view kContentIdScheme = L"cid:";
constexpr COLORREF kWhiteTransparency = RGB(255, 255, 255);
// In a resource folder of the export's own, the files after this many go into numbered subfolders: finding or making
// a name in a folder can cost a walk over all its entries, so many pictures would cost the square of their count.
constexpr int kFilesPerFolder = 128;

bool UsesNamePrefix(const CTavoWordDoc& document)
{
    const CustomerCode code = document.GetCustomerCode();
    return code == CustomerCode::Edition8 || code == CustomerCode::Edition11;
}

CString EnsureSeparator(CString folder)
{
    if (!folder.IsEmpty() && folder.Last() != L'\\' && folder.Last() != L'/')
        folder += L'\\';
    return folder;
}

CString InFolder(const CString& folder, const CString& name)
{
    return EnsureSeparator(folder) + name;
}

bool EnsureFolder(const CString& folder)
{
    return FolderExists(folder) || CreateDirectoryW(folder.c_str(), nullptr) || FolderExists(folder);
}

// Whether the export writes into a temporary folder of its own, which no one else fills.
bool WritesOwnFolder(const CTavoWordDoc& document)
{
    return GetHtmlSaveContext(document).freshResourceFolder;
}

// What the export has written so far, all that its own folder holds. Every file that it writes there is listed.
CHtmlSaveContext::OwnFolderIndex& IndexOwnFolder(const CTavoWordDoc& document)
{
    CHtmlSaveContext& context = GetHtmlSaveContext(document);
    CHtmlSaveContext::OwnFolderIndex& index = context.ownFolder;
    if (index.listed > context.writtenFiles.GetCount())
        index = {};
    for (; index.listed < context.writtenFiles.GetCount(); ++index.listed)
    {
        const CString path = ToLower(context.writtenFiles.GetAt(index.listed)->GetLocalPath());
        const int dot = path.Find(L'.', path.ReverseFind(L'\\') + 1);
        index.paths.insert(path);
        index.stems.insert(dot < 0 ? path : path.Left(dot));
    }
    return index;
}

// Whether a file stands at the path. In the export's own folder, whether the export made a file or folder there: it
// holds nothing else.
bool IsTaken(const CTavoWordDoc& document, const CString& path)
{
    if (!WritesOwnFolder(document))
        return FileExists(path);
    const CHtmlSaveContext::OwnFolderIndex& index = IndexOwnFolder(document);
    const CString key = ToLower(path);
    return index.paths.contains(key) || index.folders.contains(key);
}

// Whether the folder holds a file of the name before any extension.
bool HoldsFileTitled(const CTavoWordDoc& document, const CString& folder, const CString& title)
{
    if (!WritesOwnFolder(document))
        return CFileFind(InFolder(folder, title) + L".*").Next();
    return IndexOwnFolder(document).stems.contains(ToLower(InFolder(folder, title)));
}

// A folder of the export's own is made or found once.
bool EnsureWritingFolder(const CTavoWordDoc& document, const CString& folder)
{
    if (!WritesOwnFolder(document))
        return EnsureFolder(folder);
    std::unordered_set<CString>& folders = IndexOwnFolder(document).folders;
    const CString key = ToLower(folder);
    if (folders.contains(key))
        return true;
    if (!EnsureFolder(folder))
        return false;
    folders.insert(key);
    return true;
}

// How a new file is written into the folder: in its place where the export owns the folder, since nothing else
// reads or writes there; beside its place and moved there when whole elsewhere.
Placement PlacementIn(const CTavoWordDoc& document)
{
    return WritesOwnFolder(document) ? Placement::New : Placement::Beside;
}

// The folder that the next file of the export goes into: the resource folder, or in one of the export's own, once it
// holds its share, a numbered subfolder of it.
CString GetWritingFolder(const CTavoWordDoc& document, const CString& pageName)
{
    const CString folder = GetResourceFolder(document, pageName);
    const CHtmlSaveContext& context = GetHtmlSaveContext(document);
    // Files that are sent on by their names keep the folder flat.
    const bool spreads = context.freshResourceFolder && context.localUploadPath.IsEmpty();
    const int group = spreads ? context.writtenFiles.GetCount() / kFilesPerFolder : 0;
    if (group == 0)
        return folder;
    const CString subfolder = InFolder(folder, CString::FromInt(group));
    return EnsureWritingFolder(document, folder) && EnsureWritingFolder(document, subfolder) ? subfolder : folder;
}

// How the page names a written file: by its path below the resource folder, with forward slashes.
CString PathInResourceFolder(const CTavoWordDoc& document, const CString& pageName, const CString& path)
{
    const CString folder = EnsureSeparator(GetResourceFolder(document, pageName));
    CString inside = StartsWithNoCase(path, folder) ? path.Mid(folder.GetLength()) : GetFileNameOf(path);
    inside.Replace(L'\\', L'/');
    return inside;
}

// title(n).extension for n = 1, 2, ... until the folder holds no such file.
struct FolderName
{
    CString name;
    bool holdsCopy = false; // the file is there already, with the same bytes
};

// The name of the picture in the folder: its own name, or the first numbered one that is free. A file of that name
// with the same bytes, left by an earlier save of the page, is taken again, so that saving a page over and over does
// not fill its folder with copies of each picture. The bytes are read only when a name is taken.
FolderName FindCopyName(const CTavoWordDoc& document, const CString& folder, const CString& name,
                        const std::function<std::optional<ByteVector>()>& readBytes)
{
    const int dot = name.ReverseFind(L'.');
    const CString title = dot < 0 ? name : name.Left(dot);
    const CString extension = dot < 0 ? CString() : name.Mid(dot);
    std::optional<std::optional<ByteVector>> bytes;
    for (int number = 0;; ++number)
    {
        const CString candidate = number == 0 ? name : title + L"(" + CString::FromInt(number) + L")" + extension;
        const CString path = InFolder(folder, candidate);
        if (!IsTaken(document, path))
            return {candidate};
        if (!bytes)
            bytes = readBytes();
        if (*bytes && ReadFileBytes(path) == *bytes)
            return {candidate, true};
    }
}

// A picture encoded anew is written first under a name of its own, so that its bytes can be compared with the
// files of the name that it wants, and then takes the first of those that holds the same bytes or is free. In a folder
// of the export's own, which only it writes into, a free name is written at once: the draft would end there unchanged.
// A failed write leaves no file of its own behind.
std::optional<CString> WriteEncodedFile(const CTavoWordDoc& document, const CString& folder, const CString& name,
                                        const std::function<bool(const CString&, Placement)>& write)
{
    const Placement placement = PlacementIn(document);
    if (const CString wanted = InFolder(folder, name); WritesOwnFolder(document) && !IsTaken(document, wanted))
    {
        if (write(wanted, placement))
            return wanted;
        // Something that the export did not make stands at the name, the same file under another spelling of it,
        // say: it stays, and the picture is placed beside it as in a folder shared with others.
        if (!FileExists(wanted))
            return std::nullopt;
        IndexOwnFolder(document).paths.insert(ToLower(wanted));
    }
    const int dot = name.ReverseFind(L'.');
    CString draft;
    for (int number = 0; draft.IsEmpty() || IsTaken(document, draft); ++number)
        draft = InFolder(folder, L"~draft" + CString::FromInt(number) + (dot < 0 ? CString() : name.Mid(dot)));
    if (!write(draft, placement))
        return std::nullopt;
    const FolderName placed = FindCopyName(document, folder, name, [&] { return ReadFileBytes(draft); });
    const CString target = InFolder(folder, placed.name);
    if (placed.holdsCopy)
        DeleteFileW(draft.c_str());
    else if (!MoveFileW(draft.c_str(), target.c_str()))
    {
        DeleteFileW(draft.c_str());
        return std::nullopt;
    }
    return target;
}

// Whether the file's first bytes are those of a picture.
bool IsPictureFile(const CString& path)
{
    try
    {
        CFile file(path, FileMode::Read);
        const ByteVector head = file.ReadAtMost(kSignatureBytes);
        return DetectPictureType(head) != PictureType::Unknown;
    }
    catch (const CException&)
    {
        return false;
    }
}

const CLocalFileEntry* EntryWithKey(const CLocalFileList& list, std::wstring_view key)
{
    return key.empty() ? nullptr : list.GetAt(list.FindByName(CString(key)));
}

CString ContentIdOf(const CLocalFileEntry* entry)
{
    return entry ? CString(kContentIdScheme) + entry->GetContentId() : CString();
}

// How the page names a file of its resource folder.
CString ReferenceTo(const CHtmlSaveContext& context, const CString& pageName, const CString& fileName,
                    const CLocalFileEntry* entry)
{
    if (context.picturesAsCid)
        return ContentIdOf(entry);
    if (!context.localUploadPath.IsEmpty())
        return context.localUploadPath + fileName;
    return L"./" + pageName + CString(kResourceFolderSuffix) + L"/" + fileName;
}

CString ReferenceToListed(const CTavoWordDoc& document, const CString& pageName, int index)
{
    const CHtmlSaveContext& context = GetHtmlSaveContext(document);
    const CLocalFileEntry* entry = context.writtenFiles.GetAt(index);
    if (!entry)
        return {};
    return ReferenceTo(context, pageName, PathInResourceFolder(document, pageName, entry->GetLocalPath()), entry);
}

// A local picture file is copied into the resource folder once.
CString CopyLocalPicture(CTavoWordDoc& document, const CString& pageName, const CString& source)
{
    CHtmlSaveContext& context = GetHtmlSaveContext(document);
    CLocalFileList& files = context.writtenFiles;
    if (context.picturesAsLocalPaths)
    {
        const int index = files.AddFile(source, source, false);
        return context.picturesAsCid ? ContentIdOf(files.GetAt(index)) : source;
    }
    if (const int index = files.FindByName(source); index >= 0)
        return ReferenceToListed(document, pageName, index);

    const CString folder = GetWritingFolder(document, pageName);
    const FolderName copy =
        FindCopyName(document, folder, GetFileNameOf(source), [&] { return ReadFileBytes(source); });
    const CString target = InFolder(folder, copy.name);
    if (!copy.holdsCopy && (!EnsureWritingFolder(document, folder) || !CopyFileW(source.c_str(), target.c_str(), TRUE)))
        return {};
    return ReferenceToListed(document, pageName, files.AddWrittenFile(source, target));
}

CString ReferenceToEncoded(const CTavoWordDoc& document, const CString& pageName, const CString& source,
                           const CString& path)
{
    CHtmlSaveContext& context = GetHtmlSaveContext(document);
    const int index = context.writtenFiles.AddWrittenFile(source, path);
    const CLocalFileEntry* entry = context.writtenFiles.GetAt(index);
    if (context.picturesAsCid)
        return ContentIdOf(entry);
    if (context.picturesAsLocalPaths)
        return path;
    return ReferenceTo(context, pageName, PathInResourceFolder(document, pageName, path), entry);
}

// The frame renders itself into a new file of the resource folder.
CString EncodePictureFrame(CTavoWordDoc& document, const CString& pageName, const CFrame& frame, const CString& source)
{
    CHtmlSaveContext& context = GetHtmlSaveContext(document);
    if (const CLocalFileEntry* entry = EntryWithKey(context.writtenFiles, source))
        return ReferenceToEncoded(document, pageName, source, entry->GetLocalPath());

    CPictureFrame* picture = const_cast<CFrame&>(frame).AsPicture();
    HGLOBAL decoded = picture ? picture->GetSizedPicture(document.GetPictures()) : nullptr;
    const CString folder = GetWritingFolder(document, pageName);
    if (!decoded || !EnsureWritingFolder(document, folder))
        return source;

    std::optional<CSize> size;
    const std::optional<CString> path =
        WriteEncodedFile(document, folder, MakeEncodedPictureName(document, pageName, source, decoded),
                         [&](const CString& draft, Placement placement) {
                             size = picture->SaveAsImage(document, draft, placement);
                             return size.has_value();
                         });
    if (!path)
        return source;
    g_lastPictureSize = *size;
    if (size->cx > 0 && size->cy > 0)
        g_lastPictureSize = CSize(size->cx - 1, size->cy - 1);
    return ReferenceToEncoded(document, pageName, source, *path);
}

bool IsServicePicture(const CTavoWordDoc& document, const CString& source)
{
    return !UsesNamePrefix(document) && document.IsServiceServerAddress(source);
}

} // namespace

CString GetResourceFolder(const CTavoWordDoc& document, const CString& pageName)
{
    return EnsureSeparator(document.GetBaseUrl()) + pageName + CString(kResourceFolderSuffix);
}

bool TakesPictureFromSource(const CFrame& frame)
{
    const CPictureFrame* picture = frame.IsPicture() ? frame.AsPicture() : nullptr;
    if (!picture || !picture->WasReadFromSource())
        return false;
    const CString& source = picture->GetSource();
    return !source.IsEmpty() && !source.Contains(L"://") && !IsInternetUrl(source) && MayOpenNamedPath(source.View());
}

CString MakePictureReference(CTavoWordDoc& document, const CString& pageName, const CFrame* frame)
{
    if (!frame || !frame->IsPicture())
        return {};
    const CString source = frame->GetPictureSource();
    const CRect outer = frame->GetMarginRect();
    g_lastPictureSize = CSize(TwipsToPixels(outer.Width()), TwipsToPixels(outer.Height()));

    const bool bitmapInEdition5 =
        document.GetCustomerCode() == CustomerCode::Edition5 && EndsWithNoCase(source, L"bmp");
    if (!source.IsEmpty() && !bitmapInEdition5)
    {
        if (IsInternetUrl(source))
        {
            if (!IsServicePicture(document, source))
                return source;
        }
        // A file on a share is not looked at: saving or forwarding a stranger's page would connect to the server that
        // it names. Nor is a stored document's name for its picture: the page shows the picture that the document
        // holds, and the user's file of that name would go out in its place. Both are written from what it holds.
        else if (TakesPictureFromSource(*frame) && FileExists(source))
        {
            // A page may name any file; only a picture is taken along.
            if (!IsPictureFile(source))
                return source;
            return CopyLocalPicture(document, pageName, source);
        }
    }
    return EncodePictureFrame(document, pageName, *frame, source);
}

CString MakeBackgroundReference(CTavoWordDoc& document, const CPictureEntry* picture, bool force)
{
    const CString pageName = GetExportBaseName();
    const CString source = document.GetBackgroundPath();
    CHtmlSaveContext& context = GetHtmlSaveContext(document);
    if (!force && !source.IsEmpty() && IsInternetUrl(source) && !IsServicePicture(document, source))
        return source;
    // A water mark is always made anew, also where the page would keep its pictures at their own paths.
    if (!force && context.picturesAsLocalPaths && !source.IsEmpty() && !IsInternetUrl(source) && FileExists(source))
    {
        const int index = context.writtenFiles.AddFile(source, source, false);
        return context.picturesAsCid ? ContentIdOf(context.writtenFiles.GetAt(index)) : source;
    }
    if (const CLocalFileEntry* entry = EntryWithKey(context.writtenFiles, source))
        return ReferenceToEncoded(document, pageName, source, entry->GetLocalPath());
    if (!picture)
        return source;

    DecodeResult decoded = DecodePicture(picture->GetType(), picture->GetData());
    const CString folder = GetWritingFolder(document, pageName);
    if (!decoded.picture || !EnsureWritingFolder(document, folder))
        return source;
    if (force)
        WashOut(decoded.picture.Get());

    const CString name = MakeEncodedPictureName(document, pageName, source, decoded.picture.Get());
    CPictureRequest request;
    request.type = PictureType::Decoded;
    request.data = CGlobalMemory(decoded.picture.Detach());
    const std::optional<CString> path =
        WriteEncodedFile(document, folder, name, [&](const CString& draft, Placement placement) {
            request.path = draft;
            return SavePictureAs(request, {}, static_cast<int>(kWhiteTransparency), placement);
        });
    if (!path)
        return source;
    return ReferenceToEncoded(document, pageName, source, *path);
}

CString MakeEncodedPictureName(const CTavoWordDoc& document, const CString& pageName, const CString& source,
                               HGLOBAL picture)
{
    if (!picture)
        return {};
    const int bits = GetDibBitCount(picture);
    const CString folder = GetResourceFolder(document, pageName);
    const CHtmlSaveContext& context = GetHtmlSaveContext(document);
    const wchar_t* extension = bits > kMaxPaletteBits ? L".jpg" : L".gif";

    CString name;
    if (!source.IsEmpty())
    {
        const int slash = std::max(source.ReverseFind(L'\\'), source.ReverseFind(L'/'));
        name = source.Mid(slash + 1);
        if (InFolder(folder, name).GetLength() >= kMaxPathLength || name.FindOneOf(kForbiddenNameCharacters) >= 0)
            name.Empty();
    }
    if (!name.IsEmpty())
    {
        if (!name.Contains(L'.'))
            name += extension;
        else if (!EndsWithNoCase(name, L".gif") && !EndsWithNoCase(name, L".jpg"))
            name = name.Left(name.ReverseFind(L'.')) + extension;
        return name;
    }

    if (source.IsEmpty())
        extension = bits >= 1 && bits <= kMaxPaletteBits ? L".gif" : L".jpg";
    // The number goes on across the resource folder; the name is free where the file goes.
    const CString writingFolder = GetWritingFolder(document, pageName);
    // The host's prefix is plain text, never part of the pattern.
    const bool prefixed = UsesNamePrefix(document) && !context.pictureNamePrefix.IsEmpty();
    const CString pattern(prefixed ? kPrefixNumberPattern : kPictureNamePattern);
    // The search goes on from the number found last in the same folder, so that many pictures cost no more each. So
    // a picture without a name of its own gets a new number at each save: finding its earlier file would mean reading
    // every numbered file of the folder.
    static std::unordered_map<CString, int> lastNumbers;
    int& last = lastNumbers[ToLower(folder) + L"|" + (prefixed ? context.pictureNamePrefix : CString())];
    for (int number = last + 1;; ++number)
    {
        CString numbered = CString::Formatted(pattern, number);
        if (prefixed)
            numbered = context.pictureNamePrefix + numbered;
        if (!HoldsFileTitled(document, writingFolder, numbered))
        {
            last = number;
            return numbered + extension;
        }
    }
}
