#include "control/dialogs/DlgHanjaList.h"
#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "layout/flow/Relayout.h"
#include "model/text/LineList.h"
#include "model/text/TextLocation.h"
#include "model/util/CharCodes.h"

namespace
{
struct HanjaReading
{
    std::uint16_t hangul;
    std::uint16_t firstHanja;
    std::uint16_t count;
};

constexpr HanjaReading kReadings[] = {
#include "engine/korean/HanjaReadings.inc"
};
static_assert(std::size(kReadings) == 473);

constexpr UINT kKoreanCodePage = 949;
constexpr std::uint16_t kFirstReading = 0xB0A1;
constexpr std::uint16_t kLastReading = 0xC9FE;
constexpr std::uint16_t kFirstHanja = 0xCAA1;
constexpr std::uint16_t kLastHanja = 0xFDFE;

bool IsHanja(std::uint16_t code)
{
    return code >= kFirstHanja && code <= kLastHanja;
}

bool IsReading(std::uint16_t code)
{
    return code >= kFirstReading && code <= kLastReading;
}

// The code page 949 code of a character; 0 when it has none.
std::uint16_t ToKoreanCode(wchar_t unit)
{
    char bytes[2] = {};
    BOOL lossy = FALSE;
    const int count = ::WideCharToMultiByte(kKoreanCodePage, 0, &unit, 1, bytes, 2, nullptr, &lossy);
    if (lossy || count <= 0)
        return 0;
    if (count == 1)
        return static_cast<std::uint8_t>(bytes[0]);
    return static_cast<std::uint16_t>((static_cast<std::uint8_t>(bytes[0]) << 8) | static_cast<std::uint8_t>(bytes[1]));
}
} // namespace

std::optional<HanjaRun> CCaret::FindReading(std::uint16_t hangul)
{
    if (!IsReading(hangul))
        return std::nullopt;
    const auto row = std::ranges::lower_bound(kReadings, hangul, {}, &HanjaReading::hangul);
    if (row == std::end(kReadings) || row->hangul != hangul)
        return std::nullopt;
    return HanjaRun{row->firstHanja, row->count};
}

std::uint16_t CCaret::ReadingOfHanja(std::uint16_t hanja)
{
    // The rows cover the Hanja in order, so the last row that starts at or before the code holds it.
    const auto after = std::ranges::upper_bound(kReadings, hanja, {}, &HanjaReading::firstHanja);
    return after == std::begin(kReadings) ? kReadings[0].hangul : std::prev(after)->hangul;
}

std::optional<std::uint16_t> CCaret::ChooseHanja(std::uint16_t hangul)
{
    const std::optional<HanjaRun> run = FindReading(hangul);
    if (!run || run->count == 0)
        return hangul;
    CTavoView* view = GetEngine().GetView();
    CDlgHanjaList dialog(run->first, run->count, view);
    const bool chosen = dialog.DoModal() == IDOK;
    if (view)
        view->SetFocus();
    if (!chosen)
        return std::nullopt;
    return IsHanja(dialog.GetChosenCode()) ? dialog.GetChosenCode() : hangul;
}

bool CCaret::SelectCharBefore(CLine& line, int position)
{
    if (position <= 0 || position > line.GetCellCount())
        return false;
    if (IsSelection())
        InvertSelection();
    else
        Hide();
    SetAnchorPosition(&line, position - 1);
    SetPosition(&line, position);
    SetMode(CaretMode::Selection);
    InvertSelection();
    return true;
}

HanjaDirection CCaret::ConvertCharAt(CLine& line, int position, HanjaDirection direction)
{
    CCharCell* cell = line.GetCellAt(position - 1);
    if (!cell || cell->GetKind() != CellKind::Character)
        return HanjaDirection::Undecided;
    const std::uint16_t code = ToKoreanCode(cell->code);
    std::uint16_t converted = 0;
    HanjaDirection result = HanjaDirection::Undecided;
    if (direction != HanjaDirection::ToHanja && IsHanja(code))
    {
        SelectCharBefore(line, position);
        converted = ReadingOfHanja(code);
        result = HanjaDirection::ToHangul;
    }
    else if (direction != HanjaDirection::ToHangul && IsReading(code) && SelectCharBefore(line, position))
    {
        const std::optional<std::uint16_t> chosen = ChooseHanja(code);
        if (!chosen)
            return HanjaDirection::Cancelled;
        converted = *chosen;
        result = HanjaDirection::ToHanja;
    }
    else
    {
        return HanjaDirection::Undecided;
    }
    if (converted != code)
    {
        if (const wchar_t unit = Cp949CodeToUnicode(converted))
        {
            cell->code = unit;
            line.MarkForLayout();
            GetEngine().GetDocument().MarkModified();
        }
    }
    RelayoutAndRedraw(GetEngine().GetDocument(), &line, &line);
    return result;
}

void CCaret::ConvertHanja()
{
    CTavoWordDoc& doc = GetEngine().GetDocument();
    // The conversion changes characters in place, as typing does: not in a locked document nor in read-only text.
    if (doc.IsEditLocked() || IsReadOnlyAtCaret() || !IsInText() || !GetLine())
        return;
    if (IsInsertionPoint())
    {
        ConvertCharAt(*GetLine(), GetOffset(), HanjaDirection::Undecided);
    }
    else
    {
        // Selecting each character moves the selection, and the relayout moves cells: the range is kept by place.
        CTextLocation startPlace;
        CTextLocation endPlace;
        if (!startPlace.Set(doc, GetAnchor()) || !endPlace.Set(doc, GetPosition()))
            return;
        const std::optional<CTextPos> start = startPlace.Resolve(doc);
        const std::optional<CTextPos> end = endPlace.Resolve(doc);
        if (!start || !end)
            return;
        std::vector<CTextLocation> places;
        for (CLine* line = start->line; line; line = line == end->line ? nullptr : line->GetNextInFlow())
        {
            const int first = line == start->line ? start->offset + 1 : 1;
            const int last = line == end->line ? end->offset : line->GetCellCount();
            for (int position = first; position <= last; ++position)
            {
                CTextLocation place;
                if (place.Set(doc, CTextPos(line, position)))
                    places.push_back(place);
            }
        }
        HanjaDirection direction = HanjaDirection::Undecided;
        for (const CTextLocation& place : places)
        {
            const std::optional<CTextPos> position = place.Resolve(doc);
            if (!position)
                continue;
            const HanjaDirection result = ConvertCharAt(*position->line, position->offset, direction);
            if (result == HanjaDirection::Cancelled)
                break;
            if (direction == HanjaDirection::Undecided)
                direction = result;
        }
    }
    // A single caret remains, behind the last character converted. This is the part of Escape that applies here: its
    // other work, such as a jump from a note to its reference or the end of object mode, is no part of a conversion.
    if (IsSelection())
    {
        InvertSelection();
        SetMode(CaretMode::Caret);
    }
    Show();
}
