#include "control/TavoXCtrl.h"
#include "document/ControlOptions.h"
#include "document/EditorOptions.h"
#include "support/HostedEditor.h"

using PersistedPropertiesTest = CEditorHostTest;

TEST_F(PersistedPropertiesTest, APropertyWinsOverTheConfigurationFileWhichWinsOverTheDefault)
{
    const CString file = folder.Write(L"editor.ini", "[UI]\r\nShowToolBar=0\r\nShowStatusBar=0\r\nKeepFocus=0\r\n");
    const CHostedEditor editor({.properties = {{L"InitFilePath", file}, {L"IsStatusBar", L"1"}}, .activate = false});
    const CControlOptions& options = editor.GetControl().GetOptions();
    EXPECT_FALSE(options.IsToolBar);
    EXPECT_TRUE(options.IsStatusBar);
    EXPECT_TRUE(options.IsDrawBar);

    const CHostedEditor missingFile({.properties = {{L"InitFilePath", folder.PathOf(L"none")}}, .activate = false});
    EXPECT_FALSE(GetEditorOptions().ui.keepFocus);
    const CHostedEditor noFile({.activate = false});
    EXPECT_TRUE(GetEditorOptions().ui.keepFocus);
}

TEST_F(PersistedPropertiesTest, SrcNamesTheFileOnlyWhenFileNameDoesNot)
{
    const CHostedEditor alias({.properties = {{L"SRC", L"a.htm"}}, .activate = false});
    const CHostedEditor both({.properties = {{L"SRC", L"a.htm"}, {L"FileName", L"b.htm"}}, .activate = false});
    EXPECT_EQ(alias.GetControl().GetOptions().FileName, L"a.htm");
    EXPECT_EQ(both.GetControl().GetOptions().FileName, L"b.htm");
}

TEST_F(PersistedPropertiesTest, SavingKeepsTheLanguageAndLeavesOutThePasswords)
{
    const CHostedEditor editor({.properties = {{L"ResourceCode", L"949"},
                                               {L"UserID", L"kim"},
                                               {L"UserPassword", L"a"},
                                               {L"MD5Password", L"b"}},
                                .activate = false});
    EXPECT_EQ(GetResourceLanguage(), kLanguageKorean);
    const PropertyValues saved = editor.SaveProperties();
    EXPECT_EQ(VariantAs<int>(saved.at(L"ResourceCode")), 949);
    EXPECT_EQ(VariantAs<CString>(saved.at(L"UserPassword")) + VariantAs<CString>(saved.at(L"MD5Password")), L"");
    EXPECT_EQ(editor.GetControl().GetOptions().UserPassword, L"a");

    CComPtr<IStream> stream;
    CreateStreamOnHGlobal(nullptr, TRUE, stream.Receive());
    ASSERT_EQ(editor.Query<IPersistStreamInit>()->Save(stream.Get(), TRUE), S_OK);
    stream->Seek({}, STREAM_SEEK_SET, nullptr);
    const CHostedEditor copy({.properties = {{L"ResourceCode", 1252}}, .activate = false});
    EXPECT_EQ(GetResourceLanguage(), kLanguageEnglish);
    ASSERT_EQ(copy.Query<IPersistStreamInit>()->Load(stream.Get()), S_OK);
    EXPECT_EQ(GetResourceLanguage(), kLanguageKorean);
    EXPECT_EQ(copy.GetControl().GetOptions().UserID, L"kim");
    EXPECT_EQ(copy.GetControl().GetOptions().UserPassword, L"");
}
