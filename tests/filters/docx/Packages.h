#pragma once

#include "framework/core/String.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

using PackageParts = std::vector<std::pair<std::string, std::string>>;

constexpr std::string_view kPackageRelationships =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

// A zip package of the parts at the path, which must be ASCII, written with the zip library.
inline void WriteZip(const CString& path, const PackageParts& parts)
{
    std::string ansi;
    for (const wchar_t unit : path)
        ansi += static_cast<char>(unit);
    zipFile zip = zipOpen64(ansi.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [part, bytes] : parts)
    {
        zip_fileinfo info{};
        EXPECT_EQ(zipOpenNewFileInZip64(zip, part.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

// A part written as its head, `blanks` spaces and its tail, the spaces a piece at a time so that they are never held.
struct PaddedPart
{
    std::string name;
    std::string head;
    size_t blanks = 0;
    std::string tail;
};

inline void WritePaddedZip(const CString& path, const PackageParts& parts, const std::vector<PaddedPart>& padded)
{
    WriteZip(path, parts);
    std::string ansi;
    for (const wchar_t unit : path)
        ansi += static_cast<char>(unit);
    zipFile zip = zipOpen64(ansi.c_str(), APPEND_STATUS_ADDINZIP);
    ASSERT_NE(zip, nullptr);
    const std::string spaces(1 << 20, ' ');
    for (const PaddedPart& part : padded)
    {
        zip_fileinfo info{};
        EXPECT_EQ(zipOpenNewFileInZip64(zip, part.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_BEST_SPEED, 1),
                  ZIP_OK);
        zipWriteInFileInZip(zip, part.head.data(), static_cast<unsigned>(part.head.size()));
        for (size_t left = part.blanks; left > 0;)
        {
            const size_t count = std::min(left, spaces.size());
            zipWriteInFileInZip(zip, spaces.data(), static_cast<unsigned>(count));
            left -= count;
        }
        zipWriteInFileInZip(zip, part.tail.data(), static_cast<unsigned>(part.tail.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}
