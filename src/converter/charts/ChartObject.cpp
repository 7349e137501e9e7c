#include "converter/charts/ChartObject.h"

#include "converter/charts/ChartReader.h"
#include "converter/charts/view/ChartView.h"
#include "converter/workbook/BiffReader.h"

CChartObject::CChartObject(const CWorkbook& workbook)
    : CDrawingObject(ShapeType::Chart), m_workbook(workbook),
      m_model(std::make_unique<CChartModel>(static_cast<CChartDataSource&>(*this)))
{
}

CChartObject::~CChartObject() = default;

bool CChartObject::Load(CBiffReader& reader, const COfficeArtReader* art)
{
    const bool isLoaded = CDrawingObject::Load(reader, art);
    if (reader.PeekRecord() == BiffRecord::Bof)
    {
        reader.ReadRecord();
        ParseChartStream(*this, reader);
        CompactSeriesLinks();
    }
    return isLoaded;
}

void CChartObject::Draw(CRenderContext& context, const CRect& rect) const
{
    const CRectObject bounds{0, 0, rect.right, rect.bottom};
    // A chart drawn at another size is laid out again for that size: the places of the first would not fit it.
    if (!m_view || m_view->GetRect() != bounds)
        m_view = std::make_unique<CChartView>(*m_model, bounds);
    m_view->Draw(context);
}

CSeries& CChartObject::AddSeries(std::unique_ptr<CSeries> series, std::unique_ptr<CSeriesDataLink> link)
{
    StoreAtIndex(m_links, std::move(link), series->GetIndex());
    return m_model->GetSeries().InsertSeries(std::move(series));
}

void CChartObject::CompactSeriesLinks()
{
    std::erase(m_links, nullptr);
    m_model->GetSeries().RenumberSeries();
}

void CChartObject::ResolveLinks()
{
    for (const auto& link : m_links)
        link->Resolve(m_workbook);
}

int CChartObject::GetPointCount(int series) const
{
    return m_links[series]->GetOperand(CSeriesDataLink::Values).GetCount();
}

CCellValue CChartObject::GetSeriesNameCell(int series) const
{
    return m_links[series]->GetOperand(CSeriesDataLink::Name).GetCellAt(0);
}

CCellValue CChartObject::GetCategory(int index) const
{
    const CCellValue cell = m_links.front()->GetOperand(CSeriesDataLink::Categories).GetCellAt(index);
    return cell.GetType() != CellType::Empty ? cell : CChartModel::GetDefaultCategory(index);
}

void CChartObject::LoadPointValues(int series, int point, std::span<CCellValue> cells) const
{
    const CSeriesDataLink& link = *m_links[series];
    for (int next = CSeriesDataLink::Values; CCellValue & cell : cells)
    {
        const auto slot = static_cast<CSeriesDataLink::Slot>(next++);
        cell = link.HasNumbers(slot) ? link.GetOperand(slot).GetCellAt(point) : CChartModel::GetDefaultCategory(point);
    }
}
