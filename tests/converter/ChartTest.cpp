#include "converter/DrawingBuilder.h"
#include "converter/charts/ChartObject.h"
#include "converter/charts/ChartRecord.h"
#include "converter/charts/model/ElementStyle.h"
#include "converter/shapes/TextMeasurer.h"
#include "converter/workbook/Workbook.h"
#include "framework/core/File.h"
#include "imaging/codecs/Dib.h"
#include "imaging/codecs/Png.h"

#include <gmock/gmock.h>

#include <random>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
constexpr COLORREF kSeriesColors[] = {RGB(0x99, 0x99, 0xFF), RGB(0x99, 0x33, 0x66), RGB(0xFF, 0xFF, 0xCC)};
constexpr CSize kSize{600, 400};
constexpr int kWholeSeries = 0xFFFF;

using Columns = std::vector<std::vector<double>>;
using enum ChartRecord;
using AddRecords = std::function<void(CWorkbookBuilder&)>;

const Columns kSales = {{20, 40, 60, 80}, {87, 10, 10, 10}, {5, 5, 5, 5}};

void AddReference(CWorkbookBuilder& book, CSeriesDataLink::Slot slot, int column, int rows)
{
    constexpr uint8_t kToCells = 2, kArea = 0x3B;
    book.Record(DataLink, static_cast<uint8_t>(slot), kToCells, 0, 0, 11, kArea, 0, 1, rows, column, column);
}

void AddColumnGroup(CWorkbookBuilder& book)
{
    book.Record(Bar, 0, 150, 0);
}

// A sheet with the columns from B2 on and a chart that has a series for each, then a second sheet. The last series
// may go to another chart group.
ByteVector MakeChartBook(const Columns& columns, const AddRecords& addGroups, int lastSeriesGroup = 0)
{
    CWorkbookBuilder book;
    book.Record(BiffRecord::SupportingBook, 2, 0x0401).Record(BiffRecord::ExternSheet, 1, 0, 0, 0).Sheet("One");
    for (int column = 1; const std::vector<double>& values : columns)
    {
        for (int row = 1; const double value : values)
            book.Number(row++, column, value);
        ++column;
    }
    AddShape(book, TestShape{.type = 201}.GetRecords(), static_cast<int>(ObjType::Chart));
    book.Record(BiffRecord::Bof, BiffVersion::Biff8, 0x20);
    for (int index = 0; const std::vector<double>& values : columns)
    {
        book.Record(Series).Record(SeriesText, 0, uint8_t{1}, uint8_t{0}, static_cast<uint8_t>('A' + index));
        for (const auto slot : {CSeriesDataLink::Values, CSeriesDataLink::BubbleSizes})
            AddReference(book, slot, index + 1, static_cast<int>(values.size()));
        book.Record(DataFormat, kWholeSeries, index, index).Record(End);
        book.Record(SeriesToChartGroup, std::cmp_equal(++index, columns.size()) ? lastSeriesGroup : 0);
    }
    addGroups(book);
    return book.Record(BiffRecord::Eof).Sheet("Two").Text(0, 0, L"next").GetFile();
}

class CDrawnChart
{
public:
    explicit CDrawnChart(const ByteVector& file, CSize size = kSize)
        : m_dcSize(std::max(size.cx, kSize.cx), std::max(size.cy, kSize.cy)), m_dc(CClientDC(), m_dcSize)
    {
        EXPECT_TRUE(m_workbook.LoadStreams(file));
        Draw(size);
    }

    void Draw(CSize size = kSize)
    {
        m_dc.FillSolidRect(CRect(CPoint(), m_dcSize), RGB(255, 255, 255));
        CRenderContext context(m_workbook, m_dc);
        GetChart().Draw(context, {CPoint(), size});
    }

