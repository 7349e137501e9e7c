#include "filters/docx/DocxXml.h"
#include "filters/docx/DocxXmlReader.h"
#include "model/InputBudget.h"

#include <gtest/gtest.h>

#include <psapi.h>

namespace
{
// A tree written out: an element as name[attributes](children), text in quotes, a comment as <!...>, an instruction
// as <?target text>.
std::wstring Dump(const CXmlNode& node)
{
    std::wstring out;
    if (!node.Name().empty())
    {
        out += node.Name();
        out += L'[';
        for (const auto& [name, value] : node.Attributes())
            out += std::wstring(name.View()) + L'=' + std::wstring(value.View()) + L';';
        out += L"](";
        for (CXmlNode child = node.FirstChild(); child; child = child.Next())
            out += Dump(child);
        return out + L')';
    }
    return L'"' + std::wstring(node.Text().View()) + L'"';
}

// Hands out the bytes a few at a time, and counts how many it has handed out.
class CTrickle : public CXmlByteSource
{
public:
    CTrickle(std::string_view bytes, size_t step) : m_bytes(bytes), m_step(step) {}
    size_t Read(std::span<uint8_t> into) override
    {
        const size_t count = std::min({into.size(), m_step, m_bytes.size() - m_given});
        std::memcpy(into.data(), m_bytes.data() + m_given, count);
        m_given += count;
        return count;
    }
    size_t Given() const { return m_given; }

private:
    std::string_view m_bytes;
    size_t m_step;
    size_t m_given = 0;
};

// The children of the root as the stream gives them, each written out before the next is read.
std::wstring StreamedChildren(std::string_view text, size_t step)
{
    CTrickle source(text, step);
    CXmlChildStream stream(source);
    std::wstring out;
    if (!stream.EnterRoot())
        return L"no root";
    for (CXmlNode child = stream.NextChild(); child; child = stream.NextChild())
        out += Dump(child);
    stream.Finish();
    return out;
}

std::wstring ParsedChildren(std::string_view text)
{
    const CXmlPart part = CXmlPart::Parse(AsBytes(text));
    std::wstring out;
    for (CXmlNode child = part.Root().FirstChild(); child; child = child.Next())
        out += Dump(child);
    return out;
}

} // namespace

TEST(DocxXml, DecodesWhatIsWritten)
{
    const struct
    {
        std::string_view text;
        std::wstring_view tree;
    } kCases[] = {
        {"<a>x&amp;y&lt;&gt;&quot;&apos;&#x41;&#66;&#x1F600;</a>", L"a[](\"x&y<>\"'AB\U0001F600\")"},
        {"<a>one\r\ntwo\rthree\n</a>", L"a[](\"one\ntwo\nthree\n\")"},
        // Blanks written in a value become spaces; those a reference gives stay.
        {"<a v='x&#10;y&#9;z\tw\r\nv&#13;' w=\"'>'\"/>", L"a[v=x\ny\tz w v\r;w='>';]()"},
        {"<a><![CDATA[<b>&amp;]]>tail</a>", L"a[](\"<b>&amp;\"\"tail\")"},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1252\"?><w:p xmlns:w=\"u\">\xED\x95\x9C</w:p>",
         L"w:p[xmlns:w=u;](\"\uD55C\")"},
        // A byte that begins no character is taken as the system takes it.
        {"<a>x\xFFy</a>", L"a[](\"x\uFFFDy\")"},
        {"<a>  <b/>\t</a>", L"a[](\"  \"b[]()\"\t\")"},
        {"<!-- before --><?keep this?><a/><!-- after -->", L"a[]()"},
        // An element whose prefix is not declared goes by its local name; an attribute keeps its prefix, and a name of
        // two colons has none.
        {"<w:a xmlns:w='u'><w:b q:c='1'/><x:y:z/><q:d/></w:a>", L"w:a[xmlns:w=u;](w:b[q:c=1;]()x:y:z[]()d[]())"},
        {"<w:a><w:b xmlns:w='u'/><w:c/></w:a>", L"a[](w:b[xmlns:w=u;]()c[]())"},
        {"<xml:a/>", L"xml:a[]()"},
    };
    for (const auto& [text, tree] : kCases)
    {
        const CXmlPart part = CXmlPart::Parse(AsBytes(text));
        EXPECT_EQ(Dump(part.Root()), tree) << text;
    }
}

