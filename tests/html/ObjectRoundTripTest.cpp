#include "HtmlDocumentFixture.h"
#include "document/DocFileType.h"
#include "drawing/DrawDefaults.h"
#include "drawing/figure/DrawFigure.h"
#include "drawing/shape/Shape.h"
#include "html/forms/HtmlExtendTag.h"
#include "html/writer/HtmlLayer.h"
#include "imaging/codecs/Picture.h"
#include "imaging/store/PictureStore.h"
#include "layout/frames/AutoSize.h"
#include "model/frame/FrameList.h"
#include "model/frame/FramePtrList.h"
#include "model/util/Charset.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/DocumentDialogIds.h"
#include "support/Input.h"

#include <map>

namespace
{
constexpr int kTwipsPerPixel = 15;

bool Has(const CString& text, std::wstring_view part)
{
    return text.Find(part) >= 0;
}

// The frames of the document, groups opened, in list order.
std::vector<CFrame*> AllFrames(const CFrameList& list)
{
    std::vector<CFrame*> frames;
    for (CFrame& frame : list)
    {
        frames.push_back(&frame);
        if (frame.GetMembers())
            for (CFrame* member : AllFrames(*frame.GetMembers()))
                frames.push_back(member);
    }
    return frames;
}

std::vector<CFrame*> FramesOfType(const CTavoWordDoc& document, CFrameType type)
{
    std::vector<CFrame*> found;
    for (CFrame* frame : AllFrames(document.GetFloatingFrames()))
        if (frame->GetType() == type)
            found.push_back(frame);
    return found;
}

// The VML blocks of a page, in order.
CString VmlOf(const CString& page)
{
    constexpr std::wstring_view kOpen = L"<!--[if gte vml 1]>";
    constexpr std::wstring_view kClose = L"<![endif]-->";
    CString blocks;
    for (int start = page.Find(kOpen); start >= 0; start = page.Find(kOpen, start + 1))
    {
        const int end = page.Find(kClose, start);
        if (end < 0)
            break;
        blocks += page.Mid(start, end + static_cast<int>(kClose.size()) - start) + L"\n";
    }
    return blocks;
}

// A page whose tags the export writes as they came.
constexpr std::wstring_view kGroupPage =
    L"<p>x</p><!--[if gte vml 1]><v:group style=\"position:absolute;margin-left:100;margin-top:50;width:200;"
    L"height:100;z-index:0\" coordsize=\"3000,1500\"><v:shapetype id=\"t5\" coordsize=\"21600,21600\" o:spt=\"5\" "
    L"path=\"m10800,0l21600,21600,0,21600xe\"></v:shapetype><v:shape type=\"#t5\" fillcolor=yellow "
    L"style=\"position:absolute;left:0;top:0;width:1500;height:1500;z-index:0\"><v:textbox>Tri</v:textbox></v:shape>"
    L"<v:line from=\"1500,0\" to=\"3000,1500\" strokecolor=blue style=\"position:absolute;z-index:1\">"
    L"<v:stroke endarrow=block/></v:line></v:group><![endif]--><p>y</p>";

constexpr std::wstring_view kFormPage =
    L"<form action=\"/go\"><input name=a><select name=s size=4><option>one<option>two</select>"
    L"<textarea cols=0 rows=0>x</b>y</textarea><input type=hidden name=h value=v></form>";
} // namespace

using ObjectRoundTripTest = CHtmlDocumentTest;

