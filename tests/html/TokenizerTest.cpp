#include "HtmlTesting.h"

#include "html/reader/HtmlTokenizer.h"

namespace
{
// Writes the tokenizer's events as text: text as it comes, <tag attribute=value>, </tag>, [raw tag|text|end flags],
// {content} and {style:content}.
class CEventRecorder : public CHtmlDoc
{
public:
    std::wstring events;

    void OnText(wchar_t unit) override { events += unit; }
    void OnStartTag(CTavoWordDoc*, HtmlTagId tag, const CHtmlAttributes& attributes) override
    {
        events += L"<" + std::wstring(GetHtmlTagName(tag));
        for (int attribute = 0; attribute < GetHtmlAttributeCount(tag); ++attribute)
        {
            if (!attributes.IsPresent(attribute))
                continue;
            events += L" " + std::wstring(GetHtmlAttributeName(tag, attribute));
            if (const wchar_t* value = attributes.Get(attribute))
                events += L"=" + std::wstring(value);
        }
        events += L">";
    }
    void OnEndTag(CTavoWordDoc*, HtmlTagId tag) override { events += L"</" + std::wstring(GetHtmlTagName(tag)) + L">"; }
    void OnRawTag(CTavoWordDoc*, HtmlTagId tag, std::wstring_view text, bool endEvent, bool isEnd) override
    {
        events += L"[" + std::wstring(GetHtmlTagName(tag)) + L"|" + std::wstring(text) + L"|" +
                  std::to_wstring(endEvent) + std::to_wstring(isEnd) + L"]";
    }
    void SetRawContent(std::wstring_view content) override { events += L"{" + std::wstring(content) + L"}"; }
    void AddTextElement(CTavoWordDoc*, const CHtmlTextBuffer& text) override
    {
        events += L"{style:" + std::wstring(text.View()) + L"}";
    }
    void AppendPendingText(std::wstring_view text) override { events += text; }
};

std::wstring Tokenize(std::wstring_view text)
{
    CEventRecorder recorder;
    CHtmlTokenizer tokenizer(recorder);
    while (tokenizer.GetPosition() < static_cast<int>(text.size()))
    {
        const int position = tokenizer.GetPosition();
        tokenizer.SetPosition(position + 1);
        tokenizer.Feed(nullptr, text[position], text);
    }
    tokenizer.Finish(nullptr);
    return recorder.events;
}

void ExpectEvents(std::initializer_list<std::pair<std::wstring_view, std::wstring_view>> cases)
{
    for (const auto& [input, events] : cases)
        EXPECT_EQ(Tokenize(input), events) << std::wstring(input);
}
} // namespace

TEST(HtmlTokenizer, TextAndStrayMarkup)
{
    ExpectEvents({
        {L"x < y", L"x < y"},
        {L"<3 hearts", L"<3 hearts"},
        {L"<o:p></o:p>x", L"x"},
        {L"<foo bar=1>x</foo>", L"x"},
        {L"<!DOCTYPE html><?xml version=\"1.0\"?><!-- a > b -->z", L"z"},
        {L"<!-->a<!--->b", L"ab"},
        {L"a<!-- never closed > b", L"a b"},
        {L"a\n    b", L"a\nb"},
        {L"a<<b>", L"a<<b>"},
    });
}

TEST(HtmlTokenizer, StartAndEndTags)
{
    ExpectEvents({
        {L"<br>", L"<br>"},
        {L"<br/>", L"<br></br>"},
        {L"<br />", L"<br></br>"},
        {L"<img src=a.gif/>", L"<img src=a.gif>"},
        {L"<img src=\"a.gif\" />", L"<img src=a.gif></img>"},
        {L"<td nowrap>", L"<td nowrap>"},
        {L"<p class=a class=b>", L"<p class=a>"},
        {L"<P ALIGN=center Unknown=1>x</P >", L"<p align=center>x</p>"},
        {L"<html.table border>", L"<html.table border>"},
        {L"</foo><b>", L"<b>"},
        // Only "<!" opens a declaration: a "!" after a name ends the name.
        {L"<p!>x", L"<p>x"},
        {L"<!p>x", L"x"},
        // A raw container closed by "/>" after an unquoted value has no content: the text after it is the page's.
        {L"<textarea name=a/><b>x</b>", L"[textarea|name=a/|00]</textarea><b>x</b>"},
    });
}

