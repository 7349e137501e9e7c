#include "imaging/tools/MetafilePlayback.h"

#include "framework/core/ByteReader.h"
#include "framework/core/Bytes.h"
#include "framework/gdi/DC.h"

namespace
{
CharFaceFinder g_faceFinder = nullptr;

constexpr WORD kMissingGlyph = 0xFFFF;
constexpr UINT kCentred = TA_CENTER;
constexpr UINT kHorizontalAlignment = TA_LEFT | TA_RIGHT | TA_CENTER;

// A line of a metafile's text, in the metafile's logical units.
struct TextLine
{
    POINT reference{};
    UINT options = 0;
    std::optional<RECT> box; // of a Windows metafile's record, which is drawn with the system's text call
    std::wstring text;
    // The advance of each character, across and down; empty when the record gives none.
    std::vector<POINT> advances;
};

// A stretch of a line drawn in one font.
struct TextRun
{
    POINT reference{};
    UINT options = 0;
    const RECT* box = nullptr;
    std::wstring_view text;
    std::span<const POINT> advances;
};

// Blanks and control codes show no glyph in any face.
constexpr wchar_t kDeleteCode = 0x7F;
constexpr wchar_t kFirstControlOfLatin1 = 0x80, kFirstAfterControlsOfLatin1 = 0xA0;

bool IsDrawn(wchar_t code)
{
    return code > L' ' && code != kDeleteCode && (code < kFirstControlOfLatin1 || code >= kFirstAfterControlsOfLatin1);
}

// The face of each character of the line, where it is not the selected font's own; all empty when the font has
// every character.
std::vector<CString> FindLinkedFaces(HDC dc, std::wstring_view text)
{
    std::vector<WORD> glyphs(text.size(), kMissingGlyph);
    if (!g_faceFinder || ::GetGlyphIndicesW(dc, text.data(), static_cast<int>(text.size()), glyphs.data(),
                                            GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return {};
    LOGFONTW font = GetLogFont(static_cast<HFONT>(::GetCurrentObject(dc, OBJ_FONT)));
    // The face that the system took for the description is the one that draws the other characters.
    std::array<wchar_t, LF_FACESIZE> drawing{};
    if (::GetTextFaceW(dc, LF_FACESIZE, drawing.data()) > 0)
        SetFaceName(font, drawing.data());
    std::vector<CString> faces(text.size());
    for (size_t index = 0; index < text.size(); ++index)
    {
        if (glyphs[index] != kMissingGlyph || !IsDrawn(text[index]))
            continue;
        CString face = g_faceFinder(font, text[index]);
        if (!face.IsEmpty() && face.CompareNoCase(drawing.data()) != 0)
            faces[index] = std::move(face);
    }
    return faces;
}

// The line drawn run by run, each character in its face, every run from its left end: a centred or right-aligned
// line is placed by the sum of its advances, as the system places it. `draw` is given each run with its font selected.
template <class Draw>
bool DrawLinked(CDC& dc, const TextLine& line, Draw&& draw)
{
    const UINT alignment = ::GetTextAlign(dc);
    const LOGFONTW own = GetLogFont(static_cast<HFONT>(::GetCurrentObject(dc, OBJ_FONT)));
    // Rotated text would need its runs placed along its angle; text placed at the current position or read from the
    // right is left to the system.
    if (line.text.empty() || (line.options & ETO_GLYPH_INDEX) || (alignment & (TA_UPDATECP | TA_RTLREADING)) ||
        own.lfEscapement != 0)
        return false;
    const std::vector<CString> faces = FindLinkedFaces(dc, line.text);
    if (std::ranges::all_of(faces, [](const CString& face) { return face.IsEmpty(); }))
        return false;

    // One font a face, the selected one for the characters that it has.
    std::vector<CString> names{CString()};
    std::vector<std::unique_ptr<CFont>> fonts(1);
    std::vector<size_t> fontOf(line.text.size());
    for (size_t index = 0; index < faces.size(); ++index)
    {
        const auto found = std::ranges::find(names, faces[index]);
        fontOf[index] = found - names.begin();
        if (found != names.end())
            continue;
        LOGFONTW linked = own;
        SetFaceName(linked, faces[index]);
        linked.lfCharSet = DEFAULT_CHARSET;
        names.push_back(faces[index]);
        fonts.push_back(std::make_unique<CFont>(linked));
    }
    const auto fontHandle = [&](size_t font) { return fonts[font] ? fonts[font]->GetSafeHandle() : nullptr; };

    // The runs, each of one font. Without the record's advances a run is placed by its whole extent, and the
    // system places its characters as it would have.
    struct Run
    {
        size_t first, end;
        LONG across;
    };
    std::vector<Run> runs;
    for (size_t first = 0; first < line.text.size();)
    {
        size_t end = first + 1;
        while (end < line.text.size() && fontOf[end] == fontOf[first])
            ++end;
        LONG across = 0;
        if (line.advances.empty())
        {
            const CScopedSelect selected(dc, fontHandle(fontOf[first]));
            SIZE size{};
            ::GetTextExtentPoint32W(dc, &line.text[first], static_cast<int>(end - first), &size);
            across = size.cx;
        }
        else
        {
            for (size_t index = first; index < end; ++index)
                across += line.advances[index].x;
        }
        runs.push_back({first, end, across});
        first = end;
    }
    int64_t across = 0;
    for (const Run& run : runs)
        across += run.across;
    const int64_t start = (alignment & kCentred) == kCentred ? -across / 2 : (alignment & TA_RIGHT) ? -across : 0;

    const CScopedTextAlign leftAligned(dc, (alignment & ~kHorizontalAlignment) | TA_LEFT);
    POINT at{static_cast<LONG>(line.reference.x + start), line.reference.y};
    for (const Run& run : runs)
    {
        const CScopedSelect selected(dc, fontHandle(fontOf[run.first]));
        // The background box is filled once, under the first run.
        const UINT options = run.first == 0 ? line.options : line.options & ~ETO_OPAQUE;
        const std::span<const POINT> advances = line.advances.empty()
                                                    ? std::span<const POINT>()
                                                    : std::span(line.advances).subspan(run.first, run.end - run.first);
        draw(TextRun{at, options, line.box ? &*line.box : nullptr,
                     std::wstring_view(line.text).substr(run.first, run.end - run.first), advances});
        at.x += run.across;
        for (const POINT& advance : advances)
            at.y += advance.y;
    }
    return true;
}

// A mapping that stretches across more than down (or less) makes each advance of a line wider (or narrower) in the
// same measure. Where the system keeps the glyphs at the scale of their height, as it may for a font of no given
// width, the letters would stand apart (or run into each other): the advances across are then brought to the glyphs'
// scale, the height's share of the width's.
constexpr double kLeastStretch = 0.01;

// The width of the ink of a letter drawn where the mapping makes a unit `across` pixels wide and one pixel high.
int MeasureInkWidth(int across)
{
    constexpr CSize kArea{128, 48};
    constexpr int kLetterHeight = 32;
    CBitmapDC dc(CClientDC(), kArea);
    if (!dc.IsValid())
        return 0;
    dc.FillSolidRect(CRect(CPoint(), kArea), RGB(255, 255, 255));
    LOGFONTW logFont{};
    logFont.lfHeight = -kLetterHeight;
    logFont.lfQuality = NONANTIALIASED_QUALITY;
    const CFont font(logFont);
    {
        const CScopedDCState state(dc);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(CSize(1, 1));
        dc.SetViewportExt(CSize(across, 1));
        const CScopedSelect selected(dc, font.GetSafeHandle());
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(0, 0, L"H");
    }
    int left = kArea.cx, right = -1;
    for (int y = 0; y < kArea.cy; ++y)
    {
        for (int x = 0; x < kArea.cx; ++x)
        {
            if (dc.GetPixel(x, y) != RGB(255, 255, 255))
            {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return right >= left ? right - left + 1 : 0;
}

// Found once, by drawing a letter at twice its width and at its own: a glyph that took the mapping is more than half
// as wide again.
bool DoesSystemWidenGlyphs()
{
    static const bool widens = [] {
        const int own = MeasureInkWidth(1), twice = MeasureInkWidth(2);
        return own == 0 || 2 * twice > 3 * own;
    }();
    return widens;
}

// The share of its advances that a line's glyphs take across: 1 where the mapping keeps a unit as wide as it is high
// or the system widens the glyphs with it.
double GetGlyphWidthShare(HDC dc)
{
    constexpr LONG kProbe = 1000;
    POINT points[] = {{0, 0}, {kProbe, 0}, {0, kProbe}};
    if (!::LPtoDP(dc, points, static_cast<int>(std::size(points))))
        return 1;
    const LONG acrossX = points[1].x - points[0].x, acrossY = points[1].y - points[0].y;
    const LONG downX = points[2].x - points[0].x, downY = points[2].y - points[0].y;
    // A turned or slanted mapping turns its glyphs too.
    if (acrossY != 0 || downX != 0 || acrossX == 0 || downY == 0)
        return 1;
    const double share = std::abs(static_cast<double>(downY)) / std::abs(static_cast<double>(acrossX));
    if (std::abs(share - 1) <= kLeastStretch || DoesSystemWidenGlyphs())
        return 1;
    return share;
}

// True when the advances changed. Each advance is rounded from the running sum, so that the line's end moves no
// further than the rounding of one advance.
bool FitAdvancesToGlyphs(HDC dc, TextLine& line)
{
    if (line.advances.empty())
        return false;
    const double share = GetGlyphWidthShare(dc);
    if (share == 1)
        return false;
    int64_t sum = 0;
    LONG placed = 0;
    for (POINT& advance : line.advances)
    {
        sum += advance.x;
        const auto end = static_cast<LONG>(std::lround(static_cast<double>(sum) * share));
        advance.x = end - placed;
        placed = end;
    }
    return true;
}

// Enhanced metafiles

std::optional<TextLine> ReadEnhancedText(const ENHMETARECORD& record)
{
    EMREXTTEXTOUTW head;
    if (record.nSize < sizeof head)
        return std::nullopt;
    std::memcpy(&head, &record, sizeof head);
    const EMRTEXT& text = head.emrtext;
    const bool downToo = text.fOptions & ETO_PDY;
    const uint64_t advanceBytes = uint64_t{text.nChars} * sizeof(INT) * (downToo ? 2 : 1);
    if (text.nChars == 0 || uint64_t{text.offString} + uint64_t{text.nChars} * sizeof(wchar_t) > record.nSize ||
        (text.offDx != 0 && uint64_t{text.offDx} + advanceBytes > record.nSize))
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const BYTE*>(&record);
    TextLine line{.reference = {text.ptlReference.x, text.ptlReference.y}, .options = text.fOptions};
    line.text.resize(text.nChars);
    std::memcpy(line.text.data(), bytes + text.offString, text.nChars * sizeof(wchar_t));
    if (text.offDx != 0)
    {
        std::vector<INT> advances(text.nChars * (downToo ? 2 : 1));
        std::memcpy(advances.data(), bytes + text.offDx, advances.size() * sizeof(INT));
        for (size_t index = 0; index < text.nChars; ++index)
            line.advances.push_back(downToo ? POINT{advances[2 * index], advances[2 * index + 1]}
                                            : POINT{advances[index], 0});
    }
    return line;
}

// The record of one run: the original's fields, with the run's place, text and advances.
ByteVector MakeRunRecord(HDC dc, const ENHMETARECORD& original, const TextRun& run)
{
    EMREXTTEXTOUTW head;
    std::memcpy(&head, &original, sizeof head);
    const bool downToo = run.options & ETO_PDY;
    const size_t textBytes = (run.text.size() * sizeof(wchar_t) + sizeof(DWORD) - 1) / sizeof(DWORD) * sizeof(DWORD);
    std::vector<INT> advances;
    for (const POINT& advance : run.advances)
    {
        advances.push_back(advance.x);
        if (downToo)
            advances.push_back(advance.y);
    }
    // A record that gave no advances has its run's characters placed as the run's font places them.
    for (size_t index = advances.empty() ? 0 : run.text.size(); index < run.text.size(); ++index)
    {
        SIZE before{}, through{};
        ::GetTextExtentPoint32W(dc, run.text.data(), static_cast<int>(index), &before);
        ::GetTextExtentPoint32W(dc, run.text.data(), static_cast<int>(index + 1), &through);
        advances.push_back(through.cx - before.cx);
        if (downToo)
            advances.push_back(0);
    }
    ByteVector bytes(sizeof head + textBytes + advances.size() * sizeof(INT));
    head.emr.nSize = static_cast<DWORD>(bytes.size());
    head.emrtext.ptlReference = {run.reference.x, run.reference.y};
    head.emrtext.nChars = static_cast<DWORD>(run.text.size());
    head.emrtext.offString = sizeof head;
    head.emrtext.fOptions = run.options;
    head.emrtext.offDx = static_cast<DWORD>(sizeof head + textBytes);
    std::memcpy(bytes.data(), &head, sizeof head);
    std::memcpy(bytes.data() + sizeof head, run.text.data(), run.text.size() * sizeof(wchar_t));
    std::memcpy(bytes.data() + head.emrtext.offDx, advances.data(), advances.size() * sizeof(INT));
    return bytes;
}

int CALLBACK PlayEnhancedRecord(HDC handle, HANDLETABLE* objects, const ENHMETARECORD* record, int objectCount, LPARAM)
{
    if (record->iType == EMR_EXTTEXTOUTW)
    {
        if (std::optional<TextLine> line = ReadEnhancedText(*record))
        {
            CDC dc(handle);
            const auto play = [&](const TextRun& run) {
                const ByteVector part = MakeRunRecord(handle, *record, run);
                ::PlayEnhMetaFileRecord(handle, objects, reinterpret_cast<const ENHMETARECORD*>(part.data()),
                                        objectCount);
            };
            const bool isFitted = FitAdvancesToGlyphs(handle, *line);
            if (DrawLinked(dc, *line, play))
                return TRUE;
            if (isFitted)
            {
                play(TextRun{line->reference, line->options, nullptr, line->text, line->advances});
                return TRUE;
            }
        }
    }
    ::PlayEnhMetaFileRecord(handle, objects, record, objectCount);
    return TRUE; // a record that fails stops nothing, as in the system's own playing
}

// Windows metafiles: their text is in the code page of the selected font's character set.

constexpr size_t kWmfHead = sizeof(DWORD) + sizeof(WORD);

// The characters of the bytes, with the advances of the bytes summed for each character; none when a character
// does not convert to one code unit.
std::optional<TextLine> DecodeWmfText(HDC dc, POINT reference, UINT options, std::optional<RECT> box, ByteSpan text,
                                      std::span<const int16_t> byteAdvances)
{
    CHARSETINFO charset{};
    const UINT codePage = ::TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(::GetTextCharset(dc))),
                                                 &charset, TCI_SRCCHARSET)
                              ? charset.ciACP
                              : CP_ACP;
    TextLine line{.reference = reference, .options = options, .box = box};
    for (size_t at = 0; at < text.size();)
    {
        const size_t length = at + 1 < text.size() && ::IsDBCSLeadByteEx(codePage, text[at]) ? 2 : 1;
        wchar_t code = 0;
        if (::MultiByteToWideChar(codePage, 0, reinterpret_cast<const char*>(text.data() + at),
                                  static_cast<int>(length), &code, 1) != 1)
            return std::nullopt;
        line.text.push_back(code);
        if (!byteAdvances.empty())
        {
            LONG across = 0;
            for (size_t byte = at; byte < at + length; ++byte)
                across += byteAdvances[byte];
            line.advances.push_back({across, 0});
        }
        at += length;
    }
    return line;
}

std::optional<TextLine> ReadWmfText(HDC dc, const METARECORD& record)
{
    const uint64_t size = uint64_t{record.rdSize} * sizeof(WORD);
    if (size < kWmfHead)
        return std::nullopt;
    try
    {
        CByteReader parameters(ByteSpan(reinterpret_cast<const BYTE*>(&record), size).subspan(kWmfHead));
        const auto padded = [](size_t bytes) { return bytes + bytes % 2; };
        if (record.rdFunction == META_TEXTOUT)
        {
            const uint16_t count = parameters.ReadU16();
            const ByteSpan text = parameters.ReadBytes(padded(count)).first(count);
            const int16_t y = parameters.ReadI16(), x = parameters.ReadI16();
            return DecodeWmfText(dc, {x, y}, 0, std::nullopt, text, {});
        }
        const int16_t y = parameters.ReadI16(), x = parameters.ReadI16();
        const uint16_t count = parameters.ReadU16(), options = parameters.ReadU16();
        std::optional<RECT> box;
        if (options & (ETO_OPAQUE | ETO_CLIPPED))
        {
            const int16_t left = parameters.ReadI16(), top = parameters.ReadI16();
            const int16_t right = parameters.ReadI16(), bottom = parameters.ReadI16();
            box = RECT{left, top, right, bottom};
        }
        const ByteSpan text = parameters.ReadBytes(padded(count)).first(count);
        std::vector<int16_t> advances;
        if (parameters.CanRead(uint64_t{count} * sizeof(int16_t)))
        {
            for (uint16_t index = 0; index < count; ++index)
                advances.push_back(parameters.ReadI16());
        }
        return DecodeWmfText(dc, {x, y}, options, box, text, advances);
    }
    catch (const CArchiveException&)
    {
        return std::nullopt;
    }
}

int CALLBACK PlayWmfRecord(HDC handle, HANDLETABLE* objects, METARECORD* record, int objectCount, LPARAM)
{
    if (record->rdFunction == META_TEXTOUT || record->rdFunction == META_EXTTEXTOUT)
    {
        if (std::optional<TextLine> line = ReadWmfText(handle, *record))
        {
            CDC dc(handle);
            const auto draw = [&](const TextRun& run) {
                std::vector<INT> advances;
                for (const POINT& advance : run.advances)
                    advances.push_back(advance.x);
                ::ExtTextOutW(handle, run.reference.x, run.reference.y, run.options, run.box, run.text.data(),
                              static_cast<UINT>(run.text.size()), advances.empty() ? nullptr : advances.data());
            };
            const bool isFitted = FitAdvancesToGlyphs(handle, *line);
            if (DrawLinked(dc, *line, draw))
                return TRUE;
            if (isFitted)
            {
                draw(TextRun{line->reference, line->options, line->box ? &*line->box : nullptr, line->text,
                             line->advances});
                return TRUE;
            }
        }
    }
    ::PlayMetaFileRecord(handle, objects, record, objectCount);
    return TRUE;
}
} // namespace

void SetMetafileFaceFinder(CharFaceFinder finder)
{
    g_faceFinder = finder;
}

// The records are played one by one, rather than the metafile whole, so that a text record can be split into runs
// of the faces that have its characters; every other record is played as the system plays it.
void PlayMetafileInto(CDC& dc, HANDLE metafile, const CRect& target)
{
    const CScopedDCState state(dc);
    if (::GetObjectType(metafile) == OBJ_ENHMETAFILE)
    {
        ::EnumEnhMetaFile(dc, static_cast<HENHMETAFILE>(metafile), PlayEnhancedRecord, nullptr, &target);
        return;
    }
    // The target is placed through the DC's own transform, which holds for an offset origin and a scaled mapping
    // alike and keeps these tools free of any view.
    const CRect device = dc.LPtoDP(target);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportOrg(device.TopLeft());
    dc.SetViewportExt(device.Size());
    ::EnumMetaFile(dc, static_cast<HMETAFILE>(metafile), PlayWmfRecord, 0);
}
