#include "converter/charts/ChartReader.h"

#include "converter/charts/ChartObject.h"
#include "converter/charts/ChartRecord.h"
#include "converter/workbook/BiffReader.h"
#include "converter/workbook/Workbook.h"
#include "framework/core/Numeric.h"

#include <bitset>

namespace
{
constexpr int kWholeSeries = 0xFFFF;

// What a series can be given by its own block, or else by its chart group.
enum SeriesAspect
{
    FillAspect,
    LineAspect,
    MarkerAspect,
    ExplosionAspect,
    LabelAspect,
    AspectCount
};

struct SeriesReadContext
{
    CSeries* series = nullptr;
    int fileIndex = 0;
    int chartGroup = 0;
    std::bitset<AspectCount> hasOwn;
};

// A series whose block is still being read.
struct OpenSeries : SeriesReadContext
{
    std::unique_ptr<CSeries> ownedSeries;
    std::unique_ptr<CSeriesDataLink> link = std::make_unique<CSeriesDataLink>();
};

LineStyle ToLineStyle(int pattern)
{
    using enum LineStyle;
    constexpr LineStyle kStyles[] = {Solid, Dash, DashDot, DashDot, DashDotDot, None};
    return IsValidIndex(kStyles, pattern) ? kStyles[pattern] : Solid;
}

int ToLineWeight(int code)
{
    constexpr int kHairline = -1, kWide = 2, kTwipsPerStep = 20;
    return code >= kHairline && code <= kWide ? (code - kHairline) * kTwipsPerStep : code;
}

// The kind of the first entry whose option is set.
LabelKind ChooseLabelKind(int options, std::initializer_list<std::pair<int, LabelKind>> choices)
{
    const auto found = std::ranges::find_if(choices, [&](const auto& choice) { return options & choice.first; });
    return found != choices.end() ? found->second : LabelKind::None;
}

// One pass with no nesting: each record acts on the targets that earlier ones have set, and END clears most of them.
class CChartReader
{
public:
    CChartReader(CChartObject& chart, CBiffReader& reader)
        : m_chart(chart), m_model(chart.GetModel()), m_plot(m_model.GetSeries()),
          m_palette(m_model.GetDataSource().GetWorkbook().GetPalette()), m_reader(reader)
    {
    }

    void Parse()
    {
        for (BiffRecord id; (id = m_reader.ReadRecord()) != BiffRecord::Eof;)
        {
            // A substream inside the chart is passed over whole: its own EOF would otherwise end the chart early.
            if (id == BiffRecord::Bof)
                m_reader.SkipSubstream();
            else
                ReadRecord(static_cast<ChartRecord>(id));
        }
    }

private:
    void ReadRecord(ChartRecord id)
    {
        using enum ChartRecord;
        switch (id)
        {
        case Chart: return ReadChart();
        case SheetProperties: return ReadSheetProperties();
        case End: m_block = {}; return;
        case DataTable: m_block.isInDataTable = true; return;
        case PlotArea: m_pendingArea = &m_plot.plotArea; return;
        case Frame: return m_pendingArea ? SetTargets(*std::exchange(m_pendingArea, nullptr)) : void();
        case Position: return ReadPosition();

        case Series:
            DropOpenSeries();
            m_open.emplace();
            return;
        case SeriesParent: return DropOpenSeries();
        case SeriesToChartGroup: return RegisterSeries(m_reader.ReadUInt16());
        case SeriesText: return ReadSeriesText();
        case DataLink: return ReadDataLink();
        case DataFormat: return ReadDataFormat();
        case LineFormat: return ReadLineFormat();
        case AreaFormat: return ReadAreaFormat();
        case GelFrame: return ReadGelFrame();
        case MarkerFormat: return ReadMarkerFormat();
        case PieFormat: return ReadExplosion();
        case AttachedLabel: return ReadAttachedLabel();

        case ChartFormat: return ReadChartGroup();
        case Bar: return ReadBar();
        case Line: return ReadStackedGroup(ChartType::Line);
        case Area: return ReadStackedGroup(ChartType::Area);
        case Pie: return ReadPie();
        case Scatter: return ReadScatter();
        case Radar: return ApplyChartGroupType(ChartType::Line);
        case Surface:
        case RadarArea: return ApplyChartGroupType(ChartType::Area);
        case BarOrPieOfPie: return ApplyChartGroupType(ChartType::Pie);
        case ChartLine: return ReadChartLine();
        case DropBar: return ReadDropBar();

        case AxesUsed: return ReadAxesUsed();
        case AxisParent: return ReadAxisParent();
        case Axis: return ReadAxis();
        case Tick: return m_block.axis ? ReadTick(*m_block.axis) : void();
        case ValueRange: return m_block.axis ? ReadValueRange(*m_block.axis) : void();
        case CategoryRange: return m_block.axis ? ReadCategoryRange(*m_block.axis) : void();
        case AxisLineFormat: return m_block.axis ? ReadAxisLine(*m_block.axis) : void();
        case NumberFormat: return m_block.axis ? void(m_block.axis->numberFormat = m_reader.ReadXfIndex()) : void();

        case Legend: return ReadLegend();
        case DefaultText: return ReadDefaultText();
        case Text: return ReadText();
        case FontIndex: return ReadFontIndex();
        case ObjectLink: return ReadObjectLink();
        }
    }

