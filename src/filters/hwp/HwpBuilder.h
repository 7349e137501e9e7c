#pragma once

#include "filters/hwp/HwpContent.h"

class CDocBody;
class CFrame;
class CLine;
class CLineList;
class CPage;
struct CCharFormat;
struct CParaFormat;

// Turns what an HWP reader found into a staging body: one page setup, the text in the first page's body frame (layout
// pages it), tables, pictures and text boxes standing in the text, and the header and footer texts.
class CHwpBuilder
{
public:
    explicit CHwpBuilder(CDocBody& body) : m_body(body) {}

    void Build(const HwpContent& content);

    static CCharFormat ToCharFormat(const HwpCharShape& shape, int font);
    static CParaFormat ToParaFormat(const HwpParaShape& shape);

private:
    CPage& AddPage(const HwpPageSetup& setup);
    void AddMarginFrames(CPage& page, const HwpParagraphs& headers, const HwpParagraphs& footers);
    void AddMarginFrame(CPage& page, bool header, const HwpParagraphs& paragraphs);
    void FillLines(CLineList& lines, const HwpParagraphs& paragraphs, int depth);
    void AddParagraph(CLineList& lines, const HwpParagraph& paragraph, int depth);
    std::uint16_t GetFormatIndex(int shape);
    std::unique_ptr<CFrame> MakeObject(const HwpObject& object, int depth);
    std::unique_ptr<CFrame> MakeTable(const HwpObject& object, int depth);
    std::unique_ptr<CFrame> MakePicture(const HwpObject& object);
    std::unique_ptr<CFrame> MakeTextBox(const HwpObject& object, int depth);
    void AnchorObject(CLine& line, int index, std::unique_ptr<CFrame> frame);

    CDocBody& m_body;
    const HwpContent* m_content = nullptr;
    CPage* m_page = nullptr;
    std::vector<std::optional<std::uint16_t>> m_formatOfShape;
};
