#include "net/LocalFileList.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

TEST(LocalFileListTest, SplitsPathsIntoTheirParts)
{
    struct Case
    {
        const wchar_t* path;
        const wchar_t* fileName;
        const wchar_t* title;
        const wchar_t* extension;
    };
    const Case cases[] = {
        {L"C:\\a\\report", L"report", L"report", L""},
        {L"C:\\a\\archive.tar.gz", L"archive.tar.gz", L"archive.tar", L"gz"},
        {L"C:\\a\\name.", L"name.", L"name", L""},
        {L"C:\\a\\b.GIF", L"b.GIF", L"b", L"GIF"},
    };
    for (const Case& test : cases)
    {
        CLocalFileEntry entry;
        ASSERT_TRUE(entry.SetPath(test.path));
        EXPECT_EQ(entry.GetLocalPath(), test.path);
        EXPECT_EQ(entry.GetFileName(), test.fileName);
        EXPECT_EQ(entry.title, test.title);
        EXPECT_EQ(entry.extension, test.extension);
        EXPECT_EQ(entry.folder, L"C:\\a");
        EXPECT_FALSE(entry.GetContentId().IsEmpty());
    }
    CLocalFileEntry entry;
    ASSERT_TRUE(entry.SetPath(L"C:\\a\\b.gif"));
    EXPECT_EQ(entry.GetContentType(), L"image/gif");
    EXPECT_FALSE(entry.SetPath(L"C:\\a\\"));
    EXPECT_TRUE(entry.GetLocalPath().IsEmpty() && entry.GetContentId().IsEmpty());
    EXPECT_FALSE(entry.SetPath(L"plain.txt"));
}

TEST(LocalFileListTest, AddsExistingFilesOncePerName)
{
    const CTempFolder folder;
    const CString a = folder.Write(L"a.gif", "GIF");
    const CString b = folder.Write(L"b.txt", "b");
    CLocalFileList list;
    EXPECT_EQ(list.AddFile(L"http://h/a.gif", a, false), 0);
    EXPECT_EQ(list.AddFile(L"HTTP://H/A.GIF", b, true), 0);
    EXPECT_EQ(list.GetAt(0)->GetLocalPath(), a);
    EXPECT_FALSE(list.GetAt(0)->IsAttachment());
    EXPECT_EQ(list.AddFile(L"http://h/a.gif", folder.PathOf(L"gone.gif"), false), -1);
    EXPECT_EQ(list.AddFile(L"", a, false), 1);
    EXPECT_EQ(list.AddFile(L"", a, false), 2);
    EXPECT_NE(list.GetAt(1)->GetContentId(), list.GetAt(2)->GetContentId());
    EXPECT_EQ(list.FindByName(L""), -1);
    EXPECT_EQ(list.FindByName(L"http://h/A.gif"), 0);
    EXPECT_EQ(list.GetAt(3), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
}

TEST(LocalFileListTest, MakesAPathWithoutFolderFull)
{
    const CTempFolder folder;
    folder.Write(L"c.txt", "c");
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    SetCurrentDirectoryW(folder.GetPath().c_str());
    CLocalFileList list;
    const int index = list.AddFile(L"c.txt", L"c.txt", true);
    SetCurrentDirectoryW(previous);
    ASSERT_EQ(index, 0);
    EXPECT_EQ(list.GetAt(0)->GetFileName(), L"c.txt");
    EXPECT_TRUE(EqualsNoCase(list.GetAt(0)->GetLocalPath(), folder.PathOf(L"c.txt")));
}

TEST(LocalFileListTest, CopiesKeepTheirContentIdsAndTheCursorWalks)
{
    const CTempFolder folder;
    CLocalFileList pictures;
    pictures.AddFile(L"a", folder.Write(L"a.gif", "a"), false);
    pictures.AddFile(L"b", folder.Write(L"b.gif", "b"), false);
    CLocalFileList copies;
    copies.AppendCopies(pictures);
    ASSERT_EQ(copies.GetCount(), 2);
    EXPECT_EQ(copies.GetAt(1)->GetContentId(), pictures.GetAt(1)->GetContentId());
    EXPECT_EQ(copies.FindByName(L"B"), 1);

    std::vector<CString> walked;
    EXPECT_EQ(copies.GetCurrent(), nullptr);
    for (copies.MoveFirst(); const CLocalFileEntry* entry = copies.GetCurrent(); copies.MoveNext())
        walked.push_back(entry->GetName());
    EXPECT_EQ(walked, (std::vector<CString>{L"a", L"b"}));

    copies.MoveFirst();
    copies.RemoveAll();
    EXPECT_EQ(copies.GetCurrent(), nullptr);
    EXPECT_EQ(copies.FindByName(L"a"), -1);
}