    // BIFF8 names a colour a second time, by its index, later in the record.
    int ReadColor(COLORREF storedColor, int fallback = CColorPalette::kBlack)
    {
        return m_reader.IsBiff8() ? ColorOrDefault(m_reader.ReadUInt16(), fallback)
                                  : m_palette.FindNearestIndex(storedColor);
    }

    CRectObject ReadRect()
    {
        constexpr int kFarthest = 10 * CChartFrame::kUnits;
        const auto read = [&] { return std::clamp(m_reader.Read<int32_t>(), -kFarthest, kFarthest); };
        return {read(), read(), read(), read()};
    }

    void SetTargets(CChartAreaFormat& area)
    {
        m_block.fill = &area.fill;
        m_block.line = &area.line;
    }

    // The chart and the places of its parts

    void ReadChart()
    {
        m_reader.Skip(8); // the origin
        m_model.size = {m_reader.Read<int32_t>(), m_reader.Read<int32_t>()};
        if (m_reader.IsBiff8())
            m_pendingArea = &m_model.chartArea.area;
    }

    void ReadSheetProperties()
    {
        constexpr int kManualPlotArea = 0x10, kBiff5ManualPlotArea = 0x08;
        m_hasManualPlot = m_reader.ReadUInt16() & (m_reader.IsBiff8() ? kManualPlotArea : kBiff5ManualPlotArea);
        m_chart.CompactSeriesLinks();
    }

    void ReadPosition()
    {
        constexpr int kSizedByParent = 2;
        m_reader.Skip(2);
        const bool isAutoSize = m_reader.ReadUInt16() == kSizedByParent;
        const CRectObject rect = ReadRect();
        CChartFrame* const frame = std::exchange(m_frame, nullptr);
        if (frame == &m_plot.plotFrame)
        {
            m_model.SetAutoLayout(false);
            frame->SetStoredRect(rect);
        }
        else if (m_block.legend)
        {
            if (frame != &m_block.legend->format.frame)
                return;
            frame->autoSize = isAutoSize;
            m_block.legend->size = {rect.width, rect.height};
        }
        else if (rect.left != 0 || rect.top != 0)
        {
            m_scratchFrame = {.autoPosition = false};
            m_scratchFrame.SetStoredRect(rect);
            m_frame = &m_scratchFrame;
        }
    }

    // Series and their formats

    // The targets may lie in the series.
    void DropOpenSeries()
    {
        if (m_open && m_open->series)
            m_block = {};
        m_open.reset();
    }

    void RegisterSeries(int chartGroup)
    {
        // One series more than a chart may have is enough to show that it has too many.
        if (!m_open || !m_open->series || CountOf(m_registered) > CChartModel::kMostSeries)
            return DropOpenSeries();
        m_chart.AddSeries(std::move(m_open->ownedSeries), std::move(m_open->link));
        m_open->chartGroup = chartGroup;
        m_registered.push_back(*m_open);
        m_open.reset();
    }

