// A picture frame's entries in the store, its size and its record.

#include "model/frame/PictureFrame.h"

#include "document/EditorState.h"
#include "framework/core/Numeric.h"
#include "imaging/codecs/Dib.h"
#include "imaging/store/PictureLoading.h"
#include "imaging/store/PictureStore.h"
#include "imaging/tools/DibTools.h"
#include "imaging/tools/GifFrameList.h"
#include "model/Units.h"
#include "model/record/RecordArchive.h"

namespace
{
// A larger picture is stretched as it is drawn.
constexpr std::int64_t kMostResampledPixels = 16 << 20;
// The length of the fixed part from before it held the length of the source.
constexpr int kRecordLengthWithoutSource = 4;

bool IsEmpty(CSize size)
{
    return size.cx <= 0 && size.cy <= 0;
}

// The colour that a decoder's transparent value stands for; none for an index beyond the palette.
std::optional<RGBQUAD> GetTransparentColor(HGLOBAL picture, int transparent)
{
    const CDib dib(picture);
    if (!dib || transparent == kNoTransparency)
        return std::nullopt;
    if (!dib.IsIndexed())
        return MakeQuad(GetRValue(transparent), GetGValue(transparent), GetBValue(transparent));
    const auto index = static_cast<std::uint8_t>(transparent);
    return IsValidIndex(dib.GetPalette(), index) ? std::optional(dib.GetPalette()[index]) : std::nullopt;
}

// Resampling blends the key away. This gives it back to the pixels that the mask clears, and to no others.
void RestoreKey(HGLOBAL resampled, HGLOBAL sourceMask, RGBQUAD key)
{
    CDib dib(resampled);
    const CDib mask(sourceMask);
    if (!dib || !mask)
        return;
    const RGBQUAD nearKey = MakeQuad(key.rgbRed, key.rgbGreen, key.rgbBlue ^ 1);
    const auto toSource = [](std::int64_t at, int size, int sourceSize) {
        return static_cast<int>((2 * at + 1) * sourceSize / (2 * size));
    };
    for (int y = 0; y < dib.GetHeight(); ++y)
    {
        const int sourceY = toSource(y, dib.GetHeight(), mask.GetHeight());
        for (int x = 0; x < dib.GetWidth(); ++x)
        {
            if (mask.GetIndex(toSource(x, dib.GetWidth(), mask.GetWidth()), sourceY) == 0)
                dib.SetColour(x, y, key);
            else if (ToColorRef(dib.GetColour(x, y)) == ToColorRef(key))
                dib.SetColour(x, y, nearKey);
        }
    }
}

// What cannot be resampled, such as a metafile, stays as it is.
void Resample(DecodeResult& decoded, CSize size)
{
    const HGLOBAL source = decoded.picture.Get();
    if (std::int64_t{size.cx} * size.cy > kMostResampledPixels || GetDecodedPictureSize(source) == size)
        return;
    const std::optional<RGBQUAD> key = GetTransparentColor(source, decoded.transparent);
    const CDecodedPicture mask = MakeColourMask(source, decoded.transparent);
    CDecodedPicture resampled = ResizeDib(source, size, decoded.transparent);
    if (!resampled)
        return;
    if (key)
    {
        RestoreKey(resampled.Get(), mask.Get(), *key);
        decoded.transparent = static_cast<int>(ToColorRef(*key));
    }
    decoded.picture = std::move(resampled);
}

HGLOBAL GetDataOf(const CPictureEntry* entry)
{
    return entry ? entry->GetData() : nullptr;
}
} // namespace

CPictureFrame::CPictureFrame(int id) : CFrame(CFrameType::RoundRect, id)
{
    SetFlag(FrameFlag::Picture);
}

CPictureFrame::~CPictureFrame()
{
    if (IsAnimationRunning())
        m_animation->Stop(m_timerWindow, GetTimerId());
}