TEST_F(ObjectRoundTripTest, AFloatingEllipseGoesOutAsVmlAndComesBackTheSame)
{
    CPage& page = *document.GetBodyPages().GetPage(1);
    std::unique_ptr<CFrame> created =
        engine.CreateEllipseFrame(page, CRect(1500, 3000, 4500, 4500), document.GetDrawDefaults());
    ASSERT_TRUE(created && created->GetFigure());
    created->GetFigure()->SetLineAttributes(kBlack, LineType::Solid, 15);
    created->GetFigure()->SetFillColor(RGB(255, 0, 0));
    CFrame& ellipse = engine.PlaceFrame(page, std::move(created), FramePlacement::Floating, PositionBase::Page);
    EXPECT_EQ(ellipse.GetOffset(), CPoint(1500, 3000));
    ASSERT_TRUE(ellipse.GetAnchorLine());

    const CString body = Export(false, true);
    EXPECT_TRUE(Has(body,
                    L"<!--[if gte vml 1]><v:oval fillcolor=red strokeweight=\"0.75pt\" "
                    L"style=\"position:absolute;margin-left:100;margin-top:200;width:200;height:100;z-index:0\">"))
        << WideToUtf8(body);

    CHtmlTestDocument second;
    ASSERT_TRUE(second.PutHtml(body));
    const std::vector<CFrame*> ellipses = FramesOfType(second.document, CFrameType::Ellipse);
    ASSERT_EQ(ellipses.size(), 1u) << WideToUtf8(body);
    const CFrame& back = *ellipses[0];
    EXPECT_EQ(back.GetRect().Size(), CSize(3000, 1500));
    EXPECT_TRUE(back.IsFloating());
    ASSERT_TRUE(back.GetFigure());
    EXPECT_EQ(back.GetFigure()->GetFill().GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(back.GetFigure()->GetLine().GetWidth(), 15);
    EXPECT_EQ(back.GetFigure()->GetLine().GetColor(), kBlack);
    EXPECT_STREQ(VmlOf(second.Export(false, true)).c_str(), VmlOf(body).c_str());
}

TEST_F(ObjectRoundTripTest, AGroupOfAnAutoshapeWithTextAndAnArrowComesBackTheSame)
{
    ASSERT_TRUE(PutHtml(kGroupPage));
    const std::vector<CFrame*> groups = FramesOfType(document, CFrameType::Group);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_TRUE(groups[0]->GetMembers());
    EXPECT_EQ(groups[0]->GetMembers()->GetCount(), 2);
    EXPECT_EQ(groups[0]->GetRect().Size(), CSize(3000, 1500));

    const auto shapes = FramesOfType(document, CFrameType::TextBox);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->GetShapeType(), 5);
    const auto lines = FramesOfType(document, CFrameType::Line);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_TRUE(lines[0]->GetFigure());
    EXPECT_NE(lines[0]->GetFigure()->GetLine().GetEndArrow(), ArrowType::None);

    const CString body = Export(false, true);
    for (const std::wstring_view part : {L"<v:group ", L"o:spt=\"5\"", L"Tri", L"endarrow", L"</v:group>"})
        EXPECT_TRUE(Has(body, part)) << CString(part).c_str() << "\n" << WideToUtf8(body);

    CHtmlTestDocument second;
    ASSERT_TRUE(second.PutHtml(body));
    EXPECT_EQ(FramesOfType(second.document, CFrameType::Group).size(), 1u);
    const auto shapesBack = FramesOfType(second.document, CFrameType::TextBox);
    ASSERT_EQ(shapesBack.size(), 1u);
    EXPECT_EQ(shapesBack[0]->GetShapeType(), 5);
    EXPECT_EQ(shapesBack[0]->GetRect().Size(), shapes[0]->GetRect().Size());
    const auto linesBack = FramesOfType(second.document, CFrameType::Line);
    ASSERT_EQ(linesBack.size(), 1u);
    EXPECT_EQ(linesBack[0]->GetRect().Size(), lines[0]->GetRect().Size());
    EXPECT_EQ(linesBack[0]->GetFigure()->GetLine().GetEndArrow(), lines[0]->GetFigure()->GetLine().GetEndArrow());
    const CString again = second.Export(false, true);
    for (const std::wstring_view part : {L"o:spt=\"5\"", L"Tri", L"endarrow=block", L"</v:group>"})
        EXPECT_TRUE(Has(again, part)) << CString(part).c_str() << "\n" << WideToUtf8(again);
}

TEST_F(ObjectRoundTripTest, FormControlsBecomeFramesOfTheirBrowserSizeAndGoOutAsTheyCame)
{
    ASSERT_TRUE(PutHtml(kFormPage));
    std::vector<CFrame*> tags = FramesOfType(document, CFrameType::HtmlTag);
    std::vector<CSize> sizes;
    std::vector<CString> names;
    for (const CFrame* frame : tags)
    {
        ASSERT_TRUE(frame->GetHtmlTag());
        names.push_back(frame->GetHtmlTag()->GetTagName().value_or(CString()));
        sizes.push_back({frame->GetWidth() / kTwipsPerPixel, frame->GetHeight() / kTwipsPerPixel});
        // Each stands in the text as a character.
        EXPECT_TRUE(frame->IsInline());
        ASSERT_TRUE(frame->GetAnchorLine());
        EXPECT_TRUE(frame->GetAnchorLine()->GetCellAt(frame->GetAnchorIndex())->IsAnchor());
    }
    ASSERT_GE(tags.size(), 4u);
    const auto sizeOf = [&](std::wstring_view name, int occurrence = 0) {
        for (size_t index = 0; index < names.size(); ++index)
            if (names[index] == name && occurrence-- == 0)
                return sizes[index];
        return CSize(-1, -1);
    };
    EXPECT_EQ(sizeOf(L"input"), CSize(151, 20));
    EXPECT_EQ(sizeOf(L"select").cy, 65);
    EXPECT_EQ(sizeOf(L"textarea"), CSize(160, 33));
    EXPECT_EQ(sizeOf(L"input", 1), CSize(0, 0));

    const CString body = Export(false, true);
    for (const std::wstring_view part : {L"<form action=\"/go\">", L"<input name=\"a\">",
                                         L"<select name=\"s\" size=\"4\"><option>one<option>two</select>",
                                         L"<textarea cols=\"0\" rows=\"0\">x</b>y</textarea>",
                                         L"<input type=\"hidden\" name=\"h\" value=\"v\">", L"</form>"})
        EXPECT_TRUE(Has(body, part)) << CString(part).c_str() << "\n" << WideToUtf8(body);

    CHtmlTestDocument second;
    ASSERT_TRUE(second.PutHtml(body));
    EXPECT_EQ(FramesOfType(second.document, CFrameType::HtmlTag).size(), tags.size());
    EXPECT_STREQ(second.Export(false, true).c_str(), body.c_str());

    // Saved in the editor's own format and opened again, the page is the same.
    const CString path = folder.PathOf(L"form.tvd");
    ASSERT_TRUE(document.DoSave(path, false));
    CHtmlTestDocument third;
    ASSERT_TRUE(third.document.OpenFile(path));
    EXPECT_STREQ(third.Export(false, true).c_str(), body.c_str());
}

