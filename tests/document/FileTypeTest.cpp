#include "document/CustomerCode.h"
#include "document/DocFileType.h"
#include "framework/core/CodePage.h"

#include <gtest/gtest.h>

TEST(FileTypeTest, FollowsTheExtensionAndTheScheme)
{
    using enum DocFileType;
    const std::pair<const wchar_t*, DocFileType> cases[] = {
        {L"A.TVD", Native},
        {L"a.tvs", Native},
        {L"a.DOC", Word},
        {L"a.docx", Docx},
        {L"a.ppt", Presentation},
        {L"a.pptx", Pptx},
        {L"a.mhtml", Mht},
        {L"a.EML", Mht},
        {L"a.hwt", Hwp},
        {L"c:\\x.y\\file", Text},
        {L"c:\\x.doc\\file", Text},
        {L"http://host", Html},
        {L"https://host", Html},
        {L"http://h/a.doc", Word},
        {L"http://h/a.xls", Html},
        {L"http://h/a.docx", Html},
        {L"https://h/a.xls", Workbook},
        {L"https://h.example/page", Html},
        {L"http://", Text},
        {L"https://", Text},
        {L"", Text},
    };
    for (const auto& [path, type] : cases)
        EXPECT_EQ(GetFileTypeFromPath(path), type) << ToUtf8(path);
}

TEST(CustomerCodeTest, ComesFromTheCompanyName)
{
    EXPECT_EQ(ParseCustomerCode(L" \t"), CustomerCode::None);
    EXPECT_EQ(ParseCustomerCode(L" edition7 "), CustomerCode::Edition7);
    EXPECT_EQ(ParseCustomerCode(L"Edition14"), CustomerCode::Edition14);
    EXPECT_EQ(ParseCustomerCode(L"Edition15"), CustomerCode::Unlisted);
}
