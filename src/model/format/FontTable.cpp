#include "model/format/FontTable.h"

#include "framework/core/Numeric.h"
#include "framework/gdi/GdiObject.h"
#include "model/font/SystemFontList.h"
#include "model/record/RecordArchive.h"
#include "model/util/Charset.h"

namespace
{
constexpr int kMaxFontCount = 0x10000;
constexpr int kNormalWidth = 100; // percent

bool IsScaled(int widthPercent)
{
    return widthPercent != 0 && widthPercent != kNormalWidth;
}
} // namespace

std::wstring_view CFontEntry::GetFaceName() const
{
    return {logFont.lfFaceName, wcsnlen(logFont.lfFaceName, LF_FACESIZE - 1)};
}

void CFontEntry::SetFaceName(std::wstring_view name)
{
    ::SetFaceName(logFont, name);
}

FaceTraits CFontEntry::GetTraits() const
{
    return {
        .panose = panose, .pitchAndFamily = logFont.lfPitchAndFamily, .symbols = logFont.lfCharSet == SYMBOL_CHARSET};
}

CString CFontEntry::GetShownFace() const
{
    const std::wstring_view face = GetFaceName();
    return ShownFace(face, otherName, KindOfFace(face, GetTraits()));
}

void CFontEntry::SetToSystemDefault()
{
    *this = GetSystemFontList().GetFallback();
}

void CFontEntry::SerializeRecord(CRecordArchive& archive)
{
    const auto exchange = [&](auto& faceName) {
        LOGFONTW& font = logFont;
        return archive.ExchangeRecord(RecordTag::FontEntry, font.lfHeight, font.lfWidth, font.lfEscapement,
                                      font.lfOrientation, font.lfWeight, font.lfItalic, font.lfUnderline,
                                      font.lfStrikeOut, font.lfCharSet, font.lfOutPrecision, font.lfClipPrecision,
                                      font.lfQuality, font.lfPitchAndFamily, faceName, extraByte, flags);
    };
    if (archive.IsStoring() || archive.GetVersion() >= kFirstUnicodeVersion)
        exchange(logFont.lfFaceName);
    else if (char oldName[LF_FACESIZE]{}; exchange(oldName))
        SetFaceName(Cp949ToString({oldName, sizeof oldName}));
    logFont.lfFaceName[LF_FACESIZE - 1] = L'\0';
}

void FillLogFont(LOGFONTW& logFont, const FontRequest& request)
{
    const CharAttrs attributes = request.attributes;
    if (attributes.Has(CharAttr::Bold))
        logFont.lfWeight = FW_BOLD;
    logFont.lfItalic |= attributes.Has(CharAttr::Italic);
    logFont.lfUnderline |= attributes.Has(CharAttr::Underline);
    logFont.lfStrikeOut |= attributes.Has(CharAttr::StrikeThrough);

    const int height = std::max(attributes.HasAny(CharAttr::Script) ? request.height / 2 : request.height, 1);
    logFont.lfHeight = -height;
    logFont.lfWidth = IsScaled(request.widthPercent) ? ScaleFontWidth(height / 2, request.widthPercent) : 0;
    logFont.lfEscapement = logFont.lfOrientation = request.angle;
}

int ScaleFontWidth(int value, int percent)
{
    return IsScaled(percent) ? SaturateTo<int>(std::int64_t{value} * percent / kNormalWidth) : value;
}

const CFontEntry& CFontTable::GetAt(int index) const
{
    // An emptied table still answers with the fallback face, so that text always draws in a real font and no
    // caller has to handle having none.
    if (m_entries.empty())
        return GetSystemFontList().GetFallback();
    return m_entries[IsValidIndex(m_entries, index) ? index : 0];
}

CString CFontTable::GetFaceName(int index) const
{
    return IsValidIndex(m_entries, index) ? CString(m_entries[index].GetFaceName()) : CString();
}

const CFontTable::ShownFont& CFontTable::GetShownFont(int index) const
{
    const CSystemFontList& system = GetSystemFontList();
    if (m_entries.empty())
    {
        static const ShownFont fallback{.face = CString(system.GetFallback().GetFaceName()),
                                        .installed = system.FindInstalled(system.GetFallback().GetFaceName())};
        return fallback;
    }
    std::optional<ShownFont>& shown = m_shownFaces[IsValidIndex(m_entries, index) ? index : 0];
    if (!shown)
    {
        CString face = GetAt(index).GetShownFace();
        const CFontEntry* installed = system.FindInstalled(face.View());
        shown = ShownFont{.face = std::move(face), .installed = installed};
    }
    return *shown;
}

const CString& CFontTable::GetShownFace(int index) const
{
    return GetShownFont(index).face;
}

