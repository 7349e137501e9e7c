#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "framework/core/Module.h"
#include "imaging/codecs/Dib.h"
#include "imaging/codecs/ImgStream.h"
#include "imaging/tools/DibTools.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace
{
constexpr uint8_t kBytes[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x11, 0x22};
constexpr int kSize = sizeof kBytes;

ByteVector ReadPicture(std::wstring_view name)
{
    return ReadFileBytes(GetFolderOf(GetModulePath()) + L"pictures\\" + name).value();
}

// A picture's bytes behind a few of another file's.
ByteVector Behind(ByteSpan prefix, ByteSpan picture)
{
    ByteVector bytes(prefix.begin(), prefix.end());
    bytes.insert(bytes.end(), picture.begin(), picture.end());
    return bytes;
}

ByteVector GetPixels(HGLOBAL picture)
{
    const CDib dib(picture);
    ByteVector pixels;
    for (int y = 0; dib && y < dib.GetHeight(); ++y)
        for (int x = 0; x < dib.GetWidth(); ++x)
        {
            const RGBQUAD colour = dib.GetColour(x, y);
            pixels.insert(pixels.end(), {colour.rgbRed, colour.rgbGreen, colour.rgbBlue});
        }
    return pixels;
}
} // namespace

TEST(ImgStream, SeeksWithinTheDataAndReadsWhatIsLeft)
{
    CImgMemStream stream;
    ASSERT_TRUE(stream.AttachBuffer(kBytes));
    EXPECT_EQ(stream.Kind(), CImgStream::kMemoryKind);
    const struct
    {
        int offset, origin, position;
    } kSeeks[] = {{-5, 0, 0}, {kSize + 10, 0, kSize}, {-1, 2, kSize - 1}, {-3, 1, kSize - 4}, {4, 1, kSize}, {3, 0, 3}};
    for (const auto& seek : kSeeks)
    {
        EXPECT_EQ(stream.Seek(seek.offset, seek.origin), seek.position) << seek.offset << " " << seek.origin;
        EXPECT_EQ(stream.Tell(), seek.position);
    }
    EXPECT_EQ(stream.Seek(1, 3), 0);
    EXPECT_EQ(stream.Tell(), 3);

    EXPECT_TRUE(stream.Compare(ByteSpan(kBytes).subspan(3, 2)));
    EXPECT_TRUE(stream.Compare({}));
    EXPECT_FALSE(stream.Compare(ByteSpan(kBytes).first(2)));
    EXPECT_EQ(stream.Tell(), 3);

    stream.Seek(-7, 2);
    uint8_t buffer[100] = {};
    EXPECT_FALSE(stream.IsAtEnd());
    EXPECT_EQ(stream.Read(std::span(buffer, 4)), 4u);
    EXPECT_FALSE(stream.IsAtEnd());
    EXPECT_EQ(stream.Read(buffer), 3u);
    EXPECT_TRUE(stream.IsAtEnd());
    EXPECT_EQ(buffer[2], 0x22);
    EXPECT_FALSE(stream.Compare(ByteSpan(kBytes).first(1)));
}

TEST(ImgStream, ReadsNumbersInItsByteOrderWithZerosPastTheEnd)
{
    CImgMemStream stream;
    ASSERT_TRUE(stream.AttachBuffer(kBytes));
    EXPECT_EQ(stream.ReadU16(), 0x3412);
    EXPECT_EQ(stream.ReadU32(), 0xBC9A7856u);
    stream.SetLittleEndian(false);
    stream.Seek(0, 0);
    EXPECT_EQ(stream.ReadU16(), 0x1234);
    EXPECT_EQ(stream.ReadU32(), 0x56789ABCu);
    stream.Seek(-1, 2);
    EXPECT_EQ(stream.ReadU32(), 0x22000000u);
    EXPECT_TRUE(stream.IsAtEnd());
    stream.SetLittleEndian(true);
    stream.Seek(-1, 2);
    EXPECT_EQ(stream.ReadU16(), 0x22);
}

TEST(ImgStream, StartsAtItsOffsetAndRefusesNoData)
{
    CImgMemStream stream;
    ASSERT_TRUE(stream.AttachBuffer(kBytes, 4));
    EXPECT_EQ(stream.Tell(), 4);
    EXPECT_EQ(stream.DataPointer(), kBytes + 4);
    EXPECT_EQ(stream.GetBytes().size(), kSize - 4u);
    EXPECT_EQ(stream.GetReader().ReadU8(), 0x9A);
    EXPECT_EQ(stream.Tell(), 5);
    // Bytes before the picture are not the picture's.
    EXPECT_EQ(stream.Seek(0, 0), 4);

    EXPECT_FALSE(CImgMemStream().AttachBuffer({}));
    EXPECT_FALSE(CImgMemStream().AttachBuffer(kBytes, kSize + 1));
    EXPECT_FALSE(CImgMemStream().AttachGlobal(nullptr));
}

