#include "document/native/MemRecordArchive.h"
#include "html/forms/HtmlExtendTag.h"
#include "model/record/RecordTag.h"

#include <gtest/gtest.h>

namespace
{
std::unique_ptr<CHtmlExtendTag> MakeTag(const wchar_t* name, std::vector<HtmlTagAttribute> attributes,
                                        const wchar_t* content = nullptr)
{
    auto tag = std::make_unique<CHtmlExtendTag>();
    tag->SetTagName(name);
    tag->SetAttributes(std::move(attributes));
    tag->SetContent(content);
    return tag;
}

std::vector<uint8_t> Store(CHtmlExtendTag& tag)
{
    CMemRecordArchive archive;
    tag.Serialize(archive);
    return {archive.GetBytes().begin(), archive.GetBytes().end()};
}

std::unique_ptr<CHtmlExtendTag> Load(const std::vector<uint8_t>& bytes, int version = kCurrentFormatVersion)
{
    CMemRecordArchive archive(bytes);
    archive.SetVersion(version);
    auto tag = std::make_unique<CHtmlExtendTag>();
    tag->Serialize(archive);
    return tag;
}
} // namespace

TEST(FormsTest, DecidesTheKindFromNameAndType)
{
    struct Case
    {
        const wchar_t* name;
        std::vector<HtmlTagAttribute> attributes;
        HtmlControlKind kind;
    };
    const Case cases[] = {
        {L"input", {}, HtmlControlKind::Text},
        {L"INPUT", {{L"TYPE", L"Checkbox"}}, HtmlControlKind::CheckBox},
        {L"input", {{L"type", L"range"}}, HtmlControlKind::Text},
        {L"input", {{L"type", L"hidden"}}, HtmlControlKind::Hidden},
        {L"object", {}, HtmlControlKind::Object},
        {L"IFrame", {}, HtmlControlKind::InlineFrame},
        {L"form", {}, HtmlControlKind::Other},
        {nullptr, {}, HtmlControlKind::Other},
    };
    for (const Case& test : cases)
    {
        const auto tag = MakeTag(test.name, test.attributes);
        tag->DetermineKind();
        EXPECT_EQ(tag->GetKind(), test.kind) << (test.name ? test.name : L"(null)");
    }
}

TEST(FormsTest, ListsTheOptionsOfASelection)
{
    const auto tag = MakeTag(L"select", {},
                             L"<option value=1>one<option selected label=\"Two\">two</option><option>three"
                             L"<option>");
    tag->DetermineKind();
    EXPECT_EQ(tag->GetOptionTexts(), (std::vector<CString>{L"one", L"Two", L"three"}));
    EXPECT_EQ(tag->GetOptionSelected(), (std::vector<bool>{false, true, false}));
}

TEST(FormsTest, ReadsTheStyleAttribute)
{
    const auto tag = MakeTag(L"input", {{L"style", L"color:red; border:2px dashed blue; text-align:center"}});
    tag->ApplyStyleAttribute();
    EXPECT_EQ(tag->textColor, RGB(255, 0, 0));
    EXPECT_EQ(tag->borderStyle, 2);
    EXPECT_EQ(tag->borderWidth, 2);
    EXPECT_EQ(tag->borderColor, RGB(0, 0, 255));
    EXPECT_EQ(tag->textAlign, 2);

    const auto none = MakeTag(L"input", {{L"style", L"border:none"}});
    none->ApplyStyleAttribute();
    EXPECT_EQ(none->borderWidth, 0);
    EXPECT_EQ(none->borderColor, CHtmlExtendTag::kDefaultBorderColor);

    const auto colourOnly = MakeTag(L"input", {{L"style", L"border:green"}});
    colourOnly->ApplyStyleAttribute();
    EXPECT_EQ(colourOnly->borderWidth, 1);
    EXPECT_EQ(colourOnly->borderColor, RGB(0, 128, 0));
}