    void ReadSeriesText()
    {
        m_reader.Skip(2);
        CString text = m_reader.ReadString(m_reader.ReadUInt8());
        // A name that refers to a cell takes its text from there; the cached copy waits like any other text.
        if (m_open && !m_open->link->HasReference(CSeriesDataLink::Name))
            m_open->link->SetNameText(std::move(text));
        else
            m_pendingText = std::move(text);
    }

    void ReadDataLink()
    {
        constexpr int kHasOwnFormat = 0x01;
        const int slot = m_reader.ReadUInt8();
        m_reader.Skip(1); // the kind of link
        const bool hasOwnFormat = m_reader.ReadUInt16() & kHasOwnFormat;
        if (m_open && slot < CSeriesDataLink::SlotCount)
        {
            m_reader.Skip(2); // the number format
            m_open->link->SetReference(static_cast<CSeriesDataLink::Slot>(slot),
                                       m_reader.DecodeReference(m_reader.ReadUInt16()));
        }
        else if (!m_open && m_hasText)
            m_text.numberFormat = hasOwnFormat ? std::optional(m_reader.ReadXfIndex()) : std::nullopt;
    }

    void ReadDataFormat()
    {
        constexpr int kGroupDefault = 0xFFFD;
        const int pointIndex = m_reader.ReadUInt16(), fileIndex = m_reader.ReadUInt16();
        const int seriesIndex = m_reader.ReadUInt16();
        if (seriesIndex == kGroupDefault)
            StartFormat(m_groupDefault = {}, Scope::ChartGroup);
        else if (m_open && pointIndex == kWholeSeries)
        {
            m_open->ownedSeries = std::make_unique<CSeries>(m_model, std::min(seriesIndex, CChartModel::kMostSeries));
            m_open->series = m_open->ownedSeries.get();
            m_open->fileIndex = fileIndex;
            StartFormat(m_open->series->format, Scope::Series);
        }
        else if (m_open && m_open->series && pointIndex < CChartModel::kMostPoints)
            StartFormat(m_open->series->GetPoint(pointIndex).format, Scope::Element);
    }

    // Whom a format is for.
    enum class Scope
    {
        Element,
        Series,
        ChartGroup
    };

    void StartFormat(PointFormat& format, Scope scope)
    {
        SetTargets(format.area);
        m_block.marker = &format.marker;
        m_block.scope = scope;
    }

    void Propagate(SeriesAspect aspect, const std::function<void(CSeries&)>& apply)
    {
        const auto applyTo = [&](SeriesReadContext& context) {
            apply(*context.series);
            context.hasOwn.set(aspect);
        };
        if (m_block.scope == Scope::Series && m_open && m_open->series)
            applyTo(*m_open);
        else if (m_block.scope == Scope::ChartGroup)
            for (SeriesReadContext& context : m_registered)
                if (context.chartGroup == m_chartGroup && !context.hasOwn[aspect])
                    applyTo(context);
    }

    void PropagateFormat(SeriesAspect aspect, const std::function<void(PointFormat&)>& change)
    {
        Propagate(aspect, [&](CSeries& series) { series.ChangeFormats(change); });
    }

    void SetFill(const CFillFormat fill)
    {
        *m_block.fill = fill;
        PropagateFormat(FillAspect, [&](PointFormat& format) { format.area.fill = fill; });
    }

    void ReadLineFormat()
    {
        constexpr int kAutomatic = 0x01;
        if (!m_block.line)
            return;
        const COLORREF color = m_reader.ReadUInt32();
        const LineStyle style = ToLineStyle(m_reader.ReadUInt16());
        const int weight = ToLineWeight(m_reader.Read<int16_t>());
        const bool isAuto = m_reader.ReadUInt16() & kAutomatic;
        const CLineFormat line = isAuto ? CLineFormat() : CLineFormat{style, ReadColor(color), weight, false};
        *m_block.line = line;
        PropagateFormat(LineAspect, [&](PointFormat& format) { format.area.line = line; });
    }

