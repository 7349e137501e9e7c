#pragma once

#include "framework/core/String.h"
#include "html/reader/HtmlAttributes.h"
#include "html/reader/HtmlTagTable.h"
#include "html/tree/HtmlElement.h"
#include "html/tree/HtmlTextBuffer.h"
#include "model/Units.h"

class CCssBoxArray;
class CCssRuleArray;
class CFrameList;
class CHtmlMemFile;
class CHtmlTable;
class CLine;
class CLineList;
class CTavoWordDoc;
class CVmlElement;
class CVmlGroupElement;
class CVmlShapeTypeElement;

// Release the CSS stores; the CSS code, which defines the stores, defines them.
struct CCssRuleArrayDeleter
{
    void operator()(CCssRuleArray* rules) const;
};
struct CCssBoxArrayDeleter
{
    void operator()(CCssBoxArray* boxes) const;
};

// The HTML document context: the root of a page's element tree, and what belongs to the page as a whole. The reader
// builds the tree from the tokenizer's events; the import turns it into the document; the export builds a tree under a
// fresh context and writes it.
class CHtmlDoc : public CHtmlElement
{
public:
    // The text modes: collapsing white space, or keeping it inside pre.
    static constexpr HtmlTagId kNormalText = HtmlTagId::None;
    static constexpr HtmlTagId kPreformattedText = HtmlTagId::Pre;
    // The handler value of a text element that holds style sheet text.
    static constexpr int kStyleTextHandler = -2;
    // The previous text character after the end of a hyperlink: a following blank is kept.
    static constexpr wchar_t kAfterHyperlink = 0xFFFF;
    // The extent that percentages of the page's elements are resolved against, in twips.
    static constexpr int kPageWidth = 11906;
    static constexpr int kPageHeight = 8419;

    CHtmlDoc();
    ~CHtmlDoc() override;

