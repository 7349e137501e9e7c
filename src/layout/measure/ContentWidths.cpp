#include "layout/measure/ContentWidths.h"

#include "document/TavoWordDoc.h"
#include "framework/core/Numeric.h"
#include "layout/flow/LineTraits.h"
#include "layout/measure/TextMeasure.h"
#include "model/format/ParaFormat.h"
#include "model/frame/Frame.h"
#include "model/text/LineList.h"
#include "model/util/CharCodes.h"

namespace
{
constexpr int kMinContentWidth = 15;
constexpr int kMinLineWidth = 60;
constexpr int kFullPercent = 100;

// Follows the longest unbreakable run and the longest unwrapped line through the paragraphs of a frame.
class CContentMeter
{
public:
    CContentMeter(CTavoWordDoc& doc, const CFrame& frame, bool fillersAsEmpty, const TableWidthsOf& tableWidths)
        : m_doc(doc), m_frame(frame), m_fillersAsEmpty(fillersAsEmpty), m_tableWidths(tableWidths)
    {
    }

    int GetLongestRun() const { return m_longestRun; }
    int GetLongestLine() const { return m_longestLine; }

    void AddLine(const CLine& line)
    {
        const CParaFormat& format = GetParaFormat(m_doc, line);
        m_indents = format.leftIndent + format.rightIndent;
        const CCharCellArray& cells = line.GetCells();
        if (m_fillersAsEmpty && IsFillerParagraph(line))
            return;
        for (int index = 0; index < cells.GetCount(); ++index)
        {
            if (cells[index].IsText())
                AddText(cells, index);
            else if (const CFrame* object = GetAnchoredFrame(m_doc, &cells[index]))
                AddObject(*object);
        }
    }

    void EndLine()
    {
        EndRun();
        m_longestLine = std::max(m_longestLine, std::exchange(m_line, 0) + m_indents);
    }

private:
    bool IsFillerParagraph(const CLine& line) const
    {
        const CCharCellArray& cells = line.GetCells();
        return line.StartsParagraph() && line.EndsParagraph() && cells.GetCount() == 2 &&
               cells[0].code == kNoBreakSpaceCode && cells[0].IsText();
    }

    void EndRun() { m_longestRun = std::max(m_longestRun, std::exchange(m_run, 0) + m_indents); }

    void AddRunOfItsOwn(int width) { AddRunOfItsOwn(width, width); }

    // A run that cannot be broken, as narrow as `runWidth` and as wide as `lineWidth` on an unwrapped line.
    void AddRunOfItsOwn(int runWidth, int lineWidth)
    {
        EndRun();
        m_run = runWidth;
        m_line += lineWidth;
        EndRun();
    }

    void AddText(const CCharCellArray& cells, int index)
    {
        const CCharCell& cell = cells[index];
        if (IsHardBreak(cell))
            return EndLine();
        if (cell.code == kHorizontalRuleCode)
            return AddRunOfItsOwn(kMinLineWidth);

        const int width = MeasureCellWidth(m_doc, cell, false, &cells, index);
        if (IsEastAsianText(cell.code))
            return AddRunOfItsOwn(width);
        m_line += width;
        if (cell.IsWordBreak(WordBreaks::BlanksOnly))
            EndRun();
        else
            m_run += width;
    }

    void AddObject(const CFrame& object)
    {
        if (object.IsFloating() && object.GetFloatAlign() == FloatAlign::ByOffset)
            return;
        const int width = object.IsInline() ? object.GetOuterWidth() : object.GetWidth();
        if (object.Is(CFrameType::RoundRect))
        {
            AddRunOfItsOwn(width);
        }
        else if (object.IsTable() && object.IsInline())
        {
            const TableWidthRange range = m_tableWidths ? m_tableWidths(object) : TableWidthRange{width, width};
            EndLine();
            AddRunOfItsOwn(range.minimum, range.maximum);
            EndLine();
        }
        else if (object.Is(CFrameType::HtmlTag))
        {
            AddFormControl(width, object.GetHtmlSize().cx);
        }
    }

    // A negative setting is a percentage of the frame's width.
    void AddFormControl(int width, int widthSetting)
    {
        if (widthSetting > 0)
            AddRunOfItsOwn(width);
        else if (widthSetting >= -kFullPercent)
            m_line += MulDiv(m_frame.GetWidth(), -widthSetting, kFullPercent);
    }

    CTavoWordDoc& m_doc;
    const CFrame& m_frame;
    bool m_fillersAsEmpty = false;
    const TableWidthsOf& m_tableWidths;
    int m_indents = 0;
    int m_run = 0;
    int m_line = 0;
    int m_longestRun = 0;
    int m_longestLine = 0;
};
} // namespace

ContentWidths MeasureContentWidths(CTavoWordDoc& doc, const CFrame& frame, bool fillersAsEmpty,
                                   const TableWidthsOf& tableWidths)
{
    const int insets = std::max<int>(frame.GetInsets().left + frame.GetInsets().right, kMinContentWidth);
    if (!frame.GetFirstLine())
        return {.insets = insets};

    CContentMeter meter(doc, frame, fillersAsEmpty, tableWidths);
    for (const CLine& line : *frame.GetLines())
        meter.AddLine(line);
    meter.EndLine();
    return {std::max(insets + meter.GetLongestRun(), kMinContentWidth),
            std::max(insets + meter.GetLongestLine(), kMinLineWidth), insets};
}
