#include "filters/word/records/WordRecords.h"

#include "filters/word/records/WordUnits.h"
#include "framework/core/Archive.h"
#include "framework/core/ByteReader.h"

namespace
{
int16_t Bit(uint32_t word, int bit)
{
    return static_cast<int16_t>((word >> bit) & 1);
}

int16_t Bits(uint32_t word, int first, int count)
{
    return static_cast<int16_t>((word >> first) & ((1u << count) - 1));
}

CByteReader ReaderAt(ByteSpan bytes, size_t offset)
{
    CByteReader reader(bytes);
    reader.Seek(offset);
    return reader;
}
} // namespace

void CWordBrc::Reset(bool unset)
{
    lineWidth = borderType = shadow = frame = spare = colorIsRgb = 0;
    color = 0;
    spacing = unset ? -1 : 0;
}

void CWordBrc::CopyFrom(const CWordBrc& other)
{
    lineWidth = other.lineWidth;
    borderType = other.borderType;
    color = other.color;
    spacing = other.spacing;
    shadow = other.shadow;
    frame = other.frame;
    colorIsRgb = other.colorIsRgb;
}

void CWordBrc::Parse(ByteSpan bytes, size_t offset)
{
    const uint16_t first = ReadLE16(bytes, offset);
    const uint16_t second = ReadLE16(bytes, offset + 2);
    lineWidth = static_cast<int16_t>(first & 0xFF);
    borderType = static_cast<int16_t>(first >> 8);
    color = second & 0xFF;
    colorIsRgb = 0;
    spacing = Bits(second, 8, 5);
    shadow = Bit(second, 13);
    frame = Bit(second, 14);
}

void CWordBrc::ParseBrc(ByteSpan bytes, size_t offset)
{
    CByteReader reader = ReaderAt(bytes, offset);
    color = static_cast<int32_t>(reader.ReadU32());
    lineWidth = reader.ReadU8();
    borderType = reader.ReadU8();
    const uint16_t last = reader.ReadU16();
    spacing = Bits(last, 0, 5);
    shadow = Bit(last, 5);
    frame = Bit(last, 6);
    colorIsRgb = 1;
}

uint32_t CWordBrc::PackBrc80() const
{
    const uint32_t high = static_cast<uint32_t>(spacing | shadow << 5 | frame << 6 | spare << 7);
    return static_cast<uint32_t>(lineWidth & 0xFF) | static_cast<uint32_t>(borderType & 0xFF) << 8 |
           static_cast<uint32_t>(color & 0xFF) << 16 | high << 24;
}

std::array<uint8_t, 8> CWordBrc::PackBrc() const
{
    std::array<uint8_t, 8> bytes{};
    PutUInt32LE(bytes.data(), static_cast<uint32_t>(color));
    bytes[4] = static_cast<uint8_t>(lineWidth);
    bytes[5] = static_cast<uint8_t>(borderType);
    PutUInt16LE(bytes.data() + 6, static_cast<uint16_t>((spacing & 0x1F) | shadow << 5 | frame << 6));
    return bytes;
}

void CWordShd::ParseShd80(uint16_t value)
{
    const auto colour = [](uint32_t ico) { return ico == 0 ? kAutomaticShadingColor : ico; };
    foreground = colour(value & 0x1F);
    background = colour((value >> 5) & 0x1F);
    pattern = static_cast<int16_t>(value >> 10);
    rgb = false;
}

void CWordShd::ParseShd80(ByteSpan bytes, size_t offset)
{
    ParseShd80(ReadLE16(bytes, offset));
}

void CWordShd::ParseShd(ByteSpan bytes, size_t offset)
{
    // Black is a colour here: only cvAuto means automatic.
    foreground = ReadLE32(bytes, offset);
    background = ReadLE32(bytes, offset + 4);
    pattern = ReadLE16Signed(bytes, offset + 8);
    rgb = true;
}

uint16_t CWordShd::PackShd80() const
{
    const auto ico = [](uint32_t colour) { return colour == kAutomaticShadingColor ? 0u : colour & 0x1F; };
    return static_cast<uint16_t>(ico(foreground) | ico(background) << 5 | (pattern & 0x3F) << 10);
}

std::array<uint8_t, 10> CWordShd::PackShd() const
{
    std::array<uint8_t, 10> bytes{};
    PutUInt32LE(bytes.data(), foreground);
    PutUInt32LE(bytes.data() + 4, background);
    PutUInt16LE(bytes.data() + 8, static_cast<uint16_t>(pattern));
    return bytes;
}