void CPictureFrame::SetCachedPictureId(int id)
{
    m_cachedPictureId = id;
    m_cachedSize = {};
    m_transparentKey = m_transparentIndex;
    m_transparencyMask.Reset();
}

void CPictureFrame::SetSource(std::wstring_view path)
{
    m_source = path;
    m_pictureFlags.Set(PictureFlag::HasSource, !m_source.IsEmpty());
    m_readFromSource = !m_source.IsEmpty();
}

CString CPictureFrame::GetExtension() const
{
    const int dot = m_source.ReverseFind(L'.');
    return dot >= 0 ? m_source.Mid(dot) : CString();
}

std::optional<CRect> CPictureFrame::GetSourceRect() const
{
    return m_pictureFlags.Has(PictureFlag::HasSourceRect) ? std::optional(m_sourceRect) : std::nullopt;
}

void CPictureFrame::SetSourceRect(const CRect& rect)
{
    m_sourceRect = rect;
    m_pictureFlags.Set(PictureFlag::HasSourceRect);
}

HGLOBAL CPictureFrame::GetSizedPicture(CPictureStore& store, CSize size, bool tile)
{
    // A tile repeats at the picture's own size, so it is decoded and cached at that size: decoded at the frame's
    // size, one tile would fill the whole frame.
    if (tile)
        size = {};
    const bool mayLoad = m_readFromSource || GetPictureSourceKind(m_source) != PictureSourceKind::LocalFile;
    if (m_pictureId == 0 && !m_loadFailed)
        m_loadFailed = !mayLoad || !LoadSource(store, m_source, size);
    const CPictureEntry* stored = store.FindById(m_pictureId);
    if (!stored)
        return nullptr;

    const CPictureEntry* cached = store.FindById(m_cachedPictureId);
    if (!cached || (size != m_cachedSize && !cached->HasDecodedSize(size.cx, size.cy)))
        ScalePicture(store, *stored, size, tile);
    return GetCachedPictureHandle(store);
}

int CPictureFrame::ScalePicture(CPictureStore& store, const CPictureEntry& stored, CSize size, bool tile)
{
    DecodeResult decoded = DecodePicture(stored.GetType(), stored.GetData(), tile ? CSize() : size);
    ReleaseCachedPicture(store);
    if (!decoded.picture)
        return 0;

    if (decoded.transparent != kNoTransparency)
        m_transparentIndex = decoded.transparent;
    const bool isTransparent = m_pictureFlags.Has(PictureFlag::HasTransparentIndex) &&
                               GetTransparentColor(decoded.picture.Get(), m_transparentIndex);
    decoded.transparent = isTransparent ? m_transparentIndex : kNoTransparency;
    if (!tile && !IsEmpty(size))
    {
        Resample(decoded, CSize(std::max<int>(size.cx, 1), std::max<int>(size.cy, 1)));
        m_cachedSize = size;
    }
    m_transparentKey = decoded.transparent;
    return m_cachedPictureId = store.AddPicture(std::move(decoded.picture));
}

HGLOBAL CPictureFrame::GetPictureHandle(const CPictureStore& store) const
{
    return GetDataOf(store.FindById(m_pictureId));
}

HGLOBAL CPictureFrame::GetCachedPictureHandle(const CPictureStore& store) const
{
    return GetDataOf(store.FindById(m_cachedPictureId));
}

bool CPictureFrame::IsBitmapPicture(const CPictureStore& store) const
{
    const CPictureEntry* stored = store.FindById(m_pictureId);
    return stored && !IsMetafileType(stored->GetType());
}

HGLOBAL CPictureFrame::GetTransparencyMask(HGLOBAL bitmap, int key)
{
    if (!m_transparencyMask)
        m_transparencyMask = MakeColourMask(bitmap, key);
    return m_transparencyMask.Get();
}

bool CPictureFrame::LoadSource(CPictureStore& store, const CString& path, CSize size)
{
    if (path.IsEmpty())
        return false;
    CPictureRequest request;
    request.path = path;
    request.sourceKind = GetPictureSourceKind(path);
    request.requestedSize = size;
    CDecodedPicture decoded = LoadPicture(request);
    if (!decoded)
        return false;
    TakeLoadedPicture(store, std::move(decoded), request);
    return m_pictureId != 0;
}

