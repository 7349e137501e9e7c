#include "DocumentFixture.h"

using FieldsTest = CDocumentTest;

TEST_F(FieldsTest, AnIndexAddressesFieldsOfOneName)
{
    document.CreateField(L"to", L"name", {});
    Insert(L" and ");
    document.CreateField(L"to", L"", {});

    EXPECT_TRUE(document.PutFieldText(L"to{{1}}", L"Kim"));
    EXPECT_EQ(GetText(), L"name and Kim\r\n");
    EXPECT_EQ(document.GetFieldText(L"to"), L"");
    EXPECT_EQ(document.GetFieldText(L"to{{1}}"), L"Kim");
    EXPECT_EQ(document.GetFieldList(), L"to|&|to");
    for (const wchar_t* unknown : {L"To", L"to{{2}}", L"to{{1", L"to}}"})
        EXPECT_FALSE(document.FieldExists(unknown));

    document.RenameField(L"to{{1}}", L"cc&");
    EXPECT_EQ(document.GetFieldList(), L"to|&|cc&");
}

TEST_F(FieldsTest, ALongTextComesBackWhole)
{
    const CString text(L'x', 5000);
    document.CreateField(L"body", L"text", {});
    document.PutFieldText(L"body", text);
    EXPECT_EQ(document.GetFieldText(L"body"), text);

    EXPECT_TRUE(document.EditField(L"body", L"prompt", {}));
    EXPECT_EQ(GetText(), L"prompt\r\n");
}

TEST_F(FieldsTest, AProtectedFieldRefusesTyping)
{
    document.CreateField(L"date", L"when", {.protect = true});
    document.FindAndSelectField(L"date", FieldSelection::CaretAtStart);
    document.GetCaret().OnChar(L'x', true);
    EXPECT_EQ(GetText(), L"when\r\n");
    // Outside an automation call the host is refused as well.
    EXPECT_FALSE(document.PutFieldText(L"date", L"today"));
    EXPECT_EQ(GetText(), L"when\r\n");
}

using SectionsTest = CDocumentTest;

TEST_F(SectionsTest, DataCopiesOneBoxIntoAnotherUnlessItIsDamaged)
{
    const int source = AddTextBox(L"one\ntwo").GetId();
    const int target = AddTextBox(L"old", {2000, 6000, 6000, 8000}).GetId();
    CMemFile data;
    ASSERT_TRUE(document.GetSectionData(source, data));
    EXPECT_TRUE(AsChars(data.GetBytes()).starts_with(std::string_view("TVD_SECTION_DATA\x78\0\0\0", 20)));

    for (const size_t length : {size_t{0}, size_t{19}, data.GetBytes().size() - 1})
    {
        CMemFile cut(data.GetBytes().first(length));
        EXPECT_FALSE(document.SetSectionData(target, cut));
        EXPECT_EQ(document.GetSectionText(target), L"old");
    }
    EXPECT_TRUE(document.SetSectionData(target, data));
    EXPECT_EQ(document.GetSectionText(target), L"one\r\ntwo");
    EXPECT_EQ(document.GetSectionText(source), L"one\r\ntwo");
}

TEST_F(SectionsTest, DeletingKeepsOnlyTheFieldsThatAreNotDeletable)
{
    const int id = AddTextBox(L"a\nb").GetId();
    document.CreateField(L"kept", L"KEPT", {});
    Insert(L"c");
    document.CreateField(L"gone", L"GONE", {});
    document.SetFieldDeletable(L"kept", false);

    // The plain text gives a blank for each field marker.
    EXPECT_TRUE(document.DeleteFrameData(id));
    EXPECT_EQ(document.GetSectionText(id), L" KEPT ");
    EXPECT_TRUE(document.SetSectionText(id, L"new"));
    EXPECT_EQ(document.GetSectionText(id), L"new KEPT ");
}

TEST_F(SectionsTest, FramesAreFoundByIdAndName)
{
    CFrame& first = AddTextBox(L"");
    CFrame& second = AddTextBox(L"", {2000, 6000, 6000, 8000});
    first.SetName(L"head");
    second.SetName(L"foot");
    const int id = second.GetId();

    EXPECT_EQ(document.GetFrameNameList(), L"head|&|foot");
    EXPECT_EQ(document.FindFrameByName(L"foot"), &second);
    EXPECT_EQ(document.FindFrameById(id), &second);
    EXPECT_EQ(document.GetSelectedFrameId(), id);
    // An empty section gives the data of an empty text, and writing that back empties a section.
    CMemFile empty;
    EXPECT_TRUE(document.GetSectionData(id, empty));
    EXPECT_TRUE(AsChars(empty.GetBytes()).starts_with("TVD_SECTION_DATA"));
    ASSERT_TRUE(document.SetSectionText(id, L"x"));
    CMemFile data;
    EXPECT_TRUE(document.GetSectionData(id, data));
    EXPECT_TRUE(AsChars(data.GetBytes()).starts_with("TVD_SECTION_DATA"));
    empty.Seek(0);
    EXPECT_TRUE(document.SetSectionData(id, empty));
    EXPECT_EQ(document.GetSectionText(id), L"");

    document.GetCaret().Reset();
    const std::unique_ptr<CFrame> heldByUndo = second.Unlink();
    EXPECT_EQ(document.FindFrameById(id), nullptr);
    EXPECT_FALSE(document.SetSectionText(id, L"text"));
}
