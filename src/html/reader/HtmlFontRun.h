#pragma once

#include "html/tree/HtmlElement.h"
#include "model/Units.h"
#include "model/format/CharFormat.h"

class CFrame;
class CStyle;

// Character formatting for the element's children: FONT, BASEFONT, BIG, SMALL, S, STRIKE, SUB, SUP, the italic of
// ADDRESS and the headings. The import changes the caret's format, converts the children and puts back what it changed.
class CHtmlFontRun : public CHtmlElement
{
public:
    // A face that leaves the fonts alone.
    static constexpr std::wstring_view kDefaultFace = L"DefaultFont";
    static constexpr int kNormalSize = 3;
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 7;
    // Sizes below 0 are headings: -1 to -6 the level, and this one ends a heading.
    static constexpr int kHeadingEnd = -7;
    static constexpr int kNoAlignment = 255;

    CHtmlFontRun() : CHtmlElement(HtmlElementKind::FontRun) {}
    ~CHtmlFontRun() override;

    void WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int reserved) override;
    // The style attribute that the export writes on FONT, with its leading blank; empty when nothing is to be said.
    CString StyleText(CTavoWordDoc* document, CHtmlDoc* html) const;

    // A null colour, face or size is not given. The face falls back on the configured default font.
    void SetFont(const wchar_t* colorText, const wchar_t* faceText, const wchar_t* sizeText, bool keepFormat,
                 int reserved = kNoAlignment);
    // "+n" and "-n" are relative to the normal size; the result is held to 1 to 7.
    void SetSize(const wchar_t* sizeText);
    void SetHeading(int headingSize, int alignment)
    {
        htmlSize = headingSize;
        headingAlignment = alignment;
    }
    void StepSize(bool larger) { sizeStep += larger ? 1 : -1; }

    void ImportIntoDocument(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html);
    void ApplyFormat(CTavoWordDoc* document, CHtmlDoc* html);

    bool IsHeading() const { return htmlSize < 0; }
    // Null when the run has no CSS rule, or its rule no style.
    const CStyle* FindRuleStyle(const CTavoWordDoc& document, const CHtmlDoc* html) const;
    bool EndsHeading() const { return htmlSize == kHeadingEnd; }
    bool LeavesFontAlone() const { return EqualsNoCase(face, kDefaultFace); }

    CString face;
    COLORREF textColor = kNoColor;
    COLORREF backColor = kNoColor;
    int htmlSize = kNormalSize; // 1 to 7, or a heading
    int sizeStep = 0;           // +1 for BIG, -1 for SMALL
    bool bold = false;
    bool underline = false;
    UnderlineShape underlineShape = UnderlineShape::Solid; // counts only with the underline
    bool keepFormat = false;                               // BASEFONT: nothing is put back after the children
    bool italic = false;
    bool strike = false;
    bool subscript = false;
    bool superscript = false;
    int headingAlignment = kNoAlignment;
    int letterSpacing = 0; // percent of the font size
    // Set as it is converted: whether something follows it in its parent, and whether a heading's end comes just
    // before it. A heading's bottom margin is an empty line after its end, which the heading before it already gave.
    bool followed = false;
    bool afterHeading = false;

private:
    static void KeepColorAround(CTavoWordDoc& document, COLORREF around);
};

// The sizes of HTML font sizes 1 to 7, in points.
int HtmlFontSizePoints(int size);
// The step of BIG and SMALL in force: one counter outside tables and one inside.
void AdjustFontSizeStep(int delta);
int GetFontSizeStep();
