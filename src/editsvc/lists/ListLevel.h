#pragma once

#include "framework/core/String.h"
#include "model/util/NumberText.h"

class CRecordArchive;
class CRecordText;

// Which of the texts around a number are wanted.
struct ListAffixes
{
    bool prefix = true;
    bool suffix = true;
};

// One level of a list: how its number or bullet looks and where it stands.
struct CListLevel
{
    bool operator==(const CListLevel&) const = default;

    bool IsBullet() const { return style == NumberingStyle::Bullet || style == NumberingStyle::None; }
    // The bullet or the number with the texts around it.
    CString FormatText(int number, ListAffixes affixes = {}) const;
    void SerializeRecord(CRecordArchive& archive);

    int firstIndent = 0; // twips, relative to the left indent
    int leftIndent = 0;  // twips
    // Below 256 a character of the list's second font, else a double-byte code of code page 949.
    std::uint16_t bulletChar = 0;
    NumberingStyle style{};
    bool continuesPrevious = false; // the text of the level above stands in front, as in 1.1
    // One character each, or two units that hold the two bytes of a code of code page 949.
    CString prefix;
    CString suffix;
};

// The code that a level keeps for a bullet that shows this character: the character itself below 256, else its
// double-byte code of code page 949; 0 for one that no code names.
std::uint16_t ListBulletCode(wchar_t bullet);

// A text of a list's record; these were kept in code page 949 longer than other texts.
void ExchangeListText(CRecordArchive& archive, CRecordText& text);
