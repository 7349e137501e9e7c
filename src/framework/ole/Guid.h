#pragma once

// The identifier that is written "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", in lower case.
consteval GUID MakeGuid(std::string_view text)
{
    constexpr std::string_view kDigits = "0123456789abcdef";
    const auto read = [&]<class Number>(Number& number) {
        for (size_t digit = 0; digit < 2 * sizeof number; ++digit)
        {
            text.remove_prefix(text.starts_with('-'));
            number = static_cast<Number>(number * kDigits.size() + kDigits.find(text.front()));
            text.remove_prefix(1);
        }
    };
    GUID id{};
    read(id.Data1);
    read(id.Data2);
    read(id.Data3);
    for (unsigned char& byte : id.Data4)
        read(byte);
    return id;
}
