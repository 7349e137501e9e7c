#pragma once

#include "drawing/style/Gradient.h"
#include "framework/window/Wnd.h"

class CObjectProps;

// The form of a gradient, whatever its colours.
struct GradientEntry
{
    GradientType type = GradientType::None;
    int angle = 0;
    int focusX = 0;
    int focusY = 0;
    int focus = 0;
    std::array<double, 4> focusParams{};

    bool operator==(const GradientEntry&) const = default;
    void ApplyTo(GradientParams& gradient) const;
};

// The forms that the gradient page offers come in lists of up to four variants.
constexpr int kGradientListCount = 12;
constexpr int kMaxGradientVariants = 4;
std::span<const GradientEntry> GetGradientVariants(int list);

struct GradientChoice
{
    int list = 0;
    int variant = 0;
};
std::optional<GradientChoice> FindVariant(const GradientParams& gradient);

constexpr COLORREF kSelectedGradientFrame = RGB(255, 0, 0);

// Paints the gradient that the values describe.
void PaintGradientRect(CDC& dc, const CRect& rect, const CObjectProps& values);

// A grid of gradients to choose from, in the colours of values that belong to its page. A click is reported to the
// parent as a command.
class CGradientCtrl : public CWnd
{
public:
    static constexpr int kNoCell = -1;

    CGradientCtrl(const CObjectProps& values, int columns, int cellCount)
        : m_values(values), m_columns(columns), m_cellCount(cellCount)
    {
    }

    // Takes the place and the id of a dialog's control.
    void Replace(CWindow placeholder);
    // Cells beyond the entries stay empty.
    void SetItems(std::vector<GradientEntry> entries);
    int GetSelection() const { return m_selection; }
    void SetSelection(int cell);
    CRect GetCellRect(int cell) const;

protected:
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    void DrawCell(CDC& dc, int cell) const;

    const CObjectProps& m_values;
    int m_columns;
    int m_cellCount;
    std::vector<GradientEntry> m_entries;
    int m_selection = kNoCell;
};
