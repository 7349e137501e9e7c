#pragma once

#include "framework/core/String.h"

class CTavoWordDoc;

enum class RuleType
{
    WordStart,      // compared with the beginning of the last words
    WordEnd,        // compared with their end
    FinalConsonant, // begins with the final consonant of the syllable before; stored and edited, but never matched
};

inline constexpr std::array kRuleTypes{RuleType::WordStart, RuleType::WordEnd, RuleType::FinalConsonant};

struct QuickCorrectRule
{
    bool operator==(const QuickCorrectRule&) const = default;

    CString wrong;
    CString right;
};

// What replaces the last `wordCount` words before the caret.
struct QuickCorrection
{
    CString text;
    int wordCount = 0;
};

// Where the rules are kept. The user's copy is read first, and written when the shared file cannot be.
struct PhraseFilePaths
{
    static PhraseFilePaths GetDefault();

    CString shared;
    CString user;
};

// Corrects misspelt words while the user types. It loads its rules when it is made and saves changed ones when it goes.
class CQuickCorrect
{
public:
    static constexpr int kHistoryWords = 3;

    explicit CQuickCorrect(PhraseFilePaths paths = PhraseFilePaths::GetDefault());
    CQuickCorrect(const CQuickCorrect&) = delete;
    CQuickCorrect& operator=(const CQuickCorrect&) = delete;
    ~CQuickCorrect();

    // Before a character that ends a word is typed: replaces the words before the caret when a rule matches them.
    bool CorrectOnTyping(CTavoWordDoc& doc);
    // The first rule that matches. Entry n of `history` holds the last n + 1 words, joined by single spaces.
    std::optional<QuickCorrection> MatchQuickCorrect(std::span<const CString> history) const;
    // Whether typing the character continues a word.
    static bool IsWordChar(wchar_t ch);

    const std::vector<QuickCorrectRule>& GetRules(RuleType type) const { return m_rules[static_cast<size_t>(type)]; }
    std::optional<int> FindRule(std::wstring_view wrong, RuleType type) const;
    // Adds a rule or changes its right phrase. Equal phrases and an empty wrong phrase are refused with a message.
    bool AddQuickCorrectRule(const CString& wrong, const CString& right, RuleType type);
    bool RemoveRule(std::wstring_view wrong, RuleType type);
    void ClearRules();
    void FillDefaultQuickCorrect();

    // Without a phrase file the built-in rules are written to a new one. A damaged file is left alone until a rule
    // changes.
    void LoadQuickCorrect();
    bool SaveQuickCorrect();
    void SaveIfChanged();

private:
    using RuleLists = std::array<std::vector<QuickCorrectRule>, kRuleTypes.size()>;

    PhraseFilePaths m_paths;
    RuleLists m_rules;
    bool m_changed = false;
};

// Exists while correction is on, and while its dialog runs.
inline std::unique_ptr<CQuickCorrect> g_pQuickCorrect;

// The process's instance; it is made when there is none.
CQuickCorrect& GetQuickCorrect();

// One of the 27 Hangul compatibility jamo that can close a syllable.
bool IsFinalConsonantJamo(wchar_t ch);