    // Refuses a title: its text is gathered outside the tree.
    bool AddChild(std::unique_ptr<CHtmlElement>& child) override;
    // The whole page.
    void WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int reserved) override;

    // ---- Entry points of the editor

    // Turns the tree into content at the caret of a document that is in web layout.
    bool ImportIntoDocument(CTavoWordDoc& document);
    // Converts the tree at the caret; false when the caret has no line or the line is in no frame.
    bool ConvertToDocument(CTavoWordDoc* document);
    // Builds the tree from a document that is in web layout, or, leaving the document as it is, from the given lines or
    // frames. Picture files are named after `path`. False when there is nothing to export.
    bool BuildFromDocument(CTavoWordDoc& document, const CString& path, CLineList* lines = nullptr,
                           CFrameList* frames = nullptr);
    // The whole page.
    void WriteHtml(CHtmlMemFile& out, CTavoWordDoc& document);

    // ---- Parse events, from the tokenizer. `document` is passed on to the handlers; it may be null.

    virtual void OnText(wchar_t unit);
    virtual void OnStartTag(CTavoWordDoc* document, HtmlTagId tag, const CHtmlAttributes& attributes);
    virtual void OnEndTag(CTavoWordDoc* document, HtmlTagId tag);
    // `tagText` is the text of the tag after its name.
    virtual void OnRawTag(CTavoWordDoc* document, HtmlTagId tag, std::wstring_view tagText, bool endEvent, bool isEnd);
    // The gathered content of a raw container or script, for the open kept tag.
    virtual void SetRawContent(std::wstring_view content);
    // Appends a text run of the characters to the current element, which stays current.
    virtual void AddTextElement(CTavoWordDoc* document, const CHtmlTextBuffer& text);
    void FlushText(CTavoWordDoc* document);
    // At the end of the text: every element still open receives its end tag.
    void CloseOpenElements(CTavoWordDoc* document);
    // Text that the tokenizer gives back whole, such as an end tag inside literal content.
    virtual void AppendPendingText(std::wstring_view text) { m_pendingText.AppendString(text); }
    const CHtmlTextBuffer& GetPendingText() const { return m_pendingText; }

    // ---- Tree building

    // Adds the element to the current element, which stays current; the element's parent becomes the current element
    // also when the current element refuses it (it is then kept aside, outside the tree). Null when there is no current
    // element.
    CHtmlElement* Append(std::unique_ptr<CHtmlElement> element);
    // Appends and makes the element current.
    CHtmlElement* Open(std::unique_ptr<CHtmlElement> element);
    // The implied closing of HTML: true when the current element was of the kind and is now closed; false when an open
    // ancestor of the kind (not behind a table, row or cell) was only marked closed, or when there was none.
    bool CloseKind(CTavoWordDoc* document, HtmlElementKind kind);
    CHtmlElement* GetCurrent() const { return m_current; }
    void SetCurrent(CHtmlElement* element) { m_current = element; }
    // The shape type with the id, a leading "#" left out; null when none has it. Defined with the shape type.
    CVmlShapeTypeElement* FindShapeType(std::wstring_view id) const;
    void AddShapeType(CVmlShapeTypeElement* shapeType) { m_shapeTypes.push_back(shapeType); }
    const std::vector<CVmlShapeTypeElement*>& GetShapeTypes() const { return m_shapeTypes; }

    HtmlTagId GetTextMode() const { return m_textMode; }
    void SetTextMode(HtmlTagId mode) { m_textMode = mode; }
    HtmlTagId GetSavedTextMode() const { return m_savedTextMode; }
    void SetSavedTextMode(HtmlTagId mode) { m_savedTextMode = mode; }
    wchar_t GetPreviousTextChar() const { return m_previousTextChar; }

    // Gives the caller an element of the tree, or one kept aside, taking it out; null when the context has no such
    // element.
    std::unique_ptr<CHtmlElement> TakeElement(CHtmlElement* element);
    // The current element or its nearest ancestor of the kind; null when none is open.
    CHtmlElement* FindOpen(HtmlElementKind kind) const;

    // ---- Handlers of the elements that other parts of the reader make. Each creates and opens or appends its
    // element; the texts are attribute values, null when absent.

    // A: the hyperlink record and its start marker; the end appends the end marker.
    void OnHyperlinkStart(CTavoWordDoc* document, const wchar_t* href, const wchar_t* name, const wchar_t* rel,
                          const wchar_t* rev, const wchar_t* target, const wchar_t* title, const wchar_t* classText,
                          const wchar_t* idText, const wchar_t* style = nullptr);
    void OnHyperlinkEnd(CTavoWordDoc* document);
    // B, CITE, DFN, EM, I, STRONG, U and BLOCKQUOTE switched on or off.
    void OnFormatToggle(CTavoWordDoc* document, HtmlTagId tag, bool on);
    void OnCenterStart(CTavoWordDoc* document);
    // DIV and SPAN.
    void OnLayerStart(CTavoWordDoc* document, HtmlTagId tag, const wchar_t* align, const wchar_t* classText,
                      const wchar_t* idText, const wchar_t* style);
    void OnHorzRule(CTavoWordDoc* document, const wchar_t* align, const wchar_t* color, bool noshade,
                    const wchar_t* size, const wchar_t* width);
    // IMG and IMAGE, with the attributes of the img list.
    void OnImage(CTavoWordDoc* document, HtmlTagId tag, const CHtmlAttributes& attributes);
    void OnOptionStart(CTavoWordDoc* document, bool selected);
    // Opens the style sheet element; at its end the sheet is read into the rules.
    void OnStyleStart(CTavoWordDoc* document);
    void ParseStyleSheetElement(CTavoWordDoc* document, CHtmlElement& styleElement);
    // Opens a kept form control or embedded object made from the text of its tag; `isEnd` marks the end of a form or
    // another tag whose end is kept too.
    void OnExtendTag(CTavoWordDoc* document, HtmlTagId tag, std::wstring_view tagText, bool isEnd);
    // The gathered content of a kept tag.
    void SetExtendContent(CHtmlElement& element, std::wstring_view content);
    // VML: a group (pushed on the group stack), a shape of the tag's kind, a shape type, a shadow, fill or picture of
    // the current shape, and the o:extrusion and w:wrap that change the current shape. The attributes are the tag's.
    void OnVmlGroupStart(CTavoWordDoc* document, const CHtmlAttributes& attributes);
    void OnVmlGroupEnd(CTavoWordDoc* document);
    void OnVmlShapeStart(CTavoWordDoc* document, HtmlTagId tag, const CHtmlAttributes& attributes);
    void OnVmlShapeTypeStart(CTavoWordDoc* document, const CHtmlAttributes& attributes);
    void OnVmlChild(CTavoWordDoc* document, HtmlTagId tag, const CHtmlAttributes& attributes);
    void OnVmlModifier(CTavoWordDoc* document, HtmlTagId tag, const CHtmlAttributes& attributes);

    // ---- Tables while parsing. The texts are attribute values, null when absent.

    void StartTable(CTavoWordDoc* document, HtmlTagId tag, const wchar_t* align, const wchar_t* background,
                    const wchar_t* bgcolor, const wchar_t* bordercolor, const wchar_t* bordercolordark,
                    const wchar_t* bordercolorlight, const wchar_t* cellspacing, const wchar_t* cellpadding,
                    const wchar_t* frame, const wchar_t* height, const wchar_t* style, const wchar_t* width,
                    const wchar_t* cols, const wchar_t* border, const wchar_t* classText, const wchar_t* idText);
    void EndTable(CTavoWordDoc* document);
    void StartRow(CTavoWordDoc* document, HtmlTagId tag, const wchar_t* align, const wchar_t* bgcolor,
                  const wchar_t* bordercolor, const wchar_t* valign, const wchar_t* height, const wchar_t* style,
                  bool hideZeroHeight);
    void EndRow(CTavoWordDoc* document);
    void StartCell(CTavoWordDoc* document, HtmlTagId tag, const wchar_t* align, const wchar_t* background,
                   const wchar_t* bgcolor, const wchar_t* bordercolor, const wchar_t* colspan, const wchar_t* rowspan,
                   const wchar_t* valign, const wchar_t* width, const wchar_t* height, const wchar_t* classText,
                   const wchar_t* idText, const wchar_t* style, bool nowrap);
    void EndCell(CTavoWordDoc* document);
    void AddColumn(CTavoWordDoc* document, HtmlTagId tag, const wchar_t* align, const wchar_t* span,
                   const wchar_t* valign, const wchar_t* width);
    CHtmlTable* TopTable() const { return m_tableStack.empty() ? nullptr : m_tableStack.back(); }
    void PushTable(CHtmlTable* table) { m_tableStack.push_back(table); }
    void PopTable()
    {
        if (!m_tableStack.empty())
            m_tableStack.pop_back();
    }
    int GetTableDepth() const { return static_cast<int>(m_tableStack.size()); }
    // The next column of the current row, counted while below the declared columns of the innermost table.
    int columnCounter = 0;

    // ---- Lists, title, link, sound and frames; `tag` is stored as the handler value

    void OnUlStart(CTavoWordDoc* document, int tag, const wchar_t* type);
    void OnOlStart(CTavoWordDoc* document, int tag, const wchar_t* type);
    void OnDlStart(CTavoWordDoc* document, int tag);
    void OnLiStart(CTavoWordDoc* document, int tag, const wchar_t* type);
    void OnDtStart(CTavoWordDoc* document, int tag);
    void OnDdStart(CTavoWordDoc* document, int tag);
    void OnListEnd(CTavoWordDoc* document);
    void OnListItemEnd(CTavoWordDoc* document);
    void OnTitleStart(int tag);
    void OnTitleEnd(CTavoWordDoc* document);
    void OnLink(CTavoWordDoc* document, int tag, const wchar_t* href, const wchar_t* rel);
    void OnBgSound(CTavoWordDoc* document, int tag, const wchar_t* src, const wchar_t* loop);
    void OnFrame(CTavoWordDoc* document, int tag, const wchar_t* name, const wchar_t* src, const wchar_t* scrolling);
    void OnFramesetStart(CTavoWordDoc* document, int tag, const wchar_t* cols, const wchar_t* rows,
                         const wchar_t* border, const wchar_t* bordercolor);
    void OnFramesetEnd(CTavoWordDoc* document);

    // ---- CSS

    // Resolves the style entry of the element from its class, id and tag name.
    void ApplyClassStyles(CTavoWordDoc* document, CHtmlElement* target, const wchar_t* classText, const wchar_t* idText,
                          const wchar_t* tagName);
    int CreateCombinedRule(CTavoWordDoc* document, int idRule, int classRule, int tagRule);
    // The document style of a style entry; -1 when there is none.
    int GetRuleStyleId(int styleEntry) const;
    // The stores, made when first asked for.
    CCssRuleArray& GetCssRules();
    CCssBoxArray& GetCssBoxes();
    CCssRuleArray* FindCssRules() const { return m_cssRules.get(); }
    CCssBoxArray* FindCssBoxes() const { return m_cssBoxes.get(); }

    // ---- Hyperlinks: the records of the page's A elements

    // Takes the record and gives its index.
    int AddHyperlink(std::unique_ptr<CHtmlElement> record);
    int GetHyperlinkCount() const { return static_cast<int>(m_hyperlinks.size()); }
    // Null outside the list.
    CHtmlElement* GetHyperlink(int index) const;
    int GetLastHyperlinkIndex() const { return GetHyperlinkCount() - 1; }
    int currentHyperlink = -1;

    // ---- Export

    void ExportLineList(CTavoWordDoc* document, CLine* first);
    bool AppendLineBreak();
    CString BodyAttributes(CTavoWordDoc* document);
    // The page head: META elements and the style block.
    void WriteHead(CHtmlMemFile& out, CTavoWordDoc& document);
    // The rules of edition 4 for the most used formats.
    void WriteDefaultRules(CHtmlMemFile& out, CTavoWordDoc& document);
    // The frames of a selection; a lone table goes directly under the body.
    bool ExportFrames(CTavoWordDoc& document, CFrameList& frames);

    // ---- The page

    int bodyLeftMargin = 0; // pixels; the body tag gives 8 when it lacks the attribute
    int bodyTopMargin = 0;
    CString backgroundAddress;
    CString charset = L"euc-kr";
    COLORREF backgroundColor = kNoColor;
    COLORREF textColor = kNoColor;
    COLORREF linkColor = 0xFF0000;
    // The picture-store entry of the background picture, for the export.
    int backgroundPicture = 0;

    // Export state: most-used formats, the default size (1/20 pt) and family, line height, the top and bottom margins
    // of paragraphs (pixels) and the count of top-level blocks.
    int mostUsedCharFormat = 0;
    int mostUsedParaFormat = 0;
    int defaultSize = 0;
    int lineHeight = 0;
    int paragraphTopMargin = 0;
    int paragraphBottomMargin = 0;
    int blockCount = 0;
    CString defaultFontFamily;
    // While the tree is built: the first of the empty lines added below the lowest floating object; not owned.
    const CLine* fillerStart = nullptr;

    // The VML element that o:extrusion and w:wrap change; not owned.
    CVmlElement* currentVmlElement = nullptr;
    // The default borders of cells from the style sheets, -1 while not given.
    std::array<int, 8> defaultCellBorders{-1, -1, -1, -1, -1, -1, -1, -1};

