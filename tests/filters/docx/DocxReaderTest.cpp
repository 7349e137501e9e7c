#include "Packages.h"
#include "document/TavoWordDoc.h"
#include "filters/docx/DocxImporter.h"
#include "model/DocBody.h"
#include "model/font/SystemFontList.h"
#include "model/format/CharFormat.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/page/NoteSettings.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "support/HostedEditor.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
constexpr std::string_view kNamespaces =
    R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"
    R"( xmlns:v="urn:schemas-microsoft-com:vml")"
    R"( xmlns:o="urn:schemas-microsoft-com:office:office")";

constexpr std::string_view kRelationshipsStart =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";

std::string Relationship(std::string_view id, std::string_view kind, std::string_view target)
{
    return R"(<Relationship Id=")" + std::string(id) +
           R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/)" + std::string(kind) +
           R"(" Target=")" + std::string(target) + R"("/>)";
}

// A package of the body, with more parts of the main part's folder, each named by its relationship (id, kind, part
// name, contents).
PackageParts Package(std::string_view body,
                     const std::vector<std::tuple<std::string, std::string, std::string, std::string>>& related = {})
{
    PackageParts parts{{"_rels/.rels", std::string(kPackageRelationships)}};
    std::string rels(kRelationshipsStart);
    for (const auto& [id, kind, name, contents] : related)
    {
        rels += Relationship(id, kind, name);
        parts.emplace_back("word/" + name, contents);
    }
    parts.emplace_back("word/_rels/document.xml.rels", rels + "</Relationships>");
    parts.emplace_back("word/document.xml", R"(<?xml version="1.0" encoding="UTF-8"?><w:document)" +
                                                std::string(kNamespaces) + "><w:body>" + std::string(body) +
                                                "</w:body></w:document>");
    return parts;
}

bool Import(CDocBody& body, const CTempFolder& folder, const PackageParts& parts)
{
    const CString path = folder.PathOf(L"test.docx");
    WriteZip(path, parts);
    return CDocxImporter(body, nullptr).ImportFile(path);
}

// The number shown by each list paragraph of the body, in order.
std::vector<std::wstring> ListNumbers(CDocBody& body)
{
    std::vector<std::wstring> numbers;
    const CCharFormatTable& formats = body.GetCharFormats();
    for (const CLine& line : *body.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead()->GetLines())
    {
        std::wstring number;
        for (const CCharCell& cell : line.GetCells())
            if (cell.GetFlags(formats).Has(CellFlag::ListNumber) && cell.code != kTabCode)
                number += cell.code;
        numbers.push_back(number);
    }
    return numbers;
}

// A header or footer part of one paragraph; "#" stands for a PAGE field, "@" for a drawing.
std::string StoryPart(bool header, std::string_view text)
{
    const std::string root = header ? "w:hdr" : "w:ftr";
    std::string runs;
    for (const char unit : text)
        runs += unit == '#'   ? R"(<w:fldSimple w:instr=" PAGE "><w:r><w:t>1</w:t></w:r></w:fldSimple>)"
                : unit == '@' ? R"(<w:r><w:pict><v:rect style="width:20pt;height:10pt"/></w:pict></w:r>)"
                              : "<w:r><w:t>" + std::string(1, unit) + "</w:t></w:r>";
    return "<" + root + std::string(kNamespaces) + "><w:p>" + runs + "</w:p></" + root + ">";
}

std::string Paragraphs(std::string_view prefix, int count)
{
    std::string text;
    for (int index = 1; index <= count; ++index)
        text += R"(<w:p><w:r><w:rPr><w:sz w:val="24"/></w:rPr><w:t>)" + std::string(prefix) + std::to_string(index) +
                "</w:t></w:r></w:p>";
    return text;
}

std::wstring LineText(const CLine* line)
{
    std::wstring text;
    for (const CCharCell& cell : line ? line->GetCells() : CCharCellArray())
        if (cell.code != kParagraphEndCode)
            text += cell.code;
    return text;
}

// What a page shows of itself: its paper, its columns, its header and footer (a page number as '#') and the first
// line of its body.
std::wstring PageLooks(const CPage& page, const CCharFormatTable& formats)
{
    const auto story = [&](const CFrame* frame) {
        std::wstring text;
        for (const CLine* line = frame ? frame->GetFirstLine() : nullptr; line; line = line->GetNext())
            for (const CCharCell& cell : line->GetCells())
                if (cell.GetKind(formats) == CellKind::Anchor)
                    text += L'@';
                else if (cell.GetFlags(formats).Has(CellFlag::PageNumber))
                    text += L'#';
                else if (cell.code != kParagraphEndCode)
                    text += cell.code;
        return text;
    };
    const CFrame* body = page.GetBodyFrames().GetHead();
    return std::to_wstring(page.GetPaperWidth()) + L" x" + std::to_wstring(page.GetColumns().GetColumnCount(0)) + L" " +
           story(page.GetHeaderFrame()) + L"/" + story(page.GetFooterFrame()) + L" " +
           LineText(body ? body->GetFirstLine() : nullptr);
}

