#pragma once

#include "framework/window/Controls.h"

class CFontEntry;
class CTavoWordDoc;

// The boxes on the toolbars apply nothing themselves. Each reports a choice, or Enter in its edit field, to its owner
// as WM_NOTIFY with the code NM_RETURN; the view then reads the box, and its update handlers set the current value.

class CStyleCombo : public CComboBox
{
public:
    // Lists the document's styles in the order of their ids.
    void FillFromDocument(const CTavoWordDoc& doc);
};

// The system's fonts, each drawn in itself, below the five that were chosen last.
class CFontNameCombo : public CComboBox
{
public:
    void Fill();
    void SelectFace(std::wstring_view faceName);
    // Null without a selection.
    const CFontEntry* GetSelectedFont() const;

private:
    std::vector<const CFontEntry*> m_recentFonts;
};

// Font sizes in points: the standard ones and those that the user has typed.
class CFontSizeCombo : public CComboBox
{
public:
    // At least 7; nothing without a selection.
    std::optional<int> GetSelectedSize() const;
    // Nothing stands for mixed sizes.
    void SetSize(std::optional<int> points);
    // While the user is typing, the size must not be overwritten.
    bool IsEditing() const { return m_hasFocus; }

private:
    std::vector<int> m_userSizes; // the oldest first
    bool m_hasFocus = false;
};

class CZoomCombo : public CComboBox
{
public:
    // The entries of the list, in order.
    enum class Entry
    {
        PageWidth,
        WholePage,
        TextWidth,
        Percent50,
        Percent100,
        Percent120,
        Percent150,
        Percent200,
    };

    // Nothing when a percentage was typed instead.
    std::optional<Entry> GetSelectedEntry() const;
    // The percentage that was typed last, 10 to 600.
    int GetTypedZoom() const { return m_typedZoom; }
    bool IsEditing() const { return m_hasFocus; }

private:
    int m_typedZoom = 100;
    bool m_hasFocus = false;
};