private:
    void ApplyTextRule(CTavoWordDoc* document, HtmlTagId tag, bool isEnd);
    // Counts the open elements whose text a browser sets in its fixed-pitch face.
    void TrackFixedPitch(HtmlTagId tag, bool isEnd);
    // Counts a start tag's paragraph against the input budget.
    void CountTag(HtmlTagId tag);
    void StartTagAction(CTavoWordDoc* document, HtmlTagId tag, const CHtmlAttributes& attributes);
    void EndTagAction(CTavoWordDoc* document, HtmlTagId tag);
    void RawTagAction(CTavoWordDoc* document, HtmlTagId tag, std::wstring_view tagText, bool isEnd);
    void StartParagraph(CTavoWordDoc* document, const CHtmlAttributes& attributes);
    void StartAddress(CTavoWordDoc* document, const CHtmlAttributes& attributes);
    void StartFontRun(CTavoWordDoc* document, HtmlTagId tag, const CHtmlAttributes& attributes);
    void StartHeading(CTavoWordDoc* document, HtmlTagId tag, const CHtmlAttributes& attributes);
    void EndHeading(CTavoWordDoc* document);
    void StartTableTag(CTavoWordDoc* document, HtmlTagId tag, const CHtmlAttributes& attributes);
    void ReadBody(const CHtmlAttributes& attributes);
    void ReadMeta(const CHtmlAttributes& attributes);
    void EndStyle(CTavoWordDoc* document);
    // The element that receives a new child: the current one, or, past the depth limit, its nearest ancestor within it.
    CHtmlElement* GetInsertionParent() const;

    std::unique_ptr<CCssRuleArray, CCssRuleArrayDeleter> m_cssRules;
    std::unique_ptr<CCssBoxArray, CCssBoxArrayDeleter> m_cssBoxes;
    std::vector<std::unique_ptr<CHtmlElement>> m_hyperlinks;
    std::vector<CVmlShapeTypeElement*> m_shapeTypes; // elements of the tree
    std::vector<CHtmlTable*> m_tableStack;           // innermost last; elements of the tree
    // Elements that their parent refused: they gather content while open and are dropped with the context.
    std::vector<std::unique_ptr<CHtmlElement>> m_refused;
    CHtmlElement* m_current = this;
    size_t m_blockCount = 0;
    wchar_t m_previousTextChar = 0;
    HtmlTagId m_textMode = kNormalText;
    // A PRE or XMP block has begun and holds no text yet.
    bool m_preformattedBlockOpen = false;
    // How many CODE, KBD, SAMP and TT elements are open around the text.
    int m_fixedPitchDepth = 0;
    HtmlTagId m_savedTextMode = kNormalText;
    CHtmlTextBuffer m_pendingText;
    // The last anchor began a link, which its end tag ends; an anchor without an address makes none.
    bool m_linkOpen = false;
};

// The VML group innermost open while a page is read; each group links to the one below it.
inline CVmlGroupElement* g_vmlGroupTop = nullptr;
