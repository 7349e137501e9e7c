#include "WordTesting.h"
#include "control/view/TavoView.h"
#include "document/DocFileType.h"
#include "drawing/DrawDefaults.h"
#include "drawing/figure/DrawFigure.h"
#include "drawing/figure/DrawPoly.h"
#include "drawing/shape/Shape.h"
#include "editsvc/lists/ListDef.h"
#include "editsvc/lists/ListDefArray.h"
#include "editsvc/lists/ListLevel.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "filters/word/WordFilter.h"
#include "filters/word/parser/WordParser.h"
#include "filters/word/records/WordFib.h"
#include "filters/word/records/WordPropertySet.h"
#include "filters/word/records/WordUnits.h"
#include "framework/core/CodePage.h"
#include "framework/core/ComPtr.h"
#include "framework/core/File.h"
#include "framework/core/Handle.h"
#include "framework/ole/StreamFile.h"
#include "html/HtmlDocumentFixture.h"
#include "imaging/store/PictureStore.h"
#include "layout/measure/LineGeometry.h"
#include "layout/notes/NoteMark.h"
#include "model/DocBody.h"
#include "model/font/SymbolText.h"
#include "model/font/SystemFontList.h"
#include "model/format/FontTable.h"
#include "model/frame/FrameList.h"
#include "model/frame/PictureFrame.h"
#include "model/page/ColumnSet.h"
#include "model/page/Page.h"
#include "model/text/LineList.h"
#include "resources/ids/CommandIds.h"
#include "shapegeom/extrusion/EffectBlocks.h"
#include "support/HostedEditor.h"
#include "support/Input.h"
#include "support/TempFolder.h"
#include "tables/Table.h"
#include "tables/TableCell.h"

namespace
{
using StreamMap = std::map<std::wstring, ByteVector>;

StreamMap ReadStreams(const CString& path)
{
    StreamMap streams;
    CComPtr<IStorage> storage;
    if (FAILED(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, storage.Receive())))
        return streams;
    for (const wchar_t* name : {L"WordDocument", L"1Table", L"0Table", L"Data"})
    {
        if (std::optional<COleStreamFile> stream = COleStreamFile::OpenStream(*storage, name))
            streams[name] = stream->ReadToEnd();
    }
    return streams;
}

// A program of the host system sees files by their host names.
std::string HostPath(const CString& path)
{
    using ToHostName = char*(CDECL*)(const wchar_t*);
    const auto convert = reinterpret_cast<ToHostName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* name = convert ? convert(path.c_str()) : nullptr;
    const std::string hostPath = name ? name : "";
    if (name)
        HeapFree(GetProcessHeap(), 0, name);
    return hostPath;
}

constexpr char kOfficeProgram[] = "/usr/bin/soffice";

bool HasOffice()
{
    return GetFileAttributesA((std::string("\\\\?\\unix") + kOfficeProgram).c_str()) != INVALID_FILE_ATTRIBUTES ||
           GetFileAttributesW(L"Z:\\usr\\bin\\soffice") != INVALID_FILE_ATTRIBUTES;
}

// What an independent reader makes of the file: its text as UTF-8, or nothing when it could not convert it.
std::optional<std::string> ReadWithOffice(const CTempFolder& folder, std::wstring_view name,
                                          const std::string& filter = "txt:Text (encoded):UTF8",
                                          std::wstring_view extension = L".txt")
{
    const std::string out = HostPath(folder.PathOf(L"office"));
    const std::string profile = HostPath(folder.PathOf(L"profile"));
    const std::string command = std::string(kOfficeProgram) + " -env:UserInstallation=file://" + profile +
                                " --headless --convert-to \"" + filter + "\" --outdir \"" + out + "\" \"" +
                                HostPath(folder.PathOf(name)) + "\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    CString wide = FromUtf8(command);
    if (!CreateProcessW(nullptr, wide.GetBuffer(wide.GetLength()), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                        nullptr, &startup, &process))
        return std::nullopt;
    CloseHandle(process.hThread);
    CString base(name);
    base = base.Left(base.ReverseFind(L'.'));
    const CString result = folder.PathOf(L"office\\" + std::wstring(base.c_str()) + std::wstring(extension));
    const DWORD start = GetTickCount();
    std::optional<ByteVector> bytes;
    // The file appears once the conversion has ended.
    while (GetTickCount() - start < 120000)
    {
        if (WaitForSingleObject(process.hProcess, 200) == WAIT_OBJECT_0 || GetTickCount() - start > 5000)
        {
            bytes = ReadFileBytes(result);
            if (bytes && !bytes->empty())
                break;
        }
    }
    CloseHandle(process.hProcess);
    if (!bytes)
        return std::nullopt;
    std::string text(AsChars(*bytes));
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    std::erase(text, '\r');
    return text;
}

// Runs of white space as one blank, as a reader that wraps its output lines leaves them.
std::string Squeezed(std::string_view text)
{
    std::string squeezed;
    for (const char c : text)
    {
        const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
        if (!blank)
            squeezed += c;
        else if (!squeezed.empty() && squeezed.back() != ' ')
            squeezed += ' ';
    }
    return squeezed;
}

uint32_t At32(const ByteVector& bytes, size_t offset)
{
    return ReadLE32(bytes, offset);
}

// The frames of a list, groups opened, in list order.
std::vector<const CFrame*> AllFrames(const CFrameList& list)
{
    std::vector<const CFrame*> frames;
    for (const CFrame& frame : list)
    {
        frames.push_back(&frame);
        if (frame.GetMembers())
            for (const CFrame* member : AllFrames(*frame.GetMembers()))
                frames.push_back(member);
    }
    return frames;
}

std::wstring TextOf(const CFrame& frame, const CCharFormatTable& formats)
{
    std::wstring text;
    if (frame.GetLines())
        for (const CLine& line : *frame.GetLines())
            for (const CCharCell& cell : line.GetCells())
                if (cell.IsText(formats) && cell.code != kParagraphEndCode)
                    text += cell.code;
    return text;
}

std::wstring BodyText(CDocBody& body)
{
    std::wstring text;
    for (const auto& page : body.GetBodyPages())
        for (const CFrame& frame : page->GetBodyFrames())
            text += TextOf(frame, body.GetCharFormats());
    return text;
}

class WordSaveTest : public testing::Test
{
protected:
    CString Save(std::wstring_view name)
    {
        const CScopedValue current(g_pCurrentDoc, &page.document);
        const CString path = folder.PathOf(name);
        EXPECT_TRUE(CWordFilter::Export(path, page.document, nullptr));
        return path;
    }

    CHtmlTestDocument page;
    CTempFolder folder;
};

TEST_F(WordSaveTest, AnEmptyParagraphMakesTheSmallestWholeFile)
{
    const StreamMap streams = ReadStreams(Save(L"empty.doc"));
    ASSERT_TRUE(streams.contains(L"WordDocument"));
    ASSERT_TRUE(streams.contains(L"1Table"));
    EXPECT_FALSE(streams.contains(L"Data"));
    const ByteVector& main = streams.at(L"WordDocument");
    const ByteVector& table = streams.at(L"1Table");
    EXPECT_EQ(main.size(), 4096u);
    EXPECT_EQ(Hex("ECA5C100"), ByteVector(main.begin(), main.begin() + 4));
    EXPECT_EQ(ReadLE16(main, 1024), 13);
    // The text of one character is followed by zeros up to the first page, a CHPX page.
    const uint32_t binFc = At32(main, FibFcOffset(FibTable::PlcfBteChpx));
    ASSERT_EQ(At32(main, FibLcbOffset(FibTable::PlcfBteChpx)), 12u);
    EXPECT_EQ(At32(table, binFc + 8), 3u); // page 3: at byte 1536
    EXPECT_EQ(At32(main, 1536), 1024u);
    EXPECT_EQ(At32(main, FibLcbOffset(FibTable::PlcfSed)), 20u);
    EXPECT_EQ(At32(main, FibLcbOffset(FibTable::Clx)), 21u);
    EXPECT_EQ(At32(main, FibLcbOffset(FibTable::Dop)), 500u);
    const uint32_t cbMac = At32(main, FibOffset::kMac);
    EXPECT_EQ(cbMac, 1536u + 3 * 512 + 50);
    for (int i = 0; i < kFibTableCount; ++i)
    {
        const uint32_t fc = At32(main, FibFcOffset(static_cast<FibTable>(i)));
        const uint32_t lcb = At32(main, FibLcbOffset(static_cast<FibTable>(i)));
        if (lcb != 0)
        {
            EXPECT_LE(uint64_t{fc} + lcb, table.size()) << "table " << i;
        }
    }
}

TEST_F(WordSaveTest, APictureGoesToTheDataStreamWithItsOwnBytes)
{
    const std::optional<ByteVector> read = ReadFileBytes(L"tests\\filters\\word\\fixtures\\dot.png");
    ASSERT_TRUE(read);
    const ByteVector& png = *read;
    CTavoWordDoc& document = page.document;
    const int id = document.GetPictures().AddPicture(CopyToGlobalMemory(png), PictureType::Png, PictureUse::Document);
    ASSERT_NE(id, 0);
    std::unique_ptr<CPictureFrame> frame = document.NewPictureFrame();
    frame->SetPictureId(id);
    frame->SetRect({0, 0, 2000, 1500});
    frame->SetPlacement(FramePlacement::Inline);
    CLine& line = *document.GetFirstLine();
    CCharCell anchor = MakeCharCell(document.GetCharFormats(), 0, 0, CellKind::Anchor);
    anchor.SetObject(document, std::move(frame));
    line.GetCells().InsertAt(0, anchor);
    line.SetFlag(LineFlag::HasAnchors);

    const StreamMap streams = ReadStreams(Save(L"picture.doc"));
    ASSERT_TRUE(streams.contains(L"Data"));
    const ByteVector& main = streams.at(L"WordDocument");
    EXPECT_TRUE(ReadLE16(main, FibOffset::kFlags) & static_cast<uint16_t>(FibFlag::HasPic));
    EXPECT_EQ(ReadLE16(main, 1024), 1); // the picture character
    const ByteVector& data = streams.at(L"Data");
    // The descriptor: its length covers the drawing records, the size is the frame's, the picture is a shape.
    const uint32_t lcb = ReadLE32(data, 0);
    EXPECT_EQ(ReadLE16(data, 4), 68);
    EXPECT_EQ(ReadLE16(data, 6), 0x64);
    EXPECT_EQ(ReadLE16(data, 28), 2000);
    EXPECT_EQ(ReadLE16(data, 30), 1500);
    ASSERT_LE(lcb, data.size());
    const auto found = std::search(data.begin(), data.begin() + lcb, png.begin(), png.end());
    ASSERT_NE(found, data.begin() + lcb);
    EXPECT_EQ(static_cast<size_t>(data.begin() + lcb - found), png.size()) << "the picture ends the records";
    if (HasOffice())
    {
        // An independent reader shows it at the frame's size: 2000 x 1500 twips are 133 x 100 pixels.
        const std::optional<std::string> html = ReadWithOffice(folder, L"picture.doc", "html", L".html");
        ASSERT_TRUE(html);
        EXPECT_NE(html->find("width=\"133\" height=\"100\""), std::string::npos) << *html;
    }
}

TEST_F(WordSaveTest, TextBoxesFiguresAutoshapesAndGroupsComeBackWithTheirText)
{
    ASSERT_TRUE(page.PutHtml(
        L"<p>Before the drawing</p><!--[if gte vml 1]><v:rect style=\"position:absolute;margin-left:100;"
        L"margin-top:50;width:200;height:100;z-index:0\"><v:textbox>Boxed words</v:textbox></v:rect><![endif]-->"
        L"<p>Between</p><!--[if gte vml 1]><v:group style=\"position:absolute;margin-left:100;margin-top:200;"
        L"width:200;height:100;z-index:1\" coordsize=\"3000,1500\"><v:shapetype id=\"t5\" coordsize=\"21600,21600\" "
        L"o:spt=\"5\" path=\"m10800,0l21600,21600,0,21600xe\"></v:shapetype><v:shape type=\"#t5\" "
        L"fillcolor=yellow style=\"position:absolute;left:0;top:0;width:1500;height:1500;z-index:0\">"
        L"<v:textbox>Tri</v:textbox></v:shape><v:line from=\"1500,0\" to=\"3000,1500\" strokecolor=blue "
        L"style=\"position:absolute;z-index:1\"><v:stroke endarrow=block/></v:line></v:group><![endif]-->"
        L"<p>After the drawing</p>"));
    CTavoWordDoc& document = page.document;
    CPage& first = *document.GetBodyPages().GetPage(1);
    std::unique_ptr<CFrame> ellipse =
        page.engine.CreateEllipseFrame(first, CRect(7000, 3000, 10000, 4500), document.GetDrawDefaults());
    ASSERT_TRUE(ellipse && ellipse->GetFigure());
    ellipse->GetFigure()->SetFillColor(RGB(255, 0, 0));
    page.engine.PlaceFrame(first, std::move(ellipse), FramePlacement::Floating, PositionBase::Page);
    constexpr int kDiamond = 4;
    std::unique_ptr<CFrame> diamond =
        page.engine.CreateAutoshapeFrame(first, CRect(4000, 5000, 6000, 6000), kDiamond, document.GetDrawDefaults());
    ASSERT_TRUE(diamond && diamond->GetShape());
    diamond->GetShape()->SetFillColor(RGB(0, 0, 255));
    page.engine.PlaceFrame(first, std::move(diamond), FramePlacement::Floating, PositionBase::Page);

    const CFrame* boxBefore = nullptr;
    for (const CFrame& frame : document.GetFloatingFrames())
        if (frame.IsTextBox() && frame.GetShapeType() == 1)
            boxBefore = &frame;
    ASSERT_TRUE(boxBefore);
    const PositionBase boxBase = boxBefore->GetPositionBase();
    CSize triangleSize, arrowSize;
    for (const CFrame& frame : document.GetFloatingFrames())
        if (frame.IsGroup())
        {
            triangleSize = frame.GetMembers()->GetHead()->GetRect().Size();
            arrowSize = frame.GetMembers()->GetHead()->GetNext()->GetRect().Size();
        }
    const CPoint boxOffset = boxBefore->GetOffset();

    const CString path = Save(L"drawing.doc");
    CDocBody body;
    CTavoWordDoc scratch;
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(path, scratch));
    const std::vector<const CFrame*> frames = AllFrames(body.GetFloatingFrames());
    const auto find = [&](auto&& test) -> const CFrame* {
        const auto found = std::ranges::find_if(frames, test);
        return found == frames.end() ? nullptr : *found;
    };
    const CCharFormatTable& formats = body.GetCharFormats();
    const CFrame* box = find([&](const CFrame* f) { return TextOf(*f, formats) == L"Boxed words"; });
    ASSERT_TRUE(box) << "the text box keeps its text";
    EXPECT_TRUE(box->IsTextBox());
    EXPECT_EQ(box->GetPositionBase(), boxBase);
    EXPECT_EQ(box->GetOffset(), boxOffset) << "placed from where it was placed";
    const CFrame* group = find([](const CFrame* f) { return f->IsGroup(); });
    ASSERT_TRUE(group);
    ASSERT_TRUE(group->GetMembers());
    ASSERT_EQ(group->GetMembers()->GetCount(), 2);
    const CFrame& triangle = *group->GetMembers()->GetHead();
    EXPECT_EQ(triangle.GetShapeType(), 5);
    EXPECT_EQ(TextOf(triangle, formats), L"Tri");
    EXPECT_EQ(triangle.GetRect().Size(), triangleSize) << "the members keep their sizes";
    const CFrame& arrow = *triangle.GetNext();
    ASSERT_TRUE(arrow.Is(CFrameType::Line) && arrow.GetFigure());
    EXPECT_NE(arrow.GetFigure()->GetLine().GetEndArrow(), ArrowType::None);
    EXPECT_EQ(arrow.GetRect().Size(), arrowSize);
    EXPECT_EQ(arrow.GetFigure()->GetLine().GetColor(), RGB(0, 0, 255));
    const CFrame* oval = find([](const CFrame* f) { return f->GetShapeType() == 3; });
    ASSERT_TRUE(oval) << "the ellipse comes back as an elliptic shape";
    EXPECT_EQ(oval->GetRect().Size(), CSize(3000, 1500));
    EXPECT_EQ(oval->GetShape()->GetFill().GetColor(), RGB(255, 0, 0));
    const CFrame* shape = find([&](const CFrame* f) { return f->GetShapeType() == kDiamond; });
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->GetShape()->GetFill().GetColor(), RGB(0, 0, 255));
    EXPECT_EQ(shape->GetRect().Size(), CSize(2000, 1000));
    // The stories of the boxes are not text of the body.
    const std::wstring text = BodyText(body);
    EXPECT_NE(text.find(L"After the drawing"), std::wstring::npos);
    EXPECT_EQ(text.find(L"Boxed"), std::wstring::npos);

    if (!HasOffice())
        GTEST_SKIP() << "LibreOffice is not installed: no independent reader to check the saved file with";
    const std::optional<std::string> flat = ReadWithOffice(folder, L"drawing.doc", "fodt", L".fodt");
    ASSERT_TRUE(flat);
    for (const char* part : {">Boxed words<", ">Tri<", "<draw:g ", "After the drawing"})
        EXPECT_NE(flat->find(part), std::string::npos) << part << "\n" << *flat;
}