std::vector<std::wstring> PagesOf(CTavoWordDoc& document)
{
    std::vector<std::wstring> looks;
    for (const CPage* page = document.GetActivePages().GetPage(1); page; page = page->GetNextPage())
        looks.push_back(PageLooks(*page, document.GetCharFormats()));
    return looks;
}

} // namespace

TEST(DocxReader, CountsANumberingFromTheStartItsOverrideGives)
{
    const std::string numbering =
        R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
        R"(<w:abstractNum w:abstractNumId="4"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/>)"
        R"(<w:lvlText w:val="%1."/></w:lvl><w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="lowerLetter"/>)"
        R"(<w:lvlText w:val="%2."/></w:lvl></w:abstractNum>)"
        R"(<w:num w:numId="1"><w:abstractNumId w:val="4"/></w:num>)"
        // The same numbering counted from 5.
        R"(<w:num w:numId="2"><w:abstractNumId w:val="4"/>)"
        R"(<w:lvlOverride w:ilvl="0"><w:startOverride w:val="5"/></w:lvlOverride></w:num>)"
        // A whole second level of its own, in capitals from 3; an override of a level beyond nine is left out.
        R"(<w:num w:numId="3"><w:abstractNumId w:val="4"/><w:lvlOverride w:ilvl="1"><w:lvl w:ilvl="1">)"
        R"x(<w:start w:val="3"/><w:numFmt w:val="upperLetter"/><w:lvlText w:val="(%2)"/></w:lvl></w:lvlOverride>)x"
        R"(<w:lvlOverride w:ilvl="12"><w:startOverride w:val="9"/></w:lvlOverride></w:num>)"
        R"(</w:numbering>)";
    const auto item = [](int numId, int level) {
        return R"(<w:p><w:pPr><w:numPr><w:ilvl w:val=")" + std::to_string(level) + R"("/><w:numId w:val=")" +
               std::to_string(numId) + R"("/></w:numPr></w:pPr><w:r><w:t>x</w:t></w:r></w:p>)";
    };
    const std::string text =
        item(1, 0) + item(1, 0) + item(2, 0) + item(2, 0) + item(3, 1) + item(3, 1) + item(3, 0) + item(1, 0);
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(Import(body, folder, Package(text, {{"n", "numbering", "numbering.xml", numbering}})));
    EXPECT_EQ(ListNumbers(body), (std::vector<std::wstring>{L"1.", L"2.", L"5.", L"6.", L"(C)", L"(D)", L"1.", L"3."}));
}

TEST(DocxReader, PlacesAndSizesVmlShapesByPercentagesOfTheirBase)
{
    // Letter paper; the text runs from 1800 to 10800 across and from 1080 to 14760 down.
    const std::string section = R"(<w:sectPr><w:pgSz w:w="12240" w:h="15840"/>)"
                                R"(<w:pgMar w:top="1080" w:right="1440" w:bottom="1080" w:left="1800"/></w:sectPr>)";
    const struct
    {
        const char* style;
        CRect expected; // on the page
    } cases[] = {
        {"mso-left-percent:100;mso-position-horizontal-relative:page;"
         "mso-top-percent:250;mso-position-vertical-relative:page",
         CRect(1224, 3960, 3224, 4960)},
        {"mso-left-percent:500;mso-position-horizontal-relative:margin;"
         "mso-top-percent:100;mso-position-vertical-relative:margin",
         CRect(6300, 2448, 8300, 3448)},
        {"margin-left:10pt;mso-position-horizontal-relative:page;mso-position-vertical-relative:page;"
         "mso-width-percent:500;mso-width-relative:margin;mso-height-percent:1000;mso-height-relative:page",
         CRect(200, 0, 4700, 15840)},
        {"mso-left-percent:500;mso-position-horizontal-relative:right-margin-area;"
         "mso-top-percent:0;mso-position-vertical-relative:bottom-margin-area",
         CRect(11520, 14760, 13520, 15760)},
        // An alignment wins over a percentage; a width of 0 percent keeps the width given.
        {"mso-left-percent:500;mso-position-horizontal:right;mso-position-horizontal-relative:page;"
         "mso-position-vertical-relative:page;mso-width-percent:0",
         CRect(10240, 0, 12240, 1000)},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.style);
        const std::string body = R"(<w:p><w:r><w:pict><v:rect style="position:absolute;width:100pt;height:50pt;)" +
                                 std::string(test.style) + R"("/></w:pict></w:r></w:p>)" + section;
        const CTempFolder folder;
        CDocBody staging;
        ASSERT_TRUE(Import(staging, folder, Package(body)));
        const CFrame* rect = staging.GetFloatingFrames().GetHead();
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->GetRect(), test.expected);
    }
}

