#pragma once

#include "filters/word/records/WordProperties.h"

class CArchive;

constexpr int kMaxSectionColumns = 44; // each has a width and a space after it
constexpr int kMaxTableCells = 129;
constexpr int kTableBoundaries = 130;
constexpr int kTableBorderCount = 6; // top, left, bottom, right, inside horizontal, inside vertical
constexpr int kNoCellPadding = -1;

// Section properties (SEP).
class CWordSep
{
public:
    CWordSep() = default;
    CWordSep(const CWordSep&) = default;
    CWordSep& operator=(const CWordSep&) = default;
    virtual ~CWordSep() = default;

    void Reset();
    void CopyFrom(const CWordSep& other);
    void Apply(const CSprm& sprm);
    // The section modifiers of a SEPX; the others are stepped over.
    void ApplySepx(ByteSpan grpprl);

    uint8_t bkc = 2;
    uint8_t fTitlePage = 0, fAutoPgn = 0, nfcPgn = 0, fUnlocked = 0, cnsPgn = 0, fPgnRestart = 0;
    uint8_t fEndNote = 1;
    uint8_t lnc = 0;
    uint8_t grpfIhdt = 0; // the line-numbering step lands here too; line numbers are not imported
    uint8_t fLBetween = 0, vjc = 0;
    int32_t dxaLnn = 0;
    uint16_t dxaPgn = 720, dyaPgn = 720;
    uint16_t dmBinFirst = 0, dmBinOther = 0, dmPaperReq = 0;
    uint16_t fPropRMark = 0;
    uint32_t dxtCharSpace = 0;
    int32_t dyaLinePitch = 0;
    uint16_t clm = 0;
    uint16_t dmOrientPage = 1;
    uint16_t iHeadingPgn = 0;
    uint16_t pgnStart = 1;
    uint16_t lnnMin = 0, wTextFlow = 0, pgbProp = 0;
    uint32_t xaPage = 12240, yaPage = 15840;
    uint32_t xaPageNUp = 12240, yaPageNUp = 15840;
    int32_t dxaLeft = 1800, dxaRight = 1800;
    int32_t dyaTop = 1440, dyaBottom = 1440;
    uint32_t dzaGutter = 0;
    int32_t dyaHdrTop = 720, dyaHdrBottom = 720;
    uint16_t ccolM1 = 0;
    uint8_t fEvenlySpaced = 1;
    uint8_t fBiDi = 0, fFacingCol = 0, fRTLGutter = 0;
    int32_t dxaColumns = 720;
    std::array<int32_t, 2 * kMaxSectionColumns + 1> rgdxaColumnWidthSpacing{};
    CWordBrc brcTop, brcLeft, brcBottom, brcRight;
};

// The slots of a cell's borders and paddings.
enum class CellBorderSlot : uint8_t
{
    Top,
    Left,
    Bottom,
    Right,
};

// Per-cell values of a table row. It reads as kMaxTableCells cells, each the fill value until it is written, but
// holds only the cells up to the last one written, so that a pending row of four cells costs four and not the most
// a row can have.
template <typename T>
class CWordCellArray
{
public:
    explicit CWordCellArray(T fill = T()) : m_fill(std::move(fill)) {}

    const T& operator[](size_t index) const { return index < m_cells.size() ? m_cells[index] : m_fill; }
    T& operator[](size_t index)
    {
        if (index >= m_cells.size())
            m_cells.resize(index + 1, m_fill);
        return m_cells[index];
    }
    // Every cell becomes the value.
    void fill(const T& value)
    {
        m_cells.clear();
        m_fill = value;
    }
    static constexpr size_t size() { return kMaxTableCells; }

private:
    std::vector<T> m_cells;
    T m_fill;
};

// Table row properties (TAP).
class CWordTap
{
public:
    CWordTap();
    CWordTap(const CWordTap&) = default;
    CWordTap& operator=(const CWordTap&) = default;
    CWordTap(CWordTap&&) noexcept = default;
    CWordTap& operator=(CWordTap&&) noexcept = default;
    virtual ~CWordTap() = default;

    void Reset();
    // Everything but the per-cell arrays of the table import.
    void CopyFrom(const CWordTap& other);
    // rowEnd: the paragraph being read ends a row; cells are inserted and boundaries moved only then.
    void Apply(const CSprm& sprm, bool rowEnd = false);

    int GetCellCount() const { return itcMac; }