TEST(FormsTest, RecordsReadBackWithThePictureOfAnImageInput)
{
    auto tag = MakeTag(L"input", {{L"type", L"image"}, {L"src", L"a/b\\c.gif"}});
    tag->SetPictureId(5);
    tag->SetFlags(0);
    const std::vector<uint8_t> bytes = Store(*tag);
    // The length counts the fixed part only; the picture rides along as a third attribute.
    ASSERT_GE(bytes.size(), 20u);
    EXPECT_EQ(bytes[0], static_cast<uint8_t>(RecordTag::HtmlExtendTag));
    EXPECT_EQ(bytes[4], 12);
    EXPECT_EQ(bytes[10], 3);
    EXPECT_EQ(tag->GetAttributes().size(), 2u);

    const auto read = Load(bytes);
    EXPECT_EQ(read->GetPictureId(), 5);
    EXPECT_EQ(read->GetKind(), HtmlControlKind::ImageButton);
    ASSERT_EQ(read->GetAttributes().size(), 2u);
    EXPECT_EQ(read->GetAttributes()[1].value, CString(L"a/b\\c.gif"));
    EXPECT_EQ(read->GetSrcFileName(), CString(L"c.gif"));
    EXPECT_FALSE(read->GetContent());

    // For another kind the attribute stays an attribute.
    auto text = MakeTag(L"textarea", {{L"tavo_input_image_id", L"7"}}, L"x</b>y");
    const auto readText = Load(Store(*text));
    EXPECT_EQ(readText->GetPictureId(), 0);
    EXPECT_EQ(readText->GetAttributes().size(), 1u);
    EXPECT_EQ(*readText->GetContent(), CString(L"x</b>y"));
}

TEST(FormsTest, LeavesOutWhatA16BitLengthCannotHold)
{
    auto tag = MakeTag(L"object", {{L"a", CString(L'x', 20000)}, {L"b", CString(L'y', 20000)}, {L"c", L"z"}});
    const auto read = Load(Store(*tag));
    ASSERT_EQ(read->GetAttributes().size(), 2u);
    EXPECT_EQ(read->GetAttributes()[0].name, CString(L"a"));
    EXPECT_EQ(read->GetAttributes()[1].name, CString(L"c"));
}

TEST(FormsTest, ReadsOldRecordsInCodePage949AndKeepsDefaultsOfShortOnes)
{
    // flags 2, one attribute, a name of 4 bytes, no content, an attribute block of 4 + 4 + 3 bytes.
    const std::vector<uint8_t> old = {59, 0, 0,   0,   12,  0,   0, 0, 2,   0,   1,   0,   4, 0, 0,    0,    0,  0,
                                      11, 0, 'f', 'o', 'r', 'm', 4, 0, 'n', 'a', 'm', 'e', 3, 0, 0xC7, 0xD1, 'a'};
    const auto read = Load(old, kFirstUnicodeVersion - 1);
    ASSERT_TRUE(read->GetTagName());
    EXPECT_EQ(*read->GetTagName(), CString(L"form"));
    EXPECT_EQ(read->GetFlags(), kExtendTagForm);
    ASSERT_EQ(read->GetAttributes().size(), 1u);
    EXPECT_EQ(read->GetAttributes()[0].value, CString(L"한a"));

    // A record of length 0 changes nothing.
    const std::vector<uint8_t> empty = {59, 0, 0, 0, 0, 0, 0, 0};
    const auto unchanged = Load(empty);
    EXPECT_FALSE(unchanged->GetTagName());
}

TEST(FormsTest, ClonesKeepTheLook)
{
    auto tag = MakeTag(L"input", {{L"type", L"text"}});
    tag->textColor = RGB(1, 2, 3);
    tag->borderStyle = 3;
    tag->textAlign = 1;
    tag->SetPictureId(4);
    const auto copy = tag->Clone();
    EXPECT_EQ(copy->textColor, RGB(1, 2, 3));
    EXPECT_EQ(copy->borderStyle, 3);
    EXPECT_EQ(copy->textAlign, 1);
    EXPECT_EQ(copy->GetPictureId(), 4);
    EXPECT_EQ(copy->GetAttributes().size(), 1u);
}

#include "html/forms/HtmlExtendElement.h"
#include "html/tree/HtmlMemFile.h"