TEST(DocxReader, TakesTheShapePercentagesOfAHeaderOfTheSectionItServes)
{
    // Letter paper for the first section, whose header holds the shape; the last section is a landscape A4 page.
    const std::string body =
        R"(<w:p><w:pPr><w:sectPr><w:headerReference w:type="default" r:id="h"/><w:pgSz w:w="12240" w:h="15840"/>)"
        R"(</w:sectPr></w:pPr><w:r><w:t>a</w:t></w:r></w:p><w:p><w:r><w:t>b</w:t></w:r></w:p>)"
        R"(<w:sectPr><w:pgSz w:w="16838" w:h="11906"/></w:sectPr>)";
    const std::string header =
        R"(<w:hdr)" + std::string(kNamespaces) +
        R"(><w:p><w:r><w:pict><v:rect style="position:absolute;width:10pt;height:10pt;mso-left-percent:500;)"
        R"(mso-position-horizontal-relative:page;mso-position-vertical-relative:page"/></w:pict></w:r></w:p></w:hdr>)";
    const CTempFolder folder;
    CDocBody staging;
    ASSERT_TRUE(Import(staging, folder, Package(body, {{"h", "header", "header1.xml", header}})));
    std::vector<CRect> rects;
    for (const CFrame& frame : staging.GetFloatingFrames())
        if (frame.Is(CFrameType::RoundRect))
            rects.push_back(frame.GetRect());
    // On the first page, and on the landscape page that takes the header over.
    EXPECT_EQ(rects, (std::vector<CRect>{CRect(6120, 0, 6320, 200), CRect(8419, 0, 8619, 200)}));
}

TEST(DocxReader, MovesEachLaterSectionsParagraphsWholeToItsFirstPage)
{
    // A paragraph longer than a line holds is held by several lines, which all stay with their section.
    const std::string body =
        R"(<w:p><w:r><w:t>)" + std::string(2500, 'a') +
        R"(</w:t></w:r></w:p><w:p><w:pPr><w:sectPr/></w:pPr><w:r><w:t>end</w:t></w:r></w:p>)"
        R"(<w:p><w:r><w:t>b</w:t></w:r></w:p><w:sectPr><w:pgSz w:w="16838" w:h="11906"/></w:sectPr>)";
    const CTempFolder folder;
    CDocBody staging;
    ASSERT_TRUE(Import(staging, folder, Package(body)));
    ASSERT_EQ(staging.GetBodyPages().GetCount(), 2);
    const auto text = [&](int page) {
        std::wstring all;
        for (const CLine& line : *staging.GetBodyPages().GetPage(page)->GetBodyFrames().GetHead()->GetLines())
            all += LineText(&line) + L"|";
        return all;
    };
    const std::wstring first = text(1);
    EXPECT_EQ(std::ranges::count(first, L'a'), 2500);
    EXPECT_TRUE(first.ends_with(L"end|")) << first.substr(first.size() - 10);
    EXPECT_EQ(text(2), L"b|");
}

using DocxPagesTest = CEditorTest;

TEST_F(DocxPagesTest, GivesEachSectionItsPageSetUpAndStories)
{
    const std::string portrait = R"(<w:pgSz w:w="12240" w:h="15840"/>)"
                                 R"(<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440"/>)";
    // Two pages of text under the first section's header, which holds a drawing; a landscape section of two columns
    // that takes the header before it; a portrait section with a header and a numbered footer of its own.
    const std::string body =
        Paragraphs("a", 60) + R"(<w:p><w:pPr><w:sectPr><w:headerReference w:type="default" r:id="h1"/>)" + portrait +
        R"(</w:sectPr></w:pPr><w:r><w:t>a end</w:t></w:r></w:p>)" + Paragraphs("b", 3) +
        R"(<w:p><w:pPr><w:sectPr><w:pgSz w:w="15840" w:h="12240" w:orient="landscape"/><w:cols w:num="2"/>)"
        R"(</w:sectPr></w:pPr><w:r><w:t>b end</w:t></w:r></w:p>)" +
        Paragraphs("c", 2) + R"(<w:sectPr><w:headerReference w:type="default" r:id="h3"/>)" +
        R"(<w:footerReference w:type="default" r:id="f3"/>)" + portrait + "</w:sectPr>";
    const CString path = folder.PathOf(L"sections.docx");
    WriteZip(path, Package(body, {{"h1", "header", "header1.xml", StoryPart(true, "Running@")},
                                  {"h3", "header", "header3.xml", StoryPart(true, "Third")},
                                  {"f3", "footer", "footer3.xml", StoryPart(false, "p#")}}));
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", path));
    const std::vector<std::wstring> pages = PagesOf(editor.GetDocument());
    ASSERT_EQ(pages.size(), 4u) << testing::PrintToString(pages);
    EXPECT_EQ(pages[0], L"12240 x1 Running@/ a1");
    EXPECT_EQ(pages[1].substr(0, 19), L"12240 x1 Running@/ ") << std::wstring(pages[1]);
    EXPECT_EQ(pages[2], L"15840 x2 Running@/ b1");
    EXPECT_EQ(pages[3], L"12240 x1 Third/p# c1");
    // Each page that shows the drawing holds a frame of its own.
    std::set<const CPage*> owners;
    for (const CFrame& frame : editor.GetDocument().GetActiveFloatingFrames())
        if (frame.Is(CFrameType::RoundRect))
            owners.insert(frame.GetPage());
    EXPECT_EQ(owners.size(), 3u);
}