    int16_t jc = 0;
    int32_t dxaGapHalf = 0;
    int32_t dyaRowHeight = 0; // negative: exact
    uint8_t fCantSplit = 0, fTableHeader = 0;
    int32_t htmlProps = 0;
    int16_t fBiDi = 0;
    int16_t itcMac = 0;
    std::array<int16_t, kTableBoundaries> rgdxaCenter{};
    std::array<int16_t, kTableBoundaries> rgdxaCenterPrint{};
    int32_t shadingGiven = 0, bordersGiven = 0;
    int32_t dxaFromText = 0, dyaFromText = 0, dxaFromTextRight = 0, dyaFromTextBottom = 0, dxaAbs = 0, dyaAbs = 0;
    uint8_t pc = 0;
    CWordTlp tlp;
    CWordCellArray<CWordTc> rgtc;
    CWordCellArray<CWordShd> rgshd;
    std::array<CWordBrc, kTableBorderCount> rgbrcTable;
    // Top, left, bottom, right of each cell, and its two diagonals (top left to bottom right first).
    CWordCellArray<std::array<CWordBrc, 4>> cellBorders;
    CWordCellArray<std::array<CWordBrc, 2>> cellDiagonals;
    // Twips by side; kNoCellPadding where the row does not set one.
    CWordCellArray<std::array<int32_t, 4>> cellPadding;
    std::array<int32_t, 4> defaultPadding{};
    // Values that the table import and the writer keep by cell.
    std::array<CWordCellArray<int32_t>, 6> cellValues;

private:
    void DefineTable(const CSprm& sprm);
    void SetCellBorders(const CSprm& sprm);
    void SetCellPadding(const CSprm& sprm, bool defaults);
    void InsertCells(int at, int count, int width);
    void DeleteCells(int first, int limit);
    // Boundary `to` = boundary `from` + width; the others stay.
    void SetBoundary(int from, int to, int width);
    void ShiftBoundaries(int delta);
    // The cells [first, limit) that the row has; empty when none.
    std::pair<int, int> ClampCells(int first, int limit) const;
};

// The header of the style sheet (STSHI).
class CWordStshi
{
public:
    CWordStshi() = default;
    virtual ~CWordStshi() = default;

    // From the start of the STSHI, after its length word.
    void Read(ByteSpan bytes, size_t offset);
    void SetWriterValues();
    // Gives the number of bytes written.
    size_t Write(CArchive& archive) const;

    uint16_t cbStshi = 0;
    uint16_t cstd = 0;
    uint16_t cbSTDBaseInFile = 0;
    uint16_t fStdStylenamesWritten = 0;
    uint16_t reserved = 0;
    uint16_t stiMaxWhenSaved = 0;
    uint16_t istdMaxFixedWhenSaved = 0;
    uint16_t nVerBuiltInNamesWhenSaved = 0;
    std::array<uint16_t, 3> rgftcStandardChpStsh{};
};

// Built-in style identifiers (sti) that the writer gives properties.
constexpr int kStiNormal = 0;
constexpr int kStiHeader = 31;
constexpr int kStiFooter = 32;

// The properties of one style: as read, and as written.
class CWordStyleProps
{
public:
    explicit CWordStyleProps(const CWordStshi* header = nullptr) : chp(header) {}
    virtual ~CWordStyleProps() = default;

    void SetBuiltIn(int sti);
    // Gives the number of bytes written.
    size_t WriteUpx(CArchive& archive) const;

    std::unique_ptr<CWordBlob> papxGrpprl;
    std::unique_ptr<CWordBlob> chpxGrpprl;
    CWordPap pap;
    CWordChp chp;

    uint16_t papxUpxLength = 0;
    uint16_t papxIstd = 0;
    std::vector<uint16_t> papxOpcodes;
    std::vector<ByteVector> papxOperands;
    uint16_t chpxUpxLength = 0;
    std::vector<uint16_t> chpxOpcodes;
    std::vector<ByteVector> chpxOperands;
};

// One row of a table being imported.
class CWordTableRow
{
public:
    CWordTableRow() = default;
    virtual ~CWordTableRow() = default;
    void Reset();

    int32_t firstCp = 0;
    int32_t limitCp = 0;
    CWordTap tap;
    CWordPap pap;
    std::unique_ptr<CWordBlob> cells;
    std::vector<std::unique_ptr<CWordBlob>> cellTexts;
};

// A table being imported: its rows and its extent.
class CWordTable
{
public:
    CWordTable() = default;
    virtual ~CWordTable() = default;
    void Reset();

    std::vector<std::unique_ptr<CWordTableRow>> rows;
    int32_t firstCp = 0, limitCp = 0, left = 0, top = 0, right = 0, bottom = 0;
};
