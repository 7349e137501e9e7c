#include "Packages.h"
#include "document/TavoWordDoc.h"
#include "drawing/figure/DrawLine.h"
#include "drawing/figure/DrawPoly.h"
#include "drawing/shape/Shape.h"
#include "editsvc/lists/ListDef.h"
#include "editsvc/lists/ListDefArray.h"
#include "filters/docx/DocxImporter.h"
#include "filters/docx/DocxPackage.h"
#include "filters/docx/DocxXml.h"
#include "filters/word/WordFilter.h"
#include "filters/word/import/WordText.h"
#include "framework/core/CodePage.h"
#include "model/DocBody.h"
#include "model/field/Bookmark.h"
#include "model/field/Field.h"
#include "model/field/FieldList.h"
#include "model/format/CharFormat.h"
#include "model/format/ParaFormat.h"
#include "model/frame/FrameList.h"
#include "model/frame/PictureFrame.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "support/TempFolder.h"
#include "tables/Table.h"
#include "tables/TableCell.h"

#include <gtest/gtest.h>

namespace
{
constexpr std::string_view kNamespaces =
    R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"
    R"( xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006")"
    R"( xmlns:v="urn:schemas-microsoft-com:vml")"
    R"( xmlns:o="urn:schemas-microsoft-com:office:office")"
    R"( xmlns:w10="urn:schemas-microsoft-com:office:word")"
    R"( xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing")"
    R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
    R"( xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture")";

using Parts = PackageParts;

CString WritePackage(const CTempFolder& folder, std::wstring_view name, const Parts& parts)
{
    const CString path = folder.PathOf(name);
    WriteZip(path, parts);
    return path;
}

std::string Document(std::string_view body)
{
    return std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document)") +
           std::string(kNamespaces) + "><w:body>" + std::string(body) + "</w:body></w:document>";
}

Parts Package(std::string_view body, Parts more = {})
{
    Parts parts{{"_rels/.rels", std::string(kPackageRelationships)}, {"word/document.xml", Document(body)}};
    parts.insert(parts.end(), more.begin(), more.end());
    return parts;
}

// The text of the body's lines, paragraphs ended by '|'; anchors show as '#'.
std::wstring BodyText(CDocBody& body)
{
    std::wstring text;
    const CLineList& lines = *body.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead()->GetLines();
    for (const CLine& line : lines)
        for (const CCharCell& cell : line.GetCells())
            if (cell.GetKind(body.GetCharFormats()) == CellKind::Anchor)
                text += L'#';
            else
                text += cell.code == kParagraphEndCode ? L'|' : cell.code;
    return text;
}

bool Import(CDocBody& body, const CString& path)
{
    return CDocxImporter(body, nullptr).ImportFile(path);
}

// What a body's list paragraphs show and keep: the number cells, the level, the restart and the definition of each
// numbered paragraph, and the levels of each definition.
std::vector<std::wstring> ListMarks(CDocBody& body)
{
    std::vector<std::wstring> marks;
    const CCharFormatTable& formats = body.GetCharFormats();
    for (const CLine& line : *body.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead()->GetLines())
    {
        std::wstring number;
        for (const CCharCell& cell : line.GetCells())
            if (cell.GetFlags(formats).Has(CellFlag::ListNumber))
                number += cell.code;
        if (!number.empty())
            marks.push_back(number + L" level " + std::to_wstring(line.GetListLevel()) + L" item " +
                            std::to_wstring(line.GetListItemNumber()) + L" list " +
                            std::to_wstring(line.GetListDefNumber()));
    }
    for (int index = 0; index < body.GetListDefs().GetSize(); ++index)
    {
        const CListDef& def = *body.GetListDefs().GetDef(index);
        for (int level = 0; level < def.GetLevelCount(); ++level)
        {
            const CListLevel& entry = *def.GetLevel(level);
            marks.push_back(L"list " + std::to_wstring(index + 1) + L" level " + std::to_wstring(level) + L": " +
                            std::wstring(entry.prefix.View()) + L"#" + std::wstring(entry.suffix.View()) + L" style " +
                            std::to_wstring(static_cast<int>(entry.style)) + L" indents " +
                            std::to_wstring(entry.leftIndent) + L"," + std::to_wstring(entry.firstIndent));
        }
    }
    return marks;
}

} // namespace

TEST(DocxPackage, ResolvesTargetsAgainstTheSourceFolder)
{
    struct Case
    {
        std::wstring_view source, target, expected;
    };
    for (const Case& c : {
             Case{L"word/document.xml", L"media/a.png", L"word/media/a.png"},
             Case{L"word/document.xml", L"../customXml/item.xml", L"customXml/item.xml"},
             Case{L"word/document.xml", L"/word/media/b.png", L"word/media/b.png"},
             Case{L"word/document.xml", L"./styles.xml", L"word/styles.xml"},
             Case{L"word/document.xml", L"../../escape.xml", L""},
             Case{L"", L"word/document.xml", L"word/document.xml"},
         })
        EXPECT_EQ(CDocxPackage::Resolve(c.source, c.target), c.expected) << std::wstring(c.target);
    EXPECT_EQ(CDocxPackage::RelationshipsOf(L"word/document.xml"), L"word/_rels/document.xml.rels");
}

TEST(DocxPackage, ReadsPartsByNameInAnyCase)
{
    const CTempFolder folder;
    WritePackage(folder, L"parts.docx", {{"Word/Document.xml", "<a/>"}, {"b.bin", std::string(100000, 'x')}});
    const std::string bytes = folder.Read(L"parts.docx");
    CDocxPackage package;
    ASSERT_TRUE(package.Open(AsBytes(bytes)));
    const std::optional<ByteVector> part = package.ReadPart(L"word/document.xml");
    ASSERT_TRUE(part);
    EXPECT_EQ(std::string(part->begin(), part->end()), "<a/>");
    EXPECT_EQ(package.ReadPart(L"B.BIN").value_or(ByteVector()).size(), 100000u);
    EXPECT_FALSE(package.ReadPart(L"missing.xml"));
}

TEST(DocxXml, KeepsBlanksAndPrefixedNames)
{
    const std::string text = Document(R"(<w:p><w:r><w:t xml:space="preserve"> a </w:t></w:r></w:p>)");
    const CXmlPart part = CXmlPart::Parse(AsBytes(text));
    const CXmlNode root = part.Root();
    EXPECT_EQ(root.Name(), L"w:document");
    const CXmlNode t = root.Child(L"w:body").Child(L"w:p").Child(L"w:r").Child(L"w:t");
    EXPECT_EQ(t.Text(), L" a ");
    EXPECT_EQ(t.AttributeOr(L"xml:space"), L"preserve");
    EXPECT_FALSE(t.Attribute(L"w:val"));
    EXPECT_THROW(CXmlPart::Parse(AsBytes(std::string_view("<a><b></a>"))), CDocxXmlError);
}

TEST(DocxImporter, ReadsTextFormatsAndRevisions)
{
    const CTempFolder folder;
    const std::string_view text =
        R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr>)"
        R"(<w:r><w:t xml:space="preserve">Hello </w:t></w:r>)"
        R"(<w:r><w:rPr><w:b/><w:color w:val="FF0000"/><w:sz w:val="28"/></w:rPr><w:t>world</w:t></w:r>)"
        R"(<w:r><w:rPr><w:b w:val="0"/></w:rPr><w:tab/><w:t>한글 é</w:t></w:r></w:p>)"
        R"(<w:p><w:ins><w:hyperlink r:id="x"><w:r><w:t>kept</w:t></w:r></w:hyperlink></w:ins>)"
        R"(<w:del><w:r><w:delText>gone</w:delText></w:r></w:del>)"
        R"(<w:r><w:br w:type="page"/><w:t>next</w:t></w:r></w:p>)"
        R"(<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:left="1000" w:right="1000" w:top="1440" w:bottom="1440" w:header="720" w:footer="720"/></w:sectPr>)";
    CDocBody body;
    ASSERT_TRUE(Import(body, WritePackage(folder, L"text.docx", Package(text))));
    EXPECT_EQ(BodyText(body), L"Hello world\t한글 é|kept|next|");

    const CLine& first = *body.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead()->GetLines()->GetHead();
    EXPECT_EQ(body.GetParaFormats().GetAt(first.GetParaFormatIndex()).alignment, ParaAlign::Center);
    const CCharFormat& plain = body.GetCharFormats().GetAt(first.GetCells()[0].formatIndex);
    const CCharFormat& bold = body.GetCharFormats().GetAt(first.GetCells()[6].formatIndex);
    EXPECT_FALSE(plain.Has(CharAttr::Bold));
    EXPECT_TRUE(bold.Has(CharAttr::Bold));
    EXPECT_EQ(bold.textColor, RGB(255, 0, 0));
    EXPECT_EQ(bold.wideSize, 280);
    EXPECT_FALSE(body.GetCharFormats().GetAt(first.GetCells()[11].formatIndex).Has(CharAttr::Bold));

    const CLine& second = *first.GetNext();
    EXPECT_TRUE(second.GetLastCell()->GetFlags(body.GetCharFormats()).Has(CellFlag::PageBreak));
    EXPECT_EQ(body.GetBodyPages().GetPage(1)->GetSetup().paperWidth, 12240);
}