TEST(HtmlTokenizer, AttributeValuesAndReferences)
{
    ExpectEvents({
        {L"<p class=a&amp;b>", L"<p class=a&b>"},
        {L"<p class=\"a&amp;b\">", L"<p class=a&amp;b>"},
        {L"<p class=a&#65;b>", L"<p class=a&#65;b>"},
        // Only a ";" belongs to a reference: a blank or ">" after it is read again.
        {L"<p class=a&amp id=t>", L"<p class=a& id=t>"},
        {L"<p class=a&amp>x", L"<p class=a&>x"},
        {L"<p class=a&bogus;b>", L"<p class=a&bogus;b>"},
        // The quotes that the writer escapes come back.
        {L"<a href=\"x&quot;y\" title='it&#39;s'>", L"<a href=x\"y title=it's>"},
    });
}

TEST(HtmlTokenizer, RawContainersScriptsAndStyles)
{
    ExpectEvents({
        {L"<textarea cols=3>x</b>y</textarea>z", L"[textarea|cols=3|00]{x</b>y}</textarea>z"},
        {L"<select><option>a</option>\n</select>", L"[select||00]{<option>a</option>\r\n}</select>"},
        {L"<object><!-- </object> --></object>", L"[object||00]{<!-- </object> -->}</object>"},
        {L"<textarea>open", L"[textarea||00]{open}</textarea>"},
        {L"<script>if (a</div>) x();</SCRIPT >y", L"[script||00]{if (a</div>) x();}</script>y"},
        {L"<script><!-- a </script> --></script>", L"[script||00]{<!-- a </script> -->}</script>"},
        {L"<style>p{color:red}</style>", L"<style>{style:p{color:red}}</style>"},
        // A script or style sheet opened by the last tag of the text is empty and ends there.
        {L"x<script>", L"x[script||00]{}</script>"},
        {L"x<style>", L"x<style>{style:}</style>"},
        {L"<tbody><tr></tbody>", L"[tbody||10]<tr>[tbody||11]"},
    });
}

TEST(HtmlTokenizer, ConditionalComments)
{
    ExpectEvents({
        {L"<!--[if !vml]><img src=x><![endif]-->a", L"a"},
        {L"<!--[if gte vml 1]><v:shape></v:shape><![endif]-->", L"<v:shape></v:shape>"},
        {L"<![if !supportLists]>1.<![endif]>", L"1."},
        {L"<!--[if IE]>x<![endif]-->", L"x"},
    });
}

TEST(HtmlTokenizer, LiteralContentKeepsItsMarkup)
{
    ExpectEvents({
        {L"<xmp><b>x</b> 1<2</xmp>y", L"[xmp||00]<b>x</b> 1<2</xmp>y"},
        {L"<listing>a</listing", L"[listing||00]a</listing"},
        // A slash or blanks after the name still end it; an unfinished end tag stays text.
        {L"<xmp>a</xmp/>b<i>c", L"[xmp||00]a</xmp>b<i>c"},
        {L"<xmp>a</xmp >b", L"[xmp||00]a</xmp>b"},
        {L"<xmp>a</xm</xmp>b", L"[xmp||00]a</xm</xmp>b"},
        {L"<plaintext>\"a</b>", L"[plaintext||00]\"a</b>"},
        // Between double quotes even the end tag and a comment are text; an escaped quote does not close them.
        {L"<xmp>\"</xmp><!--c-->\\\"\"</xmp><!--d-->", L"[xmp||00]\"</xmp><!--c-->\\\"\"</xmp>"},
    });
}

TEST(HtmlTokenizer, EveryCutOfAPageParses)
{
    const std::wstring page =
        L"<!DOCTYPE html><html><head><meta charset=utf-8><style>p{color:red}</style><script>var a='</div>';"
        L"</script></head><body bgcolor=#fff><!--[if !vml]><img src=x><![endif]--><p class=a&amp;b title=\"q\">"
        L"x &amp; y<br/><textarea>t</b></textarea><select><option>o</select><xmp><b></xmp><table><tr><td colspan=2>"
        L"c</td></tr></table><!-- c --><object><!-- o --></object><font size=+1>f</font></body></html>";
    for (std::size_t length = 0; length <= page.size(); ++length)
    {
        const auto tree = ParseHtml(std::wstring_view(page).substr(0, length));
        ASSERT_TRUE(tree) << length;
    }
}
