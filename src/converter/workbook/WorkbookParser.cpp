#include "converter/workbook/WorkbookParser.h"

#include "converter/workbook/BiffReader.h"
#include "converter/workbook/DrawingRecords.h"
#include "converter/workbook/Workbook.h"
#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"

namespace
{
constexpr int GetBits(uint32_t word, int first, int count)
{
    return word >> first & ((1 << count) - 1);
}

constexpr int kColorBits = 7;

CellBorder MakeBorder(int style, uint32_t colorWord, int firstColorBit)
{
    return {style != 0, ColorOrDefault(GetBits(colorWord, firstColorBit, kColorBits), CColorPalette::kBlack)};
}

class CWorkbookParser
{
public:
    CWorkbookParser(CWorkbook& workbook, ByteSpan stream, BiffVersion version)
        : m_workbook(workbook), m_reader(stream, version), m_version(version), m_drawings(m_reader, workbook)
    {
    }

    void Parse()
    {
        // The version and the kind of substream say what the stream is; the record's length, which differs between
        // versions, adds nothing to them.
        if (m_reader.ReadRecord() != BiffRecord::Bof || m_reader.Read<BiffVersion>() != m_version ||
            m_reader.Read<BiffSubstream>() != BiffSubstream::Globals)
            throw CArchiveException();
        // A BOF that opens the globals a second time opens nothing of its own.
        if (m_reader.PeekRecord() == BiffRecord::Bof)
            m_reader.ReadRecord();
        ReadSubstream(&CWorkbookParser::ReadGlobalRecord);
        // Globals that name no sheet are followed by their one worksheet, read where it stands. A stream that ends
        // with its globals has no sheet to show.
        if (m_workbook.GetSheets().empty() && m_reader.PeekRecord() == BiffRecord::Bof)
        {
            m_workbook.GetSheets().emplace_back(CString(), SheetVisibility::Visible);
            m_sheetPositions.push_back(0);
        }

        // A second sheet at the same place would be read for nothing, again and again.
        std::set<uint32_t> visited;
        for (int index = 0; const uint32_t position : m_sheetPositions)
        {
            m_sheetNumber = index;
            m_sheet = &m_workbook.GetSheets()[index++];
            if (position == 0 || visited.insert(position).second)
                ReadSheet(position);
        }
        if (!IsValidIndex(m_workbook.GetSheets(), m_workbook.GetActiveSheet()))
            m_workbook.SetActiveSheet(0);
    }

private:
    void ReadSubstream(void (CWorkbookParser::*readRecord)(BiffRecord))
    {
        for (BiffRecord id; (id = m_reader.ReadRecord()) != BiffRecord::Eof;)
        {
            if (id == BiffRecord::Bof)
                m_reader.SkipSubstream();
            else
                (this->*readRecord)(id);
        }
        if (!m_reader.PeekRest().empty())
            ReportCorruptFile();
    }

    void ReadSheet(uint32_t position)
    {
        if (position != 0)
            m_reader.Seek(position);
        if (m_reader.ReadRecord() != BiffRecord::Bof)
            return ReportCorruptFile();
        m_reader.Skip(sizeof(BiffVersion));
        m_formulaCell.reset();
        m_isFrozen = false;
        m_drawings.StartSheet();
        if (m_reader.Read<BiffSubstream>() == BiffSubstream::Worksheet)
            ReadSubstream(&CWorkbookParser::ReadSheetRecord);
        else if (position == 0)
            m_reader.SkipSubstream();
    }

    // The globals

    void ReadGlobalRecord(BiffRecord id)
    {
        switch (id)
        {
        case BiffRecord::FilePass: throw CArchiveException();
        case BiffRecord::CodePage: return m_reader.SetCodePage(m_reader.ReadUInt16());
        case BiffRecord::DateMode:
            return m_workbook.SetDateSystem(m_reader.ReadUInt16() ? DateSystem::From1904 : DateSystem::From1900);
        case BiffRecord::BoundSheet: return ReadBoundSheet();
        case BiffRecord::Window1: return ReadWorkbookWindow();
        case BiffRecord::Font: return ReadFont();
        case BiffRecord::Format: return ReadFormat();
        case BiffRecord::Xf: return ReadXf();
        case BiffRecord::Palette: return ReadPalette();
        case BiffRecord::SharedStrings: return ReadSharedStrings();
        case BiffRecord::SupportingBook: return ReadSupportingBook();
        case BiffRecord::ExternSheet: return ReadExternalSheets();
        case BiffRecord::DrawingGroup: return m_drawings.ReadDrawingGroup();
        default: return;
        }
    }