void CWordTlp::Parse(ByteSpan bytes, size_t offset)
{
    style = ReadLE16Signed(bytes, offset);
    const uint16_t flags = ReadLE16(bytes, offset + 2);
    int16_t* const fields[] = {&borders,    &shading, &font,          &color,     &bestFit,
                               &headerRows, &lastRow, &headerColumns, &lastColumn};
    for (int i = 0; i < static_cast<int>(std::size(fields)); ++i)
        *fields[i] = Bit(flags, i);
}

void CWordTc::Reset()
{
    firstMerged = merged = vertical = backward = rotateFont = verticalMerge = verticalRestart = 0;
    verticalAlign = widthUnit = fitText = noWrap = lastFlag = width = 0;
    for (CWordBrc* border : {&top, &left, &bottom, &right})
        border->Reset();
}

void CWordTc::Parse(ByteSpan bytes, size_t offset)
{
    const uint16_t flags = ReadLE16(bytes, offset);
    int16_t* const single[] = {&firstMerged, &merged,        &vertical,       &backward,
                               &rotateFont,  &verticalMerge, &verticalRestart};
    for (int i = 0; i < static_cast<int>(std::size(single)); ++i)
        *single[i] = Bit(flags, i);
    verticalAlign = Bits(flags, 7, 2);
    widthUnit = Bits(flags, 9, 3);
    fitText = Bit(flags, 12);
    noWrap = Bit(flags, 13);
    lastFlag = Bit(flags, 15);
    width = ReadLE16Signed(bytes, offset + 2);
    top.Parse(bytes, offset + 4);
    left.Parse(bytes, offset + 8);
    bottom.Parse(bytes, offset + 12);
    right.Parse(bytes, offset + 16);
}

void CWordNumrm::Parse(ByteSpan bytes, size_t offset)
{
    CByteReader reader = ReaderAt(bytes, offset);
    revised = reader.ReadU8();
    spare = reader.ReadU8();
    author = reader.ReadI16();
    date = reader.ReadI32();
    for (uint8_t& position : levelTextPositions)
        position = reader.ReadU8();
    for (uint8_t& format : levelFormats)
        format = reader.ReadU8();
    spare2 = reader.ReadI16();
    for (int32_t& number : levelNumbers)
        number = reader.ReadI32();
    for (int16_t& character : text)
        character = reader.ReadI16();
}

void CWordAnld::Parse(ByteSpan bytes, size_t offset)
{
    CByteReader reader = ReaderAt(bytes, offset);
    numberFormat = reader.ReadU8();
    textBefore = reader.ReadU8();
    textAfter = reader.ReadU8();
    const uint8_t third = reader.ReadU8();
    alignment = third & 3;
    uint8_t* const thirdFlags[] = {&previous, &hang, &setBold, &setItalic, &setSmallCaps, &setCaps};
    for (int i = 0; i < static_cast<int>(std::size(thirdFlags)); ++i)
        *thirdFlags[i] = (third >> (i + 2)) & 1;
    const uint8_t fourth = reader.ReadU8();
    uint8_t* const fourthFlags[] = {&setStrike, &setUnderline, &previousSpace, &bold,
                                    &italic,    &smallCaps,    &caps,          &strike};
    for (int i = 0; i < static_cast<int>(std::size(fourthFlags)); ++i)
        *fourthFlags[i] = (fourth >> i) & 1;
    const uint8_t fifth = reader.ReadU8();
    underline = fifth & 7;
    color = fifth >> 3;
    for (int16_t& word : words)
        word = reader.ReadI16();
    for (int16_t& character : characters)
        character = reader.ReadI16();
}

void CWordPcd::Parse(ByteSpan bytes, size_t offset)
{
    const uint16_t flags = ReadLE16(bytes, offset);
    noParagraphAtEnd = Bit(flags, 0);
    secondFlag = Bit(flags, 1);
    dirty = Bit(flags, 2);
    highByte = Bits(flags, 8, 8);
    filePosition = ReadLE32Signed(bytes, offset + 2);
    const uint16_t prm = ReadLE16(bytes, offset + 6);
    modifier = static_cast<int16_t>(prm);
    complex = Bit(prm, 0);
    modifierIndex = Bits(prm, 1, 7);
    modifierValue = Bits(prm, 8, 8);
}

bool CWordPcd::IsCompressed() const
{
    return (static_cast<uint32_t>(filePosition) & 0x40000000) != 0;
}

uint32_t CWordPcd::GetTextOffset() const
{
    const uint32_t fc = static_cast<uint32_t>(filePosition);
    return IsCompressed() ? (fc & ~0x40000000u) / 2 : fc;
}