    CChartModel& GetModel() const { return GetChart().GetModel(); }
    CSeries& GetSeries(int index) const { return *GetModel().GetSeries().GetAll().at(index); }
    COLORREF GetPixel(int x, int y) const { return m_dc.GetPixel(x, y); }

    // The heights of the stretches of that colour, from left to right.
    std::vector<int> MeasureBars(COLORREF color) const
    {
        BITMAPINFO info{{sizeof(BITMAPINFOHEADER), kSize.cx, kSize.cy, 1, 32}};
        std::vector<uint32_t> pixels(kSize.cx * kSize.cy);
        GetDIBits(m_dc, static_cast<HBITMAP>(GetCurrentObject(m_dc, OBJ_BITMAP)), 0, kSize.cy, pixels.data(), &info,
                  DIB_RGB_COLORS);
        std::vector<int> heights;
        for (int x = 0, previous = 0; x < kSize.cx; ++x)
        {
            int height = 0;
            for (int y = 0; y < kSize.cy; ++y)
                height += (pixels[y * kSize.cx + x] & 0xFFFFFF) == __builtin_bswap32(color) >> 8;
            if (std::exchange(previous, height) == 0 && height > 0)
                heights.push_back(height);
        }
        return heights;
    }

    // For a look at the drawing: with CHART_PICTURES naming a folder, saves it there as a PNG file.
    void SavePicture(const CString& name) const
    {
        wchar_t folder[MAX_PATH];
        if (!GetEnvironmentVariableW(L"CHART_PICTURES", folder, MAX_PATH))
            return;
        CDib dib(kSize, 24);
        GetDIBits(m_dc, static_cast<HBITMAP>(GetCurrentObject(m_dc, OBJ_BITMAP)), 0, kSize.cy, dib.GetBits(),
                  dib.GetInfo(), DIB_RGB_COLORS);
        const CDecodedPicture picture = dib.Detach();
        EXPECT_TRUE(WriteFileBytes(CString(folder) + L"\\" + name + L".png", DibToPngMemory(picture.Get())));
    }

private:
    const CChartObject& GetChart() const
    {
        return dynamic_cast<const CChartObject&>(*m_workbook.GetSheets()[0].GetDrawingObjects().at(0));
    }

    CWorkbook m_workbook;
    CSize m_dcSize;
    CBitmapDC m_dc;
};

void AddText(CWorkbookBuilder& book, int options = 0)
{
    book.Record(Text, uint8_t{2}, uint8_t{2}, ByteVector(22), options, 8, 0);
}
} // namespace

TEST(Charts, AColumnChartIsReadAndDrawnButNotWritten)
{
    const ByteVector file = MakeChartBook(kSales, [](CWorkbookBuilder& book) {
        AddColumnGroup(book);
        book.Record(Legend, ByteVector(16), uint8_t{3}).Record(End);
        AddText(book);
        book.Record(SeriesText, 0, uint8_t{5}, uint8_t{0}, "Sales").Record(ObjectLink, 1);
    });
    EXPECT_THAT(ConvertWorkbook(file).value(), AllOf(HasSubstr(">87<"), HasSubstr(">next<"), Not(HasSubstr("<v:"))));

    const CDrawnChart chart(file);
    const CChartModel& model = chart.GetModel();
    EXPECT_EQ(model.GetChartType(), ChartType::Column);
    EXPECT_EQ(model.title.text, L"Sales");
    EXPECT_TRUE(model.legend.isVisible);
    EXPECT_EQ(chart.GetSeries(2).GetNameText(), L"C");
    EXPECT_EQ(chart.GetSeries(1).GetPoints().size(), 4u);
    EXPECT_EQ(chart.GetSeries(1).GetPoint(0).GetValue(), 87);
    EXPECT_THAT(model.GetSeries().GetValueAxis(0).GetValueScale()->GetMajorValues(),
                ElementsAre(0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100));

    for (const COLORREF color : kSeriesColors)
        ASSERT_EQ(chart.MeasureBars(color).size(), 5u) << "four bars and the legend's key";
    const std::vector<int> heights = chart.MeasureBars(kSeriesColors[0]);
    for (int index = 0; index < 4; ++index)
        EXPECT_NEAR(heights[index], heights[3] * (index + 1) / 4, 2);
}

