#include "html/reader/HtmlTagTable.h"

#include <gtest/gtest.h>

TEST(HtmlTagTable, RowsAreSortedAndFoundByName)
{
    for (int row = 1; row < kHtmlTagCount; ++row)
        EXPECT_LT(HtmlTagData::CompareNames(HtmlTagData::kTags[row - 1].name, HtmlTagData::kTags[row].name), 0) << row;
    for (int row = 0; row < kHtmlTagCount; ++row)
    {
        const HtmlTagInfo& info = HtmlTagData::kTags[row];
        EXPECT_EQ(static_cast<int>(FindHtmlTag(info.name)), row);
        EXPECT_LE(info.GetAttributeCount(), kMaxHtmlTagAttributes);
        for (std::size_t index = 1; index < info.attributes.size(); ++index)
            EXPECT_LT(HtmlTagData::CompareNames(info.attributes[index - 1], info.attributes[index]), 0)
                << info.name.data();
    }
}

TEST(HtmlTagTable, NamesAreComparedWithoutCaseAndWhole)
{
    for (const wchar_t* name : {L"IMG", L"Img", L"img"})
        EXPECT_EQ(FindHtmlTag(name), HtmlTagId::Img);
    for (const wchar_t* name : {L"imgx", L"im", L"", L"shape", L"v:"})
        EXPECT_EQ(FindHtmlTag(name), HtmlTagId::None) << name;
    EXPECT_EQ(FindHtmlTag(L"html.TABLE"), HtmlTagId::HtmlTable);
    EXPECT_EQ(FindHtmlTag(L"V:Shape"), HtmlTagId::VShape);
    EXPECT_EQ(static_cast<int>(HtmlTagId::Xmp), 128);
    EXPECT_EQ(static_cast<int>(HtmlTagId::Table), 91);
    EXPECT_EQ(GetHtmlContentKind(HtmlTagId::Textarea), HtmlContentKind::RawTag);
    EXPECT_EQ(GetHtmlContentKind(HtmlTagId::Tbody), HtmlContentKind::RawTagWithEnd);
}

TEST(HtmlTagTable, AttributesHaveOneIdInSharedLists)
{
    EXPECT_EQ(FindHtmlAttribute(HtmlTagId::Img, L"SRC"), 14);
    EXPECT_EQ(FindHtmlAttribute(HtmlTagId::Image, L"src"), 14);
    EXPECT_EQ(FindHtmlAttribute(HtmlTagId::Td, L"colspan"), FindHtmlAttribute(HtmlTagId::Th, L"COLSPAN"));
    EXPECT_EQ(FindHtmlAttribute(HtmlTagId::Img, L"srcx"), -1);
    EXPECT_EQ(FindHtmlAttribute(HtmlTagId::B, L"class"), -1);
    // The paragraph's own list attribute and the mark of the export's filler lines come after the list, whose ids stay
    // as they are.
    EXPECT_EQ(FindHtmlAttribute(HtmlTagId::P, L"t:bi"), 6);
    EXPECT_EQ(FindHtmlAttribute(HtmlTagId::P, L"t:ls"), 7);
    EXPECT_EQ(FindHtmlAttribute(HtmlTagId::P, L"T:SB"), 11);
    EXPECT_EQ(FindHtmlAttribute(HtmlTagId::P, L"T:BT"), 12);
    EXPECT_EQ(GetHtmlAttributeName(HtmlTagId::P, 12), L"t:bt");
    EXPECT_EQ(FindHtmlAttribute(HtmlTagId::P, L"t:filler"), 13);
    EXPECT_EQ(GetHtmlAttributeCount(HtmlTagId::P), 14);
    EXPECT_EQ(FindHtmlAttribute(HtmlTagId::P, L"t:bx"), -1);
    // So does the charset of a newer page's META.
    EXPECT_EQ(FindHtmlAttribute(HtmlTagId::Meta, L"content"), 0);
    EXPECT_EQ(FindHtmlAttribute(HtmlTagId::Meta, L"url"), 3);
    EXPECT_EQ(FindHtmlAttribute(HtmlTagId::Meta, L"Charset"), 4);
    // A name with a space can never come from markup, and finds only itself.
    EXPECT_EQ(FindHtmlAttribute(HtmlTagId::Applet, L"param"), -1);
    static_assert(HtmlAttr(HtmlTagId::Object, L"vpace") == 14);
    EXPECT_EQ(GetHtmlAttributeName(HtmlTagId::A, HtmlAttr(HtmlTagId::A, L"href")), L"href");
}
