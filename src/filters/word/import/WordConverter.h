#pragma once

#include "filters/word/import/FormatMapping.h"
#include "filters/word/parser/WordParser.h"

class CProgressCtrl;
class CTavoWordDoc;
class CWordWriter;

// Converts between a parsed Word document and the editor's model, one per import or export.
class CWordConverter : public CWordFormatMapper, public IWordParserClient
{
public:
    CWordConverter(CDocBody& body, CWordPropertySet& properties);
    ~CWordConverter() override;

    void SetParser(CWordParser* parser) { m_parser = parser; }
    void SetProgress(CProgressCtrl* progress) { m_progress = progress; }
    void SetDocument(CTavoWordDoc* document) { m_document = document; }
    void SetWriter(CWordWriter* writer) { m_writer = writer; }

    // Builds the staging body from the parser. False when the text could not be read whole.
    bool Import(CTavoWordDoc& document);
    // Walks the document into the writer's model.
    bool ExportDocument();

    // Fonts and styles of the parsed document.
    bool ImportFonts();
    void ImportStyles();

    int StyleIdFromIstd(int istd) override { return SetParagraphStyle(istd); }
    int CharFormatIndexFromChp(const CWordChp& chp) override { return CWordFormatMapper::CharFormatIndexFromChp(chp); }
    int ParaFormatIndexFromPap(const CWordPap& pap) override { return CWordFormatMapper::ParaFormatIndexFromPap(pap); }
    int GetCurrentPageNumber() override;

protected:
    CWordParser* m_parser = nullptr;
    CProgressCtrl* m_progress = nullptr;
    CTavoWordDoc* m_document = nullptr;
    CWordWriter* m_writer = nullptr;
};