// The engine anchors an object drawn over a text box in the box's text, where the file has no drawing.
TEST_F(WordSaveTest, AnObjectDrawnOverATextBoxKeepsItsPlace)
{
    ASSERT_TRUE(page.PutHtml(
        L"<p>Before the box</p><!--[if gte vml 1]><v:rect style=\"position:absolute;margin-left:100;"
        L"margin-top:50;width:200;height:100;z-index:0\"><v:textbox>Boxed words</v:textbox></v:rect><![endif]-->"
        L"<p>After the box</p>"));
    CTavoWordDoc& document = page.document;
    CPage& first = *document.GetBodyPages().GetPage(1);
    const CRect place(4000, 3000, 7000, 4500);
    std::unique_ptr<CFrame> ellipse = page.engine.CreateEllipseFrame(first, place, document.GetDrawDefaults());
    ASSERT_TRUE(ellipse && ellipse->GetFigure());
    ellipse->GetFigure()->SetFillColor(RGB(255, 0, 0));
    const CFrame* drawn = ellipse.get();
    page.engine.PlaceFrame(first, std::move(ellipse), FramePlacement::Floating, PositionBase::Page);
    const CLine* anchor = drawn->GetAnchorLine();
    ASSERT_TRUE(anchor && anchor->GetFrame());
    ASSERT_TRUE(anchor->GetFrame()->IsTextBox()) << "the ellipse is anchored in the box's text";
    const CRect placed = drawn->GetRect();

    const CString path = Save(L"overbox.doc");
    CDocBody body;
    CTavoWordDoc scratch;
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(path, scratch));
    const std::vector<const CFrame*> frames = AllFrames(body.GetFloatingFrames());
    const CCharFormatTable& formats = body.GetCharFormats();
    const auto box =
        std::ranges::find_if(frames, [&](const CFrame* f) { return TextOf(*f, formats) == L"Boxed words"; });
    ASSERT_NE(box, frames.end()) << "the box keeps its text";
    EXPECT_TRUE((*box)->IsTextBox());
    const auto oval = std::ranges::find_if(frames, [](const CFrame* f) { return f->GetShapeType() == 3; });
    ASSERT_NE(oval, frames.end()) << "the ellipse is saved";
    EXPECT_EQ((*oval)->GetPositionBase(), PositionBase::Page);
    EXPECT_EQ((*oval)->GetOffset(), placed.TopLeft()) << "at its place on the page";
    EXPECT_EQ((*oval)->GetRect().Size(), placed.Size());
    ASSERT_TRUE((*oval)->GetShape());
    EXPECT_EQ((*oval)->GetShape()->GetFill().GetColor(), RGB(255, 0, 0));
    const std::wstring text = BodyText(body);
    EXPECT_NE(text.find(L"After the box"), std::wstring::npos);
    EXPECT_EQ(text.find(L"Boxed"), std::wstring::npos);

    if (!HasOffice())
        GTEST_SKIP() << "LibreOffice is not installed: no independent reader to check the saved file with";
    const std::optional<std::string> flat = ReadWithOffice(folder, L"overbox.doc", "fodt", L".fodt");
    ASSERT_TRUE(flat);
    EXPECT_NE(flat->find(">Boxed words<"), std::string::npos) << *flat;
    EXPECT_NE(flat->find("draw:type=\"ellipse\""), std::string::npos) << *flat;
}

TEST_F(WordSaveTest, ABoxKeepsItsSizeOrFollowsItsTextAndKeepsItsTextDirectionAndLayer)
{
    ASSERT_TRUE(page.PutHtml(
        L"<p>Two boxes</p><!--[if gte vml 1]><v:rect style=\"position:absolute;margin-left:100;margin-top:50;"
        L"width:200;height:100;z-index:0\"><v:textbox>Growing down</v:textbox></v:rect><![endif]-->"
        L"<!--[if gte vml 1]><v:rect style=\"position:absolute;margin-left:100;margin-top:200;width:200;height:100;"
        L"z-index:1\"><v:textbox>Fixed across</v:textbox></v:rect><![endif]--><p>After</p>"));
    CTavoWordDoc& document = page.document;
    const CCharFormatTable& formats = document.GetCharFormats();
    for (CFrame& frame : document.GetFloatingFrames())
    {
        const bool growing = TextOf(frame, formats) == L"Growing down";
        frame.SetFlag(FrameFlag::AutoHeight | FrameFlag::AutoWidth, growing);
        frame.SetDirection(growing ? TextDirection::Vertical : TextDirection::Horizontal);
        frame.SetInsets(CRect(144, 72, 144, 72));
    }
    // The fixed box stands behind the text.
    for (CFrame& frame : document.GetFloatingFrames())
        frame.SetFlag(FrameFlag::BehindText, TextOf(frame, formats) == L"Fixed across");
    const CString path = Save(L"boxes.doc");
    CDocBody body;
    CTavoWordDoc scratch;
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(path, scratch));
    int seen = 0;
    for (const CFrame& frame : body.GetFloatingFrames())
    {
        const std::wstring text = TextOf(frame, body.GetCharFormats());
        if (text != L"Growing down" && text != L"Fixed across")
            continue;
        ++seen;
        const bool growing = text == L"Growing down";
        EXPECT_EQ(frame.HasFlag(FrameFlag::AutoHeight), growing) << text;
        EXPECT_EQ(frame.IsVertical(), growing) << text;
        EXPECT_EQ(frame.HasFlag(FrameFlag::BehindText), !growing) << text;
    }
    EXPECT_EQ(seen, 2);

    if (!HasOffice())
        GTEST_SKIP() << "LibreOffice is not installed: no independent reader to check the saved file with";
    const std::optional<std::string> flat = ReadWithOffice(folder, L"boxes.doc", "fodt", L".fodt");
    ASSERT_TRUE(flat);
    // Each box's style names its writing mode.
    const auto styleOf = [&](std::string_view text) {
        const size_t at = flat->find(text);
        const size_t frame = flat->rfind("<draw:frame draw:style-name=\"", at);
        if (at == std::string::npos || frame == std::string::npos)
            return std::string();
        const size_t from = frame + std::string_view("<draw:frame draw:style-name=\"").size();
        const std::string name = flat->substr(from, flat->find('"', from) - from);
        const size_t style = flat->find("<style:style style:name=\"" + name + "\"");
        return style == std::string::npos ? std::string()
                                          : flat->substr(style, flat->find("</style:style>", style) - style);
    };
    const std::string vertical = styleOf("Growing down");
    const std::string horizontal = styleOf("Fixed across");
    ASSERT_FALSE(vertical.empty() || horizontal.empty()) << *flat;
    EXPECT_NE(vertical.find("style:writing-mode=\"tb-rl\""), std::string::npos) << vertical;
    EXPECT_EQ(horizontal.find("tb-rl"), std::string::npos) << horizontal;
    EXPECT_NE(horizontal.find("style:run-through=\"background\""), std::string::npos) << horizontal;
    EXPECT_EQ(vertical.find("style:run-through=\"background\""), std::string::npos) << vertical;
}

TEST_F(WordSaveTest, PolygonsPatternsDashesAndDepthSurviveASave)
{
    ASSERT_TRUE(page.PutHtml(L"<p>Figures float here.</p>"));
    CTavoWordDoc& document = page.document;
    CPage& first = *document.GetBodyPages().GetPage(1);
    const CPoint points[] = {{2000, 3000}, {4000, 3500}, {2500, 4000}};
    std::unique_ptr<CFrame> poly =
        page.engine.CreatePolyFrame(first, points, PolyOptions{true}, document.GetDrawDefaults());
    ASSERT_TRUE(poly && poly->GetFigure());
    poly->GetFigure()->GetLine().SetLineType(LineType::Dash);
    poly->GetFigure()->GetFill().SetPattern(5);
    poly->GetFigure()->GetFill().SetColor(RGB(0, 128, 0));
    const CSize polySize = poly->GetRect().Size();
    page.engine.PlaceFrame(first, std::move(poly), FramePlacement::Floating, PositionBase::Page);
    std::unique_ptr<CFrame> cube =
        page.engine.CreateAutoshapeFrame(first, CRect(5000, 3000, 7000, 5000), 1, document.GetDrawDefaults());
    ASSERT_TRUE(cube && cube->GetShape());
    CShape3DProps& solid = cube->GetShape()->Create3DProps();
    solid.flags = kShape3DOn;
    solid.backwardDepth = 228600;
    cube->GetShape()->Create3DStyle().rotationX = 20;
    cube->GetShape()->GetLine().SetLineType(LineType::Double);
    cube->GetShape()->Update3D(cube->GetRect());
    page.engine.PlaceFrame(first, std::move(cube), FramePlacement::Floating, PositionBase::Page);
    std::unique_ptr<CFrame> triangle =
        page.engine.CreateAutoshapeFrame(first, CRect(2000, 6000, 4000, 7000), 5, document.GetDrawDefaults());
    ASSERT_TRUE(triangle && triangle->FlipVertical());
    ASSERT_TRUE(triangle->GetShape()->GetMirrors().mirroredVertical);
    page.engine.PlaceFrame(first, std::move(triangle), FramePlacement::Floating, PositionBase::Page);

    const CString path = Save(L"figures.doc");
    CDocBody body;
    CTavoWordDoc scratch;
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(path, scratch));
    const std::vector<const CFrame*> frames = AllFrames(body.GetFloatingFrames());
    const auto polygon = std::ranges::find_if(frames, [](const CFrame* f) { return f->Is(CFrameType::Polygon); });
    ASSERT_NE(polygon, frames.end());
    const auto& figure = static_cast<const CDrawPoly&>(*(*polygon)->GetFigure());
    EXPECT_TRUE(figure.IsClosed());
    EXPECT_EQ(figure.GetVertices().size(), 3u);
    EXPECT_EQ((*polygon)->GetRect().Size(), polySize);
    EXPECT_EQ(figure.GetLine().GetLineType(), LineType::Dash);
    EXPECT_EQ(figure.GetFill().GetType(), FillType::Pattern);
    EXPECT_EQ(figure.GetFill().GetPattern(), 5);
    EXPECT_EQ(figure.GetFill().GetColor(), RGB(0, 128, 0));
    const auto solidBack = std::ranges::find_if(frames, [](const CFrame* f) { return f->GetShapeType() == 1; });
    ASSERT_NE(solidBack, frames.end());
    const CShape& shape = *(*solidBack)->GetShape();
    ASSERT_TRUE(shape.Get3DProps() && shape.Get3DStyle());
    EXPECT_TRUE(shape.Is3D());
    EXPECT_EQ(shape.Get3DProps()->backwardDepth, 228600);
    EXPECT_EQ(shape.Get3DStyle()->rotationX, 20);
    EXPECT_EQ(shape.GetLine().GetLineType(), LineType::Double);
    const auto upsideDown = std::ranges::find_if(frames, [](const CFrame* f) { return f->GetShapeType() == 5; });
    ASSERT_NE(upsideDown, frames.end());
    EXPECT_TRUE((*upsideDown)->GetShape()->GetMirrors().mirroredVertical);
    EXPECT_FALSE((*upsideDown)->GetShape()->GetMirrors().mirroredHorizontal);
}

TEST_F(WordSaveTest, APictureInAnOvalComesBackInItsOval)
{
    ASSERT_TRUE(page.PutHtml(L"<p>A picture in an oval floats here.</p>"));
    const std::optional<ByteVector> png = ReadFileBytes(L"tests\\filters\\word\\fixtures\\dot.png");
    ASSERT_TRUE(png);
    CTavoWordDoc& document = page.document;
    const int id = document.GetPictures().AddPicture(CopyToGlobalMemory(*png), PictureType::Png, PictureUse::Document);
    std::unique_ptr<CPictureFrame> picture = document.NewPictureFrame();
    picture->SetPictureId(id);
    const CRect rect(3000, 3000, 5000, 4500);
    picture->SetRect(rect);
    picture->SetShape(CreateShape(ShapeType::Ellipse, rect));
    picture->SetOwner(document.GetBodyPages().GetPage(1));
    page.engine.PlaceFrame(*document.GetBodyPages().GetPage(1), std::move(picture), FramePlacement::Floating,
                           PositionBase::Page);

    const CString path = Save(L"oval.doc");
    CDocBody body;
    CTavoWordDoc scratch;
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(path, scratch));
    const std::vector<const CFrame*> frames = AllFrames(body.GetFloatingFrames());
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0]->IsPicture());
    EXPECT_EQ(frames[0]->GetShapeType(), 3);
    EXPECT_EQ(frames[0]->GetRect().Size(), rect.Size());
}

TEST_F(WordSaveTest, AHorizontalRuleIsSavedAsALineAndTheDocumentKeepsNoneOfIt)
{
    ASSERT_TRUE(page.PutHtml(L"<p>Above the rule</p><hr><p>Below the rule</p>"));
    const int framesBefore = page.document.GetFloatingFrames().GetCount();
    const CString path = Save(L"rule.doc");
    EXPECT_EQ(page.document.GetFloatingFrames().GetCount(), framesBefore);
    CDocBody body;
    CTavoWordDoc scratch;
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(path, scratch));
    const std::vector<const CFrame*> frames = AllFrames(body.GetFloatingFrames());
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0]->Is(CFrameType::Line));
    EXPECT_EQ(frames[0]->GetFigure()->GetLine().GetColor(), RGB(128, 128, 128));
    EXPECT_GT(frames[0]->GetWidth(), 5000);
    EXPECT_NE(BodyText(body).find(L"Below the rule"), std::wstring::npos);

    // Without pictures the drawing group holds no picture store: its cluster record and colours, then the label.
    const StreamMap streams = ReadStreams(path);
    const ByteVector& main = streams.at(L"WordDocument");
    const ByteVector& table = streams.at(L"1Table");
    const uint32_t drawing = At32(main, FibFcOffset(FibTable::DggInfo));
    ASSERT_LE(drawing + 8u, table.size());
    EXPECT_EQ(ReadLE16(table, drawing + 2), 0xF000);
    const uint32_t groupLength = At32(table, drawing + 4);
    EXPECT_EQ(groupLength, 8u + 24 + 8 + 16);
    EXPECT_EQ(ReadLE16(table, drawing + 8 + 2), 0xF006);
    EXPECT_EQ(ReadLE16(table, drawing + 8 + 32 + 2), 0xF11E);
    EXPECT_EQ(table[drawing + 8 + groupLength], 0) << "the label of the main drawing";
    EXPECT_EQ(ReadLE16(table, drawing + 8 + groupLength + 1 + 2), 0xF002);
}

TEST_F(WordSaveTest, AWideShadedRowGoesToTheDataStreamAndStaysWhole)
{
    std::wstring html = L"<table border=1><tr>";
    for (int i = 0; i < 30; ++i)
        html += L"<td bgcolor=#00ff00>c" + std::to_wstring(i) + L"</td>";
    html += L"</tr></table><p>end</p>";
    ASSERT_TRUE(page.PutHtml(html));
    const StreamMap streams = ReadStreams(Save(L"wide.doc"));
    ASSERT_TRUE(streams.contains(L"Data")) << "the row's properties do not fit a page";
    if (!HasOffice())
        GTEST_SKIP() << "LibreOffice is not installed: no independent reader to check the saved file with";
    std::optional<std::string> html2 = ReadWithOffice(folder, L"wide.doc", "html", L".html");
    ASSERT_TRUE(html2);
    const std::string read = Squeezed(*html2);
    EXPECT_NE(read.find("c29"), std::string::npos);
    size_t cells = 0;
    for (size_t at = 0; (at = read.find("#00ff00", at)) != std::string::npos; ++at)
        ++cells;
    EXPECT_GE(cells, 30u) << read;
}

// The last paragraph of a cell keeps Korean words whole after a save, as a paragraph of the text does.
TEST_F(WordSaveTest, ACellsLastParagraphKeepsKoreanWordsWhole)
{
    ASSERT_TRUE(page.PutHtml(L"<table border=1><tr><td>가나 다라</td><td>마바</td></tr></table><p>end</p>"));
    const auto firstCell = [](const CFrameList& frames) -> CTableCell* {
        for (const CFrame& frame : frames)
            if (const CTable* table = frame.GetTable())
                for (CTableCell& cell : table->Cells())
                    return &cell;
        return nullptr;
    };
    CTableCell* cell = firstCell(page.document.GetFloatingFrames());
    ASSERT_TRUE(cell);
    CLine& line = *cell->GetLines().GetHead();
    CParaFormat format = page.document.GetParaFormats().GetAt(line.GetParaFormatIndex());
    format.flags.Set(ParaFlag::KeepKoreanWords);
    line.SetParaFormatIndex(page.document.GetParaFormats().FindOrAdd(format));

    const CString path = Save(L"cellwrap.doc");
    CDocBody body;
    CTavoWordDoc scratch;
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(path, scratch));
    const CTableCell* read = firstCell(body.GetFloatingFrames());
    ASSERT_TRUE(read);
    const CLine& first = *read->GetLines().GetHead();
    EXPECT_TRUE(body.GetParaFormats().GetAt(first.GetParaFormatIndex()).flags.Has(ParaFlag::KeepKoreanWords));
}

