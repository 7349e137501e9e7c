// The properties of runs and paragraphs: bin tables, formatted disk pages, styles and piece modifiers.

#include "filters/word/parser/WordParser.h"

#include "filters/word/records/WordUnits.h"

namespace
{
constexpr size_t kCountAt = kFkpSize - 1;
constexpr size_t kParagraphEntrySize = 13; // BX
constexpr size_t kFcSize = 4;
constexpr size_t kFfnFaceAt = 40;
constexpr size_t kFfnWeightAt = 2;
constexpr size_t kFfnCharsetAt = 4;
constexpr size_t kFfnFamilyAt = 1;
constexpr size_t kFfnOtherNameIndexAt = 5; // in characters from the face name's start; 0 for none
constexpr size_t kFfnPanoseAt = 6;
// The pitch and family bits of an entry's second byte; the bits between them say whether it is a TrueType face.
constexpr BYTE kFfnPitchAndFamilyMask = 0xF3;
constexpr uint16_t kSprmCIstd = 0x4A30;

uint32_t PageFc(const std::array<uint8_t, kFkpSize>& page, size_t index)
{
    return ReadLE32(page, index * kFcSize);
}

// The entry count of a page, checked against what the page holds.
size_t EntryCount(const std::array<uint8_t, kFkpSize>& page, size_t entrySize)
{
    const size_t count = page[kCountAt];
    if ((count + 1) * kFcSize + count * entrySize > kCountAt)
        return 0;
    return count;
}

// The Prm0 index of each field that a piece descriptor may set itself.
enum Prm0 : int
{
    kParaIstd = 4,
    kParaJc = 5,
    kSideBySide = 6,
    kKeep = 7,
    kKeepFollow = 8,
    kPageBreakBefore = 9,
    kBrcl = 10,
    kBrcp = 11,
    kIlvl = 12,
    kNoLineNumbers = 14,
    kInTable = 24,
    kTtp = 25,
    kPcVert = 29,
    kWr = 37,
    kNoAutoHyph = 44,
    kLocked = 50,
    kWidowControl = 51,
    kKinsoku = 53,
    kAutoSpaceDN = 58,
    kRMarkDel = 65,
    kRMark = 66,
    kFldVanish = 67,
    kData = 71,
    kOle2 = 75,
    kHighlight = 77,
    kEmboss = 78,
    kSfxText = 79,
    kBold = 85,
    kVanish = 92,
    kUnderline = 94,
    kIco = 98,
    kHps = 100,
    kHpsPos = 102,
    kIss = 104,
    kDStrike = 115,
    kImprint = 116,
    kSpec = 117,
    kObj = 118,
    kOutlineLevel = 120,
};
} // namespace

const LOGFONTW* CWordParser::GetFontDesc(int index)
{
    if (index < 0 || index >= static_cast<int>(fonts.size()) || !fonts[index] || fonts[index]->bytes.empty())
        return nullptr;
    const ByteSpan ffn = fonts[index]->GetBytes();
    if (ffn.size() <= kFfnCharsetAt)
        return nullptr;
    m_fontDesc = {};
    m_fontDesc.lfWeight = ReadLE16Signed(ffn, kFfnWeightAt);
    m_fontDesc.lfCharSet = ffn[kFfnCharsetAt];
    m_fontDesc.lfPitchAndFamily = ffn[kFfnFamilyAt];
    // The name stays UTF-16, as stored.
    for (size_t at = kFfnFaceAt, i = 0; at + 1 < ffn.size() && i < kMaxFaceNameLength; at += 2, ++i)
    {
        const auto unit = static_cast<wchar_t>(ffn[at] | ffn[at + 1] << 8);
        if (unit == 0)
            break;
        m_fontDesc.lfFaceName[i] = unit;
    }
    return &m_fontDesc;
}

