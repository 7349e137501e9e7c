#include "filters/word/writer/EscherWriter.h"
#include "WordTesting.h"
#include "drawing/figure/DrawLine.h"
#include "drawing/figure/DrawPoly.h"
#include "filters/word/records/WordUnits.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/text/LineList.h"

namespace
{
// What the records of one shape say.
struct ShapeSeen
{
    int type = -1;
    uint32_t spid = 0;
    uint32_t flags = 0;
    std::vector<std::pair<uint16_t, uint32_t>> properties; // opid, value
    ByteVector complexData;
    bool textbox = false;

    std::optional<uint32_t> Find(uint16_t pid) const
    {
        std::optional<uint32_t> found;
        for (const auto& [opid, value] : properties)
            if ((opid & 0x3FFF) == pid)
                found = value;
        return found;
    }
    int Count(uint16_t pid) const
    {
        return static_cast<int>(std::ranges::count_if(properties, [&](auto& p) { return (p.first & 0x3FFF) == pid; }));
    }
};

// Walks records, opening containers, and checks that each container's length covers its records exactly.
void Walk(ByteSpan bytes, std::vector<ShapeSeen>& shapes)
{
    size_t at = 0;
    while (at + 8 <= bytes.size())
    {
        const uint16_t head = ReadLE16(bytes, at);
        const uint16_t type = ReadLE16(bytes, at + 2);
        const uint32_t length = ReadLE32(bytes, at + 4);
        ASSERT_LE(at + 8 + length, bytes.size()) << "record " << std::hex << type;
        const ByteSpan body = bytes.subspan(at + 8, length);
        if ((head & 0xF) == 0xF)
            Walk(body, shapes);
        else if (type == 0xF00A)
            shapes.push_back({head >> 4, ReadLE32(body, 0), ReadLE32(body, 4)});
        else if (type == 0xF00B && !shapes.empty())
        {
            const size_t count = head >> 4;
            for (size_t i = 0; i < count; ++i)
                shapes.back().properties.emplace_back(ReadLE16(body, 6 * i), ReadLE32(body, 6 * i + 2));
            shapes.back().complexData.assign(body.begin() + 6 * count, body.end());
        }
        else if (type == 0xF00D && !shapes.empty())
            shapes.back().textbox = true;
        at += 8 + length;
    }
    EXPECT_EQ(at, bytes.size());
}

std::vector<ShapeSeen> ShapesOf(const CEscherWriter& writer)
{
    const ByteVector bytes = writer.Serialize();
    std::vector<ShapeSeen> shapes;
    Walk(bytes, shapes);
    return shapes;
}

std::unique_ptr<CFrame> LineFrame(CPoint start, CPoint end)
{
    auto frame = std::make_unique<CFrame>(CFrameType::Line, 1);
    frame->CreateContent();
    frame->SetRect({1000, 1000, 3000, 2000});
    static_cast<CDrawLine*>(frame->GetFigure())->SetPoints(start, end);
    return frame;
}

ShapeSeen WriteOne(const CFrame& frame)
{
    CEscherWriter writer;
    int counter = 0;
    writer.WriteFrameShape(frame, counter, false, 0);
    const std::vector<ShapeSeen> shapes = ShapesOf(writer);
    EXPECT_EQ(shapes.size(), 1u);
    return shapes.empty() ? ShapeSeen() : shapes[0];
}

constexpr uint32_t kFlipH = 0x40;
constexpr uint32_t kFlipV = 0x80;

TEST(EscherWriterTest, EachFlipOfALineFollowsItsOwnAxisAndTheArrowheadsStay)
{
    struct Case
    {
        CPoint start, end;
        uint32_t flips;
    };
    const Case cases[] = {{{0, 0}, {2000, 1000}, 0},
                          {{2000, 1000}, {0, 0}, kFlipH | kFlipV},
                          {{2000, 0}, {0, 1000}, kFlipH},
                          {{0, 1000}, {2000, 0}, kFlipV}};
    for (const Case& c : cases)
    {
        std::unique_ptr<CFrame> frame = LineFrame(c.start, c.end);
        frame->GetFigure()->GetLine().SetArrows(ArrowType::None, ArrowType::Triangle);
        const ShapeSeen shape = WriteOne(*frame);
        EXPECT_EQ(shape.type, 20);
        EXPECT_EQ(shape.flags & (kFlipH | kFlipV), c.flips) << c.start.x << "," << c.start.y;
        EXPECT_EQ(shape.Find(464), 0u);
        EXPECT_EQ(shape.Find(465), 1u) << "the end keeps its arrowhead";
    }
}

TEST(EscherWriterTest, AFrameWithoutFillOrLineSaysSoAndNothingMore)
{
    std::unique_ptr<CFrame> frame = LineFrame({0, 0}, {10, 10});
    frame->GetFigure()->GetFill().SetType(FillType::None);
    frame->GetFigure()->GetLine().SetColor(kNoColor);
    const ShapeSeen shape = WriteOne(*frame);
    EXPECT_EQ(shape.Find(447), 0x100000u);
    EXPECT_EQ(shape.Find(511), 0x180010u);
    EXPECT_FALSE(shape.Find(448));
    EXPECT_FALSE(shape.Find(459));
    EXPECT_FALSE(shape.Find(385));
}

TEST(EscherWriterTest, ATextBoxWithDefaultMarginsWritesNoInsetsAndTakesTheNextTextId)
{
    CFrame box(CFrameType::TextBox, 1);
    box.CreateContent();
    box.SetRect({0, 0, 2000, 1000});
    box.SetInsets({142, 74, 142, 74});
    box.SetMargins({181, 0, 181, 0});
    CEscherWriter writer;
    int counter = 0;
    writer.WriteFrameShape(box, counter, false, 0);
    box.SetInsets({0, 74, 142, 74});
    writer.WriteFrameShape(box, counter, false, 0);
    const std::vector<ShapeSeen> shapes = ShapesOf(writer);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].type, 202);
    EXPECT_EQ(shapes[0].spid, 1026u);
    EXPECT_EQ(shapes[1].spid, 1027u);
    EXPECT_TRUE(shapes[0].textbox);
    EXPECT_EQ(shapes[0].Find(128), 0x10000u);
    EXPECT_EQ(shapes[1].Find(128), 0x20000u);
    for (const uint16_t pid : {129, 130, 131, 132, 900, 901, 902, 903})
        EXPECT_FALSE(shapes[0].Find(pid)) << pid;
    EXPECT_EQ(shapes[1].Find(129), 0u);
}

