#pragma once

#include "filters/word/records/SectionRecords.h"
#include "framework/core/String.h"

class CArchive;
class CWordPropertySet;
class CWordStd;

using CWordStdArray = std::vector<std::unique_ptr<CWordStd>>;

constexpr uint16_t kNoBaseStyle = 0x0FFF;
constexpr size_t kStdBaseSize = 10;

// One style of the style sheet (STD).
class CWordStd
{
public:
    CWordStd();
    virtual ~CWordStd();
    CWordStd(const CWordStd&) = delete;
    CWordStd& operator=(const CWordStd&) = delete;

    // The STD's bytes without their length, with the styles read before it; the fixed part is `baseSize` long
    // (cbSTDBaseInFile). Throws CArchiveException for a fixed part or name that does not fit.
    void Parse(ByteSpan bytes, const CWordStdArray& earlier, const CWordStshi& header);
    void SetDefaults(int styleId);
    void SetStoredLength(uint16_t length) { storedLength = length; }
    void SetName(const wchar_t* characters, size_t length);
    void SetProperties(std::unique_ptr<CWordStyleProps> properties) { props = std::move(properties); }
    // Gives the number of bytes written.
    size_t Write(CArchive& archive) const;

    const CString& GetName() const { return name; }
    bool HasProperties() const { return props != nullptr; }

    int16_t sti = 0;
    int16_t fScratch = 0, fInvalHeight = 0, fHasUpe = 0, fMassCopy = 0;
    int16_t sgc = 0; // 1 paragraph, 2 character
    uint16_t istdBase = kNoBaseStyle;
    int16_t cupx = 0;
    int16_t istdNext = 0;
    int16_t bchUpe = 0;
    int16_t fAutoRedef = 0, fHidden = 0;
    int16_t otherFlags = 0;
    std::vector<wchar_t> nameCharacters; // with a terminating 0
    std::unique_ptr<CWordStyleProps> props;
    CString name;
    uint16_t storedLength = 0;

private:
    void ReadUpxs(ByteSpan bytes, size_t position);
};