std::optional<FaceTraits> CWordParser::GetFaceTraits(int index, CString& otherName) const
{
    otherName.Empty();
    if (index < 0 || index >= static_cast<int>(fonts.size()) || !fonts[index])
        return std::nullopt;
    const ByteSpan ffn = fonts[index]->GetBytes();
    if (ffn.size() < kFfnFaceAt)
        return std::nullopt;
    FaceTraits traits;
    std::copy_n(ffn.begin() + kFfnPanoseAt, traits.panose.size(), traits.panose.begin());
    traits.pitchAndFamily = ffn[kFfnFamilyAt] & kFfnPitchAndFamilyMask;
    traits.symbols = ffn[kFfnCharsetAt] == SYMBOL_CHARSET;
    if (const size_t other = ffn[kFfnOtherNameIndexAt]; other != 0)
    {
        std::wstring name;
        for (size_t at = kFfnFaceAt + 2 * other; at + 1 < ffn.size() && name.size() < kMaxFaceNameLength; at += 2)
        {
            const auto unit = static_cast<wchar_t>(ffn[at] | ffn[at + 1] << 8);
            if (unit == 0)
                break;
            name.push_back(unit);
        }
        otherName = CString(std::wstring_view(name));
    }
    return traits;
}

const CWordStd* CWordParser::FindStyle(std::wstring_view name) const
{
    for (const auto& style : styles)
    {
        if (style && style->GetName().View() == name)
            return style.get();
    }
    return nullptr;
}

int CWordParser::LoadPage(const std::vector<uint32_t>& bins, size_t fcCount, uint32_t fc,
                          std::array<uint8_t, kFkpSize>& page, bool includeEnd)
{
    if (fcCount < 2 || bins.size() < 2 * fcCount - 1)
        return -1;
    const bool isParagraph = &page == &papxPage;
    uint32_t& loaded = isParagraph ? m_loadedPapxPage : m_loadedChpxPage;
    const size_t entrySize = isParagraph ? kParagraphEntrySize : 1;
    // The first bin whose range holds the position; the FCs ascend.
    const auto fcs = std::span(bins).first(fcCount);
    size_t bin = static_cast<size_t>(std::ranges::upper_bound(fcs, fc) - fcs.begin());
    bin = bin == 0 ? 0 : bin - 1;
    for (; bin + 1 < fcCount && fcs[bin] <= fc; ++bin)
    {
        if (fc > fcs[bin + 1] || (fc == fcs[bin + 1] && !includeEnd))
            continue;
        const uint32_t pageNumber = bins[fcCount + bin];
        if (pageNumber != loaded)
        {
            const ByteVector bytes = ReadMain(uint64_t{pageNumber} * kFkpSize, kFkpSize);
            if (bytes.size() < kFkpSize)
                continue;
            std::ranges::copy(bytes, page.begin());
            loaded = pageNumber;
        }
        const size_t count = EntryCount(page, entrySize);
        for (size_t entry = 0; entry < count; ++entry)
        {
            if (PageFc(page, entry) <= fc && fc < PageFc(page, entry + 1))
                return static_cast<int>(entry);
        }
    }
    return -1;
}

int32_t CWordParser::FindParagraphRun(int32_t fc, int pieceIndex)
{
    if (papxFcCount > 0 && static_cast<uint32_t>(fc) >= papxBins[papxFcCount - 1])
    {
        // Beyond the paragraph pages: the text of the next piece.
        const size_t next = static_cast<size_t>(pieceIndex) + 1;
        if (pieceIndex < 0 || next >= pieces.size())
            return kNoRun;
        fc = static_cast<int32_t>(pieces[next].GetTextOffset());
    }
    papxEntry = LoadPage(papxBins, papxFcCount, static_cast<uint32_t>(fc), papxPage, true);
    if (papxEntry < 0)
        return kNoRun;
    return static_cast<int32_t>(PageFc(papxPage, papxEntry + 1));
}