// A cell's diagonal lines go out with its row and come back on the same cells, each on its own side.
TEST_F(WordSaveTest, CellDiagonalsComeBackOnTheirCells)
{
    ASSERT_TRUE(page.PutHtml(L"<table border=1><tr><td>down</td><td>up</td><td>both</td></tr></table><p>end</p>"));
    const auto cellsOf = [](const CFrameList& frames) {
        std::vector<CTableCell*> cells;
        for (const CFrame& frame : frames)
            if (const CTable* table = frame.GetTable())
                for (CTableCell& cell : table->Cells())
                    cells.push_back(&cell);
        return cells;
    };
    const CCellBorder red(RGB(255, 0, 0), LineType::Solid, 20);
    const CCellBorder blue(RGB(0, 0, 255), LineType::Dash, 40);
    std::vector<CCellDiagonals> lines(3);
    lines[0].down = red;
    lines[0].shown = Diagonal::Down;
    lines[1].up = blue;
    lines[1].shown = Diagonal::Up;
    lines[2].down = blue;
    lines[2].up = red;
    lines[2].shown = Diagonal::Down | Diagonal::Up;
    const std::vector<CTableCell*> cells = cellsOf(page.document.GetFloatingFrames());
    ASSERT_EQ(cells.size(), 3u);
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i]->SetDiagonals(lines[i]);

    const CString path = Save(L"diagonals.doc");
    CDocBody body;
    CTavoWordDoc scratch;
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(path, scratch));
    const std::vector<CTableCell*> read = cellsOf(body.GetFloatingFrames());
    ASSERT_EQ(read.size(), 3u);
    for (size_t i = 0; i < read.size(); ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_TRUE(read[i]->GetDiagonals());
        const CCellDiagonals& back = *read[i]->GetDiagonals();
        EXPECT_EQ(back.shown, lines[i].shown);
        for (const Diagonal which : {Diagonal::Down, Diagonal::Up})
        {
            if (lines[i].shown.Has(which))
            {
                EXPECT_EQ(back[which], lines[i][which]);
            }
        }
    }
}

// A row holds at most 63 cells in the file: a wider one goes out as several rows, every cell with its text.
TEST_F(WordSaveTest, ARowOfMoreCellsThanTheFileHoldsKeepsEveryCell)
{
    constexpr int kCells = 70;
    constexpr int kWrittenRowCells = 63;
    std::wstring html = L"<table border=1><tr>";
    for (int i = 0; i < kCells; ++i)
        html += L"<td>w" + std::to_wstring(i) + L"</td>";
    html += L"</tr></table><p>end</p>";
    ASSERT_TRUE(page.PutHtml(html));
    const CString path = Save(L"widerow.doc");
    CDocBody body;
    CTavoWordDoc scratch;
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(path, scratch));
    std::vector<std::wstring> texts;
    for (const CFrame& frame : body.GetFloatingFrames())
        if (const CTable* table = frame.GetTable())
            for (const CTableCell& cell : table->Cells())
                if (cell.HasFrame())
                    texts.push_back(TextOf(cell.GetFrame(), body.GetCharFormats()));
    std::vector<std::wstring> expected;
    for (int i = 0; i < kCells; ++i)
    {
        expected.push_back(L"w" + std::to_wstring(i));
        // The first row of the file ends where the cells of the second begin: an empty cell, with no border but
        // the row's right one, completes it up to the table's right edge.
        if (i + 1 == kWrittenRowCells)
            expected.emplace_back();
    }
    EXPECT_EQ(texts, expected);

    if (!HasOffice())
        GTEST_SKIP() << "LibreOffice is not installed: no independent reader to check the saved file with";
    const std::optional<std::string> read = ReadWithOffice(folder, L"widerow.doc");
    ASSERT_TRUE(read);
    size_t at = 0;
    for (int i = 0; i < kCells; ++i)
    {
        const std::string cell = "w" + std::to_string(i) + "\n";
        at = read->find(cell, at);
        ASSERT_NE(at, std::string::npos) << cell << *read;
        at += cell.size();
    }
}

TEST_F(WordSaveTest, OurReaderOpensWhatIsSaved)
{
    ASSERT_TRUE(page.PutHtml(L"<p>First <b>bold</b> line</p><p align=center>한글 둘째</p>"));
    const CString path = Save(L"two.doc");
    CComPtr<IStorage> storage;
    ASSERT_TRUE(SUCCEEDED(StgOpenStorage(path.c_str(), nullptr, STGM_PRIORITY, nullptr, 0, storage.Receive())));
    CWordPropertySet properties;
    CWordParser parser(*storage, properties);
    ASSERT_TRUE(parser.Open());
    EXPECT_GT(parser.GetStoryLength(WordStory::Main), 20);
}

// The sides that have a line, cell by cell in reading order: "t" top, "l" left, "b" bottom, "r" right.
std::vector<std::string> DrawnSides(const CTable& table)
{
    std::vector<const CTableCell*> cells;
    for (const CTableCell& cell : table.Cells())
        cells.push_back(&cell);
    std::ranges::stable_sort(cells, [](const CTableCell* a, const CTableCell* b) {
        return std::pair(a->GetTop(), a->GetLeft()) < std::pair(b->GetTop(), b->GetLeft());
    });
    std::vector<std::string> sides;
    for (const CTableCell* cell : cells)
    {
        const CCellBorders& borders = cell->GetBorders();
        std::string drawn;
        for (const auto& [name, border] : {std::pair{'t', &borders.top}, std::pair{'l', &borders.left},
                                           std::pair{'b', &borders.bottom}, std::pair{'r', &borders.right}})
        {
            if (border->type != LineType::None && border->color != kNoColor && border->width > 0)
                drawn += name;
        }
        sides.push_back(drawn);
    }
    return sides;
}

TEST_F(WordSaveTest, ABoxAroundATableWithAMergedCellKeepsItsSides)
{
    // A box of thick lines and nothing inside it, the last row's first two cells merged.
    const std::wstring line = L"solid black 4.5pt";
    const auto cell = [&](std::wstring_view sides, std::wstring_view text, bool wide = false) {
        std::wstring style;
        for (const auto& [side, name] :
             {std::pair{L't', L"top"}, std::pair{L'l', L"left"}, std::pair{L'b', L"bottom"}, std::pair{L'r', L"right"}})
            style += std::wstring(L"border-") + name + L":" +
                     (sides.find(side) != std::wstring_view::npos ? line : L"none") + L";";
        return std::wstring(wide ? L"<td colspan=2" : L"<td") + L" width=189 style=\"" + style + L"\">" +
               std::wstring(text) + L"</td>";
    };
    ASSERT_TRUE(page.PutHtml(L"<table cellspacing=0 style=\"border-collapse:collapse\"><tr>" + cell(L"tl", L"Item") +
                             cell(L"t", L"Quantity") + cell(L"tr", L"Price") + L"</tr><tr>" + cell(L"l", L"Gadgets") +
                             cell(L"", L"400") + cell(L"r", L"1,200") + L"</tr><tr>" + cell(L"lb", L"Total", true) +
                             cell(L"br", L"1,200") + L"</tr></table>"));
    const std::vector<std::string> expected = {"tl", "t", "tr", "l", "", "r", "lb", "br"};

    const CString path = Save(L"box.doc");
    CDocBody body;
    CTavoWordDoc scratch;
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(path, scratch));
    const CTable* table = nullptr;
    for (const CFrame& frame : body.GetFloatingFrames())
        table = table ? table : frame.GetTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(DrawnSides(*table), expected);
}

TEST_F(WordSaveTest, AnIndependentReaderReadsTextFormatsAndTables)
{
    if (!HasOffice())
        GTEST_SKIP() << "LibreOffice is not installed: no independent reader to check the saved file with";
    std::wstring html = L"<p>Plain and <b>bold</b> and <i>italic</i> text</p><p style='text-indent:20pt'>한글 문단</p>"
                        L"<table border=1><tr><td rowspan=2>a1</td><td bgcolor=#ff0000>b1</td></tr>"
                        L"<tr><td>b2</td></tr><tr><td>a3</td><td>b3</td></tr></table>"
                        L"<ul><li>dot one<li>dot two</ul><p>between</p><ol><li>first<li>second</ol>"
                        L"<p>After the table</p>";
    // Enough text for several formatted pages.
    for (int i = 0; i < 60; ++i)
        html += L"<p>Paragraph <b>" + std::to_wstring(i) + L"</b> <i>with</i> <u>mixed</u> formats</p>";
    ASSERT_TRUE(page.PutHtml(html));
    Save(L"rich.doc");
    const std::optional<std::string> text = ReadWithOffice(folder, L"rich.doc");
    ASSERT_TRUE(text) << "LibreOffice did not convert the file";
    EXPECT_NE(text->find("Plain and bold and italic text"), std::string::npos) << *text;
    EXPECT_NE(text->find("한글 문단"), std::string::npos);
    EXPECT_NE(text->find("a1"), std::string::npos);
    EXPECT_NE(text->find("1. first"), std::string::npos);
    EXPECT_NE(text->find("2. second"), std::string::npos);
    EXPECT_NE(text->find("\nbetween\n"), std::string::npos) << "a list runs on";
    EXPECT_NE(text->find("b2"), std::string::npos);
    EXPECT_NE(text->find("After the table"), std::string::npos);
    EXPECT_NE(text->find("Paragraph 59 with mixed formats"), std::string::npos);
}
// A reader that lacks a face chooses another by the font entry: an installed Korean face says that it covers
// Korean, a Latin one that it covers Latin.
TEST_F(WordSaveTest, EachFontEntrySaysWhichCodePagesItsFaceCovers)
{
    ASSERT_TRUE(page.PutHtml(L"<p><span style=\"font-family:굴림\">가나다</span> <span "
                             L"style=\"font-family:Arial\">abc</span></p>"));
    const StreamMap streams = ReadStreams(Save(L"fonts.doc"));
    ASSERT_TRUE(streams.contains(L"1Table"));
    const ByteVector& main = streams.at(L"WordDocument");
    const ByteVector& table = streams.at(L"1Table");
    const uint32_t fc = At32(main, FibFcOffset(FibTable::SttbfFfn));
    const uint32_t lcb = At32(main, FibLcbOffset(FibTable::SttbfFfn));
    ASSERT_LE(uint64_t{fc} + lcb, table.size());
    // Each entry: cbFfnM1, then 39 bytes whose last eight are the code page bits, then the name.
    constexpr size_t kCodePagesAt = 32;
    constexpr uint32_t kLatin1 = 0x1, kKorean = 0x80000;
    std::map<std::wstring, uint32_t> codePages;
    for (size_t at = fc + 4; at < fc + lcb && at + 40 <= table.size(); at += size_t{table[at]} + 1)
    {
        std::wstring name;
        for (size_t c = at + 40; c + 1 < at + table[at] + 1 && (table[c] | table[c + 1]); c += 2)
            name += static_cast<wchar_t>(table[c] | table[c + 1] << 8);
        codePages[name] = At32(table, at + kCodePagesAt);
    }
    ASSERT_TRUE(codePages.contains(L"굴림") && codePages.contains(L"Arial"));
    EXPECT_TRUE(codePages[L"굴림"] & kKorean) << std::hex << codePages[L"굴림"];
    EXPECT_TRUE(codePages[L"Arial"] & kLatin1) << std::hex << codePages[L"Arial"];
}

TEST_F(WordSaveTest, EachNumberedListKeepsItsNumberStyleAndCountsAlone)
{
    static constexpr NumberingStyle kStyles[] = {NumberingStyle::HangulSyllable,   NumberingStyle::HangulInitial,
                                                 NumberingStyle::CjkDigit,         NumberingStyle::CircledNumber,
                                                 NumberingStyle::KoreanNumberWord, NumberingStyle::Decimal};
    std::wstring html;
    for (size_t i = 0; i < std::size(kStyles); ++i)
        html += L"<ol><li>item " + std::to_wstring(i) + L"a<li>item " + std::to_wstring(i) + L"b</ol><p>plain " +
                std::to_wstring(i) + L"</p>";
    ASSERT_TRUE(page.PutHtml(html));
    // Each run of listed paragraphs gets a list of its own, with the next style.
    CListDefArray& defs = page.document.GetListDefs();
    size_t runs = 0;
    bool inList = false;
    for (CLine* line = page.document.GetFirstLine(); line; line = line->GetNext())
    {
        const int list = line->GetListDefNumber();
        if (list > 0 && !inList && runs < std::size(kStyles))
        {
            CListDef def = *defs.GetDef(list - 1);
            def.GetLevel(0)->style = kStyles[runs++];
            const int added = defs.Add(std::move(def)) + 1;
            for (CLine* member = line; member && member->GetListDefNumber() == list; member = member->GetNext())
                member->SetListDefNumber(added);
        }
        inList = line->GetListDefNumber() > 0;
    }
    ASSERT_EQ(runs, std::size(kStyles));
    Save(L"lists.doc");

    // Our import reads each list back with its own style.
    CTavoWordDoc reopened;
    ASSERT_TRUE(reopened.OpenByType(folder.PathOf(L"lists.doc"), DocFileType::Word));
    std::vector<NumberingStyle> read;
    std::vector<int> seen;
    for (const auto& bodyPage : reopened.GetBodyPages())
        for (const CFrame& frame : bodyPage->GetBodyFrames())
            if (frame.GetLines())
                for (const CLine& line : *frame.GetLines())
                {
                    const int list = line.GetListDefNumber();
                    if (list > 0 && std::ranges::find(seen, list) == seen.end())
                    {
                        seen.push_back(list);
                        read.push_back(reopened.GetListDefs().GetDef(list - 1)->GetLevel(0)->style);
                    }
                }
    EXPECT_EQ(read, std::vector<NumberingStyle>(std::begin(kStyles), std::end(kStyles)));
    if (!HasOffice())
        GTEST_SKIP() << "LibreOffice is not installed: no independent reader to check the saved file with";
    // The last list starts at one again, after five lists before it.
    const std::optional<std::string> text = ReadWithOffice(folder, L"lists.doc");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("1. item 5a"), std::string::npos) << *text;
    EXPECT_NE(text->find("2. item 5b"), std::string::npos) << *text;
}

TEST_F(WordSaveTest, ATableAfterAListBeginsItsOwnParagraphAndEndsTheList)
{
    ASSERT_TRUE(page.PutHtml(L"<ul><li>dot one<li>dot two</ul><table border=1><tr><td>cell text</td></tr></table>"
                             L"<p>after the table</p>"));
    Save(L"listtable.doc");
    CTavoWordDoc reopened;
    ASSERT_TRUE(reopened.OpenByType(folder.PathOf(L"listtable.doc"), DocFileType::Word));
    std::map<std::wstring, int> listOf; // each body paragraph's text, and its list
    for (const auto& bodyPage : reopened.GetBodyPages())
        for (const CFrame& frame : bodyPage->GetBodyFrames())
            if (frame.GetLines())
                for (const CLine& line : *frame.GetLines())
                {
                    std::wstring text;
                    for (const CCharCell& cell : line.GetCells())
                        if (cell.IsText(reopened.GetCharFormats()) && cell.code >= L' ')
                            text += cell.code;
                    listOf[text] = line.GetListDefNumber();
                }
    ASSERT_TRUE(listOf.contains(L"after the table"));
    EXPECT_EQ(listOf[L"after the table"], 0) << "the list has ended";
    const auto dotTwo =
        std::ranges::find_if(listOf, [](const auto& entry) { return entry.first.ends_with(L"dot two"); });
    ASSERT_NE(dotTwo, listOf.end()) << "the listed paragraph ends before the table";
    EXPECT_NE(dotTwo->second, 0);
    if (!HasOffice())
        GTEST_SKIP() << "LibreOffice is not installed: no independent reader to check the saved file with";
    const std::optional<std::string> read = ReadWithOffice(folder, L"listtable.doc");
    ASSERT_TRUE(read);
    EXPECT_NE(read->find("dot two\n"), std::string::npos) << *read;
    EXPECT_NE(read->find("\ncell text"), std::string::npos) << *read;
    EXPECT_NE(read->find("\nafter the table"), std::string::npos) << *read;
}