TEST_F(DocxPagesTest, ShowsEvenPageStoriesWhereTheSettingsAskForThem)
{
    std::string body = "<w:p><w:r><w:t>1</w:t></w:r></w:p>";
    for (const char* number : {"2", "3", "4", "5"})
        body += R"(<w:p><w:r><w:br w:type="page"/><w:t>)" + std::string(number) + "</w:t></w:r></w:p>";
    const std::string settings = R"(<w:settings)" + std::string(kNamespaces) + "><w:evenAndOddHeaders/></w:settings>";
    const std::string noSetting = R"(<w:settings)" + std::string(kNamespaces) + "/>";
    const std::string references = R"(<w:headerReference w:type="default" r:id="odd"/>)"
                                   R"(<w:headerReference w:type="even" r:id="even"/>)"
                                   R"(<w:footerReference w:type="default" r:id="foot"/>)";
    const struct
    {
        const char* name;
        std::string settings;
        std::string section;
        std::vector<std::wstring> headers; // and footers, of each page
    } cases[] = {
        // An even page without an even footer shows the ordinary one, as in the Word importer.
        {"odd and even", settings, references, {L"Odd/F#", L"Even/F#", L"Odd/F#", L"Even/F#", L"Odd/F#"}},
        {"title page",
         settings,
         R"(<w:titlePg/><w:headerReference w:type="first" r:id="first"/>)" + references,
         {L"Title/", L"Even/F#", L"Odd/F#", L"Even/F#", L"Odd/F#"}},
        {"title page, no ordinary header",
         settings,
         R"(<w:titlePg/><w:headerReference w:type="first" r:id="first"/><w:headerReference w:type="even" r:id="even"/>)"
         R"(<w:footerReference w:type="default" r:id="foot"/>)",
         {L"Title/", L"Even/F#", L"/F#", L"Even/F#", L"/F#"}},
        {"not asked for", noSetting, references, {L"Odd/F#", L"Odd/F#", L"Odd/F#", L"Odd/F#", L"Odd/F#"}},
    };
    // The pages that the text fills are estimated before it is laid out; every one of them alternates.
    std::string sentences;
    for (int count = 0; count < 3; ++count)
        sentences += "The quick brown fox jumps over the lazy dog while the committee reviews its annual report. ";
    std::string longText;
    for (int index = 0; index < 90; ++index)
        longText += R"(<w:p><w:r><w:rPr><w:sz w:val="22"/></w:rPr><w:t>)" + sentences + "</w:t></w:r></w:p>";
    {
        const CString path = folder.PathOf(L"long.docx");
        WriteZip(path, Package(longText + "<w:sectPr>" + references +
                                   R"(<w:pgSz w:w="12240" w:h="15840"/>)"
                                   R"(<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440"/></w:sectPr>)",
                               {{"s", "settings", "settings.xml", settings},
                                {"odd", "header", "odd.xml", StoryPart(true, "Odd")},
                                {"even", "header", "even.xml", StoryPart(true, "Even")},
                                {"foot", "footer", "foot.xml", StoryPart(false, "F")}}));
        ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", path));
        const std::vector<std::wstring> pages = PagesOf(editor.GetDocument());
        ASSERT_GE(pages.size(), 4u);
        for (size_t index = 0; index < pages.size(); ++index)
            EXPECT_EQ(pages[index].substr(9, index % 2 == 0 ? 5 : 6), index % 2 == 0 ? L"Odd/F" : L"Even/F") << index;
    }
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        const CString path = folder.PathOf(L"even.docx");
        WriteZip(path, Package(body + "<w:sectPr>" + test.section + "</w:sectPr>",
                               {{"s", "settings", "settings.xml", test.settings},
                                {"odd", "header", "odd.xml", StoryPart(true, "Odd")},
                                {"even", "header", "even.xml", StoryPart(true, "Even")},
                                {"first", "header", "first.xml", StoryPart(true, "Title")},
                                {"foot", "footer", "foot.xml", StoryPart(false, "F#")}}));
        ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", path));
        std::vector<std::wstring> stories;
        for (const std::wstring& page : PagesOf(editor.GetDocument()))
        {
            const size_t from = page.find(L' ', page.find(L' ') + 1) + 1;
            stories.push_back(page.substr(from, page.rfind(L' ') - from));
        }
        EXPECT_EQ(stories, test.headers);
    }
}

