// Text typed in the wrong mode of the two-set Hangul keyboard, typed again in the other.

#include "engine/korean/HanEngConverter.h"

#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "layout/edit/SelectionChecks.h"
#include "model/text/Line.h"
#include "model/text/TextLocation.h"
#include "model/text/TextRange.h"

namespace
{
constexpr wchar_t kFirstSyllable = 0xAC00;
constexpr wchar_t kLastSyllable = 0xD7A3;
constexpr wchar_t kFirstJamo = 0x3130;
constexpr wchar_t kLastJamo = 0x318F;
constexpr wchar_t kFirstKeyedLetter = 0x3131; // ㄱ
constexpr int kSyllablesPerInitial = 588;
constexpr int kSyllablesPerMedial = 28;

// The letters on the keys 'a' to 'z', and on 'A' to 'Z' where Shift gives another.
constexpr std::wstring_view kLowerKeys = L"ㅁㅠㅊㅇㄷㄹㅎㅗㅑㅓㅏㅣㅡㅜㅐㅔㅂㄱㄴㅅㅕㅍㅈㅌㅛㅋ";
constexpr std::wstring_view kUpperKeys = L"ㅁㅠㅊㅇㄸㄹㅎㅗㅑㅓㅏㅣㅡㅜㅒㅖㅃㄲㄴㅆㅕㅍㅉㅌㅛㅋ";

// The keys that type each letter from ㄱ to ㅣ, in code order.
constexpr std::array<std::wstring_view, 51> kLetterKeys = {
    L"r", L"R", L"rt", L"s", L"sw", L"sg", L"e",  L"E",  L"f", L"fr", L"fa", L"fq", L"ft", L"fx", L"fv", L"fg", L"a",
    L"q", L"Q", L"qt", L"t", L"T",  L"d",  L"w",  L"W",  L"c", L"z",  L"x",  L"v",  L"g",  L"k",  L"o",  L"i",  L"O",
    L"j", L"p", L"u",  L"P", L"h",  L"hk", L"ho", L"hl", L"y", L"n",  L"nj", L"np", L"nl", L"b",  L"m",  L"ml", L"l"};

constexpr std::wstring_view kInitials = L"ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ";
constexpr std::wstring_view kMedials = L"ㅏㅐㅑㅒㅓㅔㅕㅖㅗㅘㅙㅚㅛㅜㅝㅞㅟㅠㅡㅢㅣ";
// Index 0 is the empty final.
constexpr std::wstring_view kFinals = L" ㄱㄲㄳㄴㄵㄶㄷㄹㄺㄻㄼㄽㄾㄿㅀㅁㅂㅄㅅㅆㅇㅈㅊㅋㅌㅍㅎ";

struct LetterPair
{
    wchar_t first;
    wchar_t second;
    wchar_t compound;
};

constexpr std::array<LetterPair, 7> kCompoundVowels = {{
    {L'ㅗ', L'ㅏ', L'ㅘ'},
    {L'ㅗ', L'ㅐ', L'ㅙ'},
    {L'ㅗ', L'ㅣ', L'ㅚ'},
    {L'ㅜ', L'ㅓ', L'ㅝ'},
    {L'ㅜ', L'ㅔ', L'ㅞ'},
    {L'ㅜ', L'ㅣ', L'ㅟ'},
    {L'ㅡ', L'ㅣ', L'ㅢ'},
}};

constexpr std::array<LetterPair, 11> kCompoundFinals = {{
    {L'ㄱ', L'ㅅ', L'ㄳ'},
    {L'ㄴ', L'ㅈ', L'ㄵ'},
    {L'ㄴ', L'ㅎ', L'ㄶ'},
    {L'ㄹ', L'ㄱ', L'ㄺ'},
    {L'ㄹ', L'ㅁ', L'ㄻ'},
    {L'ㄹ', L'ㅂ', L'ㄼ'},
    {L'ㄹ', L'ㅅ', L'ㄽ'},
    {L'ㄹ', L'ㅌ', L'ㄾ'},
    {L'ㄹ', L'ㅍ', L'ㄿ'},
    {L'ㄹ', L'ㅎ', L'ㅀ'},
    {L'ㅂ', L'ㅅ', L'ㅄ'},
}};

wchar_t Combine(std::span<const LetterPair> pairs, wchar_t first, wchar_t second)
{
    const auto found = std::ranges::find_if(
        pairs, [&](const LetterPair& pair) { return pair.first == first && pair.second == second; });
    return found == pairs.end() ? 0 : found->compound;
}

// The syllable that a two-set input method would be composing.
class CPendingSyllable
{
public:
    explicit CPendingSyllable(CString& output) : m_output(output) {}

