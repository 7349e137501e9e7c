#include "editsvc/quickcorrect/QuickCorrect.h"

#include "document/EditorOptions.h"
#include "document/MessageBoxes.h"
#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "framework/core/Archive.h"
#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
#include "model/text/TextRange.h"
#include "resources/ids/EditServicesIds.h"

#include <shlobj.h>

namespace
{

constexpr std::wstring_view kPhraseFileName = L"\\qcorrect.tvq";

// The file holds the right phrases of all types, then the wrong ones.
constexpr std::array kStoredPhrases{&QuickCorrectRule::right, &QuickCorrectRule::wrong};

int CountSpaces(std::wstring_view phrase)
{
    return static_cast<int>(std::ranges::count(phrase, L' '));
}

// Throws when the data ends early or the phrases do not pair up.
void ReadRules(CArchive& archive, std::span<std::vector<QuickCorrectRule>> lists)
{
    for (const auto phrase : kStoredPhrases)
    {
        for (std::vector<QuickCorrectRule>& rules : lists)
        {
            std::vector<CString> texts;
            archive >> texts;
            if (phrase == kStoredPhrases.front())
                rules.resize(texts.size());
            if (rules.size() != texts.size())
                throw CArchiveException();
            for (size_t index = 0; index < texts.size(); ++index)
                rules[index].*phrase = std::move(texts[index]);
        }
    }
}

void WriteRules(CArchive& archive, std::span<const std::vector<QuickCorrectRule>> lists)
{
    for (const auto phrase : kStoredPhrases)
    {
        for (const std::vector<QuickCorrectRule>& rules : lists)
        {
            std::vector<CString> texts;
            for (const QuickCorrectRule& rule : rules)
                texts.push_back(rule.*phrase);
            archive << texts;
        }
    }
}

// The last words before a position: entry n of both lists concerns the last n + 1 of them.
struct WordHistory
{
    std::vector<CString> texts;
    std::vector<CTextPos> starts;
};

bool IsWordCell(const CCharCell* cell)
{
    return cell && !cell->IsWordBreak() && !cell->IsListNumber() && cell->code >= kSpaceCode;
}

WordHistory CollectWordsBefore(CTextPos pos)
{
    WordHistory history;
    CString text;
    while (IsWordCell(pos.GetAdjacentCell(CellSide::Before)))
    {
        for (const CCharCell* cell; IsWordCell(cell = pos.GetAdjacentCell(CellSide::Before)); pos.StepBack())
            text.Insert(0, {&cell->code, 1});
        history.texts.push_back(text);
        history.starts.push_back(pos);

        const CCharCell* gap = pos.GetAdjacentCell(CellSide::Before);
        if (CountOf(history.texts) == CQuickCorrect::kHistoryWords || !gap || !gap->IsText() || gap->code != kSpaceCode)
            break;
        text.Insert(0, L" ");
        pos.StepBack();
    }
    return history;
}

} // namespace

PhraseFilePaths PhraseFilePaths::GetDefault()
{
    PhraseFilePaths paths;
    wchar_t folder[MAX_PATH] = {};
    if (const UINT length = ::GetWindowsDirectoryW(folder, MAX_PATH); length > 0 && length < MAX_PATH)
        paths.shared = CString(folder) + kPhraseFileName;
    if (SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder)))
        paths.user = CString(folder) + kPhraseFileName;
    return paths;
}

CQuickCorrect::CQuickCorrect(PhraseFilePaths paths) : m_paths(std::move(paths))
{
    LoadQuickCorrect();
}

CQuickCorrect::~CQuickCorrect()
{
    SaveIfChanged();
}

CQuickCorrect& GetQuickCorrect()
{
    if (!g_pQuickCorrect)
        g_pQuickCorrect = std::make_unique<CQuickCorrect>();
    return *g_pQuickCorrect;
}

// ---- Correcting

bool CQuickCorrect::IsWordChar(wchar_t ch)
{
    const bool syllable = ch >= L'가' && ch <= L'힣';
    const bool jamo = ch >= L'\u3130' && ch <= L'\u318F';
    return IsAsciiLetter(ch) || syllable || jamo || ch == L'\'';
}

bool IsFinalConsonantJamo(wchar_t ch)
{
    return ch >= L'ㄱ' && ch <= L'ㅎ' && ch != L'ㄸ' && ch != L'ㅃ' && ch != L'ㅉ';
}

