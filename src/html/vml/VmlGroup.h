#pragma once

#include "framework/core/Geometry.h"
#include "html/css/CssValues.h"
#include "html/tree/HtmlElement.h"
#include "html/vml/VmlElement.h"

// One v:group: VML shapes, pictures and text boxes that make one grouped drawing. While it is read and while its
// members are converted it is the top of the group stack (g_vmlGroupTop), and the bare numbers of its members'
// lengths are coordinates of its space. Lengths are twips.
class CVmlGroupElement : public CHtmlElement
{
public:
    CVmlGroupElement() : CHtmlElement(HtmlElementKind::VmlGroup) {}

    // The values of id, coordorigin, coordsize, style, t:anchor and t:ra, each null when absent.
    void SetAttributes(const wchar_t* id, const wchar_t* coordOrigin, const wchar_t* coordSize, const wchar_t* style,
                       const wchar_t* anchor, const wchar_t* ra);

    // The import: makes one group frame of the frames that the members make.
    void Convert(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html, CHtmlElement* parent);
    void ComputePlacement(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html, CVmlGroupElement* group);
    // The export. `origin` is the top-left corner of the enclosing group frame, for a nested group.
    void FromFrame(CTavoWordDoc* document, CFrame* groupFrame, const POINT* origin);
    // The attributes of the start tag.
    CString StyleText() const;
    void WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int reserved) override;

    // What the lengths of the members are measured in.
    CssCoordSpace GetCoordSpace() const;
    // The frames that the members made, to be grouped; not owned.
    std::vector<CFrame*>& GetFrames() { return m_frames; }

    bool isInline = false; // anchored as a character of the text
    uint8_t wrapMode = 0;  // WrapMode; written as t:ra
    int zIndex = -1;
    int frameId = -1;
    CPoint coordOrigin;
    CSize coordSize{1000, 1000};
    CRect rect{-1, -1, -1, -1}; // a side that the style does not give is -1
    bool nested = false;
    bool behindText = false;
    int verticalAlign = 0;
    int width = -1; // -1 not given; another negative value is a percentage
    int height = -1;
    int marginLeft = -1;
    int marginTop = -1;
    VmlPosition position = VmlPosition::None;
    int floatSide = 0; // 1 left, 2 right
    bool leftGiven = false;
    // The group below this one on the stack; not owned.
    CVmlGroupElement* next = nullptr;

private:
    std::vector<CFrame*> m_frames;
};

// The group that is read or converted at the moment, and the one below it afterwards.
class CVmlGroupScope
{
public:
    explicit CVmlGroupScope(CVmlGroupElement& group);
    ~CVmlGroupScope();
    CVmlGroupScope(const CVmlGroupScope&) = delete;
    CVmlGroupScope& operator=(const CVmlGroupScope&) = delete;

private:
    CVmlGroupElement* m_previous;
};
