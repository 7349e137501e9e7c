#include "document/TavoWordDoc.h"
#include "filters/word/records/WordDop.h"
#include "filters/word/records/WordFib.h"
#include "filters/word/records/WordStd.h"
#include "filters/word/records/WordUnits.h"
#include "filters/word/writer/WordWriter.h"
#include "framework/core/Archive.h"
#include "model/field/Bookmark.h"
#include "model/font/SystemFontList.h"
#include "model/format/FontTable.h"

namespace
{
constexpr uint32_t kPageDescriptorsFrom = 1536;
constexpr size_t kBlockAfterBookmarks = 48;
constexpr size_t kBlockAfterLists = 38;
constexpr size_t kBlockAfterDop = 4;
constexpr uint16_t kExtendedStrings = 0xFFFF;
constexpr uint16_t kAssociatedStrings = 18;
constexpr int kEmptySlotsAfterNormal = 9;
constexpr int kEmptySlotsAfterDefaultFont = 5;
constexpr uint16_t kDefaultParagraphFontStyle = 10;
constexpr uint32_t kFirstListId = 0x5C946295;
constexpr uint8_t kHybridList = 0x10;

void WriteStyle(CArchive& archive, int sti, int sgc, int cupx, int istdNext, uint16_t length, uint16_t bchUpe,
                std::wstring_view name, bool withProperties)
{
    CWordStd style;
    style.sti = static_cast<int16_t>(sti);
    style.fHasUpe = 1;
    style.sgc = static_cast<int16_t>(sgc);
    style.istdBase = 0;
    style.cupx = static_cast<int16_t>(cupx);
    style.istdNext = static_cast<int16_t>(istdNext);
    style.bchUpe = static_cast<int16_t>(bchUpe);
    style.otherFlags = 3; // fifth word 0x000C
    style.SetStoredLength(length);
    style.SetName(name.data(), name.size());
    if (withProperties)
    {
        auto properties = std::make_unique<CWordStyleProps>();
        properties->SetBuiltIn(kStiNormal);
        style.SetProperties(std::move(properties));
    }
    style.Write(archive);
}
} // namespace

// The sheet is fixed: Normal and the default paragraph font. Readers of these files take every paragraph as Normal
// with its look set directly, so a heading keeps its size and weight but not the name of its style.
void CWordWriter::WriteStylesheet(CArchive& archive, CMemFile& stream)
{
    const uint64_t start = stream.GetPosition();
    CWordStshi header;
    header.SetWriterValues();
    header.cstd = 15;
    archive << header.cbStshi;
    header.Write(archive);
    WriteStyle(archive, kStiNormal, 1, 2, 0, 68, 68, L"표준", true);
    WriteZeroBytes(archive, 2 * kEmptySlotsAfterNormal);
    WriteStyle(archive, 65, 2, 1, kDefaultParagraphFontStyle, 30, 30, L"기본 단락 글꼴", false);
    WriteZeroBytes(archive, 2 * kEmptySlotsAfterDefaultFont);
    Place(FibTable::Stshf, stream, start);
    Place(FibTable::StshfOrig, stream, start);
}

void CWordWriter::WriteNotePlcs(CArchive& archive, CMemFile& stream, FibTable refTable, FibTable textTable,
                                const std::vector<uint32_t>& refs, const std::vector<uint32_t>& cps)
{
    uint64_t start = stream.GetPosition();
    for (const uint32_t cp : refs)
        archive << cp;
    archive << static_cast<uint32_t>(chars.GetCharCount());
    // A non-zero FRD: the note is numbered automatically.
    for (size_t i = 0; i < refs.size(); ++i)
        archive << static_cast<uint16_t>(i + 1);
    Place(refTable, stream, start);
    start = stream.GetPosition();
    for (const uint32_t cp : cps)
        archive << cp;
    Place(textTable, stream, start);
}

