#include "framework/core/ByteReader.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "framework/core/Module.h"
#include "framework/core/ScopeGuard.h"
#include "framework/gdi/DC.h"
#include "imaging/codecs/Bmp.h"
#include "imaging/codecs/Compression.h"
#include "imaging/codecs/Dib.h"
#include "imaging/codecs/Gif.h"
#include "imaging/codecs/Jpeg.h"
#include "imaging/codecs/Metafile.h"
#include "imaging/codecs/Png.h"
#include "imaging/store/PictureDrawing.h"
#include "imaging/store/PictureLoading.h"
#include "imaging/tools/DibTools.h"
#include "imaging/tools/GifFrameList.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
CString GetPicturePath(std::wstring_view name)
{
    return GetFolderOf(GetModulePath()) + L"pictures\\" + name;
}

ByteVector ReadPicture(std::wstring_view name)
{
    return ReadFileBytes(GetPicturePath(name)).value();
}

std::vector<CString> GetKnownPictures()
{
    std::vector<CString> names;
    for (CFileFind find(GetPicturePath(L"*.rgb")); find.Next();)
        names.push_back(find.GetFileName().Left(find.GetFileName().ReverseFind(L'.')));
    return names;
}

// A decoder run over a stream on the bytes.
template <typename Decoder, typename... Arguments>
auto ReadThrough(Decoder decoder, ByteSpan bytes, Arguments... arguments)
{
    CImgMemStream stream;
    EXPECT_TRUE(stream.AttachBuffer(bytes));
    return decoder(stream, arguments...);
}

DecodeResult Decode(const CString& name)
{
    const ByteVector bytes = ReadPicture(name);
    // Bytes without a file header would pass for a decoded picture.
    return name.EndsWith(L".bmp") ? DecodeResult{ReadThrough(LoadBmpDib, bytes)}
                                  : DecodePictureBytes(bytes, PictureType::Jpeg);
}

ByteVector GetRgb(const CDecodedPicture& picture)
{
    ByteVector rgb;
    const CDib dib(picture.Get());
    for (int y = 0; dib && y < dib.GetHeight(); ++y)
        for (int x = 0; x < dib.GetWidth(); ++x)
        {
            const RGBQUAD colour = dib.GetColour(x, y);
            rgb.insert(rgb.end(), {colour.rgbRed, colour.rgbGreen, colour.rgbBlue});
        }
    return rgb;
}

CDecodedPicture MakePicture(CSize size, const std::function<RGBQUAD(int, int)>& colourAt)
{
    CDib dib(size, 24);
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            dib.SetColour(x, y, colourAt(x, y));
    return dib.Detach();
}

ByteVector SaveAs(ByteSpan bytes, const wchar_t* name)
{
    const CTempFolder folder;
    const CPictureRequest request{
        .type = DetectPictureType(bytes), .path = folder.PathOf(name), .data = CopyToGlobalMemory(bytes)};
    return SavePictureAs(request, {}) ? ReadFileBytes(request.path).value() : ByteVector();
}
} // namespace

TEST(Decoders, GiveEveryPixelOfEachForm)
{
    ASSERT_GT(GetKnownPictures().size(), 20u);
    for (const CString& name : GetKnownPictures())
        EXPECT_TRUE(GetRgb(Decode(name).picture) == ReadPicture(name + L".rgb")) << ToUtf8(name);
    EXPECT_EQ(Decode(L"transparent.gif").transparent, MakeTransparentIndex(5));
}

TEST(Decoders, GiveNothingOrAWellFormedPictureForDamagedData)
{
    constexpr size_t kHeaderPart = 64;
    for (const CString& name : GetKnownPictures())
    {
        const ByteVector whole = ReadPicture(name);
        const auto check = [&](ByteSpan bytes) {
            const CDecodedPicture picture =
                name.EndsWith(L".bmp") ? ReadThrough(LoadBmpDib, bytes) : DecodePictureBytes(bytes).picture;
            EXPECT_TRUE(!picture || CDib(picture.Get())) << ToUtf8(name);
        };
        for (size_t i = 0; i < std::min(whole.size(), kHeaderPart); i += 3)
            for (const size_t at : {i, whole.size() - 1 - i})
            {
                check(ByteSpan(whole).first(at));
                ByteVector damaged = whole;
                std::fill_n(damaged.begin() + at, std::min<size_t>(2, whole.size() - at), i % 2 ? 0xFF : 0x7F);
                check(damaged);
            }
    }
}