TEST_F(DocxPagesTest, KeepsALaterSectionOnPagesOfItsOwnSetUpWhateverTheLengthBefore)
{
    // The pages that the first section's text fills are estimated before the text is laid out; a page too many would
    // hand the landscape section's text a portrait page.
    std::string sentences;
    for (int count = 0; count < 3; ++count)
        sentences += "The quick brown fox jumps over the lazy dog while the committee reviews its annual report. ";
    for (const int paragraphs : {10, 25, 40})
    {
        SCOPED_TRACE(paragraphs);
        std::string body;
        for (int index = 0; index < paragraphs; ++index)
            body += R"(<w:p><w:r><w:rPr><w:sz w:val="22"/></w:rPr><w:t>)" + sentences + "</w:t></w:r></w:p>";
        body += R"(<w:p><w:pPr><w:sectPr><w:pgSz w:w="12240" w:h="15840"/></w:sectPr></w:pPr></w:p>)" +
                Paragraphs("b", 3) + R"(<w:sectPr><w:pgSz w:w="15840" w:h="12240"/></w:sectPr>)";
        const CString path = folder.PathOf(L"lengths.docx");
        WriteZip(path, Package(body));
        ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", path));
        const std::vector<std::wstring> pages = PagesOf(editor.GetDocument());
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(pages.back(), L"15840 x1 / b1");
        EXPECT_EQ(pages.front().substr(0, 5), L"12240");
    }
}

TEST_F(DocxPagesTest, PutsTheDrawingsOfEachPagesStoriesOnThatPage)
{
    std::string body = "<w:p><w:r><w:t>1</w:t></w:r></w:p>";
    for (const char* number : {"2", "3", "4"})
        body += R"(<w:p><w:r><w:br w:type="page"/><w:t>)" + std::string(number) + "</w:t></w:r></w:p>";
    const std::string settings = R"(<w:settings)" + std::string(kNamespaces) + "><w:evenAndOddHeaders/></w:settings>";
    const std::string section = R"(<w:sectPr><w:titlePg/><w:headerReference w:type="first" r:id="first"/>)"
                                R"(<w:headerReference w:type="default" r:id="odd"/>)"
                                R"(<w:headerReference w:type="even" r:id="even"/></w:sectPr>)";
    for (const bool evenPages : {false, true})
    {
        SCOPED_TRACE(evenPages);
        const CString path = folder.PathOf(L"drawings.docx");
        WriteZip(path,
                 Package(body + section, {{"s", "settings", "settings.xml", evenPages ? settings : "<w:settings/>"},
                                          {"first", "header", "first.xml", StoryPart(true, "First@")},
                                          {"odd", "header", "odd.xml", StoryPart(true, "Odd@")},
                                          {"even", "header", "even.xml", StoryPart(true, "Even@")}}));
        ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", path));
        int drawings = 0;
        for (const CFrame& frame : editor.GetDocument().GetActiveFloatingFrames())
        {
            if (!frame.Is(CFrameType::RoundRect))
                continue;
            ++drawings;
            const CLine* anchor = frame.GetAnchorLine();
            ASSERT_TRUE(anchor && anchor->GetFrame());
            EXPECT_EQ(frame.GetPage(), anchor->GetFrame()->GetPage());
        }
        EXPECT_EQ(drawings, 4);
    }
}

// Every line of a page's header and footer is placed within its frame, and the body starts below the header.
TEST_F(DocxPagesTest, ShowsEveryLineOfItsHeaderAndFooter)
{
    const std::string normal = R"(<w:styles)" + std::string(kNamespaces) +
                               R"(><w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:pPr>)"
                               R"(<w:spacing w:after="200" w:line="276" w:lineRule="auto"/></w:pPr>)"
                               R"(<w:rPr><w:sz w:val="22"/></w:rPr></w:style></w:styles>)";
    const std::string ptab = R"(<w:r><w:ptab w:relativeTo="margin" w:alignment="right" w:leader="none"/></w:r>)";
    const struct
    {
        const char* name;
        std::string header, footer;
        bool styled;
    } cases[] = {
        {"a header paragraph of three lines",
         R"(<w:p><w:r><w:rPr><w:sz w:val="28"/></w:rPr><w:t>One</w:t><w:br/><w:t>Two</w:t><w:br/><w:t>Three</w:t>)"
         R"(</w:r></w:p>)",
         "", false},
        {"a footer of positional tabs and page fields", "",
         R"(<w:p><w:r><w:t>Left</w:t></w:r>)" + ptab +
             R"(<w:r><w:t xml:space="preserve">Page </w:t></w:r><w:fldSimple w:instr=" PAGE "><w:r><w:t>1</w:t>)"
             R"(</w:r></w:fldSimple><w:r><w:t xml:space="preserve"> of </w:t></w:r>)"
             R"(<w:fldSimple w:instr=" NUMPAGES "><w:r><w:t>1</w:t></w:r></w:fldSimple></w:p>)",
         true},
    };
    for (const auto& item : cases)
    {
        SCOPED_TRACE(item.name);
        std::string section = "<w:sectPr>";
        std::vector<std::tuple<std::string, std::string, std::string, std::string>> parts;
        const auto story = [&](bool header, const std::string& paragraphs) {
            const std::string root = header ? "w:hdr" : "w:ftr", id = header ? "h" : "f";
            section += "<w:" + std::string(header ? "header" : "footer") + R"(Reference w:type="default" r:id=")" + id +
                       R"("/>)";
            parts.emplace_back(id, header ? "header" : "footer", id + ".xml",
                               "<" + root + std::string(kNamespaces) + ">" + paragraphs + "</" + root + ">");
        };
        if (!item.header.empty())
            story(true, item.header);
        if (!item.footer.empty())
            story(false, item.footer);
        if (item.styled)
            parts.emplace_back("s", "styles", "styles.xml", normal);
        section += R"(<w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440")"
                   R"( w:left="1440" w:header="708" w:footer="708"/></w:sectPr>)";
        const CString path = folder.PathOf(L"stories.docx");
        WriteZip(path, Package("<w:p><w:r><w:t>Body</w:t></w:r></w:p>" + section, parts));
        ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", path));
        // Drawing the page lays out its header and footer.
        ASSERT_TRUE(editor.Call<bool>(L"SavePageToImageFile", 1, folder.PathOf(L"page.jpg"), 100));
        const CPage& page = *editor.GetDocument().GetActivePages().GetPage(1);
        const CFrame* header = page.GetHeaderFrame();
        const CFrame* footer = page.GetFooterFrame();
        ASSERT_TRUE(header || footer);
        for (const CFrame* frame : {header, footer})
        {
            for (const CLine* line = frame ? frame->GetFirstLine() : nullptr; line; line = line->GetNext())
            {
                // A line's place is its bottom, from the frame's top.
                EXPECT_TRUE(line->IsPlaced()) << LineText(line);
                if (line->IsPlaced())
                {
                    EXPECT_LE(frame->GetRect().top + line->GetY(), frame->GetRect().bottom) << LineText(line);
                }
            }
        }
        const CFrame& body = *page.GetBodyFrames().GetHead();
        if (header)
        {
            EXPECT_GE(body.GetRect().top + body.GetFirstLine()->GetY() - body.GetFirstLine()->GetHeight(),
                      header->GetRect().top + header->GetLastLine()->GetY());
        }
    }
}