// A cell with a gradient fill keeps the colour the gradient starts with, as a solid fill keeps its colour.
TEST_F(WordSaveTest, AShadedCellKeepsItsColour)
{
    ASSERT_TRUE(page.PutHtml(L"<table border=1><tr><td bgcolor=#ff0000>solid</td><td bgcolor=#0000ff>gradient</td>"
                             L"</tr></table><p>end</p>"));
    const auto cellFills = [](const CFrameList& frames) {
        std::vector<CFillStyle*> fills;
        for (const CFrame& frame : frames)
            if (const CTable* table = frame.GetTable())
                for (CTableCell& cell : table->Cells())
                    fills.push_back(cell.GetFrame().GetShape() ? &cell.GetFrame().GetShape()->GetFill() : nullptr);
        return fills;
    };
    const std::vector<CFillStyle*> given = cellFills(page.document.GetFloatingFrames());
    ASSERT_EQ(given.size(), 2u);
    ASSERT_TRUE(given[0] && given[1]);
    given[1]->SetType(FillType::Gradient);
    const CString path = Save(L"shaded.doc");
    CDocBody body;
    CTavoWordDoc scratch;
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(path, scratch));
    const std::vector<CFillStyle*> read = cellFills(body.GetFloatingFrames());
    ASSERT_EQ(read.size(), 2u);
    const COLORREF expected[] = {RGB(255, 0, 0), RGB(0, 0, 255)};
    for (size_t i = 0; i < read.size(); ++i)
    {
        ASSERT_TRUE(read[i]) << i;
        EXPECT_EQ(read[i]->GetColor(), expected[i]) << i;
    }
}

// An empty list paragraph that ends a cell keeps its number, and the list of the next cell keeps its own bullet.
TEST_F(WordSaveTest, AnEmptyListParagraphAtTheEndOfACellKeepsItsNumber)
{
    ASSERT_TRUE(page.PutHtml(L"<table border=1><tr><td><ol><li>one<li></ol></td><td><ul><li>two</ul></td></tr></table>"
                             L"<p>end</p>"));
    // The number of each listed paragraph of each cell as it shows, without the tab or blank after it.
    const auto numbersOf = [](const CTavoWordDoc& document) {
        const CCharFormatTable& formats = document.GetCharFormats();
        std::vector<std::vector<std::wstring>> cells;
        for (const CFrame& frame : document.GetFloatingFrames())
            if (const CTable* table = frame.GetTable())
                for (const CTableCell& cell : table->Cells())
                {
                    std::vector<std::wstring>& numbers = cells.emplace_back();
                    for (const CLine& line : cell.GetLines())
                    {
                        std::wstring number;
                        for (const CCharCell& character : line.GetCells())
                            if (formats.GetAt(character.formatIndex).flags.Has(CellFlag::ListNumber) &&
                                character.code != L'\t' && character.code != L' ')
                                number += GetCellTextCode(character, formats, document.GetFonts());
                        if (!number.empty())
                            numbers.push_back(number);
                    }
                }
        return cells;
    };
    const std::vector<std::vector<std::wstring>> expected{{L"1.", L"2."}, {L"\u25CF"}};
    ASSERT_EQ(numbersOf(page.document), expected);
    Save(L"cellist.doc");
    CTavoWordDoc reopened;
    ASSERT_TRUE(reopened.OpenByType(folder.PathOf(L"cellist.doc"), DocFileType::Word));
    EXPECT_EQ(numbersOf(reopened), expected);
}

// Square wrapping that leaves only a sliver between an object and a margin keeps the text out of the sliver; an
// object elsewhere keeps the distances that the file gives it.
TEST_F(WordSaveTest, AnObjectASliverFromTheMarginsKeepsTheTextOutOfTheSlivers)
{
    CTavoWordDoc& document = page.document;
    CPage& first = *document.GetBodyPages().GetPage(1);
    const CColumnSet& columns = first.GetColumns();
    const int left = columns.leftMargin + 144;
    const int right = first.GetPaperWidth() - columns.rightMargin - 100;
    const CRect margins(50, 40, 50, 40);
    for (const CRect& box : {CRect(left, 2000, right, 3000), CRect(left + 2000, 5000, right - 2000, 6000)})
    {
        std::unique_ptr<CFrame> frame = page.engine.CreateRectangleFrame(first, box, document.GetDrawDefaults(), false);
        ASSERT_TRUE(frame);
        CFrame& placed = page.engine.PlaceFrame(first, std::move(frame), FramePlacement::Floating, PositionBase::Page);
        placed.SetRect(box);
        placed.SetWrapMode(WrapMode::Around);
        placed.SetMargins(margins);
    }
    const CString path = Save(L"sliver.doc");
    CDocBody body;
    CTavoWordDoc scratch;
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(path, scratch));
    std::map<int, CRect> byTop;
    for (const CFrame* frame : AllFrames(body.GetFloatingFrames()))
        byTop[frame->GetRect().top] = frame->GetMargins();
    ASSERT_EQ(byTop.size(), 2u);
    // 144 and 100 twips become 816 and 567.
    EXPECT_EQ(byTop.begin()->second, CRect(MulDiv(144, 14400, 2540), 40, MulDiv(100, 14400, 2540), 40));
    EXPECT_EQ(byTop.rbegin()->second, margins);
}

// A drawn rectangle holds no text: the file gives it no text id and no text box story, as other writers do for a
// shape without text, while a drawn shape, which takes text, gets both.
TEST_F(WordSaveTest, OnlyAShapeThatTakesTextGetsATextIdAndAStory)
{
    CTavoWordDoc& document = page.document;
    CPage& first = *document.GetBodyPages().GetPage(1);
    const CDrawDefaults& style = document.GetDrawDefaults();
    constexpr int kRectangle = 1;
    constexpr int kDiamond = 4;
    constexpr int kTextIdProperty = 128;
    std::unique_ptr<CFrame> rectangle =
        page.engine.CreateRectangleFrame(first, CRect(3000, 2000, 6000, 3000), style, false);
    std::unique_ptr<CFrame> diamond =
        page.engine.CreateAutoshapeFrame(first, CRect(3000, 4000, 6000, 5000), kDiamond, style);
    ASSERT_TRUE(rectangle && rectangle->GetFigure() && diamond && diamond->GetLines());
    page.engine.PlaceFrame(first, std::move(rectangle), FramePlacement::Floating, PositionBase::Page);
    page.engine.PlaceFrame(first, std::move(diamond), FramePlacement::Floating, PositionBase::Page);
    const CString path = Save(L"textless.doc");

    CComPtr<IStorage> storage;
    ASSERT_TRUE(SUCCEEDED(
        StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, storage.Receive())));
    CWordPropertySet properties;
    CWordParser parser(*storage, properties);
    ASSERT_TRUE(parser.Open());
    std::vector<const CEscherShapeRecord*> shapes;
    const auto collect = [&](const auto& self, const std::vector<std::unique_ptr<CEscherShapeRecord>>& list) -> void {
        for (const std::unique_ptr<CEscherShapeRecord>& shape : list)
        {
            if (shape && !shape->background)
                shapes.push_back(shape.get());
            if (shape && shape->children)
                self(self, *shape->children);
        }
    };
    collect(collect, parser.shapes);
    const auto ofType = [&](int type) -> const CEscherShapeRecord* {
        const auto found =
            std::ranges::find_if(shapes, [&](const CEscherShapeRecord* s) { return s->shapeType == type; });
        return found == shapes.end() ? nullptr : *found;
    };
    const auto hasStory = [&](const CEscherShapeRecord& shape) {
        return std::ranges::any_of(parser.textBoxes,
                                   [&](const CWordFtxbxs& box) { return box.language == shape.shapeId; });
    };
    const CEscherShapeRecord* drawnRectangle = ofType(kRectangle);
    const CEscherShapeRecord* drawnDiamond = ofType(kDiamond);
    ASSERT_TRUE(drawnRectangle && drawnDiamond);
    EXPECT_FALSE(drawnRectangle->FindProperty(kTextIdProperty));
    EXPECT_FALSE(hasStory(*drawnRectangle));
    EXPECT_TRUE(drawnDiamond->FindProperty(kTextIdProperty));
    EXPECT_TRUE(hasStory(*drawnDiamond));
}

// A letter with a heading, a list of bold numbers, a table and a picture in its text, saved and opened again.
TEST_F(WordSaveTest, AnOrdinaryLetterComesBackAsItWas)
{
    ASSERT_TRUE(page.PutHtml(L"<h1>Letter head</h1><p>Dear reader,</p><ol><li>first<li>second</ol>"
                             L"<table border=1><tr><td>a1</td><td>b1</td></tr></table><p>After the table</p>"));
    CTavoWordDoc& document = page.document;
    CCharFormatTable& formats = document.GetCharFormats();
    for (CLine* line = document.GetFirstLine(); line; line = line->GetNextInFlow())
        for (CCharCell& cell : line->GetCells())
        {
            CCharFormat format = formats.GetAt(cell.formatIndex);
            if (!format.flags.Has(CellFlag::ListNumber))
                continue;
            format.attributes.Set(CharAttr::Bold);
            cell.formatIndex = static_cast<uint16_t>(formats.FindOrAdd(format));
        }
    const std::optional<ByteVector> png = ReadFileBytes(L"tests\\filters\\word\\fixtures\\dot.png");
    ASSERT_TRUE(png);
    const int id = document.GetPictures().AddPicture(CopyToGlobalMemory(*png), PictureType::Png, PictureUse::Document);
    std::unique_ptr<CPictureFrame> picture = document.NewPictureFrame();
    picture->SetPictureId(id);
    picture->SetRect({0, 0, 2000, 1500});
    picture->SetPlacement(FramePlacement::Inline);
    ASSERT_FALSE(picture->GetFigure()) << "the editor's picture has no border";
    CCharCell anchor = MakeCharCell(formats, 0, 0, CellKind::Anchor);
    anchor.SetObject(document, std::move(picture));
    document.GetFirstLine()->GetCells().InsertAt(0, anchor);
    document.GetFirstLine()->SetFlag(LineFlag::HasAnchors);
    Save(L"letter.doc");

    CTavoWordDoc reopened;
    ASSERT_TRUE(reopened.OpenByType(folder.PathOf(L"letter.doc"), DocFileType::Word));
    const CCharFormatTable& read = reopened.GetCharFormats();
    std::vector<std::wstring> paragraphs;
    int numbers = 0, boldNumbers = 0;
    for (CLine* line = reopened.GetFirstLine(); line; line = line->GetNextInFlow())
    {
        std::wstring text;
        for (const CCharCell& cell : line->GetCells())
        {
            const CCharFormat& format = read.GetAt(cell.formatIndex);
            if (format.flags.Has(CellFlag::ListNumber))
            {
                ++numbers;
                boldNumbers += format.Has(CharAttr::Bold);
            }
            else if (cell.GetKind(read) == CellKind::Anchor)
            {
                const CFrame* object = cell.GetObjectFrame(reopened);
                text += object && object->IsTable() ? L'T' : L'#';
            }
            else if (cell.IsText(read) && cell.code != kParagraphEndCode)
                text += cell.code;
        }
        if (line->GetLastCell() && line->GetLastCell()->IsParagraphEnd())
            paragraphs.push_back(text);
    }
    EXPECT_GT(numbers, 0);
    EXPECT_EQ(boldNumbers, numbers) << "the numbers stay bold";
    const auto table = std::ranges::find(paragraphs, L"T");
    ASSERT_NE(table, paragraphs.end());
    ASSERT_NE(table + 1, paragraphs.end());
    EXPECT_EQ(table[1], L"After the table") << "no empty paragraph after the table";
    const std::vector<const CFrame*> frames = AllFrames(reopened.GetFloatingFrames());
    const auto found = std::ranges::find_if(frames, [](const CFrame* f) { return f->IsPicture(); });
    ASSERT_NE(found, frames.end());
    EXPECT_FALSE((*found)->GetFigure()) << "the picture gains no border";

    if (!HasOffice())
        GTEST_SKIP() << "LibreOffice is not installed: no independent reader to check the saved file with";
    const std::optional<std::string> text = ReadWithOffice(folder, L"letter.doc");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("b1\nAfter the table"), std::string::npos) << *text;
    const std::optional<std::string> flat = ReadWithOffice(folder, L"letter.doc", "fodt", L".fodt");
    ASSERT_TRUE(flat);
    // The list's number style is bold.
    const size_t style = flat->find("style:name=\"WW8Num1z0\"");
    ASSERT_NE(style, std::string::npos) << *flat;
    const std::string numberStyle = flat->substr(style, flat->find("</style:style>", style) - style);
    EXPECT_NE(numberStyle.find("fo:font-weight=\"bold\""), std::string::npos) << numberStyle;
}

// Word files of our own fixtures, opened and saved again.
class WordResaveTest : public CEditorHostTest
{
protected:
    CTavoWordDoc document;
};

TEST_F(WordResaveTest, HeadersAndFootersKeepTheirTextAndPageNumberFields)
{
    if (!HasOffice())
        GTEST_SKIP() << "LibreOffice is not installed: no independent reader to check the saved file with";
    ASSERT_TRUE(document.OpenByType(L"tests\\filters\\word\\fixtures\\headers.doc", DocFileType::Word));
    {
        const CScopedValue current(g_pCurrentDoc, &document);
        ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"headers.doc"), document, nullptr));
    }
    std::optional<std::string> html = ReadWithOffice(folder, L"headers.doc", "html", L".html");
    ASSERT_TRUE(html);
    html = Squeezed(*html);
    EXPECT_NE(html->find("Odd head"), std::string::npos) << *html;
    EXPECT_NE(html->find("<sdfield type=PAGE"), std::string::npos) << *html;
    EXPECT_NE(html->find("Third page."), std::string::npos) << *html;
}

// Words in faces missing here (a sans serif, a fixed-pitch and a serif face) keep their faces through a .doc and the
// editor's own format, and each still draws in an installed face of its kind.
TEST_F(WordResaveTest, AMissingFaceKeepsItsNameThroughEverySaveAndDrawsInAFaceOfItsKind)
{
    const struct
    {
        const wchar_t* face;
        BYTE pitchAndFamily;
        BYTE mask;
    } cases[] = {
        {L"Absent Grotesque", FF_SWISS, 0xF0},
        {L"Absent Plain", FIXED_PITCH, 0x03},
        {L"Absent Book", FF_ROMAN, 0xF0},
    };
    const auto expectFaces = [&](const CTavoWordDoc& opened, const char* how) {
        const CFontTable& fonts = opened.GetFonts();
        for (const auto& test : cases)
        {
            const auto entry =
                std::ranges::find_if(fonts, [&](const CFontEntry& font) { return font.GetFaceName() == test.face; });
            ASSERT_NE(entry, fonts.end()) << how << ": " << test.face;
            const LOGFONTW drawn = fonts.GetLogFont(static_cast<int>(entry - fonts.begin()), {.height = 20});
            const CFontEntry* shown = GetSystemFontList().FindInstalled(drawn.lfFaceName);
            ASSERT_TRUE(shown) << how << ": " << test.face << " draws in " << drawn.lfFaceName;
            EXPECT_EQ(shown->logFont.lfPitchAndFamily & test.mask, test.pitchAndFamily)
                << how << ": " << test.face << " draws in " << drawn.lfFaceName;
        }
    };
    ASSERT_TRUE(document.OpenByType(L"tests\\filters\\word\\fixtures\\facekinds.doc", DocFileType::Word));
    expectFaces(document, "opened");
    {
        const CScopedValue current(g_pCurrentDoc, &document);
        ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"saved.doc"), document, nullptr));
    }
    ASSERT_TRUE(document.DoSave(folder.PathOf(L"saved.tvd"), false));

    CTavoWordDoc word;
    ASSERT_TRUE(word.OpenByType(folder.PathOf(L"saved.doc"), DocFileType::Word));
    expectFaces(word, "saved as .doc");
    CTavoWordDoc native;
    ASSERT_TRUE(native.OpenFile(folder.PathOf(L"saved.tvd")));
    expectFaces(native, "saved in the editor's format");
}

// Word's own hyphens are written as Word's codes and come back as they were read.
TEST_F(WordResaveTest, OptionalAndNonBreakingHyphensComeBack)
{
    ASSERT_TRUE(document.OpenByType(L"tests\\filters\\word\\fixtures\\glyphs.doc", DocFileType::Word));
    {
        const CScopedValue current(g_pCurrentDoc, &document);
        ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"glyphs.doc"), document, nullptr));
    }
    CTavoWordDoc reopened;
    ASSERT_TRUE(reopened.OpenByType(folder.PathOf(L"glyphs.doc"), DocFileType::Word));
    std::wstring text;
    for (const CCharCell& cell : reopened.GetFirstLine()->GetCells())
        text += cell.code;
    EXPECT_NE(text.find(L"Hyphen\u00ADation and co\u2011operate."), std::wstring::npos);
}