// The style and the class of a control have the last word on its size; a percentage is of the frame it stands in.
TEST_F(ObjectRoundTripTest, StylesAndClassesSizeControls)
{
    ASSERT_TRUE(PutHtml(L"<style>.gone{display:none}</style><p>a"
                        L"<input name=n1 style=\"width:40px; height:30px\">"
                        L"<input name=n2 style=\"display:none\"><input name=n3 class=gone>"
                        L"<input name=n4 type=image src=\"missing-picture.gif\" style=\"width:100px\">"
                        L"<object name=n5 width=50%></object>"
                        L"<script src=\"/x/skriv_dummy_area.js\"></script><script name=n6>var a;</script>b</p>"));
    std::map<CString, const CFrame*> byName;
    for (const CFrame* frame : FramesOfType(document, CFrameType::HtmlTag))
    {
        const CHtmlExtendTag& tag = *frame->GetHtmlTag();
        const int name = tag.FindAttr(L"name");
        ASSERT_GE(name, 0) << "the dummy-area script became a frame";
        byName[tag.GetAttributes()[name].value] = frame;
    }
    ASSERT_EQ(byName.size(), 6u);
    const auto pixels = [&](const wchar_t* name) {
        const CFrame& frame = *byName.at(name);
        return CSize(frame.GetWidth() / kTwipsPerPixel, frame.GetHeight() / kTwipsPerPixel);
    };
    EXPECT_EQ(pixels(L"n1"), CSize(40, 30));
    EXPECT_EQ(pixels(L"n2"), CSize(0, 0));
    EXPECT_EQ(pixels(L"n3"), CSize(0, 0));
    // The picture did not load: 28 by 30 stand in for its proportions.
    EXPECT_EQ(pixels(L"n4"), CSize(100, 107));
    const CFrame& object = *byName.at(L"n5");
    EXPECT_EQ(object.GetHtmlSize().cx, -50);
    const CFrame& column = *object.GetAnchorLine()->GetFrame();
    const int room = column.GetWidth() - column.GetInsets().left - column.GetInsets().right;
    EXPECT_NEAR(object.GetWidth(), room / 2, kTwipsPerPixel);
    EXPECT_EQ(pixels(L"n6"), CSize(1, 1));
    EXPECT_TRUE(Has(Export(false, true), L"<input name=\"n3\" class=\"gone\">"));
}

// For edition 11 with a script address, objects go out inside hidden text areas numbered on from the last one
// written, each followed by the call that shows it; an inline frame is never hidden, and without the address nothing
// is.
TEST_F(ObjectRoundTripTest, ObjectsOfEdition11GoOutInNumberedHiddenAreas)
{
    const CString page = L"<p>a<applet code=x></applet><embed src=e.swf><object data=o></object><iframe src=f>"
                         L"</iframe>b</p>";
    CHostedEditor editor;
    editor.Set(L"Company", CString(L"Edition11"));
    editor.PutHtml(page);
    EXPECT_FALSE(Has(editor.GetHtmlBody(), L"skriv_dummy_area"));

    editor.Call(L"SetExternalJsUrl", CString(L"http://example.test/areas.js"));
    const CString body = editor.GetHtmlBody();
    EXPECT_TRUE(Has(body, L"<script src=\"http://example.test/areas.js\"></script>"));
    const int first = body.Find(L"<textarea id=skriv_dummy_area_");
    ASSERT_GE(first, 0) << WideToUtf8(body);
    const int number = ParseInt(body.Mid(first + 30, 3));
    for (int area = 0; area < 3; ++area)
    {
        const CString name = CString::Formatted(L"skriv_dummy_area_%03d", number + area);
        EXPECT_TRUE(Has(body, L"\r\n<textarea id=" + name + L" style=\"display:none\">\r\n")) << area;
        EXPECT_TRUE(Has(body, L"\r\n</textarea>\r\n<script language=\"javascript\" type=\"text/javascript\">"
                              L"write_skriv_dummy_area(\"" +
                                  name + L"\");</script>\r\n"))
            << area;
    }
    EXPECT_FALSE(Has(body, CString::Formatted(L"skriv_dummy_area_%03d", number + 3))) << "the inline frame is hidden";
    EXPECT_LT(body.Find(L"<applet code=\"x\">"), body.Find(L"<embed src=\"e.swf\">"));

    // Read back, a hidden area is a text area of no size that holds the object, and its script is kept.
    editor.PutHtml(body);
    int areas = 0;
    for (const CFrame* frame : FramesOfType(editor.GetDocument(), CFrameType::HtmlTag))
    {
        const CHtmlExtendTag& tag = *frame->GetHtmlTag();
        if (tag.GetKind() != HtmlControlKind::TextArea && !EqualsNoCase(tag.GetTagName().value_or(L""), L"textarea"))
            continue;
        ++areas;
        EXPECT_EQ(frame->GetWidth(), 0);
        EXPECT_EQ(frame->GetHeight(), 0);
        EXPECT_TRUE(tag.GetContent() && tag.GetContent()->Contains(L"<"));
    }
    EXPECT_EQ(areas, 3);
}