    void ReadBoundSheet()
    {
        constexpr int kVisibilityBits = 0x0003;
        m_sheetPositions.push_back(m_reader.ReadUInt32());
        const int visibility = m_reader.ReadUInt16() & kVisibilityBits;
        m_workbook.GetSheets().emplace_back(m_reader.ReadString(m_reader.ReadUInt8()),
                                            visibility == 0   ? SheetVisibility::Visible
                                            : visibility == 1 ? SheetVisibility::Hidden
                                                              : SheetVisibility::VeryHidden);
    }

    // The window's place and size, and its options, come before the selected sheet.
    void ReadWorkbookWindow()
    {
        m_reader.Skip(5 * sizeof(uint16_t));
        m_workbook.SetActiveSheet(m_reader.ReadUInt16());
    }

    void ReadFont()
    {
        constexpr int kItalic = 0x02, kStrikeOut = 0x08, kOutline = 0x10, kShadow = 0x20;
        CFontRecord font{.height = m_reader.ReadUInt16()};
        const int options = m_reader.ReadUInt16();
        font.italic = options & kItalic;
        font.strikeOut = options & kStrikeOut;
        font.outline = options & kOutline;
        font.shadow = options & kShadow;
        font.color = ColorOrDefault(m_reader.ReadUInt16(), CColorPalette::kBlack);
        font.bold = m_reader.ReadUInt16() >= FW_BOLD;
        m_reader.Skip(2); // escapement
        font.underline = m_reader.ReadUInt8() != 0;
        m_reader.Skip(3); // family, character set, spare
        font.faceName = m_reader.ReadString(m_reader.ReadUInt8());
        m_workbook.AddFont(std::move(font));
    }

    void ReadFormat()
    {
        const int index = m_reader.ReadUInt16();
        m_workbook.SetFormat(index, m_reader.ReadShortString());
    }

    void ReadXf()
    {
        constexpr int kHidden = 0x02, kWraps = 0x08;
        CXfRecord xf{.fontIndex = m_reader.ReadUInt16(), .formatIndex = m_reader.ReadUInt16()};
        xf.isHidden = m_reader.ReadUInt16() & kHidden;
        const int alignment = m_reader.ReadUInt16();
        xf.horizontal = static_cast<HorizontalAlignment>(GetBits(alignment, 0, 3));
        xf.wraps = alignment & kWraps;
        xf.vertical = static_cast<VerticalAlignment>(GetBits(alignment, 4, 3));
        if (m_reader.IsBiff8())
            ReadBiff8Look(xf);
        else
            ReadBiff5Look(xf);
        xf.foreColor = ColorOrDefault(xf.foreColor, CColorPalette::kWhite);
        xf.backColor = ColorOrDefault(xf.backColor, CColorPalette::kBlack);
        m_workbook.AddXf(xf);
    }

    void ReadBiff8Look(CXfRecord& xf)
    {
        m_reader.Skip(2); // indentation
        const uint32_t styles = m_reader.ReadUInt16();
        const uint32_t sideColors = m_reader.ReadUInt16();
        const uint32_t otherColors = m_reader.ReadUInt32();
        xf.left = MakeBorder(GetBits(styles, 0, 4), sideColors, 0);
        xf.right = MakeBorder(GetBits(styles, 4, 4), sideColors, kColorBits);
        xf.top = MakeBorder(GetBits(styles, 8, 4), otherColors, 0);
        xf.bottom = MakeBorder(GetBits(styles, 12, 4), otherColors, kColorBits);
        xf.pattern = static_cast<FillPattern>(GetBits(otherColors, 26, 6));
        const uint32_t fillColors = m_reader.ReadUInt16();
        xf.foreColor = GetBits(fillColors, 0, kColorBits);
        xf.backColor = GetBits(fillColors, kColorBits, kColorBits);
    }