TEST(DocxXml, ElementTextLeavesOutCommentsAndInstructions)
{
    const CXmlPart part = CXmlPart::Parse(AsBytes(std::string_view("<a>x<!--c-->y<?pi d?><b>z</b><![CDATA[w]]></a>")));
    EXPECT_EQ(part.Root().Text(), L"xyzw");
    int children = 0;
    for (CXmlNode child = part.Root().FirstChild(); child; child = child.Next())
        ++children;
    EXPECT_EQ(children, 6);
    EXPECT_EQ(part.Root().FirstChild().Next().Name(), L"");
}

TEST(DocxXml, ReadsAPartWrittenAsUtf16)
{
    const std::wstring text = L"\uFEFF<?xml version=\"1.0\"?><a v=\"\uD55C\">b</a>";
    const CXmlPart part = CXmlPart::Parse(AsBytes(std::wstring_view(text)));
    EXPECT_EQ(Dump(part.Root()), L"a[v=\uD55C;](\"b\")");
}

TEST(DocxXml, RefusesWhatIsNotWellFormed)
{
    constexpr std::string_view kCases[] = {
        "",
        "<a>",
        "<a><b></a>",
        "<a></b>",
        "<a/><b/>",
        "x<a/>",
        "<a/>x",
        "<a x='1' x='2'/>",
        "<a x=1/>",
        "<a x='1'y='2'/>",
        "<a x='<'/>",
        "<a>&bogus;</a>",
        "<a>&amp</a>",
        "<a>&#0;</a>",
        "<a>&#xD800;</a>",
        "<a>\x01</a>",
        "<a>]]></a>",
        "<a><!-- a -- b --></a>",
        "<![CDATA[x]]><a/>",
        "<a><?xml version='1.0'?></a>",
        "<1a/>",
        "<a><b></a></b>",
        "<a>\xEF\xBF\xBF</a>",
        "<a v='\xEF\xBF\xBE'/>",
    };
    for (const std::string_view text : kCases)
    {
        EXPECT_THROW(CXmlPart::Parse(AsBytes(text)), CDocxXmlError) << text;
        EXPECT_THROW(StreamedChildren(text, 1), CDocxXmlError) << text;
    }
    // A document type is refused even where it would be harmless, and so is one named in a comment.
    for (const std::string_view text : {"<!DOCTYPE a><a/>", "<a><!-- <!ENTITY x 'y'> --></a>", "<?x <!DOCTYPE?><a/>"})
        try
        {
            CXmlPart::Parse(AsBytes(text));
            ADD_FAILURE() << "a document type was read: " << text;
        }
        catch (const CDocxXmlError& error)
        {
            EXPECT_EQ(error.GetResult(), E_INVALIDARG) << text;
        }
}

TEST(DocxXml, RefusesMarkupNestedTooDeep)
{
    const auto nested = [](int depth) {
        std::string text = "<w:ins xmlns:w='u'>";
        for (int i = 1; i < depth; ++i)
            text += "<w:ins>";
        for (int i = 0; i < depth; ++i)
            text += "</w:ins>";
        return text;
    };
    // An element may have 256 around it.
    EXPECT_NO_THROW(CXmlPart::Parse(AsBytes(nested(257))));
    EXPECT_THROW(CXmlPart::Parse(AsBytes(nested(258))), CDocxXmlError);
    EXPECT_THROW(CXmlPart::Parse(AsBytes(nested(100000))), CDocxXmlError);
}

TEST(DocxXml, StreamedChildrenAreThoseOfTheWholeTree)
{
    const std::string text =
        "<?xml version=\"1.0\"?><w:body xmlns:w=\"u\"><w:p w:a=\"1 &gt; 0\"><w:r><w:t xml:space='preserve'> a&amp;b "
        "</w:t></w:r></w:p>\r\n<!-- note --><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:sectPr w:x='\"'/>"
        "<![CDATA[raw]]></w:body>";
    const std::wstring whole = ParsedChildren(text);
    EXPECT_NE(whole.find(L"w:tbl[](w:tr[](w:tc[](w:p[]())))"), std::wstring::npos);
    // A token split anywhere between two reads is read the same.
    for (const size_t step : {1u, 2u, 3u, 7u, 64u, 100000u})
        EXPECT_EQ(StreamedChildren(text, step), whole) << step;
}

