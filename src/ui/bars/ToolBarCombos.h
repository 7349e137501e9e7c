#pragma once

#include "framework/window/Controls.h"

class CTavoWordDoc;
struct CFontEntry;

// A box on a toolbar. It applies nothing itself: it reports a choice, or Enter in its edit field, to its owner as
// WM_NOTIFY with the code NM_RETURN; the view then reads the box, and its update handlers set the current value.
class CToolBarCombo : public CComboBox
{
protected:
    int OnCreate(CREATESTRUCTW& create) override;
    void NotifyOwner() { SendNotification(GetOwner(), NM_RETURN); }
    // Hands the keyboard back to the text of the frame that the bar belongs to.
    void FocusView() const;

    DECLARE_MESSAGE_MAP()
};

// The edit field of a box, which tells the box of the Enter key.
class CEnterNotifyEdit : public CEdit
{
protected:
    UINT OnGetDlgCode() override;
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeatCount, UINT flags) override;
};

// A box into which a number can be typed.
class CNumberCombo : public CToolBarCombo
{
public:
    // While the user is typing, the value must not be overwritten.
    bool IsEditing() const { return HasFocus() || m_edit.HasFocus(); }

protected:
    int OnCreate(CREATESTRUCTW& create) override;
    // Never called with 0.
    virtual void TakeTypedNumber(int number) = 0;

private:
    void OnEnter();

    CEnterNotifyEdit m_edit;

    DECLARE_MESSAGE_MAP()
};

// A style chosen with the mouse is applied at once. With the keyboard the arrows only move the choice: Enter applies
// it and Escape takes back the one shown before; both return the keyboard to the text.
class CStyleCombo : public CToolBarCombo
{
public:
    // Lists the document's styles in the order of their ids, but for those the program keeps for itself.
    void FillFromDocument(const CTavoWordDoc& doc);
    // 0 without a selection.
    int GetSelectedStyleId() const;
    // A style that is not listed shows as "Normal".
    void SelectStyle(const CTavoWordDoc& doc, int styleId);
    // While the user is choosing, the caret's style must not overwrite the choice.
    bool IsChoosing() const { return HasFocus() || GetDroppedState(); }

protected:
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;
    // A letter moves the choice to the next style that starts with it.
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;
    void OnKillFocus(CWindow next) override;

private:
    void MoveChoiceByKey(const std::function<void()>& move);
    void OnSelChange();
    void OnDropDown() { m_appliedOnClose = false; }
    void OnSelEndOk();
    void Apply();
    void CloseList();

    bool m_movingByKey = false;
    // The choice shown before the arrows moved it; nothing while no key has moved it.
    std::optional<int> m_choiceBeforeKeys;
    // A list closed with a choice may tell of it twice, as an end of the choice and as a change.
    bool m_appliedOnClose = false;

    DECLARE_MESSAGE_MAP()
};

// The system's fonts, each drawn in itself, below the five that were chosen last.
class CFontNameCombo : public CToolBarCombo
{
public:
    void Fill();
    // A face that is not listed leaves the box empty.
    void SelectFace(std::wstring_view faceName);
    // Null without a selection.
    const CFontEntry* GetSelectedFont() const { return GetFontAt(GetCurSel()); }

    void MeasureItem(MEASUREITEMSTRUCT& item) override;
    void DrawItem(DRAWITEMSTRUCT& item) override;

protected:
    void OnDestroy() override;

private:
    const CFontEntry* GetFontAt(int index) const;
    void InsertFont(int index, const CFontEntry& font) const;
    void ReadRecentFonts();
    void InsertRecentBlock() const;
    void OnSelChange();

    std::vector<const CFontEntry*> m_recentFonts; // the latest first

    DECLARE_MESSAGE_MAP()
};

// Font sizes in points: the standard ones and those that the user has typed.
class CFontSizeCombo : public CNumberCombo
{
public:
    // At least 7; nothing without a selection.
    std::optional<int> GetSelectedSize() const;
    // Nothing stands for mixed sizes.
    void SetSize(std::optional<int> points);

protected:
    int OnCreate(CREATESTRUCTW& create) override;
    void OnDestroy() override;
    void TakeTypedNumber(int number) override { SetSize(number); }

private:
    void Refill() const;
    // The index of the size in the list; -1 for one that is not positive.
    int AddUserSize(int points);

    std::vector<int> m_userSizes; // the oldest first
};

class CZoomCombo : public CNumberCombo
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

protected:
    int OnCreate(CREATESTRUCTW& create) override;
    void TakeTypedNumber(int number) override;

private:
    int m_typedZoom = 100;
};
