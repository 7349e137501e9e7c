#include "editsvc/lists/ListDefArray.h"

#include "document/EditorOptions.h"
#include "framework/core/ByteWriter.h"
#include "framework/core/CodePage.h"
#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"
#include "framework/window/WinApp.h"
#include "model/record/RecordArchive.h"

namespace
{

constexpr const wchar_t* kProfileSection = L"Bullet";
constexpr CSize kDropDownCell{30, 24};
constexpr int kDropDownFontSize = 120; // tenths of a point

} // namespace

const CListDef* CListDefArray::GetDef(int index) const
{
    return IsValidIndex(m_defs, index) ? &m_defs[index] : nullptr;
}

CListDef* CListDefArray::GetDef(int index)
{
    return IsValidIndex(m_defs, index) ? &m_defs[index] : nullptr;
}

int CListDefArray::Add(CListDef def)
{
    m_defs.push_back(std::move(def));
    return GetSize() - 1;
}

int CListDefArray::FindOrAdd(const CListDef& def)
{
    if (const CListDef* last = GetDef(m_lastFound); last && *last == def)
        return m_lastFound;
    const auto found = std::ranges::find(m_defs, def);
    return m_lastFound = found != m_defs.end() ? static_cast<int>(found - m_defs.begin()) : Add(def);
}

void CListDefArray::TakeOver(CListDefArray& source)
{
    *this = source;
    source.m_defs.clear();
}

const CListDef* CListDefArray::GetCurrentDef()
{
    const CListDef* current = GetDef(m_currentNumbering);
    if (current && current->IsBulletList())
    {
        m_currentNumbering = kFirstNumberingIndex;
        current = GetDef(m_currentNumbering);
    }
    return current && !current->IsBulletList() ? current : nullptr;
}

void CListDefArray::AddBulletTemplates()
{
    for (int number = CListDef::kFirstBulletTemplate; number <= CListDef::kLastBulletTemplate; ++number)
        m_defs.emplace_back().LoadTemplate(number);
}

void CListDefArray::AddNumberingTemplates(UINT ansiCodePage)
{
    const int last =
        ansiCodePage == kCodePageKorean ? CListDef::kLastNumberingTemplate : CListDef::kLastLatinNumberingTemplate;
    for (int number = CListDef::kFirstNumberingTemplate; number <= last; ++number)
        m_defs.emplace_back().LoadTemplate(number);
}

void CListDefArray::SaveUserBullets() const
{
    CWinApp& app = AfxGetApp();
    app.WriteProfileInt(kProfileSection, L"Index", m_lastUserBullet);
    CByteWriter codes;
    for (int index = 0; index < std::min(kUserBulletCount, GetSize()); ++index)
    {
        const CListLevel* level = m_defs[index].GetLevel(0);
        app.WriteProfileString(kProfileSection, CString::Formatted(L"Font%d", index + 1),
                               m_defs[index].GetBulletFaceName());
        codes.WriteU16(level ? level->bulletChar : 0);
    }
    app.WriteProfileBinary(kProfileSection, L"Data", codes.GetBytes());
}

void CListDefArray::SerializeRecord(CRecordArchive& archive)
{
    const std::optional<int> count = archive.ExchangeCount(RecordTag::ListDefArray, m_defs.size());
    if (!count)
        return;
    if (archive.IsStoring())
    {
        for (CListDef& def : m_defs)
            def.SerializeRecord(archive);
        return;
    }
    std::deque<CListDef> loaded;
    for (int index = 0; index < *count; ++index)
        loaded.emplace_back().SerializeRecord(archive);
    m_defs = std::move(loaded);
}

HBITMAP CreateBulletDropDownBitmap()
{
    const CSize size(kDropDownCell.cx, kDropDownCell.cy * CListDefArray::kUserBulletCount);
    CBitmapDC dc(CClientDC(), size);
    dc.FillSolidRect(CRect(CPoint(), size), kLightGray);
    dc.SetBkMode(TRANSPARENT);
    for (int index = 0; index < CListDefArray::kUserBulletCount; ++index)
    {
        const CListDef* bullet = GetEditorOptions().GetDefaultListDefs().GetDef(index);
        if (!bullet)
            continue;
        CFont font;
        font.CreatePointFont(kDropDownFontSize, bullet->GetBulletFaceName());
        const CScopedSelect selected(dc, font);
        dc.DrawText(CString(bullet->GetBulletGlyph()), CRect(CPoint(0, kDropDownCell.cy * index), kDropDownCell),
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    return dc.TakeBitmap().Detach();
}
