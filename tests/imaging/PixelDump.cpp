#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "imaging/codecs/Dib.h"
#include "imaging/codecs/Picture.h"

#include <gtest/gtest.h>

// Not a test: writes what the decoders make of every file in a folder, so that another decoder can be compared with
// them. Run with --gtest_also_run_disabled_tests and the folders in PICTURE_DUMP_INPUT and PICTURE_DUMP_OUTPUT. Each
// output file holds the width and the height as two little-endian 32-bit numbers, then red, green and blue from the
// top-left corner; a file that gives nothing is not written.
namespace
{
CString GetSetting(const wchar_t* name)
{
    std::array<wchar_t, MAX_PATH> value{};
    const DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    return length < value.size() ? CString(value.data(), static_cast<int>(length)) : CString();
}

ByteVector DumpPixels(const CDib& dib)
{
    ByteVector dump(2 * sizeof(uint32_t));
    const uint32_t size[] = {static_cast<uint32_t>(dib.GetWidth()), static_cast<uint32_t>(dib.GetHeight())};
    std::memcpy(dump.data(), size, sizeof size);
    for (int y = 0; y < dib.GetHeight(); ++y)
        for (int x = 0; x < dib.GetWidth(); ++x)
        {
            const RGBQUAD colour = dib.GetColour(x, y);
            dump.insert(dump.end(), {colour.rgbRed, colour.rgbGreen, colour.rgbBlue});
        }
    return dump;
}
} // namespace

TEST(PixelDump, DISABLED_WritesEveryDecodedPicture)
{
    const CString input = GetSetting(L"PICTURE_DUMP_INPUT"), output = GetSetting(L"PICTURE_DUMP_OUTPUT");
    ASSERT_FALSE(input.IsEmpty() || output.IsEmpty());
    for (CFileFind find(input + L"\\*"); find.Next();)
    {
        const std::optional<ByteVector> bytes = ReadFileBytes(input + L"\\" + find.GetFileName());
        if (!bytes)
            continue;
        const DecodeResult decoded = DecodePictureBytes(*bytes);
        if (const CDib dib(decoded.picture.Get()); dib)
        {
            ASSERT_TRUE(WriteFileBytes(output + L"\\" + find.GetFileName() + L".rgb", DumpPixels(dib)));
        }
    }
}
