#include "converter/workbook/Workbook.h"

#include "converter/workbook/WorkbookParser.h"
#include "framework/core/CompoundFile.h"
#include "framework/core/File.h"
#include "framework/core/Numeric.h"

namespace
{
// Files number their fonts 0, 1, 2, 3, 5, ...
constexpr int kUnusedFontIndex = 4;

const CFontRecord& GetDefaultFont(int index)
{
    constexpr wchar_t kFace[] = L"돋움";
    static const CFontRecord kFonts[] = {{.faceName = kFace, .height = 200},
                                         {.faceName = kFace, .height = 200, .bold = true},
                                         {.faceName = kFace, .height = 200, .italic = true},
                                         {.faceName = kFace, .height = 200, .bold = true, .italic = true},
                                         {.faceName = kFace, .height = 140, .bold = true}};
    return kFonts[index];
}

// The records that every workbook starts with: those of the built-in styles, and that of a plain cell.
std::vector<CXfRecord> GetDefaultXfs()
{
    constexpr int kPlainCell = 15;
    constexpr int kStyleFormats[] = {43, 41, 44, 42, 9}; // comma, comma [0], currency, currency [0], percent
    std::vector<CXfRecord> xfs(kPlainCell + 1);
    xfs[1].fontIndex = xfs[2].fontIndex = 1;
    xfs[3].fontIndex = xfs[4].fontIndex = 2;
    for (const int format : kStyleFormats)
        xfs.push_back({.formatIndex = format});
    return xfs;
}

// Whether the stream's first record is the BOF of a version 8 workbook. Other writers put such a workbook in a stream
// named "Book", the older version's name.
bool HoldsBiff8(ByteSpan stream)
{
    constexpr size_t kVersionOffset = 4; // after the record's id and length
    if (stream.size() < kVersionOffset + 2)
        return false;
    CByteReader reader(stream);
    if (reader.ReadU16() != static_cast<uint16_t>(BiffRecord::Bof))
        return false;
    reader.Seek(kVersionOffset);
    return reader.ReadU16() == static_cast<uint16_t>(BiffVersion::Biff8);
}

void ParseFile(CWorkbook& workbook, ByteSpan file)
{
    if (!CCompoundFile::HasSignature(file))
        return ParseRecords(workbook, file, BiffVersion::Biff5);
    const CCompoundFile container(file);
    if (const std::optional<ByteVector> stream = container.FindStream(L"Workbook"))
        return ParseRecords(workbook, *stream, BiffVersion::Biff8);
    const ByteVector stream = container.FindStream(L"Book").value_or(ByteVector());
    ParseRecords(workbook, stream, HoldsBiff8(stream) ? BiffVersion::Biff8 : BiffVersion::Biff5);
}
} // namespace

CWorkbook::CWorkbook()
{
    for (int index = 0; index < m_numberFormat.GetBuiltinCount(); ++index)
        SetFormat(index, m_numberFormat.GetBuiltinText(index), m_numberFormat.GetBuiltinTraits(index));
}

bool CWorkbook::Open(const CString& path)
{
    const std::optional<ByteVector> file = ReadFileBytes(path);
    return file && LoadStreams(*file);
}

bool CWorkbook::LoadStreams(ByteSpan file)
{
    try
    {
        ParseFile(*this, file);
    }
    catch (const CArchiveException&)
    {
        return false;
    }
    AddDefaults();
    return true;
}

void CWorkbook::AddDefaults()
{
    const std::vector<CXfRecord> defaults = GetDefaultXfs();
    if (m_xfs.size() < defaults.size())
        m_xfs.insert(m_xfs.end(), defaults.begin() + m_xfs.size(), defaults.end());
    while (CountOf(m_fonts) <= kUnusedFontIndex)
        m_fonts.push_back(GetDefaultFont(CountOf(m_fonts)));
    for (int index = 0; index < CountOf(m_formats); ++index)
        if (!m_formats[index])
            SetFormat(index, CString::Formatted(L"\"Hide %d\"", index), {.isLocaleVariant = true});
}

const CFontRecord& CWorkbook::GetFont(int index) const
{
    return m_fonts.empty() ? GetDefaultFont(0) : m_fonts[IsValidIndex(m_fonts, index) ? index : 0];
}

const CXfRecord* CWorkbook::GetXf(int index) const
{
    return IsValidIndex(m_xfs, index) ? &m_xfs[index] : nullptr;
}

const CFormatCode* CWorkbook::GetFormatCode(int index) const
{
    return IsValidIndex(m_formats, index) ? m_formats[index].get() : nullptr;
}

CString CWorkbook::GetText(const CCellValue& cell) const
{
    const CXfRecord* xf = GetXf(cell.GetXfIndex());
    return xf ? FormatValue(cell, xf->formatIndex) : cell.GetRawText();
}

CString CWorkbook::FormatValue(const CCellValue& value, int formatIndex) const
{
    const CFormatCode* code = GetFormatCode(formatIndex);
    return code ? code->FormatValue(value, m_numberFormat, m_dateSystem) : value.GetRawText();
}

void CWorkbook::AddFont(CFontRecord font)
{
    if (CountOf(m_fonts) == kUnusedFontIndex)
        m_fonts.push_back(GetDefaultFont(kUnusedFontIndex));
    m_fonts.push_back(std::move(font));
}

void CWorkbook::SetFormat(int index, std::wstring_view code)
{
    SetFormat(index, code, {.kind = static_cast<uint16_t>(index)});
}

void CWorkbook::SetFormat(int index, std::wstring_view code, FormatCodeTraits traits)
{
    m_formats.resize(std::max(CountOf(m_formats), index + 1));
    m_formats[index] = std::make_unique<CFormatCode>(code, m_numberFormat, traits);
}

CFont CreateFontFromRecord(const CFontRecord& record)
{
    LOGFONTW font{.lfHeight = TwipsToPixels(record.height),
                  .lfWeight = record.bold ? FW_BOLD : FW_DONTCARE,
                  .lfItalic = record.italic,
                  .lfUnderline = record.underline,
                  .lfStrikeOut = record.strikeOut};
    SetFaceName(font, record.faceName);
    return CFont(font);
}