int CWordParser::FindParagraphMark(int32_t fc, int pieceIndex)
{
    // A paragraph's properties are those of its mark. Its text may begin in a piece read from elsewhere in the file,
    // as text typed over is kept by a save after an edit; the run there belongs to another paragraph, so the pieces
    // are followed until one holds the end of the run it reads.
    // The walk is bounded, so that a damaged file whose runs end in no piece costs a bounded number of lookups a
    // paragraph.
    constexpr int kMostPiecesOfAParagraph = 256;
    const int pieceCount = std::min(
        {static_cast<int>(pieceCps.size()) - 1, static_cast<int>(pieces.size()), pieceIndex + kMostPiecesOfAParagraph});
    for (int piece = pieceIndex; piece >= 0 && piece < pieceCount; ++piece)
    {
        const CWordPcd& pcd = pieces[piece];
        const uint32_t start = piece == pieceIndex ? static_cast<uint32_t>(fc) : pcd.GetTextOffset();
        const uint32_t end = pcd.GetTextOffset() + static_cast<uint32_t>(pieceCps[piece + 1] - pieceCps[piece]) *
                                                       (pcd.IsCompressed() ? 1U : 2U);
        const int32_t runEnd = FindParagraphRun(static_cast<int32_t>(start), piece);
        if (runEnd != kNoRun && static_cast<uint32_t>(runEnd) > start && static_cast<uint32_t>(runEnd) <= end)
            return piece;
    }
    // No piece ends the paragraph: its first character's run stands for it.
    FindParagraphRun(fc, pieceIndex);
    return pieceIndex;
}

CWordPap CWordParser::StylePap(int istd) const
{
    CWordPap pap;
    if (istd < 0 || istd >= static_cast<int>(styles.size()) || !styles[istd] || !styles[istd]->props)
        return pap;
    const CWordStd& style = *styles[istd];
    const int base = style.istdBase;
    if (base != kNoBaseStyle && base > istd && base < static_cast<int>(styles.size()) && styles[base] &&
        styles[base]->props)
    {
        // A base defined after the style: its record was not known when the style was read.
        pap.CopyFrom(styles[base]->props->pap);
        if (style.props->papxGrpprl)
            pap.ApplyGrpprl(style.props->papxGrpprl->GetBytes());
        return pap;
    }
    pap.CopyFrom(style.props->pap);
    return pap;
}

CWordChp CWordParser::StyleChp(int istd) const
{
    CWordChp chp = m_properties.MakeChp();
    if (istd < 0 || istd >= static_cast<int>(styles.size()) || !styles[istd] || !styles[istd]->props)
        return chp;
    const CWordStd& style = *styles[istd];
    const int base = style.istdBase;
    if (base != kNoBaseStyle && base > istd && base < static_cast<int>(styles.size()) && styles[base] &&
        styles[base]->props)
    {
        chp.CopyFrom(styles[base]->props->chp);
        if (style.props->chpxGrpprl)
            chp.ApplyGrpprl(style.props->chpxGrpprl->GetBytes());
        return chp;
    }
    chp.CopyFrom(style.props->chp);
    return chp;
}

int CWordParser::ApplyParagraphRun(bool onlyReport)
{
    if (onlyReport)
        return m_client ? m_client->ParaFormatIndexFromPap(m_properties.pap) : 0;
    if (papxEntry < 0)
        return kNoRun;
    const size_t count = EntryCount(papxPage, kParagraphEntrySize);
    if (static_cast<size_t>(papxEntry) >= count)
        return kNoRun;
    const size_t offset = papxPage[(count + 1) * kFcSize + papxEntry * kParagraphEntrySize] * 2;
    uint16_t istd = 0;
    ByteSpan grpprl;
    // An entry without an offset has no modifiers: the paragraph is of the Normal style.
    if (offset != 0)
    {
        if (offset >= kCountAt)
            return kNoRun;
        size_t at = offset;
        // A length byte other than 0 counts words that take in the byte itself, so one byte less follows it; a 0 there
        // gives the whole length, in words, in the next byte.
        size_t length = size_t{papxPage[at++]} * 2;
        if (length == 0)
            length = size_t{papxPage[at++]} * 2;
        else
            --length;
        if (length < 2 || at + length > kCountAt)
            return kNoRun;
        istd = ReadLE16(papxPage, at);
        grpprl = std::span(papxPage).subspan(at + 2, length - 2);
    }
    m_properties.tap.Reset();
    m_properties.pap = StylePap(istd);
    m_properties.pap.istd = istd;
    // What the style set is inherited; only the paragraph's own modifiers give it indents of its own.
    m_properties.pap.leftGiven = m_properties.pap.firstLineGiven = false;
    paragraphStyleFormat = m_client ? m_client->StyleIdFromIstd(istd) : 0;
    paragraphStyle = istd;
    m_properties.ApplyPapx(grpprl);
    ApplyPieceModifier();
    return 0;
}

