// Small inputs that once broke a reader, and the driver's own promises.

#include "EditorBench.h"
#include "Layouts.h"
#include "Mutator.h"
#include "document/DocFileType.h"
#include "document/TavoWordDoc.h"
#include "document/native/MemRecordArchive.h"
#include "framework/core/ByteWriter.h"
#include "imaging/codecs/Picture.h"
#include "layout/flow/Relayout.h"
#include "model/format/ParaFormat.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"

#include <gtest/gtest.h>

TEST(FuzzDriverTest, ACaseIsGivenByItsSeedAndIndexAlone)
{
    const auto mutate = [](uint64_t seed, uint64_t index) {
        CFuzzRandom random(MixSeed(seed, index, "html"));
        ByteVector bytes(AsBytes("<p>one</p><p>two</p>").begin(), AsBytes("<p>one</p><p>two</p>").end());
        CByteMutator(random).Mutate(bytes, 1000);
        return bytes;
    };
    EXPECT_EQ(mutate(7, 3), mutate(7, 3));
    int differing = 0;
    for (uint64_t index = 0; index < 20; ++index)
        differing += mutate(7, index) != mutate(8, index);
    EXPECT_GE(differing, 15);
}

TEST(FuzzDriverTest, AContainerIsBuiltAgainAroundAChangedPart)
{
    const ByteVector plain(AsBytes("the first stream's bytes").begin(), AsBytes("the first stream's bytes").end());
    const ByteVector file = WriteCompoundFile({{L"One", plain}, {L"Sub/Two", DeflateWhole(plain, -15)}});
    const std::unique_ptr<CSeedLayout> compound = MakeSeedLayout(SeedContainer::Compound, file);
    ASSERT_TRUE(compound);
    ASSERT_EQ(compound->GetPartCount(), 2u);
    EXPECT_TRUE(std::ranges::equal(compound->GetPart(0), plain));
    EXPECT_TRUE(std::ranges::equal(compound->GetPart(1), plain)) << "a deflated stream is mutated inflated";

    const ByteVector changed(AsBytes("changed").begin(), AsBytes("changed").end());
    const std::unique_ptr<CSeedLayout> rebuilt = MakeSeedLayout(SeedContainer::Compound, compound->Rebuild(1, changed));
    ASSERT_TRUE(rebuilt);
    EXPECT_TRUE(std::ranges::equal(rebuilt->GetPart(1), changed));
    EXPECT_TRUE(std::ranges::equal(rebuilt->GetPart(0), plain));
}

namespace
{
class ReaderRegressionTest : public testing::Test
{
protected:
    CEditorBench bench;
};
} // namespace

// Lengths as large as a file or a style sheet may give them once overflowed the sums of the layout.
TEST_F(ReaderRegressionTest, ReadFormatsAndFramesKeepTheirLengthsWithinReach)
{
    CParaFormat format;
    format.spaceAfter = INT_MAX;
    format.firstIndent = INT_MIN;
    format.tabs[0].position = INT_MAX;
    CParaFormatTable table;
    const CParaFormat& added = table.GetAt(table.FindOrAdd(format));
    EXPECT_LT(added.spaceAfter, INT_MAX / 4);
    EXPECT_GT(added.firstIndent, INT_MIN / 4);
    EXPECT_LT(added.tabs[0].position, INT_MAX / 4);

    CFrame& box = bench.AddTextBox(L"box");
    box.SetMargins({INT_MIN, 0, INT_MAX, INT_MAX});
    CMemRecordArchive stored;
    box.SerializeRecord(stored);
    CMemRecordArchive loading(stored.GetBytes());
    const std::unique_ptr<CFrame> copy = CFrame::ReadFrame(loading);
    EXPECT_GT(copy->GetMargins().left, INT_MIN / 4);
    EXPECT_LT(copy->GetMargins().right, INT_MAX / 4);
    EXPECT_EQ(copy->GetRect(), box.GetRect());
}