    void ReadAreaFormat()
    {
        constexpr int kAutomatic = 0x01;
        if (!m_block.fill)
            return;
        const COLORREF fore = m_reader.ReadUInt32(), back = m_reader.ReadUInt32();
        const auto pattern = static_cast<FillPattern>(m_reader.ReadUInt16());
        const bool isAuto = m_reader.ReadUInt16() & kAutomatic;
        CFillFormat fill{pattern, ReadColor(fore, CColorPalette::kWhite), ReadColor(back), false};
        fill.SwapPatternColors();
        SetFill(isAuto ? CFillFormat() : fill);
    }

    void ReadGelFrame()
    {
        if (!m_block.fill)
            return;
        ByteVector records;
        m_reader.ReadRest(records);
        COfficeArtReader art(m_palette);
        art.ReadShape(records);
        SetFill(art.GetFillFormat(*m_block.fill, true));
    }

    void ReadMarkerFormat()
    {
        constexpr int kAutomatic = 0x01, kNoFill = 0x10, kNoBorder = 0x20;
        constexpr uint32_t kLargestSize = 1440;
        if (!m_block.marker)
            return;
        const COLORREF border = m_reader.ReadUInt32(), fill = m_reader.ReadUInt32();
        CMarkerFormat marker{.type = static_cast<MarkerType>(m_reader.ReadUInt16())};
        const int options = m_reader.ReadUInt16();
        marker.isAuto = options & kAutomatic;
        marker.borderColor = ReadColor(border);
        marker.fillColor = ReadColor(fill, CColorPalette::kWhite);
        if (m_reader.IsBiff8())
            marker.size = std::min(m_reader.ReadUInt32(), kLargestSize);
        if (options & kNoFill)
            marker.fillColor.reset();
        if (options & kNoBorder)
            marker.borderColor.reset();
        *m_block.marker = marker;
        PropagateFormat(MarkerAspect, [&](PointFormat& format) { format.marker = marker; });
    }

    void ReadExplosion()
    {
        const int percent = m_reader.Read<int16_t>();
        Propagate(ExplosionAspect, [&](CSeries& series) { series.SetExplosion(percent); });
    }

    void ReadAttachedLabel()
    {
        const LabelKind kind = ChooseLabelKind(m_reader.ReadUInt16(), {{0x04, LabelKind::CategoryAndPercentage},
                                                                       {0x01, LabelKind::Value},
                                                                       {0x02, LabelKind::Percentage},
                                                                       {0x10, LabelKind::Category},
                                                                       {0x20, LabelKind::BubbleSize}});
        PropagateFormat(LabelAspect, [&](PointFormat& format) { format.label.kind = kind; });
    }

    // Chart groups

    void ReadChartGroup()
    {
        constexpr int kVariesColors = 0x01;
        m_reader.Skip(16);
        m_plot.variesColors = m_reader.ReadUInt16() & kVariesColors;
        m_chartGroup = m_reader.ReadUInt16();
    }

    void ApplyChartGroupType(ChartType type)
    {
        if (type != m_firstType)
            m_model.SetChartType(m_firstType ? ChartType::Combination : m_firstType.emplace(type));
        for (const SeriesReadContext& context : m_registered)
            if (context.chartGroup == m_chartGroup)
            {
                m_plot.SetGroupIndex(*context.series, m_axisGroup);
                context.series->SetGroupType(type <= ChartType::SteppedArea ? type : ChartType::Column);
            }
    }

    void SetStacking(int options)
    {
        constexpr int kStacked = 0x01, kPercent = 0x02;
        m_plot.isStacked = options & kStacked;
        m_plot.isPercent = options & kPercent;
    }

    void ReadStackedGroup(ChartType type)
    {
        ApplyChartGroupType(type);
        SetStacking(m_reader.ReadUInt16());
    }

    // Files store the overlap negated, as the space between the bars: bars that overlap by 40 percent are written
    // with -40. The model keeps the overlap itself, which the drawing takes.
    void ReadBar()
    {
        constexpr int kHorizontal = 0x01;
        m_plot.overlap = -m_reader.Read<int16_t>();
        m_plot.gapWidth = m_reader.ReadUInt16();
        const int options = m_reader.ReadUInt16();
        ApplyChartGroupType(options & kHorizontal ? ChartType::Bar : ChartType::Column);
        SetStacking(options >> 1);
    }