TEST(DocxImporter, StartsAPageAfterEachSectionButAContinuousOne)
{
    // A section's type says how it begins: the second goes on on the page of the first, the third (the body's own,
    // which gives no type) begins a page.
    const std::string text = R"(<w:p><w:pPr><w:sectPr><w:pgSz w:w="5000" w:h="5000"/></w:sectPr></w:pPr>)"
                             R"(<w:r><w:t>one</w:t></w:r></w:p>)"
                             R"(<w:p><w:pPr><w:sectPr><w:type w:val="continuous"/></w:sectPr></w:pPr>)"
                             R"(<w:r><w:t>two</w:t></w:r></w:p><w:p><w:r><w:t>three</w:t></w:r></w:p>)";
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(Import(body, WritePackage(folder, L"sections.docx", Package(text))));
    EXPECT_EQ(BodyText(body), L"one|two|");
    const CLine& first = *body.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead()->GetLines()->GetHead();
    const CCharFormatTable& formats = body.GetCharFormats();
    EXPECT_FALSE(first.GetLastCell()->GetFlags(formats).Has(CellFlag::PageBreak));
    EXPECT_TRUE(first.GetNext()->GetLastCell()->GetFlags(formats).Has(CellFlag::PageBreak));
    // Each page has the set-up of the section that begins on it.
    EXPECT_EQ(body.GetBodyPages().GetPage(1)->GetSetup().paperWidth, 5000);
    ASSERT_EQ(body.GetBodyPages().GetCount(), 2);
    EXPECT_EQ(body.GetBodyPages().GetPage(2)->GetSetup().paperWidth, kA4Size.cx);
    EXPECT_EQ(body.GetBodyPages().GetPage(2)->GetBodyFrames().GetHead()->GetFirstLine()->GetCellCount(), 6);
}

TEST(DocxImporter, BuildsStylesListsTablesAndHeaders)
{
    const CTempFolder folder;
    const std::string_view styles =
        R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
        R"(<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="22"/></w:rPr></w:rPrDefault></w:docDefaults>)"
        R"(<w:style w:styleId="Base"><w:rPr><w:i/></w:rPr></w:style>)"
        R"(<w:style w:styleId="Heading"><w:basedOn w:val="Base"/><w:rPr><w:b/></w:rPr></w:style>)"
        R"(<w:style w:styleId="Loop"><w:basedOn w:val="Loop2"/></w:style><w:style w:styleId="Loop2"><w:basedOn w:val="Loop"/></w:style>)"
        R"(</w:styles>)";
    const std::string_view numbering =
        R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
        R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1."/></w:lvl></w:abstractNum>)"
        R"(<w:num w:numId="3"><w:abstractNumId w:val="0"/></w:num></w:numbering>)";
    const std::string_view rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="s" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
        R"(<Relationship Id="n" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering" Target="/word/numbering.xml"/>)"
        R"(<Relationship Id="h" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target="header1.xml"/>)"
        R"(</Relationships>)";
    const std::string header =
        std::string(R"(<w:hdr)") + std::string(kNamespaces) + R"(><w:p><w:r><w:t>Top</w:t></w:r></w:p></w:hdr>)";
    const std::string_view text =
        R"(<w:p><w:pPr><w:pStyle w:val="Heading"/></w:pPr><w:r><w:t>H</w:t></w:r></w:p>)"
        R"(<w:p><w:pPr><w:pStyle w:val="Loop"/><w:numPr><w:ilvl w:val="0"/><w:numId w:val="3"/></w:numPr></w:pPr><w:r><w:t>one</w:t></w:r></w:p>)"
        R"(<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="3"/></w:numPr></w:pPr><w:r><w:t>two</w:t></w:r></w:p>)"
        R"(<w:tbl><w:tblGrid><w:gridCol w:w="2000"/><w:gridCol w:w="3000"/></w:tblGrid>)"
        R"(<w:tr><w:tc><w:tcPr><w:gridSpan w:val="2"/></w:tcPr><w:p><w:r><w:t>wide</w:t></w:r></w:p></w:tc></w:tr>)"
        R"(<w:tr><w:tc><w:p><w:r><w:t>a</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)"
        R"(<w:sectPr><w:headerReference w:type="default" r:id="h"/></w:sectPr>)";
    CDocBody body;
    ASSERT_TRUE(Import(body, WritePackage(folder, L"styled.docx",
                                          Package(text, {{"word/_rels/document.xml.rels", std::string(rels)},
                                                         {"word/styles.xml", std::string(styles)},
                                                         {"word/numbering.xml", std::string(numbering)},
                                                         {"word/header1.xml", header}}))));
    EXPECT_EQ(BodyText(body), L"H|1.\tone|2.\ttwo|#|");
    const CLine& first = *body.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead()->GetLines()->GetHead();
    const CCharFormat& heading = body.GetCharFormats().GetAt(first.GetCells()[0].formatIndex);
    EXPECT_TRUE(heading.Has(CharAttr::Bold));
    EXPECT_TRUE(heading.Has(CharAttr::Italic));
    EXPECT_EQ(heading.wideSize, 220);

    const CTable* table = nullptr;
    for (const CFrame& frame : body.GetFloatingFrames())
        if (frame.IsTable())
            table = frame.GetTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetRowCount(), 2);
    EXPECT_EQ(table->GetFirstCell()->GetWidth(), 5000);

    bool headerFound = false;
    for (const CFrame& frame : body.GetBodyPages().GetPage(1)->GetPageFrames())
        headerFound |= frame.GetType() == CFrameType::Header;
    EXPECT_TRUE(headerFound);
}

TEST(DocxImporter, GivesParagraphsWithoutAStyleTheDefaultStyle)
{
    // The defaults indent by 1134; the default paragraph style takes the indent back and sets 14 pt.
    const std::string styles =
        R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
        R"(<w:docDefaults><w:pPrDefault><w:pPr><w:ind w:left="1134"/></w:pPr></w:pPrDefault></w:docDefaults>)"
        R"(<w:style w:type="character" w:default="1" w:styleId="Chars"><w:rPr><w:sz w:val="40"/></w:rPr></w:style>)"
        R"(<w:style w:type="paragraph" w:default="1" w:styleId="Plain"><w:pPr><w:ind w:left="0"/></w:pPr>)"
        R"(<w:rPr><w:sz w:val="28"/></w:rPr></w:style>)"
        R"(<w:style w:type="paragraph" w:styleId="Other"><w:rPr><w:b/></w:rPr></w:style></w:styles>)";
    const std::string rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="s" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
        R"(</Relationships>)";
    const std::string text = R"(<w:p><w:r><w:t>plain</w:t></w:r></w:p>)"
                             R"(<w:p><w:pPr><w:pStyle w:val="Other"/></w:pPr><w:r><w:t>other</w:t></w:r></w:p>)";
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(Import(
        body, WritePackage(folder, L"default.docx",
                           Package(text, {{"word/_rels/document.xml.rels", rels}, {"word/styles.xml", styles}}))));
    const CLine& plain = *body.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead()->GetLines()->GetHead();
    EXPECT_EQ(body.GetCharFormats().GetAt(plain.GetCells()[0].formatIndex).wideSize, 280);
    EXPECT_EQ(body.GetParaFormats().GetAt(plain.GetParaFormatIndex()).leftIndent, 0);
    // A paragraph that names its style does not take the default one too.
    const CLine& other = *plain.GetNext();
    EXPECT_EQ(body.GetCharFormats().GetAt(other.GetCells()[0].formatIndex).wideSize, 200);
    EXPECT_EQ(body.GetParaFormats().GetAt(other.GetParaFormatIndex()).leftIndent, 1134);
}

TEST(DocxImporter, UnderlinesByThePatternGiven)
{
    using enum UnderlineShape;
    const std::pair<const char*, std::optional<UnderlineShape>> cases[] = {
        {R"(w:val="single")", Solid},  {R"(w:val="none")", std::nullopt}, {R"(w:color="000000")", std::nullopt},
        {R"(w:val="dash")", Dashed},   {R"(w:val="dotDotDash")", Dashed}, {R"(w:val="dottedHeavy")", Dotted},
        {R"(w:val="double")", Double}, {R"(w:val="wave")", Solid},        {R"(w:val="thick")", Solid},
        {R"(w:val="unheard")", Solid},
    };
    std::string text = "<w:p>";
    for (const auto& [attributes, shape] : cases)
        text += std::string("<w:r><w:rPr><w:u ") + attributes + "/></w:rPr><w:t>a</w:t></w:r>";
    text += "</w:p>";
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(Import(body, WritePackage(folder, L"underline.docx", Package(text, {}))));
    const CLine& line = *body.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead()->GetLines()->GetHead();
    for (int index = 0; index < static_cast<int>(std::size(cases)); ++index)
    {
        const CCharFormat& format = body.GetCharFormats().GetAt(line.GetCells()[index].formatIndex);
        EXPECT_EQ(format.Has(CharAttr::Underline) ? std::optional(format.underlineShape) : std::nullopt,
                  cases[index].second)
            << cases[index].first;
    }
}

TEST(DocxImporter, ShowsCapitalsAsCapitals)
{
    // Capitals and small capitals show the text in capitals; a run may switch them off again.
    const std::string text = R"(<w:p><w:r><w:rPr><w:caps/></w:rPr><w:t>Caps é</w:t></w:r>)"
                             R"(<w:r><w:rPr><w:smallCaps w:val="true"/></w:rPr><w:t>small</w:t></w:r>)"
                             R"(<w:r><w:rPr><w:caps w:val="0"/></w:rPr><w:t>low</w:t></w:r></w:p>)";
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(Import(body, WritePackage(folder, L"caps.docx", Package(text, {}))));
    EXPECT_EQ(BodyText(body), L"CAPS ÉSMALLlow|");
}

TEST(DocxImporter, LeavesOutTheSpaceBetweenParagraphsOfOneStyleThatAskForIt)
{
    const std::string styles =
        R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
        R"(<w:style w:type="paragraph" w:styleId="Item"><w:pPr><w:spacing w:before="100" w:after="480"/>)"
        R"(<w:contextualSpacing/></w:pPr></w:style>)"
        R"(<w:style w:type="paragraph" w:styleId="Other"><w:pPr><w:spacing w:before="100"/></w:pPr></w:style>)"
        R"(</w:styles>)";
    const std::string rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="s" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
        R"(</Relationships>)";
    const auto paragraph = [](std::string_view style) {
        return R"(<w:p><w:pPr><w:pStyle w:val=")" + std::string(style) + R"("/></w:pPr><w:r><w:t>x</w:t></w:r></w:p>)";
    };
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(
        Import(body, WritePackage(folder, L"contextual.docx",
                                  Package(paragraph("Item") + paragraph("Item") + paragraph("Other"),
                                          {{"word/_rels/document.xml.rels", rels}, {"word/styles.xml", styles}}))));
    std::vector<std::pair<int, int>> spaces; // before, after
    for (const CLine& line : *body.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead()->GetLines())
    {
        const CParaFormat& format = body.GetParaFormats().GetAt(line.GetParaFormatIndex());
        spaces.emplace_back(format.spaceBefore, format.spaceAfter);
    }
    // The last item keeps its space after, before a paragraph of another style.
    EXPECT_EQ(spaces, (std::vector<std::pair<int, int>>{{100, 0}, {0, 480}, {100, 0}}));
}