void CWordWriter::WriteHeaderPlc(CArchive& archive, CMemFile& stream)
{
    // Six stories for every section: even and odd headers, even and odd footers, first header and footer. Each
    // section's stories end where the walk recorded them; an unchanged story is empty.
    const uint64_t start = stream.GetPosition();
    // headerCps and footerCps hold the length of each section's header and footer text.
    const size_t m = std::min(headerCps.size(), footerCps.size());
    std::vector<uint32_t> cps(6, 0); // the note separators, which are empty
    uint32_t position = 0;
    for (size_t i = 0; i < m; ++i)
    {
        const uint32_t headerEnd = position + headerCps[i];
        const uint32_t footerEnd = headerEnd + footerCps[i];
        // Even and odd header, even and odd footer, first header and footer: the odd ones serve every page.
        for (const uint32_t cp : {position, position, headerEnd, headerEnd, footerEnd, footerEnd})
            cps.push_back(cp);
        position = footerEnd;
    }
    cps.push_back(position);
    cps.push_back(position + 1); // the closing mark
    for (const uint32_t cp : cps)
        archive << cp;
    Place(FibTable::PlcfHdd, stream, start);
}

void CWordWriter::WriteBinTables(CArchive& archive, CMemFile& stream)
{
    static constexpr FibTable kTables[] = {FibTable::PlcfBteChpx, FibTable::PlcfBtePapx, FibTable::PlcfBteLvc};
    for (size_t k = 0; k < 3; ++k)
    {
        const uint64_t start = stream.GetPosition();
        CWordPlc32(m_binFcs[k], m_binPages[k]).Write(archive);
        Place(kTables[k], stream, start);
    }
}

void CWordWriter::WriteBookmarks(CArchive& archive, CMemFile& stream)
{
    uint64_t start = stream.GetPosition();
    archive << kExtendedStrings << static_cast<uint16_t>(bookmarkIds.size()) << uint16_t{0};
    for (const uint16_t id : bookmarkIds)
    {
        const CBookmark* bookmark = m_document ? m_document->GetBookmarks().FindById(id) : nullptr;
        const std::wstring_view name = bookmark ? std::wstring_view(bookmark->name.c_str()) : std::wstring_view();
        archive << static_cast<uint16_t>(name.size());
        for (const wchar_t c : name)
            archive << static_cast<uint16_t>(c);
    }
    Place(FibTable::SttbfBkmk, stream, start);
    const uint32_t limit = static_cast<uint32_t>(chars.GetCharCount()) + 2;
    start = stream.GetPosition();
    for (const uint32_t cp : bookmarkStarts)
        archive << cp;
    archive << limit;
    // Each start names its own end, so that nested bookmarks keep their ranges.
    std::vector<bool> taken(bookmarkEndIds.size(), false);
    for (const uint16_t id : bookmarkIds)
    {
        uint16_t ibkl = 0;
        for (size_t j = 0; j < bookmarkEndIds.size(); ++j)
        {
            if (!taken[j] && bookmarkEndIds[j] == id)
            {
                taken[j] = true;
                ibkl = static_cast<uint16_t>(j);
                break;
            }
        }
        archive << ibkl << uint16_t{0};
    }
    Place(FibTable::PlcfBkf, stream, start);
    start = stream.GetPosition();
    for (const uint32_t cp : bookmarkEnds)
        archive << cp;
    archive << limit;
    Place(FibTable::PlcfBkl, stream, start);
}

void CWordWriter::WriteFields(CArchive& archive, CMemFile& stream, const Counts& counts)
{
    // Each story has its own table, with CPs counted from the story's start.
    struct Story
    {
        FibTable table;
        uint32_t start, end;
    };
    const uint32_t text = static_cast<uint32_t>(counts.text);
    const uint32_t footnotes = text + static_cast<uint32_t>(counts.footnotes);
    const uint32_t headers = footnotes + static_cast<uint32_t>(counts.headers);
    const uint32_t endnotes = headers + static_cast<uint32_t>(counts.endnotes);
    const Story stories[] = {{FibTable::PlcfFldMom, 0, text},
                             {FibTable::PlcfFldFtn, text, footnotes},
                             {FibTable::PlcfFldHdr, footnotes, headers},
                             {FibTable::PlcfFldEdn, headers, endnotes}};
    for (const Story& story : stories)
    {
        std::vector<const FieldMark*> marks;
        for (const FieldMark& mark : fields)
        {
            if (mark.cp >= story.start && mark.cp < story.end)
                marks.push_back(&mark);
        }
        if (marks.empty())
            continue;
        const uint64_t start = stream.GetPosition();
        for (const FieldMark* mark : marks)
            archive << mark->cp - story.start;
        archive << story.end - story.start;
        for (const FieldMark* mark : marks)
            archive << static_cast<uint8_t>(mark->character) << mark->value;
        Place(story.table, stream, start);
    }
}

