#pragma once

#include "drawing/style/Gradient.h"
#include "framework/core/Numeric.h"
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

constexpr COLORREF kSelectedGradientFrame = RGB(255, 0, 0);

// Paints the gradient that the values describe.
void PaintGradientRect(CDC& dc, const CRect& rect, const CObjectProps& values);

// A grid of gradients to choose from, in the colours of values that belong to its page. A click is reported to the
// parent as a command.
class CGradientCtrl : public CWnd
{
public:
    static constexpr int kNoCell = -1;

    // Takes the place and the id of a dialog's control.
    void Replace(CWindow placeholder);
    int GetSelection() const { return m_selection; }
    void SetSelection(int cell);
    CRect GetCellRect(int cell) const;

protected:
    // Cells beyond the entries stay empty.
    CGradientCtrl(const CObjectProps& values, int columns, int cellCount, std::vector<GradientEntry> entries)
        : m_values(values), m_columns(columns), m_cellCount(cellCount), m_entries(std::move(entries))
    {
    }

    std::span<const GradientEntry> GetItems() const { return m_entries; }
    void SetItems(std::vector<GradientEntry> entries);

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

// The kinds of gradient, each shown by the first variant of its list; a cell is the number of its list.
class CGradientTypeCtrl : public CGradientCtrl
{
public:
    explicit CGradientTypeCtrl(const CObjectProps& values);
};

// The variants of one kind. A variant is selected unless the gradient being edited is none of them.
class CGradientVariantCtrl : public CGradientCtrl
{
public:
    explicit CGradientVariantCtrl(const CObjectProps& values);

    // The first list and variant with just these values besides the colours.
    static std::optional<GradientChoice> FindVariant(const GradientParams& gradient);

    int GetList() const { return m_list; }
    // An unknown list changes nothing. The selected cell stays when the new list has it, else the first is taken.
    void SetList(int list);
    // A variant that the list lacks gives way to its first.
    void SelectVariant(int variant) { SetSelection(IsValidIndex(GetItems(), variant) ? variant : 0); }
    const GradientEntry& GetSelectedVariant() const { return GetItems()[GetSelection()]; }

private:
    int m_list = 0;
};