TEST(ImgStream, KeepsAGlobalBlockLockedWhileItLives)
{
    const CGlobalMemory block = CopyToGlobalMemory(kBytes);
    {
        CImgMemStream stream;
        ASSERT_TRUE(stream.AttachGlobal(block.Get(), 2));
        EXPECT_EQ(GlobalFlags(block.Get()) & GMEM_LOCKCOUNT, 1u);
        EXPECT_EQ(stream.ReadU16(), 0x7856);
        EXPECT_FALSE(stream.AttachBuffer(kBytes));
    }
    EXPECT_EQ(GlobalFlags(block.Get()) & GMEM_LOCKCOUNT, 0u);
}

TEST(ImgStream, ReducesOnlyByWholeFactorsOfAtLeastTwo)
{
    const struct
    {
        CSize source, wanted, factors, result;
    } kCases[] = {
        {{1000, 300}, {400, 400}, {2, 1}, {500, 300}},  {{500, 500}, {300, 300}, {1, 1}, {500, 500}},
        {{1000, 1000}, {300, 200}, {3, 5}, {333, 200}}, {{1000, 1000}, {0, 200}, {1, 1}, {1000, 1000}},
        {{100, 1000}, {400, 300}, {1, 3}, {100, 333}},
    };
    for (const auto& test : kCases)
    {
        CImgMemStream stream;
        EXPECT_EQ(stream.ComputeReduction(test.source, test.wanted), test.result) << test.source.cx;
        EXPECT_EQ(stream.GetReduction(), test.factors) << test.source.cx;
        EXPECT_EQ(stream.GetSourceSize(), test.source);
    }
}

TEST(ImgStream, AveragesBlocksOfEachDepthRoundedAndOnlyWhole)
{
    // Three colours whose blue, green and red differ, so that a channel read from the wrong byte shows.
    const RGBQUAD palette[] = {{1, 100, 200, 0}, {2, 110, 220, 0}, {3, 120, 240, 0}};
    const ByteVector wide = {1, 100, 200, 2, 110, 220, 2, 110, 220, 2, 110, 220};
    const struct
    {
        const char* name;
        CSize factors;
        std::vector<ByteVector> rows;
        void (CImgStream::*average)(std::span<uint8_t>, std::span<const ByteSpan>) const;
        ByteVector expected; // blue, green, red; 9 marks what stays as it was
    } kCases[] = {
        // A block of 2 by 2 whose blue values are 1, 2, 2 and 2 gives (7 + 2) / 4.
        {"24 bits",
         {2, 2},
         {ByteVector(wide.begin(), wide.begin() + 6), ByteVector(wide.begin() + 6, wide.end())},
         nullptr,
         {2, 108, 215, 9, 9, 9}},
        {"8 bits", {2, 1}, {{0, 1, 2, 2, 1}}, &CImgStream::AverageRow8, {2, 105, 210, 3, 120, 240, 9, 9, 9}},
        // The second block of three begins on the low nibble of the second byte; an index beyond the table is black.
        {"4 bits", {3, 1}, {{0x01, 0x22, 0x2F}}, &CImgStream::AverageRow4, {2, 110, 220, 2, 80, 160}},
        // Blocks of three bits start anywhere in a byte.
        {"1 bit",
         {3, 1},
         {{0b10110001, 0b11000000}},
         &CImgStream::AverageRow1,
         {2, 107, 213, 1, 103, 207, 2, 107, 213}},
    };
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(test.name);
        CImgMemStream stream;
        const CSize source(test.factors.cx * 10, test.factors.cy * 10);
        stream.ComputeReduction(source, {10, 10});
        ASSERT_EQ(stream.GetReduction(), test.factors);
        const std::vector<ByteSpan> rows(test.rows.begin(), test.rows.end());
        ByteVector out(test.expected.size(), 9);
        if (!test.average)
        {
            stream.AverageRow24(out, rows);
            EXPECT_EQ(out, test.expected);
            continue;
        }
        (stream.*test.average)(out, rows);
        EXPECT_EQ(out, ByteVector(out.size(), 9)) << "without a palette";
        stream.SetPalette(palette);
        (stream.*test.average)(out, rows);
        EXPECT_EQ(out, test.expected);
    }
}

