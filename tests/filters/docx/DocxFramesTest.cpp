#include "Packages.h"
#include "document/TavoWordDoc.h"
#include "drawing/figure/DrawLine.h"
#include "drawing/shape/Shape.h"
#include "filters/docx/DocxImporter.h"
#include "filters/word/WordFilter.h"
#include "filters/word/import/WordText.h"
#include "framework/core/CodePage.h"
#include "model/DocBody.h"
#include "model/format/CharFormat.h"
#include "model/frame/FrameList.h"
#include "model/frame/PictureFrame.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "support/HostedEditor.h"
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
    R"( xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing")"
    R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
    R"( xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture")";

// A PNG of one red pixel.
constexpr uint8_t kPng[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
                            0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
                            0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x08,
                            0xD7, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0x18, 0xDD, 0x8D,
                            0xB0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// A package of the body, with a header of its own and the picture as relationship "p" of both.
PackageParts Package(std::string_view body, std::string_view header = {})
{
    const std::string picture =
        R"(<Relationship Id="p" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/red.png"/>)";
    const std::string open = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    std::string section;
    PackageParts parts{{"_rels/.rels", std::string(kPackageRelationships)},
                       {"word/media/red.png", std::string(reinterpret_cast<const char*>(kPng), sizeof kPng)},
                       {"word/_rels/header1.xml.rels", open + picture + "</Relationships>"}};
    if (!header.empty())
    {
        parts.emplace_back("word/header1.xml",
                           "<w:hdr" + std::string(kNamespaces) + ">" + std::string(header) + "</w:hdr>");
        section = R"(<w:sectPr><w:headerReference w:type="default" r:id="h"/></w:sectPr>)";
    }
    parts.emplace_back(
        "word/_rels/document.xml.rels",
        open + picture +
            R"(<Relationship Id="h" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target="header1.xml"/>)" +
            "</Relationships>");
    parts.emplace_back("word/document.xml", "<w:document" + std::string(kNamespaces) + "><w:body>" + std::string(body) +
                                                section + "</w:body></w:document>");
    return parts;
}

bool Import(CDocBody& body, const CTempFolder& folder, const PackageParts& parts)
{
    const CString path = folder.PathOf(L"frames.docx");
    WriteZip(path, parts);
    return CDocxImporter(body, nullptr).ImportFile(path);
}

// An anchored picture of 1 by 0.5 inches in a paragraph, at the offsets from the bases and with the wrap given.
std::string AnchoredPicture(std::string_view across, int x, std::string_view down, int y, std::string_view wrap)
{
    return R"(<w:p><w:r><w:t>x</w:t><w:drawing><wp:anchor behindDoc="1"><wp:positionH relativeFrom=")" +
           std::string(across) + R"("><wp:posOffset>)" + std::to_string(x) + R"(</wp:posOffset></wp:positionH>)" +
           R"(<wp:positionV relativeFrom=")" + std::string(down) + R"("><wp:posOffset>)" + std::to_string(y) +
           R"(</wp:posOffset></wp:positionV><wp:extent cx="914400" cy="457200"/>)" + std::string(wrap) +
           R"(<a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip r:embed="p"/></pic:blipFill></pic:pic>)"
           R"(</a:graphicData></a:graphic></wp:anchor></w:drawing></w:r></w:p>)";
}

// What a floating frame of a body is, and where it stands.
struct FrameLook
{
    std::wstring kind;
    bool floating = false;
    PositionBase base = PositionBase::Page;
    CPoint offset;
    CSize size;
    CRect margins;
    std::optional<std::pair<CPoint, CPoint>> ends; // of a line, in its frame
};

std::vector<FrameLook> FrameLooks(CDocBody& body)
{
    std::vector<FrameLook> looks;
    for (const CFrame& frame : body.GetFloatingFrames())
    {
        FrameLook& look = looks.emplace_back(
            (frame.IsPicture() ? L"picture" : std::to_wstring(static_cast<int>(frame.GetType()))) +
                (frame.GetFigure() ? L" with figure" : L""),
            frame.IsFloating(), frame.GetPositionBase(), frame.GetOffset(), frame.GetRect().Size(), frame.GetMargins());
        if (const auto* line = dynamic_cast<const CDrawLine*>(frame.GetFigure()))
            look.ends.emplace(line->GetStart(), line->GetEnd());
    }
    return looks;
}