TEST(EscherWriterTest, PolygonsWriteTheirVerticesAndSegments)
{
    struct Case
    {
        bool closed;
        uint16_t elements, allocated;
        uint32_t path;
    };
    for (const Case c : {Case{false, 7, 8, 0}, Case{true, 8, 12, 1}})
    {
        CFrame frame(CFrameType::Polygon, 1);
        frame.CreateContent();
        frame.SetRect({0, 0, 1000, 500});
        auto& poly = static_cast<CDrawPoly&>(*frame.GetFigure());
        poly.SetVertices({{0, 0}, {1000, 500}, {0, 500}});
        poly.SetClosed(c.closed);
        const ShapeSeen shape = WriteOne(frame);
        EXPECT_EQ(shape.type, 0);
        EXPECT_EQ(shape.Find(324), c.path);
        EXPECT_EQ(shape.Find(322), 1000u);
        const std::optional<uint32_t> vertexBytes = shape.Find(325);
        ASSERT_TRUE(vertexBytes);
        EXPECT_EQ(*vertexBytes, 6u + 4 * 3);
        ASSERT_EQ(shape.complexData.size(), *vertexBytes + *shape.Find(326));
        const ByteSpan data = shape.complexData;
        EXPECT_EQ(ReadLE16(data, 0), 3);
        EXPECT_EQ(ReadLE16(data, 6 + 4), 1000) << "the second point's x";
        const size_t s = *vertexBytes;
        EXPECT_EQ(ReadLE16(data, s), c.elements);
        EXPECT_EQ(ReadLE16(data, s + 2), c.allocated);
        EXPECT_EQ(ReadLE16(data, s + 6), 0x4000);
        EXPECT_EQ(ReadLE16(data, s + 6 + 2 * (c.elements - 1u)), 0x8000);
        EXPECT_EQ(*shape.Find(326), 6u + 2 * c.elements);
    }
}

// A long outline keeps all the points that the 16-bit counts of its arrays can hold.
TEST(EscherWriterTest, ALongPolygonKeepsWhatItsCountsCanHold)
{
    for (const auto& [given, kept] : {std::pair(10000, 10000), {40000, 32763}})
    {
        CFrame frame(CFrameType::Polygon, 1);
        frame.CreateContent();
        frame.SetRect({0, 0, 1000, 1000});
        std::vector<CPoint> vertices;
        for (int i = 0; i < given; ++i)
            vertices.emplace_back(i % 1000, i % 997);
        static_cast<CDrawPoly&>(*frame.GetFigure()).SetVertices(vertices);
        const ShapeSeen shape = WriteOne(frame);
        const ByteSpan data = shape.complexData;
        ASSERT_GE(data.size(), 6u);
        EXPECT_EQ(ReadLE16(data, 0), kept);
        const size_t segments = *shape.Find(325);
        ASSERT_GE(data.size(), segments + 4);
        EXPECT_EQ(ReadLE16(data, segments), 2 * (kept - 1) + 3);
        EXPECT_GE(ReadLE16(data, segments + 2), ReadLE16(data, segments));
    }
}

