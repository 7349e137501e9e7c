#pragma once

#include "framework/core/Geometry.h"
#include "html/reader/HtmlTagTable.h"
#include "html/tree/HtmlElement.h"

class CHtmlExtendTag;

// A form control, an embedded object or another tag that the editor keeps as markup: FORM and its kin, INPUT, SELECT,
// TEXTAREA, OBJECT, APPLET, EMBED, IFRAME, MAP, SCRIPT and the literal containers. The import makes an inline frame of
// it, sized like the control that a browser shows; the export fills it from such a frame and writes it back.
class CHtmlExtendElement : public CHtmlElement
{
public:
    static constexpr int kUnset = -999999;
    // An image input whose picture does not load, in pixels.
    static constexpr CSize kMissingPictureSize{28, 30};

    explicit CHtmlExtendElement(HtmlTagId tag);

    // The tag, its attributes, its kept content and its end tag; a form tag writes only its own tag.
    void WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int reserved) override;

    // Splits the text of the tag after its name into the attributes.
    void SetRawAttributes(std::wstring_view text);
    // Without the double quotes at its ends; empty outside the attributes.
    CString GetAttrValue(int index) const;
    // Compared without case; -1 when absent.
    int FindAttr(std::wstring_view name) const;
    // Colour, alignment, border, size and visibility from the element's CSS style entry.
    void ApplyClassStyle(CTavoWordDoc* document, CHtmlDoc* html);
    // Places the control at the caret as an inline frame; false when nothing was placed.
    bool ImportIntoDocument(CTavoWordDoc* document, CFrame* target);
    // The export: the tag, the attributes, the content and the size of a kept tag's frame (pixels).
    void FillFromTag(const CHtmlExtendTag& tag, CSize pixels);
    CString BuildAttributeText(CTavoWordDoc* document) const;

    HtmlTagId GetTagId() const { return m_tagId; }
    const CString& GetTagName() const { return m_tagName; }
    bool IsFormTag() const { return formTag; }

    std::vector<CString> attributeNames;
    std::vector<CString> attributeValues;
    int width = 1; // CSS pixels; a negative value is a percentage
    int height = 1;
    CString content;
    bool formTag = false;
    bool endTag = false;
    // From the CSS class; kUnset while not given.
    int classColor = kUnset;
    int classAlign = kUnset;
    int classBorderStyle = kUnset;
    int classBorderWidth = kUnset;
    int classBorderColor = kUnset;
    int classWidth = kUnset;
    int classHeight = kUnset;

    // What the style attribute and the class give; kUnset where neither does.
    struct ControlLook
    {
        int width = kUnset;
        int height = kUnset;
        int visible = kUnset;
        int textColor = kUnset;
        int borderStyle = kUnset;
        int borderWidth = kUnset;
        int borderColor = kUnset;
        int align = kUnset;
    };

    // The picture of an image input, and its size in pixels; the placeholder's while none is loaded.
    struct InputPicture
    {
        int id = 0;
        CSize size = kMissingPictureSize;
    };
    // The size in pixels that a browser gives the control, before the style has its say. An image input loads its
    // picture into the document's store.
    CSize MeasureControl(CTavoWordDoc& document, InputPicture& picture) const;

private:
    CSize InitialSize() const;
    bool IsPlaced(CTavoWordDoc* document, CFrame* target) const;
    ControlLook ReadLook() const;
    // A count of characters or rows that the attribute gives; `fallback` when it is absent or below 1.
    int CountAttr(std::wstring_view name, int fallback) const;
    CSize MeasureInput(CTavoWordDoc& document, const CString& type, InputPicture& picture) const;
    std::unique_ptr<CHtmlExtendTag> MakeTag(CTavoWordDoc* document, const ControlLook& look, int pictureId) const;

    HtmlTagId m_tagId;
    CString m_tagName;
};

// An OPTION outside a SELECT. It takes only text, and the import leaves it out.
class COptionElement : public CHtmlElement
{
public:
    COptionElement() : CHtmlElement(HtmlElementKind::Option) {}

    bool AddChild(std::unique_ptr<CHtmlElement>& child) override;

    bool selected = false;
};

// The counter of the hidden areas that wrap embedded objects; it lives as long as the module.
inline int g_dummyAreaCounter = 0;
// The script that the hidden areas call; a page that includes it does not bring it into the document.
constexpr std::wstring_view kDummyAreaScript = L"skriv_dummy_area.js";