TEST(DocxImporter, TakesListLevelIndentsAndNumberSuffix)
{
    const std::string numbering =
        R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
        R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:numFmt w:val="bullet"/><w:suff w:val="space"/>)"
        R"(<w:lvlText w:val="&gt;"/><w:pPr><w:ind w:left="720" w:hanging="360"/></w:pPr></w:lvl>)"
        R"(<w:lvl w:ilvl="1"><w:numFmt w:val="decimal"/><w:suff w:val="nothing"/><w:lvlText w:val="%2-"/></w:lvl>)"
        // A bullet of a symbol font, kept in its private-use code.
        R"(<w:lvl w:ilvl="2"><w:numFmt w:val="bullet"/><w:lvlText w:val="&#xF0B7;"/>)"
        R"(<w:rPr><w:rFonts w:ascii="Symbol" w:hAnsi="Symbol"/></w:rPr></w:lvl></w:abstractNum>)"
        R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num></w:numbering>)";
    const std::string rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="n" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering" Target="numbering.xml"/>)"
        R"(</Relationships>)";
    const auto item = [](int level, std::string_view indent, std::string_view text) {
        return R"(<w:p><w:pPr><w:numPr><w:ilvl w:val=")" + std::to_string(level) +
               R"("/><w:numId w:val="1"/></w:numPr>)" + std::string(indent) + R"(</w:pPr><w:r><w:t>)" +
               std::string(text) + "</w:t></w:r></w:p>";
    };
    const std::string text =
        item(0, "", "a") + item(0, R"(<w:ind w:left="100"/>)", "b") + item(1, "", "c") + item(2, "", "d");
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(Import(body, WritePackage(folder, L"levels.docx",
                                          Package(text, {{"word/_rels/document.xml.rels", rels},
                                                         {"word/numbering.xml", numbering}}))));
    EXPECT_EQ(BodyText(body), L"> a|> b|1-c|\x2022\td|");
    const CLine& first = *body.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead()->GetLines()->GetHead();
    const CParaFormat& level = body.GetParaFormats().GetAt(first.GetParaFormatIndex());
    // Left 720 with a hang of 360: the first line starts at 360, the lines after it at 720.
    EXPECT_EQ(level.leftIndent, 360);
    EXPECT_EQ(level.firstIndent, -360);
    // The tab after the number has a stop where the text starts.
    EXPECT_TRUE(std::ranges::any_of(std::span(level.tabs).first(level.GetTabCount()),
                                    [](const TabStop& tab) { return tab.position == 720; }));
    // The paragraph's own indent wins over its level's: the lines after the first start at 100.
    const CParaFormat& own = body.GetParaFormats().GetAt(first.GetNext()->GetParaFormatIndex());
    EXPECT_EQ(own.leftIndent - own.firstIndent, 100);
}

TEST(DocxImporter, ReadsAPictureAndSkipsExternalOnes)
{
    // A PNG of one red pixel.
    static constexpr uint8_t kPng[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00,
        0x0C, 0x49, 0x44, 0x41, 0x54, 0x08, 0xD7, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0x18,
        0xDD, 0x8D, 0xB0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    const auto drawing = [](std::string_view id, std::string_view crop = {}) {
        return std::string(R"(<w:p><w:r><w:drawing><wp:inline><wp:extent cx="914400" cy="457200"/>)"
                           R"(<a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip r:embed=")") +
               std::string(id) + R"("/>)" + std::string(crop) +
               R"(</pic:blipFill><pic:spPr><a:xfrm><a:ext cx="0" cy="0"/></a:xfrm></pic:spPr></pic:pic>)"
               R"(</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>)";
    };
    const std::string rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="p" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/red.png"/>)"
        R"(<Relationship Id="e" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="http://127.0.0.1:9/x.png" TargetMode="External"/>)"
        R"(</Relationships>)";
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(Import(body, WritePackage(folder, L"picture.docx",
                                          Package(drawing("p") + drawing("e") + drawing("unknown") +
                                                      drawing("p", R"(<a:srcRect l="10000" t="20000" r="30000"/>)"),
                                                  {{"word/_rels/document.xml.rels", rels},
                                                   {"word/media/red.png",
                                                    std::string(reinterpret_cast<const char*>(kPng), sizeof kPng)}}))));
    EXPECT_EQ(BodyText(body), L"#|||#|");
    // The second picture is cut by a tenth on the left and a fifth at the top, and shows six tenths of its width.
    std::vector<std::optional<CRect>> shown;
    for (const CFrame& frame : body.GetFloatingFrames())
    {
        EXPECT_EQ(frame.GetRect().Width(), 1440);
        EXPECT_EQ(frame.GetRect().Height(), 720);
        shown.push_back(static_cast<const CPictureFrame&>(frame).GetSourceRect());
    }
    EXPECT_EQ(shown, (std::vector<std::optional<CRect>>{std::nullopt, CRect(100, 200, 600, 800)}));
}

TEST(DocxImporter, RefusesBadPackages)
{
    const CTempFolder folder;
    const Parts good = Package(R"(<w:p><w:r><w:t>x</w:t></w:r></w:p>)");
    const CString whole = WritePackage(folder, L"whole.docx", good);
    const std::string bytes = folder.Read(L"whole.docx");
    struct Case
    {
        std::wstring_view name;
        CString path;
    };
    const std::string dtd =
        R"(<?xml version="1.0"?><!DOCTYPE w:document [<!ENTITY e SYSTEM "file:///c:/windows/win.ini">]>)"
        R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:r><w:t>&e;</w:t></w:r></w:p></w:body></w:document>)";
    for (const Case& c : {
             Case{L"not a zip", folder.Write(L"text.docx", "just some text")},
             Case{L"cut zip", folder.Write(L"cut.docx", bytes.substr(0, bytes.size() / 2))},
             Case{L"no main part",
                  WritePackage(folder, L"empty.docx", {{"_rels/.rels", std::string(kPackageRelationships)}})},
             Case{L"ill-formed", WritePackage(folder, L"bad.docx", {{"word/document.xml", "<w:document><w:body>"}})},
             Case{L"entity", WritePackage(folder, L"dtd.docx", {{"word/document.xml", dtd}})},
             Case{L"missing file", folder.PathOf(L"missing.docx")},
         })
    {
        CDocBody body;
        EXPECT_FALSE(Import(body, c.path)) << std::wstring(c.name);
    }
    CDocBody body;
    EXPECT_TRUE(Import(body, whole));
    // Without the package relationships the main part is found by its usual name; an empty body is one paragraph.
    CDocBody bare;
    EXPECT_TRUE(Import(bare, WritePackage(folder, L"bare.docx", {{"word/document.xml", Document("")}})));
    EXPECT_EQ(BodyText(bare), L"|");
}

TEST(DocxImporter, ReadsVmlTextBoxesInTheFallbackOnly)
{
    const std::string text =
        R"(<w:p><w:r><mc:AlternateContent><mc:Choice Requires="wps"><w:t>choice</w:t></mc:Choice><mc:Fallback>)"
        R"(<w:pict><v:group style="position:absolute;width:100pt;height:50pt" coordsize="1000,1000">)"
        R"(<v:shape type="#_x0000_t202" style="position:absolute;left:100;width:500;height:500"><v:textbox><w:txbxContent>)"
        R"(<w:p><w:pPr><w:tabs><w:tab w:val="left" w:pos="700"/></w:tabs></w:pPr><w:r><w:t>first</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)"
        R"(<w:sdt><w:sdtContent><w:p><w:r><w:t>sec</w:t></w:r><w:r><w:rPr><w:highlight w:val="cyan"/></w:rPr><w:t>ond</w:t></w:r>)"
        R"(<w:hyperlink w:anchor="x"><w:r><w:t>L</w:t></w:r></w:hyperlink></w:p></w:sdtContent></w:sdt>)"
        R"(</w:txbxContent></v:textbox></v:shape></v:group></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>)";
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(Import(body, WritePackage(folder, L"box.docx", Package(text))));
    EXPECT_EQ(BodyText(body), L"#|");
    ASSERT_EQ(body.GetFloatingFrames().GetCount(), 1);
    const CFrame& group = *body.GetFloatingFrames().GetHead();
    ASSERT_TRUE(group.IsGroup());
    EXPECT_TRUE(group.IsFloating());
    EXPECT_EQ(group.GetRect().Size(), CSize(2000, 1000));
    ASSERT_EQ(group.GetMembers()->GetCount(), 1);
    const CFrame& box = *group.GetMembers()->GetHead();
    ASSERT_TRUE(box.IsTextBox());
    EXPECT_EQ(box.GetRect().left - group.GetRect().left, 200);
    EXPECT_EQ(box.GetRect().Size(), CSize(1000, 500));
    std::wstring lines;
    for (const CLine& line : *box.GetLines())
        for (const CCharCell& cell : line.GetCells())
            lines += cell.GetKind(body.GetCharFormats()) == CellKind::Field && cell.code != L'L' ? L'^'
                     : cell.code == kParagraphEndCode                                            ? L'|'
                                                                                                 : cell.code;
    // Tables of a text box are left out; its paragraphs have their highlights and links.
    EXPECT_EQ(lines, L"first|second^L^|");
    const CLine& second = *box.GetLines()->GetHead()->GetNext();
    EXPECT_FALSE(body.GetCharFormats().GetAt(second.GetCells()[2].formatIndex).HasBackColor());
    EXPECT_EQ(body.GetCharFormats().GetAt(second.GetCells()[3].formatIndex).backColor, RGB(0, 255, 255));
    EXPECT_NE(body.GetFields().FindHyperlink(second.GetCells()[6].code), nullptr);
    const CParaFormat& first = body.GetParaFormats().GetAt(box.GetLines()->GetHead()->GetParaFormatIndex());
    EXPECT_EQ(first.tabs[0], (TabStop{700, 0, TabKind::Left}));
}

