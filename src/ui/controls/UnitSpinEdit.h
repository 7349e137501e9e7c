#pragma once

#include "framework/window/CommonControls.h"
#include "framework/window/Controls.h"

// A number with a unit behind it and an up-down control beside it: whole, or with one decimal. Every change of value,
// the program's too, is reported to the parent as WM_NOTIFY with the code NM_RETURN.
class CUnitSpinEdit : public CEdit
{
public:
    CUnitSpinEdit();
    ~CUnitSpinEdit() override;

    // The first call creates the up-down control, so the edit must have its window.
    void SetRange(double minimum, double maximum);
    // The string that names the unit; millimetres at first.
    void SetUnit(UINT stringId) { m_unitId = stringId; }
    // With one decimal the value is kept in tenths; the arrows still step by whole units. Call it before SetRange.
    void ShowOneDecimal() { m_scale = kTenths; }
    // A fraction beyond the decimals shown is dropped, and the value is kept within the range.
    void SetValue(double value);
    double GetValue() const { return static_cast<double>(m_value) / m_scale; }
    // Shows no value, as for a mixed selection. Nothing is reported until the user types or steps.
    void ShowEmpty();
    // Takes over what the user has typed; it happens by itself when the edit loses the focus.
    void CommitText();

    // Of a value in the edit's own steps (tenths with one decimal).
    CString FormatValue(int value) const;
    // The number at the start of the text, without its fraction.
    static int ParseText(std::wstring_view text);
    // The same in the edit's own steps, without the rest of its fraction.
    int ParseTyped(std::wstring_view text) const;

protected:
    void OnEnable(bool enabled) override;
    void OnShowWindow(bool show, UINT status) override;

private:
    class CSpin;

    static constexpr int kNoValue = -1000;
    static constexpr int kTenths = 10;

    void SetScaledValue(int value);
    void Step(int delta);

    int m_value = kNoValue; // in steps of 1 / m_scale units
    int m_scale = 1;
    int m_minimum = 1;
    int m_maximum = 100;
    UINT m_unitId;
    bool m_shownEmpty = true;
    std::unique_ptr<CSpin> m_spin;

    DECLARE_MESSAGE_MAP()
};
