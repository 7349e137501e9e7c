#pragma once

#include "framework/core/Geometry.h"
#include "html/tree/HtmlElement.h"
#include "model/Units.h"

class CLineList;

// A DIV or SPAN with a box of its own: position, size, z-order, padding, background and border. On import it flows its
// children into the text or puts them into a text box; on export it carries a text box, a floating picture, a table or
// a kept tag.
class CHtmlLayer : public CHtmlElement
{
public:
    static constexpr int kUnset = -1;
    static constexpr int kSizeUnset = -999999;
    static constexpr int kOffsetUnset = -100000000;
    // An offset below kOffsetUnset is a percentage p stored as p + kPercentBase.
    static constexpr int kPercentBase = -150000000;

    enum class Placement : int
    {
        InFlow = 0,
        PositionedOnly = 1,
        LeftOnly = 2,
        TopOnly = 3,
        LeftAndTop = 4,
    };

    explicit CHtmlLayer(bool isDiv);

    // The export. Returns the frame's lines when it holds text.
    CLineList* FillFromFrame(CTavoWordDoc* document, CFrame& frame, const CPoint* groupOrigin, bool noBoxStyle,
                             int zOrder);
    void WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int reserved) override;
    CString BuildAttributes() const;

    // The import.
    void ReadStyle(CTavoWordDoc* document, CHtmlDoc* html, const wchar_t* alignText, const wchar_t* nameText,
                   const wchar_t* styleText);
    // The position, float, size, offsets and display of the element's CSS class rule, where it gives them.
    void ApplyClassRule(CTavoWordDoc* document, CHtmlDoc* html);
    void InsertIntoDocument(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html);
    // Whether the import put the children into the text around the layer rather than into a box of their own.
    bool FlowsIntoTextAround() const;
    // Twips, or a negated percentage.
    int GetDeclaredWidth() const override;
    int GetDeclaredHeight() const override;

    // The number of the next layer that the export writes; each export starts it at 0.
    static int& NextLayerNumber();

    CString name;
    int alignment = kUnset;
    int layerNumber = kUnset;
    int left = kUnset; // twips, in a group
    int top = kUnset;
    int marginLeft = kUnset; // pixels on export, twips on import
    int marginTop = kUnset;
    int width = kSizeUnset;
    int height = kSizeUnset;
    int zIndex = kUnset;
    int borderStyle = kUnset; // 0 none, 1 solid, 2 dashed, 3 dotted
    int borderWidth = kUnset;
    int wrapMode = 0;
    COLORREF backgroundColor = kNoColor;
    COLORREF borderColor = kNoColor;
    bool hasBoxStyle = false;
    bool isDiv;
    bool underBasic = false;
    int paddingLeft = kUnset;
    int paddingRight = kUnset;
    int paddingTop = kUnset;
    int paddingBottom = kUnset;
    bool grouped = false;
    int position = 0; // 1 static, 2 absolute, 3 relative, 4 fixed
    int floatSide = 0;
    int cssLeft = kOffsetUnset;
    int cssTop = kOffsetUnset;
    int cssRight = kOffsetUnset;
    int cssBottom = kOffsetUnset;
    Placement placement = Placement::InFlow;
};