// The text of a line list, paragraphs ended by '|', and the most cells that one of its lines holds.
std::pair<std::wstring, int> TextOf(const CLineList& lines)
{
    std::wstring text;
    int longest = 0;
    for (const CLine& line : lines)
    {
        longest = std::max(longest, line.GetCellCount());
        for (const CCharCell& cell : line.GetCells())
            text += cell.code == kParagraphEndCode ? L'|' : cell.code;
    }
    return {text, longest};
}

// A paragraph of `count` letters, cycling through the alphabet.
std::string Letters(size_t count)
{
    std::string text;
    for (size_t index = 0; index < count; ++index)
        text += static_cast<char>('a' + index % 26);
    return text;
}
} // namespace

// One document saved by another word processor both as a ".doc" and as a ".docx": an inline picture, a picture
// floating beside a paragraph, one placed on the page and a line rising from left to right. Both imports make the same
// kinds of frame and place them alike, and the line rises in both; sizes differ by the rounding of the two files'
// units.
TEST(DocxFrames, MakesAndPlacesDrawingsAsTheWordImporterDoes)
{
    CDocBody word;
    CTavoWordDoc scratch;
    ASSERT_TRUE(CWordFilter(word, nullptr).Import(L"tests\\filters\\docx\\fixtures\\frames.doc", scratch));
    CDocBody docx;
    ASSERT_TRUE(CDocxImporter(docx, nullptr).ImportFile(L"tests\\filters\\docx\\fixtures\\frames.docx"));
    const std::vector<FrameLook> fromWord = FrameLooks(word);
    const std::vector<FrameLook> fromDocx = FrameLooks(docx);
    ASSERT_EQ(fromWord.size(), 4u);
    ASSERT_EQ(fromDocx.size(), 4u);
    for (size_t index = 0; index < fromWord.size(); ++index)
    {
        SCOPED_TRACE(index);
        const FrameLook& want = fromWord[index];
        const FrameLook& got = fromDocx[index];
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.floating, want.floating);
        EXPECT_NEAR(got.size.cx, want.size.cx, 1);
        EXPECT_NEAR(got.size.cy, want.size.cy, 1);
        EXPECT_NEAR(got.offset.x, want.offset.x, 1);
        EXPECT_NEAR(got.offset.y, want.offset.y, 1);
        ASSERT_EQ(got.ends.has_value(), want.ends.has_value());
        if (got.ends)
            for (const auto& [gotEnd, wantEnd] :
                 {std::pair(got.ends->first, want.ends->first), std::pair(got.ends->second, want.ends->second)})
            {
                EXPECT_NEAR(gotEnd.x, wantEnd.x, 1);
                EXPECT_NEAR(gotEnd.y, wantEnd.y, 1);
            }
    }
    // An inline picture keeps the text below it at the same distance.
    EXPECT_EQ(fromDocx[0].margins, fromWord[0].margins);
    EXPECT_EQ(fromDocx[0].margins, CRect(0, 0, 0, 50));
    // The ".doc" gives the paragraph as the base of the picture on the page, the ".docx" the page.
    EXPECT_EQ(fromDocx[1].base, fromWord[1].base);
    EXPECT_EQ(fromDocx[2].base, PositionBase::Page);
    EXPECT_EQ(fromDocx[3].base, fromWord[3].base);
}

