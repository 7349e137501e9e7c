#include "html/css/CssRules.h"
#include "document/EditorState.h"
#include "document/TavoWordDoc.h"
#include "html/css/ClassStyles.h"
#include "html/css/DefaultStyleSource.h"
#include "model/font/SystemFontList.h"
#include "model/format/StyleSheet.h"
#include "support/HostedEditor.h"

#include <gtest/gtest.h>

namespace
{
class CssRulesTest : public CEditorHostTest
{
protected:
    void Parse(std::wstring_view sheet) { ParseStyleSheet(&document, store, sheet); }

    const CCssRule* Rule(CssSelectorKind kind, std::wstring_view key) const
    {
        return rules.GetAt(FindCssRule(rules, kind, key));
    }

    const CStyle* StyleOf(const CCssRule* rule) const
    {
        return rule ? document.GetStyles().FindById(rule->styleId) : nullptr;
    }

    COLORREF ColorOf(const CCssRule* rule) const
    {
        const CStyle* style = StyleOf(rule);
        return style && style->charFormat.mask.Has(CharFormatMask::TextColor) ? style->charFormat.textColor : kNoColor;
    }

    CTavoWordDoc document;
    CCssRuleArray rules;
    CCssBoxArray boxes;
    CssCellBorderDefaults cellBorders{-1, -1, -1, -1, -1, -1, -1, -1};
    CCssStore store{rules, boxes, cellBorders};
};
} // namespace

TEST_F(CssRulesTest, ClassifiesSelectorsAndSharesOneStyleByName)
{
    Parse(L"/* a comment */ .p { color: red } p { font-weight: bold } h1, h2 { font-size: 12pt } *.x { color: blue }"
          L" p.x, a:hover, div p { text-align: center } @media print { p { color: green } }");
    const CCssRule* classP = Rule(CssSelectorKind::Class, L"p");
    const CCssRule* tagP = Rule(CssSelectorKind::Tag, L"P");
    ASSERT_NE(classP, nullptr);
    ASSERT_NE(tagP, nullptr);
    EXPECT_EQ(classP->styleId, tagP->styleId);
    const CStyle* shared = StyleOf(tagP);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->charFormat.textColor, RGB(255, 0, 0));
    EXPECT_TRUE(shared->charFormat.Has(CharAttr::Bold));
    EXPECT_NE(Rule(CssSelectorKind::Tag, L"h1"), nullptr);
    EXPECT_NE(Rule(CssSelectorKind::Tag, L"h2"), nullptr);
    EXPECT_NE(Rule(CssSelectorKind::Class, L"x"), nullptr);
    for (const wchar_t* key : {L"p.x", L"a:hover", L"div p"})
        EXPECT_NE(Rule(CssSelectorKind::Other, key), nullptr) << key;
    // The rules of an "@" block are not read.
    EXPECT_EQ(Rule(CssSelectorKind::Tag, L"media"), nullptr);
    EXPECT_EQ(ColorOf(tagP), RGB(255, 0, 0));
}

TEST_F(CssRulesTest, AtRulesEndWhereTheyEndAndTakeNoRuleAfterThem)
{
    Parse(L"@charset \"utf-8\"; @import url(x.css);\n.a { color: red }"
          L" @media screen and (max-width: 600px) { .b { color: blue } .c { color: lime } }"
          L" .d { color: green } @font-face { font-family: x; src: url(x.woff) } .e { color: navy }");
    EXPECT_EQ(ColorOf(Rule(CssSelectorKind::Class, L"a")), RGB(255, 0, 0));
    EXPECT_EQ(ColorOf(Rule(CssSelectorKind::Class, L"d")), RGB(0, 128, 0));
    EXPECT_EQ(ColorOf(Rule(CssSelectorKind::Class, L"e")), RGB(0, 0, 128));
    EXPECT_EQ(Rule(CssSelectorKind::Class, L"b"), nullptr);
    EXPECT_EQ(Rule(CssSelectorKind::Class, L"c"), nullptr);
    // An unclosed block takes the rest of the sheet.
    Parse(L"@media print { .f { color: red } .g { color: blue }");
    EXPECT_EQ(Rule(CssSelectorKind::Class, L"g"), nullptr);
}

