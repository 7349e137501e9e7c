// Footnotes, endnotes and comments of Word text: their markers, their text and the memos made of comments.

#include "filters/word/import/WordConverter.h"

#include "filters/word/import/WordText.h"
#include "model/DocBody.h"
#include "model/field/Field.h"
#include "model/field/FieldList.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"

namespace
{
constexpr int kLastPlainNumberFormat = 4; // Word's nfc 0 to 4 are the editor's styles of the same value
constexpr wchar_t kMemoName[] = L"Memo";

// The index of the entry equal to the value.
std::optional<int> IndexOf(std::span<const int32_t> values, int32_t value)
{
    const auto found = std::ranges::find(values, value);
    return found == values.end() ? std::nullopt : std::optional(static_cast<int>(found - values.begin()));
}

// 1 + the index of the last text start at or before the offset.
int NoteAt(std::span<const int32_t> textStarts, int32_t offset)
{
    const auto after = std::ranges::upper_bound(textStarts, offset);
    return static_cast<int>(after - textStarts.begin());
}

NumberingStyle NoteNumberStyle(int nfc)
{
    return nfc >= 0 && nfc <= kLastPlainNumberFormat ? static_cast<NumberingStyle>(nfc) : NumberingStyle::Decimal;
}

// The reference CPs that a note reference table really holds: one fewer than its CPs.
std::span<const int32_t> References(const CWordPlc& plc)
{
    return std::span(plc.cps).first(plc.GetCount());
}
// The index of the note whose text holds the offset, when its number has no mark yet.
std::optional<int> UnnumberedNoteAt(std::span<const int32_t> textStarts, int32_t offset, int notes, int numbered)
{
    const int note = NoteAt(textStarts, offset);
    if (note <= numbered || note > notes)
        return std::nullopt;
    return note - 1;
}

// A Word note's mark is its number alone.
void ShowBareNumbers(CNoteOptions& options)
{
    options.frontCharacter.Empty();
    options.backCharacter.Empty();
}
} // namespace

int32_t CWordConverter::StoryStart(WordStory story) const
{
    int32_t start = 0;
    for (int before = 0; before < static_cast<int>(story); ++before)
        start += std::max(0, m_parser->GetStoryLength(static_cast<WordStory>(before)));
    return start;
}

std::optional<CCharCell> CWordConverter::ImportNoteReference(int32_t cp, bool isNumberCharacter)
{
    const CWordParser& parser = *m_parser;
    const auto [place, storyEnd] = LocateCp(cp);
    (void)storyEnd;
    CellFlag kind = CellFlag::None;
    std::optional<int> index;
    int nfc = 0;
    if (place == StoryPlace::Main)
    {
        const uint16_t footnoteFormat = m_dop ? m_dop->words492[0] : 0;
        const uint16_t endnoteFormat = m_dop ? m_dop->words492[1] : 0;
        if ((index = IndexOf(References(parser.footnoteRefs), cp)))
        {
            kind = CellFlag::FootnoteRef;
            nfc = footnoteFormat <= kLastPlainNumberFormat && endnoteFormat <= kLastPlainNumberFormat ? footnoteFormat
                                                                                                      : 0;
        }
        else if ((index = IndexOf(References(parser.endnoteRefs), cp)))
        {
            kind = CellFlag::EndnoteRef;
            nfc = endnoteFormat & 0xFF;
        }
    }
    else if (place == StoryPlace::Footnotes || place == StoryPlace::Endnotes)
    {
        const bool footnote = place == StoryPlace::Footnotes;
        const std::vector<int32_t>& texts = footnote ? parser.footnoteTexts : parser.endnoteTexts;
        const int notes = static_cast<int>(References(footnote ? parser.footnoteRefs : parser.endnoteRefs).size());
        int& numbered = footnote ? m_numberedFootnotes : m_numberedEndnotes;
        const int32_t offset = cp - StoryStart(footnote ? WordStory::Footnotes : WordStory::Endnotes);
        index = IndexOf(texts, offset);
        if (!index && isNumberCharacter)
            index = UnnumberedNoteAt(texts, offset, notes, numbered);
        if (index)
        {
            kind = footnote ? CellFlag::FootnoteNumber : CellFlag::EndnoteNumber;
            numbered = std::max(numbered, *index + 1);
        }
    }
    if (kind == CellFlag::None || !index)
        return std::nullopt;
    return MakeNoteMarker(kind, *index + 1, m_charFormat, nfc);
}

CCharCell CWordConverter::MakeNoteMarker(CellFlag kind, int number, int charFormat, int nfc)
{
    if (kind == CellFlag::FootnoteRef || kind == CellFlag::EndnoteRef)
    {
        CNoteSettings& notes = m_body.GetNoteSettings();
        CNoteOptions& options = kind == CellFlag::FootnoteRef ? notes.GetFootnotes() : notes.GetEndnotes();
        ++options.noteCount;
        ShowBareNumbers(options);
        options.numberFormat = NoteNumberStyle(nfc);
    }
    // Word raises its note numbers by their style; the editor raises a mark itself, as its note options say, and a
    // mark raised once more by its format would stand above its line.
    CCharFormatTable& formats = m_body.GetCharFormats();
    CCharFormat level = charFormat >= 0 ? formats.GetAt(charFormat) : formats.GetDefault();
    level.attributes.Clear(CharAttr::Superscript | CharAttr::Subscript);
    return MakeCharCell(formats, number, formats.FindOrAdd(level), CellKind::NoteMark, kind);
}