    void Take(wchar_t c)
    {
        using H = CHanEngConverter;
        if (!H::IsJamo(c))
        {
            Flush();
            m_output += c;
        }
        else if (!m_initial)
        {
            Begin(c);
        }
        else if (!m_medial)
        {
            if (H::IsMedial(c))
                m_medial = c;
            else
                Restart(m_initial, c);
        }
        else if (!m_final)
        {
            if (const wchar_t compound = H::CombineMedials(m_medial, c))
                m_medial = compound;
            else if (H::IsFinal(c))
                m_final = c;
            else
                Restart(H::ComposeSyllable(m_initial, m_medial, 0), c);
        }
        else
        {
            TakeAfterFinal(c);
        }
    }

    void Flush()
    {
        if (m_initial && !m_medial && !m_final)
            m_output += m_initial;
        else if (m_initial)
            m_output += CHanEngConverter::ComposeSyllable(m_initial, m_medial, m_final);
        m_initial = m_medial = m_final = 0;
    }

private:
    using H = CHanEngConverter;

    // A vowel or a letter that cannot begin a syllable stays a letter.
    void Begin(wchar_t c)
    {
        if (H::IsInitial(c))
            m_initial = c;
        else
            m_output += c;
    }

    void Restart(wchar_t finished, wchar_t c)
    {
        m_output += finished;
        m_initial = m_medial = m_final = 0;
        Begin(c);
    }

    void TakeAfterFinal(wchar_t c)
    {
        if (H::IsMedial(c) && H::IsInitial(m_final))
        {
            // The final begins the next syllable.
            m_output += H::ComposeSyllable(m_initial, m_medial, 0);
            m_initial = m_final;
            m_medial = c;
            m_final = 0;
        }
        else if (const wchar_t compound = H::CombineFinals(m_final, c))
        {
            m_final = compound;
        }
        else if (H::IsMedial(c) && H::IsCompoundFinal(m_final) && H::IsInitial(H::SplitFinal(m_final).second))
        {
            const auto [first, second] = H::SplitFinal(m_final);
            m_output += H::ComposeSyllable(m_initial, m_medial, first);
            m_initial = second;
            m_medial = c;
            m_final = 0;
        }
        else
        {
            Restart(H::ComposeSyllable(m_initial, m_medial, m_final), c);
        }
    }

