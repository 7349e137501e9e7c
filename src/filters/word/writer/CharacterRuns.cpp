#include "filters/word/records/WordUnits.h"
#include "filters/word/writer/RunLists.h"
#include "filters/word/writer/WriterSprms.h"
#include "model/format/CharFormat.h"

namespace
{

constexpr int kDefaultSize = 200; // twips
constexpr uint16_t kFarEastLanguage = 0x0400;
constexpr uint16_t kNoteReferenceStyle = 16;
constexpr COLORREF kWordWhite = 0x00FFFFFF;
constexpr uint8_t kWordBlackIndex = 1;

bool IsMarkCharacter(uint16_t character)
{
    return character == WordChar::kParagraphMark || character == WordChar::kPageBreak ||
           character == WordChar::kCellMark;
}

// Two characters of a run share every property that a run holds.
bool SameProperties(const ChpxRun& a, const ChpxRun& b)
{
    return a.kind == b.kind && a.story == b.story && a.listLevel == b.listLevel && a.key == b.key &&
           a.format == b.format && a.list == b.list && a.paraFormat == b.paraFormat && a.lineValue == b.lineValue;
}

// A block is cb and the modifiers.
ByteVector MakeBlock(const ByteVector& modifiers)
{
    ByteVector block;
    block.reserve(modifiers.size() + 1);
    block.push_back(static_cast<uint8_t>(std::min<size_t>(modifiers.size(), 255)));
    block.insert(block.end(), modifiers.begin(), modifiers.begin() + block[0]);
    return block;
}
} // namespace

