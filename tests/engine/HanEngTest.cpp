#include "EngineFixture.h"
#include "engine/korean/HanEngConverter.h"
#include "model/field/FieldList.h"

namespace
{
CString Retype(std::wstring_view text)
{
    CString keyed;
    for (const wchar_t c : text)
        keyed += CHanEngConverter::IsLatinLetter(c) ? CString(CHanEngConverter::KeyToJamo(c))
                                                    : CHanEngConverter::HangulToKeys(c);
    return CHanEngConverter::ComposeJamo(std::wstring_view(keyed));
}
} // namespace

TEST(HanEngTest, KeysComposeAsTheInputMethodWouldAndSyllablesGiveTheirKeys)
{
    const struct
    {
        const wchar_t* typed;
        const wchar_t* retyped;
    } cases[] = {
        {L"dkssudgktpdy", L"안녕하세요"},
        {L"안녕하세요", L"dkssudgktpdy"},
        {L"Rk", L"까"},
        {L"ekfrdl", L"닭이"},
        {L"ekfrl", L"달기"},
        {L"rkk", L"가ㅏ"},
        {L"hk", L"ㅗㅏ"},
        {L"dhk", L"와"},
        {L"gks글", L"한rmf"},
        {L"gks 1, rmf", L"한 1, 글"},
        {L"ㄱ", L"r"},
        {L"ㅘ", L"hk"},
        {L"ㄳ", L"rt"},
    };
    for (const auto& [typed, retyped] : cases)
        EXPECT_EQ(Retype(typed), CString(retyped)) << ToUtf8(typed);
}

using HanEngCommandTest = CHostedEngineTest;

TEST_F(HanEngCommandTest, TheWordBeforeTheCaretIsRetypedAndCapsLockCountsAsNoShift)
{
    Put(L"abc GKSRMF");
    Place(0, 10);
    EXPECT_TRUE(CHanEngConverter::DoXrefHanEng(doc));
    EXPECT_EQ(Text(), L"abc 한글\n");

    // After a blank there is no word to retype.
    Put(L" ");
    EXPECT_FALSE(CHanEngConverter::DoXrefHanEng(doc));
    EXPECT_EQ(Text(), L"abc 한글 \n");

    Put(L"RK Rk");
    EXPECT_TRUE(CHanEngConverter::DoXrefHanEng(doc));
    Place(0, 9);
    EXPECT_TRUE(CHanEngConverter::DoXrefHanEng(doc));
    EXPECT_EQ(Text(), L"abc 한글 가 까\n");
}

TEST_F(HanEngCommandTest, ASelectionKeepsItsFieldMarkersAndUndoesInOneStep)
{
    editor.Type(L"dk www.a.org rk");
    ASSERT_EQ(Text(), L"dk [www.a.org] rk\n");
    const int fieldId = Line(0).GetCells()[3].code;
    Select(At(0, 0), At(0, 17));
    EXPECT_TRUE(CHanEngConverter::DoXrefHanEng(doc));
    EXPECT_EQ(Marked(), L"아 [ㅈㅈㅈ.ㅁ.ㅐㄱㅎ] 가|\n");
    EXPECT_NE(doc.GetFields().FindHyperlink(fieldId), nullptr);

    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), L"dk [www.a.org] rk\n");
}

TEST_F(HanEngCommandTest, AWordThatWrapsBetweenTheKeysOfOneSyllableComposesWhole)
{
    CString keys;
    for (int pair = 0; pair < 120; ++pair)
        keys += L"rk";
    // A word longer than a line breaks between any two letters; one with a break after an "r" is wanted.
    CString typed = keys;
    for (int lead = 0; lead < 4 && Line(0).GetLastCell()->code != L'r'; ++lead)
    {
        caret.SelectFlow();
        typed = CString(L'k', lead) + keys;
        Put(std::wstring_view(typed));
    }
    ASSERT_EQ(Line(0).GetLastCell()->code, L'r');
    ASSERT_NE(Line(0).GetNextInFlow(), nullptr);

    EXPECT_TRUE(CHanEngConverter::DoXrefHanEng(doc));
    CString expected(L'ㅏ', typed.GetLength() - keys.GetLength());
    expected += CString(L'가', 120);
    EXPECT_EQ(Text(), expected + L"\n");
}

TEST_F(HanEngCommandTest, NeitherALockedDocumentNorAProtectedFieldIsRetyped)
{
    Put(L"gks ");
    doc.GetFields().CreateField(doc, std::make_unique<CFieldRecord>(L"name", L"rmf", InputFieldFlag::Protect), At(0, 4),
                                true);
    Place(0, 8);
    EXPECT_FALSE(CHanEngConverter::DoXrefHanEng(doc));
    Place(0, 3);
    doc.SetFlag(DF_EDIT_LOCKED);
    editor.Press(VK_F2);
    EXPECT_FALSE(CHanEngConverter::DoXrefHanEng(doc));
    EXPECT_EQ(Text(), L"gks [rmf]\n");

    doc.SetFlag(DF_EDIT_LOCKED, false);
    editor.Press(VK_F2);
    EXPECT_EQ(Text(), L"한 [rmf]\n");
}