    void ReadBiff5Look(CXfRecord& xf)
    {
        const uint32_t fill = m_reader.ReadUInt32();
        const uint32_t borders = m_reader.ReadUInt32();
        xf.bottom = MakeBorder(GetBits(fill, 22, 3), fill, 25);
        xf.top = MakeBorder(GetBits(borders, 0, 3), borders, 9);
        xf.left = MakeBorder(GetBits(borders, 3, 3), borders, 16);
        xf.right = MakeBorder(GetBits(borders, 6, 3), borders, 23);
        xf.pattern = static_cast<FillPattern>(GetBits(fill, 16, 6));
        xf.foreColor = GetBits(fill, 0, kColorBits);
        xf.backColor = GetBits(fill, kColorBits, kColorBits);
        if (IsTwoColorPattern(xf.pattern))
            std::swap(xf.foreColor, xf.backColor);
    }

    void ReadPalette()
    {
        const int count = m_reader.ReadUInt16();
        for (int i = 0; i < count && m_reader.HasMore(); ++i)
        {
            const COLORREF color = m_reader.ReadUInt32();
            m_workbook.GetPalette().SetEntry(CColorPalette::kFirstFileIndex + i, GetRValue(color), GetGValue(color),
                                             GetBValue(color));
        }
    }

    void ReadSharedStrings()
    {
        m_reader.Skip(4); // how often they are used
        m_sharedStrings.clear();
        for (auto left = m_reader.Read<int32_t>(); left > 0 && m_reader.HasMore(); --left)
            m_sharedStrings.push_back(std::make_shared<const CString>(m_reader.ReadShortString()));
    }

    void ReadSupportingBook()
    {
        constexpr std::string_view kOwnBook = "\x01\x04";
        m_reader.Skip(2); // the number of sheets
        m_reader.GetFormulaDecoder().AddSupportingBook(AsChars(m_reader.PeekRest()) == kOwnBook);
    }

    // A reference of BIFF5 names its sheets itself; the name of this record is not read.
    void ReadExternalSheets()
    {
        if (!m_reader.IsBiff8())
            return m_reader.GetFormulaDecoder().AddExternSheet(m_sheetNumber, m_sheetNumber, ExternSheetKind::Unnamed);
        // The entries are numbered in the order in which they come.
        for (int left = m_reader.ReadUInt16(); left > 0 && m_reader.HasMore(); --left)
        {
            const int book = m_reader.ReadUInt16();
            const int firstSheet = m_reader.Read<int16_t>();
            m_reader.GetFormulaDecoder().AddXti(book, firstSheet, m_reader.Read<int16_t>());
        }
    }

    // A worksheet

    void ReadSheetRecord(BiffRecord id)
    {
        switch (id)
        {
        case BiffRecord::Dimensions: return ReadDimensions();
        case BiffRecord::StandardWidth: return m_sheet->GetColumnInfo().SetDefault(ReadColumnWidth());
        case BiffRecord::ColInfo: return ReadColumns();
        case BiffRecord::Row: return ReadRow();
        case BiffRecord::MergedCells: return ReadMergedCells();
        case BiffRecord::Blank: ReadCell(ReadPlace()); return;
        case BiffRecord::Number: return ReadCell(ReadPlace()).SetNumber(m_reader.ReadDouble());
        case BiffRecord::Rk: return ReadCell(ReadPlace()).SetNumber(m_reader.ReadRk());
        case BiffRecord::Label:
        case BiffRecord::RichString: return ReadText(ReadCell(ReadPlace()));
        case BiffRecord::LabelSst: return ReadSharedText(ReadCell(ReadPlace()));
        case BiffRecord::BoolErr: return ReadBooleanOrError(ReadCell(ReadPlace()));
        case BiffRecord::MulRk:
        case BiffRecord::MulBlank: return ReadCellRun(id == BiffRecord::MulRk);
        case BiffRecord::Formula: return ReadFormula();
        case BiffRecord::Window2: return ReadSheetWindow();
        case BiffRecord::Pane: return ReadPane();
        case BiffRecord::Scl: return ReadZoom();
        case BiffRecord::ExternSheet: return ReadExternalSheets();
        case BiffRecord::String: return m_formulaCell ? ReadText(GetCell(*m_formulaCell)) : ReportCorruptFile();
        default: return m_drawings.ReadSheetRecord(id, *m_sheet);
        }
    }

