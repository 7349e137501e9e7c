#pragma once

#include "framework/core/Geometry.h"
#include "framework/core/Object.h"
#include "framework/core/String.h"

class CDC;
class CDrawContext;
class CRecordArchive;
class CTavoWordDoc;

// What a kept HTML tag shows, decided from its name and, for an input, its type.
enum class HtmlControlKind : int
{
    Unknown = -1,
    Other = 0, // form, map, script, marquee, ...
    Applet = 1,
    Embed = 2,
    InlineFrame = 3,
    Button = 4,
    CheckBox = 5,
    File = 6,
    Hidden = 7,
    ImageButton = 8,
    Password = 9,
    Radio = 10,
    Reset = 11,
    Submit = 12,
    Text = 13,
    Object = 14,
    Select = 15,
    TextArea = 16,
};

// The flags of a kept tag.
constexpr uint16_t kExtendTagEnd = 0x1;  // the end tag of a form tag
constexpr uint16_t kExtendTagForm = 0x2; // a tag that is kept apart from its end tag, such as FORM

// The border styles of a kept tag (BorderLineStyle).
enum class ExtendBorderStyle : int
{
    None = 0,
    Solid = 1,
    Dashed = 2,
    Dotted = 3,
    Double = 6,
};

struct HtmlTagAttribute
{
    CString name;
    CString value;
};

// An HTML element that the editor keeps as it is: a form control or an embedded object. It is drawn as a still
// picture of the control and written back as it came.
class CHtmlExtendTag : public CObject
{
public:
    static constexpr COLORREF kDefaultBorderColor = 0xB99D7F;
    static constexpr int kAlignUnset = -999999;
    // The attribute that carries the picture of an image input in the native record.
    static constexpr std::wstring_view kImageIdAttribute = L"tavo_input_image_id";

    CHtmlExtendTag() = default;
    CHtmlExtendTag(const CHtmlExtendTag&) = delete;
    CHtmlExtendTag& operator=(const CHtmlExtendTag&) = delete;
    ~CHtmlExtendTag() override;

    // A copy with its picture, colours, border and alignment. A picture of the document is used once more.
    std::unique_ptr<CHtmlExtendTag> Clone() const;
    // Gives back the use of the picture that Clone took, when the copy or its original is thrown away.
    void ReleaseCopiedPicture();

    // The picture of an image input, in the document's store; 0 for none.
    int GetPictureId() const { return m_pictureId; }
    void SetPictureId(int id) { m_pictureId = id; }
    // The document whose store holds the picture; the copies take a use of it there.
    void SetDocument(CTavoWordDoc* document) { m_document = document; }

    const std::optional<CString>& GetTagName() const { return m_tagName; }
    void SetTagName(const wchar_t* name);
    const std::optional<CString>& GetContent() const { return m_content; }
    void SetContent(const wchar_t* text);
    const std::vector<HtmlTagAttribute>& GetAttributes() const { return m_attributes; }
    void SetAttributes(std::vector<HtmlTagAttribute> attributes) { m_attributes = std::move(attributes); }
    // -1 when there is none; compared without case.
    int FindAttr(std::wstring_view name) const;
    // The last path element of "src"; empty without one.
    CString GetSrcFileName() const;

    uint16_t GetFlags() const { return m_flags; }
    void SetFlags(uint16_t flags) { m_flags = flags; }
    bool IsEndTag() const { return (m_flags & kExtendTagEnd) != 0; }

    HtmlControlKind GetKind() const { return m_kind; }
    void DetermineKind();
    void ParseSelectOptions();
    void ApplyStyleAttribute();
    const std::vector<CString>& GetOptionTexts() const { return m_optionTexts; }
    const std::vector<bool>& GetOptionSelected() const { return m_optionSelected; }

    COLORREF textColor = 0;
    int borderWidth = 1; // CSS pixels
    COLORREF borderColor = kDefaultBorderColor;
    int borderStyle = static_cast<int>(ExtendBorderStyle::None);
    int textAlign = kAlignUnset;

    // A still picture of the control. The rectangle is in page twips.
    void Draw(CDC& dc, const CRect& rect, const CDrawContext& context);

    void Serialize(CRecordArchive& archive);
    // With the header, the whole record; without it, the fixed part of the payload only.
    std::vector<uint8_t> BuildRecord(bool withHeader) const;

private:
    void ReadRecord(CRecordArchive& archive);
    void TakeImageIdAttribute();

    int m_pictureId = 0;
    CTavoWordDoc* m_document = nullptr;
    uint16_t m_flags = 0;
    std::optional<CString> m_tagName;
    std::optional<CString> m_content;
    std::vector<HtmlTagAttribute> m_attributes;
    HtmlControlKind m_kind = HtmlControlKind::Unknown;
    bool m_optionsParsed = false;
    std::vector<CString> m_optionTexts;
    std::vector<bool> m_optionSelected;
};

// The words of a CSS "border" value: the first style word, the first that begins with a digit as the width, and the
// first other word as the colour.
struct BorderWords
{
    bool none = false;
    std::optional<int> style;      // BorderLineStyle
    std::optional<int> width;      // CSS pixels
    std::optional<COLORREF> color; // kNoColor when the word names no colour
};
BorderWords ReadBorderWords(std::wstring_view value);

// The texts of the options of a selection list's markup: each option's label, else the text after it.
struct SelectOption
{
    CString text;
    bool selected = false;
};
std::vector<SelectOption> ReadSelectOptions(std::wstring_view markup);
