// The picture decoders, each fed the bytes of its own format.

#include "PictureTargets.h"

#include "framework/core/ScopeGuard.h"
#include "imaging/codecs/Picture.h"

namespace
{
constexpr uint32_t kPlaceableSignature = 0x9AC6CDD7;
constexpr int16_t kPlaceableUnitsPerInch = 1440;
constexpr int kDrawingSize = 1000;

struct PictureKind
{
    std::string_view name;
    PictureType type;
    std::wstring_view extensions[2];
    SeedContainer container;
};

constexpr PictureKind kPictureKinds[] = {
    {"png", PictureType::Png, {L".png", L".png"}, SeedContainer::Png},
    {"jpeg", PictureType::Jpeg, {L".jpg", L".jpeg"}, SeedContainer::None},
    {"gif", PictureType::Gif, {L".gif", L".gif"}, SeedContainer::None},
    {"tiff", PictureType::Tiff, {L".tif", L".tiff"}, SeedContainer::None},
    {"bmp", PictureType::Bmp, {L".bmp", L".dib"}, SeedContainer::None},
    {"wmf", PictureType::Wmf, {L".wmf", L".wmf"}, SeedContainer::None},
    {"emf", PictureType::Emf, {L".emf", L".emf"}, SeedContainer::None},
};

// Lines, shapes, text and a bitmap, as a metafile records them.
void DrawSample(HDC dc)
{
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, kDrawingSize, kDrawingSize);
    Rectangle(dc, 100, 100, 500, 400);
    Ellipse(dc, 200, 200, 900, 700);
    const POINT points[] = {{10, 10}, {500, 50}, {300, 900}, {10, 10}};
    Polygon(dc, points, static_cast<int>(std::size(points)));
    PolyBezier(dc, points, static_cast<DWORD>(std::size(points)));
    TextOutW(dc, 50, 50, L"그림 picture", 10);
    const HBRUSH brush = CreateSolidBrush(RGB(200, 30, 30));
    const CScopeGuard deleteBrush([brush] { DeleteObject(brush); });
    const RECT area{600, 600, 900, 900};
    FillRect(dc, &area, brush);
    const uint32_t pixels[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB};
    StretchDIBits(dc, 0, 500, 400, 400, 0, 0, 2, 2, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
}

ByteVector MakeEnhancedMetafile()
{
    const RECT bounds{0, 0, kDrawingSize, kDrawingSize};
    const HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &bounds, nullptr);
    DrawSample(dc);
    const HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    ByteVector bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
    GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteEnhMetaFile(metafile);
    return bytes;
}

// A metafile as files hold it, behind the header that gives its size.
ByteVector MakePlaceableMetafile()
{
    const HDC dc = CreateMetaFileW(nullptr);
    DrawSample(dc);
    const HMETAFILE metafile = CloseMetaFile(dc);
    ByteVector records(GetMetaFileBitsEx(metafile, 0, nullptr));
    GetMetaFileBitsEx(metafile, static_cast<UINT>(records.size()), records.data());
    DeleteMetaFile(metafile);

    uint16_t header[11] = {};
    std::memcpy(header, &kPlaceableSignature, sizeof kPlaceableSignature);
    header[5] = kDrawingSize;
    header[6] = kDrawingSize;
    header[7] = kPlaceableUnitsPerInch;
    for (int i = 0; i < 10; ++i)
        header[10] ^= header[i];
    ByteVector bytes(reinterpret_cast<const uint8_t*>(header),
                     reinterpret_cast<const uint8_t*>(header) + sizeof header);
    bytes.insert(bytes.end(), records.begin(), records.end());
    return bytes;
}

class CPictureTarget : public CFuzzTarget
{
public:
    explicit CPictureTarget(const PictureKind& kind) : m_kind(kind) {}

    std::string_view GetName() const override { return m_kind.name; }
    std::vector<SeedContainer> GetContainers() const override { return {m_kind.container}; }
    size_t GetLargestInput() const override { return 4 << 20; }

    std::vector<Seed> LoadSeeds(const CString& corpus) override
    {
        std::vector<Seed> seeds = ReadSeedFiles(corpus + L"\\pictures", {m_kind.extensions[0], m_kind.extensions[1]});
        std::ranges::move(
            ReadSeedFiles(L"tests\\filters\\word\\fixtures", {m_kind.extensions[0], m_kind.extensions[1]}),
            std::back_inserter(seeds));
        if (m_kind.type == PictureType::Emf)
            seeds.push_back({L"drawn", MakeEnhancedMetafile()});
        if (m_kind.type == PictureType::Wmf)
            seeds.push_back({L"drawn", MakePlaceableMetafile()});
        return seeds;
    }

    // Decoded as a picture of a document is: by its content, the format being only a hint; then measured and copied.
    bool Feed(ByteSpan input) override
    {
        const DecodeResult result = DecodePictureBytes(input, m_kind.type);
        if (!result.picture)
            return false;
        const CSize size = GetDecodedPictureSize(result.picture.Get());
        return CopyPicture(result.picture.Get()) && size.cx >= 0 && size.cy >= 0;
    }

private:
    const PictureKind& m_kind;
};
} // namespace

std::vector<std::string_view> GetPictureTargetNames()
{
    std::vector<std::string_view> names;
    for (const PictureKind& kind : kPictureKinds)
        names.push_back(kind.name);
    return names;
}

std::unique_ptr<CFuzzTarget> MakePictureTarget(std::string_view name)
{
    for (const PictureKind& kind : kPictureKinds)
    {
        if (kind.name == name)
            return std::make_unique<CPictureTarget>(kind);
    }
    return nullptr;
}