namespace
{
std::vector<std::pair<CString, CString>> Attributes(const CHtmlExtendElement& element)
{
    std::vector<std::pair<CString, CString>> pairs;
    for (size_t i = 0; i < element.attributeNames.size(); ++i)
        pairs.emplace_back(element.attributeNames[i], element.attributeValues[i]);
    return pairs;
}

using Pairs = std::vector<std::pair<CString, CString>>;
} // namespace

TEST(FormsTest, SplitsTheRawAttributesOfATag)
{
    struct Case
    {
        std::wstring_view text;
        Pairs pairs;
    };
    const Case cases[] = {
        {L"  type=text name=\"a b\" disabled", {{L"type", L"text"}, {L"name", L"a b"}, {L"disabled", L""}}},
        {L"value='it''s' size = 4", {{L"value", L"it"}, {L"size", L"4"}}},
        {L"checked", {{L"checked", L""}}},
        {L"a b", {{L"a", L""}, {L"b", L""}}},
        {L"title=\"open", {{L"title", L"open"}}},
        {L"title=\"  open \t", {{L"title", L"  open"}}}, // without a closing quote, trimmed at the right only
        {L"", {}},
    };
    for (const Case& test : cases)
    {
        CHtmlExtendElement element(HtmlTagId::Input);
        element.SetRawAttributes(test.text);
        EXPECT_EQ(Attributes(element), test.pairs) << test.text.data();
    }

    CHtmlExtendElement object(HtmlTagId::Object);
    EXPECT_EQ(object.width, 100);
    object.SetRawAttributes(L"WIDTH=50% Height=\"70\"");
    EXPECT_EQ(object.width, -50);
    EXPECT_EQ(object.height, 70);
    EXPECT_EQ(object.GetAttrValue(5), CString());
}

TEST(FormsTest, WritesKeptTagsBackAsTheyCame)
{
    CHtmlExtendElement area(HtmlTagId::Textarea);
    area.SetRawAttributes(L"cols=0 rows=0 title='say \"hi\"' readonly");
    area.content = L"x</b>y";
    EXPECT_STREQ(area.BuildAttributeText(nullptr).c_str(), L" cols=\"0\" rows=\"0\" title='say \"hi' readonly");
    CHtmlMemFile out;
    area.WriteHtml(out, nullptr, nullptr, 0);
    const int content = out.GetText().Find(L">x</b>y");
    EXPECT_NE(content, -1) << out.GetText().c_str();
    EXPECT_GT(out.GetText().Find(L"</textarea>"), content) << out.GetText().c_str();

    CHtmlExtendElement embed(HtmlTagId::Embed);
    embed.SetRawAttributes(L"src=a.swf");
    EXPECT_EQ(embed.BuildAttributeText(nullptr), CString(L" src=\"a.swf\""));
    embed.width = 32;
    EXPECT_EQ(embed.BuildAttributeText(nullptr), CString(L" src=\"a.swf\" width=32"));
    embed.SetRawAttributes(L"WIDTH=16");
    EXPECT_EQ(embed.BuildAttributeText(nullptr), CString(L" src=\"a.swf\" WIDTH=\"16\""));

    CHtmlExtendElement form(HtmlTagId::Form);
    EXPECT_TRUE(form.IsFormTag());
    form.SetRawAttributes(L"action=x");
    form.endTag = true;
    CHtmlMemFile formOut;
    form.WriteHtml(formOut, nullptr, nullptr, 0);
    EXPECT_NE(formOut.GetText().Find(L"</form action=\"x\">"), -1) << formOut.GetText().c_str();
}

TEST(FormsTest, WritesANameOutsideTheTagTableAsItWasKept)
{
    const auto tag = MakeTag(L"my-widget", {{L"a", L"1"}}, L"inner");
    CHtmlExtendElement element(HtmlTagId::None);
    element.FillFromTag(*tag, CSize(10, 10));
    CHtmlMemFile out;
    element.WriteHtml(out, nullptr, nullptr, 0);
    EXPECT_EQ(out.GetText(), CString(L"\r\n<my-widget a=\"1\">inner</my-widget>"));
}

#include "framework/gdi/DC.h"
#include "layout/render/DrawContext.h"