// Placed as the Word importer places a drawn object: the offset is turned to the vertical base, an offset from the
// column that would start left of the paper starts at the column, and a frame of a header does not make the body's
// text wrap around it.
TEST(DocxFrames, PlacesAnchoredFramesFromTheirBasesAndStory)
{
    struct Case
    {
        std::string_view name;
        std::string across;
        int x;
        std::string down;
        bool inHeader;
        PositionBase base;
        LONG offsetX; // without the left margin, which is added
        int marginTimes;
        WrapMode wrap;
        bool behind;
    };
    const std::string square = R"(<wp:wrapSquare wrapText="bothSides"/>)";
    const Case cases[] = {
        {"column, paragraph", "column", 914400, "paragraph", false, PositionBase::Paragraph, 1440, 0, WrapMode::Around,
         true},
        {"page, paragraph", "page", 914400, "paragraph", false, PositionBase::Paragraph, 1440, -1, WrapMode::Around,
         true},
        {"margin, page", "margin", 914400, "page", false, PositionBase::Page, 1440, 1, WrapMode::Around, true},
        {"far left of the column", "column", -9144000, "paragraph", false, PositionBase::Paragraph, 0, 0,
         WrapMode::Around, true},
        {"in a header", "column", 914400, "paragraph", true, PositionBase::Paragraph, 1440, 0, WrapMode::None, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string picture = AnchoredPicture(c.across, c.x, c.down, 0, square);
        const CTempFolder folder;
        CDocBody body;
        ASSERT_TRUE(Import(body, folder,
                           c.inHeader ? Package("<w:p><w:r><w:t>body</w:t></w:r></w:p>", picture) : Package(picture)));
        ASSERT_EQ(body.GetFloatingFrames().GetCount(), 1);
        const CFrame& frame = *body.GetFloatingFrames().GetHead();
        const int margin = body.GetBodyPages().GetPage(1)->GetColumns().leftMargin;
        EXPECT_TRUE(frame.IsFloating());
        EXPECT_EQ(frame.GetPositionBase(), c.base);
        EXPECT_EQ(frame.GetOffset(), CPoint(c.offsetX + c.marginTimes * margin, 0));
        EXPECT_EQ(frame.GetWrapMode(), c.wrap);
        EXPECT_EQ(frame.IsBehindText(), c.behind);
    }
}

// A shape that a picture fills is that picture, inside the shape's outline, as the Word importer makes it: the
// outline keeps the shape's line, and its fill is the picture.
TEST(DocxFrames, ShowsPictureFillsInsideTheShapesOutline)
{
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(
        Import(body, folder,
               Package(R"(<w:p><w:r><w:pict>)"
                       R"(<v:oval style="width:20pt;height:10pt" strokecolor="#0000ff" strokeweight="2pt">)"
                       R"(<v:fill r:id="p" type="frame"/></v:oval>)"
                       R"(<v:rect style="width:20pt;height:10pt" stroked="f"><v:fill r:id="p" type="tile"/></v:rect>)"
                       R"(</w:pict></w:r></w:p>)")));
    ASSERT_EQ(body.GetFloatingFrames().GetCount(), 2);
    const auto* oval = body.GetFloatingFrames().GetHead()->AsPicture();
    ASSERT_NE(oval, nullptr);
    ASSERT_NE(oval->GetShape(), nullptr);
    EXPECT_EQ(static_cast<int>(oval->GetShape()->GetType()), 3);
    EXPECT_EQ(oval->GetShape()->GetFill().GetType(), FillType::Picture);
    EXPECT_EQ(oval->GetShape()->GetLine().GetColor(), RGB(0, 0, 255));
    EXPECT_EQ(oval->GetShape()->GetLine().GetWidth(), 40);
    EXPECT_FALSE(oval->IsTiled());
    const auto* rect = oval->GetNext()->AsPicture();
    ASSERT_NE(rect, nullptr);
    ASSERT_NE(rect->GetShape(), nullptr);
    EXPECT_EQ(static_cast<int>(rect->GetShape()->GetType()), 1);
    EXPECT_EQ(rect->GetShape()->GetLine().GetColor(), kNoColor);
    EXPECT_TRUE(rect->IsTiled());
}

// A paragraph longer than a line may be is held by several lines of at most 1001 cells, as the Word importer makes
// them, with everything that the finishing step put into it: a link is a field, which no line break splits, so the
// first line runs on to its end; a bookmark and a picture's anchor stand where they stood, and the page break stays
// at the paragraph's end. The same holds in a table cell and in a text box.
TEST(DocxFrames, BreaksLongParagraphsIntoLinesOfAtMost1001Cells)
{
    const std::string head = Letters(995), linked = Letters(20), tail = Letters(1984);
    const std::string link = R"(<w:hyperlink w:anchor="mark"><w:r><w:t>)" + linked + "</w:t></w:r></w:hyperlink>";
    const std::string drawing =
        R"(<w:drawing><wp:inline><wp:extent cx="914400" cy="457200"/><a:graphic><a:graphicData><pic:pic>)"
        R"(<pic:blipFill><a:blip r:embed="p"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing>)";
    const std::string body =
        "<w:p><w:r><w:t>" + head + "</w:t></w:r>" + link + R"(<w:bookmarkStart w:id="1" w:name="mark"/><w:r><w:t>)" +
        tail + "</w:t>" + drawing + R"(<w:t>end</w:t></w:r><w:bookmarkEnd w:id="1"/></w:p>)" +
        R"(<w:p><w:pPr><w:pageBreakBefore/></w:pPr><w:r><w:t>next</w:t></w:r></w:p>)" +
        "<w:tbl><w:tblGrid><w:gridCol w:w=\"4000\"/></w:tblGrid><w:tr><w:tc><w:p><w:r><w:t>" + Letters(2500) +
        "</w:t></w:r></w:p></w:tc></w:tr></w:tbl>" +
        R"(<w:p><w:r><w:pict><v:shape type="#_x0000_t202" style="position:absolute;width:100pt;height:50pt">)"
        R"(<v:textbox><w:txbxContent><w:p><w:r><w:t>)" +
        Letters(1500) + "</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>";
    const CTempFolder folder;
    CDocBody docx;
    ASSERT_TRUE(Import(docx, folder, Package(body)));
    const CCharFormatTable& formats = docx.GetCharFormats();
    const CLineList& lines = *docx.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead()->GetLines();

    // The first paragraph: its text in lines of at most 1001 cells, marked where it starts and ends.
    std::vector<const CLine*> first;
    for (const CLine& line : lines)
    {
        first.push_back(&line);
        if (line.EndsParagraph())
            break;
    }
    ASSERT_EQ(first.size(), 3u);
    std::wstring text;
    for (size_t index = 0; index < first.size(); ++index)
    {
        SCOPED_TRACE(index);
        const CLine& line = *first[index];
        EXPECT_EQ(line.StartsParagraph(), index == 0);
        EXPECT_EQ(line.EndsParagraph(), index + 1 == first.size());
        EXPECT_EQ(line.GetParaFormatIndex(), first[0]->GetParaFormatIndex());
        for (const CCharCell& cell : line.GetCells())
        {
            const CellKind kind = cell.GetKind(formats);
            const CellFlags flags = cell.GetFlags(formats);
            if (kind == CellKind::Anchor)
                text += L'#';
            else if (kind == CellKind::Bookmark ||
                     (kind == CellKind::Field && (flags.Has(kMarkerStartFlags) || flags.Has(kMarkerEndFlags))))
                text += L'^';
            else
                text += cell.code == kParagraphEndCode ? L'|' : cell.code;
        }
    }
    // The link's two markers and the bookmark's, the picture's anchor and the paragraph end.
    EXPECT_EQ(text, FromUtf8(head) + L"^" + FromUtf8(linked) + L"^^" + FromUtf8(tail) + L"#end^|");
    EXPECT_TRUE(first.back()->GetLastCell()->GetFlags(formats).Has(CellFlag::PageBreak));

    // The link does not break: the first line ends behind it, the others hold 1001 cells and the rest.
    EXPECT_EQ(first[0]->GetCellCount(), 995 + 1 + 20 + 1);
    EXPECT_EQ(first[1]->GetCellCount(), kMaxCellsOfImportedLine + 1);
    // The bookmark's start, the rest of the text, the anchor, "end", the bookmark's end and the paragraph end.
    EXPECT_EQ(first[1]->GetCellCount() + first[2]->GetCellCount(), 1 + 1984 + 1 + 3 + 1 + 1);
    EXPECT_TRUE(first[0]->HasFlag(LineFlag::HasFields));
    EXPECT_FALSE(first[1]->HasFlag(LineFlag::HasFields));
    EXPECT_TRUE(first[1]->HasFlag(LineFlag::HasBookmarks));

    // The picture's frame knows the line and cell of its anchor.
    const CFrame* picture = nullptr;
    const CFrame* table = nullptr;
    const CFrame* box = nullptr;
    for (const CFrame& frame : docx.GetFloatingFrames())
        (frame.IsPicture() ? picture : frame.IsTable() ? table : box) = &frame;
    ASSERT_NE(picture, nullptr);
    const CLine* anchorLine = picture->GetAnchorLine();
    ASSERT_NE(anchorLine, nullptr);
    EXPECT_EQ(anchorLine, first[2]);
    const CCharCell* anchor = anchorLine->GetCellAt(picture->GetAnchorIndex());
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->GetKind(formats), CellKind::Anchor);
    EXPECT_EQ(anchor->code, ToAnchorId(picture->GetId()));
    EXPECT_TRUE(anchorLine->HasFlag(LineFlag::HasAnchors));

    // A table cell's paragraph and a text box's.
    ASSERT_NE(table, nullptr);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetLines(), nullptr);
    const auto [cellText, cellLongest] = TextOf(table->GetTable()->GetFirstCell()->GetLines());
    EXPECT_EQ(cellText, FromUtf8(Letters(2500)) + L"|");
    EXPECT_LE(cellLongest, kMaxCellsOfImportedLine + 1);
    EXPECT_EQ(table->GetTable()->GetFirstCell()->GetLines().GetCount(), 3);
    const auto [boxText, boxLongest] = TextOf(*box->GetLines());
    EXPECT_EQ(boxText, FromUtf8(Letters(1500)) + L"|");
    EXPECT_LE(boxLongest, kMaxCellsOfImportedLine + 1);
    EXPECT_EQ(box->GetLines()->GetCount(), 2);
}

