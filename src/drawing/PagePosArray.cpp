#include "drawing/PagePosArray.h"

#include "drawing/DrawGeometry.h"
#include "model/record/RecordArchive.h"

void CPagePosArray::Serialize(CRecordArchive& archive)
{
    const int count = archive.ExchangeCount(RecordTag::DrawItemList, m_points.size()).value_or(0);
    if (count > 0)
        ExchangePoints(archive, m_points, count);
}