LOGFONTW CFontTable::GetLogFont(int index, const FontRequest& request) const
{
    // The table keeps each face as its document names it, so that the document is saved with the faces its author
    // chose. The font that measures and draws it is made from the installed description of the face that shows
    // it, also where that is the face itself: a file's font table may give a face a character set that the face
    // has not got, and the system would then choose another face that has it.
    const ShownFont& shown = GetShownFont(index);
    LOGFONTW logFont = shown.installed ? shown.installed->logFont : GetAt(index).logFont;
    FillLogFont(logFont, request);
    return logFont;
}

std::uint16_t CFontTable::FindOrAdd(const CFontEntry& entry)
{
    if (const auto found = m_indexByFace.find(entry.GetFaceName()); found != m_indexByFace.end())
        return found->second;
    if (GetCount() >= kMaxFontCount)
        return 0;
    Append(entry);
    return static_cast<std::uint16_t>(GetCount() - 1);
}

std::uint16_t CFontTable::AddFont(std::wstring_view faceName)
{
    return FindOrAdd(GetSystemFontList().FindByName(faceName));
}

std::optional<std::uint16_t> CFontTable::AddFontChecked(std::wstring_view faceName)
{
    const std::uint16_t index = AddFont(faceName);
    // A face installed under another name may be entry 0 itself, named by its alias: that is a known face, not
    // an unknown one that fell back to entry 0.
    if (index == 0 && !EqualsNoCase(GetFaceName(0), faceName) && !GetSystemFontList().FindInstalled(faceName))
        return std::nullopt;
    return index;
}

void CFontTable::SetAt(int index, const CFontEntry& entry)
{
    if (!IsValidIndex(m_entries, index))
        return;
    NoteChange();
    m_entries[index] = entry;
    m_indexByFace.clear();
    m_shownFaces.clear();
    for (const CFontEntry& kept : std::exchange(m_entries, {}))
        Append(kept);
}

void CFontTable::NoteChange()
{
    static std::uint64_t lastRevision = 0;
    m_revision = ++lastRevision;
}

void CFontTable::Append(const CFontEntry& entry)
{
    NoteChange();
    if (GetCount() < kMaxFontCount)
        m_indexByFace.try_emplace(entry.GetFaceName(), static_cast<std::uint16_t>(GetCount()));
    m_entries.push_back(entry);
    m_shownFaces.emplace_back();
}

void CFontTable::Reset()
{
    const CSystemFontList& system = GetSystemFontList();
    RemoveAll();
    Append(system.GetDefaultHangulFont());
    Append(system.GetDefaultLatinFont());
    Append(system.FindByName(kPlaceholderFaceName));
    g_nDefaultFontIndex = kHangulFontIndex;
}

void CFontTable::RemoveAll()
{
    NoteChange();
    m_entries.clear();
    m_indexByFace.clear();
    m_shownFaces.clear();
}

void CFontTable::TakeFrom(CFontTable& other)
{
    *this = std::move(other);
    other.RemoveAll();
}

void CFontTable::Serialize(CRecordArchive& archive)
{
    const std::optional<int> count = archive.ExchangeCount(RecordTag::FontTable, m_entries.size());
    if (count && archive.IsLoading())
        RemoveAll();
    for (int index = 0; index < count.value_or(0); ++index)
    {
        CFontEntry entry = archive.IsStoring() ? m_entries[index] : CFontEntry();
        entry.SerializeRecord(archive);
        if (archive.IsLoading())
            Append(entry);
    }
}

namespace
{
constexpr std::wstring_view kFixedPitchWideFace = L"\uAD74\uB9BC\uCCB4";
constexpr std::wstring_view kFixedPitchLatinFace = L"Courier New";
constexpr int kFixedPitchSizeNumerator = 13;
constexpr int kFixedPitchSizeDenominator = 16;

// Twips.
std::uint16_t FixedPitchSize(std::uint16_t size)
{
    return static_cast<std::uint16_t>(std::max(MulDiv(size, kFixedPitchSizeNumerator, kFixedPitchSizeDenominator), 1));
}
} // namespace

void SetFixedPitchFaces(CCharFormat& format, CFontTable& fonts)
{
    format.wideFont = fonts.AddFont(kFixedPitchWideFace);
    format.latinFont = fonts.AddFont(kFixedPitchLatinFace);
}

void SetFixedPitchSize(CCharFormat& format)
{
    format.wideSize = FixedPitchSize(format.wideSize);
    format.latinSize = FixedPitchSize(format.latinSize);
}

void SetFixedPitch(CCharFormat& format, CFontTable& fonts)
{
    SetFixedPitchFaces(format, fonts);
    SetFixedPitchSize(format);
}

bool IsFixedPitchFace(std::wstring_view face)
{
    return EqualsNoCase(face, kFixedPitchWideFace) || EqualsNoCase(face, kFixedPitchLatinFace);
}
