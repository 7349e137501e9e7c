#include "html/reader/Utf8Text.h"

#include <gtest/gtest.h>

TEST(Utf8Text, DecodesLeniently)
{
    const std::pair<std::string_view, std::wstring_view> cases[] = {
        {"\xC3\xA9", L"\u00E9"},
        {"\xE2\x82\xAC", L"\u20AC"},
        {"\xF0\x9F\x98\x80", L"\U0001F600"},
        {"plain ascii", L"plain ascii"},
        {"\x80\x41", L"\x0001"},
        {"ab\xF8z", L""},
        {"ok\xE2\x82", L"ok"},
        {"", L""},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(DecodeUtf8Bytes(bytes), text) << bytes;
}