// A pasted fragment's line may come with an ascent and a descent whose sum leaves the range of an int; laying it again
// once overflowed that sum.
TEST_F(ReaderRegressionTest, ALineWhoseHeightOverflowsIsLaidAgain)
{
    ASSERT_TRUE(bench.OpenBytes(AsBytes("<p>one</p><p>two</p>"), L"htm"));
    CLine& line = *bench.GetDocument().GetFirstLine();
    line.SetAscent(INT_MAX / 2 + 1);
    line.SetDescent(INT_MAX / 2 + 1);
    RelayoutRange(bench.GetDocument(), &line);
    EXPECT_LT(line.GetAscent() + int64_t{line.GetDescent()}, INT_MAX);
}

// An object as wide as a percentage of the page that no length reaches once came out of its int, and the frame made for
// it with a side whose length overflowed; now it stops at the longest frame.
TEST_F(ReaderRegressionTest, AnObjectWiderThanAnyLengthStopsAtTheLongestFrame)
{
    ASSERT_TRUE(bench.OpenBytes(AsBytes("<p>a<object classid=\"clsid:b7c1e4a3-5d38-4f6b-9a27-3e80c6d1f452\" "
                                        "width=\"2147483647%\" height=\"500\"></object></p>"),
                                L"htm"));
    int objects = 0;
    for (const CFrame& frame : bench.GetDocument().GetFloatingFrames())
    {
        if (!frame.GetHtmlTag())
            continue;
        ++objects;
        EXPECT_GT(frame.GetWidth(), 0);
        EXPECT_LE(frame.GetWidth(), INT_MAX / 4);
    }
    EXPECT_EQ(objects, 1);
}

// Page margins, positions, sizes, margins and points that a page gives beyond any length once overflowed as the page,
// its layers, tables and shapes were made; each frame now lies whole within reach, and the text keeps room on the
// paper.
TEST_F(ReaderRegressionTest, PagesWhoseLengthsNoFrameReachesOpenWithinReach)
{
    constexpr std::string_view kPages[] = {
        "<body leftmargin=99999999999 topmargin=99999999999><p>a</p></body>",
        "<p>a</p><div style=\"position:absolute;left:99999999999px;top:99999999999px;width:99999999999px;"
        "height:99999999999px\">b</div>",
        "<p>a<span style=\"position:absolute;left:-99999999999%;top:99999999999px;width:-99999999999px\">b</span></p>",
        "<p style=\"text-indent:-99999999999px\"><table style=\"margin-left:99999999999px\"><tr><td>a</table></p>",
        "<table><tr height=99999999999><td rowspan=2>a<td>b<tr height=99999999999><td>c<tr height=99999999999><td>d"
        "</table>",
        "<style>p{line-height:-99999999999}</style><p>a</p>",
        "<p>a</p><v:shape coordsize=\"1,1\" path=\"m0,0l99999999999,99999999999,-99999999999,99999999999xe\" "
        "style=\"position:absolute;left:0;top:0;width:50pt;height:20pt\"></v:shape>",
        "<p>a</p><v:shape coordsize=\"1,1\" path=\"m1,1r99999999999,99999999999,99999999999,99999999999e\" "
        "style=\"position:absolute;left:0;top:0;width:50pt;height:20pt\"></v:shape>",
        "<p>a</p><v:polyline points=\"0,0 99999999999,99999999999 -99999999999,99999999999\" "
        "style=\"position:absolute;left:0;top:0;width:50pt;height:20pt\"></v:polyline>",
        "<p>a</p><v:shape style=\"position:absolute;left:0;top:0;width:50pt;height:20pt\"><v:textbox "
        "inset=\"-99999999999in,99999999999in,-99999999999in,99999999999in\">x</v:textbox></v:shape>",
    };
    for (const std::string_view page : kPages)
    {
        ASSERT_TRUE(bench.OpenBytes(AsBytes(page), L"htm")) << page;
        const CTavoWordDoc& document = bench.GetDocument();
        for (const std::unique_ptr<CPage>& sheet : document.GetActivePages())
        {
            const CColumnSet& columns = sheet->GetColumns();
            EXPECT_GT(sheet->GetPaperWidth() - std::int64_t{columns.leftMargin} - columns.rightMargin, 0) << page;
        }
        for (const CFrame& frame : document.GetFloatingFrames())
        {
            const CRect& rect = frame.GetRect();
            EXPECT_GE(std::int64_t{rect.right} - rect.left, 0) << page;
            EXPECT_GE(std::int64_t{rect.bottom} - rect.top, 0) << page;
            const CRect& insets = frame.GetInsets();
            for (const LONG side : {rect.left, rect.top, rect.right, rect.bottom, frame.GetMargins().left, insets.left,
                                    insets.top, insets.right, insets.bottom})
                EXPECT_LE(std::abs(std::int64_t{side}), INT_MAX / 2) << page;
        }
    }
}

