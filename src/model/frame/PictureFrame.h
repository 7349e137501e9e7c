#pragma once

#include "model/frame/Frame.h"

class CGifFrameList;
class CPictureEntry;
class CPictureStore;
class CTavoView;
struct CPictureRequest;

enum class PictureFlag : std::uint32_t
{
    HasSource = 0x1,
    HasSourceRect = 0x2,
    HasValueA = 0x4,
    HasValueB = 0x8,
    Tile = 0x20,
    AnimationChecked = 0x40,
    HasTransparentIndex = 0x80,
};
DECLARE_FLAGS(PictureFlag);

// An animated picture runs on the view's timer of this id plus the frame's.
constexpr UINT_PTR kAnimationTimerBase = 10000;

// A frame that shows a picture of the document's store, inside the outline of its figure or shape.
// It names two entries: the picture as it was loaded, and a cache decoded at the size last drawn.
// The destructor does not release them. Sizes of pictures are in pixels; an HGLOBAL result belongs to the store.
class CPictureFrame : public CFrame
{
public:
    // The creator gives it its figure.
    explicit CPictureFrame(int id = 0);
    ~CPictureFrame() override;

    int GetPictureId() const { return m_pictureId; }
    void SetPictureId(int id) { m_pictureId = id; }
    // For a picture that is decoded at its own size.
    void SetCachedPictureId(int id);
    const CString& GetSource() const { return m_source; }
    // An empty path is not stored. The picture is, or is about to be, read from that path.
    void SetSource(std::wstring_view path);
    // Whether the source is where this session took the picture from. A source that came with a stored document or a
    // clipboard record is only a name that its writer chose: the file there now may be any of the user's, so it is
    // not read again, and the picture goes out as the document holds it.
    bool WasReadFromSource() const { return m_readFromSource; }
    // From the last dot of the source on.
    CString GetExtension() const;
    // The part of the picture that is shown.
    std::optional<CRect> GetSourceRect() const;
    void SetSourceRect(const CRect& rect);
    int GetTransparentIndex() const { return m_transparentIndex; }
    void SetTransparentIndex(int index) { m_transparentKey = m_transparentIndex = index; }
    bool IsTiled() const { return m_pictureFlags.Has(PictureFlag::Tile); }
    void SetTiled(bool tile) { m_pictureFlags.Set(PictureFlag::Tile, tile); }
    bool HasLoadFailed() const { return m_loadFailed; }
    // A frame whose picture was tried and did not load shows the placeholder, and its source is not fetched again.
    void SetLoadFailed(bool failed) { m_loadFailed = failed; }

    // Loads the source on first use, unless it is a stored name of a local file. An empty size stands for the
    // picture's own. Null when there is no picture.
    HGLOBAL GetSizedPicture(CPictureStore& store, CSize size = {}, bool tile = false);
    // Makes the cache entry and returns its id.
    int ScalePicture(CPictureStore& store, const CPictureEntry& stored, CSize size, bool tile);
    HGLOBAL GetPictureHandle(const CPictureStore& store) const;
    HGLOBAL GetCachedPictureHandle(const CPictureStore& store) const;
    // False for a metafile, and without a picture.
    bool IsBitmapPicture(const CPictureStore& store) const;
    // Hands what LoadPicture gave to the store: the decoded picture, which may be null, and the request's data.
    void TakeLoadedPicture(CPictureStore& store, CDecodedPicture decoded, CPictureRequest& request);
    // Returns the new picture id.
    int SetPictureData(CPictureStore& store, PictureType type, ByteSpan bytes);
    // Nothing changes when the file cannot be loaded.
    bool ReplacePicture(const CString& path, CPictureStore& store);
    void ReleasePictures(CPictureStore& store);
    void ReleaseCachedPicture(CPictureStore& store);
    // A duplicate without the picture, for ReplaceFrame.
    std::unique_ptr<CFrame> ToPlainFrame() const;

    // Moves the frame to the area's corner, and shrinks it in proportion until it fits.
    void FitInto(const CRect& area);
    // At the screen's resolution, or at the picture's own.
    void SetNaturalSize(CPictureStore& store, bool usePictureDpi);
    static CSize GetPictureSize(HGLOBAL picture);
    static CSize GetPictureDpi(HGLOBAL picture);

    bool CanAnimate(CTavoWordDoc& document);
    // Null for a picture that is no GIF.
    CGifFrameList* EnsureAnimation(CPictureStore& store);
    bool IsAnimationRunning() const;
    void StartAnimation(CTavoView& view);
    // False when the picture has no animation.
    bool StopAnimation(CTavoView& view);
    void OnAnimationTimer(CTavoView& view);

    // The clone names the same stored picture, and makes a cache of its own.
    std::unique_ptr<CFrame> Clone() const override;
    bool HitTest(CPoint point, int tolerance) const override;
    void Draw(CDC& dc, const CDrawContext& context) override;
    std::optional<CSize> SaveAsImage(CTavoWordDoc& document, const CString& path, Placement placement) override;
    void SerializeRecord(CRecordArchive& archive) override;

private:
    bool LoadSource(CPictureStore& store, const CString& path, CSize size);
    void ExchangeSource(CRecordArchive& archive, int recordLength, int byteCount);
    HGLOBAL GetTransparencyMask(HGLOBAL bitmap, int key);
    // False when nothing more of the frame is to be drawn.
    bool DrawPictureOrPlaceholder(CDC& dc, const CDrawContext& context, CTavoWordDoc& document);
    void PaintPicture(CDC& dc, const CDrawContext& context, HGLOBAL picture, const CRect& target);
    CSize GetAnimationScale(const CPictureStore& store, CSize target) const;
    UINT_PTR GetTimerId() const { return kAnimationTimerBase + GetId(); }

    Flags<PictureFlag> m_pictureFlags = PictureFlag::HasTransparentIndex;
    int m_pictureId = 0;
    CString m_source;
    std::uint16_t m_valueA = 0; // these two are only carried
    std::uint16_t m_valueB = 0;
    CRect m_sourceRect;
    int m_transparentIndex = kNoTransparency;
    int m_transparentKey = kNoTransparency; // the transparent colour of the cached picture
    int m_cachedPictureId = 0;
    CSize m_cachedSize; // that the cached picture was made for; empty for its own
    CDecodedPicture m_transparencyMask;
    bool m_loadFailed = false;
    bool m_readFromSource = false;
    std::unique_ptr<CGifFrameList> m_animation;
    HWND m_timerWindow = nullptr;
};