void CWordParser::ApplyPieceModifier(const CWordChp* styleChp)
{
    if (currentPiece < 0 || static_cast<size_t>(currentPiece) >= pieces.size())
        return;
    const auto prm = static_cast<uint16_t>(pieces[currentPiece].modifier);
    if (prm == 0)
        return;
    if ((prm & 1) == 0)
        return ApplyPrm0((prm >> 1) & 0x7F, static_cast<uint8_t>(prm >> 8), styleChp);
    const size_t group = prm >> 1;
    if (group < propertyGroups.size() && propertyGroups[group])
        m_properties.ApplyPropertyGroup(propertyGroups[group]->GetBytes(), styleChp);
}

void CWordParser::ApplyPrm0(int isprm, uint8_t value, const CWordChp* styleChp)
{
    CWordPap& pap = m_properties.pap;
    CWordChp& chp = m_properties.chp;
    if (isprm >= kBold && isprm <= kVanish)
    {
        int16_t CWordChp::*const toggles[] = {&CWordChp::fBold,    &CWordChp::fItalic, &CWordChp::fStrike,
                                              &CWordChp::fOutline, &CWordChp::fShadow, &CWordChp::fSmallCaps,
                                              &CWordChp::fCaps,    &CWordChp::fVanish};
        int16_t CWordChp::*const field = toggles[isprm - kBold];
        chp.*field = ApplyToggle(value, (styleChp ? *styleChp : chp).*field);
        return;
    }
    if (isprm >= kKinsoku && isprm <= kAutoSpaceDN)
    {
        uint8_t CWordPap::*const flags[] = {&CWordPap::fKinsoku,       &CWordPap::fWordWrap,
                                            &CWordPap::fOverflowPunct, &CWordPap::fTopLinePunct,
                                            &CWordPap::fAutoSpaceDE,   &CWordPap::fAutoSpaceDN};
        pap.*flags[isprm - kKinsoku] = value;
        if (flags[isprm - kKinsoku] == &CWordPap::fWordWrap)
            pap.wordWrapGiven = true;
        return;
    }
    const auto flag = [&](int16_t& target) { target = value ? 1 : 0; };
    switch (isprm)
    {
    case kParaIstd: pap.istd = value; return;
    case kParaJc: pap.jc = value; return;
    case kSideBySide: pap.fSideBySide = value; return;
    case kKeep: pap.fKeep = value; return;
    case kKeepFollow: pap.fKeepFollow = value; return;
    case kPageBreakBefore: pap.fPageBreakBefore = value; return;
    case kBrcl: pap.brcl = value; return;
    case kBrcp: pap.brcp = value; return;
    case kIlvl: pap.ilvl = value; return;
    case kNoLineNumbers: pap.fNoLnn = value; return;
    case kInTable: pap.fInTable = value; return;
    case kTtp: pap.fTtp = value; return;
    case kPcVert: pap.pcVert = value; return;
    case kWr: pap.wr = value; return;
    case kNoAutoHyph: pap.fNoAutoHyph = value; return;
    case kLocked: pap.fLocked = value; return;
    case kWidowControl: pap.fWidowControl = value; return;
    case kOutlineLevel: pap.lvl = value; return;
    case kRMarkDel: return flag(chp.fRMarkDel);
    case kRMark: return flag(chp.fRMark);
    case kFldVanish: return flag(chp.fFldVanish);
    case kData: return flag(chp.fData);
    case kOle2: return flag(chp.fOle2);
    case kHighlight: return flag(chp.fHighlight);
    case kEmboss: return flag(chp.fEmboss);
    case kSfxText: chp.sfxtText = value; return;
    case kUnderline: chp.kul = value; return;
    case kIco: chp.ico = value; return;
    case kHps: chp.hps = std::max<int16_t>(value, 2); return;
    case kHpsPos: chp.hpsPos = static_cast<int8_t>(value); return;
    case kIss: chp.iss = value; return;
    case kDStrike: return flag(chp.fDStrike);
    case kImprint: return flag(chp.fImprint);
    case kSpec: return flag(chp.fSpec);
    case kObj: return flag(chp.fObj);
    default: return;
    }
}

