#include "filters/word/records/WordStd.h"

#include "filters/word/records/WordUnits.h"
#include "framework/core/Archive.h"
#include "framework/core/ByteReader.h"

namespace
{
constexpr int16_t kParagraphStyle = 1;
constexpr int16_t kCharacterStyle = 2;
} // namespace

CWordStd::CWordStd() : props(std::make_unique<CWordStyleProps>()) {}

CWordStd::~CWordStd() = default;

void CWordStd::Parse(ByteSpan bytes, const CWordStdArray& earlier, const CWordStshi& header)
{
    const uint16_t word0 = ReadLE16(bytes, 0);
    sti = static_cast<int16_t>(word0 & 0x0FFF);
    fScratch = (word0 >> 12) & 1;
    fInvalHeight = (word0 >> 13) & 1;
    fHasUpe = (word0 >> 14) & 1;
    fMassCopy = (word0 >> 15) & 1;
    const uint16_t word2 = ReadLE16(bytes, 2);
    sgc = static_cast<int16_t>(word2 & 0xF);
    istdBase = word2 >> 4;
    const uint16_t word4 = ReadLE16(bytes, 4);
    cupx = static_cast<int16_t>(word4 & 0xF);
    istdNext = static_cast<int16_t>(word4 >> 4);
    bchUpe = ReadLE16Signed(bytes, 6);
    const uint16_t word8 = ReadLE16(bytes, 8);
    fAutoRedef = word8 & 1;
    fHidden = (word8 >> 1) & 1;
    otherFlags = static_cast<int16_t>(word8 >> 2);

    // Later versions store a longer fixed part, and say how long it is.
    const size_t baseSize = header.cbSTDBaseInFile >= kStdBaseSize ? header.cbSTDBaseInFile : kStdBaseSize;
    nameCharacters.assign(1, L'\0');
    name.Empty();
    props->pap.Reset();
    props->chp.Reset(&header);
    // A style without a name or modifiers of its own still takes its base's properties.
    if (istdBase != kNoBaseStyle && istdBase < earlier.size() && earlier[istdBase] && earlier[istdBase]->props)
    {
        props->pap.CopyFrom(earlier[istdBase]->props->pap);
        props->chp.CopyFrom(earlier[istdBase]->props->chp);
    }
    if (bytes.size() <= baseSize)
        return;
    CByteReader reader(bytes);
    reader.Seek(baseSize);
    const uint16_t length = reader.ReadU16();
    name = reader.ReadUtf16(length);
    nameCharacters.assign(name.View().begin(), name.View().end());
    nameCharacters.push_back(L'\0');
    if (reader.CanRead(2))
        reader.Skip(2); // the terminating zero

    ReadUpxs(bytes, reader.GetPosition());
}

void CWordStd::ReadUpxs(ByteSpan bytes, size_t position)
{
    CByteReader reader(bytes);
    reader.Seek(position);
    // Each UPX starts at an even offset, with its length.
    const auto nextUpx = [&]() -> ByteSpan {
        if (reader.GetPosition() % 2 != 0 && reader.CanRead(1))
            reader.Skip(1);
        if (!reader.CanRead(2))
            return {};
        const uint16_t length = reader.ReadU16();
        return reader.ReadAtMost(length);
    };
    // Only a paragraph style holds a paragraph UPX; a character style's first UPX is its character one, so reading
    // a paragraph UPX first would lose that style's character properties. The raw copies let a later base apply.
    if (sgc == kParagraphStyle)
    {
        const ByteSpan papx = nextUpx();
        if (papx.size() >= 2)
        {
            props->pap.istd = ReadLE16(papx, 0);
            const ByteSpan grpprl = papx.subspan(2);
            props->pap.ApplyGrpprl(grpprl);
            if (!grpprl.empty())
                props->papxGrpprl = std::make_unique<CWordBlob>(grpprl);
        }
    }
    if (sgc == kParagraphStyle || sgc == kCharacterStyle)
    {
        const ByteSpan chpx = nextUpx();
        props->chp.ApplyGrpprl(chpx);
        if (!chpx.empty())
            props->chpxGrpprl = std::make_unique<CWordBlob>(chpx);
    }
}

void CWordStd::SetDefaults(int styleId)
{
    sti = static_cast<int16_t>(styleId & 0xFF);
    fScratch = fInvalHeight = fMassCopy = 0;
    fHasUpe = 1;
    sgc = kParagraphStyle;
    istdBase = 0;
    cupx = 2;
    istdNext = 0;
    bchUpe = 50;
    fAutoRedef = fHidden = 0;
    otherFlags = 3;
    props.reset();
}

void CWordStd::SetName(const wchar_t* characters, size_t length)
{
    nameCharacters.assign(characters, characters + length);
    nameCharacters.push_back(L'\0');
    name = std::wstring_view(characters, length);
}

size_t CWordStd::Write(CArchive& archive) const
{
    const size_t length = nameCharacters.empty() ? 0 : nameCharacters.size() - 1;
    archive << storedLength
            << static_cast<uint16_t>(sti | fScratch << 12 | fInvalHeight << 13 | fHasUpe << 14 | fMassCopy << 15)
            << static_cast<uint16_t>(sgc | istdBase << 4) << static_cast<uint16_t>(cupx | istdNext << 4) << bchUpe
            << static_cast<uint16_t>(fAutoRedef | fHidden << 1 | otherFlags << 2) << static_cast<uint16_t>(length);
    for (size_t i = 0; i < length; ++i)
        archive << static_cast<uint16_t>(nameCharacters[i]);
    archive << uint16_t{0};
    size_t written = 14 + 2 * (length + 1);
    if (cupx == 2 && props)
        written += props->WriteUpx(archive);
    return written;
}