// A page number in a paragraph frame aligned right stands at the right margin beside the header's text, which keeps
// its one line.
TEST_F(DocxPagesTest, PlacesAFramedHeaderParagraphWhereItsFrameAsks)
{
    const std::string header =
        "<w:hdr" + std::string(kNamespaces) +
        R"(><w:p><w:pPr><w:framePr w:wrap="around" w:vAnchor="text" w:hAnchor="margin" w:xAlign="right" w:y="1"/>)"
        R"(</w:pPr><w:fldSimple w:instr=" PAGE "><w:r><w:t>1</w:t></w:r></w:fldSimple></w:p>)"
        R"(<w:p><w:r><w:t>Title</w:t></w:r></w:p></w:hdr>)";
    const std::string section = R"(<w:sectPr><w:headerReference w:type="default" r:id="h"/>)"
                                R"(<w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440")"
                                R"( w:bottom="1440" w:left="1440" w:header="708" w:footer="708"/></w:sectPr>)";
    const CString path = folder.PathOf(L"framed.docx");
    WriteZip(path, Package("<w:p><w:r><w:t>Body</w:t></w:r></w:p>" + section, {{"h", "header", "h.xml", header}}));
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", path));
    ASSERT_TRUE(editor.Call<bool>(L"SavePageToImageFile", 1, folder.PathOf(L"page.jpg"), 100));
    CTavoWordDoc& document = editor.GetDocument();
    const std::vector<std::wstring> pages = PagesOf(document);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], L"12240 x1 @Title/ Body");
    const CPage& page = *document.GetActivePages().GetPage(1);
    const CFrame* framed = nullptr;
    for (const CFrame& frame : document.GetActiveFloatingFrames())
        framed = frame.Is(CFrameType::TextBox) && frame.GetPage() == &page ? &frame : framed;
    ASSERT_TRUE(framed);
    ASSERT_TRUE(framed->GetFirstLine());
    EXPECT_TRUE(framed->GetFirstLine()->GetCells()[0].GetFlags(document.GetCharFormats()).Has(CellFlag::PageNumber));
    EXPECT_EQ(framed->GetRect().right, 12240 - 1440);
    const CFrame& headerFrame = *page.GetHeaderFrame();
    EXPECT_GE(framed->GetRect().top, headerFrame.GetRect().top);
    EXPECT_LT(framed->GetRect().top, headerFrame.GetRect().top + headerFrame.GetFirstLine()->GetY());
}