TEST(Decoders, ReduceAJpegNoFurtherThanAsked)
{
    const ByteVector bytes = ReadPicture(L"large.jpg");
    EXPECT_EQ(GetJpegSize(bytes), CSize(4000, 3000));
    EXPECT_EQ(GetDecodedPictureSize(ReadThrough(LoadJpegDib, bytes, CSize(400, 300)).Get()), CSize(500, 375));
    EXPECT_EQ(GetDecodedPictureSize(ReadThrough(LoadJpegDib, bytes, CSize(1000, 1000)).Get()), CSize(2000, 1500));
}

TEST(Decoders, MeasureAMetafileByItsFrameAndCopyItsHandle)
{
    CMetaFileDC recorder;
    const CRect inch(0, 0, 2540, 2540);
    recorder.CreateEnhanced(nullptr, &inch);
    recorder.Rectangle(0, 0, 50, 50);
    const HENHMETAFILE metafile = recorder.CloseEnhanced();
    ByteVector bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
    GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteEnhMetaFile(metafile);

    const CDecodedPicture copy = CopyPicture(DecodePictureBytes(bytes).picture.Get());
    EXPECT_EQ(GetDecodedPictureSize(copy.Get()), CSize(96, 96));
    EXPECT_EQ(GetObjectType(GetMetafileDescriptor(copy.Get())->handle), static_cast<DWORD>(OBJ_ENHMETAFILE));

    // A record whose length runs past the end, or breaks the alignment, ends the picture there.
    const size_t firstRecord = reinterpret_cast<const ENHMETAHEADER*>(bytes.data())->nSize;
    for (const uint32_t length : {0xFFFFFFF0u, 6u, 0u})
    {
        ByteVector damaged = bytes;
        std::memcpy(&damaged[firstRecord + offsetof(EMR, nSize)], &length, sizeof length);
        const CDecodedPicture picture = DecodePictureBytes(damaged).picture;
        ASSERT_TRUE(picture) << length;
        EXPECT_EQ(GetDecodedPictureSize(picture.Get()), CSize(96, 96));
        const HENHMETAFILE handle = static_cast<HENHMETAFILE>(GetMetafileDescriptor(picture.Get())->handle);
        EXPECT_EQ(GetEnhMetaFileHeader(handle, 0, nullptr), sizeof(ENHMETAHEADER));
        CBitmapDC dc(CClientDC(), {8, 8});
        const CRect whole(0, 0, 8, 8);
        EXPECT_TRUE(PlayEnhMetaFile(dc, handle, &whole));
    }
}