    CString& m_output;
    wchar_t m_initial = 0;
    wchar_t m_medial = 0;
    wchar_t m_final = 0;
};

bool HasLowercaseLatin(std::wstring_view text)
{
    return std::ranges::any_of(text, [](wchar_t c) { return c >= L'a' && c <= L'z'; });
}

// Characters and the text of fields are retyped; markers, anchors, note marks, list numbers and breaks stay.
bool IsRetypable(const CCharCell& cell)
{
    if (cell.GetKind() == CellKind::Character)
        return cell.GetFlags().IsEmpty() && cell.code != kParagraphEndCode && cell.code != kLineBreakCode &&
               cell.code != kHorizontalRuleCode;
    return cell.GetKind() == CellKind::Field && cell.GetFlags().Has(CellFlag::FieldText) &&
           !cell.GetFlags().Has(CellFlag::FieldPrompt);
}

bool IsSameKind(const CCharCell& a, const CCharCell& b)
{
    return a.GetKind() == b.GetKind() && a.GetFlags() == b.GetFlags();
}

// A run of retypable cells, kept by place, since each replacement lays its lines out anew. A word that wraps is one
// run, so that its letters compose across the line end.
struct TextRun
{
    CTextLocation place;
    CString text;
};

std::vector<TextRun> CollectRuns(CTavoWordDoc& doc, const CTextRange& range)
{
    std::vector<TextRun> runs;
    std::optional<TextRun> open;
    CCharCell head;
    for (CLine* line = range.start.line; line; line = line == range.end.line ? nullptr : line->GetNextInFlow())
    {
        const int first = line == range.start.line ? range.start.offset : 0;
        const int last = line == range.end.line ? range.end.offset : line->GetCellCount();
        const CCharCellArray& cells = line->GetCells();
        for (int offset = first; offset < last; ++offset)
        {
            const CCharCell& cell = cells[offset];
            if (open && IsRetypable(cell) && IsSameKind(cell, head))
            {
                open->text += cell.code;
                continue;
            }
            if (open)
                runs.push_back(*std::exchange(open, std::nullopt));
            if (!IsRetypable(cell))
                continue;
            open.emplace();
            if (!open->place.Set(doc, CTextPos(line, offset)))
                return {};
            head = cell;
            open->text += cell.code;
        }
    }
    if (open)
        runs.push_back(*open);
    return runs;
}

CString Retype(const CString& text, bool lowerShifted)
{
    CString keyed;
    for (wchar_t c : text)
    {
        if (lowerShifted && c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
        keyed += CHanEngConverter::IsLatinLetter(c) ? CString(CHanEngConverter::KeyToJamo(c))
                                                    : CHanEngConverter::HangulToKeys(c);
    }
    return CHanEngConverter::ComposeJamo(std::wstring_view(keyed));
}
} // namespace

// A document always owns its engine and caret, so there is no call without them to report.
bool CHanEngConverter::DoXrefHanEng(CTavoWordDoc& doc)
{
    CCaret& caret = doc.GetCaret();
    const bool refused = (doc.IsEditLocked() && !doc.IsInApiCall()) || caret.IsReadOnlyAtCaret() ||
                         (caret.IsSelection() && !IsSelectionEditable(doc, caret));
    if (refused)
        return false;
    CTextRange range;
    if (caret.IsSelection())
    {
        caret.InvertSelection();
        range.SetBoth(caret.GetAnchor(), caret.GetPosition());
    }
    else if (caret.IsInsertionPoint())
    {
        caret.Hide();
        range = CTextRange(caret.GetPosition());
        range.ExtendToWordStart();
    }

    std::vector<TextRun> runs = range.IsValid() ? CollectRuns(doc, range) : std::vector<TextRun>();
    CTextLocation endPlace;
    if (runs.empty() || !endPlace.Set(doc, range.end))
    {
        // The selection stays, and so does its highlight.
        if (caret.IsSelection())
            caret.InvertSelection();
        else if (caret.IsInsertionPoint())
            caret.Show();
        return false;
    }

    // A text typed with Caps Lock on has no lowercase letter; it converts as if typed without Shift.
    CString whole;
    for (const TextRun& run : runs)
        whole += run.text;
    const bool lowerShifted = !HasLowercaseLatin(std::wstring_view(whole));

    // From the last run back, so that the places of the earlier ones stay where they were.
    CCmdEngine& engine = doc.GetEngine();
    const CUndoGroupScope group(doc.GetUndoManager());
    bool replaced = false;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run)
    {
        const CString retyped = Retype(run->text, lowerShifted);
        if (retyped == run->text)
            continue;
        CTextLocation runEnd = run->place;
        runEnd.offset += run->text.GetLength();
        const std::optional<CTextPos> from = run->place.Resolve(doc);
        const std::optional<CTextPos> to = runEnd.Resolve(doc, PastEnd::Clamp);
        if (!from || !to)
            continue;
        CTextRange target(*from, *to);
        if (!target.ReplaceText(engine, std::wstring_view(retyped)))
            continue;
        replaced = true;
        if (run->place.IsSameParagraph(endPlace))
            endPlace.offset += retyped.GetLength() - run->text.GetLength();
    }

    const std::optional<CTextPos> start = runs.front().place.Resolve(doc);
    const std::optional<CTextPos> end = endPlace.Resolve(doc, PastEnd::Clamp);
    if (start && end)
    {
        CTextRange result(*start, *end);
        result.SelectAndShow(engine);
    }
    caret.Show();
    return replaced;
}