TEST_F(WordResaveTest, AFloatingPictureIsPlacedByTheDrawing)
{
    ASSERT_TRUE(document.OpenByType(L"tests\\filters\\word\\fixtures\\shapes.doc", DocFileType::Word));
    {
        const CScopedValue current(g_pCurrentDoc, &document);
        ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"shapes.doc"), document, nullptr));
    }
    const StreamMap streams = ReadStreams(folder.PathOf(L"shapes.doc"));
    const ByteVector& main = streams.at(L"WordDocument");
    EXPECT_NE(At32(main, FibLcbOffset(FibTable::DggInfo)), 0u);
    // The picture and the text box, each at its anchor.
    EXPECT_EQ(At32(main, FibLcbOffset(FibTable::PlcSpaMom)), 4u * 3 + 2 * 26);
    if (!HasOffice())
        GTEST_SKIP() << "LibreOffice is not installed: no independent reader to check the saved file with";
    const std::optional<std::string> html = ReadWithOffice(folder, L"shapes.doc", "html", L".html");
    ASSERT_TRUE(html);
    EXPECT_NE(html->find("<img"), std::string::npos) << *html;
}

TEST_F(WordResaveTest, EachNoteKeepsItsOwnText)
{
    if (!HasOffice())
        GTEST_SKIP() << "LibreOffice is not installed: no independent reader to check the saved file with";
    ASSERT_TRUE(document.OpenByType(L"tests\\filters\\word\\fixtures\\endnotes.doc", DocFileType::Word));
    {
        const CScopedValue current(g_pCurrentDoc, &document);
        ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"notes.doc"), document, nullptr));
    }
    std::optional<std::string> html = ReadWithOffice(folder, L"notes.doc", "html", L".html");
    ASSERT_TRUE(html);
    const std::string read = Squeezed(*html);
    for (const char* text : {"First foot text.", "Second foot text.", "The end note text.", "Second paragraph"})
        EXPECT_NE(read.find(text), std::string::npos) << text << "\n" << read;
    EXPECT_NE(read.find("sdendnote1"), std::string::npos) << "the endnote is one" << read;
    EXPECT_NE(read.find("sdfootnote2"), std::string::npos) << "two footnotes" << read;
}

// A note's number stands apart from its text by one space or tab: a text that has one keeps it as it is, one that
// has none gets a space at its first save, and no later save adds another.
TEST_F(WordResaveTest, ANotesTextStaysAsItWasAfterEverySave)
{
    const auto notesText = [](CTavoWordDoc& opened) {
        std::wstring text;
        for (const auto& page : opened.GetBodyPages())
        {
            for (const CFrame& frame : page->GetBodyFrames())
                text += TextOf(frame, opened.GetCharFormats());
            for (const CFrame& frame : page->GetPageFrames())
                if (frame.GetType() == CFrameType::NoteArea)
                    text += TextOf(frame, opened.GetCharFormats());
        }
        return text;
    };
    // The notes of `endnotes` begin with their text, those of `glyphs` with a tab.
    for (const auto& [name, separated] : {std::pair(L"endnotes", false), std::pair(L"glyphs", true)})
    {
        const std::wstring original = std::wstring(L"tests\\filters\\word\\fixtures\\") + name + L".doc";
        ASSERT_TRUE(document.OpenByType(original.c_str(), DocFileType::Word)) << name;
        std::vector<std::wstring> texts = {notesText(document)};
        for (const wchar_t* saved : {L"first.doc", L"second.doc"})
        {
            {
                const CScopedValue current(g_pCurrentDoc, &document);
                ASSERT_TRUE(CWordFilter::Export(folder.PathOf(saved), document, nullptr)) << name;
            }
            ASSERT_TRUE(document.OpenByType(folder.PathOf(saved), DocFileType::Word)) << name;
            texts.push_back(notesText(document));
        }
        EXPECT_EQ(texts[1], texts[2]) << name;
        if (separated)
        {
            EXPECT_EQ(texts[0], texts[1]) << name;
        }
    }
}

// A table that begins its cell is saved as the cell's first paragraphs: no empty paragraph comes before it.
TEST_F(WordResaveTest, ATableAtTheStartOfACellStaysThere)
{
    const auto holder = [](CTavoWordDoc& opened) -> const CTableCell* {
        const CTable* outer = nullptr;
        for (const CFrame& frame : opened.GetFloatingFrames())
            if (frame.GetTable())
                outer = frame.GetTable();
        return outer && outer->GetRowCount() == 1 ? outer->GetRowAt(0)->GetCellAt(1) : nullptr;
    };
    const auto startsWithTable = [](const CTableCell& cell, const CCharFormatTable& formats) {
        const CCharCell* first = cell.GetLines().GetHead() ? cell.GetLines().GetHead()->GetFirstCell() : nullptr;
        return first && first->GetKind(formats) == CellKind::Anchor;
    };
    ASSERT_TRUE(document.OpenByType(L"tests\\filters\\word\\fixtures\\leading.doc", DocFileType::Word));
    const CTableCell* cell = holder(document);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(startsWithTable(*cell, document.GetCharFormats()));
    const int lines = cell->GetLines().GetCount();
    {
        const CScopedValue current(g_pCurrentDoc, &document);
        ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"leading.doc"), document, nullptr));
    }
    ASSERT_TRUE(document.OpenByType(folder.PathOf(L"leading.doc"), DocFileType::Word));
    cell = holder(document);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(startsWithTable(*cell, document.GetCharFormats()));
    EXPECT_EQ(cell->GetLines().GetCount(), lines);
}

// A row that a page break cuts is one row of the file: the cell's text stays whole, before the cells beside it.
TEST_F(WordResaveTest, ARowCutByAPageIsSavedAsOneRow)
{
    ASSERT_TRUE(document.OpenByType(L"tests\\filters\\word\\fixtures\\tall.doc", DocFileType::Word));
    int parts = 0;
    for (const CFrame& frame : document.GetFloatingFrames())
        parts += frame.GetTable() != nullptr;
    ASSERT_GE(parts, 2) << "the row is cut";
    {
        const CScopedValue current(g_pCurrentDoc, &document);
        ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"tall.doc"), document, nullptr));
    }
    const StreamMap streams = ReadStreams(folder.PathOf(L"tall.doc"));
    ASSERT_TRUE(streams.contains(L"WordDocument"));
    const ByteVector& main = streams.at(L"WordDocument");
    std::wstring text;
    for (size_t at = 1024; at + 1 < main.size() && text.size() < 4096; at += 2)
        text += static_cast<wchar_t>(main[at] | main[at + 1] << 8);
    EXPECT_NE(text.find(L"Line 89 of the tall cell.\rLine 90 of the tall cell.\ashort\a\alast row"), std::wstring::npos)
        << "one row, its cells in order";
    EXPECT_EQ(text.find(L"short\a\aLine"), std::wstring::npos) << "no second row for the cut part";
}

// A row of an exact height keeps it, and one of a least height still grows with its text.
TEST_F(WordResaveTest, ARowKeepsAnExactHeight)
{
    const auto rows = [](CTavoWordDoc& opened) {
        std::vector<std::pair<bool, int>> fixed;
        for (const CFrame& frame : opened.GetFloatingFrames())
            if (const CTable* table = frame.GetTable())
                for (int r = 0; r < table->GetRowCount(); ++r)
                {
                    const CTableCell* cell = table->GetRowAt(r)->GetCellAt(0);
                    fixed.emplace_back(cell && cell->HasFlag(TableCellFlag::FixedHeight),
                                       cell ? cell->GetBottom() - cell->GetTop() : 0);
                }
        return fixed;
    };
    ASSERT_TRUE(document.OpenByType(L"tests\\filters\\word\\fixtures\\exact.doc", DocFileType::Word));
    const std::vector<std::pair<bool, int>> before = rows(document);
    ASSERT_EQ(before.size(), 2u);
    ASSERT_TRUE(before[0].first);
    ASSERT_FALSE(before[1].first);
    {
        const CScopedValue current(g_pCurrentDoc, &document);
        ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"exact.doc"), document, nullptr));
    }
    ASSERT_TRUE(document.OpenByType(folder.PathOf(L"exact.doc"), DocFileType::Word));
    EXPECT_EQ(rows(document), before);
}

// A shape that stands in line is saved with the drawing, in its paragraph, and keeps its text.
TEST_F(WordResaveTest, AShapeInLineIsSavedWithItsText)
{
    const auto inlineShapes = [](CTavoWordDoc& opened) {
        std::vector<std::wstring> texts;
        for (const CFrame* frame : AllFrames(opened.GetFloatingFrames()))
            if (frame->GetShape() && !frame->IsPicture() && !frame->IsTable())
                texts.push_back(TextOf(*frame, opened.GetCharFormats()));
        return texts;
    };
    ASSERT_TRUE(document.OpenByType(L"tests\\filters\\word\\fixtures\\inlinebox.doc", DocFileType::Word));
    // The file's rectangle floats; in the editor it is set in line with the text.
    int placed = 0;
    for (CFrame& frame : document.GetFloatingFrames())
        if (frame.GetShape() && !frame.IsPicture())
        {
            frame.SetPlacement(FramePlacement::Inline);
            ++placed;
        }
    ASSERT_EQ(placed, 1);
    ASSERT_EQ(inlineShapes(document), std::vector<std::wstring>{L"In line"});
    {
        const CScopedValue current(g_pCurrentDoc, &document);
        ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"inlinebox.doc"), document, nullptr));
    }
    ASSERT_TRUE(document.OpenByType(folder.PathOf(L"inlinebox.doc"), DocFileType::Word));
    EXPECT_EQ(inlineShapes(document), std::vector<std::wstring>{L"In line"});
    if (!HasOffice())
        GTEST_SKIP() << "LibreOffice is not installed: no independent reader to check the saved file with";
    const std::optional<std::string> text = ReadWithOffice(folder, L"inlinebox.doc");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("Above the shape."), std::string::npos) << *text;
}

TEST_F(WordResaveTest, AnIndependentReaderFindsTheTextOfOpenedFilesAfterSaving)
{
    if (!HasOffice())
        GTEST_SKIP() << "LibreOffice is not installed: no independent reader to check the saved files with";
    for (const wchar_t* name : {L"basic", L"rich", L"headers", L"picture", L"sections"})
    {
        const std::wstring original = std::wstring(L"tests\\filters\\word\\fixtures\\") + name + L".doc";
        ASSERT_TRUE(document.OpenByType(original.c_str(), DocFileType::Word)) << name;
        CopyFileW(original.c_str(), folder.PathOf(std::wstring(name) + L".doc").c_str(), FALSE);
        const std::wstring saved = std::wstring(name) + L"-saved.doc";
        {
            const CScopedValue current(g_pCurrentDoc, &document);
            ASSERT_TRUE(CWordFilter::Export(folder.PathOf(saved), document, nullptr)) << name;
        }
        const std::optional<std::string> before = ReadWithOffice(folder, std::wstring(name) + L".doc");
        const std::optional<std::string> after = ReadWithOffice(folder, saved);
        ASSERT_TRUE(before && after) << name;
        std::istringstream lines(*before);
        for (std::string line; std::getline(lines, line);)
        {
            if (!line.empty())
            {
                EXPECT_NE(after->find(line), std::string::npos) << name << ": " << line << "\n" << *after;
            }
        }
    }
}
TEST_F(WordResaveTest, OurImportReadsTheSavedTextAndTheDocumentStaysAsItWas)
{
    for (const wchar_t* name : {L"rich", L"headers", L"sections"})
    {
        const std::wstring original = std::wstring(L"tests\\filters\\word\\fixtures\\") + name + L".doc";
        ASSERT_TRUE(document.OpenByType(original.c_str(), DocFileType::Word)) << name;
        ASSERT_TRUE(document.DoSave(folder.PathOf(L"before.tvd"), false));
        {
            const CScopedValue current(g_pCurrentDoc, &document);
            ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"saved.doc"), document, nullptr)) << name;
        }
        ASSERT_TRUE(document.DoSave(folder.PathOf(L"after.tvd"), false));
        EXPECT_EQ(folder.Read(L"before.tvd"), folder.Read(L"after.tvd")) << name;

        CDocBody first, second;
        CTavoWordDoc scratch;
        ASSERT_TRUE(CWordFilter(first, nullptr).Import(original.c_str(), scratch)) << name;
        ASSERT_TRUE(CWordFilter(second, nullptr).Import(folder.PathOf(L"saved.doc"), scratch)) << name;
        const auto text = [](CDocBody& body) {
            std::wstring text;
            for (const auto& page : body.GetBodyPages())
                for (const CFrame& frame : page->GetBodyFrames())
                    if (frame.GetLines())
                        for (const CLine& line : *frame.GetLines())
                            for (const CCharCell& cell : line.GetCells())
                                if (cell.IsText(body.GetCharFormats()) && cell.code != kParagraphEndCode)
                                    text += cell.code;
            return text;
        };
        EXPECT_EQ(text(first), text(second)) << name;
    }
}

TEST_F(WordResaveTest, ShapesOfHeadersFootersAndTableCellsStayShapes)
{
    ASSERT_TRUE(document.OpenByType(L"tests\\filters\\word\\fixtures\\furniture.doc", DocFileType::Word));
    {
        const CScopedValue current(g_pCurrentDoc, &document);
        ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"furniture.doc"), document, nullptr));
    }
    const StreamMap streams = ReadStreams(folder.PathOf(L"furniture.doc"));
    const ByteVector& main = streams.at(L"WordDocument");
    // The header's box and rectangle and the footer's picture are anchored in the header stories, once for the three
    // pages of the one section; the cell's box in the main text.
    EXPECT_EQ(At32(main, FibLcbOffset(FibTable::PlcSpaHdr)), 4u * 4 + 3 * 26);
    EXPECT_EQ(At32(main, FibLcbOffset(FibTable::PlcSpaMom)), 4u * 2 + 26);
    EXPECT_NE(At32(main, FibLcbOffset(FibTable::PlcfHdrtxbxTxt)), 0u);

    CDocBody body;
    CTavoWordDoc scratch;
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(folder.PathOf(L"furniture.doc"), scratch));
    const std::vector<const CFrame*> frames = AllFrames(body.GetFloatingFrames());
    const CCharFormatTable& formats = body.GetCharFormats();
    for (const wchar_t* text : {L"Header box", L"Cell box"})
    {
        const auto box = std::ranges::find_if(frames, [&](const CFrame* f) { return TextOf(*f, formats) == text; });
        ASSERT_NE(box, frames.end()) << text;
        EXPECT_TRUE((*box)->IsTextBox());
    }
    EXPECT_TRUE(std::ranges::any_of(frames, [](const CFrame* f) { return f->IsPicture() && f->IsFloating(); }));
    EXPECT_TRUE(std::ranges::any_of(frames, [](const CFrame* f) {
        return f->GetShape() && f->GetShape()->GetFill().GetColor() == RGB(255, 0, 0);
    })) << "the header's red rectangle";
    const CPage& first = *body.GetBodyPages().GetPage(1);
    ASSERT_TRUE(first.GetHeaderFrame());
    EXPECT_EQ(TextOf(*first.GetHeaderFrame(), formats), L"Head line") << "the box's text is not the header's";
    // The header's paragraph keeps its end, and with it its own format.
    const CLine* head = first.GetHeaderFrame()->GetFirstLine();
    ASSERT_TRUE(head && head->GetLastCell());
    EXPECT_TRUE(head->GetLastCell()->IsParagraphEnd());
    EXPECT_EQ(body.GetParaFormats().GetAt(static_cast<uint16_t>(head->GetParaFormatIndex())).alignment,
              ParaAlign::Left);

    if (!HasOffice())
        GTEST_SKIP() << "LibreOffice is not installed: no independent reader to check the saved file with";
    const std::optional<std::string> flat = ReadWithOffice(folder, L"furniture.doc", "fodt", L".fodt");
    ASSERT_TRUE(flat);
    const auto part = [&](const char* open, const char* close) {
        const size_t from = flat->find(open);
        const size_t to = flat->find(close, from);
        return from == std::string::npos || to == std::string::npos ? std::string() : flat->substr(from, to - from);
    };
    const std::string header = part("<style:header>", "</style:header>");
    EXPECT_NE(header.find("<draw:text-box"), std::string::npos) << header;
    EXPECT_NE(header.find("Header box"), std::string::npos) << header;
    const auto count = [](const std::string& text, std::string_view what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(header, "<draw:frame") + count(header, "<draw:custom-shape"), 2u) << "the box and the rectangle";
    EXPECT_NE(part("<style:footer>", "</style:footer>").find("<draw:image"), std::string::npos) << *flat;
    const std::string table = part("<table:table ", "</table:table>");
    EXPECT_NE(table.find("<draw:text-box"), std::string::npos) << table;
    EXPECT_NE(table.find("Cell box"), std::string::npos) << table;
}

TEST_F(WordResaveTest, HeadersAndFootersKeepTheirDistancesFromTheEdges)
{
    ASSERT_TRUE(document.OpenByType(L"tests\\filters\\word\\fixtures\\headers.doc", DocFileType::Word));
    CPage& page = *document.GetBodyPages().GetPage(1);
    for (const int header : {page.GetHeaderOptions().edgeDistance, 600})
    {
        page.GetHeaderOptions().edgeDistance = header;
        page.GetFooterOptions().edgeDistance = header + 100;
        {
            const CScopedValue current(g_pCurrentDoc, &document);
            ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"edges.doc"), document, nullptr));
        }
        CDocBody body;
        CTavoWordDoc scratch;
        ASSERT_TRUE(CWordFilter(body, nullptr).Import(folder.PathOf(L"edges.doc"), scratch));
        const CPage& read = *body.GetBodyPages().GetPage(1);
        EXPECT_EQ(read.GetHeaderOptions().edgeDistance, header);
        EXPECT_EQ(read.GetFooterOptions().edgeDistance, header + 100);
    }
}