TEST_F(CssRulesTest, KeepsBoxesAndCellBordersApartFromStyles)
{
    const int stylesBefore = document.GetStyles().GetCount();
    Parse(
        L"td.frame { border: 1px solid red; padding: 2px } td { border-top: 1px solid #FF0000; border-left: 2px red }");
    EXPECT_EQ(document.GetStyles().GetCount(), stylesBefore);
    EXPECT_TRUE(rules.IsEmpty());
    const CCssBox* box = boxes.GetAt(boxes.Find(L"TD.FRAME"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetBorderWidth(CssSide::Left), 15);
    EXPECT_EQ(box->GetPadding(CssSide::Bottom), 30);
    EXPECT_EQ(cellBorders[CellBorderColorIndex(CssSide::Top)], static_cast<int>(RGB(255, 0, 0)));
    EXPECT_EQ(cellBorders[CellBorderWidthIndex(CssSide::Top)], 15);
    // A named colour is not taken for the default.
    EXPECT_EQ(cellBorders[CellBorderColorIndex(CssSide::Left)], -1);
    EXPECT_EQ(cellBorders[CellBorderWidthIndex(CssSide::Left)], 30);
}

TEST_F(CssRulesTest, ASecondRuleForASelectorUpdatesItsStyleAndRule)
{
    Parse(L"p { color: red; width: 50% } p { font-style: italic; float: right }");
    const CCssRule* rule = Rule(CssSelectorKind::Tag, L"p");
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rules.GetCount(), 1);
    const CStyle* style = StyleOf(rule);
    ASSERT_NE(style, nullptr);
    EXPECT_TRUE(style->charFormat.mask.Has(CharFormatMask::TextColor));
    EXPECT_TRUE(style->charFormat.Has(CharAttr::Italic));
    EXPECT_EQ(rule->GetText(CssLayoutText::Width), L"50%");
    EXPECT_EQ(rule->floating, CssFloat::Right);
}

TEST_F(CssRulesTest, BoldIsMarkedOnlyForBoldWeights)
{
    Parse(L"p { font-weight: normal } h1 { font-weight: 700 }");
    EXPECT_EQ(Rule(CssSelectorKind::Tag, L"p"), nullptr);
    const CStyle* heading = StyleOf(Rule(CssSelectorKind::Tag, L"h1"));
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->charFormat.mask.Has(CharFormatMask::Bold));
}

TEST_F(CssRulesTest, TurnsLineHeightsBackIntoPercent)
{
    Parse(L"p { font-size: 10pt; line-height: 150% } div { line-height: 18px }");
    const CStyle* paragraph = StyleOf(Rule(CssSelectorKind::Tag, L"p"));
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(paragraph->paraFormat.lineSpacingKind, LineSpacingKind::Percent);
    EXPECT_EQ(paragraph->paraFormat.lineSpacing, 150);
    const CStyle* block = StyleOf(Rule(CssSelectorKind::Tag, L"div"));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->paraFormat.lineSpacing, 270 * 100 / (GetEditorState().defaultFontSize * 20));
}

TEST_F(CssRulesTest, SpacingsThatNoFieldHoldsSaturate)
{
    Parse(L"p { font-size: 12pt; word-spacing: 1e30px; letter-spacing: 1000em; line-height: 1e30px }"
          L" h1 { font-size: 12pt; word-spacing: -1e30px; letter-spacing: -1000em }");
    const CStyle* paragraph = StyleOf(Rule(CssSelectorKind::Tag, L"p"));
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(paragraph->paraFormat.wordSpacing, INT16_MAX);
    EXPECT_EQ(paragraph->charFormat.letterSpacing, INT16_MAX);
    EXPECT_EQ(paragraph->paraFormat.lineSpacing, std::int64_t(INT_MAX) * 100 / 240);
    const CStyle* heading = StyleOf(Rule(CssSelectorKind::Tag, L"h1"));
    ASSERT_NE(heading, nullptr);
    // A negative word spacing is no space at all: the space is taken away whole.
    EXPECT_EQ(heading->paraFormat.wordSpacing, -100);
    EXPECT_EQ(heading->charFormat.letterSpacing, INT16_MIN);
}

