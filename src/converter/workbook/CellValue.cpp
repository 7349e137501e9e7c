#include "converter/workbook/CellValue.h"

#include "converter/numfmt/DecimalDigits.h"
#include "converter/numfmt/NumberFormat.h"

namespace
{
// The codes in files of the errors from CellError::Null on.
constexpr int kErrorFileCodes[] = {0, 7, 15, 23, 29, 36, 42};
} // namespace

CellError ErrorCodeIndex(int fileCode)
{
    for (int error = static_cast<int>(CellError::Null); const int known : kErrorFileCodes)
    {
        if (known == fileCode)
            return static_cast<CellError>(error);
        ++error;
    }
    return CellError::NotAvailable;
}

CString CCellValue::GetRawText() const
{
    switch (m_type)
    {
    case CellType::Number: return FormatGeneral(m_number);
    case CellType::Text: return *m_text;
    case CellType::Boolean: return m_number != 0 ? L"TRUE" : L"FALSE";
    case CellType::Error: return CNumberFormat::LookUpErrorText(static_cast<int>(m_number));
    default: return {};
    }
}

void CCellValue::SetXfIndex(int index)
{
    constexpr int kIndexBits = 0x0FFF;
    m_xfIndex = index & kIndexBits;
}

void CCellValue::SetSharedText(SharedText text)
{
    Set(CellType::Text, 0);
    m_text = std::move(text);
}

void CCellValue::Set(CellType type, double number)
{
    m_type = type;
    m_number = number;
    m_text.reset();
}
