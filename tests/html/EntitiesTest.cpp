#include "html/reader/HtmlEntities.h"
#include "html/reader/TagAttrList.h"

#include <gtest/gtest.h>

TEST(HtmlEntities, TextReferencesAreDecoded)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"a &amp b", L"a & b"},
        {L"&lt;p&gt;", L"<p>"},
        {L"&copy2005", L"\u00A92005"},
        {L"&alpha;", L"\u03B1"},
        {L"&alpha b", L"&alpha b"},
        {L"&#65;", L"A"},
        {L"&#65x", L"Ax"},
        {L"&#x41;", L"A"},
        {L"&#x41x", L"&#x41x"},
        {L"&#x;", L"&#x;"},
        {L"&#0;", L"&#0;"},
        {L"&#;", L"&#;"},
        // A whole name before ";" wins over a shorter one that needs none.
        {L"&notin;", L"\u2209"},
        {L"&not;x &notx", L"\u00ACx \u00ACx"},
        {L"&Euro;", L"&Euro;"},
        {L"&TRADE;", L"\u2122"},
        {L"AT&T", L"AT&T"},
        {L"R&D", L"R&D"},
        // The "&" that ends a name matching nothing begins the next reference.
        {L"R&D&nbsp;", L"R&D\u00A0"},
        {L"&x&amp;y", L"&x&y"},
        {L"&", L"&"},
        {L"&#65", L"A"},
        // Beyond the first plane, as a pair of surrogates.
        {L"&#70000;", L"\U00011170"},
        {L"&#x1F600;", L"\U0001F600"},
        {L"&#x110000;", L"?"},
        {L"&#99999999999999999999;", L"?"},
    };
    for (const auto& [text, decoded] : cases)
        EXPECT_EQ(DecodeTextEntities(text), decoded) << text;
}

TEST(HtmlEntities, NameMatching)
{
    EntityMatch match = EntityMatch::None;
    EXPECT_EQ(MatchEntityName(L"amp;", &match), L'&');
    EXPECT_EQ(match, EntityMatch::Complete);
    EXPECT_EQ(MatchEntityName(L"copy", &match), L'\u00A9');
    EXPECT_EQ(match, EntityMatch::Latin1);
    MatchEntityName(L"alph", &match);
    EXPECT_EQ(match, EntityMatch::Partial);
    MatchEntityName(L"zzz", &match);
    EXPECT_EQ(match, EntityMatch::None);
    MatchEntityName(L";", &match);
    EXPECT_EQ(match, EntityMatch::None);
    EXPECT_EQ(FindAttributeEntity(L"amp"), L'&');
    EXPECT_EQ(FindAttributeEntity(L"alpha"), L'\0');
}

TEST(HtmlEntities, WriterNames)
{
    const std::pair<wchar_t, const wchar_t*> cases[] = {
        {L'"', L"quot"},      {L'&', L"amp"},        {L'<', L"lt"},         {L'\u00A0', L"nbsp"},
        {L'\u00FF', L"yuml"}, {L'\u2122', L"trade"}, {L'\u2209', L"notin"}, {L'\u0152', L"OElig"},
        {L'\u0153', L""},     {L'\u0160', L""},      {L'a', L""},           {L'\u03B1', L"alpha"},
    };
    for (const auto& [unit, name] : cases)
        EXPECT_EQ(GetEntityName(unit), name) << int(unit);
}

TEST(TagAttrList, SplitsTheTextOfATag)
{
    const CTagAttrList meta(L"<meta http-equiv=Content-Type content=\"text/html; charset=euc-kr\">");
    const std::vector<CString> expected = {
        L"meta", L"http-equiv", L"=", L"Content-Type", L"content", L"=", L"text/html; charset=euc-kr"};
    EXPECT_EQ(meta.GetTokens(), expected);
    EXPECT_EQ(meta.GetValue(L"CONTENT"), L"text/html; charset=euc-kr");
    EXPECT_EQ(meta.GetTagName(), L"meta");
    EXPECT_EQ(CTagAttrList(L" meta x=1").GetTokenCount(), 0);
    EXPECT_EQ(CTagAttrList(L"br").GetTokens(), std::vector<CString>{L"br"});
    const CTagAttrList odd(L"option value ==a selected label='' x=\"open");
    // Repeated "=" signs count once; an empty quoted value is a token; an unclosed quote drops the rest.
    const std::vector<CString> oddTokens = {L"option", L"value", L"=", L"a", L"selected",
                                            L"label",  L"=",     L"",  L"x", L"="};
    EXPECT_EQ(odd.GetTokens(), oddTokens);
    EXPECT_EQ(odd.GetValue(L"value"), L"a");
    EXPECT_EQ(odd.GetValue(L"label"), L"");
    EXPECT_EQ(odd.GetValue(L"missing"), L"");
}