// Text set lower in its shape goes out with the room above its first line as the inset across the lines: the top
// inset, or the right one when the text runs down the box.
TEST_F(ObjectRoundTripTest, TheInsetOfPlacedTextIsAcrossItsLines)
{
    ASSERT_TRUE(
        PutHtml(L"<p>x</p><v:rect style=\"position:absolute;margin-left:10;margin-top:10;width:200;height:100\">"
                L"<v:textbox inset=\"0,0\">hi</v:textbox></v:rect>"));
    CFrame* box = nullptr;
    for (CFrame* frame : AllFrames(document.GetFloatingFrames()))
        box = frame->GetShape() && frame->HasTextLines() ? frame : box;
    ASSERT_TRUE(box);
    ASSERT_GT(box->GetShapeType(), 0);
    const auto insetOf = [&](TextDirection direction, VerticalAlign align) {
        box->SetDirection(direction);
        box->SetVerticalAlign(align);
        RelayoutFrame(document, *box);
        const CString body = Export(false, true);
        const int at = body.Find(L"<v:textbox");
        const int start = body.Find(L"inset=\"", at);
        EXPECT_GE(start, 0) << WideToUtf8(body);
        const int end = body.Find(L'"', start + 7);
        std::vector<CString> sides = Split(body.Mid(start + 7, end - start - 7), L',');
        sides.resize(4);
        return sides; // left, top, right, bottom
    };
    const std::vector<CString> across = insetOf(TextDirection::Horizontal, VerticalAlign::Top);
    const std::vector<CString> lower = insetOf(TextDirection::Horizontal, VerticalAlign::Bottom);
    EXPECT_NE(lower[1], across[1]);
    EXPECT_EQ(lower[2], across[2]);

    const std::vector<CString> down = insetOf(TextDirection::Vertical, VerticalAlign::Top);
    const std::vector<CString> left = insetOf(TextDirection::Vertical, VerticalAlign::Bottom);
    EXPECT_EQ(left[1], down[1]);
    EXPECT_NE(left[2], down[2]);
}

// The picture of an image input is kept as pixels: a metafile's handle would mean nothing in a saved file.
TEST_F(ObjectRoundTripTest, AnImageInputKeepsAMetafileAsPixels)
{
    const CString path = folder.PathOf(L"button.emf");
    {
        const RECT bounds{0, 0, 2000, 1000}; // hundredths of a millimetre
        HDC recorder = CreateEnhMetaFileW(nullptr, path.c_str(), &bounds, nullptr);
        ASSERT_TRUE(recorder);
        Rectangle(recorder, 0, 0, 40, 20);
        DeleteEnhMetaFile(CloseEnhMetaFile(recorder));
    }
    ASSERT_TRUE(PutHtml(L"<p><input type=image src=\"" + path + L"\"></p>"));
    const std::vector<CFrame*> tags = FramesOfType(document, CFrameType::HtmlTag);
    ASSERT_EQ(tags.size(), 1u);
    const int id = tags.front()->GetHtmlTag()->GetPictureId();
    ASSERT_GT(id, 0);
    const CPictureEntry* entry = document.GetPictures().FindById(id);
    ASSERT_TRUE(entry && entry->GetData());
    EXPECT_FALSE(GetMetafileDescriptor(entry->GetData()));
    const CSize pixels = GetDecodedPictureSize(entry->GetData());
    EXPECT_GT(pixels.cx, 0);
    EXPECT_EQ(CSize(tags.front()->GetWidth() / kTwipsPerPixel, tags.front()->GetHeight() / kTwipsPerPixel), pixels);
}

TEST_F(ObjectRoundTripTest, EditingAKeptTagShowsTheNewOptionsAndCancelKeepsTheOld)
{
    const CString path = folder.PathOf(L"button.emf");
    {
        const RECT bounds{0, 0, 2000, 1000};
        HDC recorder = CreateEnhMetaFileW(nullptr, path.c_str(), &bounds, nullptr);
        ASSERT_TRUE(recorder);
        DeleteEnhMetaFile(CloseEnhMetaFile(recorder));
    }
    ASSERT_TRUE(PutHtml(L"<p><select><option>A<option>B</select><input type=image src=\"" + path + L"\"></p>"));
    const std::vector<CFrame*> tags = FramesOfType(document, CFrameType::HtmlTag);
    ASSERT_EQ(tags.size(), 2u);
    CFrame& list = *tags[0];
    list.GetHtmlTag()->DetermineKind(); // as its first drawing does
    ASSERT_EQ(list.GetHtmlTag()->GetOptionTexts().size(), 2u);

    const auto answer = [&](const wchar_t* content, int button) {
        dialogs.Expect([=](CWindow dialog) {
            dialog.SetDlgItemText(IDC_EXT_TAG_CONTENT, content);
            CDialogWatcher::PressButton(dialog, button);
        });
    };
    answer(L"<option>C", IDCANCEL);
    list.EditFormControl();
    EXPECT_EQ(list.GetHtmlTag()->GetContent(), CString(L"<option>A<option>B"));
    EXPECT_EQ(list.GetHtmlTag()->GetOptionTexts(), (std::vector<CString>{L"A", L"B"}));

    answer(L"<option>C<option selected>D<option>E", IDOK);
    list.EditFormControl();
    EXPECT_EQ(list.GetHtmlTag()->GetOptionTexts(), (std::vector<CString>{L"C", L"D", L"E"}));
    EXPECT_EQ(list.GetHtmlTag()->GetOptionSelected(), (std::vector<bool>{false, true, false}));

    // Neither an accepted nor a cancelled edit leaves the picture of an image input with a use more or less.
    CFrame& button = *tags[1];
    const int id = button.GetHtmlTag()->GetPictureId();
    ASSERT_GT(id, 0);
    const int uses = document.GetPictures().FindById(id)->GetUseCount();
    for (const int press : {IDOK, IDCANCEL})
    {
        dialogs.Expect([=](CWindow dialog) { CDialogWatcher::PressButton(dialog, press); });
        button.EditFormControl();
        ASSERT_EQ(button.GetHtmlTag()->GetPictureId(), id);
        EXPECT_EQ(document.GetPictures().FindById(id)->GetUseCount(), uses) << press;
    }
}