TEST(Decoders, LeaveOutMetafileRecordsWhoseCountsOverrunThem)
{
    const HDC recorder = CreateMetaFileW(nullptr);
    const POINT corners[] = {{0, 0}, {40, 0}, {0, 40}};
    Polygon(recorder, corners, 3);
    TextOutW(recorder, 5, 5, L"abc", 3);
    const HMETAFILE recorded = CloseMetaFile(recorder);
    ByteVector bytes(GetMetaFileBitsEx(recorded, 0, nullptr));
    GetMetaFileBitsEx(recorded, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteMetaFile(recorded);

    const auto countRecords = [](const CDecodedPicture& picture, WORD function) {
        std::pair<WORD, int> found{function, 0};
        const auto metafile = static_cast<HMETAFILE>(GetMetafileDescriptor(picture.Get())->handle);
        EnumMetaFile(
            nullptr, metafile,
            [](HDC, HANDLETABLE*, METARECORD* record, int, LPARAM found) {
                auto& [wanted, count] = *reinterpret_cast<std::pair<WORD, int>*>(found);
                count += record->rdFunction == wanted;
                return 1;
            },
            reinterpret_cast<LPARAM>(&found));
        return found.second;
    };
    // The count of characters is the first word after the function of either text record.
    for (CByteReader records(ByteSpan(bytes).subspan(sizeof(METAHEADER))); records.CanRead(6);)
    {
        const size_t at = records.GetPosition() + sizeof(METAHEADER);
        const uint32_t words = records.ReadU32();
        const uint16_t function = records.ReadU16();
        records.Skip(words * 2 - 6);
        if (function == META_TEXTOUT || function == META_EXTTEXTOUT)
            std::fill_n(&bytes[at + 6 + (function == META_EXTTEXTOUT ? 4 : 0)], 2, 0xFF);
    }
    const CDecodedPicture picture = ReadThrough(LoadWmfPicture, bytes);
    ASSERT_TRUE(picture);
    EXPECT_EQ(countRecords(picture, META_POLYGON), 1);
    EXPECT_EQ(countRecords(picture, META_TEXTOUT) + countRecords(picture, META_EXTTEXTOUT), 0);
}

TEST(Encoders, KeepThePixels)
{
    EXPECT_EQ(SaveAs(ReadPicture(L"grey.jpg"), L"same.jpg"), ReadPicture(L"grey.jpg"));
    EXPECT_TRUE(SaveAs(ReadPicture(L"grey.jpg"), L"other.png").empty());
    // The noise fills the string table several times.
    for (const CString name : {L"lzw.tif", L"group4.tif", L"2-bit.png"})
        EXPECT_TRUE(GetRgb(DecodePictureBytes(SaveAs(ReadPicture(name), L"a.gif")).picture) ==
                    ReadPicture(name + L".rgb"));

    const ByteVector png = DibToPngMemory(Decode(L"plain.bmp").picture.Get());
    EXPECT_EQ(GetRgb(ReadThrough(LoadPngDib, png).picture), ReadPicture(L"plain.bmp.rgb"));
    EXPECT_NE(AsChars(png).find("Tavox Tvp"), std::string_view::npos);
}

TEST(Encoders, KeepAColourThroughPalettes)
{
    const CDecodedPicture red = MakePicture({16, 16}, [](int, int) { return MakeQuad(255, 0, 0); });
    const ByteVector gif = SaveAs(CGlobalLock(red.Get()).GetBytes(), L"red.gif");
    const DecodeResult indexed = DecodePictureBytes(gif);
    EXPECT_EQ(CDib(indexed.picture.Get()).GetIndex(7, 9), 0xE0);
    EXPECT_EQ(indexed.transparent, kNoTransparency);
    const ByteVector rgb = GetRgb(DecodePictureBytes(SaveAs(gif, L"red.jpg")).picture);
    EXPECT_NEAR(rgb.at(0), 255, 3);
    EXPECT_NEAR(rgb.at(1), 0, 3);
}

TEST(Encoders, WriteOnlyATransparencyThatThePaletteHoldsAndPadShortPalettes)
{
    const CTempFolder folder;
    CDib dib({4, 1}, 8, 3);
    const RGBQUAD colours[] = {MakeQuad(10, 20, 30), MakeQuad(40, 50, 60), MakeQuad(70, 80, 90)};
    std::ranges::copy(colours, dib.GetPalette().begin());
    for (int x = 0; x < 4; ++x)
        dib.SetIndex(x, 0, x % 3);
    const CDecodedPicture picture = dib.Detach();

    // The colour is 0x00RRGGBB; the decoder reports a palette index.
    const std::pair<int, int> cases[] = {
        {0x28323C, MakeTransparentIndex(1)}, {0x010203, kNoTransparency}, {kNoTransparency, kNoTransparency}};
    for (const auto& [colour, reported] : cases)
    {
        const CString path = folder.PathOf(L"short.gif");
        ASSERT_TRUE(SaveDibAsGif(path, picture.Get(), colour));
        const DecodeResult read = DecodePictureBytes(ReadFileBytes(path).value());
        EXPECT_EQ(read.transparent, reported) << colour;
        EXPECT_EQ(GetRgb(read.picture), (ByteVector{10, 20, 30, 40, 50, 60, 70, 80, 90, 10, 20, 30}));
        const CDib written(read.picture.Get());
        EXPECT_EQ(ToColorRef(written.GetPalette()[255]), 0u);
    }
}

// The data of the first chunk of that name, empty when there is none.
ByteVector ChunkData(ByteSpan png, std::string_view name)
{
    const size_t at = AsChars(png).find(name);
    if (at == std::string_view::npos || at < 4)
        return {};
    const size_t length =
        size_t{png[at - 4]} << 24 | size_t{png[at - 3]} << 16 | size_t{png[at - 2]} << 8 | png[at - 1];
    return ByteVector(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                      png.begin() + static_cast<std::ptrdiff_t>(std::min(at + 4 + length, png.size())));
}

TEST(Encoders, WriteAPngIntoAFileOrABufferWithItsTransparentColour)
{
    CDib indexed({4, 1}, 8, 3);
    std::ranges::copy(std::array{MakeQuad(10, 20, 30), MakeQuad(40, 50, 60), MakeQuad(70, 80, 90)},
                      indexed.GetPalette().begin());
    for (int x = 0; x < 4; ++x)
        indexed.SetIndex(x, 0, x % 3);
    const CDecodedPicture palette = indexed.Detach();
    const CDecodedPicture rgb = MakePicture({2, 2}, [](int x, int) { return MakeQuad(10, 20, 30 * x); });

    const struct
    {
        HGLOBAL picture;
        int transparent;
        ByteVector chunk; // tRNS
        int reported;     // by the decoder
    } cases[] = {
        {palette.Get(), MakeTransparentIndex(1), {0xFF, 0}, MakeTransparentIndex(1)},
        {palette.Get(), MakeTransparentIndex(7), {}, kNoTransparency},
        {palette.Get(), kNoTransparency, {}, kNoTransparency},
        {rgb.Get(), RGB(10, 20, 30), {0, 10, 0, 20, 0, 30}, kNoTransparency},
        {rgb.Get(), kNoTransparency, {}, kNoTransparency},
    };
    for (const auto& test : cases)
    {
        ByteVector buffer(4096);
        const size_t count = DibToPng(nullptr, test.picture, buffer, test.transparent);
        ASSERT_GT(count, 0u) << test.transparent;
        buffer.resize(count);
        EXPECT_EQ(ChunkData(buffer, "tRNS"), test.chunk) << test.transparent;
        const DecodeResult read = ReadThrough(LoadPngDib, buffer);
        EXPECT_EQ(read.transparent, test.reported) << test.transparent;
        EXPECT_EQ(GetRgb(read.picture), GetRgb(CDecodedPicture(ConvertDibTo24(test.picture)))) << test.transparent;
        if (test.transparent == kNoTransparency)
        {
            EXPECT_EQ(buffer, DibToPngMemory(test.picture));
        }
    }

    // The same bytes into a file; a buffer too short for them gives nothing, not a file cut off.
    const CTempFolder folder;
    const CString path = folder.PathOf(L"written.png");
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const size_t written = DibToPng(file, rgb.Get(), {}, RGB(10, 20, 30));
    CloseHandle(file);
    ByteVector buffer(4096);
    buffer.resize(DibToPng(nullptr, rgb.Get(), buffer, RGB(10, 20, 30)));
    EXPECT_EQ(written, buffer.size());
    EXPECT_EQ(ReadFileBytes(path).value(), buffer);
    ByteVector shorter(buffer.size() - 1);
    EXPECT_EQ(DibToPng(nullptr, rgb.Get(), shorter, RGB(10, 20, 30)), 0u);
    EXPECT_EQ(DibToPng(nullptr, nullptr, buffer, kNoTransparency), 0u);
}

TEST(Encoders, WidenPicturesThatHaveNoPlaceInTheirFormat)
{
    // Sixteen and thirty-two bits, read through their masks.
    for (const int bits : {16, 32})
    {
        CDib dib({2, 1}, bits);
        dib.SetColour(0, 0, MakeQuad(248, 0, 0));
        dib.SetColour(1, 0, MakeQuad(0, 0, 248));
        const CDecodedPicture picture = dib.Detach();
        EXPECT_EQ(GetRgb(ReadThrough(LoadPngDib, DibToPngMemory(picture.Get())).picture),
                  (ByteVector{248, 0, 0, 0, 0, 248}))
            << bits;
        const CDecodedPicture reduced = ConvertDibTo332(picture.Get());
        ASSERT_TRUE(reduced) << bits;
        EXPECT_EQ(CDib(reduced.Get()).GetIndex(0, 0), 0xE0) << bits;
        EXPECT_EQ(GetRgb(ResizeDib(picture.Get(), {4, 1})), (ByteVector{248, 0, 0, 248, 0, 0, 0, 0, 248, 0, 0, 248}))
            << bits;
    }

    // The density survives the library's defaults.
    CDib dense({8, 8}, 24);
    dense.GetHeader().biXPelsPerMeter = 2835;
    dense.GetHeader().biYPelsPerMeter = 5670;
    const CDecodedPicture picture = dense.Detach();
    const CTempFolder folder;
    ASSERT_TRUE(SaveDibAsJpeg(folder.PathOf(L"dense.jpg"), picture.Get()));
    const CDecodedPicture read = ReadThrough(LoadJpegDib, ReadFileBytes(folder.PathOf(L"dense.jpg")).value(), CSize());
    EXPECT_EQ(CDib(read.Get()).GetHeader().biXPelsPerMeter, 2800);
    EXPECT_EQ(CDib(read.Get()).GetHeader().biYPelsPerMeter, 5600);
}

// The mask shares the picture's size and resolution, and its colour count where one bit can have it.
TEST(BitmapTools, MaskTheTransparentColourWithAHeaderLikeThePictures)
{
    const auto dense = [](CDib dib) {
        dib.GetHeader().biXPelsPerMeter = 2835;
        dib.GetHeader().biYPelsPerMeter = 5670;
        for (int y = 0; y < dib.GetHeight(); ++y)
            for (int x = 0; x < dib.GetWidth(); ++x)
                dib.IsIndexed() ? dib.SetIndex(x, y, (x + y) % 3) : dib.SetColour(x, y, MakeQuad(x, y, 3));
        return dib.Detach();
    };
    const CDecodedPicture counted = dense(CDib({9, 2}, 8, 3));
    const CDecodedPicture full = dense(CDib({9, 2}, 4));
    const CDecodedPicture rgb = dense(CDib({9, 2}, 24));
    const struct
    {
        HGLOBAL picture;
        int transparent;
        DWORD colours; // of the mask
        std::function<bool(int, int)> isClear;
    } cases[] = {
        {counted.Get(), MakeTransparentIndex(1), 2, [](int x, int y) { return (x + y) % 3 == 1; }},
        {full.Get(), MakeTransparentIndex(2), 0, [](int x, int y) { return (x + y) % 3 == 2; }},
        {rgb.Get(), RGB(4, 1, 3), 0, [](int x, int y) { return x == 4 && y == 1; }},
    };
    for (const auto& test : cases)
    {
        const CDecodedPicture mask = MakeColourMask(test.picture, test.transparent);
        const CDib bits(mask.Get());
        ASSERT_TRUE(bits) << test.transparent;
        const BITMAPINFOHEADER& header = bits.GetHeader();
        EXPECT_EQ(header.biBitCount, 1);
        EXPECT_EQ(header.biClrUsed, test.colours) << test.transparent;
        EXPECT_EQ(header.biSizeImage, 4u * 2);
        EXPECT_EQ(header.biXPelsPerMeter, 2835) << test.transparent;
        EXPECT_EQ(header.biYPelsPerMeter, 5670) << test.transparent;
        EXPECT_EQ(ToColorRef(bits.GetPalette()[0]), 0u);
        EXPECT_EQ(ToColorRef(bits.GetPalette()[1]), 0xFFFFFFu);
        const CDib picture(test.picture);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 9; ++x)
            {
                EXPECT_EQ(bits.GetIndex(x, y), test.isClear(x, y) ? 0 : 1) << x << "," << y;
                // True colour is made white where it is clear.
                if (!picture.IsIndexed() && test.isClear(x, y))
                {
                    EXPECT_EQ(ToColorRef(picture.GetColour(x, y)), 0xFFFFFFu);
                }
            }
    }
    EXPECT_FALSE(MakeColourMask(rgb.Get(), kNoTransparency));
}

