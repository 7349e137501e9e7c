#include "document/AttachFileList.h"
#include "document/native/MemRecordArchive.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

TEST(AttachFileListTest, TakesExistingFilesAndFileAddressesOnce)
{
    const CTempFolder folder;
    const CString file = folder.Write(L"a.txt", "a");
    CAttachFileList list;
    EXPECT_EQ(list.AddFile(file), 0);
    EXPECT_EQ(list.AddFile(L"HTTP://host/b.zip"), 1);
    for (const CString& refused : {ToUpper(file), folder.PathOf(L"gone.txt"), folder.GetPath(), CString(),
                                   CString(L"http://host"), CString(L"http://host/folder/")})
        EXPECT_EQ(list.AddFile(refused), -1);

    list.RemoveAt(0);
    EXPECT_EQ(list.AddFile(file), 1);
}

TEST(AttachFileListTest, FindsAFileInTheSharedProfile)
{
    const CTempFolder folder;
    CreateDirectoryW(folder.PathOf(L"All Users").c_str(), nullptr);
    CreateDirectoryW(folder.PathOf(L"All Users\\Desktop").c_str(), nullptr);
    const CString shared = folder.Write(L"All Users\\Desktop\\a.txt", "a");

    CAttachFileList list;
    ASSERT_EQ(list.AddFile(folder.PathOf(L"Kim\\Desktop\\a.txt")), 0);
    EXPECT_EQ(list.GetAt(0), shared);
}

TEST(AttachFileListTest, StoresEntriesBehindTheRecordAndDropsFilesThatHaveGone)
{
    const CTempFolder folder;
    const CString address = L"http://h/a";
    const CString file = folder.Write(L"a.txt", "a");
    CAttachFileList list;
    list.AddFile(address);
    list.AddFile(file);
    CMemRecordArchive stored;
    list.SerializeRecord(stored);

    CByteReader bytes(stored.GetBytes());
    for (const int expected : {60, 4, 2})
        EXPECT_EQ(bytes.ReadI32(), expected);
    EXPECT_EQ(bytes.ReadUtf16(bytes.ReadU16() / 2), address);

    DeleteFileW(file.c_str());
    CMemRecordArchive loading(stored.GetBytes());
    CAttachFileList loaded;
    loaded.SerializeRecord(loading);
    EXPECT_EQ(std::vector(loaded.begin(), loaded.end()), std::vector{address});
}
