#include "html/reader/MarkupSegment.h"

#include <gtest/gtest.h>

namespace
{
std::vector<std::pair<MarkupSegmentKind, CString>> Segments(const CMarkupSegment& root)
{
    std::vector<std::pair<MarkupSegmentKind, CString>> segments;
    for (const auto& child : root.children)
        segments.emplace_back(child->kind, child->kind == MarkupSegmentKind::Text ? child->text : child->name);
    return segments;
}
} // namespace

TEST(MarkupSegment, SplitsOptionsOfASelection)
{
    CMarkupSegment root;
    root.Parse(L"a<option value=\"1 > 0\">one<OPTION selected>two</select>");
    using enum MarkupSegmentKind;
    const std::vector<std::pair<MarkupSegmentKind, CString>> expected = {{Text, L"a"},   {StartTag, L"option"},
                                                                         {Text, L"one"}, {StartTag, L"OPTION"},
                                                                         {Text, L"two"}, {EndTag, L"select"}};
    EXPECT_EQ(Segments(root), expected);
    const CMarkupSegment& first = *root.children[1];
    EXPECT_EQ(first.attributeNames, std::vector<CString>{L"value"});
    EXPECT_EQ(first.attributeValues, std::vector<CString>{L"1 > 0"});
    EXPECT_EQ(first.text, L"<option value=\"1 > 0\">");
    EXPECT_EQ(root.children[3]->FindAttr(L"SELECTED"), 0);
    EXPECT_EQ(root.children[3]->attributeValues, std::vector<CString>{L""});
    EXPECT_EQ(root.children[3]->FindAttr(L"value"), -1);
}

TEST(MarkupSegment, TextThatOpensNoTag)
{
    using enum MarkupSegmentKind;
    CMarkupSegment root;
    root.Parse(L"x < 1<br/>y <2 z<b");
    const std::vector<std::pair<MarkupSegmentKind, CString>> expected = {
        {Text, L"x < 1"}, {EmptyTag, L"br/"}, {Text, L"y <2 z"}, {Text, L"<b"}};
    EXPECT_EQ(Segments(root), expected);
    CMarkupSegment empty;
    empty.Parse(static_cast<const wchar_t*>(nullptr));
    EXPECT_TRUE(empty.children.empty());
    CMarkupSegment attributes;
    attributes.Parse(L"<i a=1 =2 b>");
    EXPECT_EQ(attributes.children[0]->attributeNames, (std::vector<CString>{L"a", L"", L"b"}));
    EXPECT_EQ(attributes.children[0]->attributeValues, (std::vector<CString>{L"1", L"2", L""}));
}