// Text stands beside a floating shape only on the sides that its wrap allows: the larger one, the left one or both.
TEST_F(DocxPagesTest, SetsTextOnlyOnTheSidesOfAShapeThatItsWrapAllows)
{
    std::string words;
    for (int index = 0; index < 120; ++index)
        words += "word ";
    // 2160 twips of the text's width to the left of the shape, 5760 to its right.
    const auto body = [&](const char* side) {
        return std::string(R"(<w:p><w:r><w:pict><v:rect xmlns:w10="urn:schemas-microsoft-com:office:word")"
                           R"( style="position:absolute;margin-left:108pt;margin-top:0;width:72pt;height:144pt;)"
                           R"(mso-position-horizontal-relative:margin;mso-position-vertical-relative:paragraph">)"
                           R"(<w10:wrap type="square" side=")") +
               side + R"("/></v:rect></w:pict></w:r><w:r><w:t>)" + words + "</w:t></w:r></w:p>";
    };
    const struct
    {
        const char* side;
        bool left, right;
    } cases[] = {{"both", true, true}, {"largest", false, true}, {"left", true, false}, {"right", false, true}};
    for (const auto& item : cases)
    {
        SCOPED_TRACE(item.side);
        const CString path = folder.PathOf(L"wrapside.docx");
        WriteZip(path, Package(body(item.side)));
        ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", path));
        CTavoWordDoc& document = editor.GetDocument();
        const CFrame* shape = nullptr;
        for (const CFrame& frame : document.GetActiveFloatingFrames())
            shape = frame.IsFloating() ? &frame : shape;
        ASSERT_TRUE(shape);
        const CFrame& column = *document.GetActivePages().GetPage(1)->GetBodyFrames().GetHead();
        bool left = false, right = false;
        for (const CLine& line : *column.GetLines())
        {
            const int top = column.GetRect().top + line.GetY() - line.GetHeight();
            if (top >= shape->GetRect().bottom || column.GetRect().top + line.GetY() <= shape->GetRect().top)
                continue;
            for (int index = 0; index < line.GetCellCount(); ++index)
            {
                if (line.GetCellAt(index)->code != L'w')
                    continue;
                const int x = column.GetRect().left + line.GetCellPosition(index);
                left = left || x < shape->GetRect().left;
                right = right || x >= shape->GetRect().right;
            }
        }
        EXPECT_EQ(left, item.left);
        EXPECT_EQ(right, item.right);
    }
}

// A face that is not installed is shown in an installed face of the kind that the font table gives it: a code style
// in a fixed-pitch face stays fixed-pitch, a sans serif face stays sans serif; a face without a kind keeps its name.
TEST(DocxReader, ShowsAMissingFaceInAnInstalledFaceOfItsKind)
{
    const CTempFolder folder;
    const std::string styles =
        "<w:styles" + std::string(kNamespaces) +
        R"(><w:style w:type="character" w:styleId="Code"><w:rPr><w:rFonts w:ascii="Missing Mono" w:hAnsi="Missing Mono"/>)"
        R"(</w:rPr></w:style></w:styles>)";
    const std::string fonts = "<w:fonts" + std::string(kNamespaces) +
                              R"(><w:font w:name="Missing Mono"><w:panose1 w:val="020B0609020204030204"/>)"
                              R"(<w:family w:val="auto"/><w:pitch w:val="variable"/></w:font>)"
                              R"(<w:font w:name="Missing Sans"><w:family w:val="swiss"/></w:font></w:fonts>)";
    const std::string body = R"(<w:p><w:r><w:rPr><w:rStyle w:val="Code"/></w:rPr><w:t>c</w:t></w:r>)"
                             R"(<w:r><w:rPr><w:rFonts w:ascii="Missing Sans"/></w:rPr><w:t>s</w:t></w:r>)"
                             R"(<w:r><w:rPr><w:rFonts w:ascii="Missing Other"/></w:rPr><w:t>o</w:t></w:r></w:p>)";
    CDocBody read;
    ASSERT_TRUE(
        Import(read, folder,
               Package(body, {{"s", "styles", "styles.xml", styles}, {"f", "fontTable", "fontTable.xml", fonts}})));
    // The fonts keep the file's faces; each draws in an installed face of its kind.
    std::map<wchar_t, CString> named;
    std::map<wchar_t, LOGFONTW> faces;
    const CFontTable& table = read.GetFonts();
    for (const CCharCell& cell : read.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead()->GetFirstLine()->GetCells())
    {
        const CCharFormat& format = read.GetCharFormats().GetAt(cell.formatIndex);
        named[cell.code] = table.GetFaceName(format.latinFont);
        const LOGFONTW drawn = table.GetLogFont(format.latinFont, {.height = 20});
        const CFontEntry* installed = GetSystemFontList().FindInstalled(drawn.lfFaceName);
        faces[cell.code] = installed ? installed->logFont : LOGFONTW{};
    }
    EXPECT_EQ(named[L'c'], L"Missing Mono");
    EXPECT_EQ(named[L's'], L"Missing Sans");
    EXPECT_EQ(named[L'o'], L"Missing Other");
    EXPECT_EQ(faces[L'c'].lfPitchAndFamily & 0x3, FIXED_PITCH) << faces[L'c'].lfFaceName;
    EXPECT_EQ(faces[L's'].lfPitchAndFamily & 0xF0, FF_SWISS) << faces[L's'].lfFaceName;
    EXPECT_NE(faces[L'c'].lfFaceName, std::wstring(faces[L'o'].lfFaceName));
}