// A positioned DIV becomes a floating text box at its offsets, a percentage of the page's text width; one that holds
// only a picture gives way to the picture, which floats in its place.
TEST_F(ObjectRoundTripTest, PositionedLayersFloatAtTheirOffsets)
{
    constexpr char kDot[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00\x01"
                            "\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    folder.Write(L"dot.gif", std::string_view(kDot, sizeof kDot - 1));
    document.SetBaseUrl(folder.PathOf(L"a.htm"));
    ASSERT_TRUE(PutHtml(L"<p>a</p><div style=\"position:absolute;left:50%;top:30px;width:100px;height:40px\">"
                        L"<p>box</p></div><p>b</p>"));
    const CFrame* box = nullptr;
    for (CFrame* frame : AllFrames(document.GetFloatingFrames()))
        box = frame->IsTextBox() ? frame : box;
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->IsFloating());
    EXPECT_EQ(box->GetRect().Size(), CSize(1500, 600));
    const CFrame& column = *document.GetFirstLine()->GetFrame();
    EXPECT_NEAR(box->GetRect().left - column.GetRect().left, column.GetWidth() / 2, 120);

    CHtmlTestDocument picture;
    picture.document.SetBaseUrl(folder.PathOf(L"a.htm"));
    ASSERT_TRUE(picture.PutHtml(L"<p>a</p><div style=\"position:absolute;left:20px;top:10px;width:50px;height:50px\">"
                                L"<img src=dot.gif width=30 height=20></div><p>b</p>"));
    std::vector<CFrame*> frames = AllFrames(picture.document.GetFloatingFrames());
    std::erase_if(frames, [](const CFrame* frame) { return !frame->GetAnchorLine(); });
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames.front()->IsPicture());
    EXPECT_TRUE(frames.front()->IsFloating());
    EXPECT_EQ(frames.front()->GetRect().Size(), CSize(450, 300));
}

// A DIV with a width but neither a height nor a float or position is a block of the flow, as a browser lays it: its
// text goes on in the page's text, whether the width comes from its style or from a rule of its id. A layer that is
// made a box and gives no height is as tall as its text.
TEST_F(ObjectRoundTripTest, LayersWithoutAHeightShowAllTheirText)
{
    const std::wstring_view inFlow[] = {
        L"<p>a</p><div style=\"width:300px\"><p>1</p><p>2</p><p>3</p></div><p>b</p>",
        L"<style>#c { width: 970px }</style><p>a</p><div id=c><p>1</p><p>2</p><p>3</p></div><p>b</p>",
    };
    for (const std::wstring_view page : inFlow)
    {
        CHtmlTestDocument target;
        ASSERT_TRUE(target.PutHtml(page));
        EXPECT_STREQ(target.Text().c_str(), L"a\n1\n2\n3\nb\n") << WideToUtf8(page);
    }

    const std::wstring_view boxed[] = {
        L"<p>a</p><div style=\"float:left;width:100px\"><p>1</p><p>2</p><p>3</p><p>4</p></div><p>b</p>",
        L"<p>a</p><div style=\"position:absolute;left:10px;top:10px;width:100px\"><p>1</p><p>2</p><p>3</p></div>",
    };
    for (const std::wstring_view page : boxed)
    {
        CHtmlTestDocument target;
        ASSERT_TRUE(target.PutHtml(page));
        const CFrame* box = nullptr;
        for (CFrame* frame : AllFrames(target.document.GetFloatingFrames()))
            box = frame->IsTextBox() ? frame : box;
        ASSERT_TRUE(box) << WideToUtf8(page);
        const CLine* last = box->GetLastLine();
        ASSERT_TRUE(last && last->IsPlaced()) << WideToUtf8(page);
        EXPECT_EQ(FindFirstOverflowLine(*box), nullptr) << WideToUtf8(page);
        EXPECT_GT(box->GetRect().Height(), 3 * last->GetHeight()) << WideToUtf8(page);
    }
}

// A floated DIV stands at its side of the text, out of the line, and the paragraph after it runs beside it; saved
// and opened again, it is the same floated box.
TEST_F(ObjectRoundTripTest, AFloatedLayerStandsBesideTheText)
{
    const auto checkFloated = [](const CHtmlTestDocument& target, FloatAlign align) {
        const CFrame* box = nullptr;
        for (CFrame* frame : AllFrames(target.document.GetFloatingFrames()))
            box = frame->IsTextBox() ? frame : box;
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->IsFloating());
        EXPECT_EQ(box->GetFloatAlign(), align);
        EXPECT_EQ(box->GetWrapMode(), WrapMode::Around);
        const CLine* after = nullptr;
        for (const CLine* line = target.document.GetFirstLine(); line; line = line->GetNextInFlow())
            after = line->GetFirstCell() && line->GetFirstCell()->code == L'b' ? line : after;
        ASSERT_TRUE(after);
        const int column = after->GetFrame()->GetRect().left;
        if (align == FloatAlign::Left)
            EXPECT_GE(after->GetCellPosition(0), box->GetRect().right - column);
        else
            EXPECT_LT(after->GetCellPosition(0) + column, box->GetRect().left);
    };
    const std::pair<const wchar_t*, FloatAlign> cases[] = {{L"left", FloatAlign::Left}, {L"right", FloatAlign::Right}};
    for (const auto& [side, align] : cases)
    {
        SCOPED_TRACE(WideToUtf8(side));
        CHtmlTestDocument target;
        const std::wstring page =
            std::wstring(L"<p>a</p><div style=\"float:") + side + L";width:100px;height:200px\"><p>1</p></div><p>b</p>";
        ASSERT_TRUE(target.PutHtml(page));
        checkFloated(target, align);

        const CString saved = target.Export();
        EXPECT_TRUE(Has(saved, CString(L"; float:") + side)) << ToUtf8(saved.View());
        CHtmlTestDocument reopened;
        ASSERT_TRUE(reopened.PutHtml(saved.View()));
        checkFloated(reopened, align);
    }
}

