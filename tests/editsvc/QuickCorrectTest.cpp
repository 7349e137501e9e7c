#include "editsvc/quickcorrect/QuickCorrect.h"
#include "BodyText.h"
#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "framework/core/Module.h"
#include "framework/core/ScopeGuard.h"
#include "model/text/Line.h"
#include "support/DialogWatcher.h"
#include "support/HostedEditor.h"

namespace
{

class QuickCorrectTest : public CEditorTest
{
protected:
    PhraseFilePaths paths{folder.PathOf(L"shared.tvq"), folder.PathOf(L"user.tvq")};

    CString Text() const { return GetBodyCodes(editor.GetDocument()); }
};

TEST_F(QuickCorrectTest, WithoutAFileTheBuiltInRulesAreWrittenAndReadBack)
{
    std::array<std::vector<QuickCorrectRule>, 3> written;
    {
        const CQuickCorrect rules(paths);
        EXPECT_EQ(rules.GetRules(RuleType::WordStart).size(), 311U);
        EXPECT_EQ(rules.GetRules(RuleType::WordEnd).size(), 61U);
        EXPECT_EQ(rules.GetRules(RuleType::FinalConsonant).size(), 56U);
        for (const RuleType type : kRuleTypes)
        {
            written[static_cast<size_t>(type)] = rules.GetRules(type);
            for (const QuickCorrectRule& rule : rules.GetRules(type))
                EXPECT_NE(rule.wrong, rule.right);
        }
    }
    // The right phrases of the first type come first: a 16-bit count, then each text marked as UTF-16.
    const std::string file = folder.Read(L"shared.tvq");
    ASSERT_GE(file.size(), 6U);
    EXPECT_EQ(file.substr(0, 5), std::string("\x37\x01\xFF\xFE\xFF", 5));

    const CQuickCorrect again(paths);
    for (const RuleType type : kRuleTypes)
        EXPECT_EQ(again.GetRules(type), written[static_cast<size_t>(type)]);
}

TEST_F(QuickCorrectTest, ADamagedFileGivesTheBuiltInRulesAndStaysUntilARuleChanges)
{
    std::string damaged;
    {
        const CQuickCorrect rules(paths);
        damaged = folder.Read(L"shared.tvq");
    }
    damaged.resize(damaged.size() / 2);
    folder.Write(L"shared.tvq", damaged);
    {
        CQuickCorrect rules(paths);
        EXPECT_EQ(rules.GetRules(RuleType::WordStart).size(), 311U);
        EXPECT_EQ(folder.Read(L"shared.tvq"), damaged);
        EXPECT_TRUE(rules.AddQuickCorrectRule(L"teh", L"the", RuleType::WordStart));
    }
    const CQuickCorrect rules(paths);
    EXPECT_TRUE(rules.FindRule(L"teh", RuleType::WordStart));
}

TEST_F(QuickCorrectTest, ARefusedRuleIsExplainedInTheControlsLanguage)
{
    struct Case
    {
        LANGID language;
        const wchar_t* wrong;
        const wchar_t* right;
        const wchar_t* message;
    };
    const Case cases[] = {
        {kLanguageEnglish, L"teh", L"teh", L"The wrong and the right phrase are the same. -> teh"},
        {kLanguageEnglish, L"", L"the", L"The wrong phrase is too short. -> "},
        {kLanguageKorean, L"teh", L"teh", L"틀린 어구와 맞는 어구가 동일합니다. -> teh"},
    };
    const CScopeGuard restore([] { SetResourceLanguage(kLanguageEnglish); });
    CQuickCorrect rules(paths);
    for (const auto& [language, wrong, right, message] : cases)
    {
        SetResourceLanguage(language);
        CDialogWatcher dialogs;
        dialogs.Answer(IDOK);
        EXPECT_FALSE(rules.AddQuickCorrectRule(wrong, right, RuleType::WordStart));
        ASSERT_EQ(dialogs.GetSeen().size(), 1U);
        EXPECT_TRUE(dialogs.GetSeen()[0].text.Contains(message));
    }
}

TEST_F(QuickCorrectTest, TypingAWordEndCorrectsTheWordsBeforeIt)
{
    g_pQuickCorrect = std::make_unique<CQuickCorrect>(paths);
    auto& settings = GetEditorOptions().edit;
    const CScopeGuard restore([&, kept = settings] {
        settings = kept;
        g_pQuickCorrect.reset();
    });
    settings.quickCorrect = true;
    settings.quickCorrectSound = false;

    editor.Type(L"가까와서 informaiton 들어 오다 ");
    EXPECT_EQ(Text(), L"가까워서 information 들어오다 \n");
    // A word must be longer than the end that a rule compares.
    ASSERT_TRUE(g_pQuickCorrect->AddQuickCorrectRule(L"xq", L"yq", RuleType::WordEnd));
    editor.Type(L"xq axq.");
    EXPECT_EQ(Text(), L"가까워서 information 들어오다 xq ayq.\n");
}

} // namespace