// The name of the one series refers to B1; its cached copy in the file says otherwise.
TEST(Charts, ANameThatRefersToACellLeavesItsCachedTextForTheNextLink)
{
    constexpr uint8_t kToCells = 2, kCell = 0x3A;
    CWorkbookBuilder book;
    book.Record(BiffRecord::SupportingBook, 1, 0x0401).Record(BiffRecord::ExternSheet, 1, 0, 0, 0).Sheet("One");
    book.Text(0, 1, L"North").Number(1, 1, 5).Number(2, 1, 7);
    AddShape(book, TestShape{.type = 201}.GetRecords(), static_cast<int>(ObjType::Chart));
    book.Record(BiffRecord::Bof, BiffVersion::Biff8, 0x20).Record(Series);
    book.Record(DataLink, uint8_t{CSeriesDataLink::Name}, kToCells, 0, 0, 7, kCell, 0, 0, 1);
    AddReference(book, CSeriesDataLink::Values, 1, 2);
    book.Record(SeriesText, 0, uint8_t{6}, uint8_t{0}, "Cached");
    book.Record(DataFormat, kWholeSeries, 0, 0).Record(End).Record(SeriesToChartGroup, 0);
    AddColumnGroup(book);
    AddText(book);
    book.Record(ObjectLink, 1);
    const CDrawnChart chart(book.Record(BiffRecord::Eof).GetFile());
    EXPECT_EQ(chart.GetSeries(0).GetNameText(), L"North");
    EXPECT_EQ(chart.GetModel().title.text, L"Cached");
}

// Bars that overlap by 40 percent are written with -40, as another spreadsheet program's files show: stacked bars
// come as -100. Overlapping bars share columns of pixels; bars apart, or with a gap between them, share none.
TEST(Charts, TheStoredOverlapIsTheNegatedOverlap)
{
    for (const int stored : {-100, -40, 0, 60})
    {
        SCOPED_TRACE(stored);
        const ByteVector file =
            MakeChartBook(kSales, [&](CWorkbookBuilder& book) { book.Record(Bar, stored, 150, 0); });
        const CDrawnChart chart(file);
        EXPECT_EQ(chart.GetModel().GetSeries().overlap, -stored);
        EXPECT_EQ(chart.GetModel().GetSeries().gapWidth, 150);
        int shared = 0;
        for (int x = 0; x < kSize.cx; ++x)
        {
            bool first = false, second = false;
            for (int y = 0; y < kSize.cy; ++y)
            {
                first |= chart.GetPixel(x, y) == kSeriesColors[0];
                second |= chart.GetPixel(x, y) == kSeriesColors[1];
            }
            shared += first && second;
        }
        if (stored < 0)
            EXPECT_GT(shared, 0);
        else
            EXPECT_EQ(shared, 0);
    }
}

// The labels stand low, high or next to the axis, as the file says; only an axis without labels is not drawn.
TEST(Charts, TheTickRecordKeepsWhereTheLabelsStand)
{
    constexpr uint8_t kOutside = 2;
    for (const TickLabelPosition labels :
         {TickLabelPosition::None, TickLabelPosition::Low, TickLabelPosition::High, TickLabelPosition::NextToAxis})
    {
        const CDrawnChart chart(MakeChartBook(kSales, [&](CWorkbookBuilder& book) {
            AddColumnGroup(book);
            book.Record(Axis, 0).Record(Tick, kOutside, uint8_t{0}, static_cast<uint8_t>(labels), uint8_t{0}, 0, 0,
                                        ByteVector(16), 1, 0);
        }));
        const CChartAxis& axis = chart.GetModel().GetSeries().GetCategoryAxis();
        EXPECT_EQ(axis.majorTicks.labels, labels);
        EXPECT_EQ(axis.majorTicks.type, TickType::Outside);
        EXPECT_EQ(axis.HasLabels(), labels != TickLabelPosition::None);
    }
}