TEST_F(WordResaveTest, ARuleInAHeaderIsALineOfTheHeadersDrawing)
{
    ASSERT_TRUE(document.OpenByType(L"tests\\filters\\word\\fixtures\\headers.doc", DocFileType::Word));
    CFrame* header = document.GetBodyPages().GetPage(1)->GetHeaderFrame();
    ASSERT_TRUE(header && header->GetFirstLine());
    CCharCellArray& cells = header->GetFirstLine()->GetCells();
    cells.InsertAt(0, CCharCell{cells[0].formatIndex, kHorizontalRuleCode});
    {
        const CScopedValue current(g_pCurrentDoc, &document);
        ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"rule.doc"), document, nullptr));
    }
    const ByteVector& main = ReadStreams(folder.PathOf(L"rule.doc")).at(L"WordDocument");
    EXPECT_EQ(At32(main, FibLcbOffset(FibTable::PlcSpaHdr)), 4u * 2 + 26);
    EXPECT_EQ(At32(main, FibLcbOffset(FibTable::PlcSpaMom)), 0u);
    CDocBody body;
    CTavoWordDoc scratch;
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(folder.PathOf(L"rule.doc"), scratch));
    const std::vector<const CFrame*> frames = AllFrames(body.GetFloatingFrames());
    EXPECT_TRUE(std::ranges::any_of(frames, [](const CFrame* f) { return f->Is(CFrameType::Line); }));
}

// An object of a header that stands behind the text, such as a watermark, stays behind it.
TEST_F(WordResaveTest, AnObjectBehindAHeadersTextStaysBehindIt)
{
    ASSERT_TRUE(document.OpenByType(L"tests\\filters\\word\\fixtures\\headers.doc", DocFileType::Word));
    CPage& first = *document.GetBodyPages().GetPage(1);
    CFrame* header = first.GetHeaderFrame();
    ASSERT_TRUE(header && header->GetFirstLine());
    const CRect box(3000, 3000, 6000, 5000);
    std::unique_ptr<CFrame> mark =
        document.GetEngine().CreateRectangleFrame(first, box, document.GetDrawDefaults(), false);
    ASSERT_TRUE(mark);
    CFrame& placed = document.GetEngine().AnchorFrameAtLineEnd(*header->GetFirstLine(), std::move(mark),
                                                               FramePlacement::Floating, PositionBase::Page);
    placed.SetWrapMode(WrapMode::None);
    placed.SetFlag(FrameFlag::BehindText);
    {
        const CScopedValue current(g_pCurrentDoc, &document);
        ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"behind.doc"), document, nullptr));
    }
    CDocBody body;
    CTavoWordDoc scratch;
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(folder.PathOf(L"behind.doc"), scratch));
    const std::vector<const CFrame*> frames = AllFrames(body.GetFloatingFrames());
    const auto found = std::ranges::find_if(frames, [&](const CFrame* f) { return f->GetRect().Size() == box.Size(); });
    ASSERT_NE(found, frames.end());
    EXPECT_TRUE((*found)->IsBehindText());
    EXPECT_EQ((*found)->GetWrapMode(), WrapMode::None);
}

// The number text of each list paragraph as it shows, without the tab or blank after it.
std::vector<std::wstring> ListNumbers(const CTavoWordDoc& document)
{
    const CCharFormatTable& formats = document.GetCharFormats();
    std::vector<std::wstring> numbers;
    for (const CLine* line = document.GetFirstLine(); line; line = line->GetNextInFlow())
    {
        std::wstring number;
        for (const CCharCell& cell : line->GetCells())
            if (formats.GetAt(cell.formatIndex).flags.Has(CellFlag::ListNumber) && cell.code != L'\t' &&
                cell.code != L' ')
                number += GetCellTextCode(cell, formats, document.GetFonts());
        if (!number.empty())
            numbers.push_back(number);
    }
    return numbers;
}

// Opens a fixture, saves it as a Word file and opens that.
void Resave(CTavoWordDoc& document, const CTempFolder& folder, const wchar_t* name, CTavoWordDoc& reopened)
{
    const std::wstring original = std::wstring(L"tests\\filters\\word\\fixtures\\") + name + L".doc";
    ASSERT_TRUE(document.OpenByType(original.c_str(), DocFileType::Word)) << name;
    {
        const CScopedValue current(g_pCurrentDoc, &document);
        ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"saved.doc"), document, nullptr)) << name;
    }
    ASSERT_TRUE(reopened.OpenByType(folder.PathOf(L"saved.doc"), DocFileType::Word)) << name;
}

// Each level keeps its own kind through a save: the bullets (a symbol-font dot) of the level above a list's first
// paragraph, and the fixed "*" of a level that shows no number. A bullet of a symbol face shows the character that the
// face draws, before the save and after it.
TEST_F(WordResaveTest, EachListLevelKeepsItsOwnNumberStyle)
{
    const struct
    {
        const wchar_t* name;
        std::vector<std::wstring> numbers;
    } cases[] = {
        {L"startslevel", {L"a)", L"b)", L"\u2022", L"\u2022", L"*", L"*"}},
        {L"facebullets", {L"\u2022", L"\u25AA"}},
    };
    for (const auto& test : cases)
    {
        CTavoWordDoc opened, reopened;
        ASSERT_NO_FATAL_FAILURE(Resave(opened, folder, test.name, reopened));
        EXPECT_EQ(ListNumbers(opened), test.numbers) << test.name;
        EXPECT_EQ(ListNumbers(reopened), test.numbers) << test.name;
    }
}

// The first list's levels as the saved table stream holds them: the flag byte and the saved indent of each.
std::vector<std::pair<uint8_t, int32_t>> FirstListLevels(const CString& path)
{
    const StreamMap streams = ReadStreams(path);
    std::vector<std::pair<uint8_t, int32_t>> levels;
    if (!streams.contains(L"WordDocument") || !streams.contains(L"1Table"))
        return levels;
    const ByteVector& main = streams.at(L"WordDocument");
    const ByteVector& table = streams.at(L"1Table");
    // The levels follow the list table: a count, then 28 bytes a list.
    size_t at = At32(main, FibFcOffset(FibTable::PlfLst)) + At32(main, FibLcbOffset(FibTable::PlfLst));
    constexpr size_t kLevelHeaderSize = 28;
    for (int level = 0; level < 9 && at + kLevelHeaderSize <= table.size(); ++level)
    {
        levels.emplace_back(table[at + 5], static_cast<int32_t>(At32(table, at + 16)));
        at += kLevelHeaderSize + table[at + 24] + table[at + 25];
        if (at + 2 > table.size())
            break;
        at += 2 + 2 * size_t{static_cast<uint16_t>(table[at] | table[at + 1] << 8)};
    }
    return levels;
}

// A level that counts alone saves the indent of 400 twips; one that shows the numbers above it saves none, and
// then neither does the first level.
TEST_F(WordResaveTest, ListLevelsSaveTheIndentOfLevelsThatCountAlone)
{
    constexpr uint8_t kIndentSaved = 0x10, kTentative = 0x80;
    const struct
    {
        const wchar_t* name;
        std::pair<uint8_t, int32_t> first, second;
    } cases[] = {
        {L"startsat", {kIndentSaved, 400}, {kIndentSaved | kTentative, 400}},
        {L"levels", {0, 0}, {0, 0}},
    };
    for (const auto& test : cases)
    {
        CTavoWordDoc opened, reopened;
        ASSERT_NO_FATAL_FAILURE(Resave(opened, folder, test.name, reopened));
        const std::vector<std::pair<uint8_t, int32_t>> levels = FirstListLevels(folder.PathOf(L"saved.doc"));
        ASSERT_EQ(levels.size(), 9u) << test.name;
        const auto saved = [](std::pair<uint8_t, int32_t> level) {
            return std::pair<int, int32_t>(level.first & (kIndentSaved | kTentative), level.second);
        };
        EXPECT_EQ(saved(levels[0]), saved(test.first)) << test.name;
        EXPECT_EQ(saved(levels[1]), saved(test.second)) << test.name;
    }
}

// The second item starts a new page, so the first one is saved ending in a page break; it keeps its number.
TEST_F(WordResaveTest, AListItemEndingInAPageBreakKeepsItsNumber)
{
    CTavoWordDoc reopened;
    ASSERT_NO_FATAL_FAILURE(Resave(document, folder, L"pagedlist", reopened));
    const std::vector<std::wstring> expected{L"1.", L"2.", L"3."};
    EXPECT_EQ(ListNumbers(document), expected);
    EXPECT_EQ(ListNumbers(reopened), expected);
    EXPECT_EQ(reopened.GetBodyPages().GetCount(), 2);
}

// Only the paragraph that keeps Korean words whole has the flag after a save; the others do not gain it.
TEST_F(WordResaveTest, OnlyAParagraphThatKeepsKoreanWordsHasTheFlagAfterASave)
{
    document.GetEngine().InsertText(L"가나 다라\n마바 사아");
    CParaFormat format = document.GetParaFormats().GetAt(document.GetFirstLine()->GetParaFormatIndex());
    ASSERT_FALSE(format.flags.Has(ParaFlag::KeepKoreanWords));
    format.flags.Set(ParaFlag::KeepKoreanWords);
    document.GetFirstLine()->SetParaFormatIndex(document.GetParaFormats().FindOrAdd(format));
    {
        const CScopedValue current(g_pCurrentDoc, &document);
        ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"wrap.doc"), document, nullptr));
    }
    CTavoWordDoc reopened;
    ASSERT_TRUE(reopened.OpenByType(folder.PathOf(L"wrap.doc"), DocFileType::Word));
    std::vector<bool> kept;
    for (const CLine* line = reopened.GetFirstLine(); line; line = line->GetNextInFlow())
        if (line->HasFlag(LineFlag::ParagraphStart))
            kept.push_back(
                reopened.GetParaFormats().GetAt(line->GetParaFormatIndex()).flags.Has(ParaFlag::KeepKoreanWords));
    EXPECT_EQ(kept, (std::vector<bool>{true, false}));
}

// A list that starts at a number of its own keeps it through a save, at each level: `startsat` counts from 5 and its
// second level from "c.", again under each item of the first; a paragraph numbered in the editor from 7 is saved so
// too.
TEST_F(WordResaveTest, AListKeepsTheNumberItStartsAt)
{
    document.GetEngine().InsertText(L"seventh");
    document.GetEngine().ApplyNumbering(7);
    ASSERT_EQ(ListNumbers(document), std::vector<std::wstring>{L"7."});
    {
        const CScopedValue current(g_pCurrentDoc, &document);
        ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"seventh.doc"), document, nullptr));
    }
    CTavoWordDoc numbered;
    ASSERT_TRUE(numbered.OpenByType(folder.PathOf(L"seventh.doc"), DocFileType::Word));
    EXPECT_EQ(ListNumbers(numbered), std::vector<std::wstring>{L"7."});

    CTavoWordDoc reopened;
    ASSERT_NO_FATAL_FAILURE(Resave(document, folder, L"startsat", reopened));
    const std::vector<std::wstring> expected{L"5.", L"c.", L"d.", L"6.", L"c."};
    EXPECT_EQ(ListNumbers(document), expected);
    EXPECT_EQ(ListNumbers(reopened), expected);
}

// The odd and even pages of `flowing` have headers of their own, so each page begins a section of the saved file,
// where the text runs on from one page to the next: the break that ends the section ends a paragraph of the text,
// and no save adds one.
TEST_F(WordResaveTest, ASectionBreakAtAPageThatTheTextRunsOntoAddsNoParagraph)
{
    const auto paragraphs = [](const CTavoWordDoc& opened) {
        int count = 0;
        for (const CLine* line = opened.GetFirstLine(); line; line = line->GetNextInFlow())
            count += line->HasFlag(LineFlag::ParagraphStart) ? 1 : 0;
        return count;
    };
    ASSERT_TRUE(document.OpenByType(L"tests\\filters\\word\\fixtures\\flowing.doc", DocFileType::Word));
    ASSERT_EQ(paragraphs(document), 80);
    ASSERT_EQ(document.GetBodyPages().GetCount(), 2);
    for (const wchar_t* saved : {L"first.doc", L"second.doc"})
    {
        {
            const CScopedValue current(g_pCurrentDoc, &document);
            ASSERT_TRUE(CWordFilter::Export(folder.PathOf(saved), document, nullptr));
        }
        ASSERT_TRUE(document.OpenByType(folder.PathOf(saved), DocFileType::Word));
        EXPECT_EQ(paragraphs(document), 80) << saved;
        EXPECT_EQ(document.GetBodyPages().GetCount(), 2) << saved;
    }
}

TEST_F(WordResaveTest, ASaveThatCannotWriteReportsIt)
{
    const CString path = folder.Write(L"locked.doc", "old bytes");
    {
        const CKernelHandle held(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        const CScopedValue current(g_pCurrentDoc, &document);
        EXPECT_FALSE(CWordFilter::Export(path, document, nullptr));
        EXPECT_FALSE(CWordFilter::Export(folder.PathOf(L"missing\\a.doc"), document, nullptr));
    }
    EXPECT_EQ(folder.Read(L"locked.doc"), "old bytes");
}
} // namespace

TEST_F(WordResaveTest, BulletedAndNumberedParagraphsKeepTheirIndents)
{
    document.GetEngine().InsertText(L"a\nb");
    document.GetCaret().MoveToDocStart();
    document.GetEngine().ApplyUserBullet(1);
    document.GetCaret().MoveToDocEnd();
    document.GetEngine().ApplyNumbering();
    const auto indents = [](const CTavoWordDoc& doc, const CLine* line) {
        const CParaFormat& format = doc.GetParaFormats().GetAt(line->GetParaFormatIndex());
        return std::pair(format.leftIndent, format.firstIndent);
    };
    const CLine* bulleted = document.GetFirstLine();
    const auto bullet = indents(document, bulleted);
    const auto number = indents(document, CLineList::GetNextLine(bulleted));
    ASSERT_NE(bullet.second, 0);
    {
        const CScopedValue current(g_pCurrentDoc, &document);
        ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"list.doc"), document, nullptr));
    }
    CTavoWordDoc reopened;
    ASSERT_TRUE(reopened.OpenByType(folder.PathOf(L"list.doc"), DocFileType::Word));
    EXPECT_EQ(indents(reopened, reopened.GetFirstLine()), bullet);
    EXPECT_EQ(indents(reopened, CLineList::GetNextLine(reopened.GetFirstLine())), number);
}

namespace
{
// How the first paragraph's bullet is drawn: its code, face and size, and where the text after it starts.
struct BulletLook
{
    wchar_t code = 0;
    CString face;
    int size = 0;
    int textStart = 0;

    bool operator==(const BulletLook&) const = default;
};

std::ostream& operator<<(std::ostream& out, const BulletLook& look)
{
    return out << std::hex << int(look.code) << std::dec << " in " << ToUtf8(look.face) << " at " << look.size
               << ", text from " << look.textStart;
}

BulletLook FirstBullet(CTavoWordDoc& document)
{
    CLine& line = *document.GetFirstLine();
    const CCharCell& bullet = line.GetCells()[0];
    if (!bullet.IsListNumber())
        return {};
    const CCharFormat& format = document.GetCharFormats().GetAt(bullet.formatIndex);
    int text = 0;
    while (text < line.GetCellCount() && line.GetCells()[text].IsListNumber())
        ++text;
    return {bullet.code, document.GetFonts().GetFaceName(format.latinFont), format.latinSize,
            GetCharXInLine(document, line, text)};
}
} // namespace

// A bulleted list comes back from a Word file as it was drawn: the same bullet in the same face and size, the text as
// far from it. The bullets are those of the menu and the toolbar: characters of a symbol face, and a dash of the
// text's. The sixth is left out: the symbol face here lacks its character, which then comes back as the character it
// names.
TEST_F(WordResaveTest, ABulletedListComesBackAsItWasDrawn)
{
    for (const int bullet : {1, 2, 3, 4, 5, 7})
    {
        CTavoWordDoc made;
        made.GetEngine().InsertText(L"Apples\nPears");
        made.GetCaret().MoveToDocStart();
        made.GetEngine().ApplyUserBullet(bullet);
        const BulletLook before = FirstBullet(made);
        ASSERT_NE(before.code, 0) << bullet;
        ASSERT_NE(before.textStart, 0) << bullet;
        {
            const CScopedValue current(g_pCurrentDoc, &made);
            ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"bullets.doc"), made, nullptr));
        }
        CTavoWordDoc reopened;
        ASSERT_TRUE(reopened.OpenByType(folder.PathOf(L"bullets.doc"), DocFileType::Word));
        EXPECT_EQ(FirstBullet(reopened), before) << bullet;
    }
}

