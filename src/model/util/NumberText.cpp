#include "model/util/NumberText.h"

#include "framework/core/CodePage.h"
#include "framework/core/Flags.h"
#include "framework/core/Numeric.h"
#include "framework/window/Controls.h"

namespace
{
struct NumberingRow
{
    const wchar_t* name;
    std::wstring_view digits = {};
    bool hasZero = false; // without a zero the count goes A, ..., Z, AA
};

// In the order of NumberingStyle.
constexpr NumberingRow kNumberings[kNumberingStyleCount] = {
    {L"1, 2, 3, 4", L"0123456789", true},
    {L"I, II, III, IV"},
    {L"i, ii, iii, iv"},
    {L"A, B, C, D", L"ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {L"a, b, c, d", L"abcdefghijklmnopqrstuvwxyz"},
    {L"가,나,다,라", L"가나다라마바사아자차카타파하"},
    {L"ㄱ,ㄴ,ㄷ,ㄹ", L"ㄱㄴㄷㄹㅁㅂㅅㅇㅈㅊㅋㅌㅍㅎ"},
    {L"一,二,三,四", L"○一二三四五\uF9D1七八九", true},
    {L"①,②,③,④", L"①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭⑮"},
    {L"ⓐ,ⓑ,ⓒ,ⓓ", L"ⓐⓑⓒⓓⓔⓕⓖⓗⓘⓙⓚⓛⓜⓝⓞⓟⓠⓡⓢⓣⓤⓥⓦⓧⓨⓩ"},
    {L"㉮,㉯,㉰,㉱", L"㉮㉯㉰㉱㉲㉳㉴㉵㉶㉷㉸㉹㉺㉻"},
    {L"㉠,㉡,㉢,㉣", L"㉠㉡㉢㉣㉤㉥㉦㉧㉨㉩㉪㉫㉬㉭"},
    {L"⒜,⒝,⒞,⒟", L"⒜⒝⒞⒟⒠⒡⒢⒣⒤⒥⒦⒧⒨⒩⒪⒫⒬⒭⒮⒯⒰⒱⒲⒳⒴⒵"},
    {L"㈎,㈏,㈐,㈑", L"㈎㈏㈐㈑㈒㈓㈔㈕㈖㈗㈘㈙㈚㈛"},
    {L"㈀,㈁,㈂,㈃", L"㈀㈁㈂㈃㈄㈅㈆㈇㈈㈉㈊㈋㈌㈍"},
    {L"일,이,삼,사", L"영일이삼사오육칠팔구", true},
};

constexpr const wchar_t* kBulletEntryNames[] = {L"불릿 문자", L"모양 없음"};
constexpr int kLatinStyleCount = 5;

constexpr int kMaxRoman = 3999;
constexpr std::pair<int, const wchar_t*> kRomanNumerals[] = {
    {1000, L"M"}, {900, L"CM"}, {500, L"D"}, {400, L"CD"}, {100, L"C"}, {90, L"XC"}, {50, L"L"},
    {40, L"XL"},  {10, L"X"},   {9, L"IX"},  {5, L"V"},    {4, L"IV"},  {1, L"I"},
};
} // namespace

CString FormatNumberText(int value, NumberingStyle style)
{
    switch (style)
    {
    case NumberingStyle::Decimal: return CString::FromInt(value);
    case NumberingStyle::UpperRoman: return FormatRoman(value);
    case NumberingStyle::LowerRoman: return FormatRoman(value).MakeLower();
    default: return FormatDigits(value, style);
    }
}

CString FormatRoman(int value)
{
    int rest = std::clamp(value, 0, kMaxRoman);
    CString text = rest == 0 ? L"0" : L"";
    for (const auto& [worth, numeral] : kRomanNumerals)
    {
        for (; rest >= worth; rest -= worth)
            text += numeral;
    }
    return text;
}

CString FormatDigits(int value, NumberingStyle style)
{
    CString text;
    if (!IsValidIndex(kNumberings, ToNumber(style)))
        return text;
    const NumberingRow& row = kNumberings[ToNumber(style)];
    for (const int base = CountOf(row.digits); base > 0 && value > 0; value /= base)
    {
        value -= !row.hasZero;
        text.Insert(0, row.digits.substr(value % base, 1));
    }
    return text;
}

int FillNumberStyleCombo(CComboBox& combo, bool withBulletEntries)
{
    std::vector<const wchar_t*> names;
    for (const NumberingRow& row : kNumberings)
        names.push_back(row.name);
    if (withBulletEntries)
        names.insert(names.end(), std::begin(kBulletEntryNames), std::end(kBulletEntryNames));
    for (const wchar_t* name : std::span(names).first(::GetACP() == kCodePageKorean ? names.size() : kLatinStyleCount))
        combo.AddString(name);
    return CountOf(names);
}
