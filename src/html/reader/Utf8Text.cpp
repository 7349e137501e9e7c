#include "html/reader/Utf8Text.h"

namespace
{
constexpr std::uint8_t kFirstInvalidLead = 0xF8;

int SequenceLength(std::uint8_t lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xE0)
        return 2; // a stray continuation byte too
    if (lead < 0xF0)
        return 3;
    return 4;
}

std::uint32_t Continuation(std::uint8_t byte)
{
    return byte & 0x3F;
}
} // namespace

CString DecodeUtf8Bytes(std::span<const std::uint8_t> bytes)
{
    std::wstring text;
    text.reserve(bytes.size());
    for (std::size_t index = 0; index < bytes.size();)
    {
        const std::uint8_t lead = bytes[index];
        if (lead >= kFirstInvalidLead)
            return {};
        const int length = SequenceLength(lead);
        // A sequence that the end cuts short is left out.
        if (index + length > bytes.size())
            break;
        switch (length)
        {
        case 1: text += static_cast<wchar_t>(lead); break;
        case 2: text += static_cast<wchar_t>(((lead & 0x1F) << 6) | Continuation(bytes[index + 1])); break;
        case 3:
            text += static_cast<wchar_t>(((lead & 0x0F) << 12) | (Continuation(bytes[index + 1]) << 6) |
                                         Continuation(bytes[index + 2]));
            break;
        default:
        {
            const std::uint32_t code = ((lead & 0x07u) << 18) | (Continuation(bytes[index + 1]) << 12) |
                                       (Continuation(bytes[index + 2]) << 6) | Continuation(bytes[index + 3]);
            const std::uint32_t offset = code - 0x10000;
            text += static_cast<wchar_t>(((offset >> 10) | 0xD800) & 0xFFFF);
            text += static_cast<wchar_t>(((offset & 0x3FF) | 0xDC00) & 0xFFFF);
            break;
        }
        }
        index += length;
    }
    return CString(std::move(text));
}

CString DecodeUtf8Bytes(std::string_view bytes)
{
    return DecodeUtf8Bytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}
