#pragma once

#include "engine/EngineTypes.h"
#include "framework/window/PropertySheet.h"
#include "model/page/PageSetup.h"
#include "ui/controls/UnitSpinEdit.h"

class CTavoWordDoc;

// What the user chose in the Header/Footer sheet.
struct HeaderFooterChoice
{
    HeaderFooterParts parts;
    int firstPage = 1;
    int lastPage = 1;
    ParityFilter parity = ParityFilter::Any;
    CHDFTOptions header;
    CHDFTOptions footer;
};

// Chooses the parts and the pages: the current page, all of them or a range, and on facing pages the even or the odd
// ones.
class CDlgHDFT : public CPropertyPage
{
public:
    enum class Scope
    {
        None = -1,
        CurrentPage = 0,
        AllPages = 1,
        Range = 2,
    };

    CDlgHDFT();

    bool header = true;
    bool footer = false;
    bool even = false;
    bool odd = false;
    Scope scope = Scope::None;
    int firstPage = 1;
    int lastPage = 1;
    int currentPage = 1;
    int pageCount = 1;
    bool oddAndEvenPages = false;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnDestroy() override;

private:
    void OnPartClicked(UINT id);
    void OnScopeClicked(UINT id);
    void UpdateParityControls();

    DECLARE_MESSAGE_MAP()
};

// The distances and the separator line of the header and of the footer, in whole millimetres.
class CDlgHDFTOpt : public CPropertyPage
{
public:
    enum class Kind
    {
        None = -1,
        Header = 0,
        Footer = 1,
    };

    CDlgHDFTOpt();

    CHDFTOptions header;
    CHDFTOptions footer;
    int headerZoneMm = 0; // the page's margins that the areas stand in
    int footerZoneMm = 0;

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;
    void OnDestroy() override;

private:
    CHDFTOptions& GetRecord(Kind kind) { return kind == Kind::Footer ? footer : header; }
    void ShowKind(Kind kind);
    void StoreShownKind();
    void UpdateLineControls();
    void OnKindClicked();
    void OnLineAttribute();

    std::array<CUnitSpinEdit, 4> m_edits; // from the line, length, from the paper's edge, from the body
    Kind m_shown = Kind::None;

    DECLARE_MESSAGE_MAP()
};

// Asks which pages are to get or lose a header or a footer, and for their options.
class CDlgHDFTSheet : public CPropertySheet
{
public:
    // What DoModal gives for the "Delete" button.
    static constexpr int kResultDelete = 1280;

    CDlgHDFTSheet(CTavoWordDoc& doc, CWindow parent);
    ~CDlgHDFTSheet() override;

    HeaderFooterChoice GetChoice() const;

    CDlgHDFT& GetPagesPage() { return m_pages; }
    CDlgHDFTOpt& GetOptionsPage() { return m_options; }

private:
    void OnDelete();

    CTavoWordDoc& m_doc;
    CDlgHDFT m_pages;
    CDlgHDFTOpt m_options;

    DECLARE_MESSAGE_MAP()
};