TEST(BitmapTools, TakeTheBitsOfABitmap)
{
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, 3, -2, 1, 24, BI_RGB};
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(bitmap);
    const CScopeGuard remove = [bitmap] { DeleteObject(bitmap); };
    auto* row = static_cast<uint8_t*>(bits);
    for (int i = 0; i < 12 * 2; ++i)
        row[i] = static_cast<uint8_t>(i * 10);
    GdiFlush();

    for (const int depth : {0, 32})
    {
        const CDecodedPicture picture = BitmapToDib(bitmap, depth);
        const CDib dib(picture.Get());
        ASSERT_TRUE(dib) << depth;
        EXPECT_EQ(dib.GetBitCount(), depth == 0 ? 24 : depth);
        EXPECT_EQ(dib.GetSize(), CSize(3, 2));
        // Rows are 12 bytes long with their padding; the top row comes first in the section.
        EXPECT_EQ(ToColorRef(dib.GetColour(1, 0)), RGB(50, 40, 30)) << depth;
        EXPECT_EQ(ToColorRef(dib.GetColour(2, 1)), RGB(200, 190, 180)) << depth;
    }
    EXPECT_FALSE(BitmapToDib(nullptr));
}

TEST(Compression, StopsAtTheLimit)
{
    const ByteVector plain(100000, 'a'), packed = ZCompressBuffer(plain);
    EXPECT_EQ(ZUncompressBuffer(packed, plain.size()), plain);
    EXPECT_FALSE(ZUncompressBuffer(packed, plain.size() - 1));
    EXPECT_EQ(InflateRawBuffer(ByteSpan(packed).subspan(2), 10).size(), 10u);
}