int CWordConverter::NoteNumberAt(int32_t cp) const
{
    const auto [place, storyEnd] = LocateCp(cp);
    (void)storyEnd;
    if (place == StoryPlace::Footnotes)
        return NoteAt(m_parser->footnoteTexts, cp - StoryStart(WordStory::Footnotes));
    if (place == StoryPlace::Endnotes)
        return NoteAt(m_parser->endnoteTexts, cp - StoryStart(WordStory::Endnotes));
    return 0;
}

bool CWordConverter::MakeNoteArea()
{
    if (!m_currentPage || !m_currentFrame || !m_currentFrame->IsBody())
        return false;
    m_currentFrame = &AddNoteArea(*m_currentPage, *m_currentFrame);
    m_pageBodyHeight = INT_MAX;
    m_paragraphFirstLine = 0;
    return true;
}

CFrame& CWordConverter::AddNoteArea(CPage& page, CFrame& body)
{
    const CRect bodyRect = body.GetRect();
    auto area = std::make_unique<CFrame>(CFrameType::NoteArea, m_body.NewFrameId());
    area->SetOwner(&page, Propagate::None);
    area->SetRect(CRect(bodyRect.left, bodyRect.bottom - bodyRect.top / 2, bodyRect.right, bodyRect.bottom));
    area->SetLinkedId(body.GetId());
    body.SetLinkedId(area->GetId());
    area->EnsureLines();
    return *page.GetPageFrames().AddTail(std::move(area));
}

void CWordConverter::StartEndnotes()
{
    CPage* last = m_body.GetBodyPages().GetLastPage();
    if (!last || !last->GetBodyFrames().GetHead())
        return;
    m_currentPage = last;
    m_currentFrame = last->GetBodyFrames().GetHead();
    m_paragraphFirstLine = CurrentLineList().GetCount();
}

void CWordConverter::StartMemo(CLine& line)
{
    const CellFlags memo = CellFlag::MemoLink;
    AppendCell(line, MakeCharCell(m_body.GetCharFormats(), m_body.GetFields().GetCount(), m_charFormat, CellKind::Field,
                                  kMarkerStartFlags | memo));
    line.SetFlag(LineFlag::HasFields);
}

std::optional<CCharCell> CWordConverter::ImportAnnotationMark()
{
    m_annotationInRun = false;
    const int id = ImportMemo();
    if (CLine* line = CurrentLineList().GetTail())
        AppendCell(*line,
                   MakeCharCell(m_body.GetCharFormats(), id, 0, CellKind::Field, kMarkerEndFlags | CellFlag::MemoLink));
    return std::nullopt;
}

std::wstring CWordConverter::ReadStoryText(int32_t first, int32_t limit) const
{
    std::wstring text;
    for (int32_t cp = first; cp < limit;)
    {
        const int piece = m_parser->FindPiece(cp);
        if (piece < 0 || piece >= static_cast<int>(m_parser->pieces.size()))
            break;
        const CWordPcd& pcd = m_parser->pieces[piece];
        const int32_t pieceStart = m_parser->pieceCps[piece];
        const int32_t pieceEnd = std::min(m_parser->pieceCps[piece + 1], limit);
        const bool unicode = !pcd.IsCompressed();
        const uint32_t fc = pcd.GetTextOffset() + static_cast<uint32_t>(cp - pieceStart) * (unicode ? 2 : 1);
        const std::vector<wchar_t> codes = ReadChars(fc, pieceEnd - cp, unicode);
        if (codes.empty())
            break;
        text.append(codes.begin(), codes.end());
        cp += static_cast<int32_t>(codes.size());
    }
    return text;
}

int CWordConverter::ImportMemo()
{
    const int id = m_body.GetFields().GetCount();
    const std::vector<int32_t>& texts = m_parser->annotationTexts;
    const size_t index = static_cast<size_t>(m_annotationCount++);
    std::wstring memo;
    if (index + 1 < texts.size() && texts[index] <= texts[index + 1])
    {
        const int32_t start = StoryStart(WordStory::Annotations);
        // Every paragraph of the comment is read, those in a table or in a positioned frame too: they are the
        // comment's own words, and passing over them would show the words of a later paragraph, or none.
        const std::wstring text = ReadStoryText(start + texts[index], start + texts[index + 1]);
        // The comment's first paragraph, after its reference mark.
        const size_t mark = text.find(WordChar::kAnnotationReference);
        const size_t from = mark == std::wstring::npos ? 0 : mark + 1;
        const size_t end = text.find(WordChar::kParagraphMark, from);
        memo = text.substr(from, end == std::wstring::npos ? std::wstring::npos : end + 1 - from);
    }
    auto field = std::make_unique<CFieldHyper>(LinkKind::Memo, 0, kMemoName, memo);
    field->SetName(kMemoName);
    CField* added = m_body.GetFields().AddWithUniqueName(std::move(field));
    return added ? added->GetId() : id;
}