using HostedFormControlTest = CEditorTest;

TEST_F(HostedFormControlTest, ADoubleClickedListShowsTheOptionsItWasGiven)
{
    editor.PutHtml(L"<p>x <select size=2><option>\uAC00\uAC00<option>\uAC00\uAC00</select></p>");
    PumpMessages();
    CTavoWordDoc& document = editor.GetDocument();
    const std::vector<CFrame*> tags = FramesOfType(document, CFrameType::HtmlTag);
    ASSERT_EQ(tags.size(), 1u);
    CFrame& list = *tags.front();
    CCmdEngine& engine = document.GetEngine();
    const CPoint center = engine.PageToClientPoint(*list.GetPage(), list.GetRect().CenterPoint());
    engine.SetToolMode(ToolMode::SelectObjects);
    document.GetCaret().SetMode(CaretMode::Object);
    engine.GetSelFrames().AddTail(&list);
    InvalidateRect(editor.GetViewWindow(), nullptr, TRUE);
    PumpMessages();
    const CRect drawn = engine.PageToClientRect(*list.GetPage(), list.GetRect());
    const int inkBefore = editor.CaptureView().CountDark(drawn);
    dialogs.Expect([](CWindow dialog) {
        dialog.SetDlgItemText(IDC_EXT_TAG_CONTENT, L"<option>.<option>.");
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    DoubleClick(editor.GetViewWindow(), center);
    PumpMessages();
    ASSERT_TRUE(list.GetHtmlTag());
    EXPECT_EQ(list.GetHtmlTag()->GetOptionTexts(), (std::vector<CString>{L".", L"."}));
    // The rows are drawn anew: two dots hold far less ink than four syllables.
    EXPECT_LT(editor.CaptureView().CountDark(drawn), inkBefore - 40) << inkBefore;
}

TEST_F(ObjectRoundTripTest, ALayerWithoutALeftStandsAfterTheTextBeforeItAndDownFromTheTop)
{
    // Across: after the four syllables before it, each as wide as the ten-point size. Down: from the page's top,
    // wherever the paragraph stands, as with a left.
    const auto placeOf = [](std::wstring_view before, std::wstring_view style) {
        CHtmlTestDocument page;
        EXPECT_TRUE(page.PutHtml(CString(before) +
                                 L"<p>\uAC00\uAC00\uAC00\uAC00 <div style=\"position:absolute;"
                                 L"width:100px;" +
                                 CString(style) + L"\">box</div></p>"));
        for (CFrame* frame : AllFrames(page.document.GetFloatingFrames()))
            if (frame->IsTextBox())
                return CPoint(frame->GetOffset().x,
                              frame->GetRect().top - page.document.GetFirstLine()->GetFrame()->GetRect().top);
        return CPoint(-1, -1);
    };
    const CPoint alone = placeOf(L"", L"top:40px");
    EXPECT_EQ(alone.x, 4 * 200);
    EXPECT_GT(alone.y, 0);
    EXPECT_EQ(placeOf(L"<p>one</p><p>two</p><p>three</p>", L"top:40px"), alone);
    const CPoint both = placeOf(L"", L"left:10px;top:40px");
    EXPECT_EQ(placeOf(L"<p>one</p><p>two</p><p>three</p>", L"left:10px;top:40px"), both);
    EXPECT_EQ(both.y, alone.y);
}

TEST_F(ObjectRoundTripTest, ALayerGivesItsChildrenTheExtentThatItsStyleDeclares)
{
    CHtmlDoc html;
    auto sized = std::make_unique<CHtmlLayer>(true);
    sized->ReadStyle(&document, &html, nullptr, nullptr, L"position:absolute;width:50%;height:100px");
    CHtmlElement* half = html.Append(std::move(sized));
    CHtmlElement* plain = html.Append(std::make_unique<CHtmlLayer>(true));
    html.SetChildExtents(CHtmlDoc::kPageWidth, CHtmlDoc::kPageHeight);
    EXPECT_EQ(std::pair(half->availableWidth, half->availableHeight),
              std::pair(CHtmlDoc::kPageWidth / 2, 100 * kTwipsPerPixel));
    // Without a size of its own a layer passes on what it has.
    EXPECT_EQ(plain->availableWidth, CHtmlDoc::kPageWidth);
}

namespace
{
// The body that each of `rounds` documents writes, the first read from the page, each next from the body before.
std::vector<CString> ExportRounds(std::wstring_view page, int rounds)
{
    std::vector<CString> bodies;
    CString input(page);
    for (int round = 0; round < rounds; ++round)
    {
        CHtmlTestDocument document;
        if (!document.PutHtml(input))
            break;
        bodies.push_back(document.Export(false, true));
        input = bodies.back();
    }
    return bodies;
}
} // namespace

TEST_F(ObjectRoundTripTest, LayersKeepTheirNamesRoundAfterRound)
{
    const std::vector<CString> bodies =
        ExportRounds(L"<p>a<span style=\"position:static; width:100px; height:20px\"><p>x</p></span>"
                     L"<span style=\"position:static; width:100px; height:20px\"><p>y</p></span></p>",
                     3);
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_TRUE(Has(bodies[0], L"id=\"Layer0\"") && Has(bodies[0], L"id=\"Layer1\"")) << bodies[0].c_str();
    EXPECT_STREQ(bodies[1].c_str(), bodies[0].c_str());
    EXPECT_STREQ(bodies[2].c_str(), bodies[1].c_str());
}

TEST_F(ObjectRoundTripTest, MembersOfGroupsKeepTheirPlacesRoundAfterRound)
{
    // A line without a left or top, members away from the group's corner, a group inside a group and a group of one.
    CString offset(kGroupPage);
    offset.Replace(L"left:0;top:0;width:1500", L"left:300;top:300;width:1200");
    offset.Replace(L"from=\"1500,0\"", L"from=\"1500,200\"");
    const CString nested =
        L"<p>x</p><!--[if gte vml 1]><v:group style=\"position:absolute;margin-left:10;margin-top:10;width:300;"
        L"height:150\" coordsize=\"600,300\"><v:rect style=\"position:absolute;left:0;top:0;width:100;height:100\"/>"
        L"<v:group style=\"position:absolute;left:200;top:100;width:200;height:100\" coordsize=\"200,100\">"
        L"<v:oval style=\"position:absolute;left:0;top:0;width:100;height:50\"/><v:line from=\"100,50\" "
        L"to=\"200,100\"/></v:group></v:group><![endif]--><p>y</p>";
    const CString lone = L"<p>x</p><!--[if gte vml 1]><v:group style=\"position:absolute;margin-left:100;margin-top:50;"
                         L"width:200;height:100\" coordsize=\"3000,1500\"><v:oval style=\"position:absolute;"
                         L"left:300;top:150;width:1500;height:750\"/></v:group><![endif]--><p>y</p>";
    const CString behind = L"<p>x</p><!--[if gte vml 1]><v:line from=\"10,10\" to=\"100,50\" style=\"position:absolute;"
                           L"underbasic:on\"/><v:rect style=\"position:absolute;left:0;top:0;width:100;height:100;"
                           L"underbasic:on\"/><![endif]--><p>y</p>";
    const struct
    {
        CString page;
        std::vector<std::wstring_view> parts;
    } cases[] = {
        // Shapes behind the text say so, a line after a blank.
        {behind, {L"; underbasic:on\"></v:line>", L"z-index:-1;underbasic:on\"></v:rect>"}},
        // A group of one member leaves the member where the group places it.
        {lone,
         {L"<v:oval strokeweight=\"0.75pt\" style=\"position:absolute;margin-left:120;margin-top:60;width:100;"
          L"height:50"}},
        {offset, {L"left:300;top:300;width:1200;height:1500", L"from=\"1500 200\" to=\"3000 1500\""}},
        {nested,
         {L"<v:group style=\"position:absolute;left:1500;top:750;width:1500;height:750;",
          L"<v:oval strokeweight=\"0.75pt\" style=\"position:absolute;left:0;top:0;width:750;height:375",
          L"from=\"750 375\" to=\"1500 750\"",
          // The members keep the order of the page: the square below, the inner group above it.
          L"width:750;height:750;z-index:0\"></v:rect>\r\n\t<v:group style=\"position:absolute;left:1500"}},
    };
    for (const auto& [page, parts] : cases)
    {
        const std::vector<CString> bodies = ExportRounds(page, 3);
        ASSERT_EQ(bodies.size(), 3u);
        const CString vml = VmlOf(bodies[0]);
        for (const std::wstring_view part : parts)
            EXPECT_TRUE(Has(vml, part)) << WideToUtf8(part) << "\n" << WideToUtf8(vml);
        EXPECT_STREQ(VmlOf(bodies[1]).c_str(), vml.c_str());
        EXPECT_STREQ(VmlOf(bodies[2]).c_str(), vml.c_str());
    }
}

using FloatingShapeRoundTripTest = CEditorHostTest;

TEST_F(FloatingShapeRoundTripTest, ShapesKeepTheirPlaceWrapAndTheTextAroundThemRoundAfterRound)
{
    constexpr std::wstring_view kText =
        L"<p>before</p><p>after and more words that go around the shape on the right and "
        L"below it, for as long as a paragraph goes on.</p><p>last</p>";
    const auto page = [&](std::wstring_view style, std::wstring_view wrap) {
        CString text(kText);
        text.Insert(16, L"<!--[if gte vml 1]><v:oval style=\"" + CString(style) + L"\">" + CString(wrap) +
                            L"</v:oval><![endif]-->");
        return text;
    };
    const struct
    {
        CString page;
        std::wstring_view written;
    } cases[] = {
        // Text on both sides, text above and below, and none but a shape that reaches below the text.
        {page(L"position:absolute;left:0;margin-left:100;margin-top:20;width:200;height:100;z-index:0",
              L"<w:wrap type=\"square\"/>"),
         L"position:absolute;left:0;margin-left:100;margin-top:20;width:200;height:100;z-index:0\"><w:wrap "
         L"type=\"square\"/></v:oval>"},
        {page(L"position:absolute;left:0;margin-left:100;margin-top:20;width:200;height:100;z-index:0",
              L"<w:wrap type=\"topAndBottom\"/>"),
         L"position:absolute;left:0;margin-left:100;margin-top:20;width:200;height:100;z-index:0\"><w:wrap "
         L"type=\"topAndBottom\"/></v:oval>"},
        {page(L"position:absolute;margin-left:100;margin-top:20;width:200;height:300;z-index:0", L""),
         L"position:absolute;margin-left:100;margin-top:20;width:200;height:300;z-index:0\"></v:oval>"},
    };
    for (const auto& [input, written] : cases)
    {
        std::vector<CString> bodies, texts;
        CString next = input;
        for (int round = 0; round < 3; ++round)
        {
            CHostedEditor editor;
            editor.PutHtml(next);
            const CString text = editor.GetText();
            next = editor.GetHtmlBody();
            // Writing the page leaves the document as it was.
            EXPECT_STREQ(editor.GetText().c_str(), text.c_str()) << round;
            bodies.push_back(next);
            texts.push_back(text);
        }
        EXPECT_TRUE(Has(bodies[0], written)) << WideToUtf8(bodies[0]);
        EXPECT_STREQ(bodies[1].c_str(), bodies[0].c_str());
        EXPECT_STREQ(bodies[2].c_str(), bodies[0].c_str());
        EXPECT_STREQ(texts[2].c_str(), texts[1].c_str());
    }
}

using GroupedTextBoxTest = CEditorTest;

// Drawn with the tools, typed into and grouped with the mouse and the menu, as a user does it.
TEST_F(GroupedTextBoxTest, ATextBoxGroupedWithARectangleKeepsItsTextInThePageAndInASavedFile)
{
    editor.PutHtml(L"<p>body</p>");
    CTavoWordDoc& doc = editor.GetDocument();
    CCmdEngine& engine = doc.GetEngine();
    CPage& page = *doc.GetBodyPages().GetPage(1);
    const CWindow view = editor.GetViewWindow();
    const auto at = [&](CPoint twips) { return engine.PageToClientPoint(page, twips); };

    editor.Command(ID_INSERT_TEXT_BOX);
    CMouseScript(view).Press(at({1500, 3000})).MoveTo(at({3600, 3600})).MoveTo(at({4500, 4500})).Release().Run();
    editor.Type(L"boxed words");
    editor.Command(ID_DRAW_RECTANGLE);
    CMouseScript(view).Press(at({6000, 3000})).MoveTo(at({7000, 3600})).MoveTo(at({7500, 4500})).Release().Run();
    ASSERT_EQ(doc.GetFloatingFrames().GetCount(), 2);
    const CFrame& box = *doc.GetFloatingFrames().GetHead();
    ASSERT_TRUE(box.IsTextBox());
    EXPECT_LE(box.GetShapeType(), 0);

    // Both are caught by a rectangle dragged around them with the selection tool.
    editor.Command(ID_DRAW_SELECT_OBJECTS);
    CMouseScript(view).Press(at({1000, 2500})).MoveTo(at({5000, 4000})).MoveTo(at({8000, 5000})).Release().Run();
    ASSERT_EQ(doc.GetSelectedFrames().GetCount(), 2);
    editor.Command(ID_OBJECT_GROUP);
    ASSERT_EQ(doc.GetFloatingFrames().GetCount(), 1);
    ASSERT_TRUE(doc.GetFloatingFrames().GetHead()->IsGroup());

    const CString source = editor.Call<CString>(L"GetHtmlSrc");
    const int group = source.Find(L"<v:group ");
    ASSERT_GE(group, 0) << WideToUtf8(source);
    const int words = source.Find(L"boxed words");
    EXPECT_GT(words, group) << WideToUtf8(source);
    EXPECT_LT(words, source.Find(L"</v:group>")) << WideToUtf8(source);

    const CString path = folder.PathOf(L"grouped.htm");
    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", path, CString(L"HTML")));
    CHostedEditor reader;
    ASSERT_TRUE(reader.Call<bool>(L"OpenFileDirect", path));
    CTavoWordDoc& back = reader.GetDocument();
    ASSERT_EQ(back.GetFloatingFrames().GetCount(), 1);
    const CFrame& groupBack = *back.GetFloatingFrames().GetHead();
    ASSERT_TRUE(groupBack.IsGroup() && groupBack.GetMembers());
    ASSERT_EQ(groupBack.GetMembers()->GetCount(), 2);
    const CFrame& boxBack = *groupBack.GetMembers()->GetHead();
    ASSERT_TRUE(boxBack.IsTextBox() && boxBack.GetFirstLine());
    CString text;
    for (const CCharCell& cell : boxBack.GetFirstLine()->GetCells())
        if (cell.IsText() && !cell.IsParagraphEnd())
            text += cell.code;
    EXPECT_STREQ(text.c_str(), L"boxed words");
    EXPECT_EQ(boxBack.GetRect().Size(), box.GetRect().Size());
    EXPECT_EQ(boxBack.GetInsets(), box.GetInsets());
    EXPECT_TRUE(Has(reader.Call<CString>(L"GetHtmlSrc"), L"boxed words"));
    // The box had no line of its own, and gets none on the way.
    const CShape* shapeBack = boxBack.GetShape();
    EXPECT_TRUE(!shapeBack || shapeBack->IsPlaceholder() || shapeBack->GetLine().GetColor() == kNoColor)
        << WideToUtf8(source);
}