    void ReadPie()
    {
        constexpr int kHasLeaderLines = 0x02;
        m_plot.firstSliceAngle = m_reader.ReadUInt16();
        const int holeSize = m_reader.ReadUInt16();
        ApplyChartGroupType(holeSize == 0 ? ChartType::Pie : ChartType::Doughnut);
        if (holeSize != 0)
            m_plot.holeSize = std::min(holeSize, 100);
        if (m_reader.IsBiff8())
            m_plot.leaderLines.style = m_reader.ReadUInt16() & kHasLeaderLines ? LineStyle::Solid : LineStyle::None;
    }

    void ReadScatter()
    {
        constexpr int kBubbles = 0x01;
        if (!m_reader.IsBiff8())
            return ApplyChartGroupType(ChartType::Scatter);
        m_plot.bubbleSizeRatio = m_reader.ReadUInt16();
        m_reader.Skip(2);
        ApplyChartGroupType(m_reader.ReadUInt16() & kBubbles ? ChartType::Bubble : ChartType::Scatter);
    }

    void ReadChartLine()
    {
        CLineFormat* const lines[] = {&m_plot.dropLines, &m_plot.highLowLines};
        if (const int which = m_reader.ReadUInt16(); IsValidIndex(lines, which))
        {
            m_block.line = lines[which];
            m_block.line->style = LineStyle::Solid;
        }
    }

    void ReadDropBar()
    {
        m_plot.hasDropBars = true;
        m_plot.gapWidth = m_reader.ReadUInt16();
        SetTargets(m_downBarsAreNext ? m_plot.downBars : m_plot.upBars);
        m_downBarsAreNext = !m_downBarsAreNext;
    }

    // Axes

    // The targets may lie in an axis that goes.
    void ReadAxesUsed()
    {
        m_block = {};
        m_plot.SetAxesUsed(m_reader.Read<int16_t>());
    }

    void ReadAxisParent()
    {
        m_axisGroup = m_reader.ReadUInt16();
        if (m_axisGroup == 0 && m_hasManualPlot)
            m_frame = &m_plot.plotFrame;
    }

    CChartAxis* FindValueAxis()
    {
        return m_axisGroup < m_plot.GetValueAxisCount() ? &m_plot.GetValueAxis(m_axisGroup) : nullptr;
    }

    void ReadAxis()
    {
        constexpr int kCategories = 0, kValues = 1;
        const int kind = m_reader.ReadUInt16();
        m_block.axis = kind == kValues                           ? FindValueAxis()
                       : kind == kCategories && m_axisGroup == 0 ? &m_plot.GetCategoryAxis()
                                                                 : nullptr;
    }

    void ReadTick(CChartAxis& axis)
    {
        constexpr int kAutomaticColor = 0x01;
        axis.majorTicks.type = static_cast<TickType>(m_reader.ReadUInt8());
        axis.minorTicks.type = static_cast<TickType>(m_reader.ReadUInt8());
        const int labels = m_reader.ReadUInt8();
        axis.majorTicks.labels = labels <= static_cast<int>(TickLabelPosition::NextToAxis)
                                     ? static_cast<TickLabelPosition>(labels)
                                     : TickLabelPosition::NextToAxis;
        m_reader.Skip(1);
        const COLORREF color = m_reader.ReadUInt32();
        m_reader.Skip(16);
        axis.labelFont.color = m_reader.ReadUInt16() & kAutomaticColor ? CColorPalette::kBlack : ReadColor(color);
    }

    void ReadValueRange(CChartAxis& axis)
    {
        constexpr int kAnyAutomatic = 0x0F, kAutomaticCrossing = 0x10, kLogarithmic = 0x20, kReversed = 0x40,
                      kCrossesAtMaximum = 0x80;
        const double minimum = m_reader.ReadDouble(), maximum = m_reader.ReadDouble();
        const double majorUnit = m_reader.ReadDouble(), minorUnit = m_reader.ReadDouble();
        const double crossValue = m_reader.ReadDouble();
        const int options = m_reader.ReadUInt16();
        CValueScale& scale = axis.SetScaleType<CValueScale>();
        scale.crossValue = options & kAutomaticCrossing ? std::nullopt : std::optional(crossValue);
        scale.isLogarithmic = options & kLogarithmic;
        scale.isReversed = options & kReversed;
        scale.crossesAtMaximum = options & kCrossesAtMaximum;
        if (!(options & kAnyAutomatic))
            scale.SetManual(minimum, maximum, majorUnit, minorUnit);
    }