namespace
{
// Draws the tag over white at full zoom on a screen of 96 dots per inch; the rectangle is in pixels.
class CDrawnTag
{
public:
    CDrawnTag(CHtmlExtendTag& tag, const CRect& pixels, COLORREF background = kWhite)
        : m_dc(CClientDC().GetSafeHdc(), CSize(100, 100))
    {
        m_dc.FillSolidRect(CRect(0, 0, 100, 100), background);
        CDrawContext context;
        context.dpiX = context.dpiY = 96;
        const int twips = 15;
        tag.Draw(m_dc, CRect(pixels.left * twips, pixels.top * twips, pixels.right * twips, pixels.bottom * twips),
                 context);
    }
    COLORREF At(int x, int y) const { return m_dc.GetPixel(x, y); }

private:
    CBitmapDC m_dc;
};
} // namespace

TEST(FormsTest, DrawsCheckBoxesAndPlainBoxes)
{
    const auto box = MakeTag(L"input", {{L"type", L"checkbox"}, {L"checked", L""}});
    const CDrawnTag drawn(*box, CRect(0, 0, 20, 20));
    // The 13-pixel picture stands 4 pixels in, and shows its mark.
    EXPECT_EQ(drawn.At(3, 3), kWhite);
    EXPECT_NE(drawn.At(4, 4), kWhite);
    EXPECT_NE(drawn.At(16, 16), kWhite);
    EXPECT_EQ(drawn.At(17, 17), kWhite);

    const auto form = MakeTag(L"form", {});
    const CDrawnTag plain(*form, CRect(10, 10, 60, 40));
    EXPECT_EQ(plain.At(10, 10), RGB(192, 192, 192));
    EXPECT_EQ(plain.At(12, 12), RGB(224, 224, 224));
    EXPECT_EQ(plain.At(9, 9), kWhite);

    const auto hidden = MakeTag(L"input", {{L"type", L"hidden"}});
    const CDrawnTag nothing(*hidden, CRect(0, 0, 50, 50));
    EXPECT_EQ(nothing.At(0, 0), kWhite);
}

// The pictures of the Part's list box and push button, and an image input without its picture, at full scale.
TEST(FormsTest, DrawsListRowsButtonPartsAndPlaceholdersInsideTheFrame)
{
    std::wstring options;
    for (int option = 1; option <= 10; ++option)
        options += L"<option" + std::wstring(option == 5 ? L" selected" : L"") + L">o" + std::to_wstring(option);
    const auto list = MakeTag(L"select", {{L"size", L"3"}}, options.c_str());
    const CDrawnTag shown(*list, CRect(0, 0, 80, 50));
    // Options 5 to 7 are shown; the fifth, in the first row, is highlighted from y 2 to 17, the second row is not.
    constexpr COLORREF kHighlight = RGB(49, 106, 197);
    EXPECT_EQ(shown.At(10, 3), kHighlight);
    EXPECT_EQ(shown.At(10, 17), kHighlight);
    EXPECT_NE(shown.At(10, 19), kHighlight);
    EXPECT_NE(shown.At(40, 25), kHighlight);

    // A 60-pixel button: the left part at 0 and the right part at 53 show the face's edges, the middle parts from 7
    // on fill the face between them without a gap.
    const auto button = MakeTag(L"input", {{L"type", L"button"}});
    const CDrawnTag pressed(*button, CRect(0, 0, 60, 21));
    const COLORREF edge = pressed.At(0, 10);
    const COLORREF face = pressed.At(30, 10);
    EXPECT_NE(edge, face);
    EXPECT_NE(face, kWhite);
    EXPECT_EQ(pressed.At(59, 10), edge);
    for (int x = 1; x < 59; ++x)
        EXPECT_EQ(pressed.At(x, 10), face) << x;
    EXPECT_EQ(pressed.At(60, 10), kWhite);

    // An image input whose picture did not load keeps its placeholder inside its 28 by 30 pixels.
    constexpr COLORREF kGreen = RGB(0, 160, 0);
    for (const bool withSource : {true, false})
    {
        const auto image = MakeTag(L"input", {{L"type", L"image"}, {withSource ? L"src" : L"alt", L"x.gif"}});
        const CDrawnTag placeholder(*image, CRect(10, 10, 38, 40), kGreen);
        for (int y = 10; y < 40; ++y)
            EXPECT_EQ(placeholder.At(38, y), kGreen) << y;
        for (int x = 10; x < 38; ++x)
            EXPECT_EQ(placeholder.At(x, 40), kGreen) << x;
        EXPECT_EQ(placeholder.At(10, 10), RGB(172, 168, 153));
    }
}

