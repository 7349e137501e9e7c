#pragma once

#include "framework/core/Bytes.h"
#include "framework/core/String.h"

// Small fixed-layout structures of the Word and drawing formats. Each parse reads only inside the given bytes and
// throws CArchiveException when the structure runs past them.

// A border (BRC80, 4 bytes). Widths are eighths of a point; the colour is an ico.
struct CWordBrc
{
    int16_t lineWidth = 0;
    int16_t borderType = 0;
    int32_t color = 0;
    int16_t spacing = 0; // points; -1 after a reset with the "unset" flag
    int16_t shadow = 0;
    int16_t frame = 0;
    int16_t spare = 0;
    int16_t colorIsRgb = 0; // the colour is a COLORREF, as in the later border form

    CWordBrc() = default;
    virtual ~CWordBrc() = default;
    CWordBrc(const CWordBrc&) = default;
    CWordBrc& operator=(const CWordBrc&) = default;

    void Reset(bool unset = false);
    void CopyFrom(const CWordBrc& other);
    void Parse(ByteSpan bytes, size_t offset);
    // The later border (BRC, 8 bytes): a colour, a width and a type.
    void ParseBrc(ByteSpan bytes, size_t offset);
    uint32_t PackBrc80() const;
    // The later form, as ParseBrc reads it.
    std::array<uint8_t, 8> PackBrc() const;
    bool IsPresent() const { return borderType != 0; }
};

constexpr uint32_t kAutomaticShadingColor = 0xFF000000;

// Shading: two colours and a pattern (ipat). The SHD80 form holds ico numbers, the SHD form RGB values.
struct CWordShd
{
    uint32_t foreground = kAutomaticShadingColor;
    uint32_t background = 0x00FFFFFF;
    int16_t pattern = 0;
    bool rgb = false; // the colours are COLORREFs, not ico numbers

    virtual ~CWordShd() = default;
    void CopyFrom(const CWordShd& other) { *this = other; }
    void ParseShd80(uint16_t value);
    void ParseShd80(ByteSpan bytes, size_t offset);
    void ParseShd(ByteSpan bytes, size_t offset);
    // The forms as the parsers read them; only the later one holds RGB colours.
    uint16_t PackShd80() const;
    std::array<uint8_t, 10> PackShd() const;
};

// A table's automatic format (TLP, 4 bytes).
struct CWordTlp
{
    int16_t style = 0;
    int16_t borders = 0, shading = 0, font = 0, color = 0, bestFit = 0, headerRows = 0, lastRow = 0, headerColumns = 0,
            lastColumn = 0;

    virtual ~CWordTlp() = default;
    void CopyFrom(const CWordTlp& other) { *this = other; }
    void Parse(ByteSpan bytes, size_t offset);
};

// A table cell (TC80, 20 bytes). The borders are top, left, bottom, right.
struct CWordTc
{
    static constexpr size_t kSize = 20;

    int16_t firstMerged = 0, merged = 0, vertical = 0, backward = 0, rotateFont = 0, verticalMerge = 0,
            verticalRestart = 0;
    int16_t verticalAlign = 0;
    int16_t widthUnit = 0;
    int16_t fitText = 0;
    int16_t noWrap = 0;
    int16_t lastFlag = 0;
    int16_t width = 0;
    CWordBrc top, left, bottom, right;

    CWordTc() { Reset(); }
    virtual ~CWordTc() = default;
    void Reset();
    void CopyFrom(const CWordTc& other) { *this = other; }
    void Parse(ByteSpan bytes, size_t offset);
};

// A numbering revision (NUMRM, 128 bytes).
struct CWordNumrm
{
    uint8_t revised = 0;
    uint8_t spare = 0;
    int16_t author = 0;
    int32_t date = 0;
    std::array<uint8_t, 9> levelTextPositions{};
    std::array<uint8_t, 9> levelFormats{};
    int16_t spare2 = 0;
    std::array<int32_t, 9> levelNumbers{};
    std::array<int16_t, 32> text{};

    virtual ~CWordNumrm() = default;
    void CopyFrom(const CWordNumrm& other) { *this = other; }
    void Parse(ByteSpan bytes, size_t offset);
};

// The head of an old-style list description (ANLD), as far as it is used.
struct CWordAnld
{
    uint8_t numberFormat = 0;
    uint8_t textBefore = 0, textAfter = 0;
    uint8_t alignment = 0;
    uint8_t previous = 0, hang = 0, setBold = 0, setItalic = 0, setSmallCaps = 0, setCaps = 0;
    uint8_t setStrike = 0, setUnderline = 0, previousSpace = 0, bold = 0, italic = 0, smallCaps = 0, caps = 0,
            strike = 0;
    uint8_t underline = 0;
    uint8_t color = 0;
    std::array<int16_t, 9> words{}; // font, size, start, indent, space, then four held as read
    std::array<int16_t, 16> characters{};

    virtual ~CWordAnld() = default;
    void CopyFrom(const CWordAnld& other) { *this = other; }
    void Parse(ByteSpan bytes, size_t offset);
};

// A piece of the piece table (PCD, 8 bytes).
struct CWordPcd
{
    static constexpr size_t kSize = 8;

