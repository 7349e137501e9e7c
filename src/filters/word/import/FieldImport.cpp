// Fields of Word text: links, page numbers, tables of contents and enclosed characters.

#include "filters/word/import/WordConverter.h"

#include "filters/word/import/WordLinks.h"
#include "filters/word/import/WordPageFields.h"
#include "filters/word/import/WordText.h"
#include "framework/core/ScopeGuard.h"
#include "model/DocBody.h"
#include "model/field/Field.h"
#include "model/field/FieldList.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"

namespace
{
using namespace WordChar;

constexpr wchar_t kPageNumberCode = kArabicPageCode;
constexpr std::wstring_view kStackedPrefix = L"(\\s\\up";
constexpr std::wstring_view kEnclosedSwitch = L"\\o\\ac";
constexpr std::wstring_view kEquationKeyword = L"eq";
constexpr size_t kEnclosedCharAt = 12; // " eq \o\ac(○,X": the enclosed character
constexpr std::wstring_view kTopTarget = L"_top";

bool HasField(WordFieldKind kind, const CWordOpenField& field)
{
    return field.kind == static_cast<int>(kind);
}

bool IsLinkField(const CWordOpenField& field)
{
    return HasField(WordFieldKind::Hyperlink, field) || HasField(WordFieldKind::IncludePicture, field);
}

bool FoundAfterStart(std::wstring_view text, std::wstring_view part)
{
    const size_t at = text.find(part);
    return at != std::wstring_view::npos && at > 0;
}

// The characters of a stacked construction: those after the first comma, without the closing one.
std::wstring_view StackedChars(std::wstring_view instruction)
{
    const size_t comma = instruction.find(L',');
    if (comma == std::wstring_view::npos || comma + 1 >= instruction.size())
        return {};
    return instruction.substr(comma + 1, instruction.size() - comma - 2);
}
// What a macro button of a web page's anchor shows: the instruction's words after the macro's name.
std::wstring_view HtmlAnchorText(std::wstring_view instruction)
{
    constexpr std::wstring_view kHtmlAnchorMacro = L"HtmlResAnchor";
    const auto skipBlanks = [](std::wstring_view text) {
        const size_t at = text.find_first_not_of(L" \t");
        return at == std::wstring_view::npos ? std::wstring_view() : text.substr(at);
    };
    std::wstring_view rest = skipBlanks(instruction);
    rest = skipBlanks(rest.substr(std::min(rest.find_first_of(L" \t"), rest.size())));
    if (!rest.starts_with(kHtmlAnchorMacro))
        return {};
    rest.remove_prefix(kHtmlAnchorMacro.size());
    if (rest.empty() || (rest.front() != L' ' && rest.front() != L'\t'))
        return {};
    return rest.substr(1);
}
} // namespace

std::optional<CCharCell> CWordConverter::ImportField(int32_t cp, wchar_t code)
{
    if (code == kFieldBegin)
    {
        auto state = std::make_unique<OpenField>();
        state->field.collecting = 1;
        m_fieldStack.push_back(std::move(state));
        return std::nullopt;
    }
    if (m_fieldStack.empty())
    {
        m_inField = false;
        return std::nullopt;
    }
    OpenField& state = *m_fieldStack.back();
    CWordOpenField& field = state.field;
    if (code == kFieldSeparator)
    {
        SeparateField(state);
        return std::nullopt;
    }
    if (code == kFieldEnd)
    {
        EndField(state);
        return std::nullopt;
    }
    if (field.collecting)
    {
        // A picture that a macro button shows stands in the text.
        if (code == kPictureAnchor && ClassifyFieldInstruction(field.instruction).kind == WordFieldKind::MacroButton)
            return ImportFieldObject(field, cp, code);
        field.instruction += code;
        return std::nullopt;
    }
    return ImportFieldResultChar(field, cp, code);
}

std::optional<CCharCell> CWordConverter::ImportFieldObject(CWordOpenField& field, int32_t cp, wchar_t code)
{
    const CScopedValue outside(m_inField, false);
    m_anchoredFrameId = -1;
    std::optional<CCharCell> cell = ImportChar(cp, code);
    // The frame is marked as a link only when a link is bound to it.
    if (cell && m_anchoredFrameId >= 0 && field.anchor < 0)
        field.anchor = m_anchoredFrameId;
    return cell;
}

