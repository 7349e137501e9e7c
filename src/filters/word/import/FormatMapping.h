#pragma once

#include "filters/word/records/WordStd.h"
#include "model/format/CharFormat.h"
#include "model/format/FontTable.h"
#include "model/format/ParaFormat.h"

class CDocBody;
class CWordDop;
class CWordPropertySet;

// Word's small colour numbers (ico).
COLORREF IcoToColor(int ico);
// The editor's border line style of a Word border type.
int BrcTypeToLineStyle(int brcType);
// The background colour of a character shading: an ico pattern's colours.
COLORREF ShdToBackground(const CWordShd& shading);

// Line spacing of imported text is a percentage of the line's largest font height; single spacing is this.
constexpr int kSingleLinePercent = 130;
constexpr int kAutoParagraphSpace = 280; // twips, of an automatic space before or after
constexpr COLORREF kDarkLimit = 154;     // a background whose three components add up to less is dark

// Turns the properties of Word text into the editor's fonts, styles and formats, each kept once in the staging
// body. It knows no parser, so the other importers of Word's properties use it too.
class CWordFormatMapper
{
public:
    CWordFormatMapper(CDocBody& body, CWordPropertySet& properties);
    virtual ~CWordFormatMapper();
    CWordFormatMapper(const CWordFormatMapper&) = delete;
    CWordFormatMapper& operator=(const CWordFormatMapper&) = delete;

    void SetDocumentProperties(const CWordDop* dop) { m_dop = dop; }
    // The bits of the body's flags that follow the document properties.
    void SetDocumentOptions();

    // What the font table says of a face besides its name, by ftc.
    struct FaceInfo
    {
        CString otherName;
        std::array<std::uint8_t, 10> panose{};
    };
    // The fonts by ftc; an empty slot is a font that could not be read. False when there are none. `faces` may
    // be shorter than the fonts, or empty.
    bool ImportFonts(std::span<const std::optional<LOGFONTW>> wordFonts, std::span<const FaceInfo> faces = {});
    // `header` gives the number of styles.
    void ImportStyles(const CWordStdArray& styles, const CWordStshi& header);
    // 1 when the style was not imported.
    int StyleIdFromIstd(int istd) const;
    // The same, and it becomes the style of the text that follows.
    int SetParagraphStyle(int istd);
    // 0 for an ftc that names no font, or a face that the table lacks.
    int FontIndexFromFtc(int ftc) const;
    // The ftc of a font known by its face alone, which joins the fonts on first use, as the installed face of that
    // name or else the fallback face; an empty face is the default font.
    uint16_t FtcOfFace(const CString& face);
    // The same for a face that joins the fonts as the given entry.
    uint16_t FtcOfFace(const CString& face, const CFontEntry& entry);

    void ConvertChp(CCharFormat& format, const CWordChp& chp) const;
    void ConvertPap(CParaFormat& format, const CWordPap& pap) const;
    int CharFormatIndexFromChp(const CWordChp& chp);
    int CharFormatIndex(const CCharFormat& format);
    int ParaFormatIndexFromPap(const CWordPap& pap);
    int ParaFormatIndex(const CParaFormat& format);
    // Paragraph shading into the border-and-shading part of the format.
    void ConvertShading(const CWordShd* shading, CParaFormat& format) const;
    int GridLineHeight(int height) const;
    int LineSpacingValue(const CWordPap& pap) const;

    // The low byte of a symbol font's private-use character; none for others.
    // A code of a symbol face's private block as the character it shows; else, when the cell is drawn in that face,
    // the face's own code; else nothing.
    static std::optional<wchar_t> MapSymbolChar(wchar_t code, std::wstring_view face, bool drawnInFace = true);

    // What the paragraph being converted holds; the text walk keeps it and resets it at each paragraph end.
    int16_t largestSize = 0;                        // half-points
    bool latinOnly = true;                          // no character above 255 below the private-use area
    std::optional<CCharFormat> paragraphCharFormat; // of the largest character
    std::unique_ptr<CParaFormat> previousParaFormat;
    bool inTable = false;
    bool inContents = false;
    bool noBorder = false;
    bool headerTextMode = false;

    // Resets the paragraph's state.
    void StartParagraph();

protected:
    CDocBody& m_body;
    CWordPropertySet& m_properties;
    const CWordDop* m_dop = nullptr;

private:
    bool HasDocumentGrid() const;
    std::optional<COLORREF> ParagraphBackground() const;
    void ConvertTabs(CParaFormat& format, const CWordPap& pap) const;
    void ConvertBorders(CParaFormat& format, const CWordPap& pap) const;
    int LineHeightPercent() const;

    std::vector<CString> m_wordFaces; // by ftc
    mutable std::vector<std::optional<int>> m_fontIndexes;
    std::vector<int> m_styleIds; // by istd
    int m_paragraphStyleId = 0;
};