TEST(DocxImporter, BuildsVmlShapesWithTheirLook)
{
    const std::string text =
        R"(<w:p><w:r><w:t>a</w:t><w:pict>)"
        R"(<v:rect style="position:absolute;margin-left:9pt;margin-top:18pt;width:1.5in;height:36pt;z-index:-3")"
        R"( fillcolor="#00ff00 [3204]" strokeweight="2.25pt"><w10:wrap type="topAndBottom"/></v:rect>)"
        R"(<v:line style="position:absolute" from="10pt,20pt" to="1in,2" strokecolor="blue"/>)"
        R"(<v:shape style="width:100pt;height:100pt" path="m0,0l21600,0,21600,21600,0,21600xe" filled="f"/>)"
        R"(<v:shape type="#_x0000_t4" style="position:absolute;width:50pt;height:50pt;mso-position-vertical-relative:page;)"
        R"(mso-position-horizontal:center;mso-position-horizontal-relative:page;mso-position-vertical:bottom">)"
        R"(<o:extrusion on="t" backdepth="18pt"/></v:shape>)"
        R"(<v:polyline style="position:absolute" points="10pt,10pt,30pt,10pt,30pt,20pt" fillcolor="red"/>)"
        R"(</w:pict><w:t>b</w:t></w:r></w:p>)";
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(Import(body, WritePackage(folder, L"shapes.docx", Package(text))));
    EXPECT_EQ(BodyText(body), L"a#####b|");
    std::vector<const CFrame*> frames;
    for (const CFrame& frame : body.GetFloatingFrames())
        frames.push_back(&frame);
    ASSERT_EQ(frames.size(), 5u);

    const CFrame& rect = *frames[0];
    ASSERT_TRUE(rect.Is(CFrameType::RoundRect));
    EXPECT_TRUE(rect.IsFloating());
    EXPECT_TRUE(rect.IsBehindText());
    EXPECT_EQ(rect.GetWrapMode(), WrapMode::TopAndBottom);
    EXPECT_EQ(rect.GetRect().Size(), CSize(2160, 720));
    EXPECT_EQ(rect.GetOffset(), CPoint(180, 360));
    EXPECT_EQ(rect.GetFigure()->GetFill().GetColor(), RGB(0, 255, 0));
    EXPECT_EQ(rect.GetFigure()->GetLine().GetWidth(), 45);
    EXPECT_EQ(rect.GetFigure()->GetLine().GetColor(), RGB(0, 0, 0));

    const CFrame& line = *frames[1];
    ASSERT_TRUE(line.Is(CFrameType::Line));
    EXPECT_EQ(line.GetRect().Size(), CSize(1240, 398));
    const auto* figure = dynamic_cast<const CDrawLine*>(line.GetFigure());
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->GetStart(), CPoint(0, 398));
    EXPECT_EQ(figure->GetEnd(), CPoint(1240, 0));
    EXPECT_EQ(figure->GetLine().GetColor(), RGB(0, 0, 255));

    // Without position:absolute a shape stands in the text.
    const CFrame& polygon = *frames[2];
    ASSERT_TRUE(polygon.Is(CFrameType::Polygon));
    EXPECT_FALSE(polygon.IsFloating());
    const auto* poly = dynamic_cast<const CDrawPoly*>(polygon.GetFigure());
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->GetVertices(), (std::vector<CPoint>{{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}}));
    EXPECT_TRUE(poly->IsClosed());
    EXPECT_EQ(poly->GetFill().GetType(), FillType::None);

    const CFrame& diamond = *frames[3];
    ASSERT_TRUE(diamond.IsTextBox());
    ASSERT_NE(diamond.GetShape(), nullptr);
    EXPECT_EQ(static_cast<int>(diamond.GetShape()->GetType()), 4);
    EXPECT_TRUE(diamond.GetShape()->Is3D());
    EXPECT_EQ(diamond.GetPositionBase(), PositionBase::Page);
    // Centred across the paper, at its foot.
    const CSize paper = body.GetBodyPages().GetPage(1)->GetSetup().GetSize();
    EXPECT_EQ(diamond.GetOffset(), CPoint((paper.cx - 1000) / 2, paper.cy - 1000));

    // A polyline stands at its least point, spans its points and is not filled.
    const CFrame& polyline = *frames[4];
    ASSERT_TRUE(polyline.Is(CFrameType::Polygon));
    EXPECT_EQ(polyline.GetOffset(), CPoint(200, 200));
    EXPECT_EQ(polyline.GetRect().Size(), CSize(400, 200));
    const auto* outline = dynamic_cast<const CDrawPoly*>(polyline.GetFigure());
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->GetVertices(), (std::vector<CPoint>{{0, 0}, {400, 0}, {400, 200}}));
    EXPECT_FALSE(outline->IsClosed());
    EXPECT_EQ(outline->GetFill().GetType(), FillType::None);
}

TEST(DocxImporter, PlacesVmlGroupMembersInTheGroupsBox)
{
    const std::string text =
        R"(<w:p><w:r><w:pict><v:group style="position:absolute;margin-left:36pt;width:100pt;height:50pt" coordsize="1000,1000">)"
        R"(<v:rect style="position:absolute;left:500;top:0;width:500;height:1000"/>)"
        R"(<v:group style="position:absolute;left:0;top:0;width:500;height:500" coordsize="100,100">)"
        R"(<v:oval style="position:absolute;left:50;top:0;width:50;height:100"/></v:group>)"
        R"(<v:shapetype id="t"/><v:group><v:group/></v:group>)"
        R"(</v:group></w:pict></w:r></w:p>)";
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(Import(body, WritePackage(folder, L"group.docx", Package(text))));
    ASSERT_EQ(body.GetFloatingFrames().GetCount(), 1);
    const CFrame& group = *body.GetFloatingFrames().GetHead();
    ASSERT_TRUE(group.IsGroup());
    EXPECT_EQ(group.GetOffset(), CPoint(720, 0));
    // Members are placed with the group: their places from its corner.
    const CPoint corner = group.GetRect().TopLeft();
    ASSERT_EQ(group.GetMembers()->GetCount(), 2);
    const CFrame& rect = *group.GetMembers()->GetHead();
    EXPECT_EQ(rect.GetRect() - corner, CRect(1000, 0, 2000, 1000));
    const CFrame& nested = *rect.GetNext();
    ASSERT_TRUE(nested.IsGroup());
    ASSERT_EQ(nested.GetMembers()->GetCount(), 1);
    const CFrame& oval = *nested.GetMembers()->GetHead();
    EXPECT_TRUE(oval.Is(CFrameType::Ellipse));
    EXPECT_EQ(oval.GetRect() - corner, CRect(500, 0, 1000, 500));
}

