#include "document/ControlOptions.h"
#include "document/EditorOptions.h"
#include "document/EditorState.h"
#include "document/config/IniText.h"
#include "framework/core/CodePage.h"
#include "framework/core/ScopeGuard.h"
#include "model/format/CharFormat.h"
#include "model/format/ParaFormat.h"
#include "model/page/ColumnSet.h"
#include "net/Peer.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

TEST(IniTextTest, FindsValuesByExactNames)
{
    constexpr std::wstring_view kText = L"[A]\r\n one = 1 ; note\r\nquoted=\"a b\"\nsingle='c'\ncut=\"d;e\"\nbroken\n"
                                        L";hidden=1\nempty=\n[ B ]\ntwo=2\n[C]\nthree=x=3";
    const std::tuple<const wchar_t*, const wchar_t*, std::optional<CString>> cases[] = {
        {L"A", L"one", L"1"},  {L"A", L"quoted", L"a b"}, {L"A", L"single", L"c"}, {L"A", L"cut", L"\"d"},
        {L"A", L"empty", L""}, {L"C", L"three", L"x=3"},  {L"A", L"ONE", {}},      {L"a", L"one", {}},
        {L"A", L"hidden", {}}, {L"A", L"two", {}},        {L"B", L"two", {}},
    };
    for (const auto& [section, key, value] : cases)
        EXPECT_EQ(GetIniString(kText, section, key), value) << ToUtf8(key);
}

TEST(IniTextTest, OnlyAKnownWordChangesABoolean)
{
    for (const bool fallback : {false, true})
    {
        EXPECT_TRUE(ParseBoolWord(L"YES", fallback));
        EXPECT_FALSE(ParseBoolWord(L"False", fallback));
        EXPECT_EQ(ParseBoolWord(L"2", fallback), fallback);
    }
}

TEST(ConfigurationTest, TheFileMayHaveAnyEncoding)
{
    const CString text = L"[UI]\r\nShowToolBar=No\r\n";
    const std::pair<std::string, UINT> encodings[] = {
        {"", CP_ACP}, {"\xEF\xBB\xBF", CP_UTF8}, {"\xFF\xFE", kCodePageUtf16}, {"\xFE\xFF", kCodePageUtf16BigEndian}};
    const CTempFolder folder;
    for (const auto& [mark, codePage] : encodings)
    {
        const CString path = folder.Write(CString::FromInt(codePage) + L".ini", mark + EncodeText(text, codePage));
        EXPECT_EQ(CEditorOptions::LoadConfigText(path, nullptr), text) << codePage;
    }
    EXPECT_FALSE(CEditorOptions::LoadConfigText(folder.Write(L"short.ini", "[A]"), nullptr));
    EXPECT_FALSE(CEditorOptions::LoadConfigText(folder.PathOf(L"missing.ini"), nullptr));
}

TEST(ConfigurationTest, TheFileMayComeFromAWebServer)
{
    const CString text = L"[View]\r\nZoomFactor=150 ; note\r\n";
    const CTempFolder folder;
    folder.Write(L"c.ini", "\xFF\xFE" + EncodeText(text, kCodePageUtf16));
    const CPeer server("page_peer.py", {CPeer::GetHostPath(folder.GetPath())});
    ASSERT_NE(server.GetPort(), 0);
    const CString address = CString::Formatted(L"http://127.0.0.1:%d/", server.GetPort());

    EXPECT_EQ(CEditorOptions::LoadConfigText(address + L"c.ini", nullptr), text);
    EXPECT_FALSE(CEditorOptions::LoadConfigText(address + L"missing.ini", nullptr));
}

TEST(ConfigurationTest, SetsOptionsPropertiesAndDefaultFormats)
{
    const CScopedValue keepState(GetEditorState(), GetEditorState());
    CEditorOptions options;
    options.ReadConfig(L"[UI]\nShowToolBar=No\nTheme=OLIVE\n[View]\nZoomFactor=150 ; note\n"
                       L"[Document]\nDefFontSize=12\nLeftMargin=20\nFileName='a.htm'\n[Paragraph]\nAlign=2\nIndent=10");
    CControlOptions properties;
    options.ApplyTo(properties);

    EXPECT_FALSE(properties.IsToolBar);
    EXPECT_TRUE(properties.IsMenuBar);
    EXPECT_EQ(properties.FileName, L"a.htm");
    EXPECT_EQ(options.ui.theme, BarTheme::Olive);
    EXPECT_EQ(options.view.zoomFactor, 150);
    EXPECT_EQ(options.GetDefaultFaceName(), L"");
    EXPECT_EQ(options.GetDefaultCharFormat().latinSize, 240);
    EXPECT_EQ(options.GetDefaultColumnSet().GetMargins(), CRect(1134, 1134, 1701, 850));
    EXPECT_EQ(options.GetAlternateColumnSet().GetMargins(), CRect(1701, 1134, 1134, 850));
    EXPECT_EQ(options.GetDefaultParaFormat().alignment, ParaAlign::Center);
    EXPECT_EQ(options.GetDefaultParaFormat().firstIndent, 200);

    options.SetDefaults();
    EXPECT_TRUE(options.ui.showToolBar);
    EXPECT_EQ(options.GetDefaultColumnSet().leftMargin, 1701);
}

TEST(ConfigurationTest, ValuesOutOfRangeFallBack)
{
    CEditorOptions options;
    options.ReadConfig(L"[View]\nZoomFactor=450\n[Mime]\nEncodeType=7\n[Table]\nDefaultCellLineWidth=-3\n"
                       L"[Document]\nDefFontSize=0");
    EXPECT_EQ(options.view.zoomFactor, 100);
    EXPECT_EQ(options.mime.encodeType, 0);
    EXPECT_EQ(options.table.defaultCellLineWidth, 5);
    EXPECT_EQ(options.GetDefaultCharFormat().latinSize, 200);
}