using DocxFramesOpenTest = CEditorTest;

// The control lays the lines out as it lays out a ".doc"'s: the text is whole and the page break holds.
TEST_F(DocxFramesOpenTest, OpensLongParagraphsWhole)
{
    const std::string text = Letters(2600);
    const CString path = folder.PathOf(L"long.docx");
    WriteZip(path,
             Package("<w:p><w:r><w:t>" + text.substr(0, 1500) + R"(</w:t></w:r><w:hyperlink w:anchor="x"><w:r><w:t>)" +
                     text.substr(1500, 30) + "</w:t></w:r></w:hyperlink><w:r><w:t>" + text.substr(1530) +
                     R"(</w:t></w:r></w:p><w:p><w:r><w:br w:type="page"/><w:t>next</w:t></w:r></w:p>)"));
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", path));
    EXPECT_EQ(editor.GetText(), FromUtf8(text) + L"\r\n\r\nnext\r\n");
    EXPECT_EQ(editor.Call<int>(L"GetTotalPage"), 2);
}

// A picture in the line of a text box stands in that line, inside the box where the box's text puts it, and the
// paragraph that anchors the box keeps its own height.
TEST_F(DocxFramesOpenTest, ShowsAPictureOfATextBoxInsideTheBox)
{
    const std::string box =
        R"(<w:p><w:r><w:pict><v:shape type="#_x0000_t202" style="position:absolute;)"
        R"(margin-left:0;margin-top:10pt;width:200pt;height:150pt;mso-position-horizontal:center;)"
        R"(mso-position-horizontal-relative:margin"><v:textbox><w:txbxContent>)"
        R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:pict><v:shape type="#_x0000_t75" )"
        R"(style="width:100pt;height:60pt"><v:imagedata r:id="p"/></v:shape></w:pict></w:r></w:p>)"
        R"(</w:txbxContent></v:textbox></v:shape></w:pict></w:r><w:r><w:t>anchor</w:t></w:r></w:p>)";
    const CString path = folder.PathOf(L"box.docx");
    WriteZip(path, Package("<w:p><w:r><w:t>before</w:t></w:r></w:p>" + box + "<w:p><w:r><w:t>after</w:t></w:r></w:p>"));
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", path));
    // The box's text is laid out as the page is drawn.
    ASSERT_TRUE(editor.Call<bool>(L"SavePageToImageFile", 1, folder.PathOf(L"page.jpg"), 50));
    CTavoWordDoc& document = editor.GetDocument();
    const CFrame* textBox = nullptr;
    const CFrame* picture = nullptr;
    for (const CFrame& frame : document.GetActiveFloatingFrames())
        (frame.IsPicture() ? picture : frame.GetLines() ? textBox : picture) = &frame;
    ASSERT_TRUE(textBox && picture);
    EXPECT_FALSE(picture->IsFloating());
    EXPECT_EQ(picture->GetPage(), textBox->GetPage());
    const CLine* anchorLine = picture->GetAnchorLine();
    ASSERT_TRUE(anchorLine);
    EXPECT_EQ(anchorLine->GetFrame(), textBox);
    // Centred in the box, below its top.
    const CRect boxRect = textBox->GetRect();
    const CRect pictureRect = picture->GetRect();
    EXPECT_NEAR(pictureRect.CenterPoint().x, boxRect.CenterPoint().x, 60) << pictureRect.left << " " << boxRect.left;
    EXPECT_GE(pictureRect.top, boxRect.top);
    EXPECT_LE(pictureRect.bottom, boxRect.bottom);
    // The body's three paragraphs stand one under the other, the picture's height apart from none.
    const CLine* first = document.GetActivePages().GetPage(1)->GetFirstLine();
    ASSERT_TRUE(first && first->GetNext() && first->GetNext()->GetNext());
    const int step = first->GetNext()->GetY() - first->GetY();
    EXPECT_LT(first->GetNext()->GetNext()->GetY() - first->GetNext()->GetY(), step + 100);
    EXPECT_LT(step, pictureRect.Height());
}