// A text effect of VML (a WordArt text path) shows its string in the face, weight and fill colour that it gives.
TEST(DocxReader, ShowsTheStringOfAWordArtTextPath)
{
    const CTempFolder folder;
    const std::string body =
        R"(<w:p><w:r><w:pict><v:shape type="#_x0000_t136" fillcolor="red")"
        R"( style="position:absolute;margin-left:0;margin-top:0;width:300pt;height:60pt">)"
        R"(<v:textpath style="font-family:&quot;Courier New&quot;;font-size:24pt;font-weight:bold" string="Effect"/>)"
        R"(</v:shape></w:pict></w:r><w:r><w:t>After</w:t></w:r></w:p>)";
    CDocBody read;
    ASSERT_TRUE(Import(read, folder, Package(body)));
    const CFrame* effect = nullptr;
    for (const CFrame& frame : read.GetFloatingFrames())
        effect = frame.GetFirstLine() && LineText(frame.GetFirstLine()) == L"Effect" ? &frame : effect;
    ASSERT_TRUE(effect);
    const CCharFormat& format = read.GetCharFormats().GetAt(effect->GetFirstLine()->GetCells()[0].formatIndex);
    EXPECT_EQ(format.textColor, RGB(255, 0, 0));
    EXPECT_TRUE(format.Has(CharAttr::Bold));
    EXPECT_EQ(format.latinSize, 480);
    EXPECT_EQ(read.GetFonts().GetFaceName(format.latinFont), L"Courier New");
}

namespace
{
// The text of a frame's lines, each line ending in '|', a note's marker as its number in brackets; its raising, if its
// format has one, as '^'.
std::wstring NoteLines(const CFrame* frame, const CCharFormatTable& formats)
{
    std::wstring text;
    for (const CLine* line = frame ? frame->GetFirstLine() : nullptr; line; line = line->GetNext())
    {
        for (const CCharCell& cell : line->GetCells())
        {
            const CCharFormat& format = formats.GetAt(cell.formatIndex);
            if (format.kind == CellKind::NoteMark)
                text +=
                    (format.attributes.Has(CharAttr::Superscript) ? L"^[" : L"[") + std::to_wstring(cell.code) + L"]";
            else if (cell.code != kParagraphEndCode)
                text += cell.code;
        }
        text += L"|";
    }
    return text;
}
} // namespace

TEST_F(DocxPagesTest, ShowsFootnotesAtTheFootOfTheirPagesAndEndnotesAfterTheText)
{
    const auto reference = [](const char* kind, const char* id) {
        return std::string(R"(<w:r><w:rPr><w:vertAlign w:val="superscript"/></w:rPr><w:)") + kind +
               R"(Reference w:id=")" + id + R"("/></w:r>)";
    };
    const auto note = [](const char* kind, const char* id, const char* text, const char* type = nullptr) {
        return std::string("<w:") + kind + R"( w:id=")" + id + (type ? std::string(R"(" w:type=")") + type : "") +
               R"("><w:p><w:r><w:rPr><w:vertAlign w:val="superscript"/></w:rPr><w:)" + kind +
               R"(Ref/></w:r><w:r><w:t xml:space="preserve"> )" + text + "</w:t></w:r></w:p></w:" + kind + ">";
    };
    // The references are numbered in their order in the text, whatever their ids; a note that nothing refers to
    // and the separators stay out.
    const std::string body = "<w:p><w:r><w:t>one</w:t></w:r>" + reference("footnote", "7") +
                             R"(</w:p><w:p><w:pPr><w:pageBreakBefore/></w:pPr><w:r><w:t>two</w:t></w:r>)" +
                             reference("footnote", "3") + reference("endnote", "2") + "</w:p>";
    const std::string footnotes =
        "<w:footnotes" + std::string(kNamespaces) + ">" + note("footnote", "-1", "rule", "separator") +
        note("footnote", "0", "more", "continuationSeparator") + note("footnote", "3", "Second note") +
        note("footnote", "5", "Unused") + note("footnote", "7", "First note") + "</w:footnotes>";
    const std::string endnotes =
        "<w:endnotes" + std::string(kNamespaces) + ">" + note("endnote", "2", "Last word") + "</w:endnotes>";
    const CString path = folder.PathOf(L"notes.docx");
    WriteZip(path, Package(body, {{"f", "footnotes", "footnotes.xml", footnotes},
                                  {"e", "endnotes", "endnotes.xml", endnotes}}));
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", path));
    CTavoWordDoc& document = editor.GetDocument();
    const CCharFormatTable& formats = document.GetCharFormats();
    const CPage* first = document.GetActivePages().GetPage(1);
    const CPage* second = first ? first->GetNextPage() : nullptr;
    ASSERT_TRUE(first && second);
    EXPECT_EQ(NoteLines(first->GetBodyFrames().GetHead(), formats), L"one[1]|");
    EXPECT_EQ(NoteLines(first->GetNoteFrame(), formats), L"[1] First note|");
    EXPECT_EQ(NoteLines(second->GetBodyFrames().GetHead(), formats), L"two[2][1]|[1] Last word|");
    EXPECT_EQ(NoteLines(second->GetNoteFrame(), formats), L"[2] Second note|");
    const CNoteSettings& notes = document.GetNoteSettings();
    EXPECT_EQ(notes.GetFootnotes().noteCount, 2);
    EXPECT_EQ(notes.GetEndnotes().noteCount, 1);
    EXPECT_EQ(notes.GetEndnotes().numberFormat, NumberingStyle::LowerRoman);
    EXPECT_EQ(notes.GetFootnotes().numberFormat, NumberingStyle::Decimal);
}