TEST_F(CssRulesTest, ASheetInsideAPageCommentKeepsItsFirstRule)
{
    Parse(L"  <!--\r\np { color: red }\r\n-->");
    EXPECT_NE(Rule(CssSelectorKind::Tag, L"p"), nullptr);
}

TEST_F(CssRulesTest, LeavesTheDocumentsOwnStylesAlone)
{
    CStyle own;
    own.name = L"p";
    own.charFormat.textColor = RGB(1, 2, 3);
    const int ownId = document.GetStyles().Add(own);
    ASSERT_NE(ownId, 0);
    Parse(L"p { color: red } .p { font-weight: bold }");
    const CCssRule* rule = Rule(CssSelectorKind::Tag, L"p");
    ASSERT_NE(rule, nullptr);
    EXPECT_NE(rule->styleId, ownId);
    EXPECT_EQ(Rule(CssSelectorKind::Class, L"p")->styleId, rule->styleId);
    rules.RemoveStyles(document);
    const CStyle* kept = document.GetStyles().FindById(ownId);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->charFormat.textColor, RGB(1, 2, 3));
    EXPECT_EQ(document.GetStyles().FindById(rule->styleId), nullptr);
}

TEST_F(CssRulesTest, CombinesTheRulesOfTagClassAndIdByWeight)
{
    Parse(L"p { color: red; text-align: center; width: 10px } .note { color: green; font-weight: bold }"
          L" #x { color: blue; width: 20px }");
    const int combined = ResolveClassStyle(&document, rules, L"note", L"x", L"P");
    const CCssRule* rule = rules.GetAt(combined);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->kind, CssSelectorKind::Other);
    EXPECT_EQ(rule->key, L"p.note#x");
    const CStyle* style = StyleOf(rule);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->charFormat.textColor, RGB(0, 0, 255));
    EXPECT_TRUE(style->charFormat.Has(CharAttr::Bold));
    EXPECT_EQ(style->paraFormat.alignment, ParaAlign::Center);
    EXPECT_EQ(rule->GetText(CssLayoutText::Width), L"20px");
    EXPECT_EQ(ResolveClassStyle(&document, rules, L"note", L"x", L"P"), combined);

    // A class alone finds its own rule; a class of two names matches none.
    EXPECT_EQ(ResolveClassStyle(&document, rules, L"note", nullptr, nullptr),
              FindCssRule(rules, CssSelectorKind::Class, L"note"));
    EXPECT_EQ(ResolveClassStyle(&document, rules, L"note other", nullptr, nullptr), -1);
    // An id with blanks around it finds its id rule.
    EXPECT_EQ(ResolveClassStyle(&document, rules, nullptr, L" x ", nullptr),
              FindCssRule(rules, CssSelectorKind::Id, L"x"));
    rules.RemoveStyles(document);
    EXPECT_EQ(document.GetStyles().FindByName(L"p.note#x"), nullptr);
}

TEST_F(CssRulesTest, ARuleForTheSelectorItselfWins)
{
    Parse(L"p { color: red } .note { color: green } p.note { color: blue } p#y { color: black } hyperlink { color: "
          L"purple }");
    EXPECT_EQ(ResolveClassStyle(&document, rules, L"note", nullptr, L"P"),
              FindCssRule(rules, CssSelectorKind::Other, L"p.note"));
    EXPECT_EQ(ResolveClassStyle(&document, rules, L"none", L"y", L"P"),
              FindCssRule(rules, CssSelectorKind::Other, L"p#y"));
    EXPECT_EQ(ResolveClassStyle(&document, rules, nullptr, nullptr, L"HYPERLINK"),
              FindCssRule(rules, CssSelectorKind::Other, L"hyperlink"));
}