void CPictureFrame::TakeLoadedPicture(CPictureStore& store, CDecodedPicture decoded, CPictureRequest& request)
{
    ReleasePictures(store);
    if (request.transparent != kNoTransparency)
        m_transparentIndex = request.transparent;
    // A picture that was decoded for some size may have come out smaller than it is.
    const bool isReduced = !IsEmpty(request.requestedSize);
    const CSize decodedSize = GetDecodedPictureSize(decoded.Get());
    SetCachedPictureId(store.AddPicture(std::move(decoded)));
    m_cachedSize = isReduced ? decodedSize : CSize();

    const PictureType type =
        request.type != PictureType::Unknown ? request.type : GetTypeByNameOrData(request.path, request.data.Get());
    m_pictureId = store.AddPicture(std::move(request.data), type, PictureUse::Document);
}

int CPictureFrame::SetPictureData(CPictureStore& store, PictureType type, ByteSpan bytes)
{
    CGlobalMemory data = bytes.empty() ? CGlobalMemory() : CopyToGlobalMemory(bytes);
    ReleasePictures(store);
    return m_pictureId = store.AddPicture(std::move(data), type, PictureUse::Document);
}

bool CPictureFrame::ReplacePicture(const CString& path, CPictureStore& store)
{
    const int oldTransparentIndex = std::exchange(m_transparentIndex, kNoTransparency);
    if (!LoadSource(store, path, {}))
    {
        m_transparentIndex = oldTransparentIndex;
        return false;
    }
    SetSource(path);
    return true;
}

void CPictureFrame::ReleasePictures(CPictureStore& store)
{
    ReleaseCachedPicture(store);
    store.Release(std::exchange(m_pictureId, 0), PictureUse::Document);
    if (IsAnimationRunning())
        m_animation->Stop(m_timerWindow, GetTimerId());
    m_animation.reset();
    m_pictureFlags.Clear(PictureFlag::AnimationChecked);
}

void CPictureFrame::ReleaseCachedPicture(CPictureStore& store)
{
    store.Release(m_cachedPictureId, PictureUse::Cache);
    SetCachedPictureId(0);
}

std::unique_ptr<CFrame> CPictureFrame::ToPlainFrame() const
{
    std::unique_ptr<CFrame> plain = CFrame::Clone();
    plain->CopyDrawingFrom(*this);
    return plain;
}

std::unique_ptr<CFrame> CPictureFrame::Clone() const
{
    auto clone = std::make_unique<CPictureFrame>();
    clone->CopySettingsFrom(*this);
    clone->m_pictureFlags = m_pictureFlags.Without(PictureFlag::AnimationChecked);
    clone->m_pictureId = m_pictureId;
    clone->m_source = m_source;
    clone->m_valueA = m_valueA;
    clone->m_valueB = m_valueB;
    clone->m_sourceRect = m_sourceRect;
    // The cached picture is not shared, since the store would release it once for each frame; the key describes that
    // cache, so the clone starts from the index and learns its own key when it decodes the picture again.
    clone->SetTransparentIndex(m_transparentIndex);
    clone->m_loadFailed = m_loadFailed;
    clone->m_readFromSource = m_readFromSource;
    return clone;
}

void CPictureFrame::FitInto(const CRect& area)
{
    CSize size = GetRect().Size();
    if (const CRect moved(area.TopLeft(), size); !area.Contains(moved))
    {
        const auto shareInside = [](int length, int room) {
            return length > 0 ? static_cast<float>(std::clamp(room, 0, length)) / static_cast<float>(length) : 1.0f;
        };
        const float factor = std::min(shareInside(size.cx, area.Width()), shareInside(size.cy, area.Height()));
        size = CSize(SaturateTo<int>(factor * static_cast<float>(size.cx)),
                     SaturateTo<int>(factor * static_cast<float>(size.cy)));
    }
    const CRect fitted(area.TopLeft(), CSize(size.cx != 0 ? size.cx : 1, size.cy != 0 ? size.cy : 1));
    SetRect(IsInline() ? fitted : fitted + GetRect().TopLeft());
}