    void ReadCategoryRange(CChartAxis& axis)
    {
        constexpr int kBetween = 0x01, kCrossesAtMaximum = 0x02, kReversed = 0x04;
        CCategoryScale& scale = axis.SetScaleType<CCategoryScale>();
        for (int* count : {&scale.crossingCategory, &scale.labelInterval, &scale.tickInterval})
            *count = std::max<int>(m_reader.ReadUInt16(), 1);
        const int options = m_reader.ReadUInt16();
        scale.isBetween = options & kBetween;
        scale.crossesAtMaximum = options & kCrossesAtMaximum;
        scale.isReversed = options & kReversed;
    }

    void ReadAxisLine(CChartAxis& axis)
    {
        constexpr int kWalls = 3;
        CLineFormat* const lines[] = {&axis.line, &axis.majorGridline, &axis.minorGridline};
        if (const int which = m_reader.ReadUInt16(); IsValidIndex(lines, which))
            m_block.line = lines[which];
        else if (which == kWalls && &axis == &m_plot.GetCategoryAxis())
            SetTargets(m_plot.plotArea);
    }

    // Texts

    void ReadLegend()
    {
        if (m_block.isInDataTable)
            return;
        CChartLegend& legend = m_model.legend;
        m_block.legend = &legend;
        m_pendingArea = &legend.format.area;
        m_frame = &legend.format.frame;
        legend.Show();
        const CRectObject rect = ReadRect();
        const auto position = static_cast<LegendPosition>(m_reader.ReadUInt8());
        if (m_model.IsAutoLayout())
            legend.position = position <= LegendPosition::Left ? position : LegendPosition::Right;
        else
            legend.format.frame.SetStoredRect(rect);
    }

    void ReadDefaultText()
    {
        constexpr int kAllTexts = 2;
        m_block.isInDefaultText = true;
        if (m_reader.ReadUInt16() == kAllTexts)
            m_block.defaultFont = &m_model.chartArea.font;
    }

    ChartFont* FindBlockFont() const { return m_block.legend ? &m_block.legend->format.font : m_block.defaultFont; }

    void ReadText()
    {
        constexpr int kAutomaticColor = 0x01;
        const TextAlignment alignment{static_cast<TextAlignment::Horizontal>(m_reader.ReadUInt8()),
                                      static_cast<TextAlignment::Vertical>(m_reader.ReadUInt8())};
        m_reader.Skip(2);
        const COLORREF storedColor = m_reader.ReadUInt32();
        m_reader.Skip(16);
        const int options = m_reader.ReadUInt16(), ownColor = ReadColor(storedColor);
        const int color = options & kAutomaticColor ? CColorPalette::kBlack : ownColor;
        if (ChartFont* font = FindBlockFont())
            font->color = color;
        else if (!m_block.isInDefaultText)
            StartText({.alignment = alignment, .font = {.color = color}}, options);
    }

    void StartText(const CChartTextFormat& format, int options)
    {
        constexpr int kDeleted = 0x40, kCategory = 0x4000, kPlacementBits = 0x0F;
        m_text = {format};
        m_hasText = true;
        m_pendingArea = &m_text.format.area;
        if (!(options & kDeleted))
            m_text.kind = ChooseLabelKind(m_reader.IsBiff8() ? options : options | kCategory,
                                          {{0x0800, LabelKind::CategoryAndPercentage},
                                           {0x1000, LabelKind::Percentage},
                                           {0x0004, LabelKind::Value},
                                           {kCategory, LabelKind::Category},
                                           {0x2000, LabelKind::BubbleSize}});
        if (!m_reader.IsBiff8())
            return;
        const auto placement = static_cast<LabelPlacement>(m_reader.ReadUInt16() & kPlacementBits);
        m_text.placement = placement <= LabelPlacement::Automatic ? placement : LabelPlacement::Default;
    }