void CSprmWriter::Put16(uint16_t value)
{
    m_bytes.push_back(static_cast<uint8_t>(value));
    m_bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void CSprmWriter::Put32(uint32_t value)
{
    Put16(static_cast<uint16_t>(value));
    Put16(static_cast<uint16_t>(value >> 16));
}

void CSprmWriter::Add8(uint16_t opcode, uint8_t value)
{
    Put16(opcode);
    Put8(value);
    ++m_count;
}

void CSprmWriter::Add16(uint16_t opcode, uint16_t value)
{
    Put16(opcode);
    Put16(value);
    ++m_count;
}

void CSprmWriter::Add32(uint16_t opcode, uint32_t value)
{
    Put16(opcode);
    Put32(value);
    ++m_count;
}

void CSprmWriter::AddVariable(uint16_t opcode, ByteSpan operand)
{
    Put16(opcode);
    Put8(static_cast<uint8_t>(operand.size()));
    m_bytes.insert(m_bytes.end(), operand.begin(), operand.end());
    ++m_count;
}

ByteVector CChpxRunList::BuildFormatBlock(const CCharFormat& format, uint16_t character)
{
    ByteVector modifiers;
    CSprmWriter out(modifiers);
    const CharAttrs attributes = format.attributes;
    const bool inverse = attributes.Has(CharAttr::Reverse);
    const bool hasBackground = format.backgroundFlags.Has(BackgroundFlag::UseColor);
    if (!IsMarkCharacter(character))
    {
        if (attributes.Has(CharAttr::Superscript))
            out.Add8(Sprm::kCIss, 1);
        if (attributes.Has(CharAttr::Subscript))
            out.Add8(Sprm::kCIss, 2);
        static constexpr std::pair<CharAttr, uint16_t> kToggles[] = {
            {CharAttr::Engrave, Sprm::kCFImprint},      {CharAttr::Emboss, Sprm::kCFEmboss},
            {CharAttr::Outline, Sprm::kCFOutline},      {CharAttr::Shadow, Sprm::kCFShadow},
            {CharAttr::StrikeThrough, Sprm::kCFStrike}, {CharAttr::Underline, Sprm::kCKul},
            {CharAttr::Italic, Sprm::kCFItalic},        {CharAttr::Bold, Sprm::kCFBold},
        };
        for (const auto& [attribute, opcode] : kToggles)
        {
            if (attributes.Has(attribute))
                out.Add8(opcode, 1);
        }
        if (format.letterSpacing != 0)
            out.Add16(Sprm::kCDxaSpace, static_cast<uint16_t>(format.latinSize * format.letterSpacing / 100));
        if (format.widthRatio != 0 && format.widthRatio != 100)
            out.Add16(Sprm::kCCharScale, format.widthRatio);
        if (inverse)
        {
            out.Add32(Sprm::kCCv, hasBackground ? format.backColor : kWordWhite);
            uint8_t index = RgbToWordColorIndex(format.textColor);
            if (index == 0)
                index = kWordBlackIndex;
            out.Add16(Sprm::kCShd80, static_cast<uint16_t>((index & 0x1F) << 5));
        }
        else if (format.textColor != 0)
            out.Add32(Sprm::kCCv, format.textColor);
        else if (attributes.Has(CharAttr::Emboss))
            out.Add32(Sprm::kCCv, kWordWhite);
        if (hasBackground && !inverse)
            out.Add16(Sprm::kCShd80, static_cast<uint16_t>((RgbToWordColorIndex(format.backColor) & 0x1F) << 5));
        out.Add16(Sprm::kCRgFtc1, format.wideFont);
        out.Add16(Sprm::kCRgFtc0, format.latinFont);
    }
    if (format.latinSize != kDefaultSize)
        out.Add16(Sprm::kCHps, static_cast<uint16_t>(format.latinSize / 10));
    out.Add8(Sprm::kCIdctHint, 1);
    return MakeBlock(modifiers);
}

ByteVector CChpxRunList::BuildListLevelChpx(const CCharFormat& format)
{
    ByteVector modifiers;
    CSprmWriter out(modifiers);
    out.Add16(Sprm::kCHps, static_cast<uint16_t>(format.latinSize / 10));
    out.Add16(Sprm::kCRgFtc0, format.latinFont);
    out.Add16(Sprm::kCRgFtc2, format.latinFont);
    // The number's own look, which a reader gives the number whatever the paragraph's text has.
    if (format.Has(CharAttr::Bold))
        out.Add8(Sprm::kCFBold, 1);
    if (format.Has(CharAttr::Italic))
        out.Add8(Sprm::kCFItalic, 1);
    if (format.textColor != 0 && format.textColor != kNoColor)
        out.Add32(Sprm::kCCv, format.textColor);
    out.Add8(Sprm::kCIdctHint, 0);
    return modifiers;
}

const CCharFormat& CChpxRunList::FormatAt(uint16_t index) const
{
    static const CCharFormat kDefault;
    return m_formats ? m_formats->GetAt(index) : kDefault;
}

ByteVector CChpxRunList::BuildSpecialBlock(uint16_t format, uint32_t value1, uint32_t value2)
{
    ByteVector modifiers;
    CSprmWriter out(modifiers);
    switch (format)
    {
    case SpecialFormat::kAnchor:
        out.Add32(Sprm::kCPicLocation, 0);
        out.Add8(Sprm::kCFSpec, 1);
        out.Add16(Sprm::kCRgLid0, kFarEastLanguage);
        out.Add16(Sprm::kCRgLid1, kFarEastLanguage);
        out.Add8(Sprm::kCFNoProof, 1);
        out.Add8(Sprm::kCIdctHint, 1);
        return MakeBlock(modifiers);
    case SpecialFormat::kTableMark:
    case SpecialFormat::kSpaceBeforeTable: return {4, 0, 0, 0, 0};
    case SpecialFormat::kInlinePicture:
        out.Add32(Sprm::kCPicLocation, value1);
        out.Add8(Sprm::kCFSpec, 1);
        return MakeBlock(modifiers);
    case SpecialFormat::kNoteReference:
    {
        out.Add32(Sprm::kCPicLocation, value2);
        out.Add16(Sprm::kCIstd, kNoteReferenceStyle);
        out.Add8(Sprm::kCFSpec, 1);
        CCharFormat raised = FormatAt(static_cast<uint16_t>(value1));
        raised.attributes.Set(CharAttr::Superscript);
        raised.attributes.Set(CharAttr::Subscript, false);
        const ByteVector own = BuildFormatBlock(raised, WordChar::kNoteReference);
        modifiers.insert(modifiers.end(), own.begin() + 1, own.end());
        return MakeBlock(modifiers);
    }
    case SpecialFormat::kRaisedText:
    {
        CCharFormat raised = FormatAt(static_cast<uint16_t>(value1));
        raised.attributes.Set(CharAttr::Superscript);
        raised.attributes.Set(CharAttr::Subscript, false);
        return BuildFormatBlock(raised, WordChar::kSpace); // a character of the text, not a mark
    }
    case SpecialFormat::kFieldMark:
    {
        // A reader takes the character for a field's mark only when it is marked special.
        out.Add8(Sprm::kCFSpec, 1);
        const ByteVector own = BuildFormatBlock(FormatAt(static_cast<uint16_t>(value1)), WordChar::kFieldBegin);
        modifiers.insert(modifiers.end(), own.begin() + 1, own.end());
        return MakeBlock(modifiers);
    }
    default: return {0};
    }
}

bool CChpxRunList::StandsAlone(uint16_t character)
{
    return character == WordChar::kPageBreak || character == WordChar::kParagraphMark ||
           character == WordChar::kColumnBreak || character == WordChar::kCellMark || character == WordChar::kPicture;
}

ChpxRun& CChpxRunList::AddRun(RunKind kind, uint16_t character, uint16_t format, uint8_t key, uint32_t value1,
                              uint32_t value2)
{
    ChpxRun run;
    run.kind = kind;
    run.story = story;
    run.listLevel = listLevel;
    run.list = list;
    run.format = format;
    run.paraFormat = paraFormat;
    run.lineValue = lineValue;
    run.key = key;
    // The characters that readers leave out of a paragraph's line height.
    run.measured = character != WordChar::kPicture && character != WordChar::kAnchor &&
                   character != WordChar::kLineBreak && character != WordChar::kSpace;
    if (format > SpecialFormat::kFirst)
    {
        run.block = AddBlock(BuildSpecialBlock(format, value1, value2));
        // These take the format of their text, so that a mark after them is written in it.
        if (format == SpecialFormat::kNoteReference || format == SpecialFormat::kFieldMark ||
            format == SpecialFormat::kRaisedText)
            run.format = static_cast<uint16_t>(value1);
    }
    else if (m_formatsBuilt.insert(ShareKey(format, kind, key)).second)
        run.block = AddBlock(BuildFormatBlock(FormatAt(format), character));
    if (run.HasBlock())
        m_firstBlockOf.try_emplace(uint32_t{run.format} << 8 | static_cast<uint8_t>(kind), run.block);
    const bool joins = !m_runs.empty() && !run.HasBlock() && !StandsAlone(character) && !StandsAlone(m_text.back()) &&
                       SameProperties(m_runs.back(), run);
    m_text.push_back(character);
    if (joins)
    {
        ChpxRun& last = m_runs.back();
        ++last.length;
        last.measured = last.measured || run.measured;
        return last;
    }
    m_runs.push_back(run);
    return m_runs.back();
}

void CChpxRunList::SetLastCharacter(uint16_t character)
{
    if (!m_text.empty())
        m_text.back() = character;
}

uint32_t CChpxRunList::AddBlock(ByteVector block)
{
    if (block.size() <= 1)
        return ChpxRun::kNoBlock;
    m_blocks.push_back(std::move(block));
    return static_cast<uint32_t>(m_blocks.size() - 1);
}

uint32_t CChpxRunList::FindBlockOf(uint16_t format, RunKind kind) const
{
    const auto found = m_firstBlockOf.find(uint32_t{format} << 8 | static_cast<uint8_t>(kind));
    return found == m_firstBlockOf.end() ? ChpxRun::kNoBlock : found->second;
}

void CChpxRunList::Clear()
{
    m_runs.clear();
    m_text.clear();
    m_blocks.resize(1);
    m_formatsBuilt.clear();
    m_firstBlockOf.clear();
}