void CWordConverter::SeparateField(OpenField& state)
{
    CWordOpenField& field = state.field;
    field.ClassifyField();
    field.collecting = 0;
    CLine& line = *CurrentLineList().GetTail();
    if (IsLinkField(field) && !inContents)
    {
        field.fieldId = m_body.GetFields().GetCount();
        field.startPosition = line.GetCellCount();
        state.startLine = &line;
        // Only the outermost link marks its start now; inner ones do when their link is made.
        if (m_fieldStack.size() == 1)
        {
            AppendCell(line, MakeCharCell(m_body.GetCharFormats(), field.fieldId, m_charFormat, CellKind::Field,
                                          kMarkerStartFlags));
            line.SetFlag(LineFlag::HasFields);
            state.startPlaced = true;
        }
    }
    // A cross-reference keeps its result as plain text: the editor has no field for it, and a start mark would name
    // a field that is never made.
    else if (HasField(WordFieldKind::Page, field) && headerTextMode)
        m_pageNumberState = true;
    else if (HasField(WordFieldKind::Toc, field))
        inContents = true;
}

std::optional<CCharCell> CWordConverter::ImportFieldResultChar(CWordOpenField& field, int32_t cp, wchar_t code)
{
    if (m_pageNumberState)
    {
        if (inTable)
            return CCharCell{static_cast<uint16_t>(m_charFormat), code};
        return std::nullopt;
    }
    if (HasField(WordFieldKind::NumPages, field))
    {
        field.result += code;
        return std::nullopt;
    }
    // The first object of a result is what a link over it names; it is no text of the link.
    if ((code == kPictureAnchor || code == kDrawnObjectAnchor) && field.anchor < 0)
        return ImportFieldObject(field, cp, code);
    std::optional<CCharCell> cell;
    {
        const CScopedValue outside(m_inField, false);
        cell = ImportChar(cp, code);
    }
    if (!cell)
        return std::nullopt;
    if (inContents && cell->GetKind(m_body.GetCharFormats()) == CellKind::Character)
    {
        CCharFormat format = m_body.GetCharFormats().GetAt(cell->formatIndex);
        format.attributes = {};
        format.textColor = 0;
        cell->formatIndex = static_cast<uint16_t>(CharFormatIndex(format));
        m_charFormat = cell->formatIndex;
    }
    if (cell->code != kParagraphEndCode)
        field.result += cell->code;
    if (IsLinkField(field) && field.fieldId >= 0 && cell->GetKind(m_body.GetCharFormats()) == CellKind::Character &&
        cell->code != kParagraphEndCode)
        SetCellKind(*cell, CellKind::Field, kMarkedTextFlags);
    return cell;
}

void CWordConverter::EndField(OpenField& state)
{
    CWordOpenField& field = state.field;
    if (field.collecting)
    {
        field.ClassifyField();
        field.collecting = 0;
    }
    CLine& line = *CurrentLineList().GetTail();
    const auto appendChars = [&](std::wstring_view chars) {
        for (const wchar_t c : chars)
            AppendCell(line, CCharCell{static_cast<uint16_t>(m_charFormat), c});
    };
    const std::wstring_view instruction = field.instruction;
    switch (static_cast<WordFieldKind>(field.kind))
    {
    case WordFieldKind::Eq:
        if (FoundAfterStart(instruction, kStackedPrefix))
            appendChars(StackedChars(instruction));
        break;
    case WordFieldKind::Unknown:
        if (FoundAfterStart(instruction, kEquationKeyword) && FoundAfterStart(instruction, kEnclosedSwitch))
        {
            if (instruction.size() > kEnclosedCharAt)
                appendChars(instruction.substr(kEnclosedCharAt, 1));
        }
        else if (FoundAfterStart(instruction, kStackedPrefix))
            appendChars(StackedChars(instruction));
        break;
    // The anchor's text is plain text: no field is made for it that field text would belong to.
    case WordFieldKind::MacroButton: appendChars(HtmlAnchorText(instruction)); break;
    case WordFieldKind::Hyperlink:
    case WordFieldKind::IncludePicture:
        if (field.fieldId >= 0)
            FinishLinkField(state, line);
        break;
    case WordFieldKind::NumPages:
        AppendCell(line, MakeWordPageFieldCell(m_body.GetCharFormats(), kPageCountCode, m_charFormat));
        CountPageFieldWidth(field.result);
        break;
    case WordFieldKind::Page:
        if (m_pageNumberState)
        {
            // A number in a paragraph placed on the page stands where the page numbering puts it, unless the
            // paragraph is taken into a frame of its own: the number then stays in the frame's text, at its place.
            // Nothing counts the numbers of a story, as nothing asks how many there were.
            const CWordPap& pap = m_properties.pap;
            if (pap.pcVert != 0 && pap.pcHorz != 0 && !m_framed)
                ApplyPageNumberField(m_charFormat);
            else
            {
                AppendCell(line, MakeWordPageFieldCell(m_body.GetCharFormats(), kPageNumberCode, m_charFormat));
                CountPageFieldWidth(std::to_wstring(NumberOfPageBeingRead()));
            }
            m_pageNumberState = false;
        }
        break;
    default: break;
    }
    m_fieldStack.pop_back();
    if (m_fieldStack.empty())
    {
        inContents = false;
        m_inField = false;
    }
}

