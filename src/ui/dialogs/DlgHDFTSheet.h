#pragma once

#include "engine/EngineTypes.h"
#include "framework/window/PropertySheet.h"
#include "model/page/PageSetup.h"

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

// Asks which pages are to get or lose a header or a footer, and for their options.
class CDlgHDFTSheet : public CPropertySheet
{
public:
    // What DoModal gives for the "Delete" button.
    static constexpr int kResultDelete = 1280;

    CDlgHDFTSheet(CTavoWordDoc& doc, CWindow parent);
    ~CDlgHDFTSheet() override;

    HeaderFooterChoice GetChoice() const;

private:
    CTavoWordDoc& m_doc;
};
