#include "ui/bars/ToolBarCombos.h"

#include "control/EditorModule.h"
#include "document/TavoWordDoc.h"
#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
#include "framework/core/ScopeGuard.h"
#include "framework/gdi/DC.h"
#include "model/font/SystemFontList.h"
#include "model/format/StyleSheet.h"
#include "resources/ids/FrameIds.h"

namespace
{

constexpr const wchar_t* kProfileSection = L"Font Cache";
constexpr const wchar_t* kUserSizesEntry = L"User Font Size";

constexpr int kRecentFontCount = 5;
constexpr int kFontItemHeight = 18;
constexpr int kFontSampleHeight = 16;
constexpr COLORREF kRecentBlockLineColor = RGB(172, 168, 153);
constexpr WORD kMissingGlyphIndex = 0xFFFF;
constexpr DWORD kTypeAheadPause = 1000; // ms after which typing starts a new name

constexpr int kStandardSizes[] = {7, 8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72, 127};
constexpr int kUserSizeCount = 10;
constexpr int kSizeDigits = 3;
constexpr int kLargestTypedSize = 999; // what fits in the field

constexpr int kMinTypedZoom = 10;
constexpr int kMaxTypedZoom = 600;

CString GetRecentFontEntryName(int index)
{
    return CString::Formatted(L"Item%i", index);
}

bool IsPlaceholder(std::wstring_view faceName)
{
    return EqualsNoCase(faceName, kPlaceholderFaceName);
}

CString GetLabel(std::wstring_view faceName)
{
    return IsPlaceholder(faceName) ? GetDefaultFontLabel() : CString(faceName);
}

// None for a font in which its name could not be read.
CFont CreateSampleFont(const CFontEntry& entry)
{
    if (entry.logFont.lfCharSet == SYMBOL_CHARSET || IsPlaceholder(entry.GetFaceName()))
        return {};
    LOGFONTW sample{};
    sample.lfHeight = kFontSampleHeight;
    sample.lfWeight = FW_NORMAL;
    sample.lfCharSet = DEFAULT_CHARSET;
    sample.lfQuality = ANTIALIASED_QUALITY;
    SetFaceName(sample, entry.GetFaceName());
    return CFont(sample);
}

// A face that lacks the letters of its own name (a symbol face, say) would show it as boxes.
bool ShowsOwnName(CDC& dc, const CString& name)
{
    std::vector<WORD> glyphs(name.GetLength());
    const int count = static_cast<int>(glyphs.size());
    return ::GetGlyphIndicesW(dc.GetSafeHdc(), name.c_str(), count, glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) ==
               static_cast<DWORD>(count) &&
           std::ranges::count(glyphs, kMissingGlyphIndex) == 0;
}

void FitDroppedWidth(const CComboBox& combo)
{
    CClientDC dc(combo);
    const CScopedSelect font(dc, combo.GetFont());
    int widest = 0;
    for (int index = 0; index < combo.GetCount(); ++index)
        widest = std::max<int>(widest, dc.GetTextExtent(combo.GetLBText(index)).cx);
    combo.SetDroppedWidth(widest + GetSystemMetrics(SM_CXVSCROLL));
}

} // namespace

// The bases

BEGIN_MESSAGE_MAP(CToolBarCombo, CComboBox)
    ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

bool CToolBarCombo::IsEditing() const
{
    const CWindow field = GetEditField();
    return HasFocus() || (field && field.HasFocus());
}

int CToolBarCombo::OnCreate(CREATESTRUCTW& create)
{
    if (CComboBox::OnCreate(create) == -1)
        return -1;
    SetFont(GetParent().GetFont());
    return 0;
}

void CToolBarCombo::OnSetFocus(CWindow previous)
{
    if (previous != GetEditField())
    {
        m_returnFocus = previous;
        m_selectionAtFocus = GetCurSel();
    }
    m_typed.Empty();
    CComboBox::OnSetFocus(previous);
}

void CToolBarCombo::HandleKey(const std::function<void()>& handle)
{
    const CScopedValue handling(m_keysInHand, m_keysInHand + 1);
    handle();
}

