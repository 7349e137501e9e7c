#include "DocumentFixture.h"
#include "NativeBlocks.h"
#include "document/AttachFileList.h"
#include "document/EditorState.h"
#include "imaging/store/PictureLoading.h"
#include "imaging/store/PictureStore.h"
#include "model/CurrentDocument.h"
#include "model/frame/PictureFrame.h"

namespace
{
constexpr size_t kHeaderTagOffset = 8;
constexpr size_t kHeaderLengthOffset = 12;
constexpr size_t kFlagsOffset = 16;
constexpr size_t kHeaderEnd = 55;

class NativeFileTest : public CDocumentTest
{
protected:
    ByteVector Save(std::wstring_view name = L"a.tvd")
    {
        EXPECT_TRUE(document.DoSave(folder.PathOf(name)));
        return ReadFileBytes(folder.PathOf(name)).value_or(ByteVector());
    }

    bool Open(ByteSpan file)
    {
        return document.OpenFile(folder.Write(L"open" + CString::FromInt(++m_count) + L".tvd", file));
    }

    CFrame& AddPicture(std::string_view bytes)
    {
        CPictureRequest request;
        request.type = PictureType::Png;
        request.data = CopyToGlobalMemory(AsBytes(bytes));
        std::unique_ptr<CPictureFrame> picture = document.CreatePictureFrame({}, request);
        picture->CreateContent();
        picture->SetRect({2000, 2000, 3000, 3000});
        picture->SetOwner(document.GetBodyPages().GetPage(1));
        return *document.GetFloatingFrames().AddTail(std::move(picture));
    }

private:
    int m_count = 0;
};

ByteVector WithFirstBlock(ByteSpan file, const std::function<void(ByteVector& plain)>& change)
{
    CByteReader reader(file);
    ByteVector plain = InflateBlock(reader);
    change(plain);
    ByteVector changed = DeflateBlock(plain);
    changed.insert(changed.end(), reader.PeekRest().begin(), reader.PeekRest().end());
    return changed;
}

ByteVector WithNumber(ByteSpan file, size_t offset, uint32_t number)
{
    return WithFirstBlock(file, [=](ByteVector& plain) { std::memcpy(&plain[offset], &number, sizeof number); });
}

ByteVector WithBlockLength(ByteVector file, uint16_t length)
{
    std::memcpy(file.data(), &length, sizeof length);
    return file;
}
} // namespace

TEST_F(NativeFileTest, BeginsWithTheVersionAndTheHeader)
{
    Insert(L"Hello 한글");
    const ByteVector file = Save();
    CByteReader blocks(file);
    const ByteVector first = InflateBlock(blocks);
    EXPECT_LE(first.size(), 4096u);

    CByteReader header(first);
    for (const int expected : {120, 0, 0, 39, 0x00800004, 0, 0, 0, 0, 0})
        EXPECT_EQ(header.ReadI32(), expected);
    EXPECT_EQ(header.ReadI32(), document.GetLastFrameId());
    EXPECT_EQ(AsChars(header.ReadBytes(3)), std::string_view("\0\x1B\0", 3));
    for (const int expected : {0, -1, 25})
        EXPECT_EQ(header.ReadI32(), expected);

    // An attachment sets its flag, and its record ends the stream.
    const CString attached = folder.Write(L"attached.txt", "a");
    document.GetAttachments().AddFile(attached);
    const ByteVector withAttachmentFile = Save(L"b.tvd");
    CByteReader withAttachment(withAttachmentFile);
    ByteVector plain;
    while (withAttachment.GetRemaining() > 0)
        std::ranges::copy(InflateBlock(withAttachment), std::back_inserter(plain));
    EXPECT_EQ(CByteReader(plain).GetSection(16, 4).ReadU32(), 0x04800004u);
    std::string record("\x3C\0\0\0\x04\0\0\0\x01\0\0\0", 12);
    const auto byteCount = static_cast<uint16_t>(attached.GetLength() * sizeof(wchar_t));
    record.append(reinterpret_cast<const char*>(&byteCount), sizeof byteCount);
    record += AsChars(AsBytes(attached.View()));
    EXPECT_TRUE(AsChars(plain).ends_with(record));
}

TEST_F(NativeFileTest, EverythingComesBackAndSavesToTheSameBytes)
{
    for (int number = 0; number < 150; ++number)
        Insert(CString::Formatted(L"문단 %d\n", number));
    document.CreateField(L"to", L"name", {});
    const int pictureId = AddPicture("kept picture").AsPicture()->GetPictureId();
    AddPicture("deleted picture").Unlink();
    document.GetAttachments().AddFile(folder.Write(L"attached.txt", "a"));
    const CString text = GetText();
    const int pageCount = document.GetBodyPages().GetCount();
    ASSERT_GT(pageCount, 2);

    const ByteVector file = Save();
    EXPECT_EQ(AsChars(file).find("deleted picture"), std::string_view::npos);
    ASSERT_TRUE(Open(file));
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(GetText(), text);
    EXPECT_EQ(document.GetBodyPages().GetCount(), pageCount);
    EXPECT_EQ(document.GetFieldList(), L"to");
    EXPECT_EQ(AsChars(CGlobalLock(document.GetPictures().FindById(pictureId)->GetData()).GetBytes()), "kept picture");
    EXPECT_EQ(document.GetAttachments().GetCount(), 1);

    const ByteVector second = Save(L"b.tvd");
    ASSERT_TRUE(Open(second));
    EXPECT_EQ(Save(L"c.tvd"), second);
}