    int16_t noParagraphAtEnd = 0;
    int16_t secondFlag = 0;
    int16_t dirty = 0;
    int16_t highByte = 0;
    int32_t filePosition = 0; // with the bit that marks 8-bit text
    int16_t modifier = 0;     // the Prm, whole
    int16_t complex = 0;
    int16_t modifierIndex = 0;
    int16_t modifierValue = 0;

    virtual ~CWordPcd() = default;
    void Parse(ByteSpan bytes, size_t offset);
    bool IsCompressed() const;
    // The byte offset of the text in the main stream.
    uint32_t GetTextOffset() const;
};

// A length and its bytes.
struct CWordBlob
{
    ByteVector bytes;

    CWordBlob() = default;
    explicit CWordBlob(ByteSpan from) : bytes(from.begin(), from.end()) {}
    virtual ~CWordBlob() = default;
    size_t GetLength() const { return bytes.size(); }
    ByteSpan GetBytes() const { return bytes; }
};

// One list (LSTF, 28 bytes).
struct CWordLstf
{
    static constexpr size_t kSize = 28;

    int32_t listId = 0;
    int32_t templateId = 0;
    std::array<int16_t, 9> levelStyles{};
    uint8_t simpleList = 0;
    uint8_t secondFlag = 0;

    virtual ~CWordLstf() = default;
    void Parse(ByteSpan bytes, size_t& offset);
};

// One list level (LVL): its fixed part, its property groups and its number text.
struct CWordLvl
{
    static constexpr size_t kFixedSize = 28;

    int32_t start = 0;
    uint8_t numberFormat = 0;
    uint8_t flags = 0;
    std::array<uint8_t, 9> numberPositions{};
    uint8_t follow = 0;
    int32_t savedIndent = 0;
    int32_t secondValue = 0;
    uint8_t charPropertiesSize = 0;
    uint8_t paraPropertiesSize = 0;
    ByteVector paraProperties;
    ByteVector charProperties;
    std::wstring text; // with the placeholders of the levels' numbers
    int32_t useCount = 0;
    int32_t listDefId = 0;

    virtual ~CWordLvl() = default;
    void Parse(ByteSpan bytes, size_t& offset);
};

// One list override (LFO, 16 bytes).
struct CWordLfo
{
    static constexpr size_t kSize = 16;

    int32_t listId = 0;
    int32_t reserved = 0;
    uint8_t levelOverrides = 0;

    virtual ~CWordLfo() = default;
    void Parse(ByteSpan bytes, size_t& offset);
};

// The data of one text box story (FTXBXS, 22 bytes).
struct CWordFtxbxs
{
    static constexpr size_t kSize = 22;

    int32_t countOrNext = 0;
    int32_t reusableCount = 0;
    int16_t reusable = 0;
    int32_t reserved = 0;
    int32_t language = 0;
    int32_t undoId = 0;

    virtual ~CWordFtxbxs() = default;
    void Parse(ByteSpan bytes, size_t offset);
    // Gives the number of bytes written.
    size_t Write(class CArchive& archive) const;
};

// The header of every drawing record (8 bytes).
struct CEscherRecordHeader
{
    static constexpr size_t kSize = 8;

    int32_t version = 0;
    int32_t instance = 0;
    int32_t type = 0;
    int32_t length = 0;

    virtual ~CEscherRecordHeader() = default;
    void Parse(ByteSpan bytes, size_t offset);
    bool IsContainer() const { return version == 0xF; }
};

// One shape property (6 bytes).
struct CEscherPropEntry
{
    static constexpr size_t kSize = 6;

    int32_t propertyId = 0;
    int32_t blipId = 0;
    int32_t complex = 0;
    int32_t value = 0;

    virtual ~CEscherPropEntry() = default;
    void Parse(ByteSpan bytes, size_t offset);
};

// What the parser keeps of one drawing shape.
struct CEscherShapeRecord
{
    int32_t shapeId = 0;
    int32_t group = 0, child = 0, patriarch = 0, deleted = 0, oleShape = 0, haveMaster = 0, flipH = 0, flipV = 0,
            connector = 0, haveAnchor = 0, background = 0, haveShapeType = 0;
    int32_t shapeType = -1;
    std::array<int32_t, 4> childAnchor{}; // left, top, right, bottom
    std::unique_ptr<CWordBlob> complexData;
    std::vector<std::unique_ptr<CEscherPropEntry>> properties;
    std::unique_ptr<std::vector<std::unique_ptr<CEscherShapeRecord>>> children; // of a group
    int32_t textFlow = 0;
    int32_t shapeFlags = 0;

    virtual ~CEscherShapeRecord() = default;
    // The shape record (FSP) body: the id and the flags.
    void ParseFsp(ByteSpan bytes, size_t offset);
    const CEscherPropEntry* FindProperty(int propertyId) const;
};

// One entry of the picture store (FBSE, 36 bytes).
struct CEscherBse
{
    static constexpr size_t kSize = 36;

    uint8_t windowsType = 0;
    uint8_t macType = 0;
    std::array<uint8_t, 16> uniqueId{};
    int16_t tag = 0;
    int32_t size = 0;
    int32_t referenceCount = 0;
    int32_t delayOffset = 0;
    uint8_t usage = 0;
    uint8_t nameLength = 0;

    virtual ~CEscherBse() = default;
    void Parse(ByteSpan bytes, size_t offset);
};
