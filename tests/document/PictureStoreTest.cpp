#include "imaging/store/PictureStore.h"
#include "NativeBlocks.h"
#include "document/native/BlockArchive.h"
#include "document/native/MemRecordArchive.h"
#include "framework/core/Archive.h"

#include <gtest/gtest.h>

namespace
{
class PictureStoreTest : public testing::Test
{
protected:
    int Add(std::string_view bytes, PictureType type = PictureType::Jpeg, PictureUse use = PictureUse::Document)
    {
        return store.AddPicture(CopyToGlobalMemory(AsBytes(bytes)), type, use);
    }

    CPictureStore store;
};

std::string GetBytes(const CPictureStore& store, int id)
{
    const CPictureEntry* entry = store.FindById(id);
    return entry ? std::string(AsChars(CGlobalLock(entry->GetData()).GetBytes())) : "none";
}

// A picture section of one entry, with the id 1.
ByteVector MakeSection(PictureType type, int32_t length, ByteSpan bytes)
{
    CByteWriter section;
    for (const int16_t value : {1, 1, 1, 1})
        section.WriteI16(value);
    section.Write(type);
    section.WriteI32(length);
    section.WriteI32(0);
    section.WriteBytes(bytes);
    return section.TakeBytes();
}
} // namespace

TEST_F(PictureStoreTest, SharesEqualPicturesUntilTheLastUseEnds)
{
    const int id = Add("same");
    EXPECT_EQ(Add("same"), id);
    EXPECT_NE(Add("same", PictureType::Png), id);
    EXPECT_NE(Add("meta", PictureType::Wmf), Add("meta", PictureType::Wmf));
    EXPECT_EQ(Add("what", PictureType::Unknown), 0);

    store.Release(id, PictureUse::Document);
    EXPECT_EQ(store.FindById(id)->GetUseCount(), 1);
    EXPECT_EQ(store.FindById(id)->GetDocumentCount(), 1);
    store.Release(id, PictureUse::Document);
    EXPECT_EQ(store.FindById(id), nullptr);
    EXPECT_EQ(store.FindDuplicate(CopyToGlobalMemory(AsBytes("same")).Get(), PictureType::Jpeg), 0);
}

TEST_F(PictureStoreTest, UsesFreedIdsAgain)
{
    const std::pair<std::vector<int>, int> cases[] = {{{}, 5}, {{1}, 1}, {{3}, 3}, {{1, 2}, 2}, {{2, 4}, 2}};
    for (const auto& [released, next] : cases)
    {
        store.RemoveAll();
        for (const char* bytes : {"a", "b", "c", "d"})
            Add(bytes);
        for (const int id : released)
            store.Release(id, PictureUse::Document);
        EXPECT_EQ(Add("new"), next);
    }
}

TEST_F(PictureStoreTest, SavesOnlyWhatTheDocumentUsesAndCompressesOnlyWhatNeedsIt)
{
    const int unused = Add("held by undo");
    const int png = Add("PNG BYTES", PictureType::Png);
    const int bmp = Add("BMP BYTES", PictureType::Bmp);
    store.RemoveUnused({{png, 2}, {bmp, 1}});
    EXPECT_EQ(GetBytes(store, unused), "held by undo");

    CMemFile file;
    CArchive storing(file, CArchive::Mode::Store);
    CBlockArchive written(storing);
    store.Serialize(written);
    written.FlushBlock();

    CByteReader bytes(file.GetBytes());
    EXPECT_EQ(InflateBlock(bytes), (ByteVector{2, 0, 2, 0, 2, 0, 1, 0, 4, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(AsChars(bytes.ReadBytes(9)), "PNG BYTES");
    EXPECT_TRUE(AsChars(InflateBlock(bytes)).ends_with("BMP BYTES"));

    file.Seek(0);
    CArchive loading(file, CArchive::Mode::Load);
    CBlockArchive read(loading);
    CPictureStore loaded;
    loaded.Serialize(read);
    EXPECT_EQ(GetBytes(loaded, unused), "none");
    EXPECT_EQ(GetBytes(loaded, png), "PNG BYTES");
    EXPECT_EQ(GetBytes(loaded, bmp), "BMP BYTES");
}

TEST_F(PictureStoreTest, AnImpossibleLengthFailsTheLoad)
{
    for (const int32_t length : {-1, 5, INT_MAX})
    {
        const ByteVector section = MakeSection(PictureType::Png, length, AsBytes("four"));
        CMemRecordArchive records(section);
        EXPECT_THROW(store.Serialize(records), CArchiveException) << length;
    }
}

TEST_F(PictureStoreTest, AMetafileHandleFromOutsideIsNeverKept)
{
    ByteVector descriptor(sizeof(MetafileDescriptor), 0x41);
    std::ranges::copy(ByteVector{MetafileDescriptor::kSignature, 0, 0, 0}, descriptor.begin());
    const ByteVector section = MakeSection(PictureType::Decoded, sizeof(MetafileDescriptor), descriptor);
    CMemRecordArchive records(section);
    store.Serialize(records);

    EXPECT_EQ(store.FindById(1)->GetData(), nullptr);
    EXPECT_EQ(Add(AsChars(descriptor), PictureType::Decoded), 0);
}