TEST(PictureDrawing, CropsFromTheTopAndLetsTheBackgroundThrough)
{
    const CDecodedPicture ramp = MakePicture({4, 4}, [](int x, int y) { return MakeQuad(x, y, 0); });
    CBitmapDC dc(CClientDC(), {19, 17});
    const CRect crop(250, 500, 750, 1000);
    DrawPicture(dc, ramp.Get(), {0, 0, 2, 2}, &crop);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(1, 2, 0));
    EXPECT_EQ(dc.GetPixel(1, 1), RGB(2, 3, 0));

    constexpr COLORREF kBackground = RGB(1, 99, 7);
    const DecodeResult gif = Decode(L"transparent.gif");
    dc.FillSolidRect(0, 0, 19, 17, kBackground);
    DrawPictureTransparent(dc, gif.picture.Get(), MakeColourMask(gif.picture.Get(), gif.transparent).Get(),
                           {0, 0, 19, 17}, nullptr, gif.transparent);
    const CDib dib(gif.picture.Get());
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 19; ++x)
            ASSERT_EQ(dc.GetPixel(x, y), dib.GetIndex(x, y) == 5 ? kBackground : ToColorRef(dib.GetColour(x, y)));
}

TEST(PictureDrawing, RepeatsASmallBackgroundIntoAWashedOutTile)
{
    const CDecodedPicture black = CDib({40, 30}, 24).Detach();
    const CDecodedPicture tile = MakeBackgroundTile(black.Get(), PictureType::Decoded, 100, true);
    EXPECT_EQ(GetDecodedPictureSize(tile.Get()), CSize(200, 180));
    EXPECT_EQ(GetRgb(tile), ByteVector(200 * 180 * 3, 0xF0));

    // A scale that leaves less than a pixel keeps one.
    const CDecodedPicture dot = CDib({1, 1}, 24).Detach();
    EXPECT_EQ(GetDecodedPictureSize(MakeBackgroundTile(dot.Get(), PictureType::Decoded, 40, false).Get()),
              CSize(200, 200));
    EXPECT_TRUE(FitRect({0, 0}, {0, 0, 50, 50}).IsRectEmpty());

    // Pictures of other depths are lightened through their own pixel layout.
    for (const int bits : {16, 32})
    {
        const CDecodedPicture dark = CDib({3, 2}, bits).Detach();
        WashOut(dark.Get());
        EXPECT_EQ(GetRgb(dark), ByteVector(3 * 2 * 3, 0xF0)) << bits;
    }
}

