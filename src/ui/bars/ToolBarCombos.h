#pragma once

#include "framework/window/Controls.h"

class CTavoWordDoc;
struct CFontEntry;

// A box on a toolbar. It applies nothing itself: it reports a choice, or Enter in its edit field, to its owner as
// WM_NOTIFY with the code NM_RETURN; the view then reads the box, and its update handlers set the current value.
// Keys typed into a box stay there: a choice made with keys is reported at Return, and Escape gives the focus back
// with the box as it was.
class CToolBarCombo : public CComboBox
{
public:
    // While the user is in the box, its value must not be overwritten.
    bool IsEditing() const;
    // Handles a key of the box or of its edit field: the arrows that the field hands on to the list only move the
    // choice, as they do in a box without a field.
    void HandleKey(const std::function<void()>& handle);
    // Where the focus came from into the box.
    CWindow GetReturnFocus() const { return m_returnFocus; }

protected:
    int OnCreate(CREATESTRUCTW& create) override;
    void OnSetFocus(CWindow previous) override;
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;
    void NotifyOwner() { SendNotification(GetOwner(), NM_RETURN); }
    // A choice from the list, or Return.
    virtual void Choose() { NotifyOwner(); }

private:
    void OnSelChange();
    void Cancel();

    bool TypeAhead(wchar_t character);

    CString m_typed;             // the start of a name being typed into a list
    DWORD m_lastTypedTime = 0;   // in milliseconds of the system's clock
    int m_keysInHand = 0;        // keys being handled by the box
    int m_selectionAtFocus = -1; // what Escape restores
    CWindow m_returnFocus;       // where Escape sends the focus

    DECLARE_MESSAGE_MAP()
};

// The edit field of a box, which tells the box of the Enter key.
class CEnterNotifyEdit : public CEdit
{
public:
    void SetCombo(CToolBarCombo& combo) { m_combo = &combo; }

protected:
    void OnSetFocus(CWindow previous) override;
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;
    UINT OnGetDlgCode() override;
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeatCount, UINT flags) override;

private:
    CWindow m_returnFocus;            // where Escape sends the focus
    CToolBarCombo* m_combo = nullptr; // the box whose field this is
};

// A box into which a number can be typed.
class CNumberCombo : public CToolBarCombo
{
public:
protected:
    int OnCreate(CREATESTRUCTW& create) override;
    // Never called with 0.
    virtual void TakeTypedNumber(int number) = 0;

private:
    void OnEnter();

    CEnterNotifyEdit m_edit;

    DECLARE_MESSAGE_MAP()
};

// A style chosen with the mouse is applied at once. With the keyboard the arrows and letters only move the choice:
// Enter applies it and Escape takes back the one shown before (see the box's base).
class CStyleCombo : public CToolBarCombo
{
public:
    // Lists the document's styles in the order of their ids, but for those the program keeps for itself.
    void FillFromDocument(const CTavoWordDoc& doc);
    // 0 without a selection.
    int GetSelectedStyleId() const;
    // A style that is not listed shows as "Normal".
    void SelectStyle(const CTavoWordDoc& doc, int styleId);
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
    void Choose() override;

    std::vector<const CFontEntry*> m_recentFonts; // the latest first
};

// Font sizes in points: the standard ones and those that the user has typed.
class CFontSizeCombo : public CNumberCombo
{
public:
    // At least 7; nothing without a selection.
    std::optional<int> GetSelectedSize() const;
    // The size of the text; nothing stands for mixed sizes. Only typed sizes join the list.
    void SetSize(std::optional<int> points);

protected:
    int OnCreate(CREATESTRUCTW& create) override;
    void OnDestroy() override;
    void TakeTypedNumber(int number) override;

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
