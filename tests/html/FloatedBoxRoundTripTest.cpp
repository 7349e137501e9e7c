#include "HtmlDocumentFixture.h"
#include "control/view/TavoView.h"
#include "document/EditorState.h"
#include "model/frame/FrameList.h"
#include "model/frame/FramePtrList.h"
#include "model/page/ColumnSet.h"
#include "model/util/Charset.h"
#include "resources/ids/CommandIds.h"
#include "support/Input.h"

#include <string>

namespace
{
constexpr std::wstring_view kPage =
    L"<p>one</p><p align=\"%s\">two and more words that run beside the box and below it, "
    L"for as long as a paragraph goes on</p><p>three</p>";
constexpr int kTwipsPerPixel = 15;

// A picture of 40 by 30 pixels, 24 bits a pixel, all of one colour.
std::string BitmapFile()
{
    constexpr int kWidth = 40, kHeight = 30, kRowBytes = kWidth * 3, kHeaders = 54;
    std::string bytes(kHeaders + kRowBytes * kHeight, '\x80');
    const auto put = [&bytes](size_t at, std::uint32_t value, int size) {
        for (int index = 0; index < size; ++index)
            bytes[at + index] = static_cast<char>((value >> (8 * index)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, static_cast<std::uint32_t>(bytes.size()), 4);
    put(6, 0, 4);
    put(10, kHeaders, 4);
    put(14, 40, 4);
    put(18, kWidth, 4);
    put(22, kHeight, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(30, 0, 4);
    put(34, kRowBytes * kHeight, 4);
    for (int at = 38; at < kHeaders; ++at)
        bytes[at] = 0;
    return bytes;
}

// What a round trip must keep: the paragraphs of the page's text, and its one floating object.
struct PageState
{
    std::vector<std::string> paragraphs;
    bool picture = false;
    bool floating = false;
    WrapMode wrap = WrapMode::None;
    CRect rect;
    CString boxText;
};

CString TextOfLines(const CTavoWordDoc& document, const CLine* first, bool flow)
{
    CString text;
    for (const CLine* line = first; line; line = flow ? line->GetNextInFlow() : line->GetNext())
        for (const CCharCell& cell : line->GetCells())
            if (cell.IsText(document.GetCharFormats()))
                text += cell.code == kParagraphEndCode ? L'\n' : cell.code;
    return text;
}

PageState StateOf(const CTavoWordDoc& document)
{
    PageState state;
    CString paragraph;
    const CString text = TextOfLines(document, document.GetFirstLine(), true);
    for (const wchar_t code : text.View())
    {
        if (code != L'\n')
        {
            paragraph += code;
            continue;
        }
        state.paragraphs.push_back(WideToUtf8(paragraph));
        paragraph.Empty();
    }
    const CFrameList& frames = document.GetFloatingFrames();
    EXPECT_EQ(frames.GetCount(), 1);
    if (const CFrame* frame = frames.GetHead())
    {
        state.picture = frame->IsPicture();
        state.floating = frame->IsFloating();
        state.wrap = frame->GetWrapMode();
        // Where it stands on the text's column, which the web layout of an opened page places elsewhere on the
        // screen.
        const CLine* first = document.GetFirstLine();
        state.rect = frame->GetRect() - (first ? first->GetFrame()->GetRect().TopLeft() : CPoint());
        if (frame->IsTextBox())
            state.boxText = TextOfLines(document, frame->GetFirstLine(), false);
    }
    return state;
}

void ExpectSamePage(const PageState& before, const PageState& after)
{
    EXPECT_EQ(after.paragraphs, before.paragraphs);
    EXPECT_EQ(after.picture, before.picture);
    EXPECT_TRUE(after.floating);
    EXPECT_EQ(after.wrap, before.wrap);
    EXPECT_STREQ(after.boxText.c_str(), before.boxText.c_str());
    // Places go out in whole pixels.
    EXPECT_LE(std::abs(after.rect.left - before.rect.left), kTwipsPerPixel) << after.rect.left;
    EXPECT_LE(std::abs(after.rect.top - before.rect.top), kTwipsPerPixel) << after.rect.top;
    EXPECT_LE(std::abs(after.rect.Width() - before.rect.Width()), kTwipsPerPixel) << after.rect.Width();
    EXPECT_LE(std::abs(after.rect.Height() - before.rect.Height()), kTwipsPerPixel) << after.rect.Height();
}
} // namespace

using FloatedBoxRoundTripTest = CEditorTest;

// A text box drawn, or a picture put in the text and let float, with the text running round it: saved as a web page
// and opened again, twice, the page has the same paragraphs and the object stands where it stood. The empty lines
// that the page carries below the object for a browser are not the document's.
TEST_F(FloatedBoxRoundTripTest, AFloatingBoxOrPictureKeepsTheParagraphsRoundAfterRound)
{
    const CString picturePath = folder.Write(L"square.bmp", BitmapFile());
    for (const bool picture : {false, true})
        for (const bool right : {false, true})
        {
            SCOPED_TRACE(std::string(picture ? "picture" : "text box") + (right ? " at the right" : " at the left"));
            CHostedEditor made;
            made.PutHtml(CString::Formatted(kPage.data(), right ? L"right" : L"left"));
            CTavoWordDoc& doc = made.GetDocument();
            CCmdEngine& engine = doc.GetEngine();
            CPage& page = *doc.GetBodyPages().GetPage(1);
            if (picture)
            {
                // In the text at the start or the end of the second paragraph, then out of the line.
                CLine* second = doc.GetFirstLine()->GetNextInFlow();
                ASSERT_TRUE(second);
                doc.GetCaret().MoveTo(second, right ? second->GetCellCount() - 1 : 0);
                ASSERT_TRUE(made.GetView().InsertPictureFile(picturePath));
                CFrame* object = doc.GetFloatingFrames().GetHead();
                ASSERT_TRUE(object && object->IsPicture());
                made.Command(ID_DRAW_SELECT_OBJECTS);
                doc.GetSelectedFrames().AddTail(object);
                if (object->IsInline())
                    made.Command(ID_OBJECT_ANCHOR);
            }
            else
            {
                const int textRight = page.GetPaperWidth() - page.GetColumns().rightMargin;
                const int left = right ? textRight - 3300 : page.GetColumns().leftMargin + 300;
                const auto at = [&](CPoint twips) { return engine.PageToClientPoint(page, twips); };
                made.Command(ID_INSERT_TEXT_BOX);
                CMouseScript(made.GetViewWindow())
                    .Press(at({left, 1800}))
                    .MoveTo(at({left + 1500, 2400}))
                    .MoveTo(at({left + 3000, 3300}))
                    .Release()
                    .Run();
                made.Type(L"boxed");
            }
            made.Command(ID_WRAP_SQUARE);
            const PageState before = StateOf(doc);
            ASSERT_TRUE(before.floating);
            ASSERT_EQ(before.wrap, WrapMode::Around);
            ASSERT_EQ(before.paragraphs.size(), 3u);

            PageState last = before;
            std::vector<CString> bodies;
            CString path = folder.PathOf(L"made.htm");
            ASSERT_TRUE(made.Call<bool>(L"SaveFileDirect", path, CString(L"HTML")));
            for (int round = 1; round <= 2; ++round)
            {
                SCOPED_TRACE(round);
                CHostedEditor opened;
                ASSERT_TRUE(opened.Call<bool>(L"OpenFileDirect", path));
                const PageState state = StateOf(opened.GetDocument());
                ExpectSamePage(last, state);
                last = state;
                bodies.push_back(opened.GetHtmlBody());
                path = folder.PathOf(round == 1 ? L"again.htm" : L"third.htm");
                ASSERT_TRUE(opened.Call<bool>(L"SaveFileDirect", path, CString(L"HTML")));
            }
            EXPECT_STREQ(bodies[1].c_str(), bodies[0].c_str());
        }
}

namespace
{
// Where a floating object stands and what it counts its place from.
struct Place
{
    CRect rect;
    PositionBase base;
    CPoint offset;
    bool operator==(const Place&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Place& place)
{
    return out << "(" << place.rect.left << ", " << place.rect.top << ", " << place.rect.right << ", "
               << place.rect.bottom << ") base " << static_cast<int>(place.base) << " offset (" << place.offset.x
               << ", " << place.offset.y << ")";
}

Place PlaceOf(const CFrame& frame)
{
    return {frame.GetRect(), frame.GetPositionBase(), frame.GetOffset()};
}

// The base line and the first cell of every line: the text that runs round the object.
std::vector<std::pair<int, int>> LinesOf(const CTavoWordDoc& document)
{
    std::vector<std::pair<int, int>> lines;
    for (const CLine* line = document.GetFirstLine(); line; line = line->GetNextInFlow())
        lines.emplace_back(line->GetY(), line->GetCellCount());
    return lines;
}
} // namespace

// Each way of writing the document as a web page lays it out in web layout, where objects are placed from their
// paragraphs, and back. An object that page layout places by the page or by its margins stands where it stood, to the
// twip, after as many pages as are written, and the text runs round it as it did.
TEST_F(FloatedBoxRoundTripTest, WritingAWebPageLeavesAnObjectPlacedByThePageWhereItStands)
{
    const CString picturePath = folder.Write(L"square.bmp", BitmapFile());
    for (const PositionBase base : {PositionBase::Page, PositionBase::Margin})
    {
        SCOPED_TRACE(static_cast<int>(base));
        CHostedEditor made;
        made.PutHtml(CString::Formatted(kPage.data(), L"left"));
        CTavoWordDoc& doc = made.GetDocument();
        CLine* second = doc.GetFirstLine()->GetNextInFlow();
        ASSERT_TRUE(second);
        doc.GetCaret().MoveTo(second, 0);
        ASSERT_TRUE(made.GetView().InsertPictureFile(picturePath));
        CFrame* object = doc.GetFloatingFrames().GetHead();
        ASSERT_TRUE(object && object->IsPicture());
        made.Command(ID_DRAW_SELECT_OBJECTS);
        doc.GetSelectedFrames().AddTail(object);
        if (object->IsInline())
            made.Command(ID_OBJECT_ANCHOR);
        made.Command(ID_WRAP_SQUARE);
        object->SetPositionBase(base);
        object->UpdateAnchorOffset();
        ASSERT_FALSE(doc.IsWebLayout());
        const Place before = PlaceOf(*object);
        ASSERT_EQ(before.base, base);
        const auto lines = LinesOf(doc);

        const std::pair<const char*, std::function<bool()>> exports[] = {
            {"GetHtmlSrc", [&] { return !made.Call<CString>(L"GetHtmlSrc").IsEmpty(); }},
            {"SaveFileDirect",
             [&] { return made.Call<bool>(L"SaveFileDirect", folder.PathOf(L"a.htm"), CString(L"HTML")); }},
            {"SaveAsType", [&] { return doc.SaveAsType(folder.PathOf(L"b.htm"), DocFileType::Html); }},
        };
        for (const auto& [name, write] : exports)
        {
            SCOPED_TRACE(name);
            ASSERT_TRUE(write());
            EXPECT_FALSE(doc.IsWebLayout());
            ASSERT_EQ(doc.GetFloatingFrames().GetHead(), object);
            EXPECT_EQ(PlaceOf(*object), before);
            EXPECT_EQ(LinesOf(doc), lines);
        }
    }
}

// The lines a page carries below its floating objects follow its last paragraph but are left out of the text: pasted,
// the page's text takes the spacing that the same page without them gives it.
TEST_F(FloatedBoxRoundTripTest, TheFillerBelowAFloatingObjectLeavesThePastedSpacingAsItWas)
{
    const auto spacings = [](std::wstring_view html) {
        CHtmlTestDocument page;
        const CScopedValue pasting(g_bPastingHtml, true);
        EXPECT_TRUE(page.PutHtml(html));
        std::vector<std::pair<int, int>> found;
        const CParaFormatTable& formats = page.document.GetParaFormats();
        for (const CLine* line = page.document.GetFirstLine(); line; line = line->GetNextInFlow())
            found.emplace_back(formats.GetAt(line->GetParaFormatIndex()).spaceBefore,
                               formats.GetAt(line->GetParaFormatIndex()).spaceAfter);
        return found;
    };
    const CString text = L"<p>one</p><p style=\"margin-top:40px;margin-bottom:30px\">two</p>";
    const std::vector<std::pair<int, int>> plain = spacings(text.View());
    // The line after the pasted text takes the last paragraph's space before as its space after.
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_GT(plain.back().second, 0);
    EXPECT_EQ(plain.back().second, plain[1].first);
    EXPECT_EQ(spacings((text + L"<p t:filler=1><br><br><br></p>").View()), plain);
}