    struct Place
    {
        int row;
        int column;
    };

    Place ReadPlace() { return {m_reader.ReadUInt16(), m_reader.ReadUInt16()}; }

    CCellValue& GetCell(Place place)
    {
        if (place.column < kSheetColumns)
            return m_sheet->GetOrCreateRow(place.row).GetOrCreateCell(place.column);
        ReportCorruptFile();
        return m_cellOutside;
    }

    CCellValue& ReadCell(Place place)
    {
        CCellValue& cell = GetCell(place);
        cell.SetXfIndex(m_reader.ReadXfIndex());
        return cell;
    }

    void ReadText(CCellValue& cell) { cell.SetText(m_reader.ReadString(m_reader.ReadUInt16())); }

    void ReadSharedText(CCellValue& cell)
    {
        if (const uint32_t index = m_reader.ReadUInt32(); index < m_sharedStrings.size())
            cell.SetSharedText(m_sharedStrings[index]);
    }

    void ReadBooleanOrError(CCellValue& cell)
    {
        const int value = m_reader.ReadUInt8();
        if (m_reader.ReadUInt8() != 0)
            cell.SetError(ErrorCodeIndex(value));
        else
            cell.SetBoolean(value != 0);
    }

    // The record ends with the number of the last column.
    void ReadCellRun(bool hasNumbers)
    {
        for (Place place = ReadPlace(); m_reader.PeekRest().size() > sizeof(uint16_t); ++place.column)
        {
            CCellValue& cell = ReadCell(place);
            if (hasNumbers)
                cell.SetNumber(m_reader.ReadRk());
        }
    }

    // A result that is no number has its kind in the first byte and its value in the third. A text follows as a record.
    void ReadFormula()
    {
        constexpr uint8_t kBoolean = 1, kError = 2;
        CCellValue& cell = ReadCell(m_formulaCell.emplace(ReadPlace()));
        std::array<uint8_t, sizeof(double)> result;
        m_reader.ReadBytes(result);
        if (!AsChars(result).ends_with("\xFF\xFF"))
            cell.SetNumber(CByteReader(result).ReadDouble());
        else if (result[0] == kBoolean)
            cell.SetBoolean(result[2] != 0);
        else if (result[0] == kError)
            cell.SetError(ErrorCodeIndex(result[2]));
    }

    void ReadDimensions()
    {
        m_reader.Skip(m_reader.IsBiff8() ? sizeof(uint32_t) : sizeof(uint16_t)); // the first row
        const uint32_t end = m_reader.IsBiff8() ? m_reader.ReadUInt32() : m_reader.ReadUInt16();
        if (end > 0 && end <= kSheetRows)
            m_sheet->GetOrCreateRow(end - 1);
    }

    // A width is stored in 256ths of the width of a digit of the first font.
    int ReadColumnWidth()
    {
        constexpr int kUsualDigitWidth = 9;
        if (!m_digitWidth)
        {
            const CFont font = CreateFontFromRecord(m_workbook.GetFont(0));
            CClientDC screen;
            const CScopedSelect selection(screen, font);
            m_digitWidth = font ? screen.GetTextExtent(L"0").cx : kUsualDigitWidth;
        }
        return RoundToInt(*m_digitWidth / 256.0 * kTwipsPerPixel * m_reader.ReadUInt16());
    }

    void ReadColumns()
    {
        constexpr int kHidden = 0x0001, kCollapsed = 0x1000;
        const int first = m_reader.ReadUInt16();
        const int last = m_reader.ReadUInt16();
        CColumnRowEntry entry{.size = ReadColumnWidth(), .xfIndex = m_reader.ReadXfIndex()};
        const int options = m_reader.ReadUInt16();
        entry.outlineLevel = GetBits(options, 8, 3);
        entry.isCollapsed = options & kCollapsed;
        entry.isHidden = options & kHidden;
        if (last < first)
            ReportCorruptFile();
        m_sheet->GetColumnInfo().SetRange(first, last, entry);
    }

