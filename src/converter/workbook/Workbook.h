#pragma once

#include "converter/numfmt/NumberFormat.h"
#include "converter/workbook/FormatRecords.h"
#include "converter/workbook/Sheet.h"
#include "framework/core/Bytes.h"
#include "framework/gdi/GdiObject.h"

// One workbook in memory.
class CWorkbook
{
public:
    CWorkbook();

    // Both are false for anything but a whole, unencrypted workbook in BIFF8 or BIFF5. Call one of them once.
    bool Open(const CString& path);
    bool LoadStreams(ByteSpan file);

    // The hidden ones too. A sheet stays where it is when more are added.
    std::deque<CSheet>& GetSheets() { return m_sheets; }
    const std::deque<CSheet>& GetSheets() const { return m_sheets; }
    // The one selected when the workbook was saved; 0 when that is no sheet.
    int GetActiveSheet() const { return m_activeSheet; }
    void SetActiveSheet(int index) { m_activeSheet = index; }
    CColorPalette& GetPalette() { return m_palette; }
    const CColorPalette& GetPalette() const { return m_palette; }

    bool HasFont(int index) const { return index >= 0 && std::cmp_less(index, m_fonts.size()); }
    // The first font for an index that has none.
    const CFontRecord& GetFont(int index) const;
    // Null for an index that has none.
    const CXfRecord* GetXf(int index) const;
    const CFormatCode* GetFormatCode(int index) const;
    // In the cell's own number format.
    CString GetText(const CCellValue& cell) const;
    CString FormatValue(const CCellValue& value, int formatIndex) const;

    void AddFont(CFontRecord font);
    void AddXf(const CXfRecord& xf) { m_xfs.push_back(xf); }
    // A code of the file.
    void SetFormat(int index, std::wstring_view code);
    void SetDateSystem(DateSystem dateSystem) { m_dateSystem = dateSystem; }

private:
    void AddDefaults();
    void SetFormat(int index, std::wstring_view code, FormatCodeTraits traits);

    CNumberFormat m_numberFormat;
    std::deque<CSheet> m_sheets;
    int m_activeSheet = 0;
    std::vector<CFontRecord> m_fonts;
    std::vector<std::unique_ptr<CFormatCode>> m_formats;
    std::vector<CXfRecord> m_xfs;
    CColorPalette m_palette;
    DateSystem m_dateSystem = DateSystem::From1900;
};

// For the screen.
CFont CreateFontFromRecord(const CFontRecord& record);