int32_t CWordParser::FindCharacterRun(int32_t fc)
{
    chpxEntry = LoadPage(chpxBins, chpxFcCount, static_cast<uint32_t>(fc), chpxPage, false);
    if (chpxEntry < 0)
        return kNoRun;
    return static_cast<int32_t>(PageFc(chpxPage, chpxEntry + 1));
}

void CWordParser::ApplyCharacterStyle(int istd)
{
    constexpr int16_t kCharacterStyle = 2;
    if (istd < 0 || istd >= static_cast<int>(styles.size()) || !styles[istd] || styles[istd]->sgc != kCharacterStyle ||
        !styles[istd]->props || !styles[istd]->props->chpxGrpprl)
        return;
    // The style's own modifiers, over the paragraph's.
    m_properties.chp.ApplyGrpprl(styles[istd]->props->chpxGrpprl->GetBytes());
    m_properties.chp.istd = static_cast<uint16_t>(istd);
}

int CWordParser::ApplyCharacterRun()
{
    const CWordChp style = StyleChp(paragraphStyle);
    m_properties.chp.CopyFrom(style);
    const size_t count = EntryCount(chpxPage, 1);
    if (chpxEntry >= 0 && static_cast<size_t>(chpxEntry) < count)
    {
        // An entry without an offset has no modifiers; nor has a CHPX of length 0. Taking the page's first byte, or the
        // byte after an empty CHPX, as a length would give this run the modifiers of bytes that belong to another.
        const size_t offset = chpxPage[(count + 1) * kFcSize + chpxEntry] * 2;
        if (offset != 0 && offset < kCountAt)
        {
            const size_t length = std::min<size_t>(chpxPage[offset], kCountAt - offset - 1);
            WalkGrpprl(std::span(chpxPage).subspan(offset + 1, length), [&](const CSprm& sprm) {
                if (sprm.GetGroup() != SprmGroup::Character)
                    return false;
                m_properties.chp.Apply(sprm, &style);
                if (sprm.opcode == kSprmCIstd)
                    ApplyCharacterStyle(m_properties.chp.istd);
                return true;
            });
        }
    }
    ApplyPieceModifier(&style);
    return m_client ? m_client->CharFormatIndexFromChp(m_properties.chp) : 0;
}

bool CWordParser::SwitchSection(int32_t cp)
{
    const size_t count = sections.size();
    if (sectionCps.empty() || count == 0)
        return false;
    size_t found = 0;
    while (found < count && sectionCps[found] != cp + 1)
        ++found;
    if (found == 0)
        return false;
    sectionPages[found] = m_client ? m_client->GetCurrentPageNumber() : 0;
    if (static_cast<int>(found) == currentSection)
        return false;
    if (found < count)
    {
        m_properties.sep = *sections[found];
        sectionMap[found] = static_cast<int>(found);
    }
    else
        sectionMap[count] = sectionMap[count - 1];
    currentSection = static_cast<int>(found);
    return found < count;
}