TEST(Charts, APieRunsClockwiseFromTwelveAndShowsPercentages)
{
    const CDrawnChart chart(MakeChartBook({{1, 3}}, [](CWorkbookBuilder& book) {
        book.Record(ChartFormat, ByteVector(16), 1, 0).Record(ChartRecord::Pie, 0, 0, 0);
        book.Record(DataFormat, 0, 0, 0xFFFD).Record(AttachedLabel, 2).Record(End);
    }));
    chart.SavePicture(L"pie");
    EXPECT_EQ(chart.GetPixel(310, 100), kSeriesColors[0]);
    EXPECT_EQ(chart.GetPixel(290, 100), kSeriesColors[1]);
    EXPECT_EQ(chart.GetPixel(400, 210), kSeriesColors[1]);
    EXPECT_EQ(chart.GetSeries(0).GetPoint(0).BuildLabelText(), L"25%");
    EXPECT_EQ(chart.GetSeries(0).GetPoint(1).BuildLabelText(), L"75%");
}

// Without an explosion the slices of a large pie meet: no row of the pie has a gap of background between them.
TEST(Charts, TheSlicesOfALargePieMeetWithoutAnExplosion)
{
    constexpr CSize kLarge{900, 900};
    const CDrawnChart chart(
        MakeChartBook({{1, 1, 1, 1, 1}},
                      [](CWorkbookBuilder& book) {
                          book.Record(ChartFormat, ByteVector(16), 1, 0).Record(ChartRecord::Pie, 0, 0, 0);
                      }),
        kLarge);
    constexpr COLORREF kBackground = RGB(255, 255, 255);
    int rowsCrossed = 0;
    for (int y = 0; y < kLarge.cy; ++y)
    {
        std::vector<int> inside;
        for (int x = 0; x < kLarge.cx; ++x)
            if (chart.GetPixel(x, y) != kBackground)
                inside.push_back(x);
        if (inside.size() < 2)
            continue;
        ++rowsCrossed;
        const int gaps = inside.back() - inside.front() + 1 - static_cast<int>(inside.size());
        ASSERT_EQ(gaps, 0) << "row " << y;
    }
    EXPECT_GT(rowsCrossed, 400);
}

TEST(Charts, EveryTypePaintsEachSeriesAndSurvivesZerosAndNoRoom)
{
    struct TypeCase
    {
        ChartType type;
        AddRecords addGroups;
        int lastSeriesGroup = 0;
    };
    const TypeCase kTypes[] = {
        {ChartType::Bar, [](auto& book) { book.Record(Bar, -100, 150, 7); }},
        {ChartType::Line, [](auto& book) { book.Record(Line, 0).Record(ChartLine, 1).Record(DropBar, 150); }},
        {ChartType::Area, [](auto& book) { book.Record(Area, 1); }},
        {ChartType::Combination,
         [](auto& book) {
             book.Record(AxisParent, 0).Record(ChartFormat, ByteVector(16), 0, 0).Record(Bar, 0, 0, 1);
             book.Record(AxisParent, 1).Record(ChartFormat, ByteVector(16), 0, 1).Record(Line, 0);
         },
         1},
        {ChartType::Doughnut, [](auto& book) { book.Record(ChartRecord::Pie, 0, 50, 2); }},
        {ChartType::Scatter, [](auto& book) { book.Record(Scatter, 100, 1, 0); }},
        {ChartType::Bubble, [](auto& book) { book.Record(Scatter, 100, 1, 1); }}};
    for (const auto& [type, addGroup, lastSeriesGroup] : kTypes)
    {
        SCOPED_TRACE(static_cast<int>(type));
        const CDrawnChart chart(MakeChartBook(kSales, addGroup, lastSeriesGroup));
        EXPECT_EQ(chart.GetModel().GetChartType(), type);
        chart.SavePicture(CString::Formatted(L"chart-%d", static_cast<int>(type)));
        for (const COLORREF color : kSeriesColors)
            EXPECT_FALSE(chart.MeasureBars(color).empty());
        CDrawnChart(MakeChartBook({{0, 0}, {0, 0}}, addGroup));
        CDrawnChart(MakeChartBook({{1e308, -1e308}, {1e308, 1e-320}}, addGroup));
        CDrawnChart(MakeChartBook(kSales, addGroup), {0, 0});
    }
}