// A bullet made larger after the list was made outgrows the room that its hanging indent left it, and its text
// follows it; the file shows the same bullet, as large, with its text where it was, not at the next tab stop. A
// bullet that still fits keeps its text at the hanging indent.
TEST_F(WordResaveTest, ABulletEnlargedAfterItWasMadeComesBackAsItWasDrawn)
{
    for (const int size : {480, 160})
    {
        SCOPED_TRACE(size);
        CTavoWordDoc made;
        made.GetEngine().InsertText(L"Apples\nPears");
        made.GetCaret().MoveToDocStart();
        made.GetEngine().ApplyUserBullet(1);
        const BulletLook small = FirstBullet(made);
        made.GetCaret().SelectFlow();
        made.GetEngine().SetFontSize(size);
        const BulletLook before = FirstBullet(made);
        ASSERT_EQ(before.size, size);
        ASSERT_EQ(before.textStart > small.textStart, size > small.size) << "the text follows the bullet";
        {
            const CScopedValue current(g_pCurrentDoc, &made);
            ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"enlarged.doc"), made, nullptr));
        }
        CTavoWordDoc reopened;
        ASSERT_TRUE(reopened.OpenByType(folder.PathOf(L"enlarged.doc"), DocFileType::Word));
        EXPECT_EQ(FirstBullet(reopened), before);
    }
}

// Characters of a symbol face in the text come back in the same face as the same pictures, whether they were typed
// as letters or are the codes that such a face keeps them at, a bullet among them: none is taken from another face,
// nor is it a space. A code of the face is the letter of the same byte.
TEST_F(WordResaveTest, CharactersOfASymbolFaceKeepTheirFaceAndCodes)
{
    const std::wstring_view symbols = L"Jl\u00FC\u2605\uF06C\uF06E\uF075";
    CTavoWordDoc made;
    made.GetEngine().InsertText(L"a " + std::wstring(symbols) + L" b");
    CFontEntry wingdings;
    wingdings.SetToSystemDefault();
    wingdings.SetFaceName(L"Wingdings");
    wingdings.logFont.lfCharSet = SYMBOL_CHARSET;
    const int face = made.GetFonts().FindOrAdd(wingdings);
    CLine* line = made.GetFirstLine();
    made.GetCaret().SelectRange({line, 2}, {line, 2 + static_cast<int>(symbols.size())});
    made.GetEngine().SetFontFace(face);
    const auto shown = [&symbols](CTavoWordDoc& document) {
        std::vector<std::pair<wchar_t, CString>> cells;
        const CLine& first = *document.GetFirstLine();
        for (int i = 2; i < 2 + static_cast<int>(symbols.size()) && i < first.GetCellCount(); ++i)
        {
            const CCharCell& cell = first.GetCells()[i];
            const CCharFormat& format = document.GetCharFormats().GetAt(cell.formatIndex);
            const bool faceCode = cell.code >= 0xF000 && cell.code <= 0xF0FF;
            cells.emplace_back(faceCode ? cell.code & 0xFF : cell.code,
                               document.GetFonts().GetFaceName(format.latinFont));
        }
        return cells;
    };
    const auto before = shown(made);
    ASSERT_EQ(before.size(), symbols.size());
    ASSERT_EQ(before[0].second, L"Wingdings");
    {
        const CScopedValue current(g_pCurrentDoc, &made);
        ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"symbols.doc"), made, nullptr));
    }
    CTavoWordDoc reopened;
    ASSERT_TRUE(reopened.OpenByType(folder.PathOf(L"symbols.doc"), DocFileType::Word));
    const auto after = shown(reopened);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ(int{after[i].first}, int{before[i].first}) << i;
        EXPECT_EQ(ToUtf8(after[i].second), ToUtf8(before[i].second)) << i;
    }
}

namespace
{
// A paragraph's line spacing kind and value, and its largest character size, the paragraph mark's included.
using ParagraphLook = std::tuple<int, int, int>;

std::vector<ParagraphLook> ParagraphLooks(const CTavoWordDoc& document)
{
    std::vector<ParagraphLook> looks;
    for (const CLine* line = document.GetFirstLine(); line; line = line->GetNextInFlow())
    {
        if (!line->StartsParagraph())
            continue;
        const CParaFormat& format = document.GetParaFormats().GetAt(line->GetParaFormatIndex());
        int size = 0;
        for (const CLine* each = line; each; each = each == line->GetParagraphEnd() ? nullptr : each->GetNextInFlow())
            for (const CCharCell& cell : each->GetCells())
                size = std::max(size, document.GetCharFormats().GetAt(cell.formatIndex).GetLargerSize());
        looks.emplace_back(static_cast<int>(format.lineSpacingKind), format.lineSpacing, size);
    }
    return looks;
}
} // namespace

// `spacing` has an exact line of 17 points and 120 paragraphs of 12 points at 1.3 lines, every second one empty, so
// that their paragraph marks fill more than one page of character runs. Each save keeps every paragraph's line
// spacing and the size of its mark as they were opened.
TEST_F(WordResaveTest, LineSpacingAndTheSizeOfEmptyParagraphsStayAsTheyWereAfterEverySave)
{
    ASSERT_TRUE(document.OpenByType(L"tests\\filters\\word\\fixtures\\spacing.doc", DocFileType::Word));
    const std::vector<ParagraphLook> opened = ParagraphLooks(document);
    ASSERT_GE(opened.size(), 122u);
    EXPECT_EQ(std::get<2>(opened.back()), 240);
    for (const wchar_t* saved : {L"first.doc", L"second.doc", L"third.doc"})
    {
        {
            const CScopedValue current(g_pCurrentDoc, &document);
            ASSERT_TRUE(CWordFilter::Export(folder.PathOf(saved), document, nullptr));
        }
        ASSERT_TRUE(document.OpenByType(folder.PathOf(saved), DocFileType::Word));
        const std::vector<ParagraphLook> reopened = ParagraphLooks(document);
        ASSERT_EQ(reopened.size(), opened.size()) << saved;
        for (size_t i = 0; i < opened.size(); ++i)
            EXPECT_EQ(reopened[i], opened[i]) << saved << ", paragraph " << i;
    }
}

// A paragraph keeps its border through a save: the double rule under the second paragraph of `spacing`, and a
// whole shadowed box, a top and left line, a thick bottom rule and a line of a colour that the colour table lacks
// given to the next ones.
TEST_F(WordResaveTest, AParagraphKeepsItsBorder)
{
    struct Border
    {
        Flags<BorderSide> sides;
        int style, width;
        COLORREF color;
    };
    const Border given[] = {
        {BorderSide::Box | BorderSide::Shadow, 1, 40, 0x0000FF},
        {BorderSide::Top | BorderSide::Left, 2, 20, 0xFF0000},
        {BorderSide::Bottom, 6, 60, kBlack},
        {BorderSide::Right, 1, 20, RGB(0x33, 0x66, 0x99)}, // not one of the colour table's
    };
    ASSERT_TRUE(document.OpenByType(L"tests\\filters\\word\\fixtures\\spacing.doc", DocFileType::Word));
    std::vector<CLine*> paragraphs;
    for (CLine* line = document.GetFirstLine(); line; line = line->GetNextInFlow())
        if (line->StartsParagraph())
            paragraphs.push_back(line);
    ASSERT_GE(paragraphs.size(), 2 + std::size(given));
    for (size_t i = 0; i < std::size(given); ++i)
    {
        CParaFormat format = document.GetParaFormats().GetAt(paragraphs[2 + i]->GetParaFormatIndex());
        format.borderSides = given[i].sides;
        format.borderStyle = static_cast<uint8_t>(given[i].style);
        format.borderWidth = given[i].width;
        format.borderColor = given[i].color;
        paragraphs[2 + i]->SetParaFormatIndex(document.GetParaFormats().FindOrAdd(format));
    }
    const auto borders = [](const CTavoWordDoc& opened) {
        std::vector<std::tuple<int, int, int, COLORREF>> found;
        for (const CLine* line = opened.GetFirstLine(); line; line = line->GetNextInFlow())
        {
            if (!line->StartsParagraph())
                continue;
            const CParaFormat& format = opened.GetParaFormats().GetAt(line->GetParaFormatIndex());
            if (format.borderSides.Bits() != 0)
                found.emplace_back(format.borderSides.Bits(), format.borderStyle, format.borderWidth,
                                   format.borderColor);
        }
        return found;
    };
    const auto before = borders(document);
    ASSERT_EQ(before.size(), 1 + std::size(given));
    EXPECT_EQ(std::get<0>(before[0]), static_cast<int>(BorderSide::Bottom));
    EXPECT_EQ(std::get<1>(before[0]), 6); // double
    {
        const CScopedValue current(g_pCurrentDoc, &document);
        ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"ruled.doc"), document, nullptr));
    }
    CTavoWordDoc reopened;
    ASSERT_TRUE(reopened.OpenByType(folder.PathOf(L"ruled.doc"), DocFileType::Word));
    EXPECT_EQ(borders(reopened), before);
}

// A list numbered again from 1 at its third paragraph keeps that restart through a save, and the paragraph after it
// counts on from there.
TEST_F(WordResaveTest, AListRestartedPartwayKeepsItsRestart)
{
    document.GetEngine().InsertText(L"one\ntwo\nagain\nnext");
    std::vector<CLine*> paragraphs;
    for (CLine* line = document.GetFirstLine(); line; line = line->GetNextInFlow())
        if (line->StartsParagraph())
            paragraphs.push_back(line);
    ASSERT_EQ(paragraphs.size(), 4u);
    for (size_t i = 0; i < paragraphs.size(); ++i)
    {
        document.GetCaret().MoveTo(paragraphs[i], 0);
        document.GetEngine().ApplyNumbering(i == 2 ? 1 : 0);
    }
    const std::vector<std::wstring> expected{L"1.", L"2.", L"1.", L"2."};
    ASSERT_EQ(ListNumbers(document), expected);
    {
        const CScopedValue current(g_pCurrentDoc, &document);
        ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"restarted.doc"), document, nullptr));
    }
    CTavoWordDoc reopened;
    ASSERT_TRUE(reopened.OpenByType(folder.PathOf(L"restarted.doc"), DocFileType::Word));
    EXPECT_EQ(ListNumbers(reopened), expected);
}

// A paragraph keeps its shading through a save: one colour that fills it, of the colour table or not, and a pattern
// of two colours.
TEST_F(WordResaveTest, AParagraphKeepsItsShading)
{
    struct Shading
    {
        COLORREF back, fore;
        uint8_t pattern;
    };
    const Shading given[] = {
        {RGB(0x20, 0x80, 0xC0), kNoColor, kNoShadingPattern},
        {RGB(0xFF, 0xFF, 0x00), kNoColor, kNoShadingPattern},
        {RGB(0xFF, 0xF0, 0xE0), RGB(0xC0, 0x10, 0x10), 4},
        {kWhite, kBlack, 11},
    };
    ASSERT_TRUE(document.OpenByType(L"tests\\filters\\word\\fixtures\\spacing.doc", DocFileType::Word));
    std::vector<CLine*> paragraphs;
    for (CLine* line = document.GetFirstLine(); line; line = line->GetNextInFlow())
        if (line->StartsParagraph())
            paragraphs.push_back(line);
    ASSERT_GE(paragraphs.size(), 2 + std::size(given));
    for (size_t i = 0; i < std::size(given); ++i)
    {
        CParaFormat format = document.GetParaFormats().GetAt(paragraphs[2 + i]->GetParaFormatIndex());
        format.backColor = given[i].back;
        format.shadingColor = given[i].fore;
        format.shadingPattern = given[i].pattern;
        paragraphs[2 + i]->SetParaFormatIndex(document.GetParaFormats().FindOrAdd(format));
    }
    const auto shadings = [](const CTavoWordDoc& opened) {
        std::vector<std::tuple<COLORREF, COLORREF, int>> found;
        for (const CLine* line = opened.GetFirstLine(); line; line = line->GetNextInFlow())
        {
            if (!line->StartsParagraph())
                continue;
            const CParaFormat& format = opened.GetParaFormats().GetAt(line->GetParaFormatIndex());
            if (format.backColor != kNoColor)
                found.emplace_back(format.backColor, format.shadingColor, format.shadingPattern);
        }
        return found;
    };
    const auto before = shadings(document);
    ASSERT_EQ(before.size(), std::size(given));
    {
        const CScopedValue current(g_pCurrentDoc, &document);
        ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"shaded.doc"), document, nullptr));
    }
    CTavoWordDoc reopened;
    ASSERT_TRUE(reopened.OpenByType(folder.PathOf(L"shaded.doc"), DocFileType::Word));
    EXPECT_EQ(shadings(reopened), before);
}

// A paragraph keeps how it breaks across pages through a save, and so a paragraph with an inline picture, whose
// line height is written as a least height, keeps its line spacing: the saved sections have a line grid, to which
// a reader fits the lines of a paragraph that does not say otherwise.
TEST_F(WordResaveTest, AParagraphKeepsItsPageBreakingAndAPictureLineItsSpacing)
{
    const Flags<PaginationFlag> given[] = {
        PaginationFlag::KeepWithNext | PaginationFlag::KeepTogether,
        PaginationFlag::PageBreakBefore,
        PaginationFlag::FitEightyPercent | PaginationFlag::WidowControl,
    };
    const auto looks = [](const CTavoWordDoc& opened) {
        std::vector<std::tuple<int, int, int>> found;
        for (const CLine* line = opened.GetFirstLine(); line; line = line->GetNextInFlow())
            if (line->StartsParagraph())
            {
                const CParaFormat& format = opened.GetParaFormats().GetAt(line->GetParaFormatIndex());
                found.emplace_back(static_cast<int>(format.lineSpacingKind), format.lineSpacing,
                                   format.pagination.Bits());
            }
        return found;
    };
    for (const wchar_t* name : {L"spacing", L"picture"})
    {
        const std::wstring original = std::wstring(L"tests\\filters\\word\\fixtures\\") + name + L".doc";
        ASSERT_TRUE(document.OpenByType(original.c_str(), DocFileType::Word)) << name;
        std::vector<CLine*> paragraphs;
        for (CLine* line = document.GetFirstLine(); line; line = line->GetNextInFlow())
            if (line->StartsParagraph())
                paragraphs.push_back(line);
        if (paragraphs.size() > 2 + std::size(given))
            for (size_t i = 0; i < std::size(given); ++i)
            {
                CParaFormat format = document.GetParaFormats().GetAt(paragraphs[2 + i]->GetParaFormatIndex());
                format.pagination = given[i];
                paragraphs[2 + i]->SetParaFormatIndex(document.GetParaFormats().FindOrAdd(format));
            }
        const auto before = looks(document);
        {
            const CScopedValue current(g_pCurrentDoc, &document);
            ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"paged.doc"), document, nullptr)) << name;
        }
        CTavoWordDoc reopened;
        ASSERT_TRUE(reopened.OpenByType(folder.PathOf(L"paged.doc"), DocFileType::Word)) << name;
        EXPECT_EQ(looks(reopened), before) << name;
    }
}

namespace
{
// The bullet of a list paragraph as it shows, and the face that draws it.
std::pair<wchar_t, CString> ShownBullet(const CTavoWordDoc& document, const CLine& line)
{
    const CCharCell& cell = line.GetCells()[0];
    if (!cell.IsListNumber())
        return {};
    const CCharFormat& format = document.GetCharFormats().GetAt(cell.formatIndex);
    return {GetCellTextCode(cell, document.GetCharFormats(), document.GetFonts()),
            document.GetFonts().GetFaceName(format.latinFont)};
}
} // namespace

// Enter at the end of an opened bullet item starts an item of the same list and level with the same bullet, in the
// same face: a bullet of a symbol face in a list whose other level is numbered, and a square of another symbol face on
// a second level. A save keeps the new item's bullet.
TEST_F(WordResaveTest, EnterAfterAnOpenedBulletItemContinuesTheListWithItsBullet)
{
    const struct
    {
        const wchar_t* name;
        int row; // the bullet item
    } cases[] = {{L"startslevel", 2}, {L"facebullets", 1}};
    std::vector<CString> paths;
    for (const auto& test : cases)
        paths.push_back(GetFullPath(CString(L"tests\\filters\\word\\fixtures\\") + test.name + L".doc"));
    for (size_t index = 0; index < std::size(cases); ++index)
    {
        const auto& test = cases[index];
        CHostedEditor editor;
        ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", paths[index])) << test.name;
        CTavoWordDoc& opened = editor.GetDocument();
        CLine* item = opened.GetFirstLine();
        for (int row = 0; row < test.row; ++row)
            item = item->GetNextInFlow();
        const std::pair<wchar_t, CString> bullet = ShownBullet(opened, *item);
        ASSERT_NE(bullet.first, 0) << test.name;
        opened.GetCaret().MoveTo(item, item->GetCellCount() - 1);
        editor.Press(VK_HOME);
        editor.Press(VK_END);
        editor.Press(VK_RETURN);
        editor.Type(L"Added");

        const CLine& added = *item->GetNextInFlow();
        EXPECT_EQ(added.GetListDefNumber(), item->GetListDefNumber()) << test.name;
        EXPECT_EQ(added.GetListLevel(), item->GetListLevel()) << test.name;
        EXPECT_EQ(ShownBullet(opened, added), bullet) << test.name;

        const CString saved = folder.PathOf(CString(test.name) + L".doc");
        {
            const CScopedValue current(g_pCurrentDoc, &opened);
            ASSERT_TRUE(CWordFilter::Export(saved, opened, nullptr)) << test.name;
        }
        CTavoWordDoc reopened;
        ASSERT_TRUE(reopened.OpenByType(saved, DocFileType::Word)) << test.name;
        const CLine* line = reopened.GetFirstLine();
        for (int row = 0; row <= test.row && line; ++row)
            line = line->GetNextInFlow();
        ASSERT_TRUE(line) << test.name;
        EXPECT_EQ(ShownBullet(reopened, *line), bullet) << test.name;
    }
}

