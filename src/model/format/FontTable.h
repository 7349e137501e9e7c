#pragma once

#include "framework/core/String.h"
#include "model/font/FaceKind.h"
#include "model/format/CharFormat.h"

enum class FontEntryFlag : std::uint8_t
{
    DoubleByte = 0x1,
    Enumerated = 0x2,
};
DECLARE_FLAGS(FontEntryFlag);

// The entries that every new font table starts with.
constexpr std::uint16_t kHangulFontIndex = 0;
constexpr std::uint16_t kLatinFontIndex = 1;
constexpr std::uint16_t kPlaceholderFontIndex = 2;
// The font that stands for "whatever the default is".
inline constexpr wchar_t kPlaceholderFaceName[] = L"DefaultFont";

// The document's font that the placeholder stands for; the host's style source may change it.
inline std::uint16_t g_nDefaultFontIndex = kHangulFontIndex;

struct CFontEntry
{
    LOGFONTW logFont{};
    std::uint8_t extraByte = 0; // only carried
    Flags<FontEntryFlag> flags;
    // What an imported file's font table says of the face besides its name, so that a face missing here is shown
    // in a face of its kind. Held in memory only: the native record has no room for them, and a document opened
    // from it tells the kind by the face's name and its pitch and family.
    std::array<std::uint8_t, 10> panose{};
    CString otherName;

    std::wstring_view GetFaceName() const;
    // Cut to what a LOGFONTW holds.
    void SetFaceName(std::wstring_view name);
    FaceTraits GetTraits() const;
    // The face that measures and draws the entry's text: its own where installed, else its other name, else an
    // installed face of its kind; the face as named when none is known (the font cache then takes the fallback).
    CString GetShownFace() const;
    void SetToSystemDefault();
    void SerializeRecord(CRecordArchive& archive);
};

// What FillLogFont makes of a face.
struct FontRequest
{
    int height = 0; // device units
    CharAttrs attributes = {};
    int widthPercent = 0; // 0 means 100
    int angle = 0;        // tenths of a degree
};

// Subscript and superscript halve the height.
void FillLogFont(LOGFONTW& logFont, const FontRequest& request);
int ScaleFontWidth(int value, int percent);

// The fonts that a document's character formats refer to; each face occurs once.
class CFontTable
{
public:
    CFontTable() { Reset(); }

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // Entry 0 for an index out of range.
    const CFontEntry& GetAt(int index) const;
    // Empty for an index out of range.
    CString GetFaceName(int index) const;
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }
    // The entry's shown face, remembered until the entries change.
    const CString& GetShownFace(int index) const;
    // The font that measures and draws text of the entry: that of its shown face, as this machine describes it.
    LOGFONTW GetLogFont(int index, const FontRequest& request) const;
    // Changes with every change of the entries, and no two tables with other entries share it: what is derived from
    // the entries stays valid while it keeps its value. A copy shares it with its original until either changes.
    std::uint64_t GetRevision() const { return m_revision; }

    // By the exact face name. A full table answers a new face with entry 0.
    std::uint16_t FindOrAdd(const CFontEntry& entry);
    // A face that is not installed gives the fallback face.
    std::uint16_t AddFont(std::wstring_view faceName);
    // None when the face is not installed and entry 0 would stand in for it.
    std::optional<std::uint16_t> AddFontChecked(std::wstring_view faceName);
    void SetAt(int index, const CFontEntry& entry);
    // Appends even a face that the table has, for those who dictate the indexes.
    void Append(const CFontEntry& entry);

    void Reset();
    void RemoveAll();
    // Takes the other table's entries and leaves it empty.
    void TakeFrom(CFontTable& other);
    void Serialize(CRecordArchive& archive);

private:
    // An entry's shown face, and the installed font of that name; none where the face is not installed.
    struct ShownFont
    {
        CString face;
        const CFontEntry* installed = nullptr;
    };

    void NoteChange();
    const ShownFont& GetShownFont(int index) const;

    std::vector<CFontEntry> m_entries;
    std::unordered_map<CString, std::uint16_t> m_indexByFace;
    // By index; each is found on first use, so that layout asks the installed fonts once for each entry.
    mutable std::vector<std::optional<ShownFont>> m_shownFaces;
    std::uint64_t m_revision = 0;
};

// Text that keeps the columns it was written in (preformatted and code text of a page, a message's plain text) is set
// in these faces, the first for Hangul and the second for Latin letters, and smaller than the text around it: a
// browser sets its fixed-pitch face at 13 px where its text is 16 px, and lines laid out for that face then fit.
void SetFixedPitch(CCharFormat& format, CFontTable& fonts);
// The two halves of it, for text whose face or size is given by the page.
void SetFixedPitchFaces(CCharFormat& format, CFontTable& fonts);
void SetFixedPitchSize(CCharFormat& format);
// Whether the face is one of the two above.
bool IsFixedPitchFace(std::wstring_view face);
