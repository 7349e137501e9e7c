#pragma once

#include "framework/window/CommonControls.h"
#include "framework/window/Dialog.h"

class CPropertySheet;

// One tab of a property sheet. Its window is made when the tab is first shown; the frame styles of its template are
// ignored, and its caption is the text of the tab.
class CPropertyPage : public CDialog
{
public:
    // A caption id replaces the caption of the template.
    explicit CPropertyPage(UINT templateId, UINT captionId = 0) : CDialog(templateId), m_captionId(captionId) {}

    // Null until the page is added to a sheet.
    CPropertySheet* GetSheet() const { return m_sheet; }

protected:
    // The page is about to be shown. Fills the controls from the members.
    virtual void OnSetActive();
    // The page is about to be left, for another tab or by OK. Reads the controls; false keeps the page.
    virtual bool OnKillActive();
    // Called for each page that has been shown, when the sheet is accepted or cancelled.
    void OnOK() override {}
    void OnCancel() override {}

    void AdjustTemplate(CDialogTemplate& dialog) override;

private:
    friend class CPropertySheet;

    CString GetCaption() const;
    void OnOkCommand();
    void OnCancelCommand();

    UINT m_captionId;
    CPropertySheet* m_sheet = nullptr;

    DECLARE_MESSAGE_MAP()
};

// A dialog of tabbed pages, as large as its largest page. A modal sheet has OK and Cancel and can be ended with any
// code (EndDialog); a modeless one has no buttons: Enter presses the page's default button, and Escape destroys the
// window. Ctrl+Tab changes the page.
class CPropertySheet : public CDialog
{
public:
    explicit CPropertySheet(CString caption, CWindow parent = nullptr, int firstPage = 0);
    explicit CPropertySheet(UINT captionId, CWindow parent = nullptr, int firstPage = 0);

    // Before the window is made. The sheet does not own the page.
    void AddPage(CPropertyPage& page);
    // Before the window is made: a further button of a modal sheet, at the left edge as Cancel is at the right (the
    // next one beside it). It sends its id as a command.
    void AddButton(int id, CString text);

    // Modeless and hidden.
    bool Create(CWindow parent = nullptr);
    void SetTitle(CString caption);

    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage& GetPage(int index) const { return *m_pages.at(index); }
    CPropertyPage* GetActivePage() const;
    // False when there is no such page, or the active page refuses to be left.
    bool SetActivePage(int index);
    bool SetActivePage(const CPropertyPage& page);

    bool PreTranslateMessage(MSG& message) override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    struct ExtraButton
    {
        int id;
        CString text;
    };

    CSize MeasurePages() const;
    void LayOut();
    int LayOutButtons(int right, int top);
    bool ShowPage(int index);
    void FocusActivePage();
    bool PressDefaultButtonOfPage() const;
    void Close(int result);
    void OnTabSelected();

    CString m_caption;
    std::vector<CPropertyPage*> m_pages;
    std::vector<ExtraButton> m_extraButtons;
    int m_activeIndex;
    CTabCtrl m_tabs;
    CRect m_pageRect;

    DECLARE_MESSAGE_MAP()
};