TEST(ImgStream, StepsItsProgressBarToTheEndOfADecode)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    ASSERT_TRUE(InitCommonControlsEx(&controls));
    const HWND bar =
        CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_POPUP, 0, 0, 100, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(bar);

    const HDC recorder = CreateMetaFileW(nullptr);
    Rectangle(recorder, 0, 0, 40, 40);
    const HMETAFILE recorded = CloseMetaFile(recorder);
    ByteVector wmf(GetMetaFileBitsEx(recorded, 0, nullptr));
    GetMetaFileBitsEx(recorded, static_cast<UINT>(wmf.size()), wmf.data());
    DeleteMetaFile(recorded);
    const HDC enhancedRecorder = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    Rectangle(enhancedRecorder, 0, 0, 40, 40);
    const HENHMETAFILE enhanced = CloseEnhMetaFile(enhancedRecorder);
    ByteVector emf(GetEnhMetaFileBits(enhanced, 0, nullptr));
    GetEnhMetaFileBits(enhanced, static_cast<UINT>(emf.size()), emf.data());
    DeleteEnhMetaFile(enhanced);

    const struct
    {
        const char* name;
        ByteVector bytes;
        PictureType type;
    } kCases[] = {
        {"jpeg", ReadPicture(L"large.jpg"), PictureType::Unknown},
        {"tiff in one strip", ReadPicture(L"plain.tif"), PictureType::Unknown},
        {"tiff in tiles", ReadPicture(L"tiled-16-bit.tif"), PictureType::Unknown},
        {"wmf", wmf, PictureType::Wmf},
        {"emf", emf, PictureType::Emf},
    };
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(test.name);
        SendMessageW(bar, PBM_SETPOS, 0, 0);
        {
            CImgMemStream stream;
            ASSERT_TRUE(stream.AttachBuffer(test.bytes));
            stream.SetProgressWindow(bar);
            EXPECT_TRUE(DecodePictureStream(stream, test.type, {400, 300}).picture);
        }
        EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 100);
        EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 100);
    }
    EXPECT_FALSE(CImgMemStream().SetProgressRange(10));
    DestroyWindow(bar);
}

TEST(ImgStream, DecodesAPictureFromItsStartOffset)
{
    constexpr uint8_t kOtherFile[] = {'B', 'M', 0, 0, 0, 40, 0};
    for (const wchar_t* name : {L"plain.bmp", L"interlaced.gif", L"alpha.png", L"predictor.tif", L"grey.jpg"})
    {
        const ByteVector picture = ReadPicture(name);
        const ByteVector bytes = Behind(kOtherFile, picture);
        CImgMemStream stream;
        ASSERT_TRUE(stream.AttachBuffer(bytes, sizeof kOtherFile));
        const DecodeResult decoded = DecodePictureStream(stream);
        ASSERT_TRUE(decoded.picture) << ToUtf8(name);
        EXPECT_EQ(GetPixels(decoded.picture.Get()), GetPixels(DecodePictureBytes(picture).picture.Get()))
            << ToUtf8(name);
    }
}

TEST(ImgStream, WidensSixteenBitsByTheirMasks)
{
    // 5-5-5 without masks, 5-6-5 with them; other depths are not this conversion's.
    const auto make = [](bool hasMasks) {
        BITMAPINFOHEADER header{sizeof header, 2, 1, 1, 16, hasMasks ? DWORD{BI_BITFIELDS} : DWORD{BI_RGB}};
        ByteVector bytes(reinterpret_cast<const uint8_t*>(&header), reinterpret_cast<const uint8_t*>(&header + 1));
        const uint32_t masks[] = {0xF800, 0x07E0, 0x001F};
        if (hasMasks)
            bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(masks),
                         reinterpret_cast<const uint8_t*>(masks + 3));
        const uint16_t pixels[] = {static_cast<uint16_t>(hasMasks ? 0xF800 : 0x7C00),
                                   static_cast<uint16_t>(hasMasks ? 0x07E0 : 0x03E0)};
        bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(pixels),
                     reinterpret_cast<const uint8_t*>(pixels + 2));
        return CopyToGlobalMemory(bytes);
    };
    for (const bool hasMasks : {false, true})
    {
        const CGlobalMemory picture = make(hasMasks);
        const CDecodedPicture wide = ConvertDib16To24(picture.Get());
        ASSERT_TRUE(wide) << hasMasks;
        EXPECT_EQ(GetDibBitCount(wide.Get()), 24);
        EXPECT_EQ(GetPixels(wide.Get()), (ByteVector{248, 0, 0, 0, hasMasks ? uint8_t{252} : uint8_t{248}, 0}));
        EXPECT_EQ(GetPixels(ConvertDibTo24(picture.Get()).Get()), GetPixels(wide.Get()));
    }
    const CDecodedPicture picture24 = CDib({2, 1}, 24).Detach();
    EXPECT_FALSE(ConvertDib16To24(picture24.Get()));
    EXPECT_FALSE(ConvertDib16To24(nullptr));
}
