#pragma once

#include "framework/core/String.h"
#include "model/format/CharFormat.h"
#include "model/format/ParaFormat.h"
#include "model/format/StyleId.h"

class CListDef;
class CStyleSheet;
class CTavoWordDoc;

// The paragraph style that a page read from HTML gives its body text. It is the page's own "Normal" and is not offered
// to the user by name.
inline constexpr std::wstring_view kHtmlDefaultStyleName = L"HTML_DEFAULT_STYLE";

// Every stored value but Paragraph counts as Character.
enum class StyleType : std::uint8_t
{
    Paragraph,
    Character,
};

// What applying a style does to the paragraph's list.
enum class StyleListKind : std::uint8_t
{
    Keep,
    Bullets,
    Numbering,
    Remove,
};

// A named character and paragraph format. The masks say what the style sets itself; the rest is inherited.
struct CStyle
{
    // "Normal", with everything set to the defaults.
    CStyle();

    int id = kNormalStyleId;
    CString name;
    StyleType type = StyleType::Paragraph;
    // The face names go to the file with the style; its format's font ids are what is drawn. Nothing binds the ids
    // anew from the names: they already index this document's font table, and a font chosen since would be lost.
    CString hangulFaceName; // of the format's wide font
    CString latinFaceName;
    int basedOnId = kNormalStyleId; // 0 none
    int nextId = kNormalStyleId;    // for the following paragraph
    StyleListKind listKind = StyleListKind::Keep;
    std::shared_ptr<const CListDef> listDef;
    std::uint8_t listLevel = 0;
    CMaskedCharFormat charFormat;
    CMaskedParaFormat paraFormat;

    bool IsCharacterStyle() const { return type != StyleType::Paragraph; }
    // A style that the program keeps for itself, shown to the user as "Normal".
    bool IsInternal() const { return name == kHtmlDefaultStyleName; }
    const CStyle* GetBasedOn(const CStyleSheet& sheet) const;
    void SerializeRecord(CRecordArchive& archive);
};

// The styles of a document, in the order of their ids. Names are unique. A style stays where it is in memory.
class CStyleSheet
{
public:
    // With the built-in styles.
    CStyleSheet() { Reset(); }

    int GetCount() const { return static_cast<int>(m_styles.size()); }
    CStyle* GetAt(int index) const { return index >= 0 && index < GetCount() ? m_styles[index].get() : nullptr; }
    auto begin() const { return m_styles.begin(); }
    auto end() const { return m_styles.end(); }

    CStyle* FindById(int id) const;
    CStyle* FindByName(std::wstring_view name) const;
    // 0 when there is no such style.
    int IndexOfId(int id) const;
    // Whether the style is the other one, or is based on it through any number of steps.
    bool IsDerivedFrom(int id, int ancestorId) const;
    // "Style1", "Style2", ...: the first that is free.
    CString MakeUniqueName() const;

    // Adds a copy under the lowest free id and returns that; 0 when the name is taken.
    int Add(const CStyle& style);
    bool RemoveById(int id);
    // Before a style is removed: no style stays based on it or names it as the style of the following paragraph.
    void ClearBasedOn(int id);

    void Reset();
    // Without the built-in styles, for an importer that brings its own.
    void RemoveAll() { m_styles.clear(); }
    void CopyFrom(const CStyleSheet& other);
    // Takes the other sheet's styles, unless it has none.
    void MoveFrom(CStyleSheet& other);
    void Serialize(CRecordArchive& archive);

private:
    void CreateBuiltInStyles();

    std::vector<std::unique_ptr<CStyle>> m_styles;
};

// With what the style inherits from the one that it is based on.
CMaskedCharFormat GetStyleCharFormat(const CStyleSheet& sheet, const CStyle& style);
// With what it inherits along the whole chain.
CMaskedParaFormat GetStyleParaFormat(const CStyleSheet& sheet, const CStyle& style);

// A style, and its formats in the document's tables.
struct StyleIndexes
{
    int styleId = 0;
    std::uint16_t charFormatIndex = 0;
    std::uint16_t paraFormatIndex = 0;
};

// Makes the style when the document lacks it.
StyleIndexes EnsureStyleByName(CTavoWordDoc& document, std::wstring_view name);
