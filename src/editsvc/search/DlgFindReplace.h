#pragma once

#include "editsvc/search/TextSearch.h"
#include "framework/window/PropertySheet.h"

// The Find page. It keeps nothing itself: the texts and options live in the document's search.
class CDlgFind : public CPropertyPage
{
public:
    explicit CDlgFind(CTextSearch& search);

    // Shows the search's texts and options, with the find text selected.
    virtual void RefreshPage();
    // Hands them back to the search.
    virtual void ReadControls();

protected:
    CDlgFind(CTextSearch& search, UINT templateId);

    CTextSearch& GetSearch() const { return m_search; }
    void FindNext();

    bool OnInitDialog() override;
    void OnSetActive() override;
    bool OnKillActive() override;

private:
    void UpdateControls();

    CTextSearch& m_search;

    DECLARE_MESSAGE_MAP()
};

// The Replace page: the Find page with a second text and two more buttons.
class CDlgReplace : public CDlgFind
{
public:
    explicit CDlgReplace(CTextSearch& search);

    void RefreshPage() override;
    void ReadControls() override;

protected:
    bool OnInitDialog() override;

private:
    void OnReplace();
    void OnReplaceAll();

    DECLARE_MESSAGE_MAP()
};

// The modeless Find/Replace sheet. For a locked document it has the Find page only.
class CDlgFindReplace : public CPropertySheet
{
public:
    CDlgFindReplace(CTextSearch& search, CWindow parent);
    ~CDlgFindReplace() override;

    // Shows the window with the page of that mode in front.
    void Open(FindMode mode);

protected:
    void OnOK() override;
    void OnCancel() override;

private:
    CTextSearch& m_search;
    CDlgFind m_findPage;
    CDlgReplace m_replacePage;
};