TEST(DocxXml, StreamReadsNoMoreThanItNeeds)
{
    std::string text = "<w:document xmlns:w=\"u\"><w:body>";
    constexpr int kParagraphs = 40000;
    for (int i = 0; i < kParagraphs; ++i)
        text += "<w:p><w:r><w:t>paragraph " + std::to_string(i) + "</w:t></w:r></w:p>";
    text += "</w:body></w:document>";
    CTrickle source(text, 1 << 20);
    CXmlChildStream stream(source);
    ASSERT_TRUE(stream.EnterRoot());
    ASSERT_TRUE(stream.EnterChild(L"w:body"));
    int read = 0;
    for (CXmlNode child = stream.NextChild(); child; child = stream.NextChild())
    {
        EXPECT_EQ(child.Child(L"w:r").Child(L"w:t").Text(), L"paragraph " + std::to_wstring(read));
        // The first paragraphs come before the bytes of the last have been asked for.
        if (++read == 10)
        {
            EXPECT_LT(source.Given(), text.size() / 4);
        }
    }
    EXPECT_EQ(read, kParagraphs);
    stream.Finish();
    EXPECT_EQ(source.Given(), text.size());
}

// Gives a part's head, then blanks without end as they are asked for, then its tail; notes the most memory that the
// process has had committed while it gave them.
class CBlankSource : public CXmlByteSource
{
public:
    CBlankSource(std::vector<std::string> pieces, size_t blanks) : m_pieces(std::move(pieces)), m_blanks(blanks) {}
    size_t Read(std::span<uint8_t> into) override
    {
        m_mostCommitted = std::max(m_mostCommitted, Committed());
        if (m_piece >= m_pieces.size())
            return 0;
        // Odd pieces are runs of blanks.
        if (m_piece % 2 == 1)
        {
            const size_t count = std::min(into.size(), m_blanks - m_given);
            std::memset(into.data(), ' ', count);
            m_given += count;
            if (m_given == m_blanks)
            {
                m_given = 0;
                ++m_piece;
            }
            return count;
        }
        const std::string& piece = m_pieces[m_piece];
        const size_t count = std::min(into.size(), piece.size() - m_given);
        std::memcpy(into.data(), piece.data() + m_given, count);
        m_given += count;
        if (m_given == piece.size())
        {
            m_given = 0;
            ++m_piece;
        }
        return count;
    }
    static size_t Committed()
    {
        PROCESS_MEMORY_COUNTERS counters{sizeof counters};
        GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
        return counters.PagefileUsage;
    }
    size_t MostCommitted() const { return m_mostCommitted; }

private:
    std::vector<std::string> m_pieces;
    size_t m_blanks;
    size_t m_piece = 0;
    size_t m_given = 0;
    size_t m_mostCommitted = 0;
};

// Long runs of blanks between elements and between attributes are passed over as they are read: the part costs no
// more for them, and what it says is as without them. Short runs stay text as written.
TEST(DocxXml, LongRunsOfBlanksAreNotHeld)
{
    constexpr size_t kBlanks = 64u << 20;
    const size_t before = CBlankSource::Committed();
    CBlankSource source(
        {"<w:hdr xmlns:w=\"u\">", "", "<w:p", "", "w:a=\"1\"", "", "/>", "", "<w:t>", "", "</w:t>", "", "</w:hdr>"},
        kBlanks);
    const CXmlPart part = CXmlPart::Parse(source);
    EXPECT_EQ(Dump(part.Root()), L"w:hdr[xmlns:w=u;](w:p[w:a=1;]()w:t[]())");
    EXPECT_LT(source.MostCommitted() - std::min(before, source.MostCommitted()), kBlanks / 4);
    EXPECT_EQ(ParsedChildren("<w:hdr xmlns:w=\"u\">  <w:t> \t </w:t></w:hdr>"), L"\"  \"w:t[](\" \t \")");
}

TEST(DocxXml, CountsElementsAndParagraphsAgainstTheBudget)
{
    // The reader refuses at the first paragraph past the bound, before the tree of the part stands.
    std::string text = "<w:body xmlns:w=\"u\">";
    for (size_t i = 0; i <= InputBudget::kMaxParagraphs; ++i)
        text += "<w:p/>";
    text += "</w:body>";
    try
    {
        CXmlPart::Parse(AsBytes(text));
        ADD_FAILURE() << "the part was read";
    }
    catch (const CInputTooLarge& error)
    {
        EXPECT_EQ(error.GetBound(), InputBound::Paragraphs);
    }
    // Other elements count only as elements.
    text.clear();
    text = "<w:body xmlns:w=\"u\">";
    for (size_t i = 0; i <= InputBudget::kMaxParagraphs; ++i)
        text += "<w:pPr/>";
    text += "</w:body>";
    EXPECT_NO_THROW(CXmlPart::Parse(AsBytes(text)));
}