TEST(DocxImporter, FloatsAnchoredPictures)
{
    static constexpr uint8_t kPng[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00,
        0x0C, 0x49, 0x44, 0x41, 0x54, 0x08, 0xD7, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0x18,
        0xDD, 0x8D, 0xB0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    const std::string text =
        R"(<w:p><w:r><w:t>x</w:t><w:drawing><wp:anchor behindDoc="1" distL="114300" distR="114300" distT="0" distB="0">)"
        R"(<wp:positionH relativeFrom="page"><wp:posOffset>914400</wp:posOffset></wp:positionH>)"
        R"(<wp:positionV relativeFrom="paragraph"><wp:posOffset>-127000</wp:posOffset></wp:positionV>)"
        R"(<wp:extent cx="914400" cy="457200"/><wp:wrapSquare wrapText="bothSides"/>)"
        R"(<a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip r:embed="p"/></pic:blipFill>)"
        R"(<pic:spPr><a:prstGeom prst="ellipse"/></pic:spPr></pic:pic>)"
        R"(</a:graphicData></a:graphic></wp:anchor></w:drawing></w:r></w:p>)"
        R"(<w:p><w:r><w:pict><v:shape style="position:absolute;width:10pt;height:10pt"><v:imagedata r:id="p"/></v:shape>)"
        R"(<v:shape style="width:10pt;height:10pt"><v:imagedata r:id="missing"/></v:shape>)"
        R"(<v:rect style="width:20pt;height:10pt"><v:fill r:id="p" type="tile"/></v:rect></w:pict></w:r></w:p>)";
    const std::string rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="p" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/red.png"/>)"
        R"(</Relationships>)";
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(
        Import(body, WritePackage(folder, L"anchor.docx",
                                  Package(text, {{"word/_rels/document.xml.rels", rels},
                                                 {"word/media/red.png",
                                                  std::string(reinterpret_cast<const char*>(kPng), sizeof kPng)}}))));
    EXPECT_EQ(BodyText(body), L"x#|##|");
    ASSERT_EQ(body.GetFloatingFrames().GetCount(), 3);
    const CFrame& anchored = *body.GetFloatingFrames().GetHead();
    EXPECT_TRUE(anchored.IsPicture());
    EXPECT_TRUE(anchored.IsFloating());
    EXPECT_TRUE(anchored.IsBehindText());
    EXPECT_EQ(anchored.GetWrapMode(), WrapMode::Around);
    EXPECT_EQ(anchored.GetPositionBase(), PositionBase::Paragraph);
    // From the page's edge, that is the paragraph's left less the margin.
    const int margin = body.GetBodyPages().GetPage(1)->GetColumns().leftMargin;
    EXPECT_EQ(anchored.GetOffset(), CPoint(1440 - margin, -200));
    EXPECT_EQ(anchored.GetRect().Size(), CSize(1440, 720));
    EXPECT_EQ(anchored.GetMargins(), CRect(180, 0, 180, 0));
    ASSERT_NE(anchored.GetShape(), nullptr);
    EXPECT_EQ(static_cast<int>(anchored.GetShape()->GetType()), 3);
    // Without an outline of their own pictures have no figure, so no border, as the Word importer's.
    EXPECT_EQ(anchored.GetFigure(), nullptr);
    const CFrame& vml = *anchored.GetNext();
    EXPECT_TRUE(vml.IsPicture());
    EXPECT_EQ(vml.GetFigure(), nullptr);
    EXPECT_EQ(vml.GetRect().Size(), CSize(200, 200));
    // A picture fill is the picture, tiled.
    const auto* tiled = vml.GetNext() ? vml.GetNext()->AsPicture() : nullptr;
    ASSERT_NE(tiled, nullptr);
    EXPECT_TRUE(tiled->IsTiled());
    EXPECT_FALSE(tiled->IsFloating());
}

TEST(DocxImporter, ReadsTabsBordersShadingLinksBookmarksAndColumns)
{
    const std::string text =
        R"(<w:bookmarkStart w:id="1" w:name="top"/>)"
        R"(<w:p><w:pPr><w:tabs><w:tab w:val="right" w:leader="dot" w:pos="5000"/><w:tab w:val="clear" w:pos="300"/>)"
        R"(<w:tab w:val="center" w:pos="2000"/></w:tabs><w:pBdr><w:top w:val="double" w:sz="8" w:color="FF0000"/>)"
        R"(<w:bottom w:val="single" w:sz="4"/></w:pBdr><w:shd w:val="clear" w:fill="00FF00"/></w:pPr>)"
        R"(<w:r><w:t>a</w:t></w:r><w:r><w:rPr><w:highlight w:val="yellow"/></w:rPr><w:t>bc</w:t></w:r>)"
        R"(<w:hyperlink r:id="web"><w:r><w:t>site</w:t></w:r></w:hyperlink><w:bookmarkEnd w:id="1"/>)"
        R"(<w:hyperlink w:anchor="top"><w:r><w:t>up</w:t></w:r></w:hyperlink></w:p>)"
        R"(<w:p><w:fldSimple w:instr=" HYPERLINK &quot;http://example.org/b&quot; "><w:r><w:t>b</w:t></w:r></w:fldSimple>)"
        R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve"> HYPERLINK \l </w:instrText></w:r>)"
        R"(<w:r><w:instrText>"top"</w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>)"
        R"(<w:r><w:t>c</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r>)"
        R"(<w:r><w:fldChar w:fldCharType="begin"/><w:instrText>PAGE</w:instrText><w:fldChar w:fldCharType="separate"/><w:t>1</w:t><w:fldChar w:fldCharType="end"/></w:r></w:p>)"
        R"(<w:sectPr><w:cols w:num="2" w:space="500"/></w:sectPr>)";
    const std::string rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="web" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="https://example.org/a" TargetMode="External"/>)"
        R"(</Relationships>)";
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(
        Import(body, WritePackage(folder, L"looks.docx", Package(text, {{"word/_rels/document.xml.rels", rels}}))));
    const CPage& page = *body.GetBodyPages().GetPage(1);
    EXPECT_EQ(page.GetColumns().GetColumnCount(0), 2);
    EXPECT_EQ(page.GetBodyFrames().GetCount(), 2);

    const CLine& line = *page.GetBodyFrames().GetHead()->GetLines()->GetHead();
    const CCharFormatTable& formats = body.GetCharFormats();
    std::wstring shape;
    for (const CCharCell& cell : line.GetCells())
    {
        const CellKind kind = cell.GetKind(formats);
        shape += kind == CellKind::Bookmark                                                 ? L'['
                 : cell.code == kParagraphEndCode                                           ? L'|'
                 : kind == CellKind::Field && cell.GetFlags(formats).Has(kMarkerStartFlags) ? L'<'
                 : kind == CellKind::Field && cell.GetFlags(formats).Has(kMarkerEndFlags)   ? L'>'
                                                                                            : cell.code;
    }
    EXPECT_EQ(shape, L"[abc<site>[<up>|");

    const CParaFormat& paragraph = body.GetParaFormats().GetAt(line.GetParaFormatIndex());
    EXPECT_EQ(paragraph.GetTabCount(), 2);
    EXPECT_EQ(paragraph.tabs[0], (TabStop{2000, 0, TabKind::Center}));
    EXPECT_EQ(paragraph.tabs[1], (TabStop{5000, L'.', TabKind::Right}));
    EXPECT_TRUE(paragraph.borderSides.Has(BorderSide::Top | BorderSide::Bottom));
    EXPECT_FALSE(paragraph.borderSides.HasAny(BorderSide::Left));
    EXPECT_EQ(paragraph.backColor, RGB(0, 255, 0));

    const CCharFormat& plain = formats.GetAt(line.GetCells()[1].formatIndex);
    const CCharFormat& marked = formats.GetAt(line.GetCells()[2].formatIndex);
    EXPECT_FALSE(plain.HasBackColor());
    EXPECT_TRUE(marked.HasBackColor());
    EXPECT_EQ(marked.backColor, RGB(255, 255, 0));

    const CFieldHyper* web = body.GetFields().FindHyperlink(line.GetCells()[4].code);
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->GetLinkKind(), LinkKind::WebAddress);
    EXPECT_EQ(web->GetLink(), L"https://example.org/a");
    EXPECT_EQ(web->GetDisplayText(), L"site");
    const CFieldHyper* up = body.GetFields().FindHyperlink(line.GetCells()[11].code);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->GetLinkKind(), LinkKind::Bookmark);
    EXPECT_EQ(up->GetLink(), L"top");
    ASSERT_EQ(body.GetBookmarks().GetCount(), 1);
    EXPECT_EQ(body.GetBookmarks().GetAt(0)->name, L"top");

    // Links of fields; other fields keep their result as text.
    const CLine& fields = *line.GetNext();
    const auto linkAt = [&](int index) { return body.GetFields().FindHyperlink(fields.GetCells()[index].code); };
    ASSERT_EQ(fields.GetCellCount(), 8);
    ASSERT_NE(linkAt(0), nullptr);
    EXPECT_EQ(linkAt(0)->GetLink(), L"http://example.org/b");
    ASSERT_NE(linkAt(3), nullptr);
    EXPECT_EQ(linkAt(3)->GetLinkKind(), LinkKind::Bookmark);
    EXPECT_EQ(linkAt(3)->GetLink(), L"top");
    EXPECT_EQ(fields.GetCells()[6].code, kArabicPageCode); // the PAGE field
}

// Each kind of rule of two or three lines keeps its strokes, whatever its gap; a name outside them rules one line.
TEST(DocxImporter, ReadsTheLineStyleOfEachParagraphBorder)
{
    const std::pair<std::string_view, int> cases[] = {{"double", 6},
                                                      {"thickThinSmallGap", 7},
                                                      {"thickThinMediumGap", 7},
                                                      {"thinThickSmallGap", 8},
                                                      {"thinThickLargeGap", 8},
                                                      {"thinThickThinMediumGap", 9},
                                                      {"dashSmallGap", 2},
                                                      {"apples", 1}};
    std::string text;
    for (const auto& [name, style] : cases)
        text += R"(<w:p><w:pPr><w:pBdr><w:bottom w:val=")" + std::string(name) +
                R"(" w:sz="24" w:color="0000FF"/></w:pBdr></w:pPr><w:r><w:t>a</w:t></w:r></w:p>)";
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(Import(body, WritePackage(folder, L"rules.docx", Package(text))));
    const CLine* line = body.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead()->GetLines()->GetHead();
    for (const auto& [name, style] : cases)
    {
        ASSERT_NE(line, nullptr) << name;
        const CParaFormat& format = body.GetParaFormats().GetAt(line->GetParaFormatIndex());
        EXPECT_EQ(format.borderSides, BorderSide::Bottom) << name;
        EXPECT_EQ(format.borderStyle, style) << name;
        EXPECT_EQ(format.borderWidth, 60) << name; // 3 points
        line = line->GetNext();
    }
}

TEST(DocxImporter, GivesTableCellsTheirBordersFillAndLinks)
{
    const std::string styles =
        R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
        R"(<w:style w:type="table" w:styleId="Grid"><w:tblPr><w:tblBorders><w:top w:val="single" w:sz="8" w:color="0000FF"/>)"
        R"(<w:insideH w:val="double" w:sz="4"/><w:insideV w:val="single" w:sz="4"/></w:tblBorders></w:tblPr></w:style></w:styles>)";
    const std::string rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="s" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
        R"(<Relationship Id="web" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="mailto:a@example.org" TargetMode="External"/>)"
        R"(</Relationships>)";
    const std::string text =
        R"(<w:p><w:r><w:t>before</w:t></w:r></w:p>)"
        R"(<w:tbl><w:tblPr><w:tblStyle w:val="Grid"/><w:tblBorders><w:bottom w:val="nil"/></w:tblBorders></w:tblPr>)"
        R"(<w:tblGrid><w:gridCol w:w="2000"/><w:gridCol w:w="2000"/></w:tblGrid>)"
        R"(<w:tr><w:tc><w:tcPr><w:shd w:val="clear" w:fill="FF0000"/></w:tcPr><w:p><w:r><w:t>a</w:t></w:r></w:p></w:tc>)"
        R"(<w:tc><w:tcPr><w:tcBorders><w:right w:val="dashed" w:sz="16" w:color="00FF00"/></w:tcBorders></w:tcPr>)"
        R"(<w:p><w:r><w:t>b</w:t></w:r></w:p><w:p><w:hyperlink r:id="web"><w:r><w:t>mail</w:t></w:r></w:hyperlink></w:p></w:tc></w:tr>)"
        R"(<w:tr><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl>)";
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(Import(
        body, WritePackage(folder, L"table.docx",
                           Package(text, {{"word/_rels/document.xml.rels", rels}, {"word/styles.xml", styles}}))));
    EXPECT_EQ(BodyText(body), L"before|#|");
    const CTable* table = nullptr;
    for (const CFrame& frame : body.GetFloatingFrames())
        if (frame.IsTable())
            table = frame.GetTable();
    ASSERT_NE(table, nullptr);
    std::vector<const CTableCell*> cells;
    for (const CTableCell& cell : table->Cells())
        cells.push_back(&cell);
    ASSERT_EQ(cells.size(), 4u);

    const CCellBorders& first = cells[0]->GetBorders();
    EXPECT_EQ(first.top, CCellBorder(RGB(0, 0, 255), LineType::Solid, 20));
    EXPECT_EQ(first.left.type, LineType::None); // given nowhere
    EXPECT_EQ(first.right, CCellBorder(RGB(0, 0, 0), LineType::Solid, 10));
    EXPECT_EQ(first.bottom, CCellBorder(RGB(0, 0, 0), LineType::Double, 10));
    EXPECT_EQ(cells[1]->GetBorders().right, CCellBorder(RGB(0, 255, 0), LineType::Dash, 40));
    EXPECT_EQ(cells[2]->GetBorders().bottom.type, LineType::None); // the table's own nil
    ASSERT_NE(cells[0]->GetFrame().GetShape(), nullptr);
    EXPECT_EQ(cells[0]->GetFrame().GetShape()->GetFill().GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(cells[1]->GetFrame().GetShape(), nullptr);

    // The link stands in the second paragraph of the second cell.
    const CLine& mail = *cells[1]->GetLines().GetHead()->GetNext();
    ASSERT_EQ(mail.GetCells()[0].GetKind(body.GetCharFormats()), CellKind::Field);
    const CFieldHyper* link = body.GetFields().FindHyperlink(mail.GetCells()[0].code);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetLinkKind(), LinkKind::MailAddress);
    EXPECT_EQ(link->GetDisplayText(), L"mail");
}