// A header or footer is read once for each page, so its number is known; the count is not before the body is read,
// and is taken as the file last showed it. The text is set in the wide slot's face, as the layout sets it.
void CWordConverter::CountPageFieldWidth(std::wstring_view shown)
{
    for (const wchar_t code : shown)
        m_linePosition += CharWidth(code, m_charFormat, true);
    NoteFramedLineWidth();
}

int CWordConverter::NumberOfPageBeingRead() const
{
    const int pageCount = m_body.GetBodyPages().GetCount();
    const int page = m_currentPage ? m_currentPage->GetNumber() : pageCount;
    const int number = m_body.GetPageNumbering().GetNumberForPage(page, pageCount);
    return number > 0 ? number : page;
}

wchar_t WordPageFieldCode(std::wstring_view instruction)
{
    const WordFieldKind kind = ClassifyFieldInstruction(instruction).kind;
    return kind == WordFieldKind::Page ? kPageNumberCode : kind == WordFieldKind::NumPages ? kPageCountCode : 0;
}

CCharCell MakeWordPageFieldCell(CCharFormatTable& formats, wchar_t code, int charFormat)
{
    return MakeCharCell(formats, code, charFormat, CellKind::Character, CellFlag::PageNumber);
}

void CWordConverter::FinishLinkField(OpenField& state, CLine& line)
{
    const CWordOpenField& field = state.field;
    CLine* startLine = state.startLine && CLine::IsLive(state.startLine) ? state.startLine : nullptr;
    const std::optional<int> id = ImportLinkField(field);
    if (!id)
    {
        // No link: the marked text stays plain.
        if (state.startPlaced && startLine && field.startPosition < startLine->GetCellCount())
            startLine->GetCells().RemoveAt(field.startPosition);
        return;
    }
    const CCharCell start =
        MakeCharCell(m_body.GetCharFormats(), *id, m_charFormat, CellKind::Field, kMarkerStartFlags);
    if (state.startPlaced && startLine && field.startPosition < startLine->GetCellCount())
        startLine->GetCellAt(field.startPosition)->code = start.code;
    else if (startLine)
    {
        startLine->GetCells().InsertAt(std::max(field.startPosition, 0), start);
        startLine->SetFlag(LineFlag::HasFields);
    }
    AppendCell(line, MakeCharCell(m_body.GetCharFormats(), *id, m_charFormat, CellKind::Field, kMarkerEndFlags));
    line.SetFlag(LineFlag::HasFields);
}

std::optional<int> CWordConverter::ImportLinkField(const CWordOpenField& field)
{
    const WordLinkKind kind = field.GetLinkKind();
    const bool picture = HasField(WordFieldKind::IncludePicture, field);
    // A linked picture, or a link whose result is only a picture, belongs to the picture's frame; its text has no
    // markers then.
    if (picture || (kind != WordLinkKind::Bookmark && field.result.empty()))
    {
        CFrame* frame = field.anchor >= 0 ? m_body.GetFloatingFrames().FindById(field.anchor) : nullptr;
        if (!frame)
            return std::nullopt;
        // A linked picture's own file is no link target; a link's file is.
        const bool webAddress = kind == WordLinkKind::Web || (kind == WordLinkKind::File && !picture);
        const LinkKind frameLinkKind = webAddress                   ? LinkKind::WebAddress
                                       : kind == WordLinkKind::Mail ? LinkKind::MailAddress
                                                                    : LinkKind::TopOfDocument;
        auto link = std::make_unique<CFieldHyper>(frameLinkKind, frame->GetId(), field.result, field.argument.View(),
                                                  L"_blank");
        link->SetName(kHyperlinkFieldName);
        m_body.GetFields().AddFrameField(std::move(link), *frame);
        return std::nullopt;
    }
    return AddWordTextLink(m_body, field.argument.View(), field.bookmarkLink, field.result);
}

std::optional<int> AddWordTextLink(CDocBody& body, std::wstring_view argument, bool bookmarkLink,
                                   std::wstring_view shown)
{
    const WordLinkKind kind = GetLinkKind(argument, bookmarkLink);
    LinkKind linkKind = LinkKind::Bookmark;
    CString target = argument.find(kTopTarget) != std::wstring_view::npos ? L"_top" : L"_self";
    CString name = L"BookMark";
    if (kind != WordLinkKind::Bookmark)
    {
        // A file is opened as a web page's link to a file or relative address would be.
        linkKind = kind == WordLinkKind::Mail ? LinkKind::MailAddress : LinkKind::WebAddress;
        target = L"_blank";
        name = kHyperlinkFieldName;
    }
    auto link = std::make_unique<CFieldHyper>(linkKind, 0, shown, argument, target.View());
    link->SetName(name.View());
    CField* added = body.GetFields().AddWithUniqueName(std::move(link));
    if (!added)
        return std::nullopt;
    return added->GetId();
}