// A line or an area stands its points on the category edges when the value axis does not cross between categories;
// drop bars, and every other kind of chart, keep them in the middle of each band.
TEST(Charts, PointsStandOnTheCategoryEdgesOnlyWhenNotBetweenCategories)
{
    constexpr int kBetween = 0x01;
    const auto measureSpan = [](const AddRecords& addGroup, int options) {
        const CDrawnChart chart(MakeChartBook({{10, 20, 30, 40}}, [&](CWorkbookBuilder& book) {
            addGroup(book);
            book.Record(Axis, 0).Record(CategoryRange, 1, 1, 1, options);
        }));
        std::vector<int> columns;
        for (int x = 0; x < kSize.cx; ++x)
            for (int y = 0; y < kSize.cy; ++y)
                if (chart.GetPixel(x, y) == kSeriesColors[0])
                {
                    columns.push_back(x);
                    break;
                }
        return columns.empty() ? 0 : columns.back() - columns.front();
    };
    const AddRecords line = [](auto& book) { book.Record(Line, 0); };
    const AddRecords area = [](auto& book) { book.Record(Area, 0); };
    const AddRecords dropBars = [](auto& book) { book.Record(Line, 0).Record(DropBar, 150); };
    const AddRecords column = AddColumnGroup;
    // Four points on the edges span the whole axis, and in the bands three quarters of it.
    for (const AddRecords& group : {line, area})
    {
        const double ratio = static_cast<double>(measureSpan(group, kBetween)) / measureSpan(group, 0);
        EXPECT_NEAR(ratio, 0.75, 0.04);
    }
    for (const AddRecords& group : {dropBars, column})
        EXPECT_EQ(measureSpan(group, 0), measureSpan(group, kBetween));
}

TEST(ChartModel, KnowsWhereItsPointsStandAndWhetherItHasLines)
{
    struct TypeCase
    {
        AddRecords addGroups;
        int lastSeriesGroup;
        bool plotsOnTicks;
        bool hasLineSeries;
    };
    const TypeCase kTypes[] = {
        {[](auto& book) { book.Record(Line, 0); }, 0, true, true},
        {[](auto& book) { book.Record(Line, 0).Record(DropBar, 150); }, 0, false, true},
        {[](auto& book) { book.Record(Area, 0); }, 0, true, false},
        {AddColumnGroup, 0, false, false},
        {[](auto& book) {
             book.Record(AxisParent, 0).Record(ChartFormat, ByteVector(16), 0, 0).Record(Bar, 0, 0, 1);
             book.Record(AxisParent, 1).Record(ChartFormat, ByteVector(16), 0, 1).Record(Line, 0);
         },
         1, false, true},
        {[](auto& book) {
             book.Record(AxisParent, 0).Record(ChartFormat, ByteVector(16), 0, 0).Record(Bar, 0, 0, 1);
             book.Record(AxisParent, 1).Record(ChartFormat, ByteVector(16), 0, 1).Record(Area, 0);
         },
         1, false, false},
    };
    for (int index = 0; const auto& [addGroups, lastSeriesGroup, plotsOnTicks, hasLineSeries] : kTypes)
    {
        SCOPED_TRACE(index++);
        const CDrawnChart chart(MakeChartBook(kSales, addGroups, lastSeriesGroup));
        EXPECT_EQ(chart.GetModel().PlotsOnTicks(), plotsOnTicks);
        EXPECT_EQ(chart.GetModel().HasLineSeries(), hasLineSeries);
    }
}