TEST(DocxImporter, AlignsCellsAndLeavesUnborderedTablesBare)
{
    // A table that starts the body, with no borders given anywhere; its cells' margins are the table's but where
    // a cell gives its own.
    const std::string text =
        R"(<w:tbl><w:tblPr><w:tblCellMar><w:top w:w="30" w:type="dxa"/><w:left w:w="200" w:type="dxa"/>)"
        R"(</w:tblCellMar></w:tblPr><w:tblGrid><w:gridCol w:w="2000"/><w:gridCol w:w="2000"/></w:tblGrid><w:tr>)"
        R"(<w:tc><w:tcPr><w:tcW w:w="4000" w:type="dxa"/><w:tcMar><w:top w:w="80" w:type="dxa"/></w:tcMar>)"
        R"(<w:vAlign w:val="bottom"/></w:tcPr>)"
        R"(<w:p><w:r><w:t>low</w:t></w:r></w:p></w:tc>)"
        R"(<w:tc><w:tcPr><w:vAlign w:val="center"/></w:tcPr><w:p><w:r><w:t>mid</w:t></w:r></w:p></w:tc>)"
        R"(</w:tr></w:tbl><w:p/>)";
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(Import(body, WritePackage(folder, L"aligned.docx", Package(text))));
    const CTable* table = nullptr;
    for (const CFrame& frame : body.GetFloatingFrames())
        if (frame.IsTable())
            table = frame.GetTable();
    ASSERT_NE(table, nullptr);
    std::vector<const CTableCell*> cells;
    for (const CTableCell& cell : table->Cells())
        cells.push_back(&cell);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->GetFrame().GetVerticalAlign(), VerticalAlign::Bottom);
    EXPECT_EQ(cells[1]->GetFrame().GetVerticalAlign(), VerticalAlign::Center);
    // The grid's width wins over a cell's preferred one.
    EXPECT_EQ(cells[0]->GetWidth(), 2000);
    // A side without a margin takes the Word importer's 99 twips; above and below nothing.
    EXPECT_EQ(cells[0]->GetFrame().GetInsets(), CRect(200, 80, 99, 0));
    EXPECT_EQ(cells[1]->GetFrame().GetInsets(), CRect(200, 30, 99, 0));
    for (const CTableCell* cell : cells)
        for (const CCellBorder* side :
             {&cell->GetBorders().top, &cell->GetBorders().left, &cell->GetBorders().bottom, &cell->GetBorders().right})
            EXPECT_EQ(side->type, LineType::None);
}

// A table style formats its cells under the paragraph style: its own run properties and cell margins for every
// cell, its first row's rule, fill and bold where the table's look asks for a first row, and its row bands.
TEST(DocxImporter, GivesTableCellsWhatTheirTableStyleFormats)
{
    const std::string styles =
        R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
        R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:rPr><w:i/></w:rPr></w:style>)"
        R"(<w:style w:type="table" w:styleId="Base"><w:rPr><w:sz w:val="28"/></w:rPr><w:tblPr><w:tblCellMar>)"
        R"(<w:left w:w="300" w:type="dxa"/></w:tblCellMar></w:tblPr></w:style>)"
        R"(<w:style w:type="table" w:styleId="Banded"><w:basedOn w:val="Base"/>)"
        R"(<w:tblStylePr w:type="firstRow"><w:rPr><w:b/></w:rPr><w:tcPr><w:tcBorders>)"
        R"(<w:bottom w:val="single" w:sz="12" w:color="FF0000"/></w:tcBorders><w:shd w:val="clear" w:fill="DDDDDD"/>)"
        R"(</w:tcPr></w:tblStylePr><w:tblStylePr w:type="band1Horz"><w:tcPr><w:shd w:val="clear" w:fill="00FF00"/>)"
        R"(</w:tcPr></w:tblStylePr></w:style></w:styles>)";
    const std::string rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="s" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
        R"(</Relationships>)";
    const auto cell = [](std::string_view text, std::string_view rPr = "") {
        return "<w:tc><w:p><w:r><w:rPr>" + std::string(rPr) + "</w:rPr><w:t>" + std::string(text) +
               "</w:t></w:r></w:p></w:tc>";
    };
    const auto table = [&](std::string_view look) {
        return R"(<w:tbl><w:tblPr><w:tblStyle w:val="Banded"/>)" + std::string(look) +
               R"(</w:tblPr><w:tblGrid><w:gridCol w:w="2000"/><w:gridCol w:w="2000"/></w:tblGrid>)" + "<w:tr>" +
               cell("h") + cell("h") + "</w:tr><w:tr>" + cell("a", R"(<w:sz w:val="16"/>)") + cell("b") +
               "</w:tr><w:tr>" + cell("c") + cell("d") + "</w:tr></w:tbl><w:p><w:r><w:t>after</w:t></w:r></w:p>";
    };
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(
        Import(body, WritePackage(folder, L"styled.docx",
                                  Package(table(R"(<w:tblLook w:firstRow="1" w:noHBand="0"/>)") +
                                              table(R"(<w:tblLook w:val="0200"/>)"),
                                          {{"word/_rels/document.xml.rels", rels}, {"word/styles.xml", styles}}))));
    std::vector<std::vector<const CTableCell*>> tables;
    for (const CFrame& frame : body.GetFloatingFrames())
        if (frame.IsTable())
        {
            std::vector<const CTableCell*>& cells = tables.emplace_back();
            for (const CTableCell& one : frame.GetTable()->Cells())
                cells.push_back(&one);
            ASSERT_EQ(cells.size(), 6u);
        }
    ASSERT_EQ(tables.size(), 2u);
    const CCharFormatTable& formats = body.GetCharFormats();
    const auto format = [&](const CTableCell* of) -> const CCharFormat& {
        return formats.GetAt(of->GetLines().GetHead()->GetCells()[0].formatIndex);
    };
    const auto fill = [](const CTableCell* of) {
        return of->GetFrame().GetShape() ? of->GetFrame().GetShape()->GetFill().GetColor() : kNoColor;
    };

    const std::vector<const CTableCell*>& headed = tables[0];
    for (const CTableCell* header : {headed[0], headed[1]})
    {
        EXPECT_EQ(header->GetBorders().bottom, CCellBorder(RGB(255, 0, 0), LineType::Solid, 30));
        EXPECT_EQ(fill(header), RGB(0xDD, 0xDD, 0xDD));
        EXPECT_TRUE(format(header).Has(CharAttr::Bold));
    }
    // The based-on style's size stands under the paragraph style's italic and under the run's own size.
    EXPECT_EQ(format(headed[0]).wideSize, 280);
    EXPECT_TRUE(format(headed[0]).Has(CharAttr::Italic));
    EXPECT_EQ(format(headed[2]).wideSize, 160);
    EXPECT_EQ(format(headed[3]).wideSize, 280);
    EXPECT_FALSE(format(headed[3]).Has(CharAttr::Bold));
    EXPECT_EQ(headed[2]->GetBorders().bottom.type, LineType::None);
    // Body rows band from the row after the header: the first band is filled, the second not.
    EXPECT_EQ(fill(headed[2]), RGB(0, 255, 0));
    EXPECT_EQ(fill(headed[4]), kNoColor);
    EXPECT_EQ(headed[0]->GetFrame().GetInsets().left, 300);

    // A look that asks for no first row and no bands leaves only the style's own properties.
    const std::vector<const CTableCell*>& plain = tables[1];
    EXPECT_EQ(plain[0]->GetBorders().bottom.type, LineType::None);
    EXPECT_EQ(fill(plain[0]), kNoColor);
    EXPECT_EQ(fill(plain[2]), kNoColor);
    EXPECT_FALSE(format(plain[0]).Has(CharAttr::Bold));
    EXPECT_EQ(format(plain[0]).wideSize, 280);

    // Text after a table takes nothing from its style.
    EXPECT_EQ(BodyText(body), L"#|after|#|after|");
    const CLine& after = *body.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead()->GetLines()->GetHead()->GetNext();
    EXPECT_EQ(formats.GetAt(after.GetCells()[0].formatIndex).wideSize, 200);
}

