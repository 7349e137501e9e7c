#pragma once

#include "framework/core/String.h"

enum class CellType : uint8_t
{
    Empty,
    Number,
    Text,
    Boolean,
    Error
};

enum class CellError
{
    Null = 1,
    DivisionByZero,
    Value,
    Reference,
    Name,
    Number,
    NotAvailable
};

// The error that a code in a file stands for.
CellError ErrorCodeIndex(int fileCode);

// The value of a cell, and the index of its XF record. Equal texts may be shared.
class CCellValue
{
public:
    using SharedText = std::shared_ptr<const CString>;

    CellType GetType() const { return m_type; }
    // 0 or 1 for a boolean, the CellError's number for an error.
    double GetNumber() const { return m_number; }
    int GetXfIndex() const { return m_xfIndex; }
    // Without any format.
    CString GetRawText() const;

    void SetXfIndex(int index);
    void SetNumber(double number) { Set(CellType::Number, number); }
    void SetBoolean(bool value) { Set(CellType::Boolean, value); }
    void SetError(CellError error) { Set(CellType::Error, static_cast<int>(error)); }
    void SetText(CString text) { SetSharedText(std::make_shared<const CString>(std::move(text))); }
    void SetSharedText(SharedText text);

private:
    void Set(CellType type, double number);

    double m_number = 0;
    SharedText m_text;
    uint16_t m_xfIndex = 0;
    CellType m_type = CellType::Empty;
};
