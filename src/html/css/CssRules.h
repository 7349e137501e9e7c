#pragma once

#include "framework/core/String.h"
#include "html/css/CssBox.h"

class CTavoWordDoc;
struct CStyle;

// What a rule's key names.
enum class CssSelectorKind : int
{
    Id = 1,    // the text after "#"
    Class = 2, // the text after "."
    Tag = 3,   // a tag name
    Other = 4, // the whole selector text
};

enum class CssPosition : int
{
    None = 0,
    Static = 1,
    Absolute = 2,
    Relative = 3,
    Fixed = 4,
};

enum class CssFloat : int
{
    None = 0,
    Left = 1,
    Right = 2,
};

// The declarations of a rule that a style cannot hold, kept as their lower-case text.
enum class CssLayoutText : int
{
    Width,
    Height,
    Top,
    Left,
    Right,
    Bottom,
    Display,
    ListStyleType,
};
constexpr int kCssLayoutTextCount = 8;

class CCssRule
{
public:
    virtual ~CCssRule() = default;

    void Copy(const CCssRule& other) { *this = other; }
    // Takes the other's position, float and layout texts where it gives them.
    void Merge(const CCssRule& other);
    const CString& GetText(CssLayoutText which) const { return texts[static_cast<int>(which)]; }
    CString& Text(CssLayoutText which) { return texts[static_cast<int>(which)]; }

    CssSelectorKind kind = CssSelectorKind::Other;
    CString key;
    CString keyCopy; // always equal to the key
    int styleId = 0; // of the style made for the rule in the document
    CssPosition position = CssPosition::None;
    CssFloat floating = CssFloat::None;
    std::array<CString, kCssLayoutTextCount> texts;
    // Made by combining the rules of an element's tag, class and id, not written in a sheet.
    bool combined = false;
};

// The rules of a page, in the order they were stored. The first rule of a kind and key is found through an index.
class CCssRuleArray
{
public:
    int GetCount() const { return static_cast<int>(m_rules.size()); }
    bool IsEmpty() const { return m_rules.empty(); }
    CCssRule* GetAt(int index) const { return index >= 0 && index < GetCount() ? m_rules[index].get() : nullptr; }
    auto begin() const { return m_rules.begin(); }
    auto end() const { return m_rules.end(); }
    int Add(std::unique_ptr<CCssRule> rule);
    // The first rule that a sheet wrote; -1 when there is none.
    int Find(CssSelectorKind kind, std::wstring_view key) const;
    // The rule made by combining others under that key; -1 when there is none.
    int FindCombined(std::wstring_view key) const;
    // A key of the Other kind from up to three stored rules (-1 for none): tag, then ".class", then "#id".
    CString ComposeKey(int idRule, int classRule, int tagRule) const;
    void RemoveAll();

    // The document styles that the rules made; the import removes them when it ends.
    bool IsOwnStyle(int id) const;
    void AddOwnStyle(int id, const CString& name);
    void DropOwnStyle(int id, const CString& name);
    // Null when the rules made no style of that name.
    int FindOwnStyle(const CString& name) const;
    const std::vector<int>& GetOwnStyles() const { return m_madeStyleIds; }
    // Removes every style that the rules made from the document.
    void RemoveStyles(CTavoWordDoc& document);

private:
    static CString IndexKey(CssSelectorKind kind, std::wstring_view key, bool combined = false);

    std::vector<std::unique_ptr<CCssRule>> m_rules;
    std::unordered_map<CString, int> m_firstByKey;
    std::vector<int> m_madeStyleIds;
    std::unordered_map<CString, int> m_madeStyleByName;
};

int FindCssRule(const CCssRuleArray& rules, CssSelectorKind kind, std::wstring_view key);
// The tag, then "." and the class, then "#" and the id, for those that are given.
CString ComposeSelectorKey(const wchar_t* id, const wchar_t* classText, const wchar_t* tag);

// The borders that a "td" rule gives every cell: the colours of the left, right, bottom and top sides, then their
// widths in twips; -1 where not given.
using CssCellBorderDefaults = std::array<int, 8>;
int CellBorderColorIndex(CssSide side);
inline int CellBorderWidthIndex(CssSide side)
{
    return CellBorderColorIndex(side) + 4;
}

// Where the style sheets of one page go: the stores of its HTML document.
struct CCssStore
{
    CCssRuleArray& rules;
    CCssBoxArray& boxes;
    CssCellBorderDefaults& cellBorders;
};
class CHtmlDoc;
CCssStore GetCssStore(CHtmlDoc& html);

// Reads a whole sheet into the document's styles and the store. The last rule it stored, when asked. Without a
// document only the boxes, the default cell borders and the layout values of the rules are kept.
void ParseStyleSheet(CTavoWordDoc* document, const CCssStore& store, std::wstring_view text,
                     CCssRule** lastRule = nullptr);
inline void ParseStyleSheet(CTavoWordDoc& document, const CCssStore& store, std::wstring_view text,
                            CCssRule** lastRule = nullptr)
{
    ParseStyleSheet(&document, store, text, lastRule);
}
// One selector (null: "STYLE") with its declarations.
void ApplyCssRule(CTavoWordDoc* document, const CCssStore& store, const wchar_t* selector,
                  std::wstring_view declarations, CCssRule** lastRule = nullptr);

// The font of a font-family value: the first listed face that the document can have. None when no face serves.
std::optional<int> ChooseCssFontFamily(CTavoWordDoc& document, std::wstring_view value, CString* chosenName = nullptr);

// Offers a style of that name to the document: the id of a new style, or of one that this page's rules made. A style
// that the document had before the page gets a namesake of its own, so that the import leaves it alone. 0 on failure.
int MakeRuleStyle(CTavoWordDoc& document, const CCssStore& store, std::wstring_view name, CStyle& working);