wchar_t CHanEngConverter::KeyToJamo(wchar_t key)
{
    if (key >= L'A' && key <= L'Z')
        return kUpperKeys[static_cast<size_t>(key - L'A')];
    if (key >= L'a' && key <= L'z')
        return kLowerKeys[static_cast<size_t>(key - L'a')];
    return key;
}

CString CHanEngConverter::HangulToKeys(wchar_t code)
{
    if (code >= kFirstKeyedLetter && code < kFirstKeyedLetter + static_cast<int>(kLetterKeys.size()))
        return CString(kLetterKeys[static_cast<size_t>(code - kFirstKeyedLetter)]);
    if (!IsSyllable(code))
        return CString(code);
    const int index = code - kFirstSyllable;
    const int finalIndex = index % kSyllablesPerMedial;
    CString keys = HangulToKeys(kInitials[static_cast<size_t>(index / kSyllablesPerInitial)]);
    keys += HangulToKeys(kMedials[static_cast<size_t>(index % kSyllablesPerInitial / kSyllablesPerMedial)]);
    if (finalIndex != 0)
        keys += HangulToKeys(kFinals[static_cast<size_t>(finalIndex)]);
    return keys;
}

CString CHanEngConverter::ComposeJamo(std::wstring_view text)
{
    CString output;
    CPendingSyllable pending(output);
    for (const wchar_t c : text)
        pending.Take(c);
    pending.Flush();
    return output;
}

wchar_t CHanEngConverter::CombineMedials(wchar_t first, wchar_t second)
{
    return Combine(kCompoundVowels, first, second);
}

wchar_t CHanEngConverter::CombineFinals(wchar_t first, wchar_t second)
{
    return Combine(kCompoundFinals, first, second);
}

std::pair<wchar_t, wchar_t> CHanEngConverter::SplitFinal(wchar_t compound)
{
    const auto found =
        std::ranges::find_if(kCompoundFinals, [&](const LetterPair& pair) { return pair.compound == compound; });
    return found == kCompoundFinals.end() ? std::pair<wchar_t, wchar_t>{compound, 0}
                                          : std::pair{found->first, found->second};
}

wchar_t CHanEngConverter::ComposeSyllable(wchar_t initial, wchar_t medial, wchar_t last)
{
    return static_cast<wchar_t>(kFirstSyllable + JamoIndex(initial, JamoList::Initials) * kSyllablesPerInitial +
                                JamoIndex(medial, JamoList::Medials) * kSyllablesPerMedial +
                                (last ? JamoIndex(last, JamoList::Finals) : 0));
}

int CHanEngConverter::JamoIndex(wchar_t letter, JamoList list)
{
    const std::wstring_view letters =
        list == JamoList::Initials ? kInitials : (list == JamoList::Medials ? kMedials : kFinals);
    const size_t at = letters.find(letter);
    return at == std::wstring_view::npos || (list == JamoList::Finals && at == 0) ? 0 : static_cast<int>(at);
}

bool CHanEngConverter::IsLatinLetter(wchar_t code)
{
    return (code >= L'A' && code <= L'Z') || (code >= L'a' && code <= L'z');
}

bool CHanEngConverter::IsJamo(wchar_t code)
{
    return code >= kFirstJamo && code <= kLastJamo;
}

bool CHanEngConverter::IsSyllable(wchar_t code)
{
    return code >= kFirstSyllable && code <= kLastSyllable;
}

bool CHanEngConverter::IsInitial(wchar_t code)
{
    return code != 0 && kInitials.find(code) != std::wstring_view::npos;
}

bool CHanEngConverter::IsMedial(wchar_t code)
{
    return code != 0 && kMedials.find(code) != std::wstring_view::npos;
}

bool CHanEngConverter::IsFinal(wchar_t code)
{
    return code != 0 && code != L' ' && kFinals.find(code) != std::wstring_view::npos;
}

bool CHanEngConverter::IsCompoundFinal(wchar_t code)
{
    return std::ranges::any_of(kCompoundFinals, [&](const LetterPair& pair) { return pair.compound == code; });
}