TEST(DefaultStyleSource, ReadsFontLineAndParagraphDefaults)
{
    CEditorState& state = GetEditorState();
    const CEditorState saved = state;
    const CDefaultLineSpacing savedLine = DefaultLineSpacing();
    const CDefaultParagraphSpacing savedSpacing = DefaultParagraphSpacing();

    ParseDefaultStyleSource(nullptr, L"body { font-size: 12pt; line-height: 150%; margin: 10px 0 20px }");
    EXPECT_EQ(state.defaultFontSize, 12);
    EXPECT_EQ(DefaultLineSpacing().kind, CDefaultLineSpacing::Kind::FromFontSize);
    EXPECT_EQ(DefaultLineSpacing().value, 360);
    EXPECT_EQ(DefaultLineSpacing().unit, CssLengthUnit::Percent);
    EXPECT_EQ(DefaultParagraphSpacing().above, 10);
    EXPECT_EQ(DefaultParagraphSpacing().below, 20);
    ParseDefaultStyleSource(nullptr, L"p { font-family: gulim } font-size: 30pt");
    EXPECT_EQ(state.defaultFontName, L"gulim");
    EXPECT_EQ(state.defaultFontSize, 12);
    ParseDefaultStyleSource(nullptr, L"p { line-height: 1.5 } { line-height: 18px ");
    EXPECT_EQ(DefaultLineSpacing().kind, CDefaultLineSpacing::Kind::Percent);
    EXPECT_EQ(DefaultLineSpacing().value, 150);
    ParseDefaultStyleSource(nullptr, L"p { line-height: 18px; font-size: small }");
    EXPECT_EQ(DefaultLineSpacing().kind, CDefaultLineSpacing::Kind::Fixed);
    EXPECT_EQ(DefaultLineSpacing().value, 270);
    EXPECT_EQ(state.defaultFontSize, 12);
    ParseDefaultStyleSource(nullptr, L"p { font-size: 0pt } p { font-size: 4 }");
    EXPECT_EQ(state.defaultFontSize, 3);
    ParseDefaultStyleSource(nullptr, L"p { font-size: 0pt } p { font-size: 0.2pt }");
    EXPECT_EQ(state.defaultFontSize, 3);
    ParseDefaultStyleSource(nullptr, nullptr);

    state = saved;
    DefaultLineSpacing() = savedLine;
    DefaultParagraphSpacing() = savedSpacing;
}

// A list of faces takes its first installed face; where none is, its generic family or the kind of its first face
// gives an installed face of that kind, not the fallback face.
TEST_F(CssRulesTest, FontFamilyFallsToAFaceOfItsGenericKind)
{
    const CSystemFontList& installed = GetSystemFontList();
    const struct
    {
        const wchar_t* value;
        BYTE bits;
        BYTE mask;
    } cases[] = {
        {L"\"segoe ui\", \"helvetica neue\", sans-serif", FF_SWISS, 0xF0},
        {L"absent face, monospace", FIXED_PITCH, 0x03},
        {L"serif", FF_ROMAN, 0xF0},
        {L"absent face, courier new, sans-serif", FIXED_PITCH, 0x03},
        {L"'absent face', 'courier new'", FIXED_PITCH, 0x03},
        // Without a generic family, the first face's kind where its name tells it.
        {L"helvetica neue, geneva", FF_SWISS, 0xF0},
        {L"consolas", FIXED_PITCH, 0x03},
    };
    for (const auto& test : cases)
    {
        const std::optional<int> font = ChooseCssFontFamily(document, test.value);
        ASSERT_TRUE(font) << test.value;
        const CString face = document.GetFonts().GetFaceName(*font);
        const CFontEntry* entry = installed.FindInstalled(face.View());
        ASSERT_TRUE(entry) << test.value << ": " << face.c_str();
        EXPECT_EQ(entry->logFont.lfPitchAndFamily & test.mask, test.bits) << test.value << ": " << face.c_str();
    }
    EXPECT_FALSE(ChooseCssFontFamily(document, L"absent face, other absent face"));
}
