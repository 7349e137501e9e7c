#include "converter/workbook/CellValue.h"

#include "converter/numfmt/DecimalDigits.h"

namespace
{
constexpr struct
{
    int fileCode;
    const wchar_t* text;
} kErrors[] = {{0, L"#NULL!"},  {7, L"#DIV/0!"}, {15, L"#VALUE!"}, {23, L"#REF!"},
               {29, L"#NAME?"}, {36, L"#NUM!"},  {42, L"#N/A"}};

const wchar_t* GetErrorText(int error)
{
    return kErrors[error - static_cast<int>(CellError::Null)].text;
}
} // namespace

CellError ErrorCodeIndex(int fileCode)
{
    for (int error = static_cast<int>(CellError::Null); const auto& known : kErrors)
    {
        if (known.fileCode == fileCode)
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
    case CellType::Error: return GetErrorText(static_cast<int>(m_number));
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