void CWordWriter::WriteLists(CArchive& archive, CMemFile& stream)
{
    const uint64_t start = stream.GetPosition();
    const auto lsid = [&](size_t index) { return static_cast<uint32_t>(kFirstListId + start + index); };
    archive << static_cast<uint16_t>(lists.size());
    for (size_t i = 0; i < lists.size(); ++i)
    {
        archive << lsid(i) << uint32_t{0};
        for (int level = 0; level < kWordListLevels; ++level)
            archive << kNoBaseStyle;
        archive << kHybridList << uint8_t{0};
    }
    Place(FibTable::PlfLst, stream, start);
    // The levels follow the list table without being counted in its length.
    for (const CWordList& list : lists)
    {
        for (const CWordListLevel& level : list.levels)
        {
            archive << level.iStartAt << level.nfc << level.flags;
            archive.Write(level.rgbxchNums.data(), level.rgbxchNums.size());
            archive << level.ixchFollow << level.dxaIndentSav << level.reserved
                    << static_cast<uint8_t>(level.grpprlChpx.size()) << static_cast<uint8_t>(level.grpprlPapx.size())
                    << uint8_t{0} << uint8_t{0};
            archive.Write(level.grpprlPapx.data(), level.grpprlPapx.size());
            archive.Write(level.grpprlChpx.data(), level.grpprlChpx.size());
            archive << static_cast<uint16_t>(level.text.size());
            for (const wchar_t c : level.text)
                archive << static_cast<uint16_t>(c);
        }
    }
    uint64_t at = stream.GetPosition();
    archive << static_cast<uint32_t>(lists.size());
    for (size_t i = 0; i < lists.size(); ++i)
    {
        archive << lsid(i);
        WriteZeroBytes(archive, 12);
    }
    for (size_t i = 0; i < lists.size(); ++i)
        archive << uint32_t{0xFFFFFFFF};
    Place(FibTable::PlfLfo, stream, at);
    at = stream.GetPosition();
    archive << kExtendedStrings << static_cast<uint16_t>(lists.size()) << uint16_t{0};
    WriteZeroBytes(archive, 2 * lists.size());
    Place(FibTable::SttbListNames, stream, at);
}

void CWordWriter::WriteFonts(CArchive& archive, CMemFile& stream)
{
    const uint64_t start = stream.GetPosition();
    const int count = m_document ? m_document->GetFonts().GetCount() : 0;
    archive << static_cast<uint32_t>(std::max(count, 1));
    if (count == 0)
        CWordFfn(L"Times New Roman").Write(archive);
    for (int i = 0; i < count; ++i)
    {
        const CFontEntry& entry = m_document->GetFonts().GetAt(i);
        CWordFfn font(entry.GetFaceName());
        font.chs = entry.logFont.lfCharSet;
        // The metrics of the installed face give its family, panose and the scripts and code pages it covers. A face
        // that is not installed keeps what its document knows of it: a font made for it is another face, whose
        // metrics would give this face that face's family and panose, and a sans serif face saved with a serif
        // face's panose is read back as a serif face.
        if (!GetSystemFontList().FindInstalled(entry.GetFaceName()))
        {
            font.pitchAndFamily = entry.logFont.lfPitchAndFamily;
            font.panose = entry.panose;
            font.Write(archive);
            continue;
        }
        HDC dc = GetDC(nullptr);
        if (dc)
        {
            LOGFONTW logFont = entry.logFont;
            HFONT handle = CreateFontIndirectW(&logFont);
            if (handle)
            {
                HGDIOBJ old = SelectObject(dc, handle);
                OUTLINETEXTMETRICW metrics{};
                metrics.otmSize = sizeof metrics;
                if (GetOutlineTextMetricsW(dc, sizeof metrics, &metrics) != 0)
                {
                    font.pitchAndFamily = metrics.otmTextMetrics.tmPitchAndFamily;
                    font.chs = metrics.otmTextMetrics.tmCharSet;
                    std::memcpy(font.panose.data(), &metrics.otmPanoseNumber, font.panose.size());
                    FONTSIGNATURE signature{};
                    GetTextCharsetInfo(dc, &signature, 0);
                    if (std::ranges::any_of(signature.fsCsb, [](DWORD bits) { return bits != 0; }))
                    {
                        std::ranges::copy(signature.fsUsb, font.fsUsb.begin());
                        std::ranges::copy(signature.fsCsb, font.fsCsb.begin());
                    }
                }
                SelectObject(dc, old);
                DeleteObject(handle);
            }
            ReleaseDC(nullptr, dc);
        }
        font.Write(archive);
    }
    Place(FibTable::SttbfFfn, stream, start);
}