void CToolBarCombo::OnKeyDown(UINT key, UINT repeatCount, UINT flags)
{
    // A box with an edit field takes Return and Escape there.
    const bool isList = !GetEditField();
    const CScopedValue handling(m_keysInHand, m_keysInHand + 1);
    // One Escape closes an open list and takes its choice back.
    if (isList && key == VK_ESCAPE)
    {
        if (GetDroppedState())
            SendMessage(CB_SHOWDROPDOWN, FALSE);
        Cancel();
        return;
    }
    CComboBox::OnKeyDown(key, repeatCount, flags);
    if (isList && key == VK_RETURN && !GetDroppedState())
        Choose();
}

void CToolBarCombo::OnChar(UINT character, UINT repeatCount, UINT flags)
{
    if (character == VK_RETURN || character == VK_ESCAPE || TypeAhead(static_cast<wchar_t>(character)))
        return;
    const CScopedValue handling(m_keysInHand, m_keysInHand + 1);
    CComboBox::OnChar(character, repeatCount, flags);
}

// In a list, the letters typed in a row find the first entry that begins with them all.
bool CToolBarCombo::TypeAhead(wchar_t character)
{
    if (GetEditField() || character < L' ')
        return false;
    const DWORD now = ::GetTickCount();
    if (now - m_lastTypedTime > kTypeAheadPause)
        m_typed.Empty();
    m_lastTypedTime = now;
    m_typed += character;
    if (const int index = FindString(-1, m_typed); index >= 0)
        SetCurSel(index);
    return true;
}

// A key only moves through the list; a click in the list chooses.
void CToolBarCombo::OnSelChange()
{
    if (m_keysInHand == 0)
        Choose();
}

void CToolBarCombo::Cancel()
{
    SetCurSel(m_selectionAtFocus);
    if (m_returnFocus.IsWindow())
        m_returnFocus.SetFocus();
}

void CEnterNotifyEdit::OnSetFocus(CWindow previous)
{
    // A click on the box's arrow gives the focus to the box, which passes it on here.
    if (previous != GetParent())
        m_returnFocus = previous;
    else if (m_combo)
        m_returnFocus = m_combo->GetReturnFocus();
    CEdit::OnSetFocus(previous);
}

// One Escape closes an open list and leaves the box; the view then shows the value of the text in it again.
void CEnterNotifyEdit::OnKeyDown(UINT key, UINT repeatCount, UINT flags)
{
    if (key == VK_ESCAPE && m_returnFocus.IsWindow())
    {
        if (GetParent().SendMessage(CB_GETDROPPEDSTATE) != 0)
            GetParent().SendMessage(CB_SHOWDROPDOWN, FALSE);
        m_returnFocus.SetFocus();
        return;
    }
    const auto handle = [&] { CEdit::OnKeyDown(key, repeatCount, flags); };
    if (m_combo)
        m_combo->HandleKey(handle);
    else
        handle();
}

// A host that is a dialog would take Enter for its default button.
UINT CEnterNotifyEdit::OnGetDlgCode()
{
    const bool isEnter = GetCurrentMessage().wParam == VK_RETURN;
    return CEdit::OnGetDlgCode() | (isEnter ? DLGC_WANTMESSAGE : 0);
}

// The field would beep at Enter.
void CEnterNotifyEdit::OnChar(UINT character, UINT repeatCount, UINT flags)
{
    if (character == VK_RETURN)
        return;
    const auto handle = [&] { CEdit::OnChar(character, repeatCount, flags); };
    if (m_combo)
        m_combo->HandleKey(handle);
    else
        handle();
}

void CEnterNotifyEdit::OnKeyUp(UINT key, UINT repeatCount, UINT flags)
{
    CEdit::OnKeyUp(key, repeatCount, flags);
    if (key == VK_RETURN)
        SendNotification(GetOwner(), NM_RETURN);
}

BEGIN_MESSAGE_MAP(CNumberCombo, CToolBarCombo)
    ON_NOTIFY_RANGE(NM_RETURN, 0, UINT_MAX, OnEnter)
END_MESSAGE_MAP()

int CNumberCombo::OnCreate(CREATESTRUCTW& create)
{
    if (CToolBarCombo::OnCreate(create) == -1 || !m_edit.SubclassWindow(GetEditField()))
        return -1;
    m_edit.SetCombo(*this);
    return 0;
}