#include "document/TavoWordDoc.h"

TEST(FormsTest, SizesControlsAsABrowserDoes)
{
    CTavoWordDoc document;
    struct Case
    {
        HtmlTagId tag;
        std::wstring_view attributes;
        const wchar_t* content;
        CSize size;
    };
    const Case cases[] = {
        {HtmlTagId::Input, L"", nullptr, {151, 20}},
        {HtmlTagId::Input, L"type=hidden", nullptr, {0, 0}},
        {HtmlTagId::Input, L"type=checkbox", nullptr, {20, 20}},
        {HtmlTagId::Input, L"type=button", nullptr, {14, 22}},
        {HtmlTagId::Input, L"size=3", nullptr, {32, 20}},
        {HtmlTagId::Input, L"type=image", nullptr, {28, 30}},
        {HtmlTagId::Select, L"size=4", L"", {26, 65}},
        {HtmlTagId::Textarea, L"cols=0 rows=0", L"x</b>y", {160, 33}},
        // A count below one is the default, and one beyond any length stops at the longest.
        {HtmlTagId::Input, L"size=-3", nullptr, {151, 20}},
        {HtmlTagId::Input, L"size=99999999999", nullptr, {INT_MAX, 20}},
        {HtmlTagId::Select, L"size=99999999999", L"", {26, INT_MAX}},
        {HtmlTagId::Textarea, L"cols=99999999999 rows=99999999999", L"", {INT_MAX, INT_MAX}},
        {HtmlTagId::Object, L"", nullptr, {100, 50}},
        {HtmlTagId::Iframe, L"width=10", nullptr, {10, 150}},
    };
    for (const Case& test : cases)
    {
        CHtmlExtendElement element(test.tag);
        element.SetRawAttributes(test.attributes);
        if (test.content)
            element.content = test.content;
        CHtmlExtendElement::InputPicture picture;
        EXPECT_EQ(element.MeasureControl(document, picture), test.size) << test.attributes.data();
    }

    // Options widen a list by their longest text.
    CHtmlExtendElement list(HtmlTagId::Select);
    list.content = L"<option>a<option>a much longer option";
    CHtmlExtendElement::InputPicture picture;
    EXPECT_GT(list.MeasureControl(document, picture).cx, 26);
}

#include "framework/core/Exception.h"

TEST(FormsTest, DamagedRecordsFailTheLoadOrReadWhatIsThere)
{
    auto tag = MakeTag(L"select", {{L"name", L"n"}, {L"size", L"2"}}, L"<option>a<option>b");
    const std::vector<uint8_t> whole = Store(*tag);
    for (size_t size = 0; size < whole.size(); ++size)
    {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_THROW(Load(cut), CArchiveException) << size;
    }
    for (size_t offset = 8; offset < 20; ++offset)
    {
        std::vector<uint8_t> damaged = whole;
        damaged[offset] = 0xFF;
        // A length that outgrows the bytes fails the load; any other value reads no more pairs than the block holds.
        try
        {
            EXPECT_LE(Load(damaged)->GetAttributes().size(), 2u) << offset;
        }
        catch (const CArchiveException&)
        {
        }
    }
}

TEST(FormsTest, ManyBareAttributesSplitInLinearTime)
{
    std::wstring text;
    for (int i = 0; i < 50000; ++i)
        text += L"a ";
    text += L"b=1";
    CHtmlExtendElement element(HtmlTagId::Input);
    element.SetRawAttributes(text);
    ASSERT_EQ(element.attributeNames.size(), 50001u);
    EXPECT_EQ(element.attributeValues.back(), CString(L"1"));
}