// The platform's reader of compound files went round for ever on these; now they are refused before it sees them.
TEST_F(ReaderRegressionTest, AWordFileWhoseDirectoryRunsInACircleIsRefusedAtOnce)
{
    CByteWriter file;
    file.WriteBytes(AsBytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
    file.WriteZeros(16);
    for (const uint16_t value : {0x3E, 3, 0xFFFE, 9, 6, 0, 0, 0, 0, 0})
        file.WriteU16(value);
    // One table sector, the directory in sector 1, whose chain leads back to itself.
    for (const uint32_t value : {1u, 1u, 0u, 4096u, 0xFFFFFFFEu, 0u, 0xFFFFFFFEu, 0u, 0u})
        file.WriteU32(value);
    while (file.GetSize() < 1024)
        file.WriteU32(file.GetSize() == 512 ? 0xFFFFFFFD : file.GetSize() == 516 ? 1 : 0xFFFFFFFF);
    file.WriteZeros(512);
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(bench.OpenBytes(file.GetBytes(), L"doc"));
    EXPECT_LT(GetTickCount64() - start, 10000u);
}

#ifdef SKRIVO2_CHECKED
// The Word writer read its table of list indents through a reference that the compiler left unset; with the guarded
// heap the stack held other values, and the index checks stopped the program.
TEST(ReaderRegressionDeathTest, AListIsSavedAsWordWithTheGuardedHeap)
{
    SetEnvironmentVariableW(L"SKRIVO2_GUARD_HEAP", L"1");
    EXPECT_EXIT(
        {
            CEditorBench bench;
            bench.OpenBytes(AsBytes("<ul><li>one</li><li>two</li></ul><ol><li>first</li></ol>"), L"htm");
            const CString path = bench.GetFolder().PathOf(L"list.doc");
            std::exit(bench.GetDocument().SaveAsType(path, DocFileType::Word) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    SetEnvironmentVariableW(L"SKRIVO2_GUARD_HEAP", nullptr);
}

// An enhanced metafile whose header size was not a whole number of double words left the header of the copy handed to
// the system out of line on the guarded heap, where writing its counts stopped the program; such a header is refused.
TEST(ReaderRegressionDeathTest, AnEnhancedMetafileWithAnOddHeaderSizeIsRefused)
{
    constexpr DWORD kOddHeaderSize = offsetof(ENHMETAHEADER, cbPixelFormat) + 1;
    ENHMETAHEADER header{};
    header.iType = EMR_HEADER;
    header.nSize = kOddHeaderSize;
    header.dSignature = ENHMETA_SIGNATURE;
    header.nVersion = 0x10000;
    header.nBytes = kOddHeaderSize + sizeof(EMREOF);
    header.nRecords = 2;
    CByteWriter file;
    file.WriteBytes({reinterpret_cast<const uint8_t*>(&header), offsetof(ENHMETAHEADER, cbPixelFormat)});
    file.WriteZeros(1);
    const EMREOF end{{EMR_EOF, sizeof(EMREOF)}, 0, offsetof(EMREOF, nSizeLast), sizeof(EMREOF)};
    file.WriteBytes({reinterpret_cast<const uint8_t*>(&end), sizeof end});
    const ByteSpan bytes = file.GetBytes();

    SetEnvironmentVariableW(L"SKRIVO2_GUARD_HEAP", L"1");
    EXPECT_EXIT(std::exit(DecodePictureBytes(bytes, PictureType::Emf).picture ? 1 : 0), testing::ExitedWithCode(0), "");
    SetEnvironmentVariableW(L"SKRIVO2_GUARD_HEAP", nullptr);
}
#endif