void CNumberCombo::OnEnter()
{
    // An entry that the arrows moved to in the list.
    if (const int index = GetCurSel(); index >= 0 && GetLBText(index) == m_edit.GetWindowText())
    {
        Choose();
        return;
    }
    if (const int number = ParseInt(m_edit.GetWindowText()); number != 0)
    {
        TakeTypedNumber(number);
        NotifyOwner();
    }
}

// Styles

void CStyleCombo::FillFromDocument(const CTavoWordDoc& doc)
{
    ResetContent();
    for (const auto& style : doc.GetStyles())
    {
        if (!style->IsInternal())
            SetItemData(AddString(style->name), style->id);
    }
    FitDroppedWidth(*this);
}

int CStyleCombo::GetSelectedStyleId() const
{
    const int index = GetCurSel();
    return index < 0 ? 0 : static_cast<int>(GetItemData(index));
}

void CStyleCombo::SelectStyle(const CTavoWordDoc& doc, int styleId)
{
    const CStyle* style = doc.GetStyles().FindById(styleId);
    if (!style || style->IsInternal())
        styleId = kNormalStyleId;
    int index = 0;
    while (index < GetCount() && static_cast<int>(GetItemData(index)) != styleId)
        ++index;
    if (index == GetCount())
        index = -1;
    if (index != GetCurSel())
        SetCurSel(index);
}

// Fonts

void CFontNameCombo::Fill()
{
    ResetContent();
    for (const CFontEntry& font : GetSystemFontList())
        InsertFont(GetCount(), font);
    FitDroppedWidth(*this);
    if (m_recentFonts.empty())
        ReadRecentFonts();
    InsertRecentBlock();
}

const CFontEntry* CFontNameCombo::GetFontAt(int index) const
{
    return index >= 0 && index < GetCount() ? reinterpret_cast<const CFontEntry*>(GetItemData(index)) : nullptr;
}

void CFontNameCombo::InsertFont(int index, const CFontEntry& font) const
{
    SetItemData(InsertString(index, GetLabel(font.GetFaceName())), reinterpret_cast<LPARAM>(&font));
}

void CFontNameCombo::ReadRecentFonts()
{
    for (int index = 0; index < kRecentFontCount; ++index)
    {
        const CString name = AfxGetApp().GetProfileString(kProfileSection, GetRecentFontEntryName(index));
        const CFontEntry* font = name.IsEmpty() ? nullptr : GetFontAt(FindStringExact(-1, name));
        if (font && std::ranges::count(m_recentFonts, font) == 0)
            m_recentFonts.push_back(font);
    }
}

void CFontNameCombo::InsertRecentBlock() const
{
    for (int index = 0; index < CountOf(m_recentFonts); ++index)
        InsertFont(index, *m_recentFonts[index]);
}

void CFontNameCombo::SelectFace(std::wstring_view faceName)
{
    const int index = faceName.empty() ? -1 : FindStringExact(-1, GetLabel(faceName));
    if (index != GetCurSel())
        SetCurSel(index);
}

void CFontNameCombo::Choose()
{
    const CFontEntry* const font = GetSelectedFont();
    NotifyOwner();
    if (!font || IsPlaceholder(font->GetFaceName()))
        return;

    for (int count = CountOf(m_recentFonts); count > 0; --count)
        DeleteString(0);
    std::erase(m_recentFonts, font);
    m_recentFonts.insert(m_recentFonts.begin(), font);
    m_recentFonts.resize(std::min(CountOf(m_recentFonts), kRecentFontCount));
    InsertRecentBlock();
    SetCurSel(0);
}

void CFontNameCombo::OnDestroy()
{
    for (int index = 0; index < CountOf(m_recentFonts); ++index)
        AfxGetApp().WriteProfileString(kProfileSection, GetRecentFontEntryName(index),
                                       m_recentFonts[index]->GetFaceName());
    CToolBarCombo::OnDestroy();
}

void CFontNameCombo::MeasureItem(MEASUREITEMSTRUCT& item)
{
    item.itemHeight = kFontItemHeight;
}