// A row that leaves the first grid column empty: its cells end where the second and third columns of the row below
// end, not where the first two do.
TEST(DocxImporter, PlacesTheCellsOfARowAfterTheGridColumnsItSkips)
{
    const std::string text =
        R"(<w:tbl><w:tblGrid><w:gridCol w:w="1000"/><w:gridCol w:w="2000"/><w:gridCol w:w="3000"/></w:tblGrid>)"
        R"(<w:tr><w:trPr><w:gridBefore w:val="1"/><w:wBefore w:w="1000" w:type="dxa"/></w:trPr>)"
        R"(<w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>c</w:t></w:r></w:p></w:tc></w:tr>)"
        R"(<w:tr><w:tc><w:p><w:r><w:t>a</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc>)"
        R"(<w:tc><w:p><w:r><w:t>c</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>)";
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(Import(body, WritePackage(folder, L"skipped.docx", Package(text))));
    const CTable* table = nullptr;
    for (const CFrame& frame : body.GetFloatingFrames())
        if (frame.IsTable())
            table = frame.GetTable();
    ASSERT_NE(table, nullptr);
    std::vector<const CTableCell*> cells;
    for (const CTableCell& cell : table->Cells())
        cells.push_back(&cell);
    ASSERT_EQ(cells.size(), 5u);
    // The row's first cell reaches back over the empty column to the table's edge, as rows of Word tables do here.
    EXPECT_EQ(cells[0]->GetLeft() + cells[0]->GetWidth(), cells[3]->GetLeft() + cells[3]->GetWidth());
    EXPECT_EQ(cells[1]->GetLeft(), cells[4]->GetLeft());
    EXPECT_EQ(cells[1]->GetWidth(), 3000);
}

TEST(DocxImporter, TurnsPageFieldsIntoPageNumberCells)
{
    // The stored results (7 and 9) are those of the last layout; a plain field keeps its text.
    const std::string text =
        R"(<w:p><w:r><w:t xml:space="preserve">Page </w:t></w:r>)"
        R"(<w:fldSimple w:instr=" PAGE   \* MERGEFORMAT "><w:r><w:t>7</w:t></w:r><w:r><w:t>7</w:t></w:r></w:fldSimple>)"
        R"(<w:r><w:t xml:space="preserve"> of </w:t></w:r>)"
        R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve"> NUMPAGES </w:instrText></w:r>)"
        R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>9</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r>)"
        R"(<w:fldSimple w:instr="DATE"><w:r><w:t>today</w:t></w:r></w:fldSimple></w:p>)";
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(Import(body, WritePackage(folder, L"pages.docx", Package(text))));
    EXPECT_EQ(BodyText(body), std::wstring(L"Page ") + kArabicPageCode + L" of " + kPageCountCode + L"today|");
    const CLine& line = *body.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead()->GetLines()->GetHead();
    const CCharFormatTable& formats = body.GetCharFormats();
    EXPECT_TRUE(line.GetCells()[5].GetFlags(formats).Has(CellFlag::PageNumber));
    EXPECT_TRUE(line.GetCells()[10].GetFlags(formats).Has(CellFlag::PageNumber));
    EXPECT_FALSE(line.GetCells()[11].GetFlags(formats).Has(CellFlag::PageNumber));
}

// The keyword is read as the Word importer reads it: in any case, and as a whole word.
TEST(DocxImporter, ReadsPageFieldKeywordsAsTheWordImporterDoes)
{
    const std::pair<const char*, std::wstring> cases[] = {
        {" page ", std::wstring(1, kArabicPageCode) + L"|"},
        {"NumPages", std::wstring(1, kPageCountCode) + L"|"},
        {" PAGEREF mark ", L"7|"},
        {" PAGES ", L"7|"},
    };
    for (const auto& [instruction, expected] : cases)
    {
        SCOPED_TRACE(instruction);
        const std::string text = std::string(R"(<w:p><w:fldSimple w:instr=")") + instruction +
                                 R"("><w:r><w:t>7</w:t></w:r></w:fldSimple></w:p>)";
        const CTempFolder folder;
        CDocBody body;
        ASSERT_TRUE(Import(body, WritePackage(folder, L"page.docx", Package(text))));
        EXPECT_EQ(BodyText(body), expected);
    }
}

TEST(DocxImporter, KeepsCharactersOutsideTheCodePageInTextFontsAndPartNames)
{
    // Korean, Greek and an emoji (a surrogate pair), none of them in one code page.
    const std::string mixed = "한국어 Ελληνικά 😀";
    const std::wstring wideMixed = L"한국어 Ελληνικά \U0001F600";
    const std::string rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="h" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target="머리글Ω😀.xml"/>)"
        R"(</Relationships>)";
    const std::string main =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="m" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/본문Ω😀.xml"/>)"
        R"(</Relationships>)";
    const std::string header =
        std::string(R"(<w:hdr)") + std::string(kNamespaces) + "><w:p><w:r><w:t>" + mixed + "</w:t></w:r></w:p></w:hdr>";
    // The font table holds installed faces only, so the face is a Korean one that the test machine maps.
    const std::string text = R"(<w:p><w:r><w:rPr><w:rFonts w:ascii="맑은 고딕"/></w:rPr><w:t>)" + mixed +
                             R"(</w:t></w:r></w:p><w:sectPr><w:headerReference w:type="default" r:id="h"/></w:sectPr>)";
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(Import(body, WritePackage(folder, L"mixed.docx",
                                          {{"_rels/.rels", main},
                                           {"word/본문Ω😀.xml", Document(text)},
                                           {"word/_rels/본문Ω😀.xml.rels", rels},
                                           {"word/머리글Ω😀.xml", header}})));
    EXPECT_EQ(BodyText(body), wideMixed + L"|");
    const CLine& line = *body.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead()->GetLines()->GetHead();
    const CCharFormat& format = body.GetCharFormats().GetAt(line.GetCells()[0].formatIndex);
    EXPECT_EQ(std::wstring(body.GetFonts().GetFaceName(format.latinFont).View()), L"맑은 고딕");

    std::wstring headerText;
    for (const CFrame& frame : body.GetBodyPages().GetPage(1)->GetPageFrames())
        if (frame.GetType() == CFrameType::Header && frame.GetLines())
            for (const CLine& headerLine : *frame.GetLines())
                for (const CCharCell& cell : headerLine.GetCells())
                    headerText += cell.code == kParagraphEndCode ? L'|' : cell.code;
    EXPECT_EQ(headerText, wideMixed + L"|");
}

TEST(DocxImporter, GivesNestedTablesTheirLooksAndLinks)
{
    const std::string rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="web" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="http://example.org/" TargetMode="External"/>)"
        R"(</Relationships>)";
    const std::string inner =
        R"(<w:tbl><w:tblGrid><w:gridCol w:w="1000"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:shd w:val="clear" w:fill="0000FF"/>)"
        R"(<w:vAlign w:val="bottom"/></w:tcPr><w:p><w:pPr><w:shd w:val="clear" w:fill="00FF00"/></w:pPr>)"
        R"(<w:hyperlink r:id="web"><w:r><w:t>deep</w:t></w:r></w:hyperlink></w:p></w:tc></w:tr></w:tbl>)";
    const std::string text =
        R"(<w:tbl><w:tblGrid><w:gridCol w:w="3000"/></w:tblGrid><w:tr><w:tc><w:p><w:r><w:t>out</w:t></w:r></w:p>)" +
        inner + R"(<w:p/></w:tc></w:tr></w:tbl><w:p/>)";
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(
        Import(body, WritePackage(folder, L"nested.docx", Package(text, {{"word/_rels/document.xml.rels", rels}}))));
    const CTableCell* deep = nullptr;
    for (const CFrame& frame : body.GetFloatingFrames())
        if (frame.IsTable() && frame.GetTable()->GetFirstCell()->GetWidth() == 1000)
            deep = frame.GetTable()->GetFirstCell();
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->GetBorders().top.type, LineType::None); // no borders given anywhere
    EXPECT_EQ(deep->GetFrame().GetVerticalAlign(), VerticalAlign::Bottom);
    ASSERT_NE(deep->GetFrame().GetShape(), nullptr);
    EXPECT_EQ(deep->GetFrame().GetShape()->GetFill().GetColor(), RGB(0, 0, 255));
    const CLine& line = *deep->GetLines().GetHead();
    EXPECT_EQ(body.GetParaFormats().GetAt(line.GetParaFormatIndex()).backColor, RGB(0, 255, 0));
    ASSERT_EQ(line.GetCells()[0].GetKind(body.GetCharFormats()), CellKind::Field);
    const CFieldHyper* link = body.GetFields().FindHyperlink(line.GetCells()[0].code);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetDisplayText(), L"deep");
}

TEST(DocxImporter, SurvivesDeepNesting)
{
    // The XML parser itself refuses the deepest of these; either way the open ends without harm.
    for (const int depth : {200, 1000})
    {
        std::string wrappers, groups;
        for (int level = 0; level < depth; ++level)
        {
            wrappers = "<w:ins>" + wrappers + "</w:ins>";
            groups = "<v:group>" + groups + "</v:group>";
        }
        const std::string text = "<w:p>" + wrappers + R"(<w:r><w:t>x</w:t><w:pict>)" + groups + "</w:pict></w:r></w:p>";
        const CTempFolder folder;
        CDocBody body;
        if (Import(body, WritePackage(folder, L"deep.docx", Package(text))))
            EXPECT_EQ(BodyText(body), L"x|");
        else
            EXPECT_GT(depth, 200);
    }
}

// One document saved by another word processor both as a ".doc" and as a ".docx": two lists, the first with a
// second level, numbered by the same list code.
TEST(DocxImporter, NumbersListsAsTheWordImporterDoes)
{
    CDocBody word;
    CTavoWordDoc scratch;
    ASSERT_TRUE(CWordFilter(word, nullptr).Import(L"tests\\filters\\docx\\fixtures\\lists.doc", scratch));
    CDocBody docx;
    ASSERT_TRUE(Import(docx, L"tests\\filters\\docx\\fixtures\\lists.docx"));
    const std::vector<std::wstring> marks = ListMarks(docx);
    EXPECT_EQ(marks, ListMarks(word));
    // What both show (the writer follows each number with a blank): the second list counts on its own, in its own
    // numbering.
    ASSERT_GE(marks.size(), 7u);
    EXPECT_EQ(marks[0].substr(0, 3), L"1. ");
    EXPECT_EQ(marks[2].substr(0, 3), L"a) ");
    EXPECT_EQ(marks[3].substr(0, 3), L"b) ");
    EXPECT_EQ(marks[4].substr(0, 3), L"3. ");
    EXPECT_EQ(marks[5].substr(0, 4), L"(I) ");
    EXPECT_EQ(marks[6].substr(0, 5), L"(II) ");
}