void CWordLstf::Parse(ByteSpan bytes, size_t& offset)
{
    CByteReader reader = ReaderAt(bytes, offset);
    listId = reader.ReadI32();
    templateId = reader.ReadI32();
    for (int16_t& style : levelStyles)
        style = reader.ReadI16();
    const uint8_t flags = reader.ReadU8();
    simpleList = flags & 1;
    secondFlag = flags & 2;
    reader.Skip(1);
    offset = reader.GetPosition();
}

void CWordLvl::Parse(ByteSpan bytes, size_t& offset)
{
    CByteReader reader = ReaderAt(bytes, offset);
    start = reader.ReadI32();
    numberFormat = reader.ReadU8();
    flags = reader.ReadU8() & 0x7F;
    for (uint8_t& position : numberPositions)
        position = reader.ReadU8();
    follow = reader.ReadU8();
    savedIndent = reader.ReadI32();
    secondValue = reader.ReadI32();
    charPropertiesSize = reader.ReadU8();
    paraPropertiesSize = reader.ReadU8();
    reader.Skip(2);
    const ByteSpan para = reader.ReadBytes(paraPropertiesSize);
    paraProperties.assign(para.begin(), para.end());
    const ByteSpan character = reader.ReadBytes(charPropertiesSize);
    charProperties.assign(character.begin(), character.end());
    const uint16_t length = reader.ReadU16();
    // The number placeholders are the characters 0 to 8, so the text is taken unit by unit.
    const ByteSpan units = reader.ReadBytes(uint64_t{length} * 2);
    text.resize(length);
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<wchar_t>(units[2 * i] | units[2 * i + 1] << 8);
    offset = reader.GetPosition();
}

void CWordLfo::Parse(ByteSpan bytes, size_t& offset)
{
    CByteReader reader = ReaderAt(bytes, offset);
    listId = reader.ReadI32();
    reserved = reader.ReadI32();
    reader.Skip(4);
    levelOverrides = reader.ReadU8();
    reader.Skip(3);
    offset = reader.GetPosition();
}

void CWordFtxbxs::Parse(ByteSpan bytes, size_t offset)
{
    CByteReader reader = ReaderAt(bytes, offset);
    countOrNext = reader.ReadI32();
    reusableCount = reader.ReadI32();
    reusable = reader.ReadI16();
    reserved = reader.ReadI32();
    language = reader.ReadI32();
    undoId = reader.ReadI32();
}

size_t CWordFtxbxs::Write(CArchive& archive) const
{
    archive << countOrNext << reusableCount << reusable << reserved << language << undoId;
    return kSize;
}

void CEscherRecordHeader::Parse(ByteSpan bytes, size_t offset)
{
    const uint32_t first = ReadLE32(bytes, offset);
    version = static_cast<int32_t>(first & 0xF);
    instance = static_cast<int32_t>((first >> 4) & 0xFFF);
    type = static_cast<int32_t>(first >> 16);
    length = ReadLE32Signed(bytes, offset + 4);
}

void CEscherPropEntry::Parse(ByteSpan bytes, size_t offset)
{
    const uint16_t first = ReadLE16(bytes, offset);
    propertyId = first & 0x3FFF;
    blipId = Bit(first, 14);
    complex = Bit(first, 15);
    value = ReadLE32Signed(bytes, offset + 2);
}

void CEscherShapeRecord::ParseFsp(ByteSpan bytes, size_t offset)
{
    shapeId = ReadLE32Signed(bytes, offset);
    const uint32_t flags = ReadLE32(bytes, offset + 4);
    int32_t* const fields[] = {&group, &child, &patriarch, &deleted,    &oleShape,   &haveMaster,
                               &flipH, &flipV, &connector, &haveAnchor, &background, &haveShapeType};
    for (int i = 0; i < static_cast<int>(std::size(fields)); ++i)
        *fields[i] = Bit(flags, i);
}

const CEscherPropEntry* CEscherShapeRecord::FindProperty(int propertyId) const
{
    for (const auto& property : properties)
    {
        if (property->propertyId == propertyId)
            return property.get();
    }
    return nullptr;
}

void CEscherBse::Parse(ByteSpan bytes, size_t offset)
{
    CByteReader reader = ReaderAt(bytes, offset);
    windowsType = reader.ReadU8();
    macType = reader.ReadU8();
    const ByteSpan uid = reader.ReadBytes(uniqueId.size());
    std::ranges::copy(uid, uniqueId.begin());
    tag = reader.ReadI16();
    size = reader.ReadI32();
    referenceCount = reader.ReadI32();
    delayOffset = reader.ReadI32();
    usage = reader.ReadU8();
    nameLength = reader.ReadU8();
}
