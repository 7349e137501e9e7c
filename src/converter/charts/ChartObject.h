#pragma once

#include "converter/charts/SeriesDataLink.h"
#include "converter/charts/model/ChartModel.h"
#include "converter/shapes/DrawingObject.h"

class CChartView;

// A chart on a sheet. A conversion reads it and writes nothing of it.
class CChartObject final : public CDrawingObject, private CChartDataSource
{
public:
    explicit CChartObject(const CWorkbook& workbook);
    ~CChartObject() override;

    // Also reads the substream that follows the OBJ record.
    bool Load(CBiffReader& reader, const COfficeArtReader* art) override;
    // From the context's origin to the rectangle's bottom right corner. The workbook must be loaded whole.
    void Draw(CRenderContext& context, const CRect& rect) const override;

    CChartModel& GetModel() const { return *m_model; }
    // Gives the series back.
    CSeries& AddSeries(std::unique_ptr<CSeries> series, std::unique_ptr<CSeriesDataLink> link);
    // Closes the gaps between the indexes of the series.
    void CompactSeriesLinks();

private:
    const CWorkbook& GetWorkbook() const override { return m_workbook; }
    void ResolveLinks() override;
    int GetSeriesCount() const override { return static_cast<int>(m_links.size()); }
    int GetPointCount(int series) const override;
    CCellValue GetSeriesNameCell(int series) const override;
    CCellValue GetCategory(int index) const override;
    void LoadPointValues(int series, int point, std::span<CCellValue> cells) const override;

    const CWorkbook& m_workbook;
    std::unique_ptr<CChartModel> m_model;
    std::vector<std::unique_ptr<CSeriesDataLink>> m_links; // by series index
    mutable std::unique_ptr<CChartView> m_view;            // the layout of the last drawing
};