    void ReadFontIndex()
    {
        ChartFont* font = m_block.axis ? &m_block.axis->labelFont : FindBlockFont();
        if (font || m_hasText)
            (font ? *font : m_text.format.font).index = m_reader.ReadUInt16();
    }

    void ReadObjectLink()
    {
        constexpr int kTitle = 1, kValueAxisTitle = 2, kCategoryAxisTitle = 3, kDataLabel = 4;
        switch (m_reader.ReadUInt16())
        {
        case kTitle: LinkTitle(); break;
        case kValueAxisTitle: LinkAxisTitle(FindValueAxis()); break;
        case kCategoryAxisTitle: LinkAxisTitle(&m_plot.GetCategoryAxis()); break;
        case kDataLabel: LinkDataLabel(); break;
        }
        m_pendingText = {};
        m_hasText = false;
        m_frame = nullptr;
    }

    void LinkTitle()
    {
        if (m_hasText)
            m_model.title.format = m_text.format;
        if (m_frame)
            m_model.title.format.frame = *m_frame;
        if (!m_pendingText.IsEmpty())
            m_model.title.SetText(m_pendingText);
    }

    void LinkAxisTitle(CChartAxis* axis)
    {
        if (axis && !m_pendingText.IsEmpty())
            axis->title = m_pendingText;
    }

    void LinkDataLabel()
    {
        const auto found = std::ranges::find(m_registered, m_reader.ReadUInt16(), &SeriesReadContext::fileIndex);
        if (m_block.isInDefaultText || found == m_registered.end())
            return;
        if (const int pointIndex = m_reader.ReadUInt16(); pointIndex == kWholeSeries)
            LinkSeriesLabel(*found->series);
        else if (pointIndex < CChartModel::kMostPoints)
            LinkPointLabel(found->series->GetPoint(pointIndex).format);
    }

    void LinkPointLabel(PointFormat& point)
    {
        if (m_hasText)
            point.label = m_text;
        if (m_frame)
            point.label.format.frame = *m_frame;
        if (!m_pendingText.IsEmpty())
            point.label.text = m_pendingText;
        m_labelledPoints.insert(&point);
    }

    void LinkSeriesLabel(CSeries& series)
    {
        if (m_hasText)
            series.ChangeFormats([&](PointFormat& format) {
                if (!m_labelledPoints.contains(&format))
                    format.label = m_text;
            });
        m_labelledPoints.clear();
    }

    // What holds until the next END.
    struct Block
    {
        CFillFormat* fill = nullptr;
        CLineFormat* line = nullptr;
        CMarkerFormat* marker = nullptr;
        Scope scope = Scope::Element;
        CChartAxis* axis = nullptr;
        CChartLegend* legend = nullptr;
        ChartFont* defaultFont = nullptr;
        bool isInDefaultText = false;
        bool isInDataTable = false;
    };

    CChartObject& m_chart;
    CChartModel& m_model;
    CSeriesCollection& m_plot;
    const CColorPalette& m_palette;
    CBiffReader& m_reader;
    Block m_block;

    std::optional<OpenSeries> m_open;
    std::vector<SeriesReadContext> m_registered;
    PointFormat m_groupDefault;
    std::optional<ChartType> m_firstType;
    int m_chartGroup = 0;
    int m_axisGroup = 0;
    bool m_hasManualPlot = false;
    bool m_downBarsAreNext = false;

    CChartAreaFormat* m_pendingArea = nullptr; // the next FRAME makes it the target
    CChartFrame* m_frame = nullptr;            // the next POS places it, or OBJECTLINK copies it
    CChartFrame m_scratchFrame;
    CChartText m_text; // of the open TEXT block, if m_hasText
    bool m_hasText = false;
    CString m_pendingText;
    std::set<const PointFormat*> m_labelledPoints;
};
} // namespace

void ParseChartStream(CChartObject& chart, CBiffReader& reader)
{
    CChartReader(chart, reader).Parse();
}