std::optional<QuickCorrection> CQuickCorrect::MatchQuickCorrect(std::span<const CString> history) const
{
    for (const RuleType type : {RuleType::WordStart, RuleType::WordEnd})
    {
        for (const QuickCorrectRule& rule : GetRules(type))
        {
            const int spaces = CountSpaces(rule.wrong);
            if (spaces >= CountOf(history) || rule.wrong.IsEmpty())
                continue;
            const CString& words = history[spaces];
            const int rest = words.GetLength() - rule.wrong.GetLength();
            if (type == RuleType::WordStart && words.StartsWith(rule.wrong))
                return QuickCorrection{rule.right + words.Right(rest), spaces + 1};
            if (type == RuleType::WordEnd && rest > 0 && words.EndsWith(rule.wrong))
                return QuickCorrection{words.Left(rest) + rule.right, spaces + 1};
        }
    }
    return std::nullopt;
}

bool CQuickCorrect::CorrectOnTyping(CTavoWordDoc& doc)
{
    CCaret& caret = doc.GetCaret();
    if (!caret.IsInsertionPoint() || caret.GetOffset() == 0)
        return false;
    const WordHistory history = CollectWordsBefore(caret.GetPosition());
    const std::optional<QuickCorrection> correction = MatchQuickCorrect(history.texts);
    if (!correction)
        return false;

    caret.Hide();
    CTextRange words(history.starts[correction->wordCount - 1], caret.GetPosition());
    const bool replaced = words.ReplaceText(doc.GetEngine(), correction->text);
    if (replaced)
    {
        if (GetEditorOptions().edit.quickCorrectSound)
            ::MessageBeep(MB_OK);
        words.SelectAndShow(doc.GetEngine());
    }
    caret.Show();
    return replaced;
}

// ---- The rules

std::optional<int> CQuickCorrect::FindRule(std::wstring_view wrong, RuleType type) const
{
    const std::vector<QuickCorrectRule>& rules = GetRules(type);
    const auto found = std::ranges::find_if(rules, [&](const QuickCorrectRule& rule) { return rule.wrong == wrong; });
    return found != rules.end() ? std::optional(static_cast<int>(found - rules.begin())) : std::nullopt;
}

bool CQuickCorrect::AddQuickCorrectRule(const CString& wrong, const CString& right, RuleType type)
{
    if (wrong == right || wrong.IsEmpty())
    {
        MessageBoxIfEnabled(LoadText(wrong == right ? IDS_PHRASES_EQUAL : IDS_WRONG_PHRASE_TOO_SHORT) + wrong);
        return false;
    }
    std::vector<QuickCorrectRule>& rules = m_rules[static_cast<size_t>(type)];
    if (const std::optional<int> index = FindRule(wrong, type))
        rules[*index].right = right;
    else
        rules.push_back({wrong, right});
    m_changed = true;
    return true;
}

bool CQuickCorrect::RemoveRule(std::wstring_view wrong, RuleType type)
{
    const std::optional<int> index = FindRule(wrong, type);
    if (!index)
        return false;
    std::vector<QuickCorrectRule>& rules = m_rules[static_cast<size_t>(type)];
    rules.erase(rules.begin() + *index);
    m_changed = true;
    return true;
}

void CQuickCorrect::ClearRules()
{
    m_rules = {};
    m_changed = true;
}

// ---- The phrase file

void CQuickCorrect::LoadQuickCorrect()
{
    std::optional<ByteVector> bytes = ReadFileBytes(m_paths.user);
    if (!bytes)
        bytes = ReadFileBytes(m_paths.shared);
    if (!bytes)
    {
        FillDefaultQuickCorrect();
        SaveQuickCorrect();
        return;
    }

    try
    {
        CMemFile file(std::move(*bytes));
        CArchive archive(file, CArchive::Mode::Load);
        ClearRules();
        ReadRules(archive, m_rules);
    }
    catch (const CException&)
    {
        FillDefaultQuickCorrect();
    }
    m_changed = false;
}

bool CQuickCorrect::SaveQuickCorrect()
{
    CMemFile file;
    CArchive archive(file, CArchive::Mode::Store);
    WriteRules(archive, m_rules);

    // Once the user has a copy, that is the one that is read.
    const bool saved = (!FileExists(m_paths.user) && WriteFileBytes(m_paths.shared, file.GetBytes())) ||
                       WriteFileBytes(m_paths.user, file.GetBytes());
    m_changed = m_changed && !saved;
    return saved;
}

void CQuickCorrect::SaveIfChanged()
{
    if (m_changed)
        SaveQuickCorrect();
}
