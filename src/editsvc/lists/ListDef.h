#pragma once

#include "editsvc/lists/ListLevel.h"
#include "model/format/CharFormat.h"

class CTavoWordDoc;

// The definition of a bullet list or a numbered list: up to nine levels, and the font of the bullets or numbers.
class CListDef
{
public:
    static constexpr int kMaxLevels = 9;
    // The built-in templates.
    static constexpr int kFirstBulletTemplate = 1;
    static constexpr int kLastBulletTemplate = 7;
    static constexpr int kFirstNumberingTemplate = 11;
    static constexpr int kLastLatinNumberingTemplate = 12;
    static constexpr int kLastNumberingTemplate = 27;
    // The format mask of every template: both fonts, and plain attributes.
    static constexpr CharMask kTemplateMask =
        CharFormatMask::WideFont | CharFormatMask::LatinFont | CharFormatMask::Plain;

    // The current number of each level.
    using LevelCounters = std::array<int, kMaxLevels>;

    bool operator==(const CListDef&) const = default;

    void Reset() { *this = CListDef(); }
    // An unknown number leaves the definition without levels.
    void LoadTemplate(int number);

    int GetLevelCount() const { return static_cast<int>(m_levels.size()); }
    // Null outside the levels in use.
    const CListLevel* GetLevel(int index) const;
    CListLevel* GetLevel(int index);
    // Replaces a level, adding empty ones up to it. Indexes outside 0 to 8 are ignored.
    void SetLevel(int index, CListLevel level);
    // A tenth level is ignored.
    void AddLevel(CListLevel level);
    // One level, with a bullet or with nothing.
    bool IsBulletList() const { return m_levels.size() == 1 && m_levels.front().IsBullet(); }

    // In twips. A level beyond the last has the indents of level 0.
    int GetFirstIndent(int level) const;
    int GetLeftIndent(int level) const;
    // The lowest level whose number is part of the text of `level`.
    int GetChainStart(int level) const;
    // The text in front of a paragraph of `level`, such as "3.1.2."; empty for a level that does not exist.
    CString FormatLevelText(int level, const LevelCounters& counters, ListAffixes affixes = {}) const;
    // Gives `format` the fonts and attributes of the bullet or number.
    void ApplyToCharFormat(CTavoWordDoc& doc, CCharFormat& format) const;

    int GetTemplateNumber() const { return m_templateNumber; }
    void SetTemplateNumber(int number) { m_templateNumber = static_cast<std::uint8_t>(number); }
    CharMask GetFormatMask() const { return m_formatMask; }
    void SetFormatMask(CharMask mask) { m_formatMask = mask; }
    const CCharFormat& GetCharFormat() const { return m_charFormat; }
    CCharFormat& GetCharFormat() { return m_charFormat; }
    // The font of double-byte bullets and numbers.
    const CString& GetFaceName() const { return m_faceName; }
    void SetFaceName(std::wstring_view name) { m_faceName = name; }
    // The font of single-byte ones.
    const CString& GetCharFaceName() const { return m_charFaceName; }
    void SetCharFaceName(std::wstring_view name) { m_charFaceName = name; }

    // The bullet of level 0 as it is drawn, and its font; an empty name leaves the font to the system.
    wchar_t GetBulletGlyph() const;
    const CString& GetBulletFaceName() const;

    void SerializeRecord(CRecordArchive& archive);

private:
    const CListLevel* GetIndentLevel(int level) const;

    std::uint8_t m_reserved = 0;
    std::uint8_t m_templateNumber = 0; // 0: made from none
    bool m_flag = false;               // only stored
    CharMask m_formatMask;
    CCharFormat m_charFormat;
    CString m_faceName;
    CString m_charFaceName;
    std::vector<CListLevel> m_levels;
};
