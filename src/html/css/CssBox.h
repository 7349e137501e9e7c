#pragma once

#include "framework/core/String.h"
#include "html/css/CssValues.h"

// How one item of a box was given.
enum class CssBoxUnit : std::int16_t
{
    NotGiven = -1,
    StyleNone = 0, // also: an empty length
    StyleHidden = 1,
    Thin = 2,
    Medium = 3,
    Thick = 4,
    Number = 5,
    Pt = 6,
    Pc = 7,
    Px = 8,
    Mm = 9,
    Cm = 10,
    In = 11,
    Em = 12,
    Ex = 13,
    Percent = 14,
    StyleDotted = 15,
    StyleDashed = 16,
    StyleSolid = 17,
    StyleDouble = 18,
    StyleDotDotDash = 19,
    StyleGroove = 20,
    StyleRidge = 21,
    StyleInset = 22,
    StyleOutset = 23,
    Color = 25,
};

// The sides of a box, in the order of the CSS shorthands.
enum class CssSide : int
{
    Top = 0,
    Right = 1,
    Bottom = 2,
    Left = 3,
};
constexpr int kCssSideCount = 4;

// The side that a side property (border-top, padding-left, margin-right and the like) names; left for any other.
CssSide CssSideOf(CssPropertyId id);

CssBoxUnit ParseCssBoxLength(std::wstring_view text, double& value);
CssBoxUnit ParseCssBorderWidth(std::wstring_view text, double& value);
CssBoxUnit ParseCssBorderStyle(std::wstring_view text);
CssBoxUnit ParseCssBoxColor(std::wstring_view text, COLORREF& color);

// What CSS says of the borders and paddings of a table or cell, side by side, as given.
class CCssBox
{
public:
    CCssBox() = default;
    explicit CCssBox(std::wstring_view name) : m_name(name) {}
    virtual ~CCssBox() = default;

    const CString& GetName() const { return m_name; }

    bool SetBorder(std::wstring_view value);
    bool SetBorderSide(CssSide side, std::wstring_view value);
    bool SetSideColor(CssSide side, std::wstring_view value);
    bool SetSideStyle(CssSide side, std::wstring_view value);
    bool SetSideWidth(CssSide side, std::wstring_view value);
    bool SetBorderColors(std::wstring_view value);
    bool SetBorderStyles(std::wstring_view value);
    bool SetBorderWidths(std::wstring_view value);
    bool SetPadding(std::wstring_view value);
    bool SetSidePadding(CssSide side, std::wstring_view value);

    // -1 where the side's style is not given.
    int GetLineStyle(CssSide side) const;
    COLORREF GetColor(CssSide side) const;
    // Twips; -1 where there is no usable length.
    int GetBorderWidth(CssSide side) const;
    int GetPadding(CssSide side) const;

    bool HasColor(CssSide side) const { return ColorKind(side) != CssBoxUnit::NotGiven; }
    bool HasStyle(CssSide side) const { return StyleKind(side) != CssBoxUnit::NotGiven; }
    bool HasWidth(CssSide side) const { return WidthKind(side) != CssBoxUnit::NotGiven; }
    bool HasPadding(CssSide side) const { return PaddingKind(side) != CssBoxUnit::NotGiven; }

    // Takes the other's given items; without overwrite only where this box has none.
    void Merge(const CCssBox& other, bool overwrite);
    // Takes the border items of one side where this box does not give them.
    void InheritSide(const CCssBox& other, CssSide side);
    bool IsEmpty() const;

private:
    static constexpr int kItemCount = 16;
    static int Index(CssSide side) { return static_cast<int>(side); }
    CssBoxUnit& ColorKind(CssSide side) { return m_kinds[Index(side)]; }
    CssBoxUnit& StyleKind(CssSide side) { return m_kinds[4 + Index(side)]; }
    CssBoxUnit& WidthKind(CssSide side) { return m_kinds[8 + Index(side)]; }
    CssBoxUnit& PaddingKind(CssSide side) { return m_kinds[12 + Index(side)]; }
    CssBoxUnit ColorKind(CssSide side) const { return m_kinds[Index(side)]; }
    CssBoxUnit StyleKind(CssSide side) const { return m_kinds[4 + Index(side)]; }
    CssBoxUnit WidthKind(CssSide side) const { return m_kinds[8 + Index(side)]; }
    CssBoxUnit PaddingKind(CssSide side) const { return m_kinds[12 + Index(side)]; }
    void CopyItem(const CCssBox& other, int item);
    // Reads the words of one border declaration into the given sides.
    bool ReadBorderWords(std::wstring_view value, std::span<const CssSide> sides);
    template <typename Reader>
    bool SetFourValues(std::wstring_view value, Reader read);

    std::array<COLORREF, kCssSideCount> m_colors{kNoColor, kNoColor, kNoColor, kNoColor};
    std::array<double, kCssSideCount> m_widths{-1.0, -1.0, -1.0, -1.0};
    std::array<double, kCssSideCount> m_paddings{-1.0, -1.0, -1.0, -1.0};
    CString m_name;
    std::array<CssBoxUnit, kItemCount> m_kinds{
        CssBoxUnit::NotGiven, CssBoxUnit::NotGiven, CssBoxUnit::NotGiven, CssBoxUnit::NotGiven,
        CssBoxUnit::NotGiven, CssBoxUnit::NotGiven, CssBoxUnit::NotGiven, CssBoxUnit::NotGiven,
        CssBoxUnit::NotGiven, CssBoxUnit::NotGiven, CssBoxUnit::NotGiven, CssBoxUnit::NotGiven,
        CssBoxUnit::NotGiven, CssBoxUnit::NotGiven, CssBoxUnit::NotGiven, CssBoxUnit::NotGiven};
};

// The boxes of a page's style sheets, by selector text. Names are indexed without regard to case.
class CCssBoxArray
{
public:
    int GetCount() const { return static_cast<int>(m_boxes.size()); }
    CCssBox* GetAt(int index) const { return index >= 0 && index < GetCount() ? m_boxes[index].get() : nullptr; }
    // -1 when there is none, or the name is blank.
    int Find(std::wstring_view name) const;
    // A box with the name of a stored one is merged into it and stays with the caller: -1. Else the array takes it.
    int Add(std::unique_ptr<CCssBox>& box);
    void RemoveAll();

private:
    std::vector<std::unique_ptr<CCssBox>> m_boxes;
    std::unordered_map<CString, int> m_indexByName; // lower case
};