void CFontNameCombo::DrawItem(DRAWITEMSTRUCT& item)
{
    const int index = static_cast<int>(item.itemID);
    const CFontEntry* const entry = GetFontAt(index);
    const bool inList = !(item.itemState & ODS_COMBOBOXEDIT);
    const CRect rect = item.rcItem;
    const CFont sample = entry && inList ? CreateSampleFont(*entry) : CFont();

    CDC dc(item.hDC);
    const CScopedDCState saved(dc);
    const bool selected = item.itemState & ODS_SELECTED;
    dc.FillSolidRect(rect, selected ? GetSysColor(COLOR_HIGHLIGHT) : dc.GetBkColor());
    if (selected)
        dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    dc.SetBkMode(TRANSPARENT);
    const CString label = GetLBText(index);
    dc.SelectObject(sample ? sample.GetSafeHandle() : GetFont());
    if (sample && !ShowsOwnName(dc, label))
        dc.SelectObject(GetFont());
    dc.DrawText(label, rect.Inflated(-2, 0), DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);

    if (entry && inList && index == CountOf(m_recentFonts) - 1)
    {
        for (const int y : {rect.bottom - 3, rect.bottom - 1})
            dc.FillSolidRect(rect.left, y, rect.Width(), 1, kRecentBlockLineColor);
    }
    if (item.itemState & ODS_FOCUS)
        dc.DrawFocusRect(rect);
}

// Sizes

int CFontSizeCombo::OnCreate(CREATESTRUCTW& create)
{
    if (CNumberCombo::OnCreate(create) == -1)
        return -1;
    Refill();
    for (const CString& size : Split(AfxGetApp().GetProfileString(kProfileSection, kUserSizesEntry), L','))
    {
        if (const int points = ParseInt(size); points <= kLargestTypedSize)
            AddUserSize(points);
    }
    LimitText(kSizeDigits);
    return 0;
}

void CFontSizeCombo::OnDestroy()
{
    std::vector<CString> sizes;
    for (const int size : m_userSizes)
        sizes.push_back(CString::FromInt(size));
    AfxGetApp().WriteProfileString(kProfileSection, kUserSizesEntry, ::Join(sizes, L","));
    CNumberCombo::OnDestroy();
}

void CFontSizeCombo::Refill() const
{
    std::set<int> sizes(std::begin(kStandardSizes), std::end(kStandardSizes));
    sizes.insert(m_userSizes.begin(), m_userSizes.end());
    ResetContent();
    for (const int size : sizes)
        AddString(CString::FromInt(size));
}

int CFontSizeCombo::AddUserSize(int points)
{
    const CString text = CString::FromInt(points);
    if (points > 0 && FindStringExact(-1, text) < 0)
    {
        m_userSizes.push_back(points);
        if (CountOf(m_userSizes) > kUserSizeCount)
            m_userSizes.erase(m_userSizes.begin());
        Refill();
    }
    return FindStringExact(-1, text);
}

std::optional<int> CFontSizeCombo::GetSelectedSize() const
{
    const int index = GetCurSel();
    return index < 0 ? std::nullopt : std::optional(std::max(ParseInt(GetLBText(index)), kStandardSizes[0]));
}

void CFontSizeCombo::SetSize(std::optional<int> points)
{
    const int index = points ? FindStringExact(-1, CString::FromInt(*points)) : -1;
    if (index != GetCurSel() || (index >= 0 && GetLBText(index) != GetWindowText()))
        SetCurSel(index);
    // A size of the text that nobody typed is shown, but not remembered.
    if (index < 0 && points && GetWindowText() != CString::FromInt(*points))
        SetWindowText(CString::FromInt(*points));
}

void CFontSizeCombo::TakeTypedNumber(int number)
{
    const int index = AddUserSize(number);
    if (index != GetCurSel() || GetLBText(index) != GetWindowText())
        SetCurSel(index);
}

// Zoom

int CZoomCombo::OnCreate(CREATESTRUCTW& create)
{
    if (CNumberCombo::OnCreate(create) == -1)
        return -1;
    for (UINT id = IDS_ZOOM_PAGE_WIDTH; id <= IDS_ZOOM_200; ++id)
        AddString(LoadText(id));
    FitDroppedWidth(*this);
    return 0;
}

std::optional<CZoomCombo::Entry> CZoomCombo::GetSelectedEntry() const
{
    const int index = GetCurSel();
    return index < 0 ? std::nullopt : std::optional(static_cast<Entry>(index));
}

void CZoomCombo::TakeTypedNumber(int number)
{
    m_typedZoom = std::clamp(number, kMinTypedZoom, kMaxTypedZoom);
    SetCurSel(-1);
    SetWindowText(CString::FromInt(m_typedZoom) + L'%');
}
