#pragma once

#include "editsvc/lists/ListDef.h"

#include <deque>

// List definitions by index. The options hold the built-in ones, which begin with the user's seven bullets; each
// document starts with a copy of those and adds what it uses. A line names its list by index + 1.
class CListDefArray
{
public:
    static constexpr int kUserBulletCount = 7;
    static constexpr int kFirstNumberingIndex = kUserBulletCount;

    int GetSize() const { return static_cast<int>(m_defs.size()); }
    // Null outside the array. A definition stays where it is when others are added.
    const CListDef* GetDef(int index) const;
    CListDef* GetDef(int index);
    // The index of an equal definition; a copy is appended when there is none.
    int FindOrAdd(const CListDef& def);
    int Add(CListDef def);

    void Reset() { *this = CListDefArray(); }
    // Takes the definitions and indexes of `source`, which is left without definitions.
    void TakeOver(CListDefArray& source);

    // The numbering that Insert Numbering applies; it falls back to the first numbering when a bullet list was chosen.
    const CListDef* GetCurrentDef();
    int GetCurrentIndex() const { return m_currentNumbering; }
    void SetCurrentIndex(int index) { m_currentNumbering = index; }
    int GetLastUserBullet() const { return m_lastUserBullet; }
    void SetLastUserBullet(int index) { m_lastUserBullet = index; }

    void AddBulletTemplates();
    // The Korean numberings are offered only where the ANSI code page is 949.
    void AddNumberingTemplates(UINT ansiCodePage = ::GetACP());
    // Writes the user's bullets to the profile.
    void SaveUserBullets() const;

    void SerializeRecord(CRecordArchive& archive);

private:
    std::deque<CListDef> m_defs;
    int m_lastFound = -1;
    int m_lastUserBullet = 0;
    int m_currentNumbering = kFirstNumberingIndex;
};

// The user's seven bullets one below the other on light grey, for the toolbar's drop-down. The caller owns the bitmap.
HBITMAP CreateBulletDropDownBitmap();