    // A height with the top bit set is the sheet's default one; a row is hidden only by its option. A row that is not
    // of its own height keeps the height it has, and makes the default the standard height: it says that the sheet's
    // rows follow the default font, and the rows that no record names are such rows too, as tall as those around them.
    void ReadRow()
    {
        constexpr int kHeightBits = 0x7FFF, kDefaultHeight = 0x8000;
        constexpr int kCollapsed = 0x10, kHidden = 0x20, kOwnHeight = 0x40, kHasXf = 0x80;
        const int row = m_reader.ReadUInt16();
        m_reader.Skip(2); // the first column
        if (const int end = m_reader.ReadUInt16(); end > 0)
            GetCell({row, end - 1});
        CColumnRowEntry entry;
        if (const int height = m_reader.ReadUInt16(); !(height & kDefaultHeight))
            entry.size = height & kHeightBits;
        m_reader.Skip(4);
        const int options = m_reader.ReadUInt16();
        entry.outlineLevel = GetBits(options, 0, 3);
        entry.isCollapsed = options & kCollapsed;
        entry.isHidden = options & kHidden;
        if (const int xfIndex = GetBits(m_reader.ReadUInt16(), 0, 12); options & kHasXf)
            entry.xfIndex = xfIndex;
        if (!(options & kOwnHeight))
            m_sheet->GetRowInfo().SetDefault(CSheet::kStandardRowHeight);
        m_sheet->GetRowInfo().SetRange(row, row, entry);
    }

    void ReadSheetWindow()
    {
        constexpr int kGridLines = 0x0002, kFrozen = 0x0008;
        const int options = m_reader.ReadUInt16();
        SheetWindow& window = m_sheet->GetWindow();
        window.topRow = m_reader.ReadUInt16();
        window.leftColumn = ReadWindowColumn();
        window.gridLines = options & kGridLines;
        m_isFrozen = options & kFrozen;
    }

    // Only frozen panes are kept: they show the top left part of the sheet, and the window goes on where they end.
    void ReadPane()
    {
        const int columns = m_reader.ReadUInt16(), rows = m_reader.ReadUInt16();
        const int topRow = m_reader.ReadUInt16(), leftColumn = ReadWindowColumn();
        if (!m_isFrozen)
            return;
        SheetWindow& window = m_sheet->GetWindow();
        window.frozenTopRow = window.topRow;
        window.frozenLeftColumn = window.leftColumn;
        window.splitColumns = columns;
        window.splitRows = rows;
        if (columns != 0)
            window.leftColumn = leftColumn;
        if (rows != 0)
            window.topRow = topRow;
    }

    int ReadWindowColumn()
    {
        const int column = m_reader.ReadUInt16();
        if (column > kSheetColumns)
            ReportCorruptFile();
        return column;
    }

    // Rounded to the nearest per cent.
    void ReadZoom()
    {
        const int numerator = m_reader.ReadUInt16(), denominator = m_reader.ReadUInt16();
        if (denominator != 0)
            m_sheet->GetWindow().zoom = (denominator / 2 + numerator * 100) / denominator;
    }

    void ReadMergedCells()
    {
        for (int left = m_reader.ReadUInt16(); left > 0 && m_reader.HasMore(); --left)
            m_sheet->AddMergedRange(
                {m_reader.ReadUInt16(), m_reader.ReadUInt16(), m_reader.ReadUInt16(), m_reader.ReadUInt16()});
    }

    CWorkbook& m_workbook;
    CBiffReader m_reader;
    BiffVersion m_version;
    CDrawingRecords m_drawings;
    std::vector<uint32_t> m_sheetPositions;
    std::vector<CCellValue::SharedText> m_sharedStrings;
    std::optional<int> m_digitWidth; // pixels

    CSheet* m_sheet = nullptr;
    int m_sheetNumber = -1;  // none in the globals
    bool m_isFrozen = false; // the window of the sheet has frozen panes
    std::optional<Place> m_formulaCell;
    CCellValue m_cellOutside; // takes what is read for a column that no sheet has
};
} // namespace

void ParseRecords(CWorkbook& workbook, ByteSpan stream, BiffVersion version)
{
    CWorkbookParser(workbook, stream, version).Parse();
}