TEST(ChartModel, ASeriesTakesAGroupTypeOnlyInACombinationChart)
{
    class CNoCells final : public CChartDataSource
    {
    public:
        const CWorkbook& GetWorkbook() const override { return m_workbook; }
        void ResolveLinks() override {}
        int GetSeriesCount() const override { return 0; }
        int GetPointCount(int) const override { return 0; }
        CCellValue GetSeriesNameCell(int) const override { return {}; }
        CCellValue GetCategory(int) const override { return {}; }
        void LoadPointValues(int, int, std::span<CCellValue>) const override {}

    private:
        CWorkbook m_workbook;
    };
    using enum ChartType;
    struct Case
    {
        ChartType chart, first, second, expected;
    };
    // A type that no combination holds leaves the series as it was.
    const Case cases[] = {{Combination, Line, Bar, Line},
                          {Combination, Area, Pie, Area},
                          {Combination, Column, SteppedArea, SteppedArea},
                          {Column, Line, Area, Column},
                          {Line, Area, Bar, Line}};
    for (int index = 0; const auto& [chart, first, second, expected] : cases)
    {
        SCOPED_TRACE(index++);
        CNoCells cells;
        CChartModel model(cells);
        model.SetChartType(chart);
        CSeries series(model, 0);
        series.SetGroupType(first);
        series.SetGroupType(second);
        EXPECT_EQ(series.GetType(), expected);
        series.SyncType();
        EXPECT_EQ(series.GetType(), expected);
    }
}

TEST(Charts, AChartWithoutSeriesSaysSo)
{
    const CDrawnChart chart(MakeChartBook({}, AddColumnGroup));
    EXPECT_FALSE(chart.GetModel().IsDataValid());
    EXPECT_FALSE(chart.MeasureBars(RGB(255, 255, 255)).empty());
    std::set<COLORREF> middle;
    for (int x = 270; x < 330; ++x)
        middle.insert(chart.GetPixel(x, 200));
    EXPECT_GT(middle.size(), 1u);
}

TEST(Charts, TheLabelOfAPointOutlastsThatOfItsSeries)
{
    const CDrawnChart chart(MakeChartBook(kSales, [](CWorkbookBuilder& book) {
        AddColumnGroup(book);
        AddText(book, 0x4000);
        book.Record(ObjectLink, 4, 0, 2);
        AddText(book, 0x0004);
        book.Record(ObjectLink, 4, 0, kWholeSeries);
    }));
    EXPECT_EQ(chart.GetSeries(0).GetPoint(2).BuildLabelText(), L"3");
    EXPECT_EQ(chart.GetSeries(0).GetPoint(3).BuildLabelText(), L"80");
    EXPECT_FALSE(CreateStyle(chart.GetModel(), chart.GetSeries(0)).label->hasSameKind);
    const CChartElementStyle other = CreateStyle(chart.GetModel(), chart.GetSeries(1));
    EXPECT_TRUE(other.label->hasSameKind);
    EXPECT_EQ(other.marker->fillColor, kSeriesColors[1]);
}