ByteVector CWordWriter::WriteTableStream(const Counts& counts)
{
    CMemFile stream;
    CArchive archive(stream, CArchive::Mode::Store);
    WriteStylesheet(archive, stream);
    if (counts.footnotes > 0)
        WriteNotePlcs(archive, stream, FibTable::PlcffndRef, FibTable::PlcffndTxt, footnoteRefs, footnoteCps);
    if (counts.endnotes > 0)
        WriteNotePlcs(archive, stream, FibTable::PlcfendRef, FibTable::PlcfendTxt, endnoteRefs, endnoteCps);
    if (counts.textBoxes > 0)
        WriteTextBoxPlcs(archive, stream, textBoxes, FibTable::PlcftxbxTxt, FibTable::PlcfTxbxBkd);
    if (counts.headerTextBoxes > 0)
        WriteTextBoxPlcs(archive, stream, headerTextBoxes, FibTable::PlcfHdrtxbxTxt, FibTable::PlcfTxbxHdrBkd);

    // The SEPXs follow the formatted pages in the main stream.
    uint32_t fc = PlannedFirstSepx();
    for (int i = 0; i < sections->GetCount(); ++i)
    {
        sections->SetSepxOffset(i, fc);
        fc += static_cast<uint32_t>(sections->GetSepx(i).GetSize());
    }
    uint64_t start = stream.GetPosition();
    sections->Write(archive);
    Place(FibTable::PlcfSed, stream, start);

    if (kTextStart + static_cast<uint32_t>(textBytes) > kPageDescriptorsFrom)
    {
        start = stream.GetPosition();
        CWordPageDesc().Write(archive);
        Place(FibTable::PgdMotherOldOld, stream, start);
        start = stream.GetPosition();
        CWordTxbxBreaks breaks(1);
        breaks.Add(static_cast<uint32_t>(counts.textBoxes), 0);
        breaks.Write(archive);
        Place(FibTable::BkdMotherOldOld, stream, start);
    }
    if (counts.headers > 0)
        WriteHeaderPlc(archive, stream);
    WriteFields(archive, stream, counts);
    WriteBinTables(archive, stream);
    if (!drawing.IsEmpty() || !headerDrawing.IsEmpty())
        WriteDrawing(archive, stream);
    if (!bookmarkIds.empty())
        WriteBookmarks(archive, stream);
    WriteZeroBytes(archive, kBlockAfterBookmarks);
    if (!lists.empty())
        WriteLists(archive, stream);
    WriteZeroBytes(archive, kBlockAfterLists);

    start = stream.GetPosition();
    CWordClx clx;
    clx.SetCharCount(static_cast<uint32_t>(chars.GetCharCount()));
    clx.Write(archive);
    Place(FibTable::Clx, stream, start);

    WriteFonts(archive, stream);

    start = stream.GetPosition();
    CWordDop dop;
    dop.dxaTab = static_cast<int16_t>(paragraphs.GetDefaultTabStep());
    if (m_fib->flags & static_cast<uint16_t>(FibFlag::HasPic))
        dop.cChWS = 1;
    dop.Write(archive);
    Place(FibTable::Dop, stream, start);
    WriteZeroBytes(archive, kBlockAfterDop);

    // An empty table of associated strings.
    start = stream.GetPosition();
    archive << kExtendedStrings << kAssociatedStrings << uint16_t{0};
    WriteZeroBytes(archive, 2 * size_t{kAssociatedStrings});
    Place(FibTable::SttbfAssoc, stream, start);

    FillToMinimum(archive, stream.GetPosition());
    return stream.Detach();
}