// One document saved by another word processor both as a ".doc" and as a ".docx", with a header and a footer: the
// two imports place the frames alike, and give them the same kind of frame.
TEST(DocxImporter, PlacesTheHeaderAndFooterAsTheWordImporterDoes)
{
    CDocBody word;
    CTavoWordDoc scratch;
    ASSERT_TRUE(CWordFilter(word, nullptr).Import(L"tests\\filters\\docx\\fixtures\\margins.doc", scratch));
    CDocBody docx;
    ASSERT_TRUE(Import(docx, L"tests\\filters\\docx\\fixtures\\margins.docx"));
    CPage& fromWord = *word.GetBodyPages().GetPage(1);
    CPage& fromDocx = *docx.GetBodyPages().GetPage(1);
    for (const bool header : {true, false})
    {
        SCOPED_TRACE(header ? "header" : "footer");
        const CFrame* expected = header ? fromWord.GetHeaderFrame() : fromWord.GetFooterFrame();
        const CFrame* frame = header ? fromDocx.GetHeaderFrame() : fromDocx.GetFooterFrame();
        ASSERT_NE(expected, nullptr);
        ASSERT_NE(frame, nullptr);
        const CRect want = expected->GetRect();
        const CRect rect = frame->GetRect();
        // It starts at its distance from the paper's edge and reaches the body, or grows away from the edge with
        // its text.
        EXPECT_EQ(rect, want);
        EXPECT_GE(rect.Height(), 240);
        EXPECT_EQ(frame->HasFlag(FrameFlag::Fixed), expected->HasFlag(FrameFlag::Fixed));
        EXPECT_EQ(frame->GetWrapMode(), expected->GetWrapMode());
        const auto edge = [header](CPage& page) {
            return (header ? page.GetHeaderOptions() : page.GetFooterOptions()).edgeDistance;
        };
        EXPECT_EQ(edge(fromDocx), edge(fromWord));
    }
    EXPECT_EQ(fromDocx.GetHeaderOptions().edgeDistance, 567); // 1 cm
}

// The links and bookmarks of a body: each paragraph's text with its markers ('[' and ']' a bookmark's, '<' and '>'
// a link's, each with the record it names), then every hyperlink record and the marked cells' kind.
std::vector<std::wstring> LinkMarks(CDocBody& body)
{
    std::vector<std::wstring> marks;
    const CCharFormatTable& formats = body.GetCharFormats();
    for (const CLine& line : *body.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead()->GetLines())
    {
        std::wstring text;
        for (const CCharCell& cell : line.GetCells())
        {
            const CellKind kind = cell.GetKind(formats);
            const CellFlags flags = cell.GetFlags(formats);
            if (kind == CellKind::Bookmark)
            {
                const CBookmark* mark = body.GetBookmarks().FindById(cell.code);
                text += flags.Has(kMarkerEndFlags) ? L"]" : L"[" + (mark ? mark->name.View() : std::wstring(L"?"));
            }
            else if (kind == CellKind::Field && flags.Has(kMarkerStartFlags))
            {
                const CFieldHyper* link = body.GetFields().FindHyperlink(cell.code);
                text += L"<" + (link ? std::wstring(link->GetName().View()) : std::wstring(L"?"));
            }
            else if (kind == CellKind::Field && flags.Has(kMarkerEndFlags))
                text += L'>';
            else if (kind == CellKind::Field && flags.Has(kMarkedTextFlags))
                text += std::towupper(cell.code);
            else if (cell.code != kParagraphEndCode)
                text += cell.code;
        }
        marks.push_back(text);
    }
    for (const auto& field : body.GetFields())
        if (const auto* link = dynamic_cast<const CFieldHyper*>(field.get()))
            marks.push_back(std::to_wstring(static_cast<int>(link->GetLinkKind())) + L" " +
                            std::wstring(link->GetName().View()) + L" " + std::wstring(link->GetLink().View()) + L" " +
                            std::wstring(link->GetTarget().View()) + L" " +
                            std::wstring(link->GetDisplayText().View()));
    return marks;
}

// One document saved by another word processor both as a ".doc" and as a ".docx", with a link to a web page over
// text, a bookmark over words and a link to that bookmark: both imports make the same links and bookmarks.
TEST(DocxImporter, MakesLinksAndBookmarksAsTheWordImporterDoes)
{
    CDocBody word;
    CTavoWordDoc scratch;
    ASSERT_TRUE(CWordFilter(word, nullptr).Import(L"tests\\filters\\docx\\fixtures\\links.doc", scratch));
    CDocBody docx;
    ASSERT_TRUE(Import(docx, L"tests\\filters\\docx\\fixtures\\links.docx"));
    const std::vector<std::wstring> marks = LinkMarks(docx);
    EXPECT_EQ(marks, LinkMarks(word));
    const std::vector<std::wstring> expected = {
        L"See <HyperLinkTHE SITE> now.",     L"The [targetmarked words] here.",
        L"Back to <BookMarkTHE MARK>.",      L"2 HyperLink https://example.org/page _blank the site",
        L"1 BookMark target _self the mark",
    };
    EXPECT_EQ(marks, expected);
}

// A HYPERLINK field's instruction is read as the Word importer reads it: switches with values, unquoted addresses,
// "https://", a bookmark named by \l and quoted paths of files.
TEST(DocxImporter, ReadsLinkFieldsAsTheWordImporterDoes)
{
    struct Case
    {
        const char* instruction;
        LinkKind kind;
        std::wstring_view address;
        std::wstring_view target;
    };
    const Case cases[] = {
        {R"( HYPERLINK \o "tip" "http://example.org/c" )", LinkKind::WebAddress, L"http://example.org/c", L"_blank"},
        {R"( HYPERLINK https://example.org/d )", LinkKind::WebAddress, L"https://example.org/d", L"_blank"},
        {R"( HYPERLINK "mailto:a@example.org" )", LinkKind::MailAddress, L"mailto:a@example.org", L"_blank"},
        {R"( HYPERLINK \l "mark" )", LinkKind::Bookmark, L"mark", L"_self"},
        {R"( HYPERLINK \l "_top" )", LinkKind::Bookmark, L"_top", L"_top"},
        // A network path and a file beside the document are linked as files.
        {R"( HYPERLINK "\\\\server\\share\\file.doc" )", LinkKind::WebAddress, L"\\\\server\\share\\file.doc",
         L"_blank"},
        {R"( HYPERLINK "other.docx" \l "part" )", LinkKind::WebAddress, L"other.docx#part", L"_blank"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.instruction);
        std::string instruction = test.instruction;
        for (size_t at = 0; (at = instruction.find('"', at)) != std::string::npos; at += 6)
            instruction.replace(at, 1, "&quot;");
        const std::string text =
            R"(<w:p><w:fldSimple w:instr=")" + instruction + R"("><w:r><w:t>go</w:t></w:r></w:fldSimple></w:p>)";
        const CTempFolder folder;
        CDocBody body;
        ASSERT_TRUE(Import(body, WritePackage(folder, L"link.docx", Package(text))));
        const CLine& line = *body.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead()->GetLines()->GetHead();
        ASSERT_GT(line.GetCellCount(), 0);
        const CFieldHyper* link = body.GetFields().FindHyperlink(line.GetCells()[0].code);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->GetLinkKind(), test.kind);
        EXPECT_EQ(link->GetLink(), CString(test.address));
        EXPECT_EQ(link->GetTarget(), CString(test.target));
        EXPECT_EQ(link->GetDisplayText(), L"go");
    }
}

namespace
{
// The cells of a header or footer: each character, with '#' for a page number and '*' for the count of pages.
std::wstring StoryCells(CDocBody& body, const CFrame* frame)
{
    std::wstring text;
    if (!frame || !frame->GetLines())
        return L"(none)";
    const CCharFormatTable& formats = body.GetCharFormats();
    for (const CLine& line : *frame->GetLines())
    {
        for (const CCharCell& cell : line.GetCells())
        {
            const bool number =
                cell.GetKind(formats) == CellKind::Character && cell.GetFlags(formats).Has(CellFlag::PageNumber);
            if (number && cell.code == kArabicPageCode)
                text += L'#';
            else if (number && cell.code == kPageCountCode)
                text += L'*';
            else if (number)
                text += L'?';
            else
                text += cell.code == kParagraphEndCode ? L'|' : static_cast<wchar_t>(cell.code);
        }
    }
    return text;
}

// One document saved by another word processor both as a ".doc" and as a ".docx", with the page's number twice in the
// header and the page's number and count in the footer: both imports make the same cells, and a header shows one
// page number.
TEST(DocxImporter, MakesPageFieldsOfHeadersAndFootersAsTheWordImporterDoes)
{
    CDocBody word;
    CTavoWordDoc scratch;
    ASSERT_TRUE(CWordFilter(word, nullptr).Import(L"tests\\filters\\docx\\fixtures\\pages.doc", scratch));
    CDocBody docx;
    ASSERT_TRUE(Import(docx, L"tests\\filters\\docx\\fixtures\\pages.docx"));
    const CPage& fromWord = *word.GetBodyPages().GetPage(1);
    const CPage& fromDocx = *docx.GetBodyPages().GetPage(1);
    EXPECT_EQ(StoryCells(docx, fromDocx.GetHeaderFrame()), StoryCells(word, fromWord.GetHeaderFrame()));
    EXPECT_EQ(StoryCells(docx, fromDocx.GetFooterFrame()), StoryCells(word, fromWord.GetFooterFrame()));
    EXPECT_EQ(StoryCells(docx, fromDocx.GetHeaderFrame()), L"Header #, again |");
    EXPECT_EQ(StoryCells(docx, fromDocx.GetFooterFrame()), L"Page # of *|");
}
} // namespace