// The offset of a label moved by hand is in thousandths of the plot; what the chart's edge keeps of it is stored
// back, so that the next drawing puts the label where this one did.
TEST(Charts, AMovedLabelKeepsWhereItWasDrawn)
{
    const auto makeChart = [](int offset) {
        return MakeChartBook({{10, 20, 30, 40}}, [&](CWorkbookBuilder& book) {
            AddColumnGroup(book);
            AddText(book, 0x0004);
            book.Record(Position, 0, 0, static_cast<uint32_t>(offset), 0u, 0u, 0u).Record(ObjectLink, 4, 0, 1);
        });
    };
    const auto storedOffset = [](const CDrawnChart& chart) {
        return chart.GetSeries(0).GetPoint(1).format.label.format.frame.rect.value();
    };

    CDrawnChart within(makeChart(100));
    const CRectObject kept = storedOffset(within);
    EXPECT_EQ(kept.left, 100);
    EXPECT_EQ(kept.top, 0);
    EXPECT_GT(kept.width, 0);
    EXPECT_GT(kept.height, 0);

    CDrawnChart beyond(makeChart(5000));
    const CRectObject clamped = storedOffset(beyond);
    EXPECT_GT(clamped.left, 100);
    EXPECT_LT(clamped.left, 5000);
    beyond.Draw();
    EXPECT_NEAR(storedOffset(beyond).left, clamped.left, 2);
}

// A plot placed by hand; its legend's stored rectangle, four -1s, stands for none: the legend goes to the right.
TEST(Charts, AStoredRectangleOfMinusOnesGivesTheAutomaticPlace)
{
    constexpr int kManualPlot = 0x10;
    constexpr uint32_t kNone = 0xFFFFFFFF;
    struct Case
    {
        std::array<uint32_t, 4> plot;
        int plotLeft; // in 4000ths of the chart, as stored back after drawing
    };
    const Case cases[] = {{{kNone, kNone, kNone, kNone}, 67}, {{400, 400, 2800, 3000}, 400}};
    for (const auto& [plot, plotLeft] : cases)
    {
        SCOPED_TRACE(plotLeft);
        const CDrawnChart chart(MakeChartBook(kSales, [&](CWorkbookBuilder& book) {
            book.Record(SheetProperties, kManualPlot).Record(AxisParent, 0);
            book.Record(Position, 0, 0, plot[0], plot[1], plot[2], plot[3]);
            AddColumnGroup(book);
            book.Record(Legend, kNone, kNone, kNone, kNone, uint8_t{3}).Record(End);
        }));
        const CChartModel& model = chart.GetModel();
        ASSERT_FALSE(model.IsAutoLayout());
        EXPECT_EQ(model.GetSeries().plotFrame.rect.value().left, plotLeft);
        EXPECT_GT(model.legend.format.frame.rect.value().left, CChartFrame::kUnits / 2);
        for (const COLORREF color : kSeriesColors)
            EXPECT_EQ(chart.MeasureBars(color).size(), 5u) << "four bars and the legend's key";
    }
}

TEST(Charts, ADrawingFillGivesTheSeriesItsColour)
{
    const CDrawnChart chart(MakeChartBook({{1, 2}}, [](CWorkbookBuilder& book) {
        constexpr uint8_t kSolidRed[] = {0x80, 1, 0, 0, 0, 0, 0x81, 1, 0xFF, 0, 0, 2};
        AddColumnGroup(book);
        book.Record(DataFormat, 0, 0, 0xFFFD).Record(GelFrame, ArtRecord(0xF00B, 2, {kSolidRed}));
    }));
    EXPECT_EQ(chart.MeasureBars(RGB(255, 0, 0)).size(), 2u);
}

TEST(Charts, RecordsInAnyOrderDoNoHarm)
{
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round)
        CDrawnChart(MakeChartBook(kSales, [&](CWorkbookBuilder& book) {
            for (int record = 0; record < 150; ++record)
            {
                ByteVector fields(44);
                std::ranges::generate(fields, [&] { return random() % 4 ? random() % 8 == 0 : random() % 256; });
                book.Record(static_cast<int>(Chart) + random() % 0x66, fields);
            }
        }));
}

