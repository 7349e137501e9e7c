#pragma once

#include "framework/core/Geometry.h"
#include "html/tree/HtmlElement.h"
#include "model/Units.h"

class CCaret;
class CFieldHyper;
class CFrame;
class CFrameList;
class CHtmlTextBuffer;
class CLine;

// The block element: a P or ADDRESS on reading, a paragraph of the document on writing. On import it converts its
// children at the end of the target frame, gives the paragraph that holds them its format and ends it.
class CHtmlParagraph : public CHtmlElement
{
public:
    static constexpr int kDefaultLineSpacing = 150;
    static constexpr int kDefaultLineHeight = -120; // percent
    // The gap that a P without margins of its own keeps from its neighbours, in pixels.
    static constexpr int kDefaultParagraphGap = 18;
    static constexpr int kMarginUnset = -1;

    CHtmlParagraph();
    ~CHtmlParagraph() override;

    void WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int reserved) override;

    void SetAlign(const wchar_t* text);
    // The texts of t:ls, t:lsu, t:sa, t:sb, t:oo, t:bi, t:bd and t:bc; null when absent.
    void SetSpacingAttributes(const wchar_t* ls, const wchar_t* lsu, const wchar_t* sa, const wchar_t* sb,
                              const wchar_t* oo, const wchar_t* bi, const wchar_t* bd, const wchar_t* bc);
    void ImportIntoDocument(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html);
    // The document's 1-based index of the paragraph's list; 0 when the document has none such and cannot make it.
    int ResolveListIndex(CTavoWordDoc& document) const;
    // A paragraph whose only content is one blank is not followed by a second break: true when that blank became the
    // paragraph end.
    static bool EndBlankParagraph(CTavoWordDoc* document, CCaret* caret);

    int alignment = -1;                  // an HtmlAlign code; -1 unset
    int lineHeight = kDefaultLineHeight; // negative: percent; positive: in the unit below
    int lineHeightUnit = 9;              // a CSS length unit
    int textIndent = 0;                  // pixels
    int leftMargin = 0;                  // pixels
    int rightMargin = 0;                 // pixels
    int topMargin = 0;                   // pixels; kMarginUnset while the reader has not set it
    int bottomMargin = 0;                // pixels
    int fontSize = 0;                    // points, for CSS em units
    int lineSpacingValue = kDefaultLineSpacing;
    int lineSpacingKind = 1; // 1 percent, 2 fixed, 0 other
    // Pixels. The export writes the space above (the paragraph's space before and the previous paragraph's space
    // after) as t:sa and the space below (its space after) as t:sb; the import reads t:sa into the space below and
    // t:sb into the space above.
    int spaceAbove = 0;
    int spaceBelow = 0;
    int wordSpacing = 0; // percent, from CSS
    int listNumber = 0;
    int listIndex = 0;
    int listLevel = 0;
    int numberCells = 0;
    // t:bt: the built-in list that the paragraph's list was made from, for a document that lacks the list; 0 none.
    int listTemplate = 0;
    COLORREF backgroundColor = kNoColor;
    std::uint8_t borderSides = 0; // bit 0 top, 1 bottom, 2 left, 3 right
    std::uint8_t borderStyle = 1;
    int borderWidth = 0; // twips
    COLORREF borderColor = kNoColor;
    bool lineHeightGiven = false;  // by a CSS line-height
    bool lineSpacingGiven = false; // by t:ls
    // t:sa or t:sb, which only the export writes: the spacing is the export's own. Where it writes neither, the
    // paragraph and the one before it have no space between them.
    bool writtenSpacing = false;
    // t:filler: the empty lines that the export adds so that a browser's page reaches below the lowest floating
    // object. They are the page's, not the document's: opened again they are left out.
    bool belowFrames = false;

    // ---- Export: the element of one paragraph of the document, filled from its lines

    void FillFromParagraph(CTavoWordDoc* document, CLine* first);
    // Two neighbouring boxed paragraphs make one box: the sides that a neighbour's border already draws go.
    std::uint8_t MergeBorderSides(CTavoWordDoc* document, CLine* line, std::uint8_t sides) const;
    // Appends the paragraph's content; returns the first line of the next paragraph, null at the end.
    CLine* ExportParagraph(CHtmlDoc* html, CTavoWordDoc* document, CLine* first);
    void ExportLine(CTavoWordDoc* document, CHtmlDoc* html, CLine* line);
    // A run of cells of one format from `start`; returns how many further cells it took.
    int ExportRun(CTavoWordDoc* document, CHtmlDoc* html, CLine& line, int start);
    bool ExportHyperlinkStart(CTavoWordDoc* document, CHtmlDoc* html, const CFieldHyper& field);
    // A character with a reference name, or from 128 to 255, is written as a reference: true then.
    static bool AppendCharEntity(CHtmlTextBuffer& text, wchar_t code);
    CString BuildAttributes(CTavoWordDoc* document, CHtmlDoc* html) const;
    CString FormatBorder() const;

    // The objects of the text.
    void ExportFrameList(CTavoWordDoc* document, CHtmlDoc* html, CFrameList& frames);
    void ExportFrame(CTavoWordDoc* document, CHtmlDoc* html, CFrame& frame);
    // A floating frame of the paragraph, or with `groupOrigin` a member of a group.
    void ExportAnchoredFrame(CTavoWordDoc* document, CHtmlDoc* html, CFrame& frame, const CPoint* groupOrigin);
    // A group inside another is written at its place in the other, given by the other's corner.
    void ExportGroup(CTavoWordDoc* document, CHtmlDoc* html, CFrame& frame, const CPoint* groupOrigin = nullptr);
    void ExportShape(CTavoWordDoc* document, CHtmlDoc* html, CFrame& frame, const CPoint* groupOrigin);
    void ExportExtendTag(CTavoWordDoc* document, CHtmlDoc* html, CFrame& frame);
    void ExportTable(CTavoWordDoc* document, CHtmlDoc* html, CFrame& frame);
    void ExportPicture(CTavoWordDoc* document, CHtmlDoc* html, CFrame& frame);

    bool spanOpen = false;             // a span reaches over a line end into the next line
    std::uint16_t lastFormat = 0xFFFF; // of the last cell of the previous line
    bool noLineHeight = false;         // an inline object was exported into the paragraph
};