void CPictureFrame::SetNaturalSize(CPictureStore& store, bool usePictureDpi)
{
    const HGLOBAL sized = GetSizedPicture(store);
    const HGLOBAL picture = sized ? sized : GetCachedPictureHandle(store);
    const CSize pixels = GetPictureSize(picture);
    const CSize dpi = GetPictureDpi(usePictureDpi ? picture : nullptr);
    SetRect({0, 0, std::max(PixelsToTwips(pixels.cx, dpi.cx), 1), std::max(PixelsToTwips(pixels.cy, dpi.cy), 1)});
}

CSize CPictureFrame::GetPictureSize(HGLOBAL picture)
{
    return GetDecodedPictureSize(picture);
}

CSize CPictureFrame::GetPictureDpi(HGLOBAL picture)
{
    constexpr int kTenthMillimetresPerMetre = 10000;
    const auto toDpi = [](int perMetre) {
        return MulDiv(perMetre, kTenthMillimetresPerInch, kTenthMillimetresPerMetre);
    };
    const CDib dib(picture);
    const CSize dpi =
        dib ? CSize(toDpi(dib.GetHeader().biXPelsPerMeter), toDpi(dib.GetHeader().biYPelsPerMeter)) : CSize();
    return dpi.cx > 0 && dpi.cy > 0 ? dpi : GetEditorState().screenDpi;
}

bool CPictureFrame::HitTest(CPoint point, int tolerance) const
{
    const CRect area = GetRect().Inflated(tolerance, tolerance);
    return point.x >= area.left && point.x <= area.right && point.y >= area.top && point.y <= area.bottom;
}

void CPictureFrame::ExchangeSource(CRecordArchive& archive, int recordLength, int byteCount)
{
    if (archive.IsStoring())
        return archive.WriteText(m_source);
    if (archive.GetVersion() < kFirstCountedTextVersion || recordLength == kRecordLengthWithoutSource)
        archive.ExchangeValues(StoredAs<std::uint16_t>(byteCount));
    if (byteCount > 0)
        m_source = archive.ReadText(byteCount);
}

void CPictureFrame::SerializeRecord(CRecordArchive& archive)
{
    Flags<PictureFlag> flags = m_pictureFlags.Without(PictureFlag::AnimationChecked);
    if (m_source.GetLength() > INT16_MAX / static_cast<int>(sizeof(wchar_t)))
        flags.Clear(PictureFlag::HasSource);
    int sourceBytes = flags.Has(PictureFlag::HasSource) ? CountOf(AsBytes(m_source)) : 0;
    const int length =
        archive.ExchangeRecordLength(RecordTag::PictureFrame, flags, StoredAs<std::int16_t>(sourceBytes));
    if (length <= 0)
        return;
    if (archive.IsLoading())
    {
        m_pictureFlags = flags.Without(PictureFlag::AnimationChecked);
        m_readFromSource = false;
    }

    if (flags.Has(PictureFlag::HasSource))
        ExchangeSource(archive, length, sourceBytes);
    if (flags.Has(PictureFlag::HasSourceRect))
        archive.ExchangeValues(m_sourceRect);
    if (flags.Has(PictureFlag::HasValueA))
        archive.ExchangeValues(m_valueA);
    if (flags.Has(PictureFlag::HasValueB))
        archive.ExchangeValues(m_valueB);
    archive.ExchangeValues(StoredAs<std::uint16_t>(m_pictureId));
    if (flags.Has(PictureFlag::HasTransparentIndex))
        archive.ExchangeValues(m_transparentIndex);
    CFrame::SerializeRecord(archive);
    SetFlag(FrameFlag::Picture);
}
