#pragma once

#include "framework/core/Object.h"
#include "model/text/TextPos.h"

// The values are the tags of the fields' records.
enum class FieldType : std::int32_t
{
    Plain = 28,
    Hyperlink = 43,
    Input = 58,
};

// The text of a field is being replaced: an input field that becomes empty does not get a blank.
inline bool g_bReplacingFieldText = false;

// What the text put into an input field is.
enum class FieldTextKind
{
    Entered,
    Prompt,
};

// A named run of text between a start marker and an end marker, both of which carry its id.
class CField : public CObject
{
public:
    // An unknown type gives a plain field.
    static std::unique_ptr<CField> CreateByType(FieldType type);
    virtual std::unique_ptr<CField> Clone() const;

    virtual FieldType GetType() const { return FieldType::Plain; }
    virtual bool IsLinkOrInput() const { return false; }
    virtual bool CanBreak() const { return true; }
    // The flags that all cells of the field share.
    virtual CellFlags GetCellFlags() const;

    int GetId() const { return m_id; }
    // CFieldList::Add sets the id.
    void SetId(int id) { m_id = id; }
    // Need not be unique. A field that is in a list is renamed with CFieldList::Rename.
    const CString& GetName() const { return m_name; }
    void SetName(std::wstring_view name) { m_name = name; }
    const CString& GetText() const { return m_text; }
    void SetText(std::wstring_view text) { m_text = text; }

    // Puts both markers into the text, with the field's text between them, as one undo step.
    bool InsertMarkers(CTavoWordDoc& document, const CTextPos& position, bool relayout);
    bool InsertText(const CTextPos& position, bool relayout, FieldTextKind kind);
    // Replaces the text of the field around the position by this one's.
    bool AttachToEnclosingField(CTavoWordDoc& document, const CTextPos& position, FieldTextKind kind);
    // For importers that meet the field's end later. Without undo; the caret's offset moves behind the marker.
    bool InsertStartMarker(CTavoWordDoc& document, const CTextPos& position);

    // The whole record, tag included.
    virtual void SerializeRecord(CRecordArchive& archive);

protected:
    // A start or an end marker of this field.
    CCharCell MakeMarker(CTavoWordDoc& document, int formatIndex, CellFlag end) const;
    // In the caret's format, without undo; the caret's offset moves behind it.
    bool InsertLoneMarker(CTavoWordDoc& document, const CTextPos& position, CellFlag end) const;

private:
    int m_id = 0;
    CString m_name;
    CString m_text;
};

enum class LinkKind : std::int32_t
{
    TopOfDocument,
    Bookmark,
    WebAddress,
    MailAddress,
    Memo,
};

// In the order of the hyperlink dialog's lists. Old documents store a target as its index.
inline constexpr const wchar_t* kLinkSchemes[] = {L"",     L"file", L"ftp", L"gopher", L"http", L"https",
                                                  L"news", L"nntp", L"tel", L"telnet", L"wais", L"mms"};
inline constexpr const wchar_t* kLinkTargets[] = {L"_blank", L"_parent", L"_self", L"_top"};
// What the link to a mail address begins with.
inline constexpr std::wstring_view kMailScheme = L"mailto:";
// The name that the editor gives its hyperlinks and memos.
inline constexpr wchar_t kHyperlinkFieldName[] = L"HyperLink";

// A hyperlink, on a run of text or on a frame.
class CFieldHyper : public CField
{
public:
    // With the configured default target.
    CFieldHyper();
    CFieldHyper(LinkKind kind, int frameId, std::wstring_view displayText, std::wstring_view link,
                std::wstring_view target = {});

    std::unique_ptr<CField> Clone() const override;
    FieldType GetType() const override { return FieldType::Hyperlink; }
    bool IsLinkOrInput() const override { return true; }
    CellFlags GetCellFlags() const override;

    // The display text becomes the field's text too.
    void SetValues(LinkKind kind, int frameId, std::wstring_view displayText, std::wstring_view link,
                   std::wstring_view target);
    LinkKind GetLinkKind() const { return m_linkKind; }
    bool IsMemo() const { return m_linkKind == LinkKind::Memo; }
    // 0 for a link in the text.
    int GetFrameId() const { return m_frameId; }
    void SetFrameId(int id) { m_frameId = id; }
    const CString& GetDisplayText() const { return m_displayText; }
    void SetDisplayText(std::wstring_view text) { m_displayText = text; }
    // A bookmark's name, an address, or the XML of a memo.
    const CString& GetLink() const { return m_link; }
    void SetLink(std::wstring_view link) { m_link = link; }
    const CString& GetTarget() const { return m_target; }

    bool ReplaceText(CTavoWordDoc& document, const CTextPos& position);
    // Closes a link that CFieldList::BeginField opened: the text since its start marker becomes its own.
    bool EndField(CTavoWordDoc& document, const CTextPos& position);

    void SerializeRecord(CRecordArchive& archive) override;

private:
    LinkKind m_linkKind = LinkKind::TopOfDocument;
    int m_frameId = 0;
    CString m_displayText;
    CString m_link;
    CString m_target;
};

enum class InputFieldFlag : std::uint16_t
{
    Protect = 0x1, // only the host can change the text
    Show = 0x2,    // it is shaded
    Deletable = 0x4,
};
DECLARE_FLAGS(InputFieldFlag);

// An input field: a slot of a form, which shows its direction as a prompt until it is filled.
class CFieldRecord : public CField
{
public:
    CFieldRecord() = default;
    // The field is deletable whatever the flags say, and its text is the direction.
    CFieldRecord(std::wstring_view name, std::wstring_view direction, Flags<InputFieldFlag> flags);

    std::unique_ptr<CField> Clone() const override;
    FieldType GetType() const override { return FieldType::Input; }
    bool IsLinkOrInput() const override { return true; }
    CellFlags GetCellFlags() const override;

    // Takes Protect and Show from the flags. With copyToText the direction becomes the field's text.
    void SetValues(std::wstring_view direction, Flags<InputFieldFlag> flags, bool copyToText);
    const CString& GetDirection() const { return m_direction; }
    Flags<InputFieldFlag> GetFlags() const { return m_flags; }
    void SetFlag(InputFieldFlag flag, bool on = true) { m_flags.Set(flag, on); }
    bool IsProtected() const { return m_flags.Has(InputFieldFlag::Protect); }
    bool IsShown() const { return m_flags.Has(InputFieldFlag::Show); }
    bool IsDeletable() const { return m_flags.Has(InputFieldFlag::Deletable); }

    void SerializeRecord(CRecordArchive& archive) override;

private:
    Flags<InputFieldFlag> m_flags = InputFieldFlag::Show | InputFieldFlag::Deletable;
    CString m_direction;
};
