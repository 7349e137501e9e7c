#pragma once

#include "converter/workbook/FormulaReferences.h"

// The references of one series, and the cells that they name.
class CSeriesDataLink
{
public:
    // With the numbers that files use.
    enum Slot
    {
        Name,
        Values,
        Categories,
        BubbleSizes,
        SlotCount
    };

    void SetReference(Slot slot, const std::optional<CArea3DToken>& token) { m_tokens[slot] = token; }
    bool HasReference(Slot slot) const { return m_tokens[slot].has_value(); }
    void SetNameText(CString text) { m_operands[Name].SetText(std::move(text)); }
    void Resolve(const CWorkbook& workbook);

    const CRefOperand& GetOperand(Slot slot) const { return m_operands[slot]; }
    // Categories that are texts are no x values.
    bool HasNumbers(Slot slot) const { return m_tokens[slot] && !(slot == Categories && m_hasTextCategories); }

private:
    std::array<std::optional<CArea3DToken>, SlotCount> m_tokens;
    std::array<CRefOperand, SlotCount> m_operands;
    bool m_hasTextCategories = false;
};
