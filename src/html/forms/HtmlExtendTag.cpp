#include "html/forms/HtmlExtendTag.h"

#include "document/TavoWordDoc.h"
#include "framework/core/ByteReader.h"
#include "framework/core/ByteWriter.h"
#include "html/css/CssValues.h"
#include "html/reader/MarkupSegment.h"
#include "html/tree/HtmlUnits.h"
#include "imaging/store/PictureStore.h"
#include "model/record/RecordArchive.h"
#include "model/util/Charset.h"

namespace
{
// The fixed part of the record: flags, attribute count, name length, content length and attribute block length.
constexpr int kFixedPartSize = 12;
constexpr size_t kMaxShortLength = 0xFFFF;

struct KindName
{
    std::wstring_view name;
    HtmlControlKind kind;
};

constexpr KindName kTagKinds[] = {
    {L"OBJECT", HtmlControlKind::Object}, {L"EMBED", HtmlControlKind::Embed},
    {L"APPLET", HtmlControlKind::Applet}, {L"iframe", HtmlControlKind::InlineFrame},
    {L"select", HtmlControlKind::Select}, {L"textarea", HtmlControlKind::TextArea},
};

constexpr KindName kInputKinds[] = {
    {L"button", HtmlControlKind::Button},     {L"password", HtmlControlKind::Password},
    {L"checkbox", HtmlControlKind::CheckBox}, {L"radio", HtmlControlKind::Radio},
    {L"submit", HtmlControlKind::Submit},     {L"reset", HtmlControlKind::Reset},
    {L"file", HtmlControlKind::File},         {L"hidden", HtmlControlKind::Hidden},
    {L"image", HtmlControlKind::ImageButton},
};

size_t ByteLength(const std::optional<CString>& text)
{
    return text ? static_cast<size_t>(text->GetLength()) * sizeof(wchar_t) : 0;
}

size_t ByteLength(const CString& text)
{
    return static_cast<size_t>(text.GetLength()) * sizeof(wchar_t);
}

// A text that reads back from a 16-bit byte length: whole characters up to 65534 bytes.
CString FitShort(const CString& text)
{
    constexpr int kMaxUnits = static_cast<int>(kMaxShortLength / sizeof(wchar_t));
    return text.Left(kMaxUnits);
}

// The attributes that the record carries: those that fit its 16-bit block, and the picture of an image input.
std::vector<HtmlTagAttribute> RecordAttributes(const std::vector<HtmlTagAttribute>& attributes, int pictureId)
{
    std::vector<HtmlTagAttribute> kept;
    std::vector<HtmlTagAttribute> all = attributes;
    if (pictureId > 0)
        all.push_back({CString(CHtmlExtendTag::kImageIdAttribute), CString::FromInt(pictureId)});
    size_t blockSize = 0;
    for (HtmlTagAttribute& attribute : all)
    {
        const size_t size = 4 + ByteLength(attribute.name) + ByteLength(attribute.value);
        if (ByteLength(attribute.name) > kMaxShortLength || ByteLength(attribute.value) > kMaxShortLength ||
            blockSize + size > kMaxShortLength)
            continue;
        blockSize += size;
        kept.push_back(std::move(attribute));
    }
    return kept;
}

CString DecodeText(ByteSpan bytes, bool unicode)
{
    if (unicode)
        return CByteReader(bytes).ReadUtf16(bytes.size() / sizeof(wchar_t));
    return Cp949ToString(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
} // namespace

CHtmlExtendTag::~CHtmlExtendTag() = default;

std::unique_ptr<CHtmlExtendTag> CHtmlExtendTag::Clone() const
{
    auto copy = std::make_unique<CHtmlExtendTag>();
    copy->m_tagName = m_tagName;
    copy->m_flags = m_flags;
    copy->m_attributes = m_attributes;
    copy->m_content = m_content;
    copy->m_kind = m_kind;
    copy->textColor = textColor;
    copy->borderWidth = borderWidth;
    copy->borderColor = borderColor;
    copy->borderStyle = borderStyle;
    copy->textAlign = textAlign;
    copy->m_document = m_document;
    copy->m_pictureId = m_pictureId;
    if (m_pictureId > 0 && m_document)
    {
        if (CPictureEntry* entry = m_document->GetPictures().FindById(m_pictureId))
            entry->AddUse(PictureUse::Document);
    }
    return copy;
}

void CHtmlExtendTag::ReleaseCopiedPicture()
{
    if (m_pictureId > 0 && m_document)
        m_document->GetPictures().Release(m_pictureId, PictureUse::Document);
}

void CHtmlExtendTag::SetTagName(const wchar_t* name)
{
    m_tagName = name ? std::optional<CString>(name) : std::nullopt;
}

void CHtmlExtendTag::SetContent(const wchar_t* text)
{
    m_content = text ? std::optional<CString>(text) : std::nullopt;
}

int CHtmlExtendTag::FindAttr(std::wstring_view name) const
{
    for (int index = 0; index < static_cast<int>(m_attributes.size()); ++index)
    {
        if (EqualsNoCase(m_attributes[index].name, name))
            return index;
    }
    return -1;
}

CString CHtmlExtendTag::GetSrcFileName() const
{
    const int index = FindAttr(L"src");
    if (index < 0)
        return {};
    const CString& source = m_attributes[index].value;
    const int slash = std::max(source.ReverseFind(L'\\'), source.ReverseFind(L'/'));
    return source.Mid(slash + 1);
}

void CHtmlExtendTag::DetermineKind()
{
    m_kind = HtmlControlKind::Other;
    if (!m_tagName)
        return;
    for (const KindName& entry : kTagKinds)
    {
        if (EqualsNoCase(*m_tagName, entry.name))
        {
            m_kind = entry.kind;
            if (m_kind == HtmlControlKind::Select)
            {
                ParseSelectOptions();
                m_optionsParsed = true;
            }
            return;
        }
    }
    if (!EqualsNoCase(*m_tagName, L"input"))
        return;
    const int type = FindAttr(L"type");
    m_kind = HtmlControlKind::Text;
    if (type < 0)
        return;
    for (const KindName& entry : kInputKinds)
    {
        if (EqualsNoCase(m_attributes[type].value, entry.name))
            m_kind = entry.kind;
    }
}

std::vector<SelectOption> ReadSelectOptions(std::wstring_view markup)
{
    CMarkupSegment root;
    root.Parse(markup);
    std::vector<SelectOption> options;
    for (size_t index = 0; index < root.children.size(); ++index)
    {
        const CMarkupSegment& segment = *root.children[index];
        if (segment.kind != MarkupSegmentKind::StartTag || !EqualsNoCase(segment.name, L"option"))
            continue;
        SelectOption option;
        option.selected = segment.FindAttr(L"selected") >= 0;
        if (const int label = segment.FindAttr(L"label"); label >= 0)
            option.text = segment.attributeValues[label];
        else if (index + 1 < root.children.size() && root.children[index + 1]->kind == MarkupSegmentKind::Text)
            option.text = root.children[index + 1]->text;
        else
            continue;
        options.push_back(std::move(option));
    }
    return options;
}

void CHtmlExtendTag::ParseSelectOptions()
{
    if (m_kind != HtmlControlKind::Select)
        return;
    m_optionTexts.clear();
    m_optionSelected.clear();
    for (SelectOption& option : ReadSelectOptions(m_content ? m_content->View() : std::wstring_view()))
    {
        m_optionTexts.push_back(std::move(option.text));
        m_optionSelected.push_back(option.selected);
    }
    m_optionsParsed = true;
}

void CHtmlExtendTag::ApplyStyleAttribute()
{
    const int style = FindAttr(L"style");
    if (style < 0 || m_attributes[style].value.IsEmpty())
        return;
    for (const CString& declaration : Split(m_attributes[style].value, L';'))
    {
        const int colon = declaration.Find(L':');
        if (colon < 0)
            continue;
        const CString property(Trimmed(declaration.Left(colon)));
        const CString value(Trimmed(declaration.Mid(colon + 1)));
        if (EqualsNoCase(property, L"color"))
        {
            const COLORREF color = ParseHtmlColor(value.c_str());
            textColor = color == kNoColor ? 0 : color;
        }
        else if (EqualsNoCase(property, L"text-align"))
            textAlign = ParseAlign(value.c_str(), 0);
        else if (EqualsNoCase(property, L"border"))
        {
            const BorderWords border = ReadBorderWords(value);
            if (border.none)
            {
                borderStyle = static_cast<int>(ExtendBorderStyle::None);
                borderWidth = 0;
                borderColor = kDefaultBorderColor;
                continue;
            }
            borderStyle = border.style.value_or(borderStyle);
            borderWidth = border.width.value_or(borderWidth);
            if (border.color)
                borderColor = *border.color == kNoColor ? kDefaultBorderColor : *border.color;
        }
    }
}

BorderWords ReadBorderWords(std::wstring_view value)
{
    BorderWords border;
    if (EqualsNoCase(value, L"none"))
    {
        border.none = true;
        return border;
    }
    for (const CString& word : Split(value, L' '))
    {
        if (word.IsEmpty())
            continue;
        if (!border.style && IsCssBorderStyle(word))
            border.style = static_cast<int>(CssBorderStyleToLineStyle(word));
        else if (!border.width && IsAsciiDigit(word[0]))
            border.width = static_cast<int>(std::lround(CssLengthToTwips(word) / double(kTwipsPerHtmlPixel)));
        else if (!border.color)
            border.color = ParseHtmlColor(word.c_str());
    }
    return border;
}

std::vector<uint8_t> CHtmlExtendTag::BuildRecord(bool withHeader) const
{
    const CString name = m_tagName ? FitShort(*m_tagName) : CString();
    const std::vector<HtmlTagAttribute> attributes = RecordAttributes(m_attributes, m_pictureId);
    size_t blockSize = 0;
    for (const HtmlTagAttribute& attribute : attributes)
        blockSize += 4 + ByteLength(attribute.name) + ByteLength(attribute.value);
    const size_t contentSize = ByteLength(m_content);

    CByteWriter writer;
    if (withHeader)
    {
        writer.Write(static_cast<uint32_t>(RecordTag::HtmlExtendTag));
        writer.Write(static_cast<uint32_t>(kFixedPartSize));
    }
    writer.Write(m_flags);
    writer.Write(static_cast<uint16_t>(attributes.size()));
    writer.Write(static_cast<uint16_t>(ByteLength(name)));
    writer.Write(static_cast<uint32_t>(std::min<size_t>(contentSize, UINT32_MAX)));
    writer.Write(static_cast<uint16_t>(blockSize));
    if (!withHeader)
        return writer.TakeBytes();
    writer.WriteUtf16(name);
    if (m_content)
        writer.WriteUtf16(*m_content);
    for (const HtmlTagAttribute& attribute : attributes)
    {
        writer.Write(static_cast<uint16_t>(ByteLength(attribute.name)));
        writer.WriteUtf16(attribute.name);
        writer.Write(static_cast<uint16_t>(ByteLength(attribute.value)));
        writer.WriteUtf16(attribute.value);
    }
    return writer.TakeBytes();
}

void CHtmlExtendTag::Serialize(CRecordArchive& archive)
{
    if (archive.IsStoring())
    {
        const std::vector<uint8_t> record = BuildRecord(true);
        archive.Write(record.data(), record.size());
        return;
    }
    ReadRecord(archive);
}

void CHtmlExtendTag::ReadRecord(CRecordArchive& archive)
{
    const int length = archive.ReadRecordTagAndLength(RecordTag::HtmlExtendTag);
    if (length <= 0)
        return;
    if (!m_document)
        m_document = archive.GetDocument();
    std::vector<uint8_t> fixed = BuildRecord(false);
    const std::vector<uint8_t> stored = archive.ReadBytes(static_cast<size_t>(length));
    std::copy_n(stored.begin(), std::min(stored.size(), fixed.size()), fixed.begin());

    CByteReader header(fixed);
    m_flags = header.ReadU16();
    const uint16_t count = header.ReadU16();
    const uint16_t nameLength = header.ReadU16();
    const uint32_t contentLength = header.ReadU32();
    const uint16_t blockLength = header.ReadU16();

    const bool unicode = archive.GetVersion() >= kFirstUnicodeVersion;
    m_attributes.clear();
    if (nameLength > 0)
        m_tagName = DecodeText(archive.ReadBytes(nameLength), unicode);
    if (contentLength > 0)
        m_content = DecodeText(archive.ReadBytes(contentLength), unicode);
    if (blockLength > 0)
    {
        const std::vector<uint8_t> block = archive.ReadBytes(blockLength);
        CByteReader reader(block);
        // The count is checked against the bytes that arrived: each pair takes at least its two lengths.
        for (uint16_t pair = 0; pair < count && reader.CanRead(4); ++pair)
        {
            HtmlTagAttribute attribute;
            const uint16_t nameBytes = reader.ReadU16();
            if (!reader.CanRead(nameBytes))
                break;
            attribute.name = DecodeText(reader.ReadBytes(nameBytes), unicode);
            if (!reader.CanRead(2))
                break;
            const uint16_t valueBytes = reader.ReadU16();
            if (!reader.CanRead(valueBytes))
                break;
            attribute.value = DecodeText(reader.ReadBytes(valueBytes), unicode);
            m_attributes.push_back(std::move(attribute));
        }
    }
    m_optionsParsed = false;
    DetermineKind();
    TakeImageIdAttribute();
    ApplyStyleAttribute();
}

void CHtmlExtendTag::TakeImageIdAttribute()
{
    const int index = FindAttr(kImageIdAttribute);
    if (index < 0 || m_kind != HtmlControlKind::ImageButton)
        return;
    if (const int id = ParseInt(m_attributes[index].value); id > 0)
        m_pictureId = id;
    m_attributes.erase(m_attributes.begin() + index);
}
