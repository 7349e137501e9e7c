#include "editsvc/clipboard/FragmentCheck.h"

#include "editsvc/clipboard/ClipboardData.h"
#include "editsvc/clipboard/FragmentCells.h"
#include "model/format/CharFormat.h"
#include "model/format/FontTable.h"
#include "model/format/ParaFormat.h"
#include "model/frame/FrameList.h"
#include "model/text/LineList.h"

namespace
{

class CFragmentCheck
{
public:
    explicit CFragmentCheck(const CClipboardData& fragment)
        : m_fragment(fragment), m_fields(fragment), m_unclaimedFrames(IndexAnchoredFrames(fragment))
    {
    }

    bool AreSound(const CLineList* lines, int depth = 0)
    {
        if (!lines)
            return true;
        for (const CLine& line : *lines)
        {
            const int paraFormat = line.GetParaFormatIndex();
            if (!m_fragment.HasTables() || paraFormat < 0 || paraFormat >= m_fragment.paraFormats->GetCount())
                return false;
            if (!std::ranges::all_of(line.GetCells(), [&](const CCharCell& cell) { return IsSound(cell, depth); }))
                return false;
        }
        return true;
    }

    bool AreSound(const CFrameList* frames)
    {
        if (!frames)
            return true;
        for (const CFrame& frame : *frames)
        {
            if (!IsSound(frame, 0))
                return false;
        }
        return true;
    }

private:
    bool IsSound(const CCharCell& cell, int depth)
    {
        if (cell.formatIndex >= m_fragment.charFormats->GetCount())
            return false;
        const CCharFormat& format = m_fragment.charFormats->GetAt(cell.formatIndex);
        if (std::max(format.wideFont, format.latinFont) >= m_fragment.fonts->GetCount())
            return false;
        if (format.kind == CellKind::Field && format.flags.Has(CellFlag::FieldStart))
            return m_fields.inText.contains(cell.code);
        if (format.kind != CellKind::Anchor)
            return true;

        // A frame can be claimed once, so none can stand in its own text.
        const auto claimed = m_unclaimedFrames.extract(cell.code);
        return claimed && IsSound(*claimed.mapped(), depth + 1);
    }

    bool IsSound(const CFrame& frame, int depth)
    {
        const auto isSoundInside = [&](const CFrame* inner) { return IsSound(*inner, depth + 1); };
        return depth < kMaxFrameNesting && AreSound(frame.GetLines(), depth) &&
               std::ranges::all_of(frame.GetInnerFrames(Propagate::GroupMembers | Propagate::TableCells),
                                   isSoundInside);
    }

    const CClipboardData& m_fragment;
    const FragmentFieldIndex m_fields;
    AnchoredFrameIndex m_unclaimedFrames;
};

} // namespace

bool IsSoundFragment(const CClipboardData& fragment)
{
    CFragmentCheck check(fragment);
    return fragment.kind >= FragmentKind::None && fragment.kind <= FragmentKind::Table &&
           check.AreSound(fragment.lines.get()) && check.AreSound(fragment.footnotes.get()) &&
           check.AreSound(fragment.endnotes.get()) && check.AreSound(fragment.selectedFrames.get());
}