TEST(PictureDrawing, ResizesByAveraging)
{
    const CDecodedPicture pair = MakePicture({2, 1}, [](int x, int) { return x ? kWhiteQuad : RGBQUAD{}; });
    EXPECT_EQ(GetRgb(ResizeDib(pair.Get(), {4, 1})), (ByteVector{0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255}));
    EXPECT_EQ(GetRgb(ResizeDib(pair.Get(), {3, 1})), (ByteVector{0, 0, 0, 127, 127, 127, 255, 255, 255}));
    EXPECT_EQ(GetRgb(ResizeDib(pair.Get(), {1, 2})), ByteVector(6, 128));
    EXPECT_FALSE(ResizeDib(pair.Get(), {2, 1}));

    // Twice as large or more: whole blocks are averaged, rounded, from the bottom row up and from the left; the top
    // row and the right column that fill no block are dropped.
    const auto valueAt = [](int x, int y) { return 10 * x + y; };
    const CDecodedPicture ramp =
        MakePicture({5, 5}, [&](int x, int y) { return MakeQuad(valueAt(x, y), 0, 255 - valueAt(x, y)); });
    const CDecodedPicture halved = ResizeDib(ramp.Get(), {2, 2});
    ASSERT_EQ(GetDecodedPictureSize(halved.Get()), CSize(2, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
        {
            int sum = 0;
            for (const int column : {2 * x, 2 * x + 1})
                for (const int row : {1 + 2 * y, 2 + 2 * y})
                    sum += valueAt(column, row);
            const RGBQUAD colour = CDib(halved.Get()).GetColour(x, y);
            EXPECT_EQ(colour.rgbRed, (sum + 2) / 4) << x << y;
            EXPECT_EQ(colour.rgbBlue, (4 * 255 - sum + 2) / 4) << x << y;
        }
}

// Reduced by whole blocks, an indexed picture gives what the same picture widened to 24 bits gives, its transparent
// entry white.
TEST(PictureDrawing, ReducesIndexedPicturesThroughTheirColourTable)
{
    for (const int bits : {1, 4, 8})
    {
        SCOPED_TRACE(bits);
        CDib indexed({7, 5}, bits);
        const int colours = 1 << bits;
        for (int i = 0; RGBQUAD & entry : indexed.GetPalette())
        {
            entry = MakeQuad(37 * i % 256, 255 - 11 * i % 256, 90 + i % 7);
            ++i;
        }
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                indexed.SetIndex(x, y, (3 * x + 5 * y) % colours);
        const CDecodedPicture picture = indexed.Detach();
        for (const int transparent : {kNoTransparency, MakeTransparentIndex(1)})
        {
            const CDecodedPicture reduced = ResizeDib(picture.Get(), {3, 2}, transparent);
            ASSERT_EQ(GetDecodedPictureSize(reduced.Get()), CSize(3, 2));
            const CDecodedPicture wide = ConvertDibTo24(picture.Get(), transparent);
            EXPECT_EQ(GetRgb(reduced), GetRgb(ResizeDib(wide.Get(), {3, 2}))) << transparent;
        }
    }
}

TEST(GifAnimation, ShowsEachImageForItsDelayAndStartsOver)
{
    CGifFrameList still;
    EXPECT_FALSE(still.Load(CopyToGlobalMemory(ReadPicture(L"plain.gif")).Get()));
    still.Start(nullptr, 1);
    EXPECT_FALSE(still.IsRunning());

    CGifFrameList frames;
    ASSERT_TRUE(frames.Load(CopyToGlobalMemory(ReadPicture(L"animated.gif")).Get()));
    EXPECT_FALSE(frames.IsRunning());
    const HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
    frames.Start(window, 1);
    ASSERT_TRUE(frames.IsRunning());
    EXPECT_EQ(frames.CurrentFrame()->GetDelayMilliseconds(), 100u);

    CBitmapDC dc(CClientDC(), {16, 16});
    frames.DrawCurrent(dc, {}, {100, 100});
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(255, 0, 0));
    const std::pair<UINT, COLORREF> shown[] = {
        {200, RGB(0, 255, 0)}, {300, RGB(0, 0, 255)}, {100, RGB(255, 0, 0)}, {200, RGB(0, 255, 0)}};
    for (const auto& [delay, colour] : shown)
    {
        // At twice the size, from (2, 2).
        frames.DrawNext(dc, {2, 2}, {200, 200});
        frames.Rearm(window, 1);
        EXPECT_EQ(frames.CurrentFrame()->GetDelayMilliseconds(), delay);
        EXPECT_EQ(dc.GetPixel(15, 15), colour);
        EXPECT_EQ(dc.GetPixel(2, 2), colour);
    }
    frames.Stop(window, 1);
    EXPECT_FALSE(frames.IsRunning());
    EXPECT_EQ(frames.CurrentFrame(), nullptr);
    DestroyWindow(window);
}