// Nothing of a damaged file is read in, and the document that was open stays.
TEST_F(NativeFileTest, ADamagedFileLeavesTheDocumentAsItWas)
{
    Insert(L"text");
    const ByteVector good = Save();
    const ByteVector cases[] = {
        ByteVector(good.begin(), good.end() - 10),
        WithBlockLength(good, 8193),
        WithBlockLength(good, 0xFFFF),
        WithNumber(good, kHeaderTagOffset, 1),
        WithNumber(good, kHeaderLengthOffset, 0),
        WithNumber(good, kHeaderLengthOffset, 9000),
        WithNumber(good, kHeaderEnd, 77),
    };
    dialogs.AllowUnexpected();
    for (const ByteVector& file : cases)
    {
        const size_t seenBefore = dialogs.GetSeen().size();
        EXPECT_FALSE(Open(file));
        EXPECT_EQ(GetText(), L"text\r\n");
        EXPECT_LE(std::count_if(dialogs.GetSeen().begin() + seenBefore, dialogs.GetSeen().end(),
                                [](const auto& dialog) { return dialog.text.Contains(L"read err "); }),
                  1);
    }
    EXPECT_TRUE(Open(good));
    EXPECT_EQ(GetText(), L"text\r\n");
}

// With message boxes off the reader of the records says nothing either: the watcher fails the test on any box.
TEST_F(NativeFileTest, ADamagedFileShowsNoBoxWhileBoxesAreOff)
{
    Insert(L"text");
    const ByteVector good = Save();
    GetEditorState().enableMsgBox = false;
    for (const ByteVector& file : {WithNumber(good, kHeaderTagOffset, 1), WithNumber(good, kHeaderEnd, 77)})
        EXPECT_FALSE(Open(file));
    EXPECT_TRUE(dialogs.GetSeen().empty());
}

TEST_F(NativeFileTest, AShortHeaderKeepsTheOtherValuesAndNoFileMakesTheDocumentTemporary)
{
    constexpr int kShortLength = 20;
    document.SetBackgroundColor(RGB(1, 2, 3));
    document.SetTextBoxMargins({1, 2, 3, 4});
    const ByteVector file = WithFirstBlock(WithNumber(Save(), kFlagsOffset, DF_TEMPORARY), [](ByteVector& plain) {
        plain[kHeaderLengthOffset] = kShortLength;
        plain.erase(plain.begin() + kFlagsOffset + kShortLength, plain.begin() + kHeaderEnd);
    });

    ASSERT_TRUE(Open(file));
    EXPECT_EQ(document.GetTextBoxMargins(), CRect(1, 2, 3, 4));
    EXPECT_EQ(document.GetBackgroundColor(), kNoColor);
    EXPECT_FALSE(document.HasFlag(DF_TEMPORARY));
}

TEST_F(NativeFileTest, AMasterPageTakesTheObjectsOfAFilesFirstPage)
{
    Insert(L"body");
    AddPicture("logo");
    Save(L"letterhead.tvd");
    ASSERT_TRUE(Open({}));

    for (int time = 0; time < 2; ++time)
    {
        CTavoWordDoc source(folder.PathOf(L"letterhead.tvd"));
        ASSERT_TRUE(source.LoadFromMasterSource());
        EXPECT_TRUE(document.InsertMasterPage(source));
    }
    const CFrameList& frames = document.GetMasterFloatingFrames();
    ASSERT_EQ(frames.GetCount(), 2);
    EXPECT_NE(frames.GetHead()->GetId(), frames.GetTail()->GetId());
    EXPECT_EQ(frames.GetHead()->GetPage(), document.GetMasterPages().GetPage(1));
    EXPECT_NE(document.GetPictures().FindById(frames.GetHead()->AsPicture()->GetPictureId()), nullptr);
    EXPECT_EQ(GetText(), L"\r\n");
    EXPECT_EQ(g_pCurrentDoc, &document);

    // An empty file is an empty document, which adds nothing.
    CTavoWordDoc empty(folder.Write(L"empty.tvd", ""));
    ASSERT_TRUE(empty.LoadFromMasterSource());
    EXPECT_TRUE(document.InsertMasterPage(empty));
    EXPECT_EQ(frames.GetCount(), 2);
}

TEST_F(NativeFileTest, ALockedControlStaysLockedAfterAFailedOpen)
{
    const ByteVector good = Save();
    dialogs.AllowUnexpected();
    const std::pair<const wchar_t*, bool> locks[] = {{L"IsViewerMode", true}, {L"IsEditMode", false}};
    for (const auto& [property, value] : locks)
    {
        CHostedEditor locked({.properties = {{property, value}}});
        for (const ByteVector& file : {WithBlockLength(good, 8193), good})
        {
            locked.Call<bool>(L"OpenFileDirect", folder.Write(L"b.tvd", file));
            EXPECT_TRUE(locked.GetDocument().IsEditLocked()) << ToUtf8(property);
        }
    }
}