// Numbers pictures as a store does, from 1.
class CountingBlips : public CEscherBlipSource
{
public:
    uint32_t AddPictureBlip(const CFrame&) override { return ++count; }
    uint32_t AddPatternBlip(const CFrame&, const CFillStyle&) override { return ++count; }
    uint32_t count = 0;
};

TEST(EscherWriterTest, AGroupNumbersItsMembersAndEachPictureNamesItsOwnEntry)
{
    CFrame group(CFrameType::Group, 1);
    group.CreateContent();
    group.SetRect({0, 0, 4000, 2000});
    auto patterned = std::make_unique<CFrame>(CFrameType::Ellipse, 2);
    patterned->CreateContent();
    patterned->SetRect({0, 0, 2000, 2000});
    patterned->GetFigure()->GetFill().SetPattern(3);
    group.GetMembers()->AddTail(std::move(patterned));
    auto inner = std::make_unique<CFrame>(CFrameType::Group, 3);
    inner->CreateContent();
    inner->SetRect({2000, 0, 4000, 2000});
    auto patterned2 = std::make_unique<CFrame>(CFrameType::RoundRect, 4);
    patterned2->CreateContent();
    patterned2->SetRect({2000, 0, 4000, 2000});
    patterned2->GetFigure()->GetFill().SetPattern(5);
    inner->GetMembers()->AddTail(std::move(patterned2));
    group.GetMembers()->AddTail(std::move(inner));

    CountingBlips blips;
    CEscherWriter writer;
    writer.SetBlipSource(&blips);
    int counter = 0;
    const size_t size = writer.WriteGroup(group, counter, false);
    EXPECT_EQ(size, writer.Serialize().size());
    EXPECT_EQ(counter, 4);
    const std::vector<ShapeSeen> shapes = ShapesOf(writer);
    ASSERT_EQ(shapes.size(), 4u);
    EXPECT_EQ(shapes[0].flags & 0x3, 0x1u) << "the group, not a child";
    EXPECT_EQ(shapes[1].flags & 0x2, 0x2u);
    EXPECT_EQ(shapes[2].flags & 0x3, 0x3u) << "a group inside the group";
    EXPECT_EQ(shapes[3].spid, 1029u);
    EXPECT_EQ(shapes[1].Find(390), 1u);
    EXPECT_EQ(shapes[3].Find(390), 2u);
    EXPECT_EQ(shapes[3].Find(384), 1u) << "a pattern fill";
    EXPECT_EQ(shapes[1].Count(511), 1) << "one line switch, which a reader applies last";
}

TEST(EscherWriterTest, TheSplitMenuColoursAreFollowedByTheDrawingLabel)
{
    CEscherWriter writer;
    writer.BeginDggContainer();
    writer.AddDgg(2050, 2, 2, 1, 1, 2);
    writer.AddSplitMenuColors();
    const ByteVector bytes = writer.Serialize();
    ASSERT_EQ(bytes.size(), 8u + 32 + 8 + 16 + 1);
    EXPECT_EQ(ReadLE32(bytes, 4), 32u + 8 + 16) << "the label lies outside the drawing group";
    EXPECT_EQ(ReadLE32(bytes, 8 + 32 + 4), 16u);
    EXPECT_EQ(bytes.back(), 0);
}
} // namespace

// The store entry names the picture's kind for both platforms: a metafile is a picture of its own kind on the second.
TEST(EscherWriterTest, AStoreEntryNamesThePicturesKindForBothPlatforms)
{
    static constexpr struct
    {
        PictureType type;
        uint8_t windows, other;
    } kCases[] = {{PictureType::Emf, 2, 4},
                  {PictureType::Wmf, 3, 4},
                  {PictureType::Jpeg, 5, 5},
                  {PictureType::Png, 6, 6},
                  {PictureType::Bmp, 7, 7}};
    for (const auto& c : kCases)
    {
        CPreparedBlip blip;
        blip.bytes = {1, 2, 3, 4};
        blip.blipType = c.type;
        blip.uncompressedSize = 4;
        CEscherWriter writer;
        ASSERT_TRUE(writer.AddBlipEntryWithBlip(blip, CSize(100, 100)));
        const ByteVector bytes = writer.Serialize();
        ASSERT_GE(bytes.size(), 10u);
        EXPECT_EQ(ReadLE16(bytes, 2), 0xF007);
        EXPECT_EQ(bytes[8], c.windows) << static_cast<int>(c.type);
        EXPECT_EQ(bytes[9], c.other) << static_cast<int>(c.type);
    }
}