TEST(ValueScale, ChoosesItsDivisions)
{
    const auto getMajors = [](double low, double high, const std::function<void(CValueScale&)>& prepare) {
        CValueScale scale;
        prepare(scale);
        scale.SetDataRange(low, high, true);
        return scale.GetMajorValues();
    };
    EXPECT_THAT(getMajors(-12, 30, [](auto&) {}), ElementsAre(-15, -10, -5, 0, 5, 10, 15, 20, 25, 30, 35));
    EXPECT_THAT(getMajors(3, 2000, [](auto& scale) { scale.isLogarithmic = true; }),
                ElementsAre(1, 10, 100, 1000, 10000));
    EXPECT_THAT(getMajors(0, 87, [](auto& scale) { scale.SetManual(20, 80, 30, 10); }), ElementsAre(20, 50, 80));
    // 0.7 / 0.1 comes out just below 7, and the last division stays.
    EXPECT_EQ(getMajors(0, 1, [](auto& scale) { scale.SetManual(0, 0.7, 0.1, 0.05); }).size(), 8u);
}

TEST(RectObject, JoinsAndOverlapsWithTouchingEdgesOutside)
{
    CRectObject joined{0, 0, 10, 10};
    joined.Union({20, 5, 5, 20});
    EXPECT_EQ(joined, (CRectObject{0, 0, 25, 25}));

    const struct
    {
        CRectObject first, second;
        bool overlaps;
        CRectObject overlap;
    } cases[] = {
        {{0, 0, 10, 10}, {10, 0, 5, 5}, false, {10, 0, 0, 5}},
        {{0, 0, 10, 10}, {5, 5, 10, 10}, true, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {2, 3, 4, 4}, true, {2, 3, 4, 4}},
        {{0, 0, 10, 10}, {0, 20, 10, 10}, false, {0, 20, 10, -10}},
    };
    for (const auto& [first, second, overlaps, overlap] : cases)
    {
        EXPECT_EQ(first.IntersectsRect(second), overlaps);
        EXPECT_EQ(second.IntersectsRect(first), overlaps);
        CRectObject cut = first;
        EXPECT_EQ(cut.Intersect(second), overlaps);
        EXPECT_EQ(cut, overlap);
    }

    const CRectObject box{10, 10, 4, 4};
    EXPECT_TRUE(box.ContainsPoint(10, 10));
    EXPECT_FALSE(box.ContainsPoint(14, 10));
    EXPECT_FALSE(box.ContainsPoint(10, 14));
    EXPECT_EQ(box.Inflated(2, 3), (CRectObject{8, 7, 8, 10}));
    EXPECT_EQ((CRectObject{0, 0, 5, 1}).GetCenterX(), 2);
}

TEST(ChartText, BreaksAtWordsAndInsideOneThatIsTooLong)
{
    const CWorkbook workbook;
    CClientDC dc;
    const CRenderContext context(workbook, dc);
    const CTextMeasurer measurer(context, 0);
    const auto getLines = [&](std::wstring_view text) {
        std::vector<std::wstring_view> lines;
        for (const TextLine& line : measurer.Layout(text, measurer.RunWidth(L"가나 다")).lines)
            lines.push_back(line.text);
        return lines;
    };
    EXPECT_THAT(getLines(L"가나 다라"), ElementsAre(L"가나", L"다라"));
    EXPECT_THAT(getLines(L"가나다라\r\n마"), ElementsAre(L"가나다", L"라", L"마"));
    EXPECT_THAT(getLines(L""), ElementsAre(L""));

    const TextLayout single = measurer.Layout(L"가나 다라\r\n마", 1, false);
    EXPECT_THAT(single.lines, testing::SizeIs(1));
    EXPECT_EQ(single.lines[0].text, L"가나 다라\r\n마");
    EXPECT_EQ(single.size, CSize(single.lines[0].width, measurer.GetLineHeight()));
    EXPECT_EQ(measurer.CharWidth(L'가'), measurer.RunWidth(L"가"));
    EXPECT_GT(measurer.CharWidth(L'가'), measurer.CharWidth(L'\0'));
}
