#pragma once

#include "converter/shapes/DrawingObject.h"
#include "converter/workbook/BiffRecord.h"

class CSheet;
class CWorkbook;

// Turns the records that describe drawing objects into the objects of a sheet.
class CDrawingRecords
{
public:
    CDrawingRecords(CBiffReader& reader, const CWorkbook& workbook) : m_reader(reader), m_workbook(workbook) {}

    // The workbook's pictures.
    void ReadDrawingGroup();
    void StartSheet();
    // Any other record is ignored.
    void ReadSheetRecord(BiffRecord id, CSheet& sheet);

private:
    void ReadDrawing(ByteVector records = {});
    void ReadContinuedDrawing();
    void ReadObj(CSheet& sheet);
    bool ReadPictureData(CDrawingObject& object);
    void JoinGroup(CDrawingObject& object);
    void ReadTextObject();

    CBiffReader& m_reader;
    const CWorkbook& m_workbook;
    std::optional<COfficeArtReader> m_art; // from the first drawing record on
    CDrawingObject* m_current = nullptr;
    CDrawingObject* m_openGroup = nullptr; // the innermost group that takes members
    int m_openDepth = 0;                   // of groups open, the innermost one and its parents
};