// Pages of two columns keep them through a save, beside pages of one; what the columns' text holds stays where it was.
TEST_F(WordResaveTest, ColumnsComeBackAfterASave)
{
    const auto columnsOfPages = [](CTavoWordDoc& opened) {
        std::vector<std::pair<int, int>> columns; // count and the first gap of each page's first band
        for (const auto& page : opened.GetBodyPages())
            columns.emplace_back(page->GetColumns().columnCounts[0],
                                 page->GetColumns().columnCounts[0] > 1 ? page->GetColumns().columnGaps[0][0] : 0);
        return columns;
    };
    ASSERT_TRUE(document.OpenByType(L"tests\\filters\\word\\fixtures\\sections.doc", DocFileType::Word));
    const std::vector<std::pair<int, int>> opened = columnsOfPages(document);
    ASSERT_TRUE(std::ranges::any_of(opened, [](const auto& page) { return page.first == 2; }));
    const auto bodyText = [](CTavoWordDoc& opened) {
        std::wstring text;
        for (const auto& page : opened.GetBodyPages())
            for (const CFrame& frame : page->GetBodyFrames())
                text += TextOf(frame, opened.GetCharFormats());
        return text;
    };
    const std::wstring text = bodyText(document);
    for (const wchar_t* saved : {L"first.doc", L"second.doc"})
    {
        {
            const CScopedValue current(g_pCurrentDoc, &document);
            ASSERT_TRUE(CWordFilter::Export(folder.PathOf(saved), document, nullptr));
        }
        ASSERT_TRUE(document.OpenByType(folder.PathOf(saved), DocFileType::Word));
        EXPECT_EQ(columnsOfPages(document), opened) << saved;
        EXPECT_EQ(bodyText(document), text) << saved;
    }
}

namespace
{
// A document made in the editor, saved and read again.
class WordEditedSaveTest : public CEditorTest
{
protected:
    void PutLink(LinkKind kind, std::wstring_view text, std::wstring_view address)
    {
        CTavoWordDoc& edited = editor.GetDocument();
        auto field = std::make_unique<CFieldHyper>(kind, 0, L"", address, L"_blank");
        field->SetName(kind == LinkKind::Bookmark ? L"BookMark" : kHyperlinkFieldName);
        auto* link = static_cast<CFieldHyper*>(
            edited.GetFields().BeginField(edited, std::move(field), edited.GetCaret().GetPosition()));
        edited.GetEngine().InsertText(text);
        link->EndField(edited, edited.GetCaret().GetPosition());
    }
    void SaveAndReopen(std::wstring_view name)
    {
        CTavoWordDoc& edited = editor.GetDocument();
        {
            const CScopedValue current(g_pCurrentDoc, &edited);
            ASSERT_TRUE(CWordFilter::Export(folder.PathOf(name), edited, nullptr));
        }
        ASSERT_TRUE(document.OpenByType(folder.PathOf(name), DocFileType::Word));
    }

    CTavoWordDoc document;
    CTempFolder folder;
};

// Calls the visitor with each line of the body and of the note areas.
template <class Visit>
void ForEachNoteLine(CTavoWordDoc& opened, Visit visit)
{
    const auto each = [&](const CFrame& frame) {
        if (frame.GetLines())
            for (const CLine& line : *frame.GetLines())
                visit(line);
    };
    for (const auto& page : opened.GetBodyPages())
    {
        for (const CFrame& frame : page->GetBodyFrames())
            each(frame);
        for (const CFrame& frame : page->GetPageFrames())
            if (frame.GetType() == CFrameType::NoteArea)
                each(frame);
    }
}

std::vector<const CCharCell*> NoteMarks(CTavoWordDoc& opened)
{
    std::vector<const CCharCell*> marks;
    ForEachNoteLine(opened, [&](const CLine& line) {
        for (const CCharCell& cell : line.GetCells())
            if (cell.GetKind(opened.GetCharFormats()) == CellKind::NoteMark)
                marks.push_back(&cell);
    });
    return marks;
}

// Each note mark as the page shows it: the mark's own text with the brackets that touch it on either side.
std::vector<std::wstring> ShownNoteMarks(CTavoWordDoc& opened)
{
    const CCharFormatTable& formats = opened.GetCharFormats();
    const auto touching = [&](const CCharCell& cell) {
        return cell.IsText(formats) &&
               std::wstring_view(L"()[]<>").find(static_cast<wchar_t>(cell.code)) != std::wstring_view::npos;
    };
    std::vector<std::wstring> shown;
    ForEachNoteLine(opened, [&](const CLine& line) {
        const std::span<const CCharCell> cells = line.GetCells();
        for (std::size_t at = 0; at < cells.size(); ++at)
        {
            if (cells[at].GetKind(formats) != CellKind::NoteMark)
                continue;
            std::size_t first = at, last = at + 1;
            while (first > 0 && touching(cells[first - 1]))
                --first;
            while (last < cells.size() && touching(cells[last]))
                ++last;
            std::wstring text;
            for (std::size_t index = first; index < last; ++index)
                text += index == at
                            ? std::wstring(FormatNoteMark(opened, cells[at].code, cells[at].GetFlags(formats)).View())
                            : std::wstring(1, static_cast<wchar_t>(cells[index].code));
            shown.push_back(text);
        }
    });
    return shown;
}
} // namespace

// A footnote keeps its number in the text and before the note after a save: Word raises both by a style, and the
// editor raises a mark as its note options say, so a mark that came back raised by its own format stood above its
// line, and the number before the note could not be seen. Word shows a number alone: the texts that the editor puts
// around it come back as text beside the mark, the reference's raised with it.
TEST_F(WordEditedSaveTest, AFootnoteKeepsItsNumbersAsTheEditorShowsThem)
{
    CNoteOptions& options = editor.GetDocument().GetNoteSettings().GetFootnotes();
    options.frontCharacter = L"[";
    editor.Type(L"Figures.");
    editor.Command(ID_INSERT_FOOTNOTE);
    editor.Type(L"Note text.");
    const std::vector<std::wstring> shown = ShownNoteMarks(editor.GetDocument());
    ASSERT_EQ(shown, (std::vector<std::wstring>{L"[1)", L"[1)"}));
    ASSERT_NO_FATAL_FAILURE(SaveAndReopen(L"note.doc"));
    EXPECT_EQ(ShownNoteMarks(document), shown);

    const std::vector<const CCharCell*> marks = NoteMarks(document);
    ASSERT_EQ(marks.size(), 2u);
    for (const CCharCell* mark : marks)
        EXPECT_FALSE(document.GetCharFormats()
                         .GetAt(mark->formatIndex)
                         .attributes.HasAny(CharAttr::Superscript | CharAttr::Subscript));
    EXPECT_EQ(marks[0]->GetFlags(document.GetCharFormats()), CellFlag::FootnoteRef);
    EXPECT_EQ(marks[1]->GetFlags(document.GetCharFormats()), CellFlag::FootnoteNumber);
    // The text after the reference stands as high as the reference.
    EXPECT_TRUE(document.GetCharFormats().GetAt(marks[0][1].formatIndex).attributes.Has(CharAttr::Superscript));
}

// Links in the text stay links through a save, each of its kind and to its address, over the same text, and an
// independent reader finds the web link too.
TEST_F(WordEditedSaveTest, LinksInTheTextComeBackAsLinks)
{
    CTavoWordDoc& edited = editor.GetDocument();
    edited.GetEngine().InsertText(L"See ");
    PutLink(LinkKind::WebAddress, L"the site", L"http://example.com/figures");
    edited.GetEngine().InsertText(L", write to ");
    PutLink(LinkKind::MailAddress, L"the office", L"mailto:office@example.com");
    edited.GetEngine().InsertText(L" or read ");
    PutLink(LinkKind::Bookmark, L"the summary", L"summary");
    edited.GetEngine().InsertText(L".");
    const CString text = editor.GetText();
    ASSERT_NO_FATAL_FAILURE(SaveAndReopen(L"links.doc"));

    std::vector<std::tuple<LinkKind, std::wstring, std::wstring>> links;
    for (const CLine* line = document.GetFirstLine(); line; line = line->GetNextInFlow())
    {
        for (const CCharCell& cell : line->GetCells())
        {
            if (cell.GetKind(document.GetCharFormats()) != CellKind::Field ||
                !cell.GetFlags(document.GetCharFormats()).HasAny(CellFlag::FieldStart))
                continue;
            const CFieldHyper* link = document.GetFields().FindHyperlink(cell.code);
            ASSERT_NE(link, nullptr);
            links.emplace_back(link->GetLinkKind(), link->GetLink().c_str(), link->GetDisplayText().c_str());
        }
    }
    const std::vector<std::tuple<LinkKind, std::wstring, std::wstring>> expected = {
        {LinkKind::WebAddress, L"http://example.com/figures", L"the site"},
        {LinkKind::MailAddress, L"mailto:office@example.com", L"the office"},
        {LinkKind::Bookmark, L"summary", L"the summary"},
    };
    EXPECT_EQ(links, expected);
    std::wstring reread;
    for (const CLine* line = document.GetFirstLine(); line; line = line->GetNextInFlow())
        for (const CCharCell& cell : line->GetCells())
            if (cell.IsText(document.GetCharFormats()) && cell.code != kParagraphEndCode)
                reread += cell.code;
    EXPECT_EQ(reread, L"See the site, write to the office or read the summary.");

    if (!HasOffice())
        GTEST_SKIP() << "LibreOffice is not installed: no independent reader to check the saved file with";
    std::optional<std::string> html = ReadWithOffice(folder, L"links.doc", "html", L".html");
    ASSERT_TRUE(html);
    EXPECT_NE(html->find("href=\"http://example.com/figures\""), std::string::npos) << *html;
    EXPECT_NE(Squeezed(*html).find(">the site</a>"), std::string::npos) << *html;
}

// A text box drawn in the editor has no line of its own and shows where it is by a dotted outline while it is edited.
// Read back from a .doc it is a rectangle without a line, and shows the same outline, not nothing.
TEST_F(WordEditedSaveTest, ATextBoxWithoutALineKeepsItsOutlineOnScreen)
{
    const auto outlineInk = [](CHostedEditor& host) {
        CTavoWordDoc& shown = host.GetDocument();
        const CFrame* box = shown.GetFloatingFrames().GetHead();
        EXPECT_TRUE(box && box->IsTextBox());
        if (!box || !box->GetPage())
            return 0;
        const CCmdEngine& engine = shown.GetEngine();
        const CRect rect = box->GetRect();
        const CPoint topLeft = engine.PageToClientPoint(*box->GetPage(), rect.TopLeft());
        const CPoint bottomRight = engine.PageToClientPoint(*box->GetPage(), rect.BottomRight());
        constexpr int kBand = 2; // pixels either side of the edge
        const CScreenshot view = host.CaptureView();
        return view.Count(kGray, CRect(topLeft.x, topLeft.y - kBand, bottomRight.x, topLeft.y + kBand)) +
               view.Count(kGray, CRect(topLeft.x, bottomRight.y - kBand, bottomRight.x, bottomRight.y + kBand));
    };
    editor.Type(L"Figures.");
    CTavoWordDoc& edited = editor.GetDocument();
    CPage& page = *edited.GetBodyPages().GetPage(1);
    const auto at = [&](CPoint twips) { return edited.GetEngine().PageToClientPoint(page, twips); };
    editor.Command(ID_INSERT_TEXT_BOX);
    CMouseScript(editor.GetViewWindow())
        .Press(at({3000, 3000}))
        .MoveTo(at({4000, 3600}))
        .MoveTo(at({6000, 4500}))
        .Release()
        .Run();
    editor.Type(L"boxed words");
    const int drawn = outlineInk(editor);
    ASSERT_GT(drawn, 0);
    {
        const CScopedValue current(g_pCurrentDoc, &edited);
        ASSERT_TRUE(CWordFilter::Export(folder.PathOf(L"box.doc"), edited, nullptr));
    }
    CHostedEditor reader;
    ASSERT_TRUE(reader.Call<bool>(L"OpenFileDirect", folder.PathOf(L"box.doc")));
    EXPECT_GT(outlineInk(reader), drawn / 2) << drawn;
}

// An opened .doc of two pages can be scrolled to its second page: the scroll extent follows the pages that the
// opening laid, and Ctrl+End shows the caret at the end.
TEST_F(WordEditedSaveTest, EveryPageOfAnOpenedDocumentCanBeReached)
{
    editor.Type(L"Quarterly report");
    // A box drawn with the mouse leaves the place of its press behind.
    CTavoWordDoc& edited = editor.GetDocument();
    CPage& first = *edited.GetBodyPages().GetPage(1);
    const auto at = [&](CPoint twips) { return edited.GetEngine().PageToClientPoint(first, twips); };
    editor.Command(ID_INSERT_TEXT_BOX);
    CMouseScript(editor.GetViewWindow())
        .Press(at({3000, 3000}))
        .MoveTo(at({4000, 3600}))
        .MoveTo(at({6000, 4500}))
        .Release()
        .Run();
    editor.Type(L"boxed");
    editor.Press(VK_ESCAPE);
    edited.GetCaret().MoveTo(edited.GetFirstLine(), 0);
    editor.Press(VK_END, Modifier::Ctrl);
    editor.Press(VK_RETURN, Modifier::Ctrl);
    editor.Type(L"Second page");
    const CString path = folder.PathOf(L"two pages.doc");
    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", path, CString(L"DOC")));

    // As File > Open does with the name its dialog gives.
    CTavoWordDoc& opened = editor.GetDocument();
    ASSERT_TRUE(opened.OpenFile(path));
    CCmdEngine& engine = opened.GetEngine();
    ASSERT_EQ(opened.GetBodyPages().GetCount(), 2);
    const CPage& last = *opened.GetBodyPages().GetPage(2);
    EXPECT_GE(engine.GetExtent().cy, engine.GetPagePos(2).y + last.GetPaperSize().cy);
    editor.Press(VK_END, Modifier::Ctrl);
    EXPECT_TRUE(engine.IsPageVisible(2));
    EXPECT_EQ(engine.GetCurrentPageIndex(true), 2);

    // The page named is the caret's, while the first page, where that press was, is still in sight.
    constexpr int kBothPagesZoom = 20;
    ASSERT_TRUE(editor.GetView().SetZoom(kBothPagesZoom));
    ASSERT_TRUE(engine.IsPageVisible(1) && engine.IsPageVisible(2));
    EXPECT_EQ(engine.GetCurrentPageIndex(true), 2);
}

// In a .doc a table wraps beside a floating picture where the gap is as wide as the table; one wider than the gap
// goes below the picture, where it once stood beside it and ran past the page's edge.
TEST_F(WordSaveTest, ATableWiderThanTheGapBesideAPictureGoesBelowIt)
{
    constexpr char kDotGifBytes[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00"
                                    "\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    folder.Write(L"dot.gif", std::string_view(kDotGifBytes, sizeof kDotGifBytes - 1));
    page.document.SetBaseUrl(folder.PathOf(L"a.htm"));
    ASSERT_TRUE(page.PutHtml(L"<p><img src=dot.gif width=160 height=300 align=left>Text beside</p>"
                             L"<table border=1 width=500><tr><td>Item</td><td>Count</td></tr></table><p>after</p>"));
    CTavoWordDoc document;
    ASSERT_TRUE(document.OpenByType(Save(L"beside.doc"), DocFileType::Word));
    const CFrame* picture = nullptr;
    const CFrame* table = nullptr;
    for (const CFrame& frame : document.GetFloatingFrames())
        (frame.IsTable() ? table : picture) = &frame;
    ASSERT_TRUE(picture && table);
    const CRect body = document.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead()->GetRect();
    EXPECT_FALSE(table->GetRect().Intersects(picture->GetRect()))
        << table->GetRect().left << "," << table->GetRect().top;
    EXPECT_LE(table->GetRect().right, body.right);
}
